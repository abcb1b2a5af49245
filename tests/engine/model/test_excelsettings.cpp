// The form's Excel and HTML output settings as typed records, read from the
// form file's sections and stored back.

#include "engine/model/excelsettings.h"

#include "formtesting.h"

#include "engine/model/formdocument.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Puts the version section in front, so the tests list only the sections they are about. The file
// name is fixed: a second call with the same directory overwrites the first form, which does no
// harm because the first engine has already read it.
std::unique_ptr<formtest::ReadResult> readText(const QTemporaryDir &dir, const QString &body)
{
    const QString path = dir.filePath(QStringLiteral("form.qvf"));
    formtest::writePlainForm(path, QStringLiteral("@EditorVer\n8.0.0\n\n") + body);
    return formtest::readForm(path);
}

TEST(ExcelSettings, ShortConvLineKeepsDefaultsAndListFormTakesRules)
{
    QTemporaryDir dir;
    auto r = readText(dir, QStringLiteral("@ExcelConvInfo\n1,30,40,20,10,90,110,1\n\n"
                                          "@PaperSize\nA4,0,2970,2100,0\n"));
    // The line has eight values, so the record's later members have to come from elsewhere:
    // nVertGridAsRules reads 1 and the other modes 0. The margins stay at -0.1 because the form
    // has no @ExcelOptionInfo section.
    const EXCELCONVINFO c = ExcelConvInfoOf(r->engine->m_doc.output);
    EXPECT_EQ(c.nExcelOutput, 1);
    EXPECT_EQ(c.nCellStdWidth, 30);
    EXPECT_EQ(c.nCellStdHeight, 40);
    EXPECT_EQ(c.nCellMinWidth, 20);
    EXPECT_EQ(c.nCellMinHeight, 10);
    EXPECT_EQ(c.nScaleX, 90);
    EXPECT_EQ(c.nScaleY, 110);
    EXPECT_EQ(c.nFormKind, 1);
    EXPECT_EQ(c.nSheetMode, 0);
    EXPECT_EQ(c.nNumberMode, 0);
    EXPECT_EQ(c.nSplitTableAtBreaks, 0);
    EXPECT_EQ(c.nVertGridAsRules, 1);
    EXPECT_DOUBLE_EQ(c.dMarginLeft, -0.1);
    EXPECT_DOUBLE_EQ(c.dMarginBottom, -0.1);
    // Without an @HtmlConvInfo section the resolution reads 100 and the other three values 0.
    const HTMLCONVINFO h = HtmlConvInfoOf(r->engine->m_doc.output);
    EXPECT_EQ(h.nOutput, 0);
    EXPECT_EQ(h.nListType, 0);
    EXPECT_EQ(h.nImageResolution, 100);
    EXPECT_EQ(h.nDrawMode, 0);
}

TEST(ExcelSettings, AFormWithoutTheBlockHasTheRecordsDefaults)
{
    // Zero minimum cells would cut a page into hair-thin rows and columns.
    QTemporaryDir dir;
    auto r = readText(dir, QStringLiteral("@PaperSize\nA4,0,2970,2100,0\n"));
    const EXCELCONVINFO c = ExcelConvInfoOf(r->engine->m_doc.output);
    // Compared with a freshly made record and not with fixed numbers, so the test still holds if
    // the default cell sizes change.
    const EXCELCONVINFO defaults;
    EXPECT_EQ(c.nExcelOutput, 0);
    EXPECT_EQ(c.nCellMinWidth, defaults.nCellMinWidth);
    EXPECT_EQ(c.nCellMinHeight, defaults.nCellMinHeight);
    EXPECT_EQ(c.nScaleX, 100);
    EXPECT_EQ(c.nScaleY, 100);
    EXPECT_DOUBLE_EQ(c.dMarginTop, -0.1);
    // A stored block, even of zeros, is taken as written.
    auto zeros = readText(dir, QStringLiteral("@ExcelConvInfo\n0,0,0,0,0,0,0,0,0,0,0,0\n\n"));
    EXPECT_EQ(ExcelConvInfoOf(zeros->engine->m_doc.output).nCellMinWidth, 0);
}

TEST(ExcelSettings, OptionsAndProtectionReachTheRecordAndGoBack)
{
    QTemporaryDir dir;
    auto r = readText(dir,
        QStringLiteral("@ExcelConvInfo\n1,0,50,20,10,100,100,0,2,1,0,1\n\n"
                       "@ExcelOptionInfo\n5,6,10,20,30,40,左,&[ページ番号],右,"
                       ",,下,pw,A B ,C \n\n"
                       "@ExcelProtectInfo\nsecret,X Y \n\n"
                       "@HtmlConvInfo\n1,1,150,1\n\n"
                       "@PaperSize\nA4,0,2970,2100,0\n"));
    EXCELCONVINFO c = ExcelConvInfoOf(r->engine->m_doc.output);
    EXPECT_EQ(c.nSheetMode, 2);
    EXPECT_EQ(c.nNumberMode, 1);
    EXPECT_EQ(c.nSplitTableAtBreaks, 1);
    // The option section starts with six numbers, the header margin first and the bottom margin
    // sixth. The texts follow, and empty ones keep their place: the two blanks before the last
    // footer text leave it in the right-hand position.
    EXPECT_DOUBLE_EQ(c.dHeaderMargin, 5);
    EXPECT_DOUBLE_EQ(c.dMarginBottom, 40);
    EXPECT_EQ(c.szHeaderCenter, QStringLiteral("&[ページ番号]"));
    EXPECT_EQ(c.szFooterRight, QStringLiteral("下"));
    // Both sections carry a password and tags. The values of @ExcelProtectInfo win over "pw" and
    // "A B" from the option section.
    EXPECT_EQ(c.szLockPassword, QStringLiteral("secret"));
    // The reader drops the blank after the last tag.
    EXPECT_EQ(c.szLockTags, QStringLiteral("X Y"));
    EXPECT_EQ(c.szCellNameTags, QStringLiteral("C"));
    EXPECT_EQ(
        SplitSettingTags(c.szLockTags), (QStringList { QStringLiteral("X"), QStringLiteral("Y") }));
    const HTMLCONVINFO h = HtmlConvInfoOf(r->engine->m_doc.output);
    EXPECT_EQ(h.nImageResolution, 150);
    EXPECT_EQ(h.nDrawMode, 1);

    // Stored back, the record is what the writer writes.
    c.nScaleX = 80;
    // Longer than the field allows, to show that storing cuts the text: 40 characters go in and 30
    // are kept. Index 6 follows the three header and three footer texts.
    c.szLockPassword = QString(40, u'p');
    OutputSettings stored;
    StoreExcelConvInfo(c, &stored);
    StoreHtmlConvInfo(HTMLCONVINFO{1, 0, 90, 0}, &stored);
    EXPECT_EQ(stored.m_excelConv[5], 80);
    EXPECT_EQ(stored.m_excelOptionTexts[6].size(), 30) << "the password's capacity";
    EXPECT_EQ(stored.m_htmlConv[2], 90);
    // Reads the stored values once more, which shows that the numbers and texts land where the
    // reading side looks for them.
    const EXCELCONVINFO back = ExcelConvInfoOf(stored);
    EXPECT_EQ(back.nSheetMode, 2);
    EXPECT_EQ(back.szHeaderCenter, c.szHeaderCenter);
}

// The HTML settings survive a save: the section is written whenever a value
// differs from what a form without it reads (0,0,100,0), whatever the first
// value says, and reads back unchanged; the defaults write no section.
struct HtmlConvCase {
    const char *name;
    // In the order of the section: output, list type, image resolution, draw mode.
    std::array<int, 4> values;
    bool written;
};

const HtmlConvCase kHtmlConvCases[] = {
    {"DefaultsWriteNoSection", {0, 0, 100, 0}, false},
    {"CanvasWithOutputOff", {0, 0, 100, 1}, true},
    {"ListFormWithOutputOff", {0, 1, 100, 0}, true},
    {"ResolutionWithOutputOff", {0, 0, 150, 0}, true},
    {"OutputOn", {1, 0, 100, 0}, true},
};

// GoogleTest finds this overload through the type's namespace and prints the case name; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const HtmlConvCase &c, std::ostream *os)
{
    *os << c.name;
}

class HtmlConvSave : public ::testing::TestWithParam<HtmlConvCase> {};

TEST_P(HtmlConvSave, ValuesReadBackAsStored)
{
    const HtmlConvCase &c = GetParam();
    QTemporaryDir dir;
    auto r = readText(dir, QStringLiteral("@PaperSize\nA4,0,2970,2100,0\n"));
    // Sets the stored values directly, so only the file writer and reader are tested here, not the
    // conversion from the typed record.
    r->engine->m_doc.output.m_htmlConv = c.values;
    const QString saved = dir.filePath(QStringLiteral("saved.qvf"));
    ASSERT_EQ(r->engine->WriteFormFile(saved), 1);
    // Looks into the saved text itself. Reading back cannot show whether the section is there,
    // since a form without it and one with 0,0,100,0 give the same values.
    EXPECT_EQ(formtest::unpackForm(saved).contains(QStringLiteral("@HtmlConvInfo")), c.written);
    auto back = formtest::readForm(saved);
    EXPECT_EQ(back->engine->m_doc.output.m_htmlConv, c.values);
}

// The case names become part of the test names, so they must be unique and consist of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Values, HtmlConvSave, ::testing::ValuesIn(kHtmlConvCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
