// The table sheet's position, ruled-line, character and colour pages: their
// logic from tables of cases, and the sheet on a saved form through the
// design view (opening, remembered page, OK, Cancel, undo).

#include "designer/props/editpropsheet.h"
#include "designer/props/fontpalette.h"
#include "designer/props/pages/table/tablepages.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"
#include "designer/view/viewsettings.h"
#include "engine/edit/formeditor.h"
#include "engine/table/tblprtobj.h"
#include "tests/designer/props/pages/table/tableview.h"
#include "tests/support/gui.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace tablepages;
using tabledesign::TableSheetCopy;

// Command number for RunCommand. Undoing an OK of this sheet also asks a question, which TableView
// records in v.questions.
constexpr int kUndo = 57643;
using testsupport::TableView;

// ---------------------------------------------------------------- position

TableSheetCopy positionCopy()
{
    // Sample copy for the position tests. Stored y values run negative downwards while the page
    // shows them positive, with the view offset added. Title height 80, row pitch 50 and summary
    // height 100 make 230, the least space the table needs between start and end.
    TableSheetCopy c;
    c.viewOffset = POINT{100, 200};
    c.halfPitch = 10;
    c.s.pnt = POINT{500, -800};
    c.s.nextpnt = POINT{500, -800};
    c.s.TytlHi = 80;
    c.rowPitch = 50;
    c.s.BottomHi = 100;
    return c;
}

TEST(TablePositionPage, ShowsScreenTermsAndStoresThemBackUnchanged)
{
    TableSheetCopy c = positionCopy();
    c.s.endline = 1000;
    c.s.nextendline = 1200;
    TablePosPageLogic logic;
    logic.LoadPositions(c);
    // x is 500 + 100 - 10 = 590: stored position plus view offset less the half pitch. y is 800 +
    // 200 = 1000, and the end line is 1000 + 200 = 1200; neither takes the half pitch.
    EXPECT_EQ(logic.f.x1, QStringLiteral("590"));
    EXPECT_EQ(logic.f.y1, QStringLiteral("1000"));
    EXPECT_EQ(logic.f.end1, 1200);
    TableSheetCopy back = c;
    // Cleared so that the 500 and -800 below must have been worked back from the page's fields and
    // cannot be left over from the copy.
    back.s.pnt = POINT{};
    logic.StorePositions(back);
    EXPECT_EQ(back.s.pnt.x, 500);
    EXPECT_EQ(back.s.pnt.y, -800);
    EXPECT_EQ(back.s.endline, 1000);
    EXPECT_EQ(back.s.nextendline, 1200);
    // Unreadable text counts as 0; the arrows add one per click.
    EXPECT_EQ(TablePosPageLogic::Spin(QStringLiteral("abc"), 1), QStringLiteral("1"));
    EXPECT_EQ(TablePosPageLogic::Spin(QStringLiteral("-3"), -1), QStringLiteral("-4"));
    // A cross table's sheet has no later-page controls.
    EXPECT_TRUE(TablePosPageLogic::LaterPageShown(c));
    c.printType = 11;
    EXPECT_FALSE(TablePosPageLogic::LaterPageShown(c));
    logic.f.x1 = QStringLiteral("7");
    // Copies the start and the end of page 1 to the later pages. The page's fields change, not the
    // copy, which is written when the fields are stored.
    logic.OnCopyPage1Position();
    EXPECT_EQ(logic.f.x2, QStringLiteral("7"));
    EXPECT_EQ(logic.f.end2, logic.f.end1);
}

TEST(TablePositionPage, AnEndTooCloseToItsStartKeepsThePage)
{
    // Start 300 plus the needed 230 gives 530 as the smallest end. On page 1 an end equal to the
    // start means no table there and passes; the later pages have no such exception, so 300 is
    // refused for them.
    struct Row {
        int end1, end2;
        const char *message;
    };
    const Row rows[] = {
        {529, 1000, "1ページ目終了位置は、530より上に設定してください。"},
        {530, 1000, ""},
        {300, 1000, ""},  // the table is not shown on page 1
        {530, 300, "2ページ目以降終了位置は、530より上に設定してください。"},
        {530, 529, "2ページ目以降終了位置は、530より上に設定してください。"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.message);
        TableSheetCopy c = positionCopy();
        TablePosPageLogic logic;
        logic.f.y1 = logic.f.y2 = QStringLiteral("300");
        logic.f.end1 = row.end1;
        logic.f.end2 = row.end2;
        const POINT before = c.s.pnt;
        EXPECT_EQ(logic.Leave(c), QString::fromUtf8(row.message));
        if (*row.message) {
            // The check runs before anything is stored, so a refusal leaves the copy as it was,
            // with the start still at -800.
            EXPECT_EQ(c.s.pnt.y, before.y);  // nothing stored
        } else {
            // Stored without the view offset of 200: 530 becomes 330, and the "not shown" end 300
            // becomes 100.
            EXPECT_EQ(c.s.endline, row.end1 - 200);
        }
    }
}

// ---------------------------------------------------------------- ruled lines

TableSheetCopy lineCopy(int summaryColumns)
{
    TableSheetCopy c;
    c.s.BottomColmCnt = summaryColumns;
    c.s.GyoSenSyu = 10;
    c.s.bandColor = 0x999999;
    c.s.GYODOT = 3;
    c.s.BottomHi = 0;
    c.s.BottomKeisendot = -1;
    c.s.nextpnt.y = -100;
    c.s.nextendline = 2800;
    return c;
}

TEST(TableLinePage, RowKindRadiosSetTheWidthAndTheBand)
{
    struct Row {
        int kind;
        const char *width;
        bool widthEnabled;
        COLORREF band;
    };
    // Kinds 1 and 2 fix the width at 1 and lock the field, while 0 and 10 leave the 3 that was
    // stored. Kinds 0 and 1 have no bands and clear the band colour; 2 and 10 keep it.
    const Row rows[] = {
        {0, "3", true, kColorNotSet},
        {1, "1", false, kColorNotSet},
        {2, "1", false, 0x999999},
        {10, "3", true, 0x999999},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.kind);
        // A fresh copy for each row, because RowKindChosen writes the band colour into the copy at
        // once and does not wait for Leave. A cleared colour would otherwise carry over to the
        // next kind.
        TableSheetCopy c = lineCopy(1);
        TableLinePageLogic logic;
        logic.Activate(c);
        logic.RowKindChosen(row.kind, c);
        EXPECT_EQ(logic.f.GYODOT, QString::fromLatin1(row.width));
        EXPECT_EQ(logic.Enabled(c).rowWidth, row.widthEnabled);
        EXPECT_EQ(c.s.bandColor, row.band);
    }
}

TEST(TableLinePage, SpinsKeepTheirBounds)
{
    // A row count stops at 1 and a line width at 0. Empty text counts as 0, so one step up gives
    // 1.
    EXPECT_EQ(TableLinePageLogic::SpinCountText(QStringLiteral("1"), -1), QStringLiteral("1"));
    EXPECT_EQ(TableLinePageLogic::SpinCountText(QString(), 1), QStringLiteral("1"));
    EXPECT_EQ(TableLinePageLogic::SpinCountText(QStringLiteral("4"), 1), QStringLiteral("5"));
    EXPECT_EQ(TableLinePageLogic::SpinWidthText(QStringLiteral("0"), -1), QStringLiteral("0"));
    EXPECT_EQ(TableLinePageLogic::SpinWidthText(QStringLiteral("2"), 1), QStringLiteral("3"));
    EXPECT_EQ(TableLinePageLogic::SpinWidth(0, -1), 0);
    EXPECT_EQ(TableLinePageLogic::SpinWidth(5, -1), 4);
}

TEST(TableLinePage, SummaryControlsFollowTheSummaryColumns)
{
    {
        TableSheetCopy c = lineCopy(0);
        TableLinePageLogic logic;
        logic.Activate(c);
        EXPECT_FALSE(logic.Enabled(c).summary);
        EXPECT_FALSE(logic.Enabled(c).summaryWidth);
        // Typed into the field although its control is off: Leave has to go by the number of
        // summary columns and not by what the field holds.
        logic.f.BottomHi = 50;
        ASSERT_TRUE(logic.Leave(c).isEmpty());
        // The summary values are kept as they were.
        EXPECT_EQ(c.s.BottomHi, 0);
        EXPECT_EQ(c.s.BottomKeisendot, -1);
    }
    {
        TableSheetCopy c = lineCopy(2);
        TableLinePageLogic logic;
        logic.Activate(c);
        EXPECT_TRUE(logic.Enabled(c).summary);
        // Unset values are replaced on activation when there are summary columns: width -1 shows
        // as 2 and height 0 as 100. With no summary columns the stored values stay untouched.
        EXPECT_EQ(logic.f.BottomKeisendot, 2);
        EXPECT_EQ(logic.f.BottomHi, 100);
        // Kind 9 fixes the width at 1 and locks it, as kinds 1 and 2 do for the rows.
        logic.BottomKindChosen(9);
        EXPECT_EQ(logic.f.BottomKeisendot, 1);
        EXPECT_FALSE(logic.Enabled(c).summaryWidth);
    }
}

TEST(TableLinePage, AnUnsetEveryNRowsWidthShowsEmptyAndStaysUnset)
{
    // Three stored values mean "no width". They look alike on the page, an empty field, but each
    // has to return exactly as it was, or merely visiting the page would change the form.
    for (int stored : {255, 0, -1}) {
        SCOPED_TRACE(stored);
        TableSheetCopy c = lineCopy(1);
        c.s.NGyoCnt = {5, stored, 0};
        TableLinePageLogic logic;
        logic.Activate(c);
        EXPECT_TRUE(logic.f.nWidth.isEmpty());
        ASSERT_TRUE(logic.Leave(c).isEmpty());
        EXPECT_EQ(c.s.NGyoCnt[1], stored);
    }
    TableSheetCopy c = lineCopy(1);
    c.s.NGyoCnt = {5, 3, 0};
    TableLinePageLogic logic;
    logic.Activate(c);
    EXPECT_EQ(logic.f.nWidth, QStringLiteral("3"));
    logic.f.nWidth.clear();
    ASSERT_TRUE(logic.Leave(c).isEmpty());
    // When the user empties a field that held a width, 255 is the value written for "not set"; the
    // field was 3 before, so there is no older unset value to keep.
    EXPECT_EQ(c.s.NGyoCnt[1], 255);
}

TEST(TableLinePage, KindsAndTheCrossTabFormRules)
{
    TableSheetCopy c = lineCopy(1);
    c.s.NGyoCnt = {5, 3, 0};
    TableLinePageLogic logic;
    logic.Activate(c);
    logic.TitleKindChosen(1);
    EXPECT_EQ(logic.f.TytlKeisendot, 1);
    EXPECT_FALSE(logic.Enabled(c).titleWidth);
    // Kind 2 empties the width and locks the field, unlike the title kind above, which shows a
    // fixed 1.
    logic.NKindChosen(2);
    EXPECT_TRUE(logic.f.nWidth.isEmpty());
    EXPECT_FALSE(logic.Enabled(c).nWidth);
    EXPECT_TRUE(logic.Enabled(c).titleHeight);
    c.crossTabForm = 1;
    c.crossWrap = 1;
    // The cross table settings come from the copy, so the page has to be activated again before
    // its fields and enabled states follow them. The title height and the first outline choice are
    // then off and the outline type moves to 1.
    logic.Activate(c);
    EXPECT_FALSE(logic.Enabled(c).titleHeight);
    EXPECT_FALSE(logic.Enabled(c).outlineFirst);
    EXPECT_EQ(logic.f.outlineType, 1);
}

TEST(TableLinePage, TooLittleRoomOnLaterPagesKeepsThePage)
{
    TableSheetCopy c = lineCopy(1);
    c.fittedFontHeight = 40;
    TableLinePageLogic logic;
    logic.Activate(c);
    // Set in the fields and not in the copy: Leave measures the heights as typed, before they are
    // stored.
    logic.f.TytlHi = 80;
    logic.f.BottomHi = 100;
    // -100 - 2 - 80 - 40 - 100 = -322: an end line of 322 still fits.
    c.s.nextendline = 322;
    EXPECT_TRUE(logic.Leave(c).isEmpty());
    // One unit less than the sum needs, and the page is kept with the message.
    c.s.nextendline = 321;
    EXPECT_EQ(logic.Leave(c),
              QStringLiteral("２ページ目以降の表示高さが足りなくなります。設定を見直してください。"));
}

// ---------------------------------------------------------------- colours

TEST(TableColourPage, FillsBandsAndSummaryControls)
{
    using L = TableColorPageLogic;
    // Starts with no fill colour, no band rows and no summary columns, so the related buttons,
    // pattern lists and radios must all be off.
    TableSheetCopy c;
    c.s.colorY = kColorNotSet;
    c.s.bandColor = kColorNotSet;
    c.s.GyoSenSyu = 0;
    c.s.BottomColmCnt = 0;
    c.s.TYTLAMI = 5;
    L logic;
    logic.Load(c);
    EXPECT_FALSE(logic.BandStartEnabled());
    EXPECT_FALSE(logic.ButtonEnabled(L::TitleFill));
    EXPECT_FALSE(logic.PatternEnabled(L::FillTitle));
    EXPECT_FALSE(logic.ButtonEnabled(L::SummaryText));
    EXPECT_FALSE(logic.ButtonEnabled(L::SummaryLine));
    EXPECT_FALSE(logic.FillRadiosEnabled(L::FillSummary));
    // Turning a fill on gives it a starting colour, white for the title and grey 0x999999 for the
    // bands. Turning it off puts back kColorNotSet and does not keep the last colour.
    logic.SetFill(L::FillTitle, true);
    EXPECT_EQ(logic.colours[L::TitleFill], 0xFFFFFFu);
    EXPECT_TRUE(logic.ButtonEnabled(L::TitleFill));
    EXPECT_TRUE(logic.PatternEnabled(L::FillTitle));
    logic.SetFill(L::FillBand, true);
    EXPECT_EQ(logic.colours[L::BandFill], 0x999999u);
    logic.SetFill(L::FillTitle, false);
    EXPECT_EQ(logic.colours[L::TitleFill], kColorNotSet);
    // A list without a selection keeps the code it had.
    logic.ChoosePattern(L::FillTitle, -1);
    EXPECT_EQ(logic.patterns[L::FillTitle], 5);
    logic.ChoosePattern(L::FillTitle, 15);
    EXPECT_EQ(logic.patterns[L::FillTitle], 15);
    // Ten entries mean indexes 0 to 9, so 12 is out of range and the code loaded from the copy
    // stays. The title list accepted 15 just above, so the limit depends on the area.
    logic.ChoosePattern(L::FillDetail, 12);  // the detail list holds 10
    EXPECT_EQ(logic.patterns[L::FillDetail], c.s.AMI);
    c.s.GyoSenSyu = 10;
    c.s.BottomColmCnt = 1;
    logic.Load(c);
    EXPECT_TRUE(logic.BandStartEnabled());
    EXPECT_TRUE(logic.ButtonEnabled(L::SummaryText));
}

// ---------------------------------------------------------------- characters

TEST(TableCharacterPage, SpacesAroundDataAreHeldToTen)
{
    struct Row {
        int spaces;
        bool accepted;
    };
    // Both ends of the accepted range, 0 and 10, and the first value beyond each. After a refusal
    // the copy keeps the 0 it was made with.
    for (const Row row : {Row{10, true}, Row{0, true}, Row{11, false}, Row{-1, false}}) {
        SCOPED_TRACE(row.spaces);
        TableSheetCopy c;
        TableStrPageLogic logic;
        logic.Load(c);
        logic.addSpace = row.spaces;
        const QString message = logic.Leave(c);
        EXPECT_EQ(message.isEmpty(), row.accepted);
        if (!row.accepted) {
            EXPECT_EQ(message, QStringLiteral("空白文字数は１０文字までにしてください。"));
        }
        EXPECT_EQ(c.s.AddSpace, row.accepted ? row.spaces : 0);
    }
}

TEST(TableCharacterPage, OnlyADetailFontSetsTheChangedMark)
{
    TableSheetCopy c;
    c.s.titleFontNumber = 0;
    c.s.detailFontNumber = 0;
    TableStrPageLogic logic;
    logic.Load(c);
    // Choosing a title font leaves the changed mark at 0; the mark belongs to the detail font and
    // is set by a choice that really finds one.
    logic.FontChosen(TableStrPageLogic::Title, 1);
    EXPECT_EQ(logic.IsDetailFontChanged(), 0);
    // No palette font of that face and size: the title takes the default font.
    logic.FontChosen(TableStrPageLogic::Title, -1);
    EXPECT_EQ(logic.fonts[TableStrPageLogic::Title], -1);
    // The detail font stays as it was without a match.
    logic.FontChosen(TableStrPageLogic::Detail, -1);
    EXPECT_EQ(logic.fonts[TableStrPageLogic::Detail], 0);
    EXPECT_EQ(logic.IsDetailFontChanged(), 0);
    logic.FontChosen(TableStrPageLogic::Detail, 2);
    EXPECT_EQ(logic.IsDetailFontChanged(), 1);
    ASSERT_TRUE(logic.Leave(c).isEmpty());
    // Leave carries the mark into the copy together with the font number, so whoever applies the
    // copy can tell a chosen font from an untouched one.
    EXPECT_EQ(c.detailFontChanged, 1);
    EXPECT_EQ(c.s.detailFontNumber, 2);
}

// ---------------------------------------------------------------- the sheet

template <class Page>
Page *page(CEditPropSheet &sheet, int dialogId)
{
    // Finds a page by its dialog number, which is not the page code used to activate it: the
    // colour page is dialog 288 but code 28. It does not make the page active, and the result is
    // null when the page is missing or of another type.
    return dynamic_cast<Page *>(sheet.Page(dialogId));
}

TEST(TableSheet, OpensWithItsPagesAndWritesOnlyTheTitleTextColour)
{
    TableView v;
    ASSERT_TRUE(v.opened);
    ASSERT_NE(v.table, nullptr);
    const QString before = testsupport::FormTextOf(v.engine);
    // Counts taken before the sheet opens. OK must add one record to the table's own undo list and
    // two entries to the form's history, of kind 9 and then kind 100.
    const int records = v.table->m_undo.Count();
    const size_t entries = v.history().entries.size();
    const COLORREF old = v.table->s.colorT;
    v.open([](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(28));
        auto *colours = page<CTableColorPropPage>(sheet, 288);
        ASSERT_NE(colours, nullptr);
        colours->Logic().colours[TableColorPageLogic::TitleText] = 0x0000FF;
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_EQ(v.titles, QStringList{QStringLiteral("テーブルプロパティ")});
    // The pages of other issues' sheets are left out until they land.
    EXPECT_EQ(v.pages, (std::vector<int>{308, 309, 334, 164, 288, 310, 150, 196, 149, 344, 181,
                                         313, 329}));
    // The code of the page the sheet opened on, not the last one shown: the callback moved to 28,
    // and that is what the editor state below remembers.
    EXPECT_EQ(v.activeCode, 22);
    EXPECT_EQ(v.table->s.colorT, 0x0000FFu);
    EXPECT_EQ(v.table->m_undo.Count(), records + 1);
    ASSERT_EQ(v.history().entries.size(), entries + 2);
    EXPECT_EQ(v.history().entries[entries].kind, 9);
    EXPECT_EQ(v.history().entries.back().kind, 100);
    EXPECT_EQ(v.engine.Editor().State().m_nLastPageCode, 28);
    EXPECT_EQ(v.table->m_nLinkColumn, 255);

    // A single undo takes back both history entries, after the question has been recorded. The
    // text comparison covers the whole form and not just the colour.
    EXPECT_TRUE(v.view.RunCommand(kUndo));
    EXPECT_EQ(v.questions, QStringList{QStringLiteral(
                               "テーブル　プロパティダイアログでセットしたデータをＵＮＤＯで戻してよいですか？")});
    EXPECT_EQ(v.table->s.colorT, old);
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
}

// With the rulers measured from the paper's edge the position page shows
// X and Y as the rulers and the status bar do, 5 mm further; OK unchanged
// keeps the table where it was.
TEST(TableSheet, ThePositionPageCountsTheViewsDisplayOffset)
{
    TableView v;
    ASSERT_TRUE(v.opened);
    const QString before = testsupport::FormTextOf(v.engine);
    // Opens the sheet, copies the five shown values and presses OK. Pressing OK matters: a page
    // that added the offset when showing but did not take it off when storing would move the
    // table, and the final text comparison would see it.
    const auto shown = [&v] {
        QStringList texts;
        v.open([&texts](CEditPropSheet &sheet) {
            ASSERT_TRUE(sheet.SetActivePageByCode(22));
            auto *position = page<CTablePosPropPage>(sheet, 308);
            ASSERT_NE(position, nullptr);
            const TablePosPageLogic::Fields &f = position->Logic().f;
            texts << f.x1 << f.y1 << QString::number(f.end1) << f.x2 << f.y2;
            EXPECT_TRUE(sheet.PressOk());
        });
        return texts;
    };
    const QStringList plain = shown();
    // An ASSERT in the callback leaves only the callback, so a short list is possible here. The
    // loop below indexes 0 to 4 in both lists.
    ASSERT_EQ(plain.size(), 5);
    designer::ViewSettings fromEdge;
    fromEdge.rulersFromPaperEdge = 1;
    v.view.setViewSettings(fromEdge);
    ASSERT_EQ(v.view.rulerOrigin(), QPoint(50, 50));
    const QStringList offset = shown();
    v.view.setViewSettings(designer::ViewSettings{});
    ASSERT_EQ(offset.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(offset[i].toInt(), plain[i].toInt() + 50) << i;
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
}

TEST(TableSheet, RemembersThePageOnOkOnlyAndANewTableOpensOnItsPosition)
{
    TableView v;
    ASSERT_TRUE(v.opened);
    v.open([](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(28));
        EXPECT_TRUE(sheet.PressOk());
    });
    v.open([](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(27));
        sheet.reject();
    });
    // Still the opening page of the second sheet, remembered from the first OK. That the Cancel on
    // 27 was not remembered is shown by the next opening, which gives 28 again.
    EXPECT_EQ(v.activeCode, 28);
    v.open([](CEditPropSheet &sheet) { sheet.reject(); });
    EXPECT_EQ(v.activeCode, 28);
    // The last argument opens the sheet as for a new table, which ignores the remembered 28 and
    // starts on the position page.
    v.open([](CEditPropSheet &sheet) { sheet.reject(); }, true);
    EXPECT_EQ(v.activeCode, 22);
}

TEST(TableSheet, OkWithoutEditsLeavesTheFormAndClearsTheLink)
{
    TableView v;
    ASSERT_TRUE(v.opened);
    const QString before = testsupport::FormTextOf(v.engine);
    const int step = v.history().step;
    const size_t entries = v.history().entries.size();
    // A link set beforehand, to show that OK clears it to 255 even when no page was edited and no
    // undo step is recorded.
    v.table->m_nLinkColumn = 2;
    v.table->m_nLinkKind = 1;
    v.open([](CEditPropSheet &sheet) {
        // Every page shown once and left unchanged.
        for (int i = 0; i < sheet.PageCount(); ++i)
            ASSERT_TRUE(sheet.SetActivePage(i));
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_EQ(v.history().step, step);
    EXPECT_EQ(v.history().entries.size(), entries);
    EXPECT_EQ(v.table->m_nLinkColumn, 255);
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
    // Cancel after an edit leaves the table and records nothing.
    v.open([](CEditPropSheet &sheet) {
        auto *colours = page<CTableColorPropPage>(sheet, 288);
        ASSERT_TRUE(sheet.SetActivePageByCode(28));
        colours->Logic().colours[TableColorPageLogic::Frame] = 0x00FF00;
        // Leaving the colour page first brings the edit into the working copy, so Cancel is tested
        // against a changed copy and not just a changed page.
        ASSERT_TRUE(sheet.SetActivePageByCode(22));
        sheet.reject();
    });
    EXPECT_EQ(v.history().entries.size(), entries);
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
}

TEST(TableSheet, BandRowsOnTheLinePageEnableTheBandStartOnTheColourPage)
{
    TableView v;
    ASSERT_TRUE(v.opened);
    bool before = true, after = false;
    v.open([&](CEditPropSheet &sheet) {
        // Searches the page that is active at the moment of the call, so each use has to follow
        // its SetActivePageByCode.
        auto control = [&sheet](const char *name) {
            return sheet.ActivePage()->findChild<QRadioButton *>(QString::fromLatin1(name));
        };
        ASSERT_TRUE(sheet.SetActivePageByCode(28));
        before = control("1106")->isEnabled();
        ASSERT_TRUE(sheet.SetActivePageByCode(26));
        // Picks a row kind with bands on the line page. The colour page sees it through the shared
        // working copy, before OK and without the table being changed.
        QTest::mouseClick(control("1059"), Qt::LeftButton);
        ASSERT_TRUE(sheet.SetActivePageByCode(28));
        after = control("1106")->isEnabled() && control("1107")->isEnabled();
        sheet.reject();
    });
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
}

TEST(TableSheet, ATooCloseEndIsRefusedWhereItIsTyped)
{
    TableView v;
    ASSERT_TRUE(v.opened);
    QString expected;
    bool stayed = false;
    v.open([&](CEditPropSheet &sheet) {
        const TableSheetCopy &copy = sheet.Columns().table;
        const int y1 = -copy.s.pnt.y;
        // The same rule as in the logic test: start plus needed height. A start of 300 and a
        // height of 230 would give 530, and the test types one less. It is computed from the copy
        // so that the saved form's sizes may change.
        const int smallest = y1 + TablePosPageLogic::AreaHeight(copy);
        expected = QStringLiteral("1ページ目終了位置は、%1より上に設定してください。").arg(smallest);
        auto *end = sheet.findChild<QSpinBox *>(QStringLiteral("1040"));
        ASSERT_NE(end, nullptr);
        end->selectAll();
        QTest::keyClicks(end, QString::number(smallest - 1));
        // OK runs the leave check of the active page, so the refusal keeps the sheet open on page
        // 308; the test then has to close it with reject.
        EXPECT_FALSE(sheet.PressOk());
        stayed = sheet.ActivePage() && sheet.ActivePage()->DialogId() == 308;
        sheet.reject();
    });
    EXPECT_EQ(v.messages, QStringList{expected});
    EXPECT_TRUE(stayed);
}

TEST(TableSheet, TheColourPageShowsItsSwatches)
{
    TableView v;
    ASSERT_TRUE(v.opened);
    QImage button;
    v.open([&](CEditPropSheet &sheet) {
        sheet.resize(900, 620);
        ASSERT_TRUE(sheet.SetActivePageByCode(28));
        auto *colours = page<CTableColorPropPage>(sheet, 288);
        colours->Logic().colours[TableColorPageLogic::TitleText] = 0x0000FF;
        // The colour was set in the logic directly, past the button that normally changes it, so
        // the swatches have to be refreshed by hand. The picture is taken while the sheet is open,
        // as the button does not outlive it.
        colours->UpdateSwatches();
        QApplication::processEvents();
        button = colours->Button(TableColorPageLogic::TitleText)->grab().toImage();
        // Kept for a look at every page at the sheet's size.
        if (const QByteArray dir = qgetenv("NORVALE_GRAB_DIR"); !dir.isEmpty()) {
            for (int i = 0; i < sheet.PageCount(); ++i) {
                sheet.SetActivePage(i);
                QApplication::processEvents();
                // Files are named by dialog number, for example table-288.png. The number is put
                // in before the directory is joined on, so a percent sign in the path is left
                // alone.
                sheet.grab().save(QString::fromUtf8(dir) + QStringLiteral("/table-%1.png")
                                                              .arg(sheet.PageAt(i)->DialogId()));
            }
        }
        sheet.reject();
    });
    ASSERT_FALSE(button.isNull());
    // The swatch is a square at the right end with 5 px around it. For a button of 100 by 30 the
    // side is 20 and the centre lies at 85, 15.
    const int side = button.height() - 10;
    const QPoint centre(button.width() - 5 - side / 2, 5 + side / 2);
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red and not blue.
    EXPECT_EQ(button.pixelColor(centre), QColor(255, 0, 0));
}

} // namespace

namespace {

TEST(TableSheet, TheColourPagePatternListsShowPictures)
{
    TableView v;
    ASSERT_TRUE(v.opened);
    // The counts set the range that a stored pattern code can have: 16 entries take 0 to 15, 10
    // entries take 0 to 9. Shortening a list would leave stored codes without an entry.
    struct Row {
        const char *id;
        int count;
    } rows[] = {{"192", 16}, {"193", 10}, {"194", 10}, {"195", 16}};
    v.open([&](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(28));
        auto *colours = page<CTableColorPropPage>(sheet, 288);
        for (const Row &row : rows) {
            SCOPED_TRACE(row.id);
            auto *list = colours->findChild<QComboBox *>(QString::fromLatin1(row.id));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->count(), row.count);
            EXPECT_EQ(list->iconSize(), QSize(30, 18));
            EXPECT_EQ(list->itemText(0), QStringLiteral(u"標準"));
            for (int i = 0; i < list->count(); ++i)
                EXPECT_FALSE(list->itemIcon(i).isNull()) << i;
        }
        sheet.reject();
    });
}

TEST(TableSheet, OtherOnTheCharacterPageGivesTheDetailThePickedFont)
{
    TableView v;
    ASSERT_TRUE(v.opened);
    ASSERT_NE(v.table, nullptr);
    const int fonts = v.engine.FontCount();
    std::optional<designer::PickedFont> pick;
    // The picker reads pick by reference, so the test chooses the answer of each call: empty
    // stands for a cancelled dialog, a value for a chosen font. It must be removed before pick
    // goes out of scope.
    designer::SetFontPicker([&](QWidget *) { return pick; });
    v.open([&](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(27));
        auto *detail = sheet.ActivePage()->findChild<QComboBox *>(QStringLiteral("4801"));
        auto *title = sheet.ActivePage()->findChild<QComboBox *>(QStringLiteral("1072"));
        ASSERT_NE(detail, nullptr);
        ASSERT_NE(title, nullptr);
        const int other = detail->count() - 1;
        ASSERT_EQ(detail->itemText(other), QStringLiteral(u"その他"));
        EXPECT_TRUE(detail->model()->index(other, 0).flags() & Qt::ItemIsEnabled);
        const QString shown = detail->currentText();
        const QString titleShown = title->currentText();
        // A cancelled font dialog keeps what was shown.
        detail->setCurrentIndex(other);
        // setCurrentIndex from code does not emit activated, which Qt sends for a choice by the
        // user, so the signal is emitted by hand.
        emit detail->activated(other);
        EXPECT_EQ(detail->currentText(), shown);
        EXPECT_EQ(v.engine.FontCount(), fonts);
        pick = designer::PickedFont{QStringLiteral("IPAGothic"), 14};
        // The index of the last entry is taken afresh, since the list may have been filled again
        // after the cancelled choice.
        detail->setCurrentIndex(detail->count() - 1);
        emit detail->activated(detail->count() - 1);
        EXPECT_EQ(detail->currentText(), QStringLiteral("IPAGothic"));
        auto *size = sheet.ActivePage()->findChild<QComboBox *>(QStringLiteral("4802"));
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(size->currentText(), QStringLiteral("14"));
        // The new face is offered to the other areas, which keep their fonts.
        EXPECT_EQ(title->currentText(), titleShown);
        // The list of the title gains the new face while its own choice stays, so offering a font
        // and assigning it are separate steps.
        EXPECT_NE(title->findText(QStringLiteral("IPAGothic")), -1);
        EXPECT_TRUE(sheet.PressOk());
    });
    designer::SetFontPicker(nullptr);
    ASSERT_EQ(v.engine.FontCount(), fonts + 1);
    // The new font goes to the end of the palette, so its number equals the count from before:
    // with 5 fonts, numbered 0 to 4, it becomes 5.
    EXPECT_EQ(v.table->s.detailFontNumber, fonts);
}

} // namespace
