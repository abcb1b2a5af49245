// Grid column insert and delete: the working copy's columns and every list
// keyed by a column follow, the column macros' references are renumbered,
// the count stops at 50 with its message, a macro naming a deleted column
// is marked and reported, and the editor's command renumbers the bindings
// that name the grid's columns; each command is one step one undo takes
// back to the form text.

#include "engine/edit/formeditor.h"
#include "engine/grid/design/gridcolumns.h"
#include "engine/grid/gridobj.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"
#include "tests/support/fakedesignhost.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using grid::COLMKAZARI;
using grid::COLMOFFSET;

// forms/gridcolumns.txt: 品名 16, 数量 6, 単価 8, 金額 10.
struct GridForm {
    // Opens the form in a temporary folder and selects its first grid. Members are destroyed in
    // reverse order, so the engine goes before the folder that holds its form, but the host goes
    // before the engine.
    QTemporaryDir dir;
    CShowCtrl engine;
    CGridObj *grid = nullptr;
    testsupport::FakeDesignHost host;

    GridForm()
    {
        // If the form does not open, grid stays null and the constructor returns early; each test
        // therefore asserts on grid before using it.
        if (testsupport::OpenFormFixture(engine, dir, "forms/gridcolumns.txt") != 1)
            return;
        // The cast sets grid to null for any other object, so after the loop it is either the
        // first grid or null.
        for (CDrawObj *object : engine.m_doc.m_objects)
            if ((grid = dynamic_cast<CGridObj *>(object)))
                break;
        engine.m_doc.m_pView = &host;
        // The editor's column commands take no grid argument and work on the selection, so the
        // grid has to be selected first.
        if (grid)
            engine.Editor().Select(grid, 0);
    }
    // The host dies before the engine, so the document's pointer to it is cleared here; otherwise
    // the engine's destructor could reach a host that is gone.
    ~GridForm() { engine.m_doc.m_pView = nullptr; }
    FormEditor &editor() { return engine.Editor(); }
    const DataSettings &data() const { return engine.m_doc.data; }
};

// Keeps the order of the list, so comparing the result checks the number of entries and their
// order along with the columns.
std::vector<int> columnsOf(const std::vector<COLMKAZARI> &list)
{
    std::vector<int> columns;
    for (const COLMKAZARI &e : list)
        columns.push_back(e.column);
    return columns;
}

TEST(GridWorkCopy, AnInsertedColumnMovesEveryEntryAfterIt)
{
    GridForm f;
    ASSERT_NE(f.grid, nullptr);
    // The functions under test change a plain copy of the definition. The grid itself stays as
    // loaded, which lets the second half of the test start again from f.grid->d.
    GRIDDEFAULT g = f.grid->d;
    ASSERT_EQ(g.colmCnt, 4);
    // Positions count from 0 and the new column goes before the one named. Entries on column 0
    // stay, those on columns 1 to 3 go up by one, and the new column gets a default title, length
    // 10 and no decimal places set (-1).
    GridInsertColumns(g, 1);
    EXPECT_EQ(g.colmCnt, 5);
    EXPECT_EQ(g.titles[0], QStringLiteral("品名"));
    EXPECT_EQ(g.titles[1], QStringLiteral("Title 2"));
    EXPECT_EQ(g.titles[2], QStringLiteral("数量"));
    EXPECT_EQ((std::vector<int>{g.len[0], g.len[1], g.len[2], g.len[3], g.len[4]}),
              (std::vector<int>{16, 10, 6, 8, 10}));
    EXPECT_EQ(g.VDOT[1], -1);
    EXPECT_EQ(g.VDOT[2], 2);
    EXPECT_EQ(g.appos[1], 0);
    EXPECT_EQ(g.appos[2], 2);
    // Vertical writing, draw modes, line-break rules and offsets go with
    // their columns as every other list does.
    EXPECT_EQ(columnsOf(g.MojiTate), std::vector<int>{0});
    EXPECT_EQ(columnsOf(g.DrawMode), std::vector<int>{3});
    EXPECT_EQ(columnsOf(g.Kinsok), std::vector<int>{4});
    ASSERT_EQ(g.colmOffset.size(), 2u);
    EXPECT_EQ(g.colmOffset[0].column, 2);
    EXPECT_EQ(g.colmOffset[1].column, 4);
    EXPECT_EQ(columnsOf(g.DrawColmTyp), std::vector<int>{4});
    EXPECT_EQ(columnsOf(g.ColmVpos), std::vector<int>{3});
    ASSERT_EQ(g.MeiFont.size(), 1u);
    EXPECT_EQ(g.MeiFont[0].column, 2);
    ASSERT_EQ(g.VerPsColor.size(), 1u);
    EXPECT_EQ(g.VerPsColor[0].column, 3);
    ASSERT_EQ(g.TytlKeisen.size(), 1u);
    EXPECT_EQ(g.TytlKeisen[0].first, 2) << "the group title follows its columns";
    EXPECT_EQ(g.TytlKeisen[0].count, 2);
    ASSERT_EQ(g.Cntrol.size(), 3u);
    EXPECT_EQ(g.Cntrol[1].column, 4);
    // The macro moves with its column from 3 to 4, and its text changes from "[2]*[3]" to
    // "[3]*[4]", since both columns it reads lie at or after the insertion.
    EXPECT_EQ(g.Cntrol[1].text, QStringLiteral("[3]*[4]"));

    // Inserted inside the group title: it widens over the new column.
    GRIDDEFAULT h = f.grid->d;
    // The group title covers columns 1 and 2. Position 2 lies between them, so its start stays and
    // its count grows from 2 to 3, whereas an insertion at 1 moved the whole title.
    GridInsertColumns(h, 2);
    EXPECT_EQ(h.TytlKeisen[0].first, 1);
    EXPECT_EQ(h.TytlKeisen[0].count, 3);
}

TEST(GridWorkCopy, DeletingColumnTwoOfFourMarksItsMacroReference)
{
    GridForm f;
    ASSERT_NE(f.grid, nullptr);
    // The return value counts the macros that lost a reference. [2] named the deleted column and
    // is marked with its old number, while [3] moves down to [2].
    GRIDDEFAULT g = f.grid->d;
    // The kind-8 control of the fourth column computes "[2]*[3]".
    EXPECT_EQ(GridDeleteColumns(g, 1), 1);
    EXPECT_EQ(g.colmCnt, 3);
    EXPECT_EQ(g.titles[1], QStringLiteral("単価"));
    EXPECT_EQ(g.titles[3], QString());
    EXPECT_EQ((std::vector<int>{g.len[0], g.len[1], g.len[2]}), (std::vector<int>{16, 8, 10}));
    ASSERT_EQ(g.Cntrol.size(), 2u) << "the deleted column's control goes";
    EXPECT_EQ(g.Cntrol[0].column, 2);
    EXPECT_EQ(g.Cntrol[0].text, QStringLiteral("[<<<##2##>>>]*[2]"));
    EXPECT_TRUE(g.MojiTate.size() == 1 && g.MojiTate[0].column == 0);
    EXPECT_EQ(columnsOf(g.DrawMode), std::vector<int>{1});
    EXPECT_EQ(columnsOf(g.Kinsok), std::vector<int>{2});
    ASSERT_EQ(g.colmOffset.size(), 1u);
    EXPECT_EQ(g.colmOffset[0].column, 2);
    EXPECT_TRUE(g.MeiFont.empty());
    ASSERT_EQ(g.TytlKeisen.size(), 1u);
    EXPECT_EQ(g.TytlKeisen[0].first, 1) << "the group title narrows";
    EXPECT_EQ(g.TytlKeisen[0].count, 1);
    // Its last column gone too, the group title goes; the macro named that
    // column as well.
    EXPECT_EQ(GridDeleteColumns(g, 1), 1);
    EXPECT_TRUE(g.TytlKeisen.empty());
    EXPECT_EQ(g.Cntrol[0].text, QStringLiteral("[<<<##2##>>>]*[<<<##2##>>>]"));
}

TEST(GridColumnCommands, InsertStopsAtFiftyWithItsMessage)
{
    struct Row {
        const char *name;
        int columns, count;
        int inserted;
        size_t messages;
    } rows[] = {
        {"3 into 49: one, and the message once", 49, 3, 1, 1},
        {"1 into 50: none, and the message", 50, 1, 0, 1},
        {"2 into 4: both", 4, 2, 2, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        GridForm f;
        ASSERT_NE(f.grid, nullptr);
        // Only the count is raised, so the limit can be tried without building 49 real columns.
        // Each case opens its own form, which also starts it with no messages.
        f.grid->d.colmCnt = row.columns;
        // The grid's own method is called here and not the editor's command, so the test opens the
        // undo step that the change is recorded in.
        UndoStep step(f.engine.m_doc.m_undoHistory);
        // The grid's method returns how many columns went in: 3 into 49 gives 1, because the total
        // may reach 50 but not pass it. The message appears once for the call, not for each
        // refused column.
        EXPECT_EQ(f.grid->InsertColumns(row.count, 0), row.inserted);
        EXPECT_EQ(f.grid->d.colmCnt, row.columns + row.inserted);
        ASSERT_EQ(f.host.messages.size(), row.messages);
        if (row.messages) {
            EXPECT_EQ(f.host.messages[0].text,
                      QStringLiteral("列の総数が50以上になったので中止しました。"));
        }
    }
}

TEST(GridColumnCommands, ADeletedColumnsMacroReferenceIsReported)
{
    GridForm f;
    ASSERT_NE(f.grid, nullptr);
    UndoStep step(f.engine.m_doc.m_undoHistory);
    EXPECT_EQ(f.grid->DeleteColumn(1), 1);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text,
              QStringLiteral("マクロに変換できない列が1件あり、修正しています。\n"
                             "[[x] → [<<<##x##>>>]"));
    // With a single column left the deletion is refused with 0, so a grid cannot end up without
    // columns.
    f.grid->d.colmCnt = 1;
    EXPECT_EQ(f.grid->DeleteColumn(0), 0) << "the last column stays";
}

TEST(GridColumnCommands, EachIsOneStepUndoneAgainstTheFormText)
{
    // Each command runs on a freshly opened form. Position 4 equals the number of columns and
    // appends. The commands answer 1 for success even when two columns are inserted, unlike
    // InsertColumns, which returns the number.
    struct Row {
        const char *name;
        std::function<int(FormEditor &)> change;
    } rows[] = {
        {"insert 2 at 1", [](FormEditor &e) { return e.InsertTableColumns(2, 1); }},
        {"insert 1 at the end", [](FormEditor &e) { return e.InsertTableColumns(1, 4); }},
        {"delete column 0", [](FormEditor &e) { return e.DeleteTableColumn(0); }},
        {"delete column 1", [](FormEditor &e) { return e.DeleteTableColumn(1); }},
        {"delete the last column", [](FormEditor &e) { return e.DeleteTableColumn(3); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        GridForm f;
        ASSERT_NE(f.grid, nullptr);
        const GRIDDEFAULT before = f.grid->d;
        // The round trip is set up before the change so that it has the starting state to compare
        // with. After Check the step has been undone, which is why the definition must equal the
        // copy taken above.
        testsupport::UndoRoundTrip trip(f.engine);
        EXPECT_EQ(row.change(f.editor()), 1);
        EXPECT_TRUE(trip.Check());
        EXPECT_EQ(f.grid->d.colmCnt, before.colmCnt);
        EXPECT_EQ(f.grid->d.MojiTate, before.MojiTate);
        EXPECT_EQ(f.grid->d.colmOffset, before.colmOffset);
        EXPECT_EQ(f.grid->d.Cntrol, before.Cntrol);
    }
}

TEST(GridColumnCommands, BindingsNamingTheGridsColumnsFollow)
{
    {
        SCOPED_TRACE("insert 2 at 1");
        GridForm f;
        ASSERT_NE(f.grid, nullptr);
        ASSERT_EQ(f.editor().InsertTableColumns(2, 1), 1);
        // Two columns inserted at position 1 turn column 2 into 4 and column 4 into 6. Bindings to
        // column 1 and to the other tag 他 keep their numbers, so the tag is compared and not just
        // the number.
        EXPECT_EQ(f.data().m_strDistHeader, QStringLiteral("品番\r\n明細(4)/明細(6)\r\n備考"));
        EXPECT_EQ(f.data().m_strDistSetting,
                  QStringLiteral("1:1:明細(4:1)\r\n2:1:1.明細(6:2)\r\n3:1:明細(1:3)\r\n"
                                 "4:1:他(4:1)"));
        ASSERT_GE(f.data().m_dbFields.size(), 2u);
        EXPECT_EQ(f.data().m_dbFields[1].m_tags,
                  (QStringList{QStringLiteral("明細(4)"), QStringLiteral("明細(6)")}));
    }
    {
        SCOPED_TRACE("delete column 2: its bindings go, later ones move down");
        GridForm f;
        ASSERT_NE(f.grid, nullptr);
        ASSERT_EQ(f.editor().DeleteTableColumn(1), 1);
        // The entry for the deleted column disappears from the header and the settings, and column
        // 4 becomes 3. The field's tag list closes up instead but keeps its length, with an empty
        // text in the freed last place.
        EXPECT_EQ(f.data().m_strDistHeader, QStringLiteral("品番\r\n明細(3)\r\n備考"));
        EXPECT_EQ(f.data().m_strDistSetting,
                  QStringLiteral("2:1:1.明細(3:2)\r\n3:1:明細(1:3)\r\n4:1:他(4:1)"));
        EXPECT_EQ(f.data().m_dbFields[1].m_tags,
                  (QStringList{QStringLiteral("明細(3)"), QString()}));
    }
}

TEST(GridColumnCommands, TheTestDataFileGoesOnlyWithAChange)
{
    GridForm f;
    ASSERT_NE(f.grid, nullptr);
    const QString folder = f.dir.filePath(QStringLiteral("TestData"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString layout = folder + QStringLiteral("/fixture.txt");
    const auto touch = [&] {
        QFile file(layout);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    };
    ASSERT_TRUE(touch());
    // At 50 columns the insertion is refused, which gives a command that changes nothing. The file
    // must survive it and go only with the deletion that follows.
    f.grid->d.colmCnt = 50;
    EXPECT_EQ(f.editor().InsertTableColumns(1, 0), 0);
    EXPECT_TRUE(QFile::exists(layout)) << "nothing inserted, the file stays";
    f.grid->d.colmCnt = 4;
    EXPECT_EQ(f.editor().DeleteTableColumn(0), 1);
    EXPECT_FALSE(QFile::exists(layout));
}

} // namespace
