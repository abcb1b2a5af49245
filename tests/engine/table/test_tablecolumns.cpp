// The table's column commands in the designer: the operations on the column
// working copy, the macro references that follow their columns, the fit of
// column widths and the column a widened table gains. Every change is one
// undo step, undone against the form text.

#include "engine/edit/formeditor.h"
#include "engine/run/showctrl.h"
#include "engine/table/design/tablecolumns.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/editundo.h"
#include "tests/support/fakedesignhost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace {

using namespace tabledesign;

// forms/areas.txt: detail 8 24 6, title 8 24 6, summary 38 12.
struct ColumnForm {
    // Members are destroyed in reverse order, so the engine goes before the host it may point to,
    // and the directory outlives both.
    QTemporaryDir dir;
    testsupport::FakeDesignHost host;
    CShowCtrl engine;
    // Borrowed from the engine's document, never deleted here. It stays null when the fixture does
    // not open or its table is not a CTblPrtObj, so a test asserts it non-null before use.
    CTblPrtObj *table = nullptr;

    explicit ColumnForm(const char *path = "forms/areas.txt")
    {
        // A constructor cannot report a fatal gtest failure, so it just returns and leaves `table`
        // null for the test to find.
        if (testsupport::OpenFormFixture(engine, dir, path) != 1)
            return;
        table = dynamic_cast<CTblPrtObj *>(engine.m_doc.m_pTable);
        if (!table)
            return;
        // The pitch fixes the scale of the widths below: one cell is 20 units, and 10 units are 1
        // mm.
        table->m_nCharPitch = 20;
        const TBLSETTING &s = table->s;
        // The frame is 41 cells wide because each column takes its width plus one cell: (8+1) +
        // (24+1) + (6+1) = 41, or 820 units. The geometry tests count from this figure.
        table->SetDesignGeometry(1, s.pnt.x - 10, s.pnt.x - 10 + 41 * 20, s.pnt.y, -2000, -2100,
                                 40);
        // The designer's view of the form: the table reaches it through
        // the form it is in.
        engine.SetDesignView(&host);
    }
    // Detaches the view while `host` is still alive; the destructor body runs before the members
    // are destroyed.
    ~ColumnForm() { engine.SetDesignView(nullptr); }
    // Comparing this count before and after a call shows whether the call recorded anything for
    // undo.
    size_t entries() const { return engine.m_doc.m_undoHistory.entries.size(); }
    // Runs `change` as one user action and checks that one undo gives the
    // form text back.
    template <class Change>
    ::testing::AssertionResult roundTrip(Change change)
    {
        // Constructed before the step opens, so that it stands for the form as it was before the
        // change.
        testsupport::UndoRoundTrip trip(engine);
        {
            // The inner block closes the step before Check() runs. Checking inside it would undo
            // while the user action was still open.
            UndoStep step(engine.m_doc.m_undoHistory);
            // The table's commands return 0 when they refuse or find nothing to change, and that
            // counts as a failure here.
            if (!change())
                return ::testing::AssertionFailure() << "the operation refused";
        }
        return trip.Check();
    }
};

TEST(TableMacroColumns, ReferencesFollowTheirColumns)
{
    // In `mode`, 0 is a delete at `a`, 1 an insert at `a`, and 2 the end of a move, where the
    // marker of column `a` becomes a reference to `b`. These positions count from 0 but the
    // references in the text count from 1: deleting 1 hits [2], and [3] closes up to [2].
    struct Row {
        const char *name;
        const char *text;
        int mode, a, b, c;
        const char *expected;
        int answer;
    } rows[] = {
        {"delete 1: the reference to it becomes the marker", "[1]+[2]+[3]", 0, 1, 0, 2,
         "[1]+[<<<##2##>>>]+[2]", 0},
        {"insert at 0", "[1]*[2]", 1, 0, 0, 2, "[2]*[3]", 1},
        {"every occurrence", "[2]+[2]", 1, 0, 0, 2, "[3]+[3]", 1},
        {"no references", "abc", 0, 1, 0, 3, "abc", 1},
        {"beyond the last column + 1", "[5]", 1, 0, 0, 2, "[5]", 1},
        {"a move's marker turns into the destination", "[<<<##2##>>>]+[1]", 2, 1, 3, 4,
         "[4]+[1]", 1},
        {"delete with no reference to the column", "[1]+[4]", 0, 1, 0, 3, "[1]+[3]", 1},
    };
    // The insert rows also show that a reference is shifted once only: [1]*[2] becomes [2]*[3],
    // where renumbering the text again for the next column would turn the new [2] into [3] as
    // well.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QString text = QString::fromUtf8(row.text);
        // The answer is 0 only in the row where a live reference had to become a marker. A text
        // without references, or with one out of reach, still answers 1, so 1 does not mean that
        // the text changed.
        EXPECT_EQ(RenumberMacroColumns(text, false, row.mode, row.a, row.b, row.c), row.answer);
        EXPECT_EQ(text, QString::fromUtf8(row.expected));
    }
}

TEST(TableWorkCopy, InsertDetailColumnKeepsTheAreasAligned)
{
    ColumnForm f;
    ASSERT_NE(f.table, nullptr);
    // Each block below works on its own copy of these settings. The work functions change only the
    // TBLSETTING they are given, so no undo step is needed.
    const TBLSETTING base = f.table->s;
    {
        SCOPED_TRACE("where a title column starts: a title column of 10");
        TBLSETTING s = base;
        // A width of -1 asks for the default, which is 10.
        InsertWorkDetailColumn(s, 1, -1);
        EXPECT_EQ(s.colmCnt, 4);
        EXPECT_EQ(s.len[1], 10);
        EXPECT_EQ(s.len[2], 24);
        ASSERT_EQ(s.TytlcolmCnt, 4);
        EXPECT_EQ(s.tytllen[1], 10);
        // The default title carries the 1-based place, so index 1 gives "Title 2".
        EXPECT_EQ(s.titleTexts[1], QStringLiteral("Title 2"));
        // The summary column grows by the new width of 10 plus the one cell that goes with each
        // column.
        EXPECT_EQ(s.BottomLen[0], 38 + 11) << "the summary column over the place widens";
    }
    {
        SCOPED_TRACE("inside a wider title column: it widens");
        TBLSETTING s = base;
        s.TytlcolmCnt = 1;
        // 40 cells are the three detail columns with the two cells between them: 8+1+24+1+6. An
        // insert of width 5 inside that span adds 5+1, giving 46.
        s.tytllen[0] = 40;
        InsertWorkDetailColumn(s, 1, 5);
        EXPECT_EQ(s.TytlcolmCnt, 1);
        EXPECT_EQ(s.tytllen[0], 46);
    }
    {
        SCOPED_TRACE("one-to-one summary: a summary column of its own");
        TBLSETTING s = base;
        // Equal counts and equal widths make the summary one-to-one with the detail. In that case
        // the insert adds a summary column instead of widening the one over the place.
        s.BottomColmCnt = 3;
        s.BottomLen = s.len;
        s.bottomTexts = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        InsertWorkDetailColumn(s, 1, -1);
        ASSERT_EQ(s.BottomColmCnt, 4);
        EXPECT_EQ(s.bottomTexts[1], QStringLiteral("Bottom2"));
        EXPECT_EQ(s.bottomTexts[2], QStringLiteral("b"));
        EXPECT_EQ(s.BottomLen[1], 10);
        EXPECT_EQ(s.BottomLen[2], 24);
    }
    {
        SCOPED_TRACE("records follow: macros, break and ratio columns, sums, split mark");
        TBLSETTING s = base;
        // The records count columns in two ways. Cntrol, BottomSum and Kinsok hold indexes from 0,
        // while macro texts, break columns and ratio columns count from 1, with 0 in an unused
        // break slot. Inserting at 0 moves each of them up by one.
        s.Cntrol = {CNTROL{2, 8, 0, 0, 0, QStringLiteral("[1]*[2]")}};
        SYOUKEI level;
        level.breakColumns = {1, 2, 3, 1, 2, 3, 0, 0};
        // `calc` is indexed by the detail column itself, so its values must change places: 1 and 2
        // move from slots 0 and 1 to slots 1 and 2, and the new column starts with 0.
        level.calc[0] = 1;
        level.calc[1] = 2;
        level.ratios[0] = RATIOENTRY{1, 2, 0, 0};
        s.Syoukei = {level};
        s.BottomSum[0] = BOTTOMSUM{1, 0, {}, 0, 0, 0, 0, {}};
        s.splitCount = 1;
        s.splitPos[0] = 2;
        s.Kinsok = {COLMKAZARI{1, 1}};
        InsertWorkDetailColumn(s, 0, -1);
        EXPECT_EQ(s.Cntrol[0].nColumn, 3);
        EXPECT_EQ(s.Cntrol[0].text, QStringLiteral("[2]*[3]"));
        const SYOUKEI &r = s.Syoukei[0];
        EXPECT_EQ(r.breakColumns[5], 4) << "the sixth break column follows too";
        EXPECT_EQ(r.calc[0], 0);
        EXPECT_EQ(r.calc[1], 1);
        EXPECT_EQ(r.calc[2], 2);
        EXPECT_EQ(r.ratios[0].nTotalColumn, 2) << "ratio column 1 moves to 2";
        EXPECT_EQ(r.ratios[0].nRatioColumn, 3);
        // The sum stays in summary column 0, because the summary was widened and not split; only
        // its source column moves from 0 to 1.
        EXPECT_EQ(s.BottomSum[0].nColumn, 1);
        EXPECT_EQ(s.splitPos[0], 3);
        EXPECT_EQ(s.Kinsok[0].nColumn, 2);
    }
}

TEST(TableWorkCopy, DeleteDetailColumnMarksItsReferences)
{
    ColumnForm f;
    ASSERT_NE(f.table, nullptr);
    TBLSETTING base = f.table->s;
    // The first entry refers to the column about to go, as [3], and to one behind it, as [4]. The
    // second entry belongs to that column.
    base.Cntrol = {CNTROL{0, 8, 0, 0, 0, QStringLiteral("[3]*[4]")},
                   CNTROL{2, 1, 0, 0, 0, QStringLiteral("#,##0")}};
    base.BottomSum[1] = BOTTOMSUM{1, 2, {}, 0, 0, 0, 0, {}};
    SYOUKEI level;
    // Break and ratio columns count from 1, so the 3 in each of them is the detail column deleted
    // below as index 2.
    level.breakColumns = {3, 1, 0, 0, 0, 0, 0, 0};
    level.ratios[0] = RATIOENTRY{3, 2, 0, 0};
    level.ratios[1] = RATIOENTRY{1, 2, 0, 0};
    base.Syoukei = {level};
    {
        TBLSETTING s = base;
        // The answer counts the macro damage: one entry is left with a marker. [4] merely closes
        // up to [3] and adds nothing to the count.
        EXPECT_EQ(DeleteWorkDetailColumn(s, 2, false), 1);
        EXPECT_EQ(s.colmCnt, 2);
        ASSERT_EQ(s.Cntrol.size(), 1u) << "the deleted column's own entry goes";
        EXPECT_EQ(s.Cntrol[0].text, QStringLiteral("[<<<##3##>>>]*[3]"));
        EXPECT_EQ(s.BottomSum[1].nKind, 0) << "a sum of the deleted column is no sum";
        // The slot does not stay empty: the later break column moves up, so {3, 1} becomes {1, 0}.
        // The ratio entries close up the same way, and {1, 2} takes the first place.
        EXPECT_EQ(s.Syoukei[0].breakColumns[0], 1) << "a break on the deleted column goes";
        EXPECT_EQ(s.Syoukei[0].ratios[0].nTotalColumn, 1);
        EXPECT_EQ(s.Syoukei[0].ratios[1].nTotalColumn, 0);
        EXPECT_EQ(s.TytlcolmCnt, 2) << "the title column over it alone goes";
    }
    {
        TBLSETTING s = base;
        // The flag says that the deletion is half of a move. The same base that counted 1 above
        // now counts 0.
        EXPECT_EQ(DeleteWorkDetailColumn(s, 2, true), 0) << "a move counts nothing";
    }
    {
        SCOPED_TRACE("a title column spanning two detail columns narrows");
        TBLSETTING s = base;
        s.TytlcolmCnt = 2;
        // 33 is 8+1+24, the first two detail columns under one title. Deleting the first takes
        // away its 8 cells and the one beside it, which leaves 24 and keeps the title column.
        s.tytllen[0] = 33;
        s.tytllen[1] = 6;
        DeleteWorkDetailColumn(s, 0, false);
        EXPECT_EQ(s.TytlcolmCnt, 2);
        EXPECT_EQ(s.tytllen[0], 24);
    }
}

TEST(TableWorkCopy, TitleColumnsInsertAndDelete)
{
    ColumnForm f;
    ASSERT_NE(f.table, nullptr);
    TBLSETTING s = f.table->s;
    s.tytlkeisen = {TYTLKEISENINFO{1, 2, 50, 1, 0, QStringLiteral("band")}};
    // A title insert must not widen the table, as no detail column is added. The new column of 1
    // and its separating cell come out of the neighbour: 24 becomes 22, and 8+1+1+1+22 is still
    // the 33 cells of before.
    InsertWorkTitleColumn(s, 1, false);
    EXPECT_EQ(s.TytlcolmCnt, 4);
    EXPECT_EQ(s.tytllen[1], 1);
    EXPECT_EQ(s.tytllen[2], 22) << "the neighbour gives two cells";
    EXPECT_EQ(s.tytlkeisen[0].nColumn, 2) << "the band follows its columns";
    // Deleting is not the exact reverse of inserting: the neighbour stays at 22 and does not get
    // its two cells back. Only the count and the band's column return to their old values.
    DeleteWorkTitleColumn(s, 1);
    EXPECT_EQ(s.TytlcolmCnt, 3);
    EXPECT_EQ(s.tytllen[1], 22);
    EXPECT_EQ(s.tytlkeisen[0].nColumn, 1);
}

TEST(TableColumnCommands, EachIsOneStepUndoneAgainstTheFormText)
{
    // Each command returns an int that roundTrip() reads as done or refused, so a refusal cannot
    // pass as a change that was undone correctly.
    struct Row {
        const char *name;
        std::function<int(CTblPrtObj &)> change;
    } rows[] = {
        {"insert 2 detail columns at 1", [](CTblPrtObj &t) { return t.InsertDetailColumns(2, 1); }},
        {"delete detail column 1", [](CTblPrtObj &t) { return t.DeleteDetailColumn(1); }},
        {"move detail column 0 to 2", [](CTblPrtObj &t) { return t.MoveDetailColumn(0, 2); }},
        {"insert a title column", [](CTblPrtObj &t) { return t.InsertTitleColumns(1, 1); }},
        {"delete a title column", [](CTblPrtObj &t) { return t.DeleteTitleColumn(2); }},
        {"fit every column", [](CTblPrtObj &t) { return t.FitColumnWidths(true); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A new form for each row keeps one command's undo history away from the next.
        ColumnForm f;
        ASSERT_NE(f.table, nullptr);
        // The fit measures sample text, so the rows must be filled before the command runs.
        f.table->FillSampleRows();
        EXPECT_TRUE(f.roundTrip([&] { return row.change(*f.table); }));
    }
}

TEST(TableColumnCommands, LimitsAndMessages)
{
    {
        SCOPED_TRACE("three title columns before one of width 7: two stay");
        ColumnForm f;
        ASSERT_NE(f.table, nullptr);
        // Each inserted title column takes two cells from its neighbour: 7 goes to 5, then to 3,
        // and the third insert is refused. The two already made stay, the answer is still 1, and
        // the message tells the user about the stop.
        f.table->s.tytllen[1] = 7;
        EXPECT_EQ(f.table->InsertTitleColumns(3, 1), 1);
        EXPECT_EQ(f.table->s.TytlcolmCnt, 5);
        ASSERT_EQ(f.host.messages.size(), 1u);
        EXPECT_EQ(f.host.messages[0].text,
                  QStringLiteral("列の挿入幅の余裕がないため、挿入を途中で中止しました。"));
    }
    {
        SCOPED_TRACE("68 detail columns and 5 more: the table stays");
        ColumnForm f;
        ASSERT_NE(f.table, nullptr);
        // 68 and 5 make 73, past the limit named in the message. Unlike the title insert, the
        // detail insert does not stop half-way: nothing is inserted, the answer is 0 and no undo
        // entry is made.
        f.table->s.colmCnt = 68;
        const size_t entries = f.entries();
        EXPECT_EQ(f.table->InsertDetailColumns(5, 0), 0);
        EXPECT_EQ(f.table->s.colmCnt, 68);
        EXPECT_EQ(f.entries(), entries);
        ASSERT_EQ(f.host.messages.size(), 1u);
        EXPECT_EQ(f.host.messages[0].text, QStringLiteral("列の総数が70以上になったので中止しました。"));
    }
    {
        SCOPED_TRACE("a macro that named the deleted column: the message");
        ColumnForm f;
        ASSERT_NE(f.table, nullptr);
        // [3] names the column deleted as index 2. The deletion still goes through and answers 1;
        // the message only reports the reference that became a marker.
        f.table->s.Cntrol = {CNTROL{0, 8, 0, 0, 0, QStringLiteral("[3]*[2]")}};
        EXPECT_EQ(f.table->DeleteDetailColumn(2), 1);
        ASSERT_EQ(f.host.messages.size(), 1u);
        EXPECT_EQ(f.host.messages[0].text,
                  QStringLiteral("マクロに変換できない列が1件あり、修正しています。\n"
                                 "[[x] → [<<<##x##>>>]"));
    }
}

TEST(TableColumnCommands, AMovedColumnKeepsItsMacroReferences)
{
    ColumnForm f;
    ASSERT_NE(f.table, nullptr);
    // The entry belongs to column 1 and refers to both the moved column and the last one. After
    // the move from 0 to 2 the old columns 1, 2, 3 are 3, 1, 2, so [1]+[3] must read [3]+[2] and
    // the entry itself moves to column 0.
    f.table->s.Cntrol = {CNTROL{1, 8, 0, 0, 0, QStringLiteral("[1]+[3]")}};
    EXPECT_EQ(f.table->MoveDetailColumn(0, 2), 1);
    EXPECT_TRUE(f.host.messages.empty()) << "a move shows no message";
    EXPECT_EQ(f.table->s.len[2], 8);
    EXPECT_EQ(f.table->s.len[0], 24);
    ASSERT_EQ(f.table->s.Cntrol.size(), 1u);
    EXPECT_EQ(f.table->s.Cntrol[0].nColumn, 0);
    EXPECT_EQ(f.table->s.Cntrol[0].text, QStringLiteral("[3]+[2]"));
}

// A moved column takes its title, its settings and every reference to it
// along; the other columns close up in their order.
TEST(TableWorkCopy, AMovedColumnTakesEverythingOfItsOwn)
{
    struct Row {
        const char *name;
        int from, to;
        std::vector<const char *> titles;
        // The fixture has a 6 in the detail line list and a 7 in the title line list, both at
        // column 1, and -1 elsewhere. These two values show where that column ended up, even when
        // it is a neighbour that was moved.
        std::vector<int> widths, titleWidths, vlines, titleVlines;
    } rows[] = {
        {"first to last", 0, 2, {"品名", "数量", "品番"}, {24, 6, 8}, {24, 6, 8}, {6, -1, -1},
         {7, -1, -1}},
        {"last to first", 2, 0, {"数量", "品番", "品名"}, {6, 8, 24}, {6, 8, 24}, {-1, -1, 6},
         {-1, -1, 7}},
        {"one place right", 1, 2, {"品番", "数量", "品名"}, {8, 6, 24}, {8, 6, 24}, {-1, -1, 6},
         {-1, -1, 7}},
    };
    ColumnForm f;
    ASSERT_NE(f.table, nullptr);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh copy for each row, so the moves do not build on one another.
        TBLSETTING s = f.table->s;
        MoveWorkDetailColumn(s, row.from, row.to);
        ASSERT_EQ(s.colmCnt, 3);
        ASSERT_EQ(s.TytlcolmCnt, 3);
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(s.titleTexts[size_t(c)], QString::fromUtf8(row.titles[size_t(c)]));
            EXPECT_EQ(s.len[size_t(c)], row.widths[size_t(c)]);
            EXPECT_EQ(s.tytllen[size_t(c)], row.titleWidths[size_t(c)]);
            EXPECT_EQ(s.VDOT[size_t(c)], row.vlines[size_t(c)]);
            EXPECT_EQ(s.TytlVDot[size_t(c)], row.titleVlines[size_t(c)]);
        }
    }
    {
        SCOPED_TRACE("the first column's lists, macro, totals and summary source");
        TBLSETTING s = f.table->s;
        // List entries keep their order and only their column numbers change: the entry for 0 now
        // says 2, and the one for 2 says 1. Code that reads such a list must not expect it sorted
        // by column.
        s.VerTxColor = {{0, 0xFF}, {2, 0xFF00}};
        s.TytlClmTxColor = {{0, 0x0000FF}};
        s.Kugiri = {KUGIRI{0, 2, 1, 0}};
        s.Cntrol = {CNTROL{0, 8, 0, 0, 0, QStringLiteral("[1]+[3]")}};
        SYOUKEI level;
        level.nLevel = 1;
        // In a move a break on the moved column keeps its slot and is renumbered, {1, 2} to {3,
        // 1}. A plain delete would drop it.
        level.breakColumns = {1, 2};
        level.calc[0] = 1;
        s.Syoukei = {level};
        s.FontKazari[0] = 1;
        s.appos[0] = 2;
        // The sum reads detail column 0. It has to keep its kind and follow the column to 2,
        // whereas deleting the source column would set the kind to 0.
        s.BottomSum[1].nKind = 1;
        s.BottomSum[1].nColumn = 0;
        MoveWorkDetailColumn(s, 0, 2);
        EXPECT_EQ(s.appos[2], 2);
        EXPECT_EQ(s.FontKazari[2], 1);
        EXPECT_EQ(s.VerTxColor[0].nColumn, 2);
        EXPECT_EQ(s.VerTxColor[1].nColumn, 1);
        EXPECT_EQ(s.TytlClmTxColor[0].nColumn, 2);
        EXPECT_EQ(s.Kugiri[0].nColumn, 2);
        ASSERT_EQ(s.Cntrol.size(), 1u);
        EXPECT_EQ(s.Cntrol[0].nColumn, 2);
        EXPECT_EQ(s.Cntrol[0].text, QStringLiteral("[3]+[2]"));
        EXPECT_EQ(s.Syoukei[0].breakColumns[0], 3);
        EXPECT_EQ(s.Syoukei[0].breakColumns[1], 1);
        EXPECT_EQ(s.Syoukei[0].calc[2], 1);
        EXPECT_EQ(s.Syoukei[0].calc[0], 0);
        EXPECT_EQ(s.BottomSum[1].nKind, 1);
        EXPECT_EQ(s.BottomSum[1].nColumn, 2);
    }
}

TEST(TableColumnFit, ColumnsTakeTheirWidestSampleText)
{
    ColumnForm f;
    ASSERT_NE(f.table, nullptr);
    CTblPrtObj &t = *f.table;
    t.FillSampleRows();
    // Without rows there would be no sample text to measure and the fit below would prove nothing.
    ASSERT_GT(t.RowCount(), 0);
    // A word-wrap column is not fitted.
    t.s.DRAWCOLMTYP = {COLMKAZARI{1, 2}};
    // Taken before the fit, as the width the word-wrap column has to keep.
    const int wrapped = t.s.len[1];
    const int steps = f.engine.m_doc.m_undoHistory.step;
    // The editor's command works on the selection, so the table must be selected first. Going
    // through the editor also tests that it opens the undo step itself; the test opens none.
    f.engine.Editor().Select(&t, 0);
    f.engine.Editor().FitTableColumnWidths(true);
    EXPECT_EQ(t.s.len[1], wrapped);
    for (int c : {0, 2}) {
        const int widest = WidestSampleText(t, c);
        // A column without sample text gives no width to compare with, so it is passed over.
        if (widest > 0) {
            EXPECT_EQ(t.s.len[size_t(c)], widest) << "column " << c;
        }
    }
    EXPECT_EQ(f.engine.m_doc.m_undoHistory.step, steps + 1) << "one new step";
    // The picked column alone; none picked: nothing.
    t.m_nLinkColumn = kNoLinkColumn;
    // With false only the picked column is fitted. With none picked the answer is 0, the same as
    // for a refusal.
    EXPECT_EQ(t.FitColumnWidths(false), 0);
}

TEST(TableDesignGeometry, WideningBeyondTheColumnsAppendsOne)
{
    struct Row {
        const char *name;
        // The limit itself still belongs to the frame: 150 units beyond the columns add nothing,
        // 151 add a column.
        int extra;     // beyond the columns' 820 units
        int columns;
    } rows[] = {
        {"15 mm: only the frame moves", 150, 3},
        {"more: one column of width 10", 151, 4},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ColumnForm f;
        ASSERT_NE(f.table, nullptr);
        CTblPrtObj &t = *f.table;
        RECT wide = t.m_rect;
        // Only the right edge moves, measured from the 820 units that the 41 cells of the fixture
        // take.
        wide.right = wide.left + 820 + row.extra;
        testsupport::UndoRoundTrip trip(f.engine);
        {
            UndoStep step(f.engine.m_doc.m_undoHistory);
            // Recorded before the rectangle changes, and in the same step, so that one undo takes
            // back both the frame and the appended column.
            t.RecordMoveUndo(2, 0, 1);
            t.SetAreaFromRect(wide, 1);
        }
        EXPECT_EQ(t.s.colmCnt, row.columns);
        if (row.columns == 4) {
            EXPECT_EQ(t.s.len[3], 10);
            // The appended column takes 10+1 cells, and the last summary column grows by the same
            // 11 to keep the areas level.
            EXPECT_EQ(t.s.BottomLen[1], 12 + 11) << "the summary over the end widens";
            EXPECT_TRUE(trip.Check());
        }
    }
}

TEST(TableDesignGeometry, ANarrowedColumnAddsNoColumn)
{
    // A boundary dragged 20 cells left narrows the table by 40 mm; the
    // redraw that follows must not take the old frame for a widened table.
    ColumnForm f;
    ASSERT_NE(f.table, nullptr);
    CTblPrtObj &t = *f.table;
    const int left = t.m_rect.left;
    // The handle is put where the mouse would leave it, before the drag is applied. Column 0 takes
    // 8+1 cells and column 1 is to take 4+1, so the boundary lands 14 cells from the left edge.
    t.TableHandles().rowPoints[2].x = left + (9 + 5) * 20;  // column 1: 24 -> 4
    {
        UndoStep step(f.engine.m_doc.m_undoHistory);
        ASSERT_EQ(t.DragColumnBoundary(14, false), 1);
        EXPECT_EQ(t.s.len[1], 4);
        // Plays the redraw with the frame as the drag left it. Had the frame stayed at 820 units
        // over a table of 21 cells, or 420 units, the excess of 400 would be past the 150 limit
        // and a column would be appended.
        t.SetAreaFromRect(t.m_rect, 1);
    }
    EXPECT_EQ(t.s.colmCnt, 3);
    EXPECT_EQ(t.m_rect.right - t.m_rect.left, (9 + 5 + 7) * 20);
}

// The whole-area setters and the sheet's column write-back: each change is
// one step that one undo takes back to the form text.
TEST(TableAreaSetters, EachIsOneStepUndoneAgainstTheFormText)
{
    using Ints = TBLSETTING::Cols<int>;
    const auto ints = [](std::initializer_list<int> values) {
        // The slots after the given values are zero. The copy does not check the length, so a list
        // must not hold more values than the array has places.
        Ints a{};
        std::copy(values.begin(), values.end(), a.begin());
        return a;
    };
    const auto texts = [](std::initializer_list<const char *> values) {
        std::vector<QString> out;
        for (const char *v : values)
            out.push_back(QString::fromUtf8(v));
        return out;
    };
    struct Row {
        const char *name;
        std::function<int(CTblPrtObj &)> change;
        // Looks at the settings after the change and before the undo. Without it, a setter that
        // changed the wrong thing and undid it cleanly would pass.
        std::function<void(const TBLSETTING &)> check;
    } rows[] = {
        {"four detail columns",
         [&](CTblPrtObj &t) {
             return SetDetailColumns(t, 4, ints({0, 1, 2, 0}), ints({8, 20, 6, 4}),
                                     ints({-1, 6, -1, 3}));
         },
         [](const TBLSETTING &s) {
             EXPECT_EQ(s.colmCnt, 4);
             EXPECT_EQ(s.len[1], 20);
             EXPECT_EQ(s.VDOT[3], 3);
         }},
        {"two detail columns",
         [&](CTblPrtObj &t) { return SetDetailColumns(t, 2, ints({2, 2}), ints({8, 24}), ints({-1, -1})); },
         [](const TBLSETTING &s) {
             EXPECT_EQ(s.colmCnt, 2);
             EXPECT_EQ(s.appos[0], 2);
         }},
        {"two title columns with new texts",
         [&](CTblPrtObj &t) {
             // Two titles over three detail columns: 33 covers the first two with the cell between
             // them (8+1+24), and 6 covers the last.
             return SetTitleColumns(t, 2, texts({"品目", "数"}), ints({1, 1}), ints({33, 6}),
                                    ints({-1, -1}));
         },
         [](const TBLSETTING &s) {
             EXPECT_EQ(s.TytlcolmCnt, 2);
             EXPECT_EQ(s.titleTexts[0], QStringLiteral("品目"));
             EXPECT_EQ(s.tytllen[0], 33);
         }},
        {"four title columns: the old texts stay where given",
         [&](CTblPrtObj &t) {
             // The old 24 is split into 14+1+9, so the four titles keep the 40 cells of the three
             // before them.
             return SetTitleColumns(t, 4, texts({"品番", "品名", "数量", "単位"}),
                                    ints({0, 0, 0, 0}), ints({8, 14, 9, 6}), ints({-1, 7, -1, -1}));
         },
         [](const TBLSETTING &s) {
             EXPECT_EQ(s.TytlcolmCnt, 4);
             ASSERT_GE(s.titleTexts.size(), 4u);
             EXPECT_EQ(s.titleTexts[1], QStringLiteral("品名"));
             EXPECT_EQ(s.titleTexts[3], QStringLiteral("単位"));
         }},
        {"no summary: its height goes",
         [&](CTblPrtObj &t) { return SetSummaryColumns(t, 0, {}, Ints{}, Ints{}, Ints{}, {}); },
         [](const TBLSETTING &s) {
             EXPECT_EQ(s.BottomColmCnt, 0);
             EXPECT_EQ(s.BottomHi, 0);
         }},
        {"three summary columns with a sum",
         [&](CTblPrtObj &t) {
             TBLSETTING::Cols<BOTTOMSUM> sums;
             sums[2].nKind = 1;
             // The source is a detail column counted from 0, here the third.
             sums[2].nColumn = 2;
             sums[2].format = QStringLiteral("#,##0");
             return SetSummaryColumns(t, 3, texts({"合計", "", ""}), ints({1, 2, 2}),
                                      ints({8, 24, 6}), ints({9, -1, -1}), sums);
         },
         [](const TBLSETTING &s) {
             EXPECT_EQ(s.BottomColmCnt, 3);
             EXPECT_EQ(s.BottomSum[2].nKind, 1);
             EXPECT_EQ(s.BottomSum[2].format, QStringLiteral("#,##0"));
         }},
        {"title decorations", [&](CTblPrtObj &t) { return SetFontDecorations(t, 1, 3, ints({1, 0, 4})); },
         [](const TBLSETTING &s) { EXPECT_EQ(s.tytlFontKazari[2], 4); }},
        {"detail decorations", [&](CTblPrtObj &t) { return SetFontDecorations(t, 2, 3, ints({2, 2, 2})); },
         [](const TBLSETTING &s) { EXPECT_EQ(s.FontKazari[1], 2); }},
        {"summary decorations", [&](CTblPrtObj &t) { return SetFontDecorations(t, 3, 2, ints({8, 1})); },
         [](const TBLSETTING &s) { EXPECT_EQ(s.BottomFontKazari[0], 8); }},
        {"sheet: widths, texts and a sum at the same counts",
         [&](CTblPrtObj &t) {
             // The sheet edits a copy of the whole settings and hands it back. The table itself
             // must stay untouched until ApplyColumnLayout, which compares the two and records the
             // difference.
             TBLSETTING w = t.s;
             w.len[2] = 10;
             w.titleTexts[2] = QStringLiteral("個数");
             w.tytllen[2] = 10;
             w.BottomLen[1] = 16;
             w.BottomSum[1].nKind = 1;
             w.BottomSum[1].nColumn = 2;
             w.BottomType = 1;
             return ApplyColumnLayout(t, w);
         },
         [](const TBLSETTING &s) {
             EXPECT_EQ(s.len[2], 10);
             EXPECT_EQ(s.titleTexts[2], QStringLiteral("個数"));
             EXPECT_EQ(s.BottomSum[1].nKind, 1);
             EXPECT_EQ(s.BottomType, 1);
         }},
        {"sheet: a fourth detail column replaces the three areas",
         [&](CTblPrtObj &t) {
             TBLSETTING w = t.s;
             w.colmCnt = 4;
             w.len[3] = 5;
             w.TytlcolmCnt = 4;
             // The texts are a growing vector while the widths are fixed arrays, so a new title is
             // appended here but its width is simply set at index 3.
             w.titleTexts.push_back(QStringLiteral("備考"));
             w.tytllen[3] = 5;
             // The new detail column takes 5+1 cells, so the last summary column goes from 12 to
             // 18.
             w.BottomLen[1] = 18;
             return ApplyColumnLayout(t, w);
         },
         [](const TBLSETTING &s) {
             EXPECT_EQ(s.colmCnt, 4);
             EXPECT_EQ(s.TytlcolmCnt, 4);
             EXPECT_EQ(s.titleTexts[3], QStringLiteral("備考"));
             EXPECT_EQ(s.BottomLen[1], 18);
         }},
        {"sheet: the summary alone goes",
         [&](CTblPrtObj &t) {
             TBLSETTING w = t.s;
             // Only the count is cleared. The height is left as it was, and the apply has to bring
             // it to 0.
             w.BottomColmCnt = 0;
             return ApplyColumnLayout(t, w);
         },
         [](const TBLSETTING &s) {
             EXPECT_EQ(s.BottomColmCnt, 0);
             EXPECT_EQ(s.BottomHi, 0);
             EXPECT_EQ(s.colmCnt, 3);
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ColumnForm f;
        ASSERT_NE(f.table, nullptr);
        CTblPrtObj &t = *f.table;
        t.FillSampleRows();
        // Brings the width up to date before it is noted, so that the comparison after the undo is
        // with a computed value and not a stale one.
        t.UpdateTableWidth();
        const int width = t.m_nTableWidth;
        const int frame = t.m_rect.right - t.m_rect.left;
        EXPECT_TRUE(f.roundTrip([&] {
            const int changed = row.change(t);
            // Runs inside the change, because roundTrip() has already undone everything by the
            // time it returns.
            row.check(t.s);
            return changed;
        }));
        EXPECT_EQ(t.m_nTableWidth, width) << "the undo gives the width back";
        EXPECT_EQ(t.m_rect.right - t.m_rect.left, frame) << "and the frame follows";
        // The table's own summary height is kept apart from the settings. After the undo it has to
        // match them again, which matters most for the rows that removed the summary.
        EXPECT_EQ(t.m_table.summaryHeight, t.s.BottomColmCnt > 0 ? t.s.BottomHi : 0);
    }
}

TEST(TableAreaSetters, EqualValuesRecordNothing)
{
    ColumnForm f;
    ASSERT_NE(f.table, nullptr);
    CTblPrtObj &t = *f.table;
    // A copy, so that the values passed in are equal to the table's but are not the very fields
    // that the setters write.
    const TBLSETTING s = t.s;
    const size_t entries = f.entries();
    // 0 stands both for "nothing changed" and for "refused", as in the calls further down, so a
    // caller cannot tell the two apart by the answer.
    EXPECT_EQ(SetDetailColumns(t, s.colmCnt, s.appos, s.len, s.VDOT), 0);
    EXPECT_EQ(SetTitleColumns(t, s.TytlcolmCnt, s.titleTexts, s.tytlappos, s.tytllen, s.TytlVDot), 0);
    EXPECT_EQ(SetSummaryColumns(t, s.BottomColmCnt, s.bottomTexts, s.BottomPos, s.BottomLen,
                                s.BottomTytlVDot, s.BottomSum),
              0);
    EXPECT_EQ(SetFontDecorations(t, 2, s.colmCnt, s.FontKazari), 0);
    EXPECT_EQ(ApplyColumnLayout(t, s), 0);
    // Counts out of range are refused.
    EXPECT_EQ(SetDetailColumns(t, 0, s.appos, s.len, s.VDOT), 0);
    EXPECT_EQ(SetTitleColumns(t, 71, s.titleTexts, s.tytlappos, s.tytllen, s.TytlVDot), 0);
    // The area numbers in use are 1 for the title, 2 for the detail and 3 for the summary; 4 is
    // none of them.
    EXPECT_EQ(SetFontDecorations(t, 4, 3, s.FontKazari), 0);
    // Checked once at the end, so it covers the equal values and the refused calls together.
    EXPECT_EQ(f.entries(), entries);
}

TEST(TableAreaSetters, ASummaryWithoutAFontTakesTheDetailFont)
{
    ColumnForm f;
    ASSERT_NE(f.table, nullptr);
    CTblPrtObj &t = *f.table;
    t.s.bottomFontNumber = -1;
    // Copied after the font was set to -1, so the working copy has no summary font either. The
    // number found afterwards can only come from the apply itself.
    TBLSETTING w = t.s;
    w.BottomLen[0] = 30;
    {
        // The step must be closed before UndoLastStep() below, which has to take back the width
        // and the font together.
        UndoStep step(f.engine.m_doc.m_undoHistory);
        EXPECT_EQ(ApplyColumnLayout(t, w), 1);
    }
    EXPECT_EQ(t.s.bottomFontNumber, t.s.detailFontNumber);
    EXPECT_GE(t.s.bottomFontNumber, 0);
    EXPECT_GT(f.engine.Editor().UndoLastStep(), 0);
    EXPECT_EQ(t.s.bottomFontNumber, -1);
    EXPECT_EQ(t.s.BottomLen[0], 38);
}

// Every per-column list of the three areas is written back with the
// column commands, each list that changed under the command's one step.
TEST(TableColumnCommands, EveryListComesBackWithOneUndo)
{
    // Each command with what it does to the working copy.
    struct Row {
        const char *name;
        std::function<int(CTblPrtObj &)> change;
        // The same command expressed through the work functions. It gives the expected result, so
        // the table's command is checked against them and not against values written out by hand.
        std::function<void(TBLSETTING &)> work;
    } rows[] = {
        {"insert a detail column at 0", [](CTblPrtObj &t) { return t.InsertDetailColumns(1, 0); },
         [](TBLSETTING &w) { InsertWorkDetailColumn(w, 0, -1); }},
        {"insert 2 detail columns at the end", [](CTblPrtObj &t) { return t.InsertDetailColumns(2, 3); },
         [](TBLSETTING &w) {
             // The second insert goes to 4, behind the column just added, to match a command that
             // inserts two at 3.
             InsertWorkDetailColumn(w, 3, -1);
             InsertWorkDetailColumn(w, 4, -1);
         }},
        {"delete detail column 0", [](CTblPrtObj &t) { return t.DeleteDetailColumn(0); },
         [](TBLSETTING &w) { DeleteWorkDetailColumn(w, 0, false); }},
        {"delete the last detail column", [](CTblPrtObj &t) { return t.DeleteDetailColumn(2); },
         [](TBLSETTING &w) { DeleteWorkDetailColumn(w, 2, false); }},
        {"move detail column 2 to 0", [](CTblPrtObj &t) { return t.MoveDetailColumn(2, 0); },
         [](TBLSETTING &w) { MoveWorkDetailColumn(w, 2, 0); }},
        {"insert a title column at 0", [](CTblPrtObj &t) { return t.InsertTitleColumns(1, 0); },
         [](TBLSETTING &w) { InsertWorkTitleColumn(w, 0, false); }},
        {"delete title column 1", [](CTblPrtObj &t) { return t.DeleteTitleColumn(1); },
         [](TBLSETTING &w) { DeleteWorkTitleColumn(w, 1); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ColumnForm f;
        ASSERT_NE(f.table, nullptr);
        // A reference to the live settings, not a copy: the lists filled below are the table's
        // own, and the comparison further down assigns through it.
        TBLSETTING &s = f.table->s;
        // The entries are spread over columns 0, 1 and 2, so that a command at either end or in
        // the middle finds some to renumber and some to leave alone.
        s.VerTxColor = {{0, 0xFF}, {2, 0xFF00}};
        s.VerPsColor = {{1, 0xCCCCCC}};
        s.TytlClmTxColor = {{2, 0x0000FF}};
        s.TytlClmPsColor = {{0, 0xEEEEEE}};
        s.BtmClmTxColor = {{1, 0x00FF00}};
        s.Kugiri = {KUGIRI{2, 2, 1, 0}};
        s.Cntrol = {CNTROL{2, 8, 0, 0, 0, QStringLiteral("[1]*[2]")}};
        SYOUKEI level;
        level.nLevel = 1;
        level.breakColumns = {1, 2};
        level.caption = QStringLiteral("%s 計");
        level.calc[2] = 1;
        s.Syoukei = {level};
        s.DRAWCOLMTYP = {{1, 2}};
        s.MojiTate = {{0, 1}};
        s.Kinsok = {{1, 1}};
        s.COLMVPOS = {{2, 1}};
        s.TYTLDRAWCOLMTYP = {{1, 1}};
        s.BOTTOMCOLMVPOS = {{0, 2}};
        s.colmOffset = {COLMOFFSET{2, 1, 5, 5}};
        s.tytlkeisen = {TYTLKEISENINFO{1, 2, 40, 1, 0, QStringLiteral("明細")}};
        s.FontKazari[1] = 1;
        s.tytlFontKazari[2] = 4;
        s.BottomSum[1].nKind = 1;
        s.BottomSum[1].nColumn = 2;
        s.splitCount = 1;
        s.splitPos[0] = 2;
        // What the table derives from its settings is rebuilt once the lists are in place and
        // before the command runs; otherwise it would still describe the form as loaded.
        f.table->PrepareBreakColumns();
        f.table->BuildColumnFlags();
        f.table->FillSampleRows();
        // Taken before the command runs, as the work functions must start from the same settings
        // as the table.
        TBLSETTING wanted = s;
        row.work(wanted);
        EXPECT_TRUE(f.roundTrip([&] {
            const int changed = row.change(*f.table);
            // The table block as the working copy says it should be.
            QString written, expected;
            f.table->WriteTableBlock(written, false);
            // WriteTableBlock() writes the table's own settings, so the expected ones are put in
            // their place for a moment. The command's result is kept here and put back before the
            // lambda returns, since the undo that follows must start from what the command made.
            const TBLSETTING made = s;
            s = wanted;
            f.table->WriteTableBlock(expected, false);
            s = made;
            EXPECT_EQ(written, expected);
            return changed;
        }));
    }
}

} // namespace
