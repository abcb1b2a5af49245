// The data-connection pane: its list for the form's data (columns, titles,
// item names, tags), the buttons it offers, the column selection and its
// drag, double clicks cycling the bound tags, the search and F3, the skip
// rows and the open-data keys with their recording hooks.

#include "engine/edit/dropbinding.h"
#include "tests/support/eventually.h"
#include "tests/support/guiapp.h"
#include "ui/data/districonnect.h"
#include "ui/data/districonnectheader.h"
#include "ui/data/headerrows.h"

#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace datalink;

// Sample data with five columns, of which 2 has one tag and 5 has two. The field largest is the
// highest number of tags on one column and decides how many tag rows the list gets; it is set by
// hand here, so it must be kept in step with the entries. Two titles for five columns leave three
// without one.
LinkSource fiveColumns()
{
    LinkSource s;
    s.testDataKind = 2;
    s.entries = {{2, "Code"}, {5, "Name(3)"}, {5, "Name(5)"}};
    s.largest = 2;
    s.items = {"A-01", "ペン", "8", "80", "640"};
    s.titles = {"品番", "品名"};
    return s;
}

TEST(DataLinkList, FiveColumnsWithTags)
{
    DataLinkList list;
    EXPECT_TRUE(list.Refresh(fiveColumns()));
    EXPECT_EQ(list.caption(), QStringLiteral("ＣＳＶデータつなぎ情報"));
    // Column 0 is kept for the row headings, so the data columns count from 1: 5 + 1 = 6. The rows
    // are the title, the item name and two tag rows, 2 + 2 = 4.
    EXPECT_EQ(list.listColumns(), 6);
    EXPECT_EQ(list.listRows(), 4);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(list.cellText(0, n), QStringLiteral("%1列").arg(n));
    EXPECT_EQ(list.cellText(1, 2), QStringLiteral("ペン"));
    EXPECT_EQ(list.cellText(2, 2), QStringLiteral("Code"));
    EXPECT_EQ(list.cellText(2, 5), QStringLiteral("Name(3)"));
    EXPECT_EQ(list.cellText(3, 5), QStringLiteral("Name(5)"));
    // Column 2 has a single tag, so its second tag row stays empty.
    EXPECT_EQ(list.cellText(3, 2), QString());
    // Two skipped rows: the titles, the missing ones empty.
    LinkSource skipped = fiveColumns();
    // With skipped rows the heading row takes its text from the titles instead of the column
    // numbers, and the header button is offered.
    skipped.skipRows = 2;
    list.Refresh(skipped);
    EXPECT_EQ(list.cellText(0, 1), QStringLiteral("品番"));
    EXPECT_EQ(list.cellText(0, 3), QString());
    EXPECT_TRUE(list.buttons().headerInfo);
    // Vertical: T + 3 columns, C rows.
    list.SetVertical(true);
    list.Refresh(fiveColumns());
    EXPECT_EQ(list.listColumns(), 5);
    EXPECT_EQ(list.listRows(), 5);
    // Turned, a data column becomes a row counted from 1 and the tags follow from column 3, so
    // cell (4, 3) is the first tag of data column 5. The lookup by dataColumnAt must follow the
    // same turn.
    EXPECT_EQ(list.cellText(4, 3), QStringLiteral("Name(3)"));
    EXPECT_EQ(list.cellText(1, 2), QStringLiteral("ペン"));
    EXPECT_EQ(list.dataColumnAt(4, 3), 5);
}

TEST(DataLinkList, ButtonsByDataAndControlFormType)
{
    struct Case {
        int type;
        bool open, skip;
    };
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, false},
                         Case{3, true, true}}) {
        // With no test data Refresh returns false and the list shrinks to the heading column and
        // two rows. The form type alone then decides the buttons: types 1 to 3 may open data, and
        // type 3 may also skip rows.
        LinkSource s;
        s.controlFormType = c.type;
        DataLinkList list;
        EXPECT_FALSE(list.Refresh(s));
        EXPECT_EQ(list.buttons().open, c.open) << c.type;
        EXPECT_EQ(list.buttons().skipRows, c.skip) << c.type;
        EXPECT_FALSE(list.buttons().search);
        EXPECT_EQ(list.listColumns(), 1);
        EXPECT_EQ(list.listRows(), 2);
    }
    LinkSource db;
    db.testDataKind = 3;
    // A database reference is split at the dot: "orders.id" shows the table in row 0 and the field
    // in row 1. Short names are numbered by position, so the empty record still uses up number 2.
    db.dbReferences = {"orders.id", "", "items.name"};
    db.items = {"x", "y", "z"};
    DataLinkList list;
    list.Refresh(db);
    EXPECT_EQ(list.caption(), QStringLiteral("ＤＢデータつなぎ情報"));
    EXPECT_EQ(list.cellText(0, 1), QStringLiteral("orders"));
    EXPECT_EQ(list.cellText(1, 3), QStringLiteral("name"));
    // The second table record has an empty name: Table01 and Table03.
    ASSERT_EQ(list.tableShortNames().size(), 3u);
    EXPECT_EQ(list.GetTableShortName("orders"), QStringLiteral("Table01"));
    EXPECT_EQ(list.GetTableShortName("items"), QStringLiteral("Table03"));
}

TEST(DataLinkList, SelectionCyclingAndNames)
{
    DataLinkList list;
    list.Refresh(fiveColumns());
    // The arguments are the column, Ctrl and Shift. Ctrl adds column 5 and makes it the anchor;
    // Shift then adds the run from the anchor, 5 down to 2, behind column 1, so the order of
    // selection is kept and not sorted.
    EXPECT_TRUE(list.Click(1, false, false));
    EXPECT_TRUE(list.Click(5, true, false));
    EXPECT_EQ(list.anchor(), 5);
    EXPECT_TRUE(list.Click(2, false, true));
    EXPECT_EQ(list.selection(), (std::vector<int>{1, 5, 4, 3, 2}));
    // Ctrl on a selected column takes it out, and the false result tells the caller that the
    // column is no longer selected.
    EXPECT_FALSE(list.Click(4, true, false));
    EXPECT_EQ(list.selection(), (std::vector<int>{1, 5, 3, 2}));

    // Column 5 has two tags, so the third double click is back at the first. A column without tags
    // gives an empty text.
    EXPECT_EQ(list.DoubleClick(5), QStringLiteral("Name(3)"));
    EXPECT_EQ(list.DoubleClick(5), QStringLiteral("Name(5)"));
    EXPECT_EQ(list.DoubleClick(5), QStringLiteral("Name(3)"));
    EXPECT_EQ(list.StatusText(5), QStringLiteral("5列目 <E> : 640"));
    EXPECT_EQ(list.DoubleClick(1), QString());

    // Column letters have no zero digit, so Z is followed by AA. The two-letter names end at 26 +
    // 26 * 26 = 702, and 703 starts with AAA. Numbers outside 1 to 16384 give an empty name.
    const std::pair<int, const char *> names[] = {{0, ""},     {1, "A"},      {26, "Z"},
                                                  {27, "AA"},  {702, "ZZ"},   {703, "AAA"},
                                                  {16384, "XFD"}, {16385, ""}};
    for (const auto &[n, name] : names)
        EXPECT_EQ(ExcelColumnName(n), QString::fromLatin1(name)) << n;
}

TEST(DataLinkList, SearchAndCandidates)
{
    LinkSource s = fiveColumns();
    // Two entries each on columns 3 and 5 keep the highest count at 2, so largest still fits these
    // entries.
    s.entries = {{1, "Name(1)"}, {3, "MyName"}, {3, "@T@(2)"}, {5, "Name(3)"}, {5, "Name(5)"}};
    DataLinkList list;
    list.Refresh(s);
    // With true, "Name" matches the tag "Name(1)"; with false the tag must match as a whole, and
    // no entry is plain "Name". The failed search also takes the highlight off the earlier hit.
    EXPECT_TRUE(list.FindTag("Name", true));
    EXPECT_EQ(list.hitColumn(), 1);
    EXPECT_FALSE(list.FindTag("Name", false));
    EXPECT_FALSE(list.highlighted());
    // F3 before any search: the empty exact item-name search finds nothing.
    EXPECT_FALSE(list.RepeatSearch());
    EXPECT_TRUE(list.RunSearch({QStringLiteral("ペン"), false, 0}));
    EXPECT_EQ(list.hitColumn(), 2);
    EXPECT_EQ(list.hitRow(), 1);
    // For tags the number in brackets is cut off and repeats are merged, so Name(1), Name(3) and
    // Name(5) give one "Name"; "@T@(2)" is left out.
    EXPECT_EQ(SearchCandidates(list, 1, {}), (QStringList{"Name", "MyName"}));
    // For item names the history comes first, followed by the names of the columns that have a
    // tag, here 1, 3 and 5.
    EXPECT_EQ(SearchCandidates(list, 0, {"h"}), (QStringList{"h", "A-01", "8", "640"}));

    QStringList history;
    // The history keeps ten texts with the newest in front, so t0 and t1 drop out. "T5" then
    // replaces "t5", because case is ignored in the comparison, and the size stays 10.
    for (int i = 0; i < 12; ++i)
        history = UpdateSearchHistory(history, QStringLiteral("t%1").arg(i));
    EXPECT_EQ(history.size(), 10);
    history = UpdateSearchHistory(history, QStringLiteral("T5"));
    EXPECT_EQ(history.front(), QStringLiteral("T5"));
    EXPECT_EQ(history.size(), 10);
    EXPECT_EQ(history.count(QStringLiteral("t5")), 0);
}

TEST(DataLinkList, ControlsFollowTheBands)
{
    ButtonStates b;
    b.headerInfo = true;
    // The buttons stand in bands 30 wide on both sides, and the list gets what is left: 600 - 2 *
    // 30 = 540 wide and 120 - 2 * 5 = 110 high.
    PaneLayout p = ArrangeControls(600, 120, false, b, true, 4, 0, 1);
    EXPECT_EQ(p.list, QRect(30, 5, 540, 110));
    EXPECT_EQ(p.skipRows.topLeft(), QPoint(3, 63));
    EXPECT_EQ(p.addedCsv.topLeft(), QPoint(575, 63));
    // A lower pane has room for fewer buttons in a band, so more bands are used: two on each side
    // at height 80, three at height 50, where the open button moves to the third band at 60 + 3.
    p = ArrangeControls(600, 80, false, b, true, 4, 0, 1);
    EXPECT_EQ(p.list, QRect(60, 5, 480, 70));
    p = ArrangeControls(600, 50, false, b, true, 4, 0, 1);
    EXPECT_EQ(p.list, QRect(90, 5, 420, 40));
    EXPECT_EQ(p.open.topLeft(), QPoint(63, 3));
    // Upright, the bands lie above and below the list: 400 - 2 * 30 = 340 high, and the lower
    // buttons start at 400 - 25 = 375.
    p = ArrangeControls(200, 400, true, b, true, 0, 0, 0);
    EXPECT_EQ(p.list, QRect(5, 30, 195, 340));
    EXPECT_EQ(p.unbind.topLeft(), QPoint(3, 375));
}

TEST(DataLinkPane, DragsSkipRowsAndOpenKeys)
{
    CDistriConnect pane;
    pane.resize(600, 150);
    pane.show();
    QTemporaryDir dir;
    // The data file is looked for in the folder TestData beside the form, under the form's own
    // base name: f.qvf leads to TestData/f.tsv. It must exist before the open button is used
    // further down.
    ASSERT_TRUE(QDir(dir.path()).mkdir("TestData"));
    QFile tsv(dir.filePath("TestData/f.tsv"));
    ASSERT_TRUE(tsv.open(QIODevice::WriteOnly));
    tsv.write("a\tb\n");
    tsv.close();
    LinkSource s = fiveColumns();
    s.formPath = dir.filePath("f.qvf");
    EXPECT_EQ(pane.SetLinkData(s), 1);
    EXPECT_EQ(pane.model()->data(pane.model()->index(0, 1), Qt::BackgroundRole).value<QColor>(),
              QColor(51, 51, 102));
    EXPECT_EQ(pane.model()->data(pane.model()->index(1, 1), Qt::BackgroundRole).value<QColor>(),
              QColor(85, 85, 136));

    // A press on column 2 then Ctrl on 4: the drag carries both.
    EXPECT_TRUE(pane.PressCell(0, 2, {}));
    EXPECT_TRUE(pane.PressCell(1, 4, Qt::ControlModifier));
    // The test takes ownership of the returned mime data. Its payload is read back with the parser
    // from DropBinding, so a change of format on one side alone fails here.
    std::unique_ptr<QMimeData> mime(pane.MimeForDrag(1));
    int kind = 0;
    std::vector<int> columns;
    QString error;
    ASSERT_TRUE(DropBinding::ParseColumnDrag(
        QString::fromUtf8(mime->data(QString::fromLatin1(kDragMimeType))), &kind, &columns,
        &error));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(columns, (std::vector<int>{2, 4}));
    EXPECT_EQ(mime->text(), QStringLiteral("2列"));
    // The number given to MimeForDrag travels in the payload as the kind, so the receiver can tell
    // the two drags apart.
    std::unique_ptr<QMimeData> unbind(pane.MimeForDrag(2));
    ASSERT_TRUE(DropBinding::ParseColumnDrag(
        QString::fromUtf8(unbind->data(QString::fromLatin1(kDragMimeType))), &kind, &columns,
        &error));
    EXPECT_EQ(kind, 2);

    // Double clicks: the tag selected and the status text.
    QStringList tags, status;
    // The hooks are the pane's way out to its frame; the test replaces them with recorders, and
    // none of them changes the pane's own data.
    pane.hooks.selectTag = [&](const QString &t) { tags << t; };
    pane.hooks.statusText = [&](const QString &t) { status << t; };
    pane.DoubleClickCell(0, 5);
    pane.DoubleClickCell(0, 5);
    EXPECT_EQ(tags, (QStringList{"Name(3)", "Name(5)"}));
    EXPECT_EQ(status.back(), QStringLiteral("5列目 <E> : 640"));

    // Skip rows: asked, then set; with rows skipped, the question stops it.
    std::vector<int> set;
    pane.hooks.setSkipRows = [&](int n) { set.push_back(n); };
    // An empty optional would mean that the question was cancelled; here the first question
    // answers 2 rows and the later one yes.
    pane.hooks.askSkipRows = [] { return std::optional<int>(2); };
    QStringList asked;
    pane.hooks.askYesNo = [&](const QString &t) {
        asked << t;
        return std::optional<bool>(true);
    };
    pane.skipButton()->click();
    // The hook has merely recorded the 2, so the skipped rows are set by giving the pane new link
    // data. Now the click asks to stop skipping, and yes sends 0.
    s.skipRows = 3;
    pane.SetLinkData(s);
    pane.skipButton()->click();
    EXPECT_EQ(set, (std::vector<int>{2, 0}));
    EXPECT_EQ(asked, QStringList{QStringLiteral("ＣＳＶ 3 行スキップ機能を止めますか")});

    // The open button: Ctrl the editor, Shift and Alt the desktop's
    // handler, none the choice (Cancel: nothing). The ".tsv" is found.
    QStringList edited, opened;
    int chosen = 0;
    Qt::KeyboardModifiers keys;
    // The modifiers are read through a hook when the button is clicked, so the loop can change
    // them between clicks without real key presses.
    pane.hooks.keys = [&] { return keys; };
    pane.hooks.editInCsvEditor = [&](const QString &p) { edited << p; };
    pane.hooks.openWithHandler = [&](const QString &p) {
        opened << p;
        return true;
    };
    pane.hooks.chooseTool = [&] {
        ++chosen;
        return std::optional<int>();
    };
    for (Qt::KeyboardModifiers k : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                    Qt::KeyboardModifiers(Qt::ShiftModifier),
                                    Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers()}) {
        keys = k;
        pane.openButton()->click();
    }
    // Four clicks give one call to the editor, two to the handler for Shift and Alt, and one
    // choice, whose empty answer opens nothing more.
    EXPECT_EQ(edited, QStringList{dir.filePath("TestData/f.tsv")});
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(chosen, 1);

    // F3 repeats the last search: the hit cell turns red.
    pane.list().lastSearch = {QStringLiteral("Code"), false, 1};
    QTest::keyClick(pane.listView(), Qt::Key_F3);
    EXPECT_TRUE(pane.list().highlighted());
    EXPECT_EQ(pane.model()->data(pane.model()->index(2, 2), Qt::BackgroundRole).value<QColor>(),
              QColor(255, 0, 0));

    // The search button: the dialog's search runs; Cancel keeps the last one.
    pane.hooks.askSearch = [](const DataLinkList::Search &) {
        return std::optional<DataLinkList::Search>({QStringLiteral("Name"), true, 1});
    };
    pane.searchButton()->click();
    EXPECT_EQ(pane.list().hitColumn(), 5);
    pane.hooks.askSearch = [](const DataLinkList::Search &) {
        return std::optional<DataLinkList::Search>();
    };
    pane.searchButton()->click();
    EXPECT_EQ(pane.list().lastSearch.text, QStringLiteral("Name"));
    // Only item-name searches go into the history, newest first.
    EXPECT_TRUE(pane.searchHistory.isEmpty());
    // "a-01" differs from "A-01" in case alone, so it takes the older entry's place at the front
    // and two texts remain. The tag search for "Name" before it left no trace.
    for (const char *text : {"A-01", "ペン", "a-01"}) {
        pane.hooks.askSearch = [text](const DataLinkList::Search &) {
            return std::optional<DataLinkList::Search>({QString::fromUtf8(text), false, 0});
        };
        pane.searchButton()->click();
    }
    EXPECT_EQ(pane.searchHistory, (QStringList{"a-01", "ペン"}));
    // The view's tag search marks the tag's cell in the pane.
    EXPECT_TRUE(pane.FindTag(QStringLiteral("Name(5)"), false));
    EXPECT_EQ(pane.list().hitRow(), 3);
    EXPECT_EQ(pane.list().hitColumn(), 5);

    // Docked at a side the list runs down the pane.
    pane.SetDockArea(Qt::LeftDockWidgetArea);
    EXPECT_TRUE(pane.list().vertical());
    EXPECT_EQ(pane.model()->columnCount(), 5);
    pane.SetDockArea(Qt::BottomDockWidgetArea);
    EXPECT_FALSE(pane.list().vertical());
}

TEST(HeaderRows, RowsSelectionAndDetailStart)
{
    using namespace headerrows;
    Source main;
    main.skipRows = 3;
    main.fixedRows = {{"a", "b", "c", "d", "e"}, {"f"}, {"g"}};
    EXPECT_EQ(Caption(main), QStringLiteral("ヘッダー情報"));
    // The main CSV lists its skipped rows. Cells beyond the given data are empty, so short rows
    // need no padding.
    EXPECT_EQ(RowCount(main), 3);
    EXPECT_EQ(Cell(main, 0, 4), QStringLiteral("e"));
    EXPECT_EQ(Cell(main, 0, 5), QString());
    EXPECT_FALSE(OffersDetailStart(main));
    Source added;
    added.csvNumber = 1;
    EXPECT_EQ(Caption(added), QStringLiteral("サブCSVファイル情報"));
    EXPECT_EQ(RowCount(added), 100) << "never set: 999 rows, 100 shown";

    Selection selection;
    // The arguments are the row, the column, Ctrl and Shift. A Shift click stretches a block from
    // the anchor downwards: (1, 1) to (2, 3) is 2 rows by 3 columns, 6 cells. Ctrl on a selected
    // cell takes it out and returns false.
    EXPECT_TRUE(selection.Click(1, 1, false, false));
    EXPECT_TRUE(selection.Click(0, 3, false, true)) << "above the anchor: unchanged";
    EXPECT_EQ(selection.cells().size(), 1u);
    EXPECT_TRUE(selection.Click(2, 3, false, true));
    ASSERT_EQ(selection.cells().size(), 6u);
    EXPECT_EQ(selection.cells().back(), (SelectedCell{2, 3, 1}));
    EXPECT_FALSE(selection.Click(2, 3, true, false));
    EXPECT_EQ(selection.cells().size(), 5u);

    // "更新": a cross-tab form with a second cross table takes 2..100 only.
    Source cross = added;
    cross.layoutMode = 4;
    cross.secondCrossTable = true;
    EXPECT_TRUE(OffersDetailStart(cross));
    for (int refused : {1, 101, 1000}) {
        const DetailStartResult r = ApplyDetailStart(cross, refused);
        EXPECT_FALSE(r.headerRows) << refused;
        EXPECT_EQ(r.message, DetailStartRangeMessage());
    }
    // The number typed is the first detail row, so the header rows are one fewer: 5 gives 4.
    // Without a second cross table 101 is accepted too, giving 100.
    EXPECT_EQ(ApplyDetailStart(cross, 5).headerRows, 4);
    EXPECT_EQ(ApplyDetailStart(added, 101).headerRows, 100);
    // For a plain added CSV a value out of range is refused without a message, so the caller has
    // to look at headerRows and not at the text.
    const DetailStartResult silent = ApplyDetailStart(added, 1000);
    EXPECT_FALSE(silent.headerRows);
    EXPECT_TRUE(silent.message.isEmpty());
    EXPECT_FALSE(ApplyDetailStart(added, 0).headerRows);
}

TEST(HeaderRows, TheWindowGoesBesideThePaneByTheDockLayout)
{
    const QRect screen(0, 0, 2000, 2000);
    const QRect pane(600, 800, 800, 300);
    const QSize window(400, 250);
    struct Case {
        int mode;
        QPoint at;
    };
    // The positions follow from the pane at (600, 800), 800 by 300, and a window of 400 by 250.
    // Right edges aligned give x = 600 + 800 - 400 = 1000; above is y = 800 - 250 = 550, below 800
    // + 300 = 1100. To the left is x = 600 - 400 = 200, to the right 600 + 800 = 1400.
    const Case cases[] = {
        {0, {1000, 550}},  // above, right edges aligned
        {1, {1000, 550}},
        {2, {1000, 1100}}, // below, right edges aligned
        {3, {1000, 1100}},
        {4, {200, 800}},   // left, top edges aligned
        {7, {200, 800}},
        {5, {1400, 800}},  // right, top edges aligned
        {6, {1400, 800}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(headerrows::PlaceBesidePane(pane, window, c.mode, screen), c.at)
            << "mode " << c.mode;
    // Not wholly on the screen: centred on it.
    const QRect bottom(0, 1800, 2000, 200);
    // Below this pane the window would start at y = 2000, off the screen, so it goes to the
    // centre: (2000 - 400) / 2 = 800 and (2000 - 250) / 2 = 875. Above it there is room, and the
    // normal rule holds.
    EXPECT_EQ(headerrows::PlaceBesidePane(bottom, window, 2, screen), QPoint(800, 875));
    EXPECT_EQ(headerrows::PlaceBesidePane(bottom, window, 0, screen), QPoint(1600, 1550));
    EXPECT_EQ(headerrows::PlaceBesidePane(QRect(0, 0, 300, 2000), window, 4, screen),
              QPoint(800, 875));
}

TEST(HeaderRows, TheWindowFromThePaneListsSelectsAndUpdates)
{
    CDistriConnect pane;
    LinkSource s = fiveColumns();
    s.skipRows = 3;
    s.addCsvCount = 1;
    pane.SetLinkData(s);
    // The pane is not shown in this test, so isVisible would be false for its buttons in any case;
    // isHidden tells whether the pane itself hid them.
    EXPECT_FALSE(pane.headerButton()->isHidden());
    EXPECT_FALSE(pane.addedCsvButton()->isHidden());
    // The window asks for its rows by the CSV number, which the source hands back; the caption and
    // the row count depend on it.
    pane.hooks.headerSource = [](int csv) {
        headerrows::Source source;
        source.csvNumber = csv;
        source.skipRows = 3;
        source.headerRows = 2;
        source.layoutMode = 4;
        source.secondCrossTable = true;
        source.secondCrossRows = 4;
        source.fixedRows = {{"a", "b", "c", "d", "e"}, {"f"}, {"g"}};
        return source;
    };
    std::vector<int> set;
    pane.hooks.setAddedHeaderRows = [&](int rows) { set.push_back(rows); };
    pane.headerButton()->click();
    ASSERT_NE(pane.infoWindow(), nullptr);
    CDistriConnectHeader *info = pane.infoWindow();
    EXPECT_EQ(info->windowTitle(), QStringLiteral("ヘッダー情報"));
    EXPECT_EQ(info->model()->rowCount(), 3);
    // Model column 0 is the row heading, so the fifth value "e" is at index 5, although it is at 4
    // in the source.
    EXPECT_EQ(info->model()->data(info->model()->index(0, 5), Qt::DisplayRole).toString(), "e");
    EXPECT_TRUE(info->PressCell(0, 1, {}));
    // The Shift click stretches the block from (0, 1) to (1, 2), 2 by 2 cells, which is the 4 the
    // parser must find.
    EXPECT_TRUE(info->PressCell(1, 2, Qt::ShiftModifier));
    std::unique_ptr<QMimeData> mime(info->MimeForDrag());
    std::vector<DropBinding::HeaderCell> cells;
    QString error;
    ASSERT_TRUE(DropBinding::ParseHeaderDrag(
        QString::fromUtf8(mime->data(QString::fromLatin1(kHeaderDragMimeType))), &cells, &error));
    EXPECT_EQ(cells.size(), 4u);
    EXPECT_EQ(info->model()->data(info->model()->index(0, 1), Qt::BackgroundRole).value<QColor>(),
              QColor(255, 0, 0));

    // The added CSV's window replaces it; "更新" refuses 1 with the message.
    pane.addedCsvButton()->click();
    // The pointer must be fetched again, because the earlier window has been replaced and the old
    // pointer no longer stands for the open one.
    info = pane.infoWindow();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(pane.headerButton()->isChecked());
    EXPECT_EQ(info->windowTitle(), QStringLiteral("サブCSVファイル情報"));
    // Two header rows mean that the details start in row 3. The same sum runs backwards on
    // updating, where 6 is handed on as 5 header rows.
    EXPECT_EQ(info->detailStart()->value(), 3);
    QStringList told;
    info->hooks.showMessage = [&](const QString &t) { told << t; };
    info->detailStart()->setValue(1);
    EXPECT_TRUE(info->updateButton()->isVisibleTo(info));
    info->OnUpdate();
    EXPECT_EQ(told, QStringList{headerrows::DetailStartRangeMessage()});
    // A refused value is put back to the current start row, so the field does not keep showing a
    // number that was not applied.
    EXPECT_EQ(info->detailStart()->value(), 3);
    info->detailStart()->setValue(6);
    info->OnUpdate();
    EXPECT_EQ(set, std::vector<int>{5});
    // Timer 136 reads the rows again once the view has reloaded the data;
    // the typed start row stays.
    EXPECT_TRUE(info->refillTimer()->isActive());
    EXPECT_EQ(info->refillTimer()->interval(), 100);
    // The new source is in place before the events run again. The timer can fire only in the wait
    // below, so the refill is certain to read these five rows.
    pane.hooks.headerSource = [](int csv) {
        headerrows::Source source;
        source.csvNumber = csv;
        source.headerRows = 5;
        source.fixedRows = {{"h1"}, {"h2"}, {"h3"}, {"h4"}, {"h5"}};
        return source;
    };
    EXPECT_EVENTUALLY(!info->refillTimer()->isActive());
    EXPECT_EQ(info->model()->rowCount(), 5);
    EXPECT_EQ(info->model()->data(info->model()->index(4, 1), Qt::DisplayRole).toString(), "h5");
    EXPECT_EQ(info->detailStart()->value(), 6);
    pane.CloseChildWindow();
    EXPECT_EQ(pane.infoWindow(), nullptr);
}

// A cross-tab form: the cross table's own heading rows (the last skipped
// rows) are grey with white text, and the second CSV's window tells when
// the second cross table got no rows, each time it lists its rows.
TEST(HeaderRows, CrossTabHeadingRowsAreGreyAndASecondTableWithoutRowsIsToldOf)
{
    using namespace headerrows;
    Source main;
    main.skipRows = 5;
    main.layoutMode = 4;
    main.crossHeadingRows = 2;
    main.fixedRows = {{"t1"}, {"t2"}, {"t3"}, {"h1"}, {"h2"}};
    struct Case {
        int layoutMode, csvNumber, row;
        bool grey;
    };
    // With 5 skipped rows and 2 heading rows the grey ones are 5 - 2 = 3 and 4; row 5 is already
    // past them. Another layout or the added CSV has none.
    const Case cases[] = {
        {4, 0, 2, false}, {4, 0, 3, true}, {4, 0, 4, true}, {4, 0, 5, false},
        {0, 0, 4, false}, {4, 1, 4, false},
    };
    for (const Case &c : cases) {
        Source s = main;
        s.layoutMode = c.layoutMode;
        s.csvNumber = c.csvNumber;
        // The added CSV counts its rows by headerRows. With 5 of them row 4 exists there too, so
        // its false comes from the CSV number and not from a missing row.
        s.headerRows = 5;
        EXPECT_EQ(IsCrossHeadingRow(s, c.row), c.grey)
            << "layout " << c.layoutMode << " csv " << c.csvNumber << " row " << c.row;
    }

    CDistriConnectHeader window;
    QStringList told;
    window.hooks.showMessage = [&](const QString &t) { told << t; };
    window.SetSource(main);
    HeaderRowsModel *model = window.model();
    const auto colour = [&](int row, int column, int role) {
        return model->data(model->index(row, column), role).value<QColor>();
    };
    EXPECT_EQ(colour(3, 1, Qt::BackgroundRole), QColor(119, 119, 119));
    EXPECT_EQ(colour(3, 1, Qt::ForegroundRole), QColor(Qt::white));
    EXPECT_EQ(colour(2, 1, Qt::BackgroundRole), QColor(Qt::white));
    EXPECT_EQ(colour(2, 1, Qt::ForegroundRole), QColor(Qt::black));
    // The heading column keeps its own lighter grey even in a cross heading row.
    EXPECT_EQ(colour(3, 0, Qt::BackgroundRole), QColor(192, 192, 192));
    // A selected cell shows red in black over the grey.
    EXPECT_TRUE(window.PressCell(4, 1, {}));
    EXPECT_EQ(colour(4, 1, Qt::BackgroundRole), QColor(255, 0, 0));
    EXPECT_EQ(colour(4, 1, Qt::ForegroundRole), QColor(Qt::black));
    EXPECT_TRUE(told.isEmpty());

    Source added;
    added.csvNumber = 1;
    // The rows for the second cross table are left at their default, which counts as none, so the
    // message is due when the source is set.
    added.headerRows = 2;
    added.layoutMode = 4;
    added.secondCrossTable = true;
    EXPECT_TRUE(TooFewRowsForCrossTable(added));
    window.SetSource(added);
    EXPECT_EQ(told, QStringList{TooFewRowsMessage()});
    EXPECT_EQ(model->rowCount(), 2) << "the rows are listed all the same";
    window.FillRows(added);
    EXPECT_EQ(told.size(), 2);
    // As soon as the second cross table has rows, filling stays quiet and the count remains at 2.
    added.secondCrossRows = 3;
    window.FillRows(added);
    EXPECT_EQ(told.size(), 2);
    // Zero rows matter only while there is a second cross table; without one they are no reason
    // for the message.
    Source noSecond = added;
    noSecond.secondCrossTable = false;
    noSecond.secondCrossRows = 0;
    EXPECT_FALSE(TooFewRowsForCrossTable(noSecond));
    Source mainOnly = main;
    mainOnly.secondCrossTable = true;
    EXPECT_FALSE(TooFewRowsForCrossTable(mainOnly)) << "the main CSV's window does not tell";
}

// The scroll position noted when the frame hides the pane comes back when
// it is shown, whatever the list went through meanwhile; a pane that turned
// to the other orientation meanwhile starts afresh.
TEST(DataLinkPane, RemembersItsScrollPositionUnlessItTurned)
{
    CDistriConnect pane;
    pane.resize(300, 150);
    pane.show();
    LinkSource s = fiveColumns();
    // The list needs 40 columns to be wider than the pane. Otherwise the scroll bar would have no
    // range and would clamp the 5 set below, which the assertion on its maximum rules out.
    for (int c = 6; c <= 40; ++c)
        s.items << QStringLiteral("値%1").arg(c);
    pane.SetLinkData(s);
    QScrollBar *bar = pane.listView()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 5);
    bar->setValue(5);
    pane.RememberScroll();
    EXPECT_EQ(pane.rememberedScroll(), QPoint(5, 0));
    bar->setValue(0);
    pane.RestoreScroll();
    EXPECT_EQ(bar->value(), 5);
    // Given back once only.
    bar->setValue(1);
    pane.RestoreScroll();
    EXPECT_EQ(bar->value(), 1);

    // The position noted now is 1. Two turns bring back the same orientation, so it still applies;
    // what counts is the orientation when restoring, not whether the pane turned in between.
    pane.RememberScroll();
    pane.SetVertical(true);
    pane.SetVertical(false);
    bar->setValue(0);
    pane.RestoreScroll();
    EXPECT_EQ(bar->value(), 1) << "the same orientation again";
    pane.RememberScroll();
    // This time the pane stays turned. A horizontal position means nothing for a list that runs
    // down, so restoring must leave the vertical bar at 0.
    pane.SetVertical(true);
    QScrollBar *down = pane.listView()->verticalScrollBar();
    down->setValue(0);
    pane.RestoreScroll();
    EXPECT_EQ(down->value(), 0);
}

} // namespace
