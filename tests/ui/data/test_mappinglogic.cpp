// The rules of the three mapping dialogs without widgets: the CSV data
// mapping (break texts, rows, offered tags, marks, row buttons, the tag
// check, drops and typed tags), the database field mapping and the data
// objects.

#include "engine/model/drawobj.h"
#include "ui/data/dataobjlogic.h"
#include "ui/data/dbdistributelogic.h"
#include "ui/data/distributelogic.h"

#include "tests/support/testpaths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace mapping;

// Answers every question with `answer` and keeps what was said.
struct RecordingAsker : Asker {
    // Starts as yes, so a call goes through even where a question comes up. A test that wants the
    // refusal path sets it to false before the call.
    bool answer = true;
    QStringList told;
    // Holds captions only. The body of a question is dropped, so tests tell an insert, a paste and
    // a move apart by caption.
    QStringList asked;
    void Tell(const QString &text) override { told << text; }
    bool Ask(const QString &caption, const QString &) override
    {
        asked << caption;
        return answer;
    }
};

// Counts from 1 while mapping rows count from 0, so row 5 of numbered("t", 6) holds "t6". Keep
// that offset in mind when reading the cut, paste and move tests.
QStringList numbered(const char *base, int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QString::fromUtf8(base) + QString::number(i);
    return list;
}

// A form of a text field "T1", a 5-column table, a 3 x 2 grid "G", a chart
// "C" of two series, a stamp "S" and two data objects.
MappingForm sampleForm(int layout = 0)
{
    MappingForm form;
    // The values after the tag are positional: 5 table columns, then 3 columns and 2 rows for the
    // grid, then two zeros the chart has to pass before its series count. The tests below spell
    // out the tags that follow from these sizes, so a change here changes their expected lists.
    form.objects = {{kPrintText, QStringLiteral("T1")},
                    {kPrintTable, QString(), 5},
                    {kPrintGrid, QStringLiteral("G"), 3, 2},
                    {kPrintChart, QStringLiteral("C"), 0, 0, 2},
                    {kPrintStamp, QStringLiteral("S")}};
    form.dataObjectTags = {QStringLiteral("D1"), QStringLiteral("D2")};
    form.layoutMode = layout;
    form.hasTable = true;
    form.hasChart = true;
    form.testDataExists = true;
    // The table has no tag of its own and is reached through "@T@(n)" references, so it has no
    // entry here.
    const std::set<QString> known{"T1", "G", "C", "S", "D1", "D2"};
    // Captures the set by value because the form is returned and outlives the local `known`.
    form.tagUsed = [known](const QString &tag) { return known.count(tag) > 0; };
    return form;
}

QString crlf(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// Brings the CSV logic to the state right after the dialog opens: SetData first, then Open, which
// works on what SetData stored. The tag lines of `values` are always replaced by `tags`, so a test
// passes its tags there and uses `values` for the other settings.
CDistributeLogic opened(const QStringList &tags, int csvColumns = 30, int layout = 0,
                        DistributeValues values = {})
{
    CDistributeLogic logic;
    values.tagColumnText = crlf(tags);
    logic.SetData(values, crlf(numbered("col", csvColumns)), sampleForm(layout), 0);
    logic.Open();
    return logic;
}

// ---------------------------------------------------------------- break texts

struct BreakCase {
    // Column numbers as the user types them, counted from 1. The expected slots count from 0 and
    // use -1 for an empty one, so "2,4" becomes 1 and 3.
    const char *text;
    std::array<int, 4> columns;
};

class BreakTexts : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakTexts, ReadAsSlots)
{
    EXPECT_EQ(ParseColumnsText(QString::fromUtf8(GetParam().text)), GetParam().columns);
}

// A part that is no number keeps its slot as -1, so "word,3" still puts column 2 in the second
// slot. "0" lands on -1 as well and reads as empty. Blanks around a number are ignored, and of six
// numbers the first four are kept.
INSTANTIATE_TEST_SUITE_P(
    Mapping, BreakTexts,
    ::testing::Values(BreakCase{"2,4", {1, 3, -1, -1}}, BreakCase{"", {-1, -1, -1, -1}},
                      BreakCase{"0", {-1, -1, -1, -1}}, BreakCase{"word,3", {-1, 2, -1, -1}},
                      BreakCase{"1,2,3,4,5,6", {0, 1, 2, 3}},
                      BreakCase{"7 ,  8  ", {6, 7, -1, -1}}));

// The way back is not a full inverse of the parse. Output ends at the first -1, so {4, -1, 7, -1}
// gives "5" and the 7 is lost, and a leading -1 gives an empty text even when later slots are set.
TEST(BreakTexts, SlotsShowOneBasedUpToTheFirstEmpty)
{
    EXPECT_EQ(ColumnsText({0, 2, -1, -1}), QStringLiteral("1,3"));
    EXPECT_EQ(ColumnsText({-1, 2, -1, -1}), QString());
    EXPECT_EQ(ColumnsText({4, -1, 7, -1}), QStringLiteral("5"));
}

// ---------------------------------------------------------------- test data titles

TEST(TestDataTitles, TitleRowOrFirstRecordAtMost4000)
{
    const QString fixture = testsupport::DataPath("/ui/data/TestData/mapping.csv");
    const QStringList titles = ReadTestDataTitles(fixture, true, 0);
    ASSERT_EQ(titles.size(), 30);
    EXPECT_EQ(titles.front(), QStringLiteral("項目1"));
    QTemporaryDir dir;
    const QString wide = dir.filePath(QStringLiteral("wide.csv"));
    QFile file(wide);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[@Comment],x\r\n");
    // Builds 4500 columns whose text is their own index, so the first kept title must be "0". The
    // comma goes before each value except the first, which avoids an empty leading column.
    QByteArray row;
    for (int i = 0; i < 4500; ++i)
        row += (i ? "," : "") + QByteArray::number(i);
    file.write(row + "\r\n");
    // Closing flushes the buffered writes. The reader opens the file by its path and could
    // otherwise see it cut short.
    file.close();
    // The first record passes command lines; a row wider than the mapping
    // offers its first 4000 columns.
    const QStringList record = ReadTestDataTitles(wide, false, 3);
    ASSERT_EQ(record.size(), kMaxMappingRows);
    EXPECT_EQ(record.front(), QStringLiteral("0"));
    // A file that does not exist gives an empty list, with no error to handle.
    EXPECT_TRUE(ReadTestDataTitles(dir.filePath(QStringLiteral("none.csv")), true, 0).isEmpty());
}

// ---------------------------------------------------------------- rows and tags

TEST(Distribute, RowCountFollowsTagLinesAndCsvTitles)
{
    // The longer of the two lists sets the count, with spare rows below it: 30 titles beat 3 tags
    // and give 45, while 40 tags beat 30 titles and give 55. Releasing everything drops the spare
    // rows and leaves one row per title, 30 here.
    EXPECT_EQ(opened(numbered("t", 3)).RowCount(), 45);
    EXPECT_EQ(opened(numbered("t", 40)).RowCount(), 55);
    CDistributeLogic logic = opened(numbered("t", 3));
    logic.OnReleaseAll();
    EXPECT_EQ(logic.RowCount(), 30);
    for (int row = 0; row < logic.RowCount(); ++row)
        EXPECT_TRUE(logic.RowText(row).isEmpty()) << row;
    EXPECT_EQ(opened({}, 5).RowCount(), 15);
}

// Rows of this list are what DropTags takes as its source rows, so the order matters beyond
// display. Grid cells are written column:row and run through the columns of one row first. A chart
// lists y for each series before x. Table references come last, although the table is the form's
// second object.
TEST(Distribute, OffersTheFormsTagsInOrder)
{
    CDistributeLogic logic = opened({QStringLiteral("T1"), QStringLiteral("S(Tag)/C(1:y)")});
    const QStringList names = logic.FormTags();
    QStringList expected{"T1",     "G(1:1)", "G(2:1)", "G(3:1)", "G(1:2)", "G(2:2)",
                         "G(3:2)", "C(1:y)", "C(2:y)", "C(1:x)", "C(2:x)", "S(Tag)",
                         "S(Date)", "D1",    "D2"};
    for (int c = 1; c <= 13; ++c)
        expected << QStringLiteral("@T@(%1)").arg(c);
    EXPECT_EQ(names, expected);
    // "☆" beside each assigned tag or "/" part.
    for (int row = 0; row < names.size(); ++row)
        EXPECT_EQ(logic.IsMarked(row), names[row] == "T1" || names[row] == "S(Tag)"
                                           || names[row] == "C(1:y)")
            << names[row].toStdString();
}

// One "G(2)" in the mapping is enough to turn the whole grid from cell tags such as G(1:1) to
// column tags such as G(3). FindGridTagForm answers 1 for the column form and 0 for the cell form.
// Layout 2 is used because the normal layout refuses this form when it is typed.
TEST(Distribute, AGridAssignedAsRowReferencesIsOfferedByColumn)
{
    CDistributeLogic logic = opened({QStringLiteral("G(2)")}, 30, 2);
    EXPECT_TRUE(logic.FormTags().contains("G(3)"));
    EXPECT_FALSE(logic.FormTags().contains("G(1:1)"));
    EXPECT_EQ(logic.FindGridTagForm("G"), 1);
    // A plain tag that holds the grid's tag is passed over.
    EXPECT_EQ(opened({QStringLiteral("GX"), QStringLiteral("G(1:2)")}).FindGridTagForm("G"), 0);
    EXPECT_EQ(opened({QStringLiteral("GX"), QStringLiteral("G(2)")}, 30, 2).FindGridTagForm("G"), 1);
}

TEST(Distribute, TagDataModeOffersOnlyItsTwoNames)
{
    DistributeValues values;
    // In this mode the two names stand on the rows of their columns, so tagColumn 0 fills row 0
    // and dataColumn 3 fills row 3. On accept the positions come back as column numbers and the
    // tag text stays empty, so the two names never end up among the tags.
    values.tagData = 1;
    values.tagColumn = 0;
    values.dataColumn = 3;
    CDistributeLogic logic = opened({}, 30, 2, values);
    EXPECT_EQ(logic.FormTags(), (QStringList{"タグ列", "データ列"}));
    EXPECT_EQ(logic.RowText(0), QStringLiteral("タグ列"));
    EXPECT_EQ(logic.RowText(3), QStringLiteral("データ列"));
    logic.OnOK();
    const DistributeValues out = logic.GetData();
    EXPECT_TRUE(out.tagColumnText.isEmpty());
    EXPECT_EQ(out.tagData, 1);
    EXPECT_EQ(out.tagColumn, 0);
    EXPECT_EQ(out.dataColumn, 3);
}

TEST(Distribute, AcceptReturnsTheValuesItOpenedWith)
{
    DistributeValues values;
    // Slots count from 0 and the edit box from 1, so {1, 3} must show as "2,4" and come back as
    // {1, 3}. An error of one in either direction would show up in the comparison after OnOK.
    values.breaks = {1, 3, -1, -1};
    values.shifts = {2, -1, -1, -1};
    values.skipCount = 2;
    values.titleFlag = 1;
    CDistributeLogic logic = opened({QStringLiteral("T1"), QString(), QStringLiteral("@T@(1)")},
                                    30, 2, values);
    EXPECT_EQ(logic.fields().breakText, QStringLiteral("2,4"));
    logic.OnOK();
    const DistributeValues out = logic.GetData();
    EXPECT_EQ(out.breaks, values.breaks);
    EXPECT_EQ(out.shifts, values.shifts);
    EXPECT_EQ(out.skipCount, 2);
    EXPECT_EQ(out.titleFlag, 1);
    // The blank line in the middle must survive because a line's position is its CSV column. The
    // unused rows below the last tag are not written out.
    EXPECT_EQ(out.tagColumnText, QStringLiteral("T1\r\n\r\n@T@(1)"));
}

// The print count column and a shift column exclude each other, and the shift wins: typing "2"
// sets the print count column back to 0. The text is written straight into fields(), so the change
// handler has to be called by hand for the rule to run.
TEST(Distribute, StickerPrintCountColumnGoesWithAShiftColumn)
{
    DistributeValues values;
    values.printCountColumn = 3;
    CDistributeLogic logic = opened({QStringLiteral("T1")}, 30, 1, values);
    EXPECT_EQ(logic.GetData().printCountColumn, 3);
    logic.fields().shiftText = QStringLiteral("2");
    logic.OnShiftColumnsChange();
    EXPECT_EQ(logic.GetData().printCountColumn, 0);
    // A normal form never keeps one.
    EXPECT_EQ(opened({QStringLiteral("T1")}, 30, 0, values).GetData().printCountColumn, 0);
}

// One form state and the four controls that depend on it. The break text and topForm are inputs;
// the last four members are the expected enabled states.
struct EnablingCase {
    int layout;
    bool ladderGroups;
    const char *breakText;
    int topForm;
    bool topFormEnabled;
    bool spoolEnabled;
    bool tagDataEnabled;
    bool shiftEnabled;
};

class Enabling : public ::testing::TestWithParam<EnablingCase> {};

TEST_P(Enabling, ByLayoutMode)
{
    const EnablingCase &c = GetParam();
    CDistributeLogic logic;
    DistributeValues values;
    values.breaks = ParseColumnsText(QString::fromUtf8(c.breakText));
    values.topForm = c.topForm;
    MappingForm form = sampleForm(c.layout);
    form.ladderGroups = c.ladderGroups;
    // No CSV titles are passed, yet the titles and CSV file controls must be enabled, as they do
    // not depend on the layout.
    logic.SetData(values, QString(), form, 0);
    logic.Open();
    const auto &controls = logic.controls();
    EXPECT_EQ(controls.topForm, c.topFormEnabled);
    EXPECT_EQ(controls.spool, c.spoolEnabled);
    EXPECT_EQ(controls.tagData, c.tagDataEnabled);
    EXPECT_EQ(controls.shift, c.shiftEnabled);
    EXPECT_TRUE(controls.titles);
    EXPECT_TRUE(controls.csvFile);
    // Nothing is selected and nothing has been cut yet, so none of the row buttons may be on.
    EXPECT_FALSE(controls.insert || controls.remove || controls.cut || controls.paste);
}

// In layout 0 the settings build on each other: a break column enables topForm, and topForm set to
// 1 enables spool. Layout 1 keeps both off even with "2" and topForm 1, but allows tag data and
// shift. In layout 2 spool is on with topForm at 0 as well, and with ladder groups and no break
// column topForm and shift are off.
INSTANTIATE_TEST_SUITE_P(
    Mapping, Enabling,
    ::testing::Values(EnablingCase{0, false, "", 0, false, false, false, false},
                      EnablingCase{0, false, "2", 0, true, false, false, false},
                      EnablingCase{0, false, "2", 1, true, true, false, false},
                      EnablingCase{1, false, "2", 1, false, false, true, true},
                      EnablingCase{2, false, "2", 0, true, true, true, true},
                      EnablingCase{2, true, "", 0, false, true, true, false}));

// ---------------------------------------------------------------- row buttons

TEST(Distribute, RowButtonsFollowTheSelection)
{
    CDistributeLogic logic = opened(numbered("t", 3));
    logic.OnMappingListClick({2});
    EXPECT_TRUE(logic.controls().insert && logic.controls().remove && logic.controls().cut);
    EXPECT_FALSE(logic.controls().paste);
    logic.OnMappingListClick({2, 4});
    EXPECT_FALSE(logic.controls().insert);
    EXPECT_TRUE(logic.controls().remove && logic.controls().cut);
    logic.OnMappingListClick({});
    EXPECT_FALSE(logic.controls().insert || logic.controls().remove || logic.controls().cut);
}

TEST(Distribute, CutRowsPasteInPickedOrder)
{
    CDistributeLogic logic = opened(numbered("t", 6));
    CDistListLogic &picks = logic.MappingList();
    // The second argument is the whole selection after the click, not just the clicked row. The
    // list logic compares it with its own pick order, so both must be passed as the widget would
    // report them.
    picks.OnLButtonDown(5, {5}, false, false);
    picks.OnLButtonDown(3, {3, 5}, true, false);
    // Picked 5 then 3 with Ctrl: the cut takes them in that order.
    logic.OnCutRows({3, 5});
    EXPECT_EQ(logic.CutBuffer(), (QStringList{"t6", "t4"}));
    EXPECT_TRUE(logic.controls().paste);
    picks.OnLButtonDown(1, {1}, false, false);
    RecordingAsker asker;
    logic.OnPasteRows({1}, asker);
    // Cutting rows 3 and 5 of t1 to t6 leaves t1, t2, t3, t5. The paste on row 1 then puts t6 and
    // t4 in front of t2, pushing the rest down without overwriting anything.
    EXPECT_EQ(logic.TagColumns(), (QStringList{"t1", "t6", "t4", "t2", "t3", "t5"}));
    EXPECT_TRUE(asker.asked.isEmpty());
}

// The same two rows as in the test before, clicked in the opposite order. OnCutRows gets {3, 5}
// both times, so the different result can only come from the pick order kept by MappingList().
TEST(Distribute, CutRowsThreeAndFivePastedOnRowOne)
{
    CDistributeLogic logic = opened(numbered("t", 6));
    logic.MappingList().OnLButtonDown(3, {3}, false, false);
    logic.MappingList().OnLButtonDown(5, {3, 5}, true, false);
    logic.OnCutRows({3, 5});
    logic.MappingList().OnLButtonDown(1, {1}, false, false);
    RecordingAsker asker;
    logic.OnPasteRows({1}, asker);
    EXPECT_EQ(logic.RowText(1), QStringLiteral("t4"));
    EXPECT_EQ(logic.RowText(2), QStringLiteral("t6"));
    EXPECT_EQ(logic.RowText(3), QStringLiteral("t2"));
}

// Insert and delete shift the rows below, while releasing blanks a row in place and leaves "t3" on
// row 1. The returned vectors name the row to select next: after rows 0 and 1 are deleted that is
// row 0.
TEST(Distribute, InsertAndDeleteRows)
{
    CDistributeLogic logic = opened(numbered("t", 3));
    RecordingAsker asker;
    EXPECT_EQ(logic.OnInsertRow({1}, asker), std::vector<int>{1});
    EXPECT_EQ(logic.TagColumns(), (QStringList{"t1", "", "t2", "t3"}));
    EXPECT_EQ(logic.OnDeleteRows({0, 1}), std::vector<int>{0});
    EXPECT_EQ(logic.TagColumns(), (QStringList{"t2", "t3"}));
    logic.OnReleaseSelected({0});
    EXPECT_EQ(logic.TagColumns(), (QStringList{"", "t3"}));
}

// The answer given to both questions, and the number of tag lines left after the insert, the cut
// and the paste.
struct LimitCase {
    bool answer;
    int rowsAfter;
};

class PastTheLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PastTheLimit, AsksBeforeInsertAndPaste)
{
    // Close enough to the 4000-row limit that the insert already asks, although 3991 lines would
    // still fit.
    QStringList tags = numbered("t", 3990);
    CDistributeLogic logic = opened(tags);
    RecordingAsker asker;
    asker.answer = GetParam().answer;
    logic.OnInsertRow({0}, asker);
    EXPECT_EQ(asker.asked, QStringList{"挿入の確認"});
    EXPECT_EQ(logic.TagColumns().size(), GetParam().answer ? 3991 : 3990);
    logic.MappingList().OnLButtonDown(10, {10}, false, false);
    logic.MappingList().OnLButtonDown(11, {10, 11}, true, false);
    logic.OnCutRows({10, 11});
    logic.MappingList().OnLButtonDown(3999, {3999}, false, false);
    // Drops the insert question, so the next check sees the paste question alone.
    asker.asked.clear();
    logic.OnPasteRows({3999}, asker);
    EXPECT_EQ(asker.asked, QStringList{"貼り付けの確認"});
    EXPECT_EQ(logic.TagColumns().size(), GetParam().rowsAfter);
    EXPECT_LE(logic.TagColumns().size(), kMaxMappingRows);
}

// Refused: 3990 lines lose two to the cut and stay at 3988. Accepted: the insert makes 3991, the
// cut 3989, and the paste on row 3999 fills the last row. Its second tag would need row 4000,
// which is past the limit, so the total stops at 4000.
INSTANTIATE_TEST_SUITE_P(Mapping, PastTheLimit,
                         ::testing::Values(LimitCase{false, 3988}, LimitCase{true, 4000}));

// ---------------------------------------------------------------- tag check

TEST(Distribute, TagCheckReportsFaultsAndUnknownNames)
{
    MappingForm form = sampleForm();
    // The table object stays in the list; the flag alone makes "@T@(2)" count as a fault.
    form.hasTable = false;
    CDistributeLogic logic;
    DistributeValues values;
    values.tagColumnText = crlf({"T1", "G(1,2)/X", "@T@(2)", "Y(1.5)"});
    logic.SetData(values, QString(), form, 0);
    logic.Open();
    int faults = 0;
    const QString report = logic.OnTagCheck(&faults);
    // One part can give two faults. G is known and fails only for its comma, X is unknown, the
    // table reference has no table, and Y fails once for the dot and once as unknown, which makes
    // 5.
    EXPECT_EQ(faults, 5);
    EXPECT_EQ(report, QStringLiteral("該当無しタグ 5 件\n\n"
                                     "G データ中の [ , ] が入っています [：] に変えてください \n"
                                     "X\n"
                                     "@T@ テーブル無し\n"
                                     "Y データ中の [ . ] が入っています [：] に変えてください \n"
                                     "Y\n"));
    // The leading blank in " S(Date)" does not make the tag unknown. The count pointer may be left
    // out.
    EXPECT_EQ(opened({"T1", " S(Date)", "C(2:y)"}).OnTagCheck(), QStringLiteral("チェックはＯＫでした！"));
}

// ---------------------------------------------------------------- picking and drops

struct PickCase {
    // Each click carries the selection as it stands afterwards, so a Ctrl click that deselects a
    // row is seen by that row missing from its own selection.
    std::vector<std::tuple<int, std::vector<int>, bool, bool>> clicks;  // row, selection, ctrl, shift
    std::vector<int> picked;
};

class Picking : public ::testing::TestWithParam<PickCase> {};

TEST_P(Picking, KeepsTheOrder)
{
    CDistListLogic picks;
    for (const auto &[row, selected, ctrl, shift] : GetParam().clicks)
        picks.OnLButtonDown(row, selected, ctrl, shift, 0);
    EXPECT_EQ(picks.Picked(), GetParam().picked);
}

// A Ctrl click on a picked row takes it out again. Row 8 in the third case is selected but was
// never clicked, so it is not picked. Shift fills from the anchor towards the clicked row, so 6
// then 3 gives 6, 5, 4, 3; without an earlier pick the range runs upwards. A click beside the
// rows, at -1, leaves nothing picked.
INSTANTIATE_TEST_SUITE_P(
    Mapping, Picking,
    ::testing::Values(
        PickCase{{{5, {5}, false, false}, {2, {2, 5}, true, false}, {8, {2, 5, 8}, true, false}},
                 {5, 2, 8}},
        PickCase{{{5, {5}, false, false}, {2, {2, 5}, true, false}, {5, {2}, true, false}}, {2}},
        PickCase{{{5, {5}, false, false}, {2, {2, 5, 8}, true, false}, {5, {2, 8}, true, false}},
                 {2}},
        PickCase{{{6, {6}, false, false}, {3, {3, 4, 5, 6}, false, true}}, {6, 5, 4, 3}},
        PickCase{{{3, {0, 1, 2, 3}, false, true}}, {0, 1, 2, 3}},
        PickCase{{{-1, {}, false, false}}, {}}));

// The remembered order counts only if it accounts for each selected row. With 5 and 2 picked but 8
// selected as well, the order of the passed selection is used, so no selected row is lost from a
// drag.
TEST(Distribute, DragTakesPickedOrderOnlyWhenItCoversTheSelection)
{
    CDistListLogic picks;
    picks.SetPicked({5, 2, 8});
    EXPECT_EQ(picks.TakeSelectionOrder({2, 5, 8}), (std::vector<int>{5, 2, 8}));
    picks.SetPicked({5, 2});
    EXPECT_EQ(picks.TakeSelectionOrder({2, 5, 8}), (std::vector<int>{2, 5, 8}));
    EXPECT_EQ(picks.TakeSelectionOrder({4}), (std::vector<int>{4}));
}

// The last argument is the row count, so 9 is the last of 10 rows. -1 means there is no row to
// move on to; the keys do not wrap round.
TEST(Distribute, EditKeysStopAtTheEnds)
{
    using Key = CDistListLogic::EditKey;
    EXPECT_EQ(CDistListLogic::NextEditRow(3, Key::Enter, 10), 4);
    EXPECT_EQ(CDistListLogic::NextEditRow(9, Key::Enter, 10), -1);
    EXPECT_EQ(CDistListLogic::NextEditRow(9, Key::Down, 10), -1);
    EXPECT_EQ(CDistListLogic::NextEditRow(0, Key::Up, 10), -1);
    EXPECT_EQ(CDistListLogic::NextEditRow(4, Key::Up, 10), 3);
}

// Without a modifier a move overwrites: d and e dropped on row 0 replace a and b, and their old
// rows go blank. With Shift nothing is overwritten: moving up inserts before the drop row, moving
// down inserts after it. With Ctrl the tags join the drop row with "/", so a and c on b give
// "b/a/c".
struct DropCase {
    const char *name;
    QStringList tags;
    std::vector<int> rows;   // form tag rows (mode 1) or mapping rows (mode 2)
    int mode;
    int dropRow;
    bool ctrl;
    bool shift;
    QStringList after;
    // A duplicate is skipped without leaving a gap: T1 and G(1:1) dropped on row 1 put G(1:1) on
    // row 1 itself, because T1 is already on row 3. The user is told once.
    QStringList told;
};

class Drops : public ::testing::TestWithParam<DropCase> {};

TEST_P(Drops, ChangeTheMapping)
{
    const DropCase &c = GetParam();
    CDistributeLogic logic = opened(c.tags, 10, 2);
    RecordingAsker asker;
    // DropTags has no Shift behaviour, so `shift` has an effect in the row moves only.
    if (c.mode == 1)
        logic.DropTags(c.rows, c.dropRow, c.ctrl, asker);
    else
        logic.MoveRows(c.rows, c.dropRow, c.ctrl, c.shift, asker);
    // Trailing blank rows are spare or emptied rows and say nothing about the result. Blanks at
    // the start or in the middle are kept and compared, since they show which source rows were
    // emptied.
    QStringList after = logic.TagColumns();
    while (!after.isEmpty() && after.back().isEmpty())
        after.removeLast();
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(asker.told, c.told);
}

// Form tag rows: 0 T1, 1 G(1:1), 2 G(2:1), 3 G(3:1), 4 G(1:2), 5 G(2:2),
// 6 G(3:2), 7 C(1:y), 8 C(2:y).
INSTANTIATE_TEST_SUITE_P(
    Mapping, Drops,
    ::testing::Values(
        DropCase{"picked order", {}, {5, 2, 8}, 1, 0, false, false, {"G(2:2)", "G(2:1)", "C(2:y)"}, {}},
        DropCase{"ctrl joins", {"A"}, {1, 2}, 1, 0, true, false, {"A/G(1:1)/G(2:1)"}, {}},
        DropCase{"ctrl onto blank", {"　"}, {1, 2}, 1, 0, true, false, {"G(1:1)/G(2:1)"}, {}},
        DropCase{"duplicate skipped", {"x", "", "", "T1"}, {0, 1}, 1, 1, false, false,
                 {"x", "G(1:1)", "", "T1"},
                 {"ドロップしたタグの中に登録済みのタグがありました。重複したタグはスキップされました。"}},
        DropCase{"move", {"a", "b", "c", "d", "e"}, {3, 4}, 2, 0, false, false,
                 {"d", "e", "c"}, {}},
        DropCase{"shift inserts before", {"a", "b", "c", "d", "e"}, {3, 4}, 2, 1, false, true,
                 {"a", "d", "e", "b", "c"}, {}},
        DropCase{"shift inserts after", {"a", "b", "c", "d", "e"}, {0, 1}, 2, 3, false, true,
                 {"", "", "c", "d", "a", "b", "e"}, {}},
        DropCase{"ctrl join rows", {"a", "b", "c"}, {0, 2}, 2, 1, true, false,
                 {"", "b/a/c"}, {}}),
    [](const auto &info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them to
        // be unique. A new case name may therefore use spaces but no other punctuation.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(Distribute, MovePastTheLimitAsksFirst)
{
    CDistributeLogic logic = opened(numbered("t", 4), 10, 2);
    RecordingAsker asker;
    asker.answer = false;
    // Two rows from row 3999 would need row 4000, one past the last. Refusing must leave the
    // mapping exactly as it was, and the drop of form tags below asks the same under its own
    // caption.
    logic.MoveRows({0, 1}, 3999, false, false, asker);
    EXPECT_EQ(asker.asked, QStringList{"タグ移動の確認"});
    EXPECT_EQ(logic.TagColumns(), numbered("t", 4));
    logic.DropTags({1, 2}, 3999, false, asker);
    EXPECT_EQ(asker.asked, (QStringList{"タグ移動の確認", "タグ設定の確認"}));
}

struct EditCase {
    const char *name;
    int layout;
    QStringList tags;
    int row;
    const char *typed;
    // What EndLabelEdit returns: whether the typed text was taken. When it is false, `after`
    // equals `tags`, as a refused edit changes nothing.
    bool stored;
    QStringList after;
    const char *told;
};

class LabelEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(LabelEdits, CheckAndStore)
{
    const EditCase &c = GetParam();
    CDistributeLogic logic = opened(c.tags, 10, c.layout);
    RecordingAsker asker;
    EXPECT_EQ(logic.EndLabelEdit(c.row, QString::fromUtf8(c.typed), false, asker), c.stored);
    QStringList after = logic.TagColumns();
    while (!after.isEmpty() && after.back().isEmpty())
        after.removeLast();
    EXPECT_EQ(after, c.after);
    // An empty `told` text stands for no message at all, not for an empty one.
    EXPECT_EQ(asker.told, *c.told ? QStringList{QString::fromUtf8(c.told)} : QStringList());
}

// A grid keeps one form throughout, so typing the other form rewrites its other tags. "G(3)" turns
// G(1:1) and G(2:1) into G(1) and G(2). Typing "G(1:2)" goes the other way and numbers the tags in
// row order, so the edited row ends as G(3:1) and not as typed; the "/y" part is left alone.
// Duplicates are found inside joined rows too.
INSTANTIATE_TEST_SUITE_P(
    Mapping, LabelEdits,
    ::testing::Values(
        EditCase{"plain", 0, {"a"}, 1, "T1", true, {"a", "T1"}, ""},
        EditCase{"duplicate part", 0, {"a/T1"}, 1, "T1", false, {"a/T1"},
                 "すでに登録済みのタグがありました。変更は反映されませんでした"},
        EditCase{"row reference in normal layout", 0, {"a"}, 1, "G(2)", false, {"a"},
                 "集計表タイプの時はこの形式のグリッドのタグは受け付けません"},
        EditCase{"row reference switches the grid", 2, {"G(1:1)", "G(2:1)", "x"}, 2, "G(3)",
                 true, {"G(1)", "G(2)", "G(3)"}, ""},
        EditCase{"cell reference switches back", 2, {"G(1)", "G(2)/y", "x"}, 2, "G(1:2)",
                 true, {"G(1:1)", "G(2:1)/y", "G(3:1)"}, ""},
        EditCase{"table reference", 0, {"a"}, 0, "@T@(3)", true, {"@T@(3)"}, ""},
        EditCase{"cleared", 0, {"a", "b"}, 0, "", true, {"", "b"}, ""}),
    [](const auto &info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// ---------------------------------------------------------------- database mapping

CDbDistributeLogic dbOpened(const QStringList &refs, const QStringList &set, int layout = 0)
{
    CDbDistributeLogic logic;
    logic.SetData({"F1", "F2", "F3", "F4"}, refs, set, {1, -1, -1, -1}, {-1, -1, -1, -1},
                  sampleForm(layout), 0);
    RecordingAsker asker;
    logic.Open(asker);
    return logic;
}

// An empty reference list is filled from the form. Unlike the tags offered by the CSV mapping, the
// chart is left out, the stamp appears as plain "S", and the table gives one reference for each of
// its 5 columns. Break slot 1 shows as "2".
TEST(DbDistribute, NoReferencesRunsTheInitialSetting)
{
    CDbDistributeLogic logic = dbOpened({}, {});
    EXPECT_EQ(logic.References(),
              (QStringList{"T1", "G(1:1)", "G(2:1)", "G(3:1)", "G(1:2)", "G(2:2)", "G(3:2)", "S",
                           "D1", "D2", "@T@(1)", "@T@(2)", "@T@(3)", "@T@(4)", "@T@(5)"}));
    EXPECT_EQ(logic.breakText, QStringLiteral("2"));
}

// 2001 is one over the limit. The list is then left empty rather than cut to 2000, and the user is
// told why.
TEST(DbDistribute, TooManyReferencesLeaveTheListEmpty)
{
    CDbDistributeLogic logic;
    logic.SetData({"F1"}, numbered("r", 2001), {}, {}, {}, sampleForm(), 0);
    RecordingAsker asker;
    logic.Open(asker);
    EXPECT_EQ(logic.RowCount(), 0);
    EXPECT_EQ(asker.told, QStringList{"データ項目数 =2001 \nデータ項目数が　2000 件を超えています。\n"
                                      "2000 件以内で設定してください。"});
}

// IsMarked takes a row of the field list, not of the references: "f2" set on reference 0 marks
// field 1, which is "F2".
TEST(DbDistribute, MarksMatchWithoutCase)
{
    CDbDistributeLogic logic = dbOpened({"a", "b"}, {"f2", ""});
    EXPECT_TRUE(logic.IsMarked(1));
    EXPECT_FALSE(logic.IsMarked(0));
    logic.OnReleaseAll();
    EXPECT_FALSE(logic.IsMarked(1));
    EXPECT_TRUE(logic.SetField(0).isEmpty());
}

TEST(DbDistribute, DropsFieldsAndMovesThem)
{
    CDbDistributeLogic logic = dbOpened({"a", "b", "c", "d"}, {});
    // The reference rows are fixed here, so the list does not grow: F1 and F2 take rows 2 and 3,
    // and F3 finds no row and is left out without a question.
    logic.DropFields({0, 1, 2}, 2);
    EXPECT_EQ(logic.SetFields(), (QStringList{"", "", "F1", "F2"}));
    CDbDistributeLogic moved = dbOpened({"a", "b", "c", "d", "e", "f", "g"},
                                        {"", "", "f2", "f3", "f4", "f5", ""});
    RecordingAsker asker;
    // f4 and f5 land on rows 2 and 3, and f3 follows them on row 4.
    moved.MoveFields({4, 5}, 2, asker);
    EXPECT_EQ(moved.SetFields(), (QStringList{"", "", "f4", "f5", "f3", "", ""}));
    EXPECT_TRUE(asker.asked.isEmpty());
    // A move that would push set fields past the last row asks first.
    CDbDistributeLogic full = dbOpened({"a", "b", "c"}, {"f1", "f2", "f3"});
    asker.answer = false;
    full.MoveFields({0, 1}, 1, asker);
    EXPECT_EQ(asker.asked, QStringList{"タグ移動の確認"});
    EXPECT_EQ(full.SetFields(), (QStringList{"f1", "f2", "f3"}));
}

TEST(DbDistribute, TypedReferences)
{
    RecordingAsker asker;
    // Four references in layout 2, with the grid in column form on the last row, so that typing a
    // cell reference has something to switch.
    CDbDistributeLogic logic = dbOpened({"T1", "", "x", "G(1)"}, {"F1", "", "", ""}, 2);
    EXPECT_FALSE(logic.EndLabelEdit(2, "t1", false, asker));
    EXPECT_EQ(asker.told.size(), 1);
    EXPECT_TRUE(logic.EndLabelEdit(2, "@T@(3)", false, asker));
    EXPECT_EQ(logic.Reference(2), QStringLiteral("@T@(3)"));
    EXPECT_TRUE(logic.EndLabelEdit(2, "G(2:1)", false, asker));
    // Switching to cells lays out the full 3 x 2 grid. The blank row 1 takes G(1:1), "@T@(3)"
    // keeps row 2, the old G(1) row becomes G(2:1), and the remaining cells are appended, so four
    // rows become eight. The field set on row 0 must stay with its reference.
    EXPECT_EQ(logic.References(), (QStringList{"T1", "G(1:1)", "@T@(3)", "G(2:1)", "G(3:1)",
                                               "G(1:2)", "G(2:2)", "G(3:2)"}));
    EXPECT_EQ(logic.SetField(0), QStringLiteral("F1"));
    CDbDistributeLogic normal = dbOpened({"T1", "x"}, {});
    asker.told.clear();
    EXPECT_FALSE(normal.EndLabelEdit(1, "G(2)", false, asker));
    EXPECT_EQ(asker.told, QStringList{"集計表タイプの時はこの形式のグリッドのタグは受け付けません"});
}

// ---------------------------------------------------------------- data objects

CDataObjLogic dataObjects(const QStringList &tags)
{
    CDataObjLogic logic;
    std::vector<DataObjectEdit> objects;
    for (const QString &tag : tags)
        objects.push_back({tag, 0});
    // Tags taken by other objects of the form. A data object with one of these names counts as a
    // duplicate even when it is alone in the list.
    const std::set<QString> used{"G", "C", "T1"};
    logic.SetObjects(objects, false, [used](const QString &tag) { return used.count(tag) > 0; });
    return logic;
}

// Numbers are compared as numbers, since as text "Data3" would sort after "Data10". Names without
// a number after "Data" are ignored, so "Datum" leaves the count at 1.
TEST(DataObjects, NextTagFollowsTheLargestNumber)
{
    EXPECT_EQ(dataObjects({"Data3", "Data10"}).NextDataTag(), QStringLiteral("Data11"));
    EXPECT_EQ(dataObjects({"x", "Datum"}).NextDataTag(), QStringLiteral("Data1"));
    EXPECT_EQ(dataObjects({}).NextDataTag(), QStringLiteral("Data1"));
}

// A blank tag is shown by its position counted from 1, so it changes from "[2]" to "[1]" once the
// row above is deleted. OnDelete returns the row to select next, or -1 when the list is empty, and
// with no row selected only appending is possible.
TEST(DataObjects, RowsAndDeletes)
{
    CDataObjLogic logic = dataObjects({"a", "", "c"});
    EXPECT_EQ(logic.RowText(1), QStringLiteral("[2]"));
    EXPECT_EQ(logic.OnDelete(0), 0);
    EXPECT_EQ(logic.RowText(0), QStringLiteral("[1]"));
    EXPECT_EQ(logic.GetDeletedTags(), QStringList{"a"});
    CDataObjLogic one = dataObjects({"a"});
    EXPECT_EQ(one.OnDelete(0), -1);
    const CDataObjLogic::Controls c = one.ControlsFor(-1);
    EXPECT_TRUE(c.append);
    EXPECT_FALSE(c.remove || c.insert || c.tag || c.link);
    EXPECT_TRUE(one.Modified());
}

struct RefusalCase {
    QStringList tags;
    const char *message;
};

class DataObjectRefusals : public ::testing::TestWithParam<RefusalCase> {};

// OnOK returns the message of the first fault, or an empty text when the list is accepted.
TEST_P(DataObjectRefusals, FirstFaultInOrder)
{
    CDataObjLogic logic = dataObjects(GetParam().tags);
    EXPECT_EQ(logic.OnOK(), QString::fromUtf8(GetParam().message));
}

// A clash with another object of the form gives the same message as a clash within the list. In
// the case with "a@b" and a blank tag, the forbidden character is reported and the blank is not.
INSTANTIATE_TEST_SUITE_P(
    Mapping, DataObjectRefusals,
    ::testing::Values(
        RefusalCase{{"a", ""}, "タグが設定されていないものがあります。[番号]の場所を設定しなおしてください。"},
        RefusalCase{{"a", "a"}, "重複しているタグがあります。設定を見直してください。"},
        RefusalCase{{"G"}, "重複しているタグがあります。設定を見直してください。"},
        RefusalCase{{"C"}, "重複しているタグがあります。設定を見直してください。"},
        RefusalCase{{"a(1)"}, "タグの中に禁止文字(\"＠\") )が入っています。"},
        RefusalCase{{"a/b"}, "タグの中に禁止文字(\"＠\") )が入っています。"},
        RefusalCase{{"a:b"}, "タグの中に禁止文字(\"＠\") )が入っています。"},
        RefusalCase{{"a\tb"}, "タグの中に禁止文字(\"＠\") )が入っています。"},
        RefusalCase{{"ok", "a@b", ""}, "タグの中に禁止文字(\"＠\") )が入っています。"},
        RefusalCase{{"a", "b"}, ""}));

TEST(DataObjects, RenamesAsOkBuildsThem)
{
    CDataObjLogic logic = dataObjects({"A", "B", "C"});
    // After this call two rows are named "B". That has to be allowed while editing, or two tags
    // could never be swapped; duplicates are refused in OnOK only.
    logic.OnTagChange(0, "B");
    logic.OnTagChange(1, "A");
    // The new row goes in front of C, which moves to row 3, so the next line deletes C and not the
    // new object.
    logic.OnInsert(2);
    logic.OnDelete(3);
    ASSERT_EQ(logic.OnOK(), QString());
    const auto renames = logic.Renames();
    // Stops the test before the indexed reads below. Only the two swapped tags count as renames;
    // the inserted "Data1" had no old tag, and C is reported among the deleted tags instead.
    ASSERT_EQ(renames.size(), 2u);
    EXPECT_EQ(renames[0].oldTag, QStringLiteral("A"));
    EXPECT_EQ(renames[0].newTag, QStringLiteral("B"));
    EXPECT_EQ(renames[1].oldTag, QStringLiteral("B"));
    EXPECT_EQ(logic.GetDeletedTags(), QStringList{"C"});
    EXPECT_EQ(logic.Objects().size(), 3u);
    EXPECT_EQ(logic.Objects()[2].tag, QStringLiteral("Data1"));
}

} // namespace
