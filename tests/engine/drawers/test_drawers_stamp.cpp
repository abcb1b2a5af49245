// The stamp drawer, the page-number drawer and the tile marks.
#include "drawertesting.h"

#include "engine/device/backends.h"
#include "engine/drawers/objectdrawers.h"
#include "engine/model/printobjs.h"

#include <gtest/gtest.h>

namespace {

// Passed as a colour it means "none set": a stamp record with it comes out in red, not in a colour
// read from its bits.
constexpr COLORREF kNone = 0xFFFFFFFFu;

// Builds a record with no person name, condition or colour of its own, so a test sets just the
// field it is about. Kind 0 gives a personal seal, 1 an approval seal, and 2 serves as a kind the
// drawer does not know.
STAMP_PRNT_DATA stampRecord(int kind, RECT r)
{
    STAMP_PRNT_DATA d;
    d.m_nSealKind = std::int8_t(kind);
    d.m_rcPrint = r;
    d.m_nPageDisp = 4;
    d.m_crSeal = kNone;
    return d;
}

// Page numbers count from 1. By default this is a one-page document in layout 0, the normal form;
// the tests below pass layout 2 for a ladder form.
PrintInfo pageOf(int n, int total = 1, int layout = 0)
{
    PrintInfo info;
    info.nPage = n;
    info.nTotalPages = total;
    info.nLayout = std::uint8_t(layout);
    return info;
}

// Takes what stands between the first and the last quote of a recorded call, so quotes inside the
// text would survive. The tests compare the resulting list in drawing order.
QStringList textsOf(const RecordedPage &p)
{
    QStringList out;
    for (const QString &c : p.calls("ExtTextOut(")) {
        const int open = c.indexOf('"');
        out << c.mid(open + 1, c.lastIndexOf('"') - open - 1);
    }
    return out;
}

} // namespace

TEST(SealGeometry, PersonalSealOf200Units)
{
    // The y axis runs negative down the page, so an inset moves the top from 0 to -10 and the
    // bottom from -200 up to -190. The circle is inset by a twentieth of the width, 200 / 20 = 10,
    // which leaves it 180 wide.
    const SealGeometry g = ComputeSealGeometry(RECT{0, 0, 200, -200}, 2);
    EXPECT_EQ(g.circle.left, 10);
    EXPECT_EQ(g.circle.top, -10);
    EXPECT_EQ(g.circle.right, 190);
    EXPECT_EQ(g.circle.bottom, -190);
    EXPECT_EQ(g.personPenWidth, 9);
    EXPECT_EQ(g.personFontHeight, 185);
}

// The second argument is the length of the name. A shorter name gets a larger left inset, so that
// one or two characters are not spread over the whole circle.
TEST(SealGeometry, NameBoxNarrowsWithAShorterName)
{
    const RECT r{0, 0, 420, -420};  // circle 21 inside: 378 wide
    const int w = 378;
    const int full = ComputeSealGeometry(r, 0).nameBox.right
                     - ComputeSealGeometry(r, 0).nameBox.left;
    // A length of 0 gives the widest box: 378 - 30 = 348, which is 15 units in from the circle on
    // both sides.
    EXPECT_EQ(full, w - 30);
    // With whole-number division the extra insets are 3 * 378 / 10 = 113, 378 / 4 = 94 and 378 / 8
    // = 47, giving left edges of 149, 130 and 83. From three characters on the inset stays the
    // same, as the length of 7 shows.
    EXPECT_EQ(ComputeSealGeometry(r, 1).nameBox.left, 21 + 15 + 3 * w / 10);
    EXPECT_EQ(ComputeSealGeometry(r, 2).nameBox.left, 21 + 15 + w / 4);
    EXPECT_EQ(ComputeSealGeometry(r, 3).nameBox.left, 21 + 15 + w / 8);
    EXPECT_EQ(ComputeSealGeometry(r, 7).nameBox.left, 21 + 15 + w / 8);
    // Its top lies below the date line, its bottom 10 units above the circle's.
    EXPECT_EQ(ComputeSealGeometry(r, 2).nameBox.top, -21 - 5 - 65 * w / 100);
    // The circle's bottom is -(420 - 21) = -399. Adding 10 moves up the page, to -389.
    EXPECT_EQ(ComputeSealGeometry(r, 2).nameBox.bottom, -399 + 10);
}

TEST(SealGeometry, DatesOfApprovalSeals)
{
    // The current day is handed in as an argument, so the result does not depend on when the test
    // runs.
    const QDate today(2024, 3, 9);
    EXPECT_EQ(SealDateText("20240115", false, today), "24.01.15");
    EXPECT_EQ(SealDateText("240115", false, today), "24.01.15");
    // Only plain runs of eight or six digits are rewritten. Text with separators, or with seven
    // digits, passes through unchanged and does not become empty.
    EXPECT_EQ(SealDateText("2024/01/15", false, today), "2024/01/15");
    EXPECT_EQ(SealDateText("2024011", false, today), "2024011");
    // With the flag set, today's date replaces the stored one, here 9 March instead of 15 January.
    EXPECT_EQ(SealDateText("20240115", true, today), "24.03.09");
}

TEST(StampDrawer, PersonalSealInRedWithTheRowsName)
{
    RecordedPage p;
    TestHost host;
    CStampPrntObj stamp(stampRecord(0, RECT{100, -100, 300, -300}), nullptr);
    // The item carries row number 1, the row that a stamp on page 1 looks up. The name comes from
    // here because the record has no person of its own.
    host.Rows().Of(stamp).stamps = {STAMP_ITEM{1, QStringLiteral(u"山田"), QString()}};
    // The result is the bottom of the stamp's rectangle, not of the smaller circle, which ends at
    // -290.
    EXPECT_EQ(DrawStampObject(stamp, &p.dc, pageOf(1), host), -300);
    EXPECT_EQ(p.calls("Ellipse("), QStringList{"Ellipse(110,-110,290,-290)"});
    // A COLORREF keeps red in its lowest byte, so 0x0000ff is red, the colour used when the record
    // sets none. The width of 9 agrees with the geometry test for a seal of 200 units.
    EXPECT_EQ(p.penAt("Ellipse("), "pen:style=0x10000,width=9,color=0x0000ff");
    // A personal seal writes its name one character per call, so two characters give two entries.
    EXPECT_EQ(textsOf(p), (QStringList{QStringLiteral(u"山"), QStringLiteral(u"田")}));
    EXPECT_TRUE(p.rec.calls().contains("SetTextColor(0x0000ff)"));
    EXPECT_TRUE(p.fontAt("ExtTextOut(").contains("weight=700"));
}

TEST(StampDrawer, PersonNameWinsOverTheRows)
{
    RecordedPage p;
    TestHost host;
    STAMP_PRNT_DATA d = stampRecord(0, RECT{0, 0, 200, -200});
    d.m_strPerson = QStringLiteral(u"佐藤");
    CStampPrntObj stamp(d, nullptr);
    // Both sources hold a name, so the test can tell which one the drawer prefers.
    host.Rows().Of(stamp).stamps = {STAMP_ITEM{1, QStringLiteral(u"山田"), QString()}};
    DrawStampObject(stamp, &p.dc, pageOf(1), host);
    EXPECT_EQ(textsOf(p), (QStringList{QStringLiteral(u"佐"), QStringLiteral(u"藤")}));
}

TEST(StampDrawer, ApprovalSealTitleDateAndName)
{
    RecordedPage p;
    TestHost host;
    STAMP_PRNT_DATA d = stampRecord(1, RECT{0, 0, 300, -300});
    // A colour set in the record replaces the default red; 0x008000 is a mid green.
    d.m_crSeal = 0x008000;
    CStampPrntObj stamp(d, nullptr);
    host.Rows().Of(stamp).stamps = {
        STAMP_ITEM{1, QStringLiteral(u"鈴木"), QStringLiteral("20240115")}};
    DrawStampObject(stamp, &p.dc, pageOf(1), host);
    // The circle and its two chords, 2 units wide.
    EXPECT_EQ(p.penAt("Ellipse("), "pen:style=0x10000,width=2,color=0x008000");
    // Each chord ends in one LineTo, so two calls mean two lines across the circle.
    EXPECT_EQ(p.calls("LineTo(").size(), 2);
    // The order is title, date, name, from the top band to the bottom one. Unlike the personal
    // seal, the name goes out here in a single call, and the stored 20240115 is shown in its short
    // form.
    EXPECT_EQ(textsOf(p), (QStringList{QStringLiteral(u"承認"), "24.01.15",
                                       QStringLiteral(u"鈴木")}));
}

TEST(StampDrawer, EmptyNameIsDrawnOnTheCanvasButNotPrinted)
{
    STAMP_PRNT_DATA d = stampRecord(0, RECT{0, 0, 200, -200});
    for (bool printing : {false, true}) {
        RecordedPage p;
        TestHost host;
        host.m_bPrinting = printing;
        CStampPrntObj stamp(d, nullptr);
        // The item belongs to row 2 while the page shows row 1, so the lookup succeeds in finding
        // the stamp's rows but yields an empty name.
        host.Rows().Of(stamp).stamps = {STAMP_ITEM{2, QStringLiteral(u"山田"), QString()}};
        // The returned bottom is the same in both passes, although the circle is missing from the
        // printed one.
        EXPECT_EQ(DrawStampObject(stamp, &p.dc, pageOf(1), host), -200);
        EXPECT_EQ(p.calls("Ellipse(").size(), printing ? 0 : 1);
    }
}

TEST(StampDrawer, UnknownKindDrawsNothingButLowersTheResult)
{
    RecordedPage p;
    TestHost host;
    // The row has a name, so it is the kind alone that keeps the seal from being drawn. The
    // rectangle starts at -50 to make its bottom, -250, differ from its height of 200.
    CStampPrntObj stamp(stampRecord(2, RECT{0, -50, 200, -250}), nullptr);
    host.Rows().Of(stamp).stamps = {STAMP_ITEM{1, "A", QString()}};
    EXPECT_EQ(DrawStampObject(stamp, &p.dc, pageOf(1), host), -250);
    EXPECT_TRUE(p.drawing().isEmpty());
}

TEST(StampDrawer, WithoutRowsAndPersonNothingIsDrawn)
{
    RecordedPage p;
    TestHost host;
    CStampPrntObj stamp(stampRecord(0, RECT{0, 0, 200, -200}), nullptr);
    host.Rows().Cleared(stamp);
    // The result is 0 and not the rectangle's bottom of -200, so a stamp with no source for its
    // name takes up no room on the page. An unknown kind, in contrast, still reports its bottom.
    EXPECT_EQ(DrawStampObject(stamp, &p.dc, pageOf(1), host), 0);
    // This looks at the full record, which includes colour and mode settings, so the drawer has to
    // leave before it touches the device at all.
    EXPECT_TRUE(p.rec.calls().isEmpty());
}

TEST(StampDrawer, ReturnStatementReplacesTheNameAndErrorsSkipTheCopy)
{
    STAMP_PRNT_DATA d = stampRecord(0, RECT{0, 0, 200, -200});
    // The value of a return statement is used as the name and takes the place of the one from the
    // rows.
    d.m_strCondition = QStringLiteral("return '高橋'");
    {
        RecordedPage p;
        TestHost host;
        CStampPrntObj stamp(d, nullptr);
        host.Rows().Of(stamp).stamps = {STAMP_ITEM{1, QStringLiteral(u"山田"), QString()}};
        DrawStampObject(stamp, &p.dc, pageOf(1), host);
        EXPECT_EQ(textsOf(p), (QStringList{QStringLiteral(u"高"), QStringLiteral(u"橋")}));
    }
    // The condition holds, but [x] is a name the macro host has no value for, so evaluation ends
    // in an error. The seal is then left out and the result is 0.
    d.m_strCondition = QStringLiteral("if 1 = 1 then [x]");
    RecordedPage p;
    TestHost host;
    CStampPrntObj stamp(d, nullptr);
    host.Rows().Of(stamp).stamps = {STAMP_ITEM{1, QStringLiteral(u"山田"), QString()}};
    EXPECT_EQ(DrawStampObject(stamp, &p.dc, pageOf(1), host), 0);
    EXPECT_TRUE(p.drawing().isEmpty());
}

namespace {

// Stands in for the HTML writer and notes the name, pixel size and position of each picture it
// receives, without writing a file.
class ImageHtml : public CHtmlDC
{
public:
    QStringList images;
    int WriteImage(CBitmap *bitmap, const RECT &rect, const QString &name,
                   const RECT &) override
    {
        // The size is read from the bitmap and not from the rectangle, so a picture of the wrong
        // size would show up in the note.
        BITMAP bm;
        bitmap->GetBitmap(&bm);
        images << QStringLiteral("%1 %2x%3 at %4,%5")
                      .arg(name)
                      .arg(bm.bmWidth)
                      .arg(bm.bmHeight)
                      .arg(rect.left)
                      .arg(rect.top);
        return 1;
    }
};

} // namespace

TEST(StampDrawer, HtmlOutputGetsTheSealAsAPictureNamedStamp)
{
    CFDC dc;
    // The device owns the writer through the unique_ptr it gets from the factory; this pointer
    // merely observes it and must not be deleted or used after dc is gone.
    ImageHtml *writer = nullptr;
    dc.setHtmlFactory([&writer] {
        auto made = std::make_unique<ImageHtml>();
        writer = made.get();
        return made;
    });
    // The factory has to be set before this call, because starting the HTML output is what creates
    // the writer. The assertion below stops the test if the factory was not used.
    dc.BeginHtml(HTMLOUTINFO{});
    ASSERT_NE(writer, nullptr);
    TestHost host;
    CStampPrntObj stamp(stampRecord(0, RECT{100, -100, 300, -300}), nullptr);
    host.Rows().Of(stamp).stamps = {STAMP_ITEM{1, QStringLiteral(u"山田"), QString()}};
    EXPECT_EQ(DrawStampObject(stamp, &dc, pageOf(1), host), -300);
    // The picture covers the seal's full rectangle, 300 - 100 = 200 units each way at one pixel a
    // unit, and not just the circle inside it.
    EXPECT_EQ(writer->images, QStringList{"Stamp 200x200 at 100,-100"});
}

// ---- page numbers ----------------------------------------------------------------------------

namespace {

// Formats 0, 1 and 2 are built-in wordings and 3 takes the user's own text, as the tests below
// show. The show mode decides on which pages the number appears.
PAGE_PRNT_DATA pageRecord(int showMode, int format, const QString &user = QString())
{
    PAGE_PRNT_DATA d;
    d.m_nShowMode = std::int8_t(showMode);
    d.m_nFormat = std::int8_t(format);
    d.m_strFormat = user;
    d.m_rcPrint = RECT{0, 0, 600, -100};
    d.m_crText = kNone;
    return d;
}

// Draws one page number on a fresh page and returns its text as a list of one entry, or an empty
// list when nothing was written. A caller can therefore compare the whole wording however many
// calls it was drawn with.
QStringList pageTexts(PAGE_PRNT_DATA d, TestHost &host, const PrintInfo &info,
                      int *result = nullptr)
{
    RecordedPage p;
    CPagePrntObj object(d, nullptr);
    const int r = DrawPageObject(object, &p.dc, info, host);
    if (result)
        *result = r;
    QStringList out = textsOf(p);
    if (!out.isEmpty())
        return QStringList{out.join(QString())};
    return out;
}

} // namespace

TEST(PageNumberDrawer, ShowModes)
{
    TestHost host;
    // Mode 1 leaves out the first page and shows the second, mode 11 shows the first as well, and
    // mode 0 shows nothing even on page 2.
    EXPECT_TRUE(pageTexts(pageRecord(1, 0), host, pageOf(1, 3)).isEmpty());
    EXPECT_EQ(pageTexts(pageRecord(1, 0), host, pageOf(2, 3)), QStringList{"Page = 2"});
    EXPECT_EQ(pageTexts(pageRecord(11, 2), host, pageOf(1, 3)), QStringList{"- 1 -"});
    EXPECT_TRUE(pageTexts(pageRecord(0, 0), host, pageOf(2, 3)).isEmpty());
}

// Show mode 253 prints only while the report footer is drawn, and on a ladder
// form only on its last page; every other show mode steps aside then.
TEST(PageNumberDrawer, ReportFooterModeByLayoutFooterAndPage)
{
    struct Row {
        const char *what;
        int showMode;
        int layout;
        int footer;
        int page;
        bool shown;
    };
    // The document has three pages in each case, so page 3 is the last. Layout 0 is the normal
    // form and 2 the ladder form.
    const Row rows[] = {
        {"footer number, normal form, plain page 1", 253, 0, 0, 1, false},
        {"footer number, normal form, plain last page", 253, 0, 0, 3, false},
        {"footer number, normal form, footer page 1", 253, 0, 1, 1, true},
        {"footer number, normal form, footer last page", 253, 0, 1, 3, true},
        {"footer number, ladder form, plain last page", 253, 2, 0, 3, false},
        {"footer number, ladder form, footer page 1", 253, 2, 1, 1, false},
        {"footer number, ladder form, footer last page", 253, 2, 1, 3, true},
        {"every-page number, normal form, plain page", 11, 0, 0, 2, true},
        {"every-page number, normal form, footer page", 11, 0, 1, 2, false},
        {"every-page number, ladder form, footer last page", 11, 2, 1, 3, false},
    };
    for (const Row &row : rows) {
        // A new host for each row keeps the footer flag and the drawn marks of one case out of the
        // next.
        TestHost host;
        host.m_bReportFooterPage = row.footer;
        const QStringList texts =
            pageTexts(pageRecord(row.showMode, 0), host, pageOf(row.page, 3, row.layout));
        EXPECT_EQ(!texts.isEmpty(), row.shown) << row.what;
    }
}

TEST(PageNumberDrawer, FirstPageNumberShiftsTheNumber)
{
    TestHost host;
    host.m_nFirstPageNumber = 5;
    EXPECT_EQ(pageTexts(pageRecord(11, 0), host, pageOf(1, 3)), QStringList{"Page = 5"});
    // The override takes the place of the first page number: page 2 becomes 10 + 2 - 1 = 11, where
    // the earlier value of 5 would have given 6.
    host.m_nFirstPageOverride = 10;
    EXPECT_EQ(pageTexts(pageRecord(11, 1), host, pageOf(2, 3)),
              QStringList{QStringLiteral(u"頁 11")});
}

TEST(PageNumberDrawer, UserFormats)
{
    TestHost host;
    // The first %d takes the page and the second the total. A width with a leading zero is
    // honoured too, so %03d turns 2 into 002.
    EXPECT_EQ(pageTexts(pageRecord(11, 3, "PAGE = %d/%d"), host, pageOf(2, 3)),
              QStringList{"PAGE = 2/3"});
    EXPECT_EQ(pageTexts(pageRecord(11, 3, "No.%03d"), host, pageOf(2, 3)),
              QStringList{"No.002"});
    // A format is never a printf format: %s stays as written.
    EXPECT_EQ(pageTexts(pageRecord(11, 3, "%s %d"), host, pageOf(2, 3)),
              QStringList{"%s 2"});
}

TEST(PageNumberDrawer, SecondPageOfASheetShowsNothing)
{
    TestHost host;
    // Two sheets hold two pages each, the first from page index 0 and the second from index 2.
    // Page 2 is thus the second page on its sheet and gets no number.
    host.m_sheets = {SEELPAGEINFO{0, 2, 0}, SEELPAGEINFO{2, 2, 0}};
    PrintInfo info = pageOf(2, 4);
    info.bPageArray = 1;
    EXPECT_TRUE(pageTexts(pageRecord(11, 0), host, info).isEmpty());
    info.nPage = 3;
    // Page 3 opens the second sheet. Number and total both count sheets here, hence 2/2 and not
    // 3/4.
    EXPECT_EQ(pageTexts(pageRecord(11, 3, "%d/%d"), host, info), QStringList{"2/2"});
}

TEST(PageNumberDrawer, CentredInItsRectangleAndResultIsTheBottom)
{
    RecordedPage p;
    TestHost host;
    CPagePrntObj object(pageRecord(11, 0), nullptr);
    EXPECT_EQ(DrawPageObject(object, &p.dc, pageOf(1), host), -100);
    // Besides drawing, the call marks the object as drawn and stores the rectangle it used in the
    // object.
    EXPECT_TRUE(host.Marks().Drawn(object));
    EXPECT_EQ(object.m_rect.bottom, -100);
    ASSERT_FALSE(p.calls("ExtTextOut(").isEmpty());
}

TEST(PageNumberText, CrossTabulationFormats)
{
    PageNumberInput in;
    in.layout = 4;
    in.number = 3;
    in.format = 5;
    in.userFormat = "%d of %d";
    in.blockCount = 4;
    EXPECT_EQ(BuildPageNumberText(in), "3 of 4");
    // In layout 4, format 5 fills the user's text with the number and the count of blocks. Format
    // 4 ignores that text and uses the built-in wording, and format 6 gives an empty string.
    in.format = 4;
    EXPECT_EQ(BuildPageNumberText(in), "Page = 3");
    in.format = 6;
    EXPECT_EQ(BuildPageNumberText(in), "");
}

TEST(PageNumberText, BreakNumberingNeedsATableAndAValidResult)
{
    PageNumberInput in;
    // The same format 4 means something else outside layout 4: it numbers the pages within a
    // break, using the user's text.
    in.format = 4;
    in.userFormat = "%d/%d";
    in.breakKnown = true;
    in.pageInBreak = 2;
    in.breakPages = 5;
    EXPECT_EQ(BuildPageNumberText(in), "");
    in.hasTableOrLadder = true;
    EXPECT_EQ(BuildPageNumberText(in), "2/5");
    // Pages within a break count from 1, so 0 means no valid result, and the text stays empty
    // instead of reading 0/5.
    in.pageInBreak = 0;
    EXPECT_EQ(BuildPageNumberText(in), "");
}

// ---- tiles ---------------------------------------------------------------------------------

TEST(TileDrawer, TileModeOutlinesFillsAndNumbers)
{
    RecordedPage p;
    TestHost host;
    host.m_bTileMode = 1;
    // The selected tile differs from tile 2, so the first drawing shows the ordinary, filled look.
    host.m_nSelectedTile = 5;
    CTyleObject tile(2, 0, 0, 500, -300);
    DrawTileObject(tile, &p.dc, host, nullptr);
    EXPECT_EQ(p.calls("Polygon("), QStringList{"Polygon([(0,0) (500,0) (500,-300) (0,-300)])"});
    EXPECT_EQ(p.brushAt("Polygon("), "brush:solid,color=0xaaaaaa");
    EXPECT_EQ(p.penAt("Polygon("), "pen:style=0x10007,width=1,color=0xff0000,dashes=32/8");
    // The label is the tile's index plus one, so tile 2 reads 3. It is placed 20 units in from the
    // right and bottom edges: 500 - 20 and -300 + 20.
    EXPECT_EQ(p.calls("TextOut("), QStringList{"TextOut(480,-280,\"3\")"});
    EXPECT_TRUE(p.rec.calls().contains("SetBkColor(0xbbbb00)"));
    // The selected tile is not filled.
    RecordedPage q;
    // Selection compares the index and not the label: tile 5 is the selected one although it would
    // be labelled 6. Stock object 5 is the null brush, which leaves the inside unpainted.
    CTyleObject selected(5, 0, 0, 500, -300);
    DrawTileObject(selected, &q.dc, host, nullptr);
    EXPECT_EQ(q.brushAt("Polygon("), "stock5");
}

TEST(TileDrawer, NothingWhenPrinting)
{
    RecordedPage p;
    TestHost host;
    host.m_bPrinting = 1;
    // The object frame is switched on as well, so printing has to win over a setting that asks for
    // marks.
    host.m_bObjectFrame = 1;
    CTyleObject tile(0, 0, 0, 500, -300);
    DrawTileObject(tile, &p.dc, host, nullptr);
    EXPECT_TRUE(p.drawing().isEmpty());
}
