// The cross table's sheet beyond the cross page: the corner page on the
// table's "round" line, the per-column lists the table keeps as read shown
// and written back, columns deleted on the detail page leaving the column
// counts, and OK answering whether anything changed.

#include "designer/props/crosslaunchers.h"
#include "designer/props/editpropsheet.h"
#include "designer/props/launchers.h"
#include "designer/props/pages/cross/crosssheetcopy.h"
#include "designer/props/rectpage.h"
#include "designer/props/sheetworkcopy.h"
#include "engine/crosstable/crossobj.h"
#include "engine/crosstable/design/crosskept.h"
#include "engine/edit/formeditor.h"
#include "engine/table/design/tablecolumns.h"
#include "engine/table/design/tablesheet.h"
#include "tests/designer/props/sheetview.h"
#include "tests/support/editundo.h"
#include "tests/support/guiapp.h"

#include <gtest/gtest.h>

namespace {

// Loads a form and selects its first cross table, so each test starts from a selection the
// launcher can work on. `cross` stays null when the form has no cross table, and kept() reads
// through it without a check.
struct CrossSheetView : testsupport::SheetView {
    CClossTblObj *cross = nullptr;

    explicit CrossSheetView(const char *fixture = "crosstable/cross.qvf")
        : testsupport::SheetView(fixture)
    {
        cross = engine.FormCrossTable(0);
        if (cross)
            engine.Editor().Select(cross, 0);
    }
    // Runs the cross table's launcher with `work` in place of the user.
    int launch(std::function<void(CEditPropSheet &)> work)
    {
        // The work is handed over before the launch because LaunchCrossSheet runs the sheet to its
        // end before it returns. The work has to close the sheet itself, with PressOk() or
        // reject().
        onSheet(std::move(work));
        CEditPropSheet sheet(&view, &engine);
        LaunchRequest request;
        request.engine = &engine;
        request.object = cross;
        return LaunchCrossSheet(sheet, request);
    }
    QString kept(const char *key) const
    {
        // Joining with commas lets a whole list be compared as one string: the values 1 and 2 read
        // "1,2".
        return crossdesign::KeptValues(cross->s, QString::fromLatin1(key)).join(u',');
    }
};

TEST(CrossSheetResult, OkAnswersOneOnlyWhenTheTableChanged)
{
    CrossSheetView v;
    ASSERT_TRUE(v.opened);
    ASSERT_NE(v.cross, nullptr);
    // The three launches work on the same table in turn. Cancel answers 0 just as OK without an
    // edit does, so the result tells only whether the table changed, not how the sheet was closed.
    EXPECT_EQ(v.launch([](CEditPropSheet &sheet) { EXPECT_TRUE(sheet.PressOk()); }), 0);
    EXPECT_EQ(v.launch([](CEditPropSheet &sheet) {
        sheet.Columns().table.s.Keisendot += 1;
        EXPECT_TRUE(sheet.PressOk());
    }), 1);
    EXPECT_EQ(v.launch([](CEditPropSheet &sheet) { sheet.reject(); }), 0);
}

TEST(CrossSheetRound, TheCornerPageSeedsFromAndWritesTheRoundLine)
{
    CrossSheetView v;
    ASSERT_TRUE(v.opened);
    // Built before the launch so that it has the form as it was before the edit to compare with in
    // Check().
    testsupport::UndoRoundTrip undo(v.engine);
    v.launch([](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(3));
        auto *page = dynamic_cast<CComnRoundPropPage *>(sheet.ActivePage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Logic().Diameter(), 0);
        page->Logic().SetDiameter(40);
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_EQ(v.kept("round"), QStringLiteral("40"));
    // Opened again, the page shows the table's corners.
    int shown = -1;
    // `shown` starts at -1, so a missing corner page fails the comparison with 40 instead of
    // passing unnoticed.
    v.launch([&shown](CEditPropSheet &sheet) {
        sheet.SetActivePageByCode(3);
        if (auto *page = dynamic_cast<CComnRoundPropPage *>(sheet.ActivePage()))
            shown = page->Logic().Diameter();
        // Cancelling keeps the second opening from adding an edit, so Check() deals with the first
        // launch alone.
        sheet.reject();
    });
    EXPECT_EQ(shown, 40);
    EXPECT_TRUE(undo.Check());
}

TEST(CrossSheetLists, ColumnListsEditedOnThePagesReachTheTable)
{
    CrossSheetView v;
    ASSERT_TRUE(v.opened);
    testsupport::UndoRoundTrip undo(v.engine);
    v.launch([](CEditPropSheet &sheet) {
        TBLSETTING &t = sheet.Columns().table.s;
        // The list has to be empty at the start, or the "1,2" expected below could come from the
        // fixture.
        EXPECT_TRUE(t.DRAWCOLMTYP.empty());
        // An entry pairs a column with a value, and the table keeps the pairs flat: column 1 with
        // value 2 becomes "1,2".
        t.DRAWCOLMTYP.push_back(COLMKAZARI{1, 2});
        t.MojiTate.push_back(COLMKAZARI{0, 1});
        t.COLMVPOS.push_back(COLMKAZARI{2, 1});
        // FontKazari has no pairs. It holds one value per column, found by index, so setting index
        // 1 of the three columns gives "0,3,0", with the zeros kept for the untouched columns.
        t.FontKazari[1] = 3;
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_EQ(v.kept("DRAWCOLMTYP"), QStringLiteral("1,2"));
    EXPECT_EQ(v.kept("MojiTate"), QStringLiteral("0,1"));
    EXPECT_EQ(v.kept("COLMVPOS"), QStringLiteral("2,1"));
    EXPECT_EQ(v.kept("FontKazari"), QStringLiteral("0,3,0"));
    // Seeded again, the pages show them.
    v.launch([](CEditPropSheet &sheet) {
        const TBLSETTING &t = sheet.Columns().table.s;
        // Stops here if the list came back empty, since the next line indexes its first entry.
        ASSERT_EQ(t.DRAWCOLMTYP.size(), 1u);
        EXPECT_EQ(t.DRAWCOLMTYP[0].nValue, 2);
        EXPECT_EQ(t.FontKazari[1], 3);
        sheet.reject();
    });
    EXPECT_TRUE(undo.Check());
}

TEST(CrossSheetLists, AnUntouchedSheetKeepsEveryKeptLine)
{
    CrossSheetView v("crosstable/crossstyle.qvf");
    ASSERT_TRUE(v.opened);
    ASSERT_NE(v.cross, nullptr);
    const QString before = testsupport::FormTextOf(v.engine);
    // The number of undo entries is compared as well as the text, because a step that changes
    // nothing would leave the text equal and still cost the user an undo.
    const size_t entries = v.engine.m_doc.m_undoHistory.entries.size();
    // The fixture's title rows may exceed the form's skip rows: the test
    // leaves the cross page alone by opening on the line page.
    EXPECT_EQ(v.launch([](CEditPropSheet &sheet) {
        sheet.SetActivePageByCode(26);
        EXPECT_TRUE(sheet.PressOk());
    }), 0);
    EXPECT_EQ(v.engine.m_doc.m_undoHistory.entries.size(), entries);
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
}

TEST(CrossSheetColumns, ADeletedColumnLeavesItsPart)
{
    // The table starts with columns 0 and 1 fixed and column 2 repeated. Deleting column 0 leaves
    // 1 fixed and 1 repeated, and title 1 moves to the front. Deleting column 2 would leave no
    // repeated column, so one fixed column becomes the repeated one: again 1 and 1, but title 0
    // stays first.
    const struct {
        const char *name;
        int column;
        int fixed, repeat;
        int firstTitle;   // the original title now first
    } cases[] = {
        {"a fixed column", 0, 1, 1, 1},
        {"the only repeated column takes a fixed one", 2, 1, 1, 0},
    };
    for (const auto &c : cases) {
        CrossSheetView v;
        ASSERT_TRUE(v.opened);
        ASSERT_EQ(v.cross->s.FixedColumns, 2);
        ASSERT_EQ(v.cross->s.RepeatColumns, 1);
        // A copy, not a reference, because OK rewrites the table's settings and the old titles are
        // needed afterwards.
        const CrossSettings before = v.cross->s;
        testsupport::UndoRoundTrip undo(v.engine);
        v.launch([&c](CEditPropSheet &sheet) {
            tabledesign::TableSheetCopy &table = sheet.Columns().table;
            // The test does by hand what a delete on the detail page consists of: a log entry with
            // operation 1 and the column, the removal from the working settings, and the changed
            // flag. The three belong together.
            table.columnLog.push_back(tabledesign::ColumnLogEntry{1, c.column});
            tabledesign::DeleteWorkDetailColumn(table.s, c.column, false);
            table.columnsChanged = true;
            EXPECT_TRUE(sheet.PressOk());
        });
        EXPECT_EQ(v.cross->s.FixedColumns, c.fixed) << c.name;
        EXPECT_EQ(v.cross->s.RepeatColumns, c.repeat) << c.name;
        EXPECT_EQ(v.cross->s.txt[0], before.txt[size_t(c.firstTitle)]) << c.name;
        // Three columns less one leaves 2 in both cases, whichever part lost the column.
        EXPECT_TRUE(CrossBlockText(v.cross->s).contains(QStringLiteral("!\"colmCnt\",2")))
            << c.name;
        EXPECT_TRUE(undo.Check()) << c.name;
    }
}

} // namespace

namespace {

TEST(CrossSheetLink, TheLinkIsOfferedWhenTheMainTableStandsBelowTheSubTable)
{
    // y grows upwards, so a sub table at 0 stands above the main table and one at -1500 below it.
    // The last two rows share a position and differ only in SubLinkMode, which shows that a link
    // already on overrides the position.
    const struct {
        const char *name;
        int subTop;       // the sub table's "pnt" y
        int linked;       // the main table's SubLinkMode
        bool offered;
    } cases[] = {
        {"sub table above", 0, 0, true},
        {"sub table below", -1500, 0, false},
        {"a link already on stays offered", -1500, 1, true},
    };
    for (const auto &c : cases) {
        CrossSheetView v;
        ASSERT_TRUE(v.opened);
        v.engine.Editor().CreateObjectOfShape(kKindCrossTable, POINT{300, -1500});
        CClossTblObj *sub = v.engine.FormCrossTable(1);
        ASSERT_NE(sub, nullptr) << c.name;
        // The case's y replaces the one given at creation, so only this value decides which table
        // is higher.
        sub->s.pnt.y = c.subTop;
        v.cross->s.SubLinkMode = c.linked;
        SheetColumnCopy copy;
        // The copy is seeded directly, without opening a sheet, since the rule is settled at
        // seeding.
        crosssheet::SeedCrossSheet(copy, v.engine, *v.cross);
        EXPECT_EQ(copy.crossSheet.showLinkCheck, c.offered) << c.name;
        // The sub table itself never offers it.
        SheetColumnCopy subCopy;
        crosssheet::SeedCrossSheet(subCopy, v.engine, *sub);
        EXPECT_FALSE(subCopy.crossSheet.showLinkCheck) << c.name;
    }
}

} // namespace
