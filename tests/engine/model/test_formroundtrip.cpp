// Round trip: a form read and written again gives the same text as the
// first write, and reading that text gives an equal model.

#include "formtesting.h"

#include "engine/base/textvalues.h"
#include "engine/model/formwriter.h"
#include "tests/support/testpaths.h"

#include <QTemporaryDir>

using namespace formtest;

namespace {

// The fixture name has to end in a four-character extension such as .txt, because the suite's name
// generator cuts off that many characters.
struct RoundTripCase {
    const char *fixture;
    bool packed;  // stored as a packed file, else as a plain Shift-JIS form
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// RoundTripCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const RoundTripCase &c, std::ostream *os)
{
    *os << c.fixture << (c.packed ? " packed" : " plain");
}

class FormRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The chain is source.qvf, first model, first.qvf, second model, second.qvf, third model.
// Neighbouring models are compared with each other, and the texts of the two written files must
// match.
TEST_P(FormRoundTrip, SecondWriteEqualsFirstAndModelsAgree)
{
    const RoundTripCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("source.qvf"));
    const QString text = fixtureText(QString::fromLatin1(c.fixture));
    ASSERT_FALSE(text.isEmpty());
    // The same fixture text can enter through either storage form; everything after this line is
    // common to both.
    ASSERT_TRUE(c.packed ? writePackedForm(source, text) : writePlainForm(source, text));

    auto first = readForm(source);
    ASSERT_EQ(first->result, 1);
    EXPECT_EQ(first->engine->m_doc.header.m_bUnsupportedContent, 0);

    const QString out1 = dir.filePath(QStringLiteral("first.qvf"));
    ASSERT_EQ(first->engine->WriteFormFile(out1), 1) << first->engine->FormFileError().toStdString();
    const QString text1 = unpackForm(out1);
    // Two empty strings would compare equal further down, so an unpack that yields nothing has to
    // stop the test here.
    ASSERT_FALSE(text1.isEmpty());

    auto second = readForm(out1);
    ASSERT_EQ(second->result, 1);
    // The first model comes from the fixture's text and the second from the writer's own output,
    // so a value lost in the first write shows up here, even if later writes are stable.
    expectSameForm(*first->engine, *second->engine, true);

    const QString out2 = dir.filePath(QStringLiteral("second.qvf"));
    ASSERT_EQ(second->engine->WriteFormFile(out2), 1);
    // The unpacked texts are compared, not the bytes of the files.
    EXPECT_EQ(unpackForm(out2), text1);

    auto third = readForm(out2);
    expectSameForm(*second->engine, *third->engine);
}

// normal.txt is listed in both storage forms. The generated names must be unique within the suite,
// which is why the form is part of the name.
INSTANTIATE_TEST_SUITE_P(Fixtures, FormRoundTrip,
                         ::testing::Values(RoundTripCase{"normal.txt", false},
                                           RoundTripCase{"normal.txt", true},
                                           RoundTripCase{"sticker.txt", true},
                                           RoundTripCase{"ladder.txt", false},
                                           RoundTripCase{"cross.txt", true},
                                           RoundTripCase{"exceltemplate.txt", false}),
                         [](const auto &info) {
                             // GoogleTest does not accept a dot in a test name, so the extension
                             // goes: "normal.txt" becomes "normal", then "normalPlain" or
                             // "normalPacked".
                             QString name = QString::fromLatin1(info.param.fixture);
                             name.chop(4);
                             return name.toStdString() + (info.param.packed ? "Packed" : "Plain");
                         });

TEST(FormRoundTripSample, BundledSampleKeepsEveryObject)
{
    QTemporaryDir dir;
    auto sample = readForm(testsupport::DataPath("/../../samples/estimate.qvf"));
    ASSERT_EQ(sample->result, 1);
    EXPECT_EQ(sample->engine->m_doc.header.m_bUnsupportedContent, 0);
    EXPECT_EQ(sample->engine->m_doc.m_objects.size(), 26u);
    const QString out = dir.filePath(QStringLiteral("estimate.qvf"));
    ASSERT_EQ(sample->engine->WriteFormFile(out), 1);
    auto again = readForm(out);
    // The version line names the editor that wrote the file.
    EXPECT_EQ(sample->engine->m_doc.header.m_szFormVersion, QStringLiteral("8,0,0,0"));
    EXPECT_EQ(again->engine->m_doc.header.m_szFormVersion, sample->engine->m_doc.header.m_szEditorVersion);
    // The version is the one header value expected to change on a save, so it is levelled before
    // the full comparison. This overwrites the sample's own value, so the version checks have to
    // come first.
    sample->engine->m_doc.header.m_szFormVersion = again->engine->m_doc.header.m_szFormVersion;
    expectSameForm(*sample->engine, *again->engine);
}

// A text a user can type survives a save and a load through every kind of
// text the object records carry.
TEST(FormRoundTripTexts, MacrosConditionsAndFormatsKeepQuotesCommasAndBreaks)
{
    // Holds quotes, commas and a real CR LF pair, so it covers values that span lines.
    const QString nasty = QStringLiteral("Format(\"a\",\"b\")\r\nreturn \"x\"");
    // Holds a leading and a trailing space, which trimming would lose, and a backslash followed by
    // the letter n, which must not come back as a line break.
    const QString tricky = QStringLiteral(" lead, \"q\", \\n@~ tail\" ");
    QTemporaryDir dir;
    CShowCtrl engine;
    // No file was read into this engine, so the loaded flag is set by hand before writing.
    engine.m_doc.header.m_bFormLoaded = 1;
    auto *text = new CStrPrntObj(&engine);
    text->m_data.m_strTag = QStringLiteral("Amount");
    text->m_data.m_strMacro = nasty;
    text->m_data.m_strLoadMacro = tricky;
    text->m_data.m_nConvert = 2;
    text->m_data.m_strFormat = tricky;
    // A quote directly followed by a comma looks like the end of a quoted field; a reader that
    // split there would cut the value short.
    text->m_data.m_strSumTags = QStringLiteral("a\",b");
    engine.m_doc.m_objects.push_back(text);
    auto *line = new CLinePrntObj(&engine);
    line->m_data.m_strCondition = nasty;
    engine.m_doc.m_objects.push_back(line);
    auto *stamp = new CStampPrntObj(&engine);
    stamp->m_data.m_strTitle = QStringLiteral("承認,確認");
    stamp->m_data.m_strFontFace = QStringLiteral("\"quoted\"");
    stamp->m_data.m_strPerson = tricky;
    engine.m_doc.m_objects.push_back(stamp);
    auto *label = new CStaticPrntObj(&engine);
    label->m_data.m_strText = QStringLiteral("x\",y");
    label->m_data.m_strMacro = nasty;
    label->m_data.m_nDateTime = 1;
    label->m_data.m_strFormat = QStringLiteral("yyyy,MM");
    engine.m_doc.m_objects.push_back(label);
    auto *page = new CPagePrntObj(&engine);
    page->m_data.m_strFormat = QStringLiteral("%d, of %d");
    // The "not set" marker must come back as itself and not as an ordinary colour.
    page->m_data.m_crText = kColorNotSet;
    engine.m_doc.m_objects.push_back(page);
    // Data objects live in their own list, so this one does not count towards the five print
    // objects checked below.
    auto *data = new CDataObj();
    data->m_data.m_strText = QStringLiteral("a,b");
    engine.m_doc.m_dataObjects.push_back(data);

    const QString out = dir.filePath(QStringLiteral("texts.qvf"));
    ASSERT_EQ(engine.WriteFormFile(out), 1);
    auto read = readForm(out);
    EXPECT_EQ(read->engine->m_doc.header.m_bUnsupportedContent, 0);
    const auto &objects = read->engine->m_doc.m_objects;
    // The indexing and static casts below are unchecked. They rely on this count and on the
    // objects coming back in the order they were added: text, line, stamp, label, page.
    ASSERT_EQ(objects.size(), 5u);
    const auto &t = static_cast<CStrPrntObj *>(objects[0])->m_data;
    EXPECT_EQ(t.m_strMacro, nasty);
    EXPECT_EQ(t.m_strLoadMacro, tricky);
    EXPECT_EQ(t.m_strFormat, tricky);
    EXPECT_EQ(t.m_strSumTags, QStringLiteral("a\",b"));
    EXPECT_EQ(static_cast<CLinePrntObj *>(objects[1])->m_data.m_strCondition, nasty);
    const auto &s = static_cast<CStampPrntObj *>(objects[2])->m_data;
    EXPECT_EQ(s.m_strTitle, QStringLiteral("承認,確認"));
    EXPECT_EQ(s.m_strFontFace, QStringLiteral("\"quoted\""));
    EXPECT_EQ(s.m_strPerson, tricky);
    const auto &l = static_cast<CStaticPrntObj *>(objects[3])->m_data;
    EXPECT_EQ(l.m_strText, QStringLiteral("x\",y"));
    EXPECT_EQ(l.m_strMacro, nasty);
    EXPECT_EQ(l.m_strFormat, QStringLiteral("yyyy,MM"));
    const auto &p = static_cast<CPagePrntObj *>(objects[4])->m_data;
    EXPECT_EQ(p.m_strFormat, QStringLiteral("%d, of %d"));
    EXPECT_EQ(p.m_crText, kColorNotSet);
    ASSERT_EQ(read->engine->m_doc.m_dataObjects.size(), 1u);
    EXPECT_EQ(read->engine->m_doc.m_dataObjects[0]->m_data.m_strText, QStringLiteral("a,b"));

    // Read and written again, the text stays the same.
    const QString out2 = dir.filePath(QStringLiteral("texts2.qvf"));
    ASSERT_EQ(read->engine->WriteFormFile(out2), 1);
    auto again = readForm(out2);
    const QString out3 = dir.filePath(QStringLiteral("texts3.qvf"));
    ASSERT_EQ(again->engine->WriteFormFile(out3), 1);
    EXPECT_EQ(unpackForm(out3), unpackForm(out2));
    expectSameForm(*read->engine, *again->engine);
}

// Each height is turned into point text and back. With 254 tenths of a millimetre and 720 tenths
// of a point to the inch, "10.5" gives 105 * 254 / 720 = 37.04, which rounds to 37.
TEST(FormRoundTripFonts, HalfPointSizesSurvive)
{
    // Half a point is about 1.76 height units, so half-point steps alone could not tell all
    // neighbouring heights apart: 35 is "10" and 37 is "10.5", while 36 needs a value in between.
    for (int height = 20; height <= 400; ++height) {
        const QString points = FontPointText(height);
        const double size = points.toDouble();
        // The cast drops whatever lies beyond the first decimal, so one decimal of the text must
        // be enough to restore the height.
        EXPECT_EQ(MulDivRounded(int(size * 10), 254, 720), height) << points.toStdString();
    }
    EXPECT_EQ(FontPointText(37), QStringLiteral("10.5"));
    // A whole size is written without a decimal part. Converted back, 100 * 254 / 720 = 35.28,
    // which rounds to 35.
    EXPECT_EQ(FontPointText(35), QStringLiteral("10"));
}

} // namespace
