// A table's one-line cell texts drawn straight from their known widths
// reach the PDF back end exactly as DrawTextBox sends them: same place,
// same characters, same advances, and nothing where DrawTextBox draws
// nothing.

#include "engine/device/fdc.h"
#include "engine/device/fdctextdevice.h"
#include "engine/device/textlayout.h"
#include "platform/dc/gdiobjects.h"
#include "recordingbackends.h"
#include "tests/support/guiapp.h"
#include "tests/support/rowname.h"

#include <gtest/gtest.h>

namespace {

struct CellTextCase {
    const char *why;
    const char16_t *text;
    UINT flags;
    RECT rect;
    BYTE italic;
    int lines;  // text lines a draw puts on the page
};

// A PDF page whose back end logs the texts it is given, in a Japanese font.
struct PdfPage {
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    CFDC dc;
    CFont font;

    explicit PdfPage(BYTE italic)
    {
        dc.BeginPdf(std::make_unique<RecordingPdf>(log), PDFDOCINFO{});
        LOGFONT lf;
        lf.lfHeight = -50;
        lf.lfCharSet = 128;
        lf.lfItalic = italic;
        platform::setFaceName(lf, QStringLiteral("ＭＳ ゴシック"));
        font.CreateFontIndirect(&lf);
        dc.SelectFont(&font);
    }
    QStringList texts() const { return log->starting(QStringLiteral("pdf:CallExtTextOut")); }
};

class OneLineCellTexts : public ::testing::TestWithParam<CellTextCase> {};

TEST_P(OneLineCellTexts, ReachThePageAsDrawTextBoxSendsThem)
{
    const CellTextCase &c = GetParam();
    PdfPage general(c.italic);
    PdfPage direct(c.italic);
    PdfPage borrowing(c.italic);
    OneLineTexts texts(&direct.dc);
    OneLineTexts borrowedTexts(&borrowing.dc);
    // The second time round every width is known: the direct way is taken.
    for (int round = 0; round < 2; ++round) {
        QString a = QString::fromUtf16(c.text), b = a;
        RECT ra = c.rect, rb = c.rect, rc = c.rect;
        DrawTextBox(&general.dc, a, &ra, c.flags, 0, 0, 0, 0, 0);
        texts.draw(b, rb, c.flags);
        EXPECT_EQ(a, b) << c.why;
        EXPECT_EQ(platform::describeRect(&ra), platform::describeRect(&rb)) << c.why;
        // Characters lent for the call alone, in a buffer holding more after them.
        const QString held = QString::fromUtf16(c.text) + QStringLiteral("XYZ");
        borrowedTexts.drawBorrowed(QStringView(held).first(held.size() - 3), rc, c.flags);
        EXPECT_EQ(platform::describeRect(&ra), platform::describeRect(&rc)) << c.why;
    }
    EXPECT_EQ(general.texts().size(), 2 * c.lines) << c.why;
    EXPECT_EQ(general.texts(), direct.texts()) << c.why;
    EXPECT_EQ(general.texts(), borrowing.texts()) << c.why;
}

const CellTextCase kCellTexts[] = {
    {"code, left, middle", u"A-000001", DT_SINGLELINE | DT_VCENTER, {100, -380, 900, -480}, 0, 1},
    {"item name", u"ボールペン（黒）", DT_SINGLELINE | DT_VCENTER, {100, -380, 1500, -480}, 0, 1},
    {"amount, right", u"1,234,567", DT_SINGLELINE | DT_RIGHT | DT_VCENTER,
     {100, -380, 900, -480}, 0, 1},
    {"amount, right, italic", u"1,234,567", DT_SINGLELINE | DT_RIGHT | DT_VCENTER,
     {100, -380, 900, -480}, 1, 1},
    {"centred, bottom", u"ノート A4 方眼", DT_SINGLELINE | DT_CENTER | DT_BOTTOM,
     {100, -380, 900, -480}, 0, 1},
    {"box lower than the line", u"付箋 75×75", DT_SINGLELINE | DT_VCENTER,
     {100, -380, 900, -390}, 0, 1},
    {"wider than the box", u"クリアファイル クリアファイル", DT_SINGLELINE | DT_CENTER,
     {100, -380, 200, -480}, 0, 1},
    {"a line feed kept on one line", u"AB\nCD", DT_SINGLELINE | DT_VCENTER,
     {100, -380, 900, -480}, 0, 1},
    {"two lines", u"AB\nCD", DT_VCENTER, {100, -380, 900, -580}, 0, 2},
    {"blanks only", u"   ", DT_SINGLELINE, {100, -380, 900, -480}, 0, 1},
    {"surrogate pair", u"𠮷野家", DT_SINGLELINE, {100, -380, 900, -480}, 0, 1},
    {"no width", u"電卓 12桁", DT_SINGLELINE, {100, -380, 100, -480}, 0, 0},
    {"no height", u"電卓 12桁", DT_SINGLELINE, {100, -380, 900, -380}, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, OneLineCellTexts, ::testing::ValuesIn(kCellTexts),
                         [](const ::testing::TestParamInfo<CellTextCase> &info) {
                             return testsupport::RowName(info.param.why);
                         });

} // namespace
