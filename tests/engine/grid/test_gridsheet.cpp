// The grid property sheet's results: each apply operation, given the grid's
// own values (the sheet closed with OK and no edit), changes and records
// nothing; given new values it is one step that one undo takes back to the
// form text. The position is taken as the page computed it.

#include "engine/grid/gridobj.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Loads a fresh form for each case, finds its first grid and passes values to one of the grid's
// apply operations. The table of cases pairs a name with a function that reads the grid's current
// values and, when asked, alters some of them before applying. One test runs the table unaltered
// and expects an answer of 0 and an unchanged entry count. Another runs it altered inside one undo
// step and has UndoRoundTrip check the way back. The constructor can fail quietly, so a test must
// check the grid pointer before using it.
struct SheetForm {
    // Declared before the engine and therefore destroyed after it, so the directory outlives the
    // engine that opened a form from it.
    QTemporaryDir dir;
    CShowCtrl engine;
    CGridObj *grid = nullptr;

    SheetForm()
    {
        // A fatal gtest assertion cannot be used in a constructor, because it returns a value-less
        // statement there. A failed load just leaves the grid pointer null.
        if (testsupport::OpenFormFixture(engine, dir, "forms/gridcolumns.txt") != 1)
            return;
        for (CDrawObj *object : engine.m_doc.m_objects)
            if ((grid = dynamic_cast<CGridObj *>(object)))
                break;
    }
    size_t entries() const { return engine.m_doc.m_undoHistory.entries.size(); }
};

// The grid keeps its column values in arrays of fixed size, while the apply operations take lists
// as long as the column count. The count must lie between 0 and kMaxColumns.
std::vector<int> firstColumns(const std::array<int, grid::kMaxColumns> &values, int count)
{
    return std::vector<int>(values.begin(), values.begin() + count);
}

// Each operation with the grid's own values, then with one value changed.
struct SheetCase {
    const char *name;
    // Returns the operation's own answer: 1 when it changed the grid, 0 when the values were those
    // already held.
    std::function<int(CGridObj &g, bool change)> apply;
};

const SheetCase kCases[] = {
    {"title colours", [](CGridObj &g, bool change) {
         const auto &c = g.d.Color;
         return g.ApplyTitleColors(change ? 0x0000FF : c[GRIDDEFAULT::T], c[GRIDDEFAULT::Y],
                                   c[GRIDDEFAULT::U]);
     }},
    {"colours and band", [](CGridObj &g, bool change) {
         const auto &c = g.d.Color;
         // Three values change at once, a colour and the band's colour and size, and must still
         // come back with a single undo.
         return g.ApplyColors(change ? 0x0000FF : c[GRIDDEFAULT::C], c[GRIDDEFAULT::P],
                              c[GRIDDEFAULT::F],
                              c[GRIDDEFAULT::V], c[GRIDDEFAULT::H],
                              change ? 0xC0C0C0 : g.d.BandColor, change ? 2 : g.d.BandSize);
     }},
    {"hatches", [](CGridObj &g, bool change) {
         return g.ApplyHatches(g.d.TYTLAMI, change ? 3 : g.d.AMI, g.d.BANDAMI);
     }},
    {"draw types", [](CGridObj &g, bool change) {
         return g.ApplyDrawTypes(g.d.DrawTypeTitle, g.d.Tytlvpos, change ? 1 : g.d.DrawTypeDetail,
                                 g.d.Vpos, change ? 2 : g.d.AddSpace);
     }},
    {"lines", [](CGridObj &g, bool change) {
         return g.ApplyLines(g.d.Keisendot, change ? 80 : g.d.TytlHi, g.d.TytlKeisendot[0],
                             QString::number(change ? 2 : g.d.GYODOT),
                             QString::number(g.d.DefVertDot), g.d.SpDot, g.d.GyoSenSyu,
                             g.d.TytlKeisendot[1]);
     }},
    {"position", [](CGridObj &g, bool change) {
         // Works on a copy, so the grid's own point stays as it was until ApplyPosition compares
         // and stores the new one.
         POINT p = g.d.pnt;
         if (change)
             p.x += 50;
         return g.ApplyPosition(p, g.d.TSIDE, g.d.PrintAt, change ? 3 : g.d.PRINTPAGE,
                                g.d.SEPARATEPAGEPRT);
     }},
    {"columns", [](CGridObj &g, bool change) {
         const int n = g.ColumnCount();
         std::vector<QString> titles(g.d.titles.begin(), g.d.titles.begin() + n);
         std::vector<int> widths = firstColumns(g.d.len, n);
         if (change) {
             titles[0] = QStringLiteral("商品名");
             widths[0] = 20;
         }
         return g.ApplyColumns(n, titles, firstColumns(g.d.tytlappos, n),
                               firstColumns(g.d.appos, n), firstColumns(g.d.VDOT, n), widths);
     }},
    {"fewer columns", [](CGridObj &g, bool change) {
         // Lowering the count by one also cuts the five lists by one. The columns that stay keep
         // their values, so the last column's removal is the whole change.
         const int n = g.ColumnCount() - (change ? 1 : 0);
         return g.ApplyColumns(n, std::vector<QString>(g.d.titles.begin(), g.d.titles.begin() + n),
                               firstColumns(g.d.tytlappos, n), firstColumns(g.d.appos, n),
                               firstColumns(g.d.VDOT, n), firstColumns(g.d.len, n));
     }},
    {"detail font styles", [](CGridObj &g, bool change) {
         std::vector<int> styles = firstColumns(g.d.FontKazari, g.ColumnCount());
         // Flipping the lowest bit gives a different style whatever the form holds, where a fixed
         // value might happen to match. It needs at least two columns.
         if (change)
             styles[1] ^= 1;
         return g.ApplyFontStyles(3, g.ColumnCount(), styles);
     }},
    {"fixed texts", [](CGridObj &g, bool change) {
         std::vector<QString> texts = g.d.Static;
         if (change)
             texts.push_back(QStringLiteral("固定"));
         return g.ApplyStatic(texts);
     }},
};

TEST(GridSheetApply, TheGridsOwnValuesRecordNothing)
{
    for (const SheetCase &c : kCases) {
        SCOPED_TRACE(c.name);
        SheetForm f;
        ASSERT_NE(f.grid, nullptr);
        // Counted before the step is opened, so an entry left by merely opening a step would show
        // up as well.
        const size_t entries = f.entries();
        const POINT point = f.grid->d.pnt;
        UndoStep step(f.engine.m_doc.m_undoHistory);
        EXPECT_EQ(c.apply(*f.grid, false), 0);
        EXPECT_EQ(f.entries(), entries);
        EXPECT_EQ(f.grid->d.pnt.x, point.x) << "no half pitch added";
    }
}

TEST(GridSheetApply, EachChangeIsOneStepUndoneAgainstTheFormText)
{
    for (const SheetCase &c : kCases) {
        SCOPED_TRACE(c.name);
        SheetForm f;
        ASSERT_NE(f.grid, nullptr);
        testsupport::UndoRoundTrip trip(f.engine);
        {
            // The inner block ends the step before the round trip is checked.
            UndoStep step(f.engine.m_doc.m_undoHistory);
            EXPECT_EQ(c.apply(*f.grid, true), 1);
        }
        EXPECT_TRUE(trip.Check());
    }
}

TEST(GridSheetApply, TheTableHeadAnchorPutsThePointAtZero)
{
    SheetForm f;
    ASSERT_NE(f.grid, nullptr);
    // The test would prove nothing with a point already at zero. ApplyPosition gets this same
    // non-zero point below and has to clear it itself.
    ASSERT_NE(f.grid->d.pnt.y, 0);
    testsupport::UndoRoundTrip trip(f.engine);
    {
        UndoStep step(f.engine.m_doc.m_undoHistory);
        EXPECT_EQ(f.grid->ApplyPosition(f.grid->d.pnt, 0, 3, 0, 0), 1);
    }
    EXPECT_EQ(f.grid->d.PrintAt, 3);
    EXPECT_EQ(f.grid->d.pnt.y, 0);
    EXPECT_EQ(f.grid->m_bTableAnchored, 1);
    EXPECT_TRUE(trip.Check());
    EXPECT_EQ(f.grid->d.PrintAt, 0);
}

} // namespace
