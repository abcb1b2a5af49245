// The table property sheet's write-back: a working copy compared with the
// table, each changed setting recorded under one step, one undo giving the
// form text of before; an unchanged copy records nothing.

#include "engine/edit/formeditor.h"
#include "engine/grid/gridobj.h"
#include "engine/run/showctrl.h"
#include "engine/table/design/tablesheet.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/editundo.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace tabledesign;

// Runs the write-back of a table sheet against a live form: an engine opens a fixture, its table
// is selected, and a TableSheetCopy is taken, altered and handed to WriteBackTableSheet. The
// outcome is then read from three places: the table's fields, the undo history and the form text.
// The tests build a fresh form for each case, so the selection and undo steps of one case don't
// reach another. A failed opening leaves the table pointer null, which has to be checked before
// anything else is used.
struct SheetForm {
    // Declared before the engine, so it is destroyed after it: the directory outlives the engine
    // that opened a form with it.
    QTemporaryDir dir;
    CShowCtrl engine;
    CTblPrtObj *table = nullptr;

    SheetForm()
    {
        if (testsupport::OpenFormFixture(engine, dir, "forms/areas.txt") != 1)
            return;
        table = dynamic_cast<CTblPrtObj *>(engine.m_doc.m_pTable);
        // FlagSelectedGrids reaches only what is selected, so without this the hook below would
        // pass the table by.
        if (table)
            engine.Editor().Select(table, 0);
    }
    UndoHistory &history() { return engine.m_doc.m_undoHistory; }
    // The lambda keeps this form's address and the counter's, so the hooks must not outlive
    // either. With a null counter the grids are still flagged, just not counted.
    TableWriteBackHooks hooks(int *flagged = nullptr)
    {
        TableWriteBackHooks h;
        h.flagGrids = [this, flagged] {
            engine.Editor().FlagSelectedGrids();
            if (flagged)
                ++*flagged;
        };
        return h;
    }
};

TEST(TableSheetWriteBack, AnUnchangedCopyRecordsNothingAndClearsTheLink)
{
    SheetForm f;
    ASSERT_NE(f.table, nullptr);
    const QString before = testsupport::FormTextOf(f.engine);
    const int step = f.history().step;
    const size_t entries = f.history().entries.size();
    // Set after the text snapshot and before the copy. The write-back resets the link to 255 and 0
    // even though it returns 0 and adds no undo entry.
    f.table->m_nLinkColumn = 2;
    f.table->m_nLinkKind = 1;
    const TableSheetCopy copy = CopyTableForSheet(*f.table, POINT{0, 0}, 0);
    EXPECT_EQ(WriteBackTableSheet(*f.table, copy, f.hooks()), 0);
    EXPECT_EQ(f.history().step, step);
    EXPECT_EQ(f.history().entries.size(), entries);
    EXPECT_EQ(f.table->m_nLinkColumn, 255);
    EXPECT_EQ(f.table->m_nLinkKind, 0);
    EXPECT_EQ(testsupport::FormTextOf(f.engine), before);
}

// One case of the table-driven test. Where a case changes two fields, read returns just one of
// them; the other is covered by the record count and by the form text after the undo.
struct ChangeRow {
    const char *name;
    std::function<void(TableSheetCopy &)> change;
    std::function<int(const TBLSETTING &)> read;
    // Compared with the newest history entry only, even when a case saves two values.
    int kind;        // entry kind of the saved value
    int records;     // saved values
};

TEST(TableSheetWriteBack, EachSettingIsRecordedAndOneUndoGivesItBack)
{
    // A value equal to the table's own would record nothing, so each change must differ from what
    // the fixture holds. The start point, end line and linked pages are changed relative to the
    // current value; the others are fixed values.
    const ChangeRow rows[] = {
        {"title text colour", [](TableSheetCopy &c) { c.s.colorT = 0x0000FF; },
         [](const TBLSETTING &s) { return int(s.colorT); }, 9, 1},
        {"page-1 start point", [](TableSheetCopy &c) { c.s.pnt.x += 50; },
         [](const TBLSETTING &s) { return int(s.pnt.x); }, 4, 1},
        {"page-1 end and linked pages",
         [](TableSheetCopy &c) {
             c.s.endline += 10;
             c.s.SamePg = !c.s.SamePg;
         },
         [](const TBLSETTING &s) { return s.endline; }, 9, 2},
        {"band colour and start",
         [](TableSheetCopy &c) {
             c.s.bandColor = 0x999999;
             c.s.bandStart = 1;
         },
         [](const TBLSETTING &s) { return int(s.bandColor); }, 9, 2},
        {"spaces around data", [](TableSheetCopy &c) { c.s.AddSpace = 3; },
         [](const TBLSETTING &s) { return s.AddSpace; }, 9, 1},
        {"fill patterns", [](TableSheetCopy &c) { c.s.BANDAMI = 4; },
         [](const TBLSETTING &s) { return s.BANDAMI; }, 9, 1},
        {"hidden columns", [](TableSheetCopy &c) { c.s.HIDECOLM = 1; },
         [](const TBLSETTING &s) { return s.HIDECOLM; }, 9, 1},
        {"repeated totals", [](TableSheetCopy &c) { c.s.KEISKIPSAME[1] = 1; },
         [](const TBLSETTING &s) { return s.KEISKIPSAME[1]; }, 9, 1},
        {"second-line split",
         [](TableSheetCopy &c) {
             c.s.splitCount = 1;
             c.s.splitPos[0] = 2;
         },
         [](const TBLSETTING &s) { return s.splitPos[0]; }, 9, 2},
        {"category totals flags", [](TableSheetCopy &c) { c.s.kubunFlags[3] = 1; },
         [](const TBLSETTING &s) { return int(s.kubunFlags[3]); }, 31, 1},
        {"summary text colour", [](TableSheetCopy &c) { c.s.colorB = 0x00FF00; },
         [](const TBLSETTING &s) { return int(s.colorB); }, 9, 1},
        {"row-line kind", [](TableSheetCopy &c) { c.s.GyoSenSyu = 2; },
         [](const TBLSETTING &s) { return s.GyoSenSyu; }, 9, 1},
        {"detail display type", [](TableSheetCopy &c) { c.s.drawTypeDetail = 2; },
         [](const TBLSETTING &s) { return s.drawTypeDetail; }, 9, 1},
    };
    for (const ChangeRow &row : rows) {
        SCOPED_TRACE(row.name);
        SheetForm f;
        ASSERT_NE(f.table, nullptr);
        const QString before = testsupport::FormTextOf(f.engine);
        const int old = row.read(f.table->s);
        const int stepBefore = f.history().step;
        const int records = f.table->m_undo.Count();
        TableSheetCopy copy = CopyTableForSheet(*f.table, POINT{0, 0}, 0);
        row.change(copy);
        // The result is 1 however many values changed. For "band colour and start" the step rises
        // by one, the table's saved values by two, and UndoLastStep returns 2.
        EXPECT_EQ(WriteBackTableSheet(*f.table, copy, f.hooks()), 1);
        EXPECT_EQ(row.read(f.table->s), row.read(copy.s));
        EXPECT_EQ(f.history().step, stepBefore + 1);
        EXPECT_EQ(f.table->m_undo.Count(), records + row.records);
        EXPECT_EQ(f.history().entries.back().kind, row.kind);
        EXPECT_EQ(f.engine.Editor().UndoLastStep(), row.records);
        EXPECT_EQ(row.read(f.table->s), old);
        EXPECT_EQ(testsupport::FormTextOf(f.engine), before);
    }
}

TEST(TableSheetWriteBack, OnlyAChangedDetailFontIsRecordedAndFlagsTheSelection)
{
    SheetForm f;
    ASSERT_NE(f.table, nullptr);
    ASSERT_GE(f.engine.FontCount(), 1);
    int flagged = 0;
    TableSheetCopy copy = CopyTableForSheet(*f.table, POINT{0, 0}, 0);
    const int detail = f.table->s.detailFontNumber;
    // A detail number without the changed mark (the page did not choose it)
    // is not written.
    copy.s.detailFontNumber = detail + 1;
    // Cleared first, so that the 1 expected at the end must come from a write-back.
    f.table->m_bRemeasure = 0;
    EXPECT_EQ(WriteBackTableSheet(*f.table, copy, f.hooks(&flagged)), 0);
    EXPECT_EQ(f.table->s.detailFontNumber, detail);
    EXPECT_EQ(flagged, 0);
    // The same copy goes in again with its number still detail + 1, so the mark is all that
    // differs between the two calls.
    copy.detailFontChanged = 1;
    EXPECT_EQ(WriteBackTableSheet(*f.table, copy, f.hooks(&flagged)), 1);
    EXPECT_EQ(f.table->s.detailFontNumber, detail + 1);
    EXPECT_EQ(flagged, 1);
    EXPECT_EQ(f.table->m_bRemeasure, 1);
}

TEST(TableSheetWriteBack, FlaggingReachesEverySelectedGridAndTable)
{
    SheetForm f;
    ASSERT_NE(f.table, nullptr);
    CGridObj *grid = nullptr;
    // Runs to the end without a break, so with several grids the last one is used.
    for (CDrawObj *object : f.engine.FormObjects().pointers())
        if (auto *g = dynamic_cast<CGridObj *>(object))
            grid = g;
    ASSERT_NE(grid, nullptr);
    // Both flags start at 0, so a 1 later shows that the flagging call reached that object.
    grid->RefitPitch = 0;
    f.table->m_bRemeasure = 0;
    f.engine.Editor().FlagSelectedGrids();
    EXPECT_EQ(grid->RefitPitch, 0);  // not selected
    EXPECT_EQ(f.table->m_bRemeasure, 1);
    f.engine.Editor().Select(grid, 1);
    f.engine.Editor().FlagSelectedGrids();
    EXPECT_EQ(grid->RefitPitch, 1);
}

} // namespace
