// The cross table's sheet: the cross settings page's logic from tables of
// cases, and the sheet on the cross fixture through the design view
// (pages, title, the page it opens on, OK with and without changes, the
// column log, undo).

#include "designer/props/crosslaunchers.h"
#include "designer/props/editpropsheet.h"
#include "designer/props/pages/common/columnpages.h"
#include "designer/props/pages/cross/crosspage.h"
#include "designer/props/pages/cross/crosssheetcopy.h"
#include "designer/props/pages/table/tablepages.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"
#include "designer/view/viewsettings.h"
#include "engine/crosstable/crossobj.h"
#include "engine/edit/formeditor.h"
#include "engine/table/design/tablesheet.h"
#include "tests/designer/props/sheetview.h"
#include "tests/support/editundo.h"
#include "tests/support/guiapp.h"
#include "tests/support/testpaths.h"
#include "ui/table/crosscsvdialog.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using crosspages::CrossPageLogic;
using crossdesign::CrossSheetState;

// Base state for the logic tests: 2 fixed columns, 1 repeat column and 1 title row. Skip rows and
// detail start row are the two limits for the title rows, which is why both are set here.
CrossSheetState stateWith(int skipRows = 5)
{
    CrossSheetState state;
    state.s.FixedColumns = 2;
    state.s.RepeatColumns = 1;
    state.s.TitleRows = 1;
    state.s.OutlineType = 1;
    state.dataSkipRows = skipRows;
    state.detailStartRow = 3;
    return state;
}

// ---------------------------------------------------------------- logic

TEST(CrossPage, LeavingChecksTitleRowsAndTheColumnSum)
{
    // An empty message means the page may be left. With source 0, 6 title rows exceed the 5 skip
    // rows; with source 1, 4 exceed the detail start row 3. In the last case 19 + 19 = 38 is over
    // 30.
    const struct {
        const char *name;
        int source, titleRows, fixed, repeat;
        const char *message;
    } cases[] = {
        {"within the limits", 0, 2, 2, 3, ""},
        {"title rows above the skip rows", 0, 6, 2, 3,
         "タイトル行数はデータスキップ行数より大きく設定が出来ません。\n"
         "「拡張機能」->「ﾃﾞｨｽﾄﾘﾋﾞｭｰﾀ設定」を確認ください"},
        {"title rows above the detail start", 1, 4, 2, 3,
         "タイトル行数は明細開始行より大きく設定が出来ません。\n"
         "「追加Csv設定」->「明細開始行」を確認ください"},
        {"19 and 19", 0, 1, 19, 19, "基本列数と固定列数の合計は30を超えられません"},
    };
    for (const auto &c : cases) {
        // The state is built anew for each case, because a Leave that succeeds writes into it.
        CrossSheetState state = stateWith();
        state.dataSource = c.source;
        CrossPageLogic logic;
        // Load copies the state into the page's values v. The tests change v, and Leave checks it
        // before writing it back.
        logic.Load(state);
        logic.v.titleRows = c.titleRows;
        logic.v.fixedColumns = c.fixed;
        logic.v.repeatColumns = c.repeat;
        const CrossSettings before = state.s;
        QString message;
        EXPECT_EQ(logic.Leave(state, &message), QString::fromUtf8(c.message).isEmpty()) << c.name;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.name;
        if (!message.isEmpty()) {  // nothing is written back
            // In the column sum case 19 fixed columns were asked for, and the state must still
            // hold 2.
            EXPECT_EQ(state.s.FixedColumns, before.FixedColumns) << c.name;
        }
    }
}

TEST(CrossPage, SplitColumnsAreStoredFromTheirText)
{
    using Columns = std::array<int, 10>;
    // The numbers are kept as typed, counted from 1, and unused places hold -1.
    EXPECT_EQ(CrossPageLogic::SplitColumnsOf(QStringLiteral("3,7,12")),
              (Columns{3, 7, 12, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(CrossPageLogic::SplitColumnsOf(QString()),
              (Columns{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    // The array has ten places, so the tenth number is kept and the 11 is dropped.
    EXPECT_EQ(CrossPageLogic::SplitColumnsOf(QStringLiteral("1,2,3,4,5,6,7,8,9,10,11"))[9], 10);
    // Writing the text stops at the first -1, so the 5 behind it does not appear.
    EXPECT_EQ(CrossPageLogic::SplitTextOf(Columns{3, 7, 12, -1, 5, -1, -1, -1, -1, -1}),
              QStringLiteral("3,7,12"));
    CrossSheetState state = stateWith();
    state.s.PageSepaClm = CrossPageLogic::SplitColumnsOf(QStringLiteral("4,8"));
    CrossPageLogic logic;
    logic.Load(state);
    // Stored split columns make Load choose mode 1, splitting by columns, without a separate
    // setting in the state.
    EXPECT_EQ(logic.v.splitMode, 1);
    // Splitting by the limiter clears the columns.
    logic.ChooseSplitMode(0);
    EXPECT_EQ(logic.v.judgeTitleRow, 1);
    // Leave accepts null for the message when the caller has no use for it.
    ASSERT_TRUE(logic.Leave(state, nullptr));
    EXPECT_EQ(state.s.PageSepaClm[0], -1);
}

TEST(CrossPage, TotalRowEntriesAreAddedDeletedAndSorted)
{
    CrossSheetState state = stateWith();
    CrossPageLogic logic;
    logic.Load(state);
    EXPECT_FALSE(logic.EntryControlsEnabled());
    logic.AddEntry();
    EXPECT_TRUE(logic.EntryControlsEnabled());
    // A new entry starts at column 1, counted from 1 on the page and from 0 once stored.
    EXPECT_EQ(logic.v.entries[0].column, 1);
    // Deleting the only entry leaves nothing selected.
    logic.DeleteEntry();
    EXPECT_TRUE(logic.v.entries.empty());
    EXPECT_FALSE(logic.EntryControlsEnabled());
    for (int column : {4, 2, 3}) {
        logic.AddEntry();
        // AddEntry selects what it added, so Selected() is the new entry here. The columns are
        // given out of order to show what Leave does with them.
        logic.Selected()->column = column;
        logic.Selected()->text = QStringLiteral("計%1").arg(column);
    }
    logic.AddEntry();
    logic.AddEntry();
    // Three entries and two blank ones make five, and there the limit is reached. The blanks are
    // then deleted from the end, since the last one added is selected.
    EXPECT_FALSE(logic.AddEnabled());
    logic.DeleteEntry();
    logic.DeleteEntry();
    ASSERT_TRUE(logic.Leave(state, nullptr));
    // Column 2 first, column 4 in its place; stored 0-based.
    EXPECT_EQ(state.s.sumRows[0].column, 1);
    // The order 4, 2, 3 is stored as 2, 4, 3: the smallest column moves to the front and 3 stays
    // behind 4, so this is not a full sort.
    EXPECT_EQ(state.s.sumRows[1].column, 3);
    EXPECT_EQ(state.s.sumRows[1].text, QStringLiteral("計4"));
    EXPECT_EQ(state.s.sumRows[2].column, 2);
    // The first place without an entry is marked with -1.
    EXPECT_EQ(state.s.sumRows[3].column, -1);
}

TEST(CrossPage, OnlyColumnOneTakesAGroupingLine)
{
    CrossSheetState state = stateWith();
    CrossPageLogic logic;
    logic.Load(state);
    logic.AddEntry();
    logic.SetGrouping(2, 3);
    // Kind and amount share one number: kind 2 stores the amount as negative, kind 1 as positive,
    // so 2 with 3 gives -3.
    EXPECT_EQ(logic.Selected()->mark, -3);
    logic.StepGroupingAmount(20);
    // The amount stops at 10 and keeps its sign: 3 + 20 is cut to 10 and stored as -10.
    EXPECT_EQ(logic.Selected()->mark, -10);
    logic.SetGrouping(0, 0);
    EXPECT_EQ(logic.Selected()->mark, CrossPageLogic::kReleased);
    logic.SetGrouping(1, 0);  // an empty amount becomes 1
    EXPECT_EQ(logic.Selected()->mark, 1);
    // Moving the entry from column 1 to column 2 clears its mark, and a later SetGrouping is
    // ignored instead of being kept for column 1.
    logic.StepEntryColumn(1);
    EXPECT_EQ(logic.Selected()->mark, 0);
    EXPECT_FALSE(logic.GroupingEnabled());
    logic.SetGrouping(1, 4);
    EXPECT_EQ(logic.Selected()->mark, 0);
}

TEST(CrossPage, SpinsKeepTheirBounds)
{
    CrossSheetState state = stateWith(3);
    CrossPageLogic logic;
    logic.Load(state);
    logic.StepFixedColumns(40);
    // Fixed and repeat columns together may not exceed 30. With 1 repeat column, 2 + 40 stops at
    // 29, and the repeat columns then have no room to grow.
    EXPECT_EQ(logic.v.fixedColumns, 29);
    logic.StepRepeatColumns(5);
    EXPECT_EQ(logic.v.repeatColumns, 1);
    logic.StepFixedColumns(-40);
    EXPECT_EQ(logic.v.fixedColumns, 1);
    // The upper limit lies in the state and not in the page's values, so the state is passed in.
    // Skip rows and detail start row are both 3 here, so 1 + 5 stops at 3.
    logic.StepTitleRows(5, state);
    EXPECT_EQ(logic.v.titleRows, 3);
    logic.StepJudgeTitleRow(9);
    EXPECT_EQ(logic.v.judgeTitleRow, 3);
    // Stepping stops at the limit silently, while typing a value above the title rows is refused
    // with a message and leaves the old value.
    EXPECT_EQ(logic.TypeJudgeTitleRow(4), QStringLiteral("ﾀｲﾄﾙ行数より大きい値は受け付けられません"));
    EXPECT_EQ(logic.v.judgeTitleRow, 3);
    logic.StepWiden(-3);
    EXPECT_EQ(logic.v.widen, 0);
    logic.StepLineMoveColumn(9);
    EXPECT_EQ(logic.v.lineMoveColumn, QStringLiteral("5"));
    // Switching the fold on fills in its gap, and keeping equal values together fills in its
    // column, so neither option starts without a value.
    logic.SetFold(true);
    EXPECT_EQ(logic.v.foldGap, QStringLiteral("20"));
    logic.SetKeepEqual(true);
    EXPECT_EQ(logic.v.judgeDetailColumn, QStringLiteral("1"));
}

TEST(CrossPage, LoadingFollowsTheSourceAndTheFrame)
{
    CrossSheetState state = stateWith();
    // The state asks for folding, but with OutlineType 0 the option is disabled and must load as
    // off.
    state.s.Orikaesi = 1;
    state.s.OutlineType = 0;
    state.s.GroupColumn = 2;
    CrossPageLogic logic;
    logic.Load(state);
    EXPECT_FALSE(logic.foldEnabled);
    EXPECT_FALSE(logic.v.fold);
    EXPECT_TRUE(logic.v.keepEqual);
    // The group column is stored from 0 and shown from 1, so 2 appears as 3. Having one is what
    // switches keepEqual on.
    EXPECT_EQ(logic.v.judgeDetailColumn, QStringLiteral("3"));
    // With source 1 the option is disabled and off although the group column is still in the
    // state. Loading again must also replace what the first Load left.
    state.dataSource = 1;
    logic.Load(state);
    EXPECT_FALSE(logic.keepEqualEnabled);
    EXPECT_FALSE(logic.v.keepEqual);
}

// ---------------------------------------------------------------- the sheet

// The cross fixture with the distributor's record text and skip rows given.
struct CrossView : testsupport::SheetView {
    QStringList messages;
    CClossTblObj *cross = nullptr;

    // The base class opens the fixture first. The constructor then writes a changed copy, opens
    // that as the form and looks the cross table up in it.
    explicit CrossView(const QByteArray &record = ",", int skipRows = 2)
        : testsupport::SheetView("crosstable/cross.qvf")
    {
        const QString copy = dir.filePath(QStringLiteral("cross.qvf"));
        QFile in(testsupport::DataPath("/crosstable/cross.qvf"));
        QByteArray bytes = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        // The pattern is tried with both line endings, and just the one the fixture uses matches.
        // The defaults keep the record "," and turn S1 into S2, which allows 2 title rows.
        bytes.replace("@Distribute\r\n,\r\nS1", "@Distribute\r\n" + record + "\r\nS" + QByteArray::number(skipRows));
        bytes.replace("@Distribute\n,\nS1", "@Distribute\n" + record + "\nS" + QByteArray::number(skipRows));
        QFile out(copy);
        opened = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
        // The file has to be closed before OpenForm reads it, or the last bytes might still be in
        // the buffer.
        out.close();
        opened = opened && engine.OpenForm(nullptr, copy) == 1;
        view.SetPaper();
        view.renderViewport();
        // The pointer is taken after OpenForm, since the objects belong to the form just opened.
        // It is also selected, because the property command works on the selection.
        cross = engine.FormCrossTable(0);
        if (cross)
            engine.Editor().Select(cross, 0);
        SetPageDialogHooksForTests([this](const QString &text) { messages << text; },
                                   [](const QString &) { return true; });
    }
    ~CrossView() { SetPageDialogHooksForTests({}, {}); }
    UndoHistory &history() { return engine.m_doc.m_undoHistory; }
    // Page code in front when the sheet last opened, taken before the test's work can switch
    // pages; -1 when there was none.
    int activeCode = -1;
    // Registers the work and opens the sheet at once. The work is done when this returns, so
    // callers can check the table straight afterwards.
    void open(std::function<void(CEditPropSheet &)> work)
    {
        onSheet([this, work](CEditPropSheet &sheet) {
            activeCode = sheet.ActivePage() ? sheet.ActivePage()->PageCode() : -1;
            work(sheet);
        });
        EXPECT_TRUE(view.RunCommand(32801));
    }
};

TEST(CrossSheet, OpensOnTheCrossPageAndOkWithoutChangesRecordsNothing)
{
    CrossView v;
    ASSERT_TRUE(v.opened);
    ASSERT_NE(v.cross, nullptr);
    const size_t entries = v.history().entries.size();
    const QString before = testsupport::FormTextOf(v.engine);
    v.open([](CEditPropSheet &sheet) { EXPECT_TRUE(sheet.PressOk()); });
    ASSERT_EQ(v.titles.size(), 1);
    EXPECT_EQ(v.titles[0], QStringLiteral("クロステーブルプロパティ"));
    ASSERT_GE(v.pages.size(), 7u);
    EXPECT_EQ(std::vector<int>(v.pages.begin(), v.pages.begin() + 3),
              (std::vector<int>{256, 308, 309}));
    EXPECT_EQ(v.activeCode, 25);
    // The undo history is compared as well as the text, because an empty step would leave the text
    // alone but cost the user an Undo.
    EXPECT_EQ(v.history().entries.size(), entries);
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
}

// The cross table's sheet shows the table's position page: measured from
// the paper's edge it shows the rulers' X and Y, and OK unchanged keeps the
// cross table where it was.
TEST(CrossSheet, ThePositionPageCountsTheViewsDisplayOffset)
{
    CrossView v;
    ASSERT_TRUE(v.opened);
    ASSERT_NE(v.cross, nullptr);
    const QString before = testsupport::FormTextOf(v.engine);
    // Opens the sheet, reads the three positions and presses OK, so every call also tests that
    // unchanged values are written back as they were. If an ASSERT fails inside, the list stays
    // empty and the size checks below report it.
    const auto shown = [&v] {
        QStringList texts;
        v.open([&texts](CEditPropSheet &sheet) {
            ASSERT_TRUE(sheet.SetActivePageByCode(22));
            auto *position = dynamic_cast<tablepages::CTablePosPropPage *>(sheet.Page(308));
            ASSERT_NE(position, nullptr);
            const tablepages::TablePosPageLogic::Fields &f = position->Logic().f;
            texts << f.x1 << f.y1 << QString::number(f.end1);
            EXPECT_TRUE(sheet.PressOk());
        });
        return texts;
    };
    const QStringList plain = shown();
    ASSERT_EQ(plain.size(), 3);
    designer::ViewSettings fromEdge;
    fromEdge.rulersFromPaperEdge = 1;
    v.view.setViewSettings(fromEdge);
    const QStringList offset = shown();
    v.view.setViewSettings(designer::ViewSettings{});
    ASSERT_EQ(offset.size(), 3);
    // With the rulers counted from the paper's edge, X, Y and the end position are each shown 50
    // higher, while the form text stays the same.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(offset[i].toInt(), plain[i].toInt() + 50) << i;
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
}

TEST(CrossSheet, TitleRowsSetOnThePageAreUndoneAtOnce)
{
    CrossView v;
    ASSERT_TRUE(v.opened);
    // Made before the sheet opens, so that it knows the form to which Undo has to return.
    testsupport::UndoRoundTrip undo(v.engine);
    v.open([](CEditPropSheet &sheet) {
        // A look at the page: NORVALE_GRAB_DIR=<folder> keeps its picture.
        if (qEnvironmentVariableIsSet("NORVALE_GRAB_DIR"))
            sheet.grab().save(qEnvironmentVariable("NORVALE_GRAB_DIR") + QStringLiteral("/cross-page.png"));
        auto *rows = sheet.ActivePage()->findChild<QSpinBox *>(QStringLiteral("1405"));
        ASSERT_NE(rows, nullptr);
        rows->setFocus();
        // One step up turns 1 title row into 2, just within the fixture's 2 skip rows, so OK
        // passes without a message.
        QTest::keyClick(rows, Qt::Key_Up);
        auto *gap = sheet.ActivePage()->findChild<QLineEdit *>(QStringLiteral("1424"));
        gap->setText(QStringLiteral("30"));
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_EQ(v.cross->s.TitleRows, 2);
    // The gap lands in the tail height, the line-move column stays.
    EXPECT_EQ(v.cross->s.Taile_High, 30);
    EXPECT_EQ(v.cross->s.SlideSetColm, -1);
    EXPECT_TRUE(v.messages.isEmpty()) << v.messages.join(u'|').toStdString();
    EXPECT_TRUE(undo.Check());
    // Check leaves the form undone, so the old single title row is back.
    EXPECT_EQ(v.cross->s.TitleRows, 1);
    // The sheet reopens on the cross page's code.
    v.open([](CEditPropSheet &sheet) { sheet.reject(); });
    EXPECT_EQ(v.activeCode, 25);
}

TEST(CrossSheet, TitleRowsAboveTheSkipRowsKeepThePage)
{
    // With 1 skip row, the 2 title rows set below are one too many.
    CrossView v(",", 1);
    ASSERT_TRUE(v.opened);
    v.open([](CEditPropSheet &sheet) {
        auto *rows = sheet.ActivePage()->findChild<QSpinBox *>(QStringLiteral("1405"));
        rows->setValue(2);
        EXPECT_FALSE(sheet.PressOk());
        // The refused OK left the sheet open, so it has to be closed here before the command can
        // return.
        sheet.reject();
    });
    ASSERT_EQ(v.messages.size(), 1);
    EXPECT_TRUE(v.messages[0].startsWith(QStringLiteral("タイトル行数はデータスキップ行数")));
    EXPECT_EQ(v.cross->s.TitleRows, 1);
}

TEST(CrossSheet, TheColumnLogRenumbersTheRecordText)
{
    const struct {
        const char *name;
        // The first number is 1 for a deletion and 0 for an insertion, the second is the column
        // counted from 0.
        tabledesign::ColumnLogEntry entry;
        const char *record;
        const char *expected;
    } cases[] = {
        {"deleting the third column", {1, 2}, "@T@(1)/@T@(3)/@T@(4)", "@T@(1)/@T@(3)"},
        {"inserting before the second", {0, 1}, "@T@(1)/@T@(4)", "@T@(1)/@T@(5)"},
    };
    for (const auto &c : cases) {
        CrossView v(QByteArray(c.record));
        ASSERT_TRUE(v.opened);
        // Makes sure the record text was put into the form copy, otherwise the renumbering below
        // would be tested on the wrong text.
        ASSERT_EQ(v.engine.m_doc.data.m_strDistHeader, QString::fromUtf8(c.record)) << c.name;
        v.open([&](CEditPropSheet &sheet) {
            // The entry goes straight into the log, in place of a column edit on a page. OK then
            // rewrites the record: deleting column 3 removes its reference and turns 4 into 3,
            // inserting before column 2 turns 4 into 5 and leaves 1.
            sheet.Columns().table.columnLog.push_back(c.entry);
            EXPECT_TRUE(sheet.PressOk());
        });
        EXPECT_EQ(v.engine.m_doc.data.m_strDistHeader, QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(CrossSheet, TablePagesValuesReachTheCrossTable)
{
    CrossView v;
    ASSERT_TRUE(v.opened);
    testsupport::UndoRoundTrip undo(v.engine);
    v.open([](CEditPropSheet &sheet) {
        // A reference into the sheet's working copy, so these changes stand for edits on the table
        // pages and reach the cross table with OK.
        tabledesign::TableSheetCopy &table = sheet.Columns().table;
        EXPECT_EQ(table.printType, 11);
        table.s.Keisendot += 2;
        table.s.NGyoCnt = {3, 1, 9};  // the line page's band choice 3
        table.s.titleTexts[0] = QStringLiteral("地域");
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_EQ(v.cross->s.Keisendot, 5);
    EXPECT_EQ(v.cross->s.txt[0], QStringLiteral("地域"));
    // The three numbers are looked for in the block's text, in the order given above.
    EXPECT_TRUE(CrossBlockText(v.cross->s).contains(QStringLiteral("!\"NGyoCnt\",3,1,9")));
    EXPECT_TRUE(undo.Check());
}

// ---------------------------------------------------------------- a new sub table

TEST(CrossSheet, ANewSubTableIsSetUpFromItsCsvOrTakenAway)
{
    for (const bool accept : {false, true}) {
        CrossView v;
        ASSERT_TRUE(v.opened);
        const QString csv = v.dir.filePath(QStringLiteral("sub.csv"));
        {
            // The inner block closes the file before the dialog loads it.
            QFile f(csv);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Two leading columns followed by the pair 売上, 数量 four times: from this header the new
            // table must get 2 fixed columns, 2 repeat columns and 1 title row.
            f.write("地区,支店,売上,数量,売上,数量,売上,数量,売上,数量\n");
            for (int r = 0; r < 5; ++r)
                f.write("東,本店,1,2,3,4,5,6,7,8\n");
        }
        const size_t before = v.engine.FormObjects().pointers().size();
        // Stands in for showing the dialog. It either cancels or loads the file and accepts, and
        // its result decides whether the new object stays.
        SetCrossCsvDialogRunnerForTests([&](CSelectClossCsvDlg &dialog) {
            if (!accept)
                return int(QDialog::Rejected);
            dialog.LoadFile(csv);
            dialog.accept();
            return dialog.result();
        });
        v.engine.Editor().CreateObjectOfShape(kKindCrossTable, POINT{300, -1500});
        v.view.OpenPropertySheet(0, true);
        // The runner refers to accept and csv of this round, so it is removed before they go out
        // of scope.
        SetCrossCsvDialogRunnerForTests({});
        CClossTblObj *sub = v.engine.FormCrossTable(1);
        if (!accept) {
            EXPECT_EQ(sub, nullptr);
            // Cancelling must remove the object itself and not just hide it from the cross table
            // lookup, so the object count is compared too.
            EXPECT_EQ(v.engine.FormObjects().pointers().size(), before);
            continue;
        }
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->s.FixedColumns, 2);
        EXPECT_EQ(sub->s.RepeatColumns, 2);
        EXPECT_EQ(sub->s.TitleRows, 1);
        EXPECT_TRUE(QFile::exists(v.dir.filePath(QStringLiteral("TestData/cross_@2@.csv"))));
        // Its sheet names it the sub table.
        v.engine.Editor().Select(sub, 0);
        v.open([](CEditPropSheet &sheet) { sheet.reject(); });
        EXPECT_EQ(v.titles.back(), QStringLiteral("サブ＿クロステーブルプロパティ"));
    }
}

} // namespace

namespace {

TEST(CrossSheet, ADataControlEntryReachesTheCrossTable)
{
    CrossView v;
    ASSERT_TRUE(v.opened);
    const size_t before = v.cross->s.Cntrol.size();
    v.open([](CEditPropSheet &sheet) {
        ASSERT_TRUE(sheet.SetActivePageByCode(6));
        // The cross table's sheet uses the same control page as the table and the grid, so the
        // cast goes to the shared class.
        auto *page = dynamic_cast<commonpages::CComnCntrlPropPage *>(sheet.ActivePage());
        ASSERT_NE(page, nullptr);
        auto *add = page->findChild<QPushButton *>(QStringLiteral("add"));
        ASSERT_NE(add, nullptr);
        add->click();
        // The new entry is left as AddEntry's button made it, so its starting values alone have to
        // pass the page's checks without a message.
        EXPECT_TRUE(sheet.PressOk());
    });
    EXPECT_EQ(v.cross->s.Cntrol.size(), before + 1);
    EXPECT_TRUE(v.messages.isEmpty()) << v.messages.join(u'|').toStdString();
}

} // namespace
