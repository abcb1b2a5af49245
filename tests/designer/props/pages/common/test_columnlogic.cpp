// The shared column pages' logic from tables of cases: the data control
// page's conflict matrix, rounding codes, list commands and barcode
// lengths; the separator and title-line pages' ranges and leave checks;
// the merged display's kinds, line kinds and checks.

#include "designer/props/pages/common/columnpageslogic.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace commonpages;
using C = ControlPageLogic;

// Exercises the logic behind the column pages on plain lists, without widgets. A test owns the
// entries and lends their addresses through CommonColumnData; Activate takes them over and loads
// the shown fields, edits go through the logic, and Leave returns a message, empty when the page
// may be left. List edits are checked in the test's own vectors, while the merged display is
// written back on Leave. Entries count columns from 0, whereas fields and messages count from 1,
// so an entry on column 2 is reported as column 3. The last test checks how a table's copy is
// bound to the same data.
CNTROL entry(int column, int type, const char *text = "")
{
    CNTROL e;
    e.nColumn = column;
    e.nKind = type;
    e.text = QString::fromUtf8(text);
    return e;
}

// Owns what the logic edits. data() hands out addresses of these members, so the fixture has to
// stay in place and outlive the use of logic.
struct ControlFixture {
    std::vector<CNTROL> controls;
    std::vector<COLMKAZARI> textDisplay;
    // In order: start, end, interval, line kind, width, and the second range's start and end.
    // Interval -1 means no merging, 0 a variable merge and 1 or more a fixed one.
    ColumnWorkCopy::Merge merge{0, 0, -1, 0, {}, 0, 0};
    C logic;
    // The lists and the merge are lent by pointer, but the column count is copied, so a new count
    // takes effect with another Activate.
    CommonColumnData data(int columns = 10)
    {
        CommonColumnData d;
        d.controls = &controls;
        d.textDisplay = &textDisplay;
        d.merge = &merge;
        d.columnCount = columns;
        return d;
    }
    void activate(int columns = 10) { logic.Activate(data(columns)); }
};

// ---------------------------------------------------------------- conflicts

// The pairs that may not share a column, outer entry (in list order) first.
const char *const kMatrix[10] = {"XXXX......", "XXXX......", "XXXXXXXXXX", "XXXXXXX.XX",
                                 "..XXX.....", "..XX.XX...", "..XX..X...", "..X....X..",
                                 "..XX....X.", "..XX..X..X"};

// The matrix is directional while the refusal is not. Kind 7 before 10 is unmarked but 10 before 7
// is marked, so a list holding both is refused in either order, with kind 10 named first.
TEST(ColumnControlPage, EveryMarkedPairIsRefusedWithBothNamesAndTheColumn)
{
    for (int outer = 1; outer <= 10; ++outer) {
        for (int inner = 1; inner <= 10; ++inner) {
            ControlFixture f;
            // Both entries sit on column 2 counted from 0, which is the 3 in the expected message.
            f.controls = {entry(2, outer), entry(2, inner)};
            f.activate();
            const bool marked = kMatrix[outer - 1][inner - 1] == 'X'
                                || kMatrix[inner - 1][outer - 1] == 'X';
            const QString message = f.logic.Leave();
            SCOPED_TRACE(testing::Message() << outer << " then " << inner);
            // Conflicts answers for one direction, so it is compared with a single cell; Leave has
            // to try both.
            EXPECT_EQ(C::Conflicts(outer, inner), kMatrix[outer - 1][inner - 1] == 'X');
            if (!marked) {
                EXPECT_TRUE(message.isEmpty()) << message.toStdString();
                continue;
            }
            // The outer entry is reported first when its pair is marked.
            const bool outerFirst = kMatrix[outer - 1][inner - 1] == 'X';
            const QString first = C::MessageName(outerFirst ? outer : inner);
            const QString second = C::MessageName(outerFirst ? inner : outer);
            EXPECT_EQ(message, QStringLiteral("%1と%2は同時に設定できません。\n3列目の設定を変更して下さい。")
                                   .arg(first, second));
        }
    }
}

TEST(ColumnControlPage, NamedConflictCases)
{
    // The messages are written out in full here. The matrix test builds its expectation with
    // MessageName and so could not notice a wrong name.
    const std::tuple<int, int, const char *> cases[] = {
        {1, 1, "数値書式と数値書式は同時に設定できません。\n3列目の設定を変更して下さい。"},
        // Only "累計値" before "リンクカラム" is marked: either order names it first.
        {10, 7, "累計値とリンクカラムは同時に設定できません。\n3列目の設定を変更して下さい。"},
        {7, 10, "累計値とリンクカラムは同時に設定できません。\n3列目の設定を変更して下さい。"},
        {4, 8, ""},
        {4, 9, "イメージと装飾マクロは同時に設定できません。\n3列目の設定を変更して下さい。"},
        {8, 8, "データ読み込みマクロとデータ読み込みマクロは同時に設定できません。\n3列目の設定を変更して下さい。"},
        {5, 6, ""},
    };
    for (const auto &[a, b, expected] : cases) {
        ControlFixture f;
        f.controls = {entry(2, a), entry(2, b)};
        f.activate();
        EXPECT_EQ(f.logic.Leave(), QString::fromUtf8(expected)) << a << " " << b;
    }
    // Kind 11 has a name although it lies outside the matrix, and 12 gives an empty string. Kind 9
    // is worded differently in messages, in the list and among the choices, so the three functions
    // are not interchangeable.
    EXPECT_EQ(C::MessageName(11), QStringLiteral("図形描画"));
    EXPECT_EQ(C::MessageName(12), QString());
    EXPECT_EQ(C::ListName(9), QStringLiteral("マクロ(装飾)"));
    EXPECT_EQ(C::ChoiceName(9), QStringLiteral("装飾マクロ（表示時）"));
}

TEST(ColumnControlPage, ColumnsOutsideTheObjectAndDiagonalLinesInTheMergeAreRefused)
{
    ControlFixture f;
    // Counted from 0, column 10 is the eleventh of ten; 9 would be the last one allowed.
    f.controls = {entry(10, 1)};
    f.activate(10);
    EXPECT_EQ(f.logic.Leave(),
              QStringLiteral("現在の列数より大きい値が設定されています。設定しなおしてください。"));
    // Stored -1 is what the user sees as column 0, hence a message that speaks of zero.
    f.controls = {entry(-1, 1)};
    f.activate(10);
    EXPECT_EQ(f.logic.Leave(),
              QStringLiteral("列の指定に０が設定されています。設定しなおしてください。"));
    // A diagonal line on column 3 (1-based) inside a merge of 2-4.
    f.controls = {entry(2, C::EmptyDiagonal)};
    // Start and end of a merge count from 1, unlike the entry's column. Interval -1 switches
    // merging off, so the overlap is accepted at first.
    f.merge = {2, 4, -1, 0, {}, 0, 0};
    f.activate();
    EXPECT_TRUE(f.logic.Leave().isEmpty());
    // Changed without another Activate: the logic reads the merge through its pointer, and
    // interval 0 turns merging on.
    f.merge.interval = 0;
    EXPECT_EQ(f.logic.Leave(), QStringLiteral("まとめ表示の列指定と同じ列が空白時斜線にあります。"
                                              "設定しなおしてください。"));
    // Columns 4 to 5 leave out the diagonal line on column 3, so the variable merge is accepted.
    f.merge = {4, 5, 0, 0, {}, 0, 0};
    EXPECT_TRUE(f.logic.Leave().isEmpty());
}

// ---------------------------------------------------------------- fields

TEST(ColumnControlPage, RoundingCodesCarryDecimalsAndRounding)
{
    ControlFixture f;
    f.controls = {entry(0, 1)};
    f.activate();
    // The code is decimals times 10 plus the rounding choice: 2 and 2 give 22, -1 and 3 give -7,
    // 12 and 3 give 123.
    f.logic.ChooseRounding(2);
    EXPECT_EQ(f.logic.TypeDecimals(QStringLiteral("2")), QStringLiteral("2"));
    EXPECT_EQ(f.controls[0].nNumber, 22);
    f.logic.ChooseRounding(3);
    EXPECT_EQ(f.logic.TypeDecimals(QStringLiteral("-1")), QStringLiteral("-1"));
    EXPECT_EQ(f.controls[0].nNumber, -7);
    // Shown again as -1 and "切上げ".
    f.logic.Select(0);
    EXPECT_EQ(f.logic.shown.decimals, QStringLiteral("-1"));
    EXPECT_EQ(f.logic.shown.rounding, 3);
    EXPECT_TRUE(f.logic.Available().decimals);
    // Text that is no number, or a number the code cannot hold, gives the text back.
    for (const char *typed : {"x", "200", "13", "-13"})
        EXPECT_EQ(f.logic.TypeDecimals(QString::fromLatin1(typed)), QStringLiteral("-1")) << typed;
    EXPECT_EQ(f.controls[0].nNumber, -7);
    EXPECT_EQ(f.logic.TypeDecimals(QStringLiteral("12")), QStringLiteral("12"));
    // 12 is the highest value accepted, so a step up stays there; 13 with rounding 3 would need
    // the code 133.
    EXPECT_EQ(f.logic.StepDecimals(1), QStringLiteral("12"));
    EXPECT_EQ(f.controls[0].nNumber, 123);
    // "端数処理無" shows 0 and stores 0; the decimals are disabled.
    f.logic.ChooseRounding(0);
    EXPECT_EQ(f.controls[0].nNumber, 0);
    EXPECT_EQ(f.logic.shown.decimals, QStringLiteral("0"));
    EXPECT_FALSE(f.logic.Available().decimals);
}

TEST(ColumnControlPage, BarcodeKindsSetTheirLengths)
{
    ControlFixture f;
    f.controls = {entry(0, 1, "#,##0")};
    f.activate();
    // Switching to a barcode replaces the number format's text with a default kind, and the number
    // becomes its data length, 10.
    f.logic.ChooseType(C::Barcode);
    EXPECT_EQ(f.controls[0].text, QStringLiteral("CODE39"));
    EXPECT_EQ(f.controls[0].nNumber, 10);
    EXPECT_TRUE(f.logic.Available().dataLength);
    // The position is looked up by name, so this step does not depend on where JAN8 stands in the
    // list.
    f.logic.ChooseBarcode(int(C::BarcodeKinds().indexOf(QStringLiteral("JAN8"))));
    EXPECT_EQ(f.controls[0].text, QStringLiteral("JAN8"));
    EXPECT_EQ(f.controls[0].nNumber, 8);
    EXPECT_FALSE(f.logic.Available().dataLength);
    // Going back to a kind of free length resets the length to 10 instead of keeping the 8 that
    // JAN8 forced, and unlocks the field.
    f.logic.ChooseBarcode(0);
    EXPECT_EQ(f.controls[0].text, QStringLiteral("ITF"));
    EXPECT_EQ(f.controls[0].nNumber, 10);
    EXPECT_TRUE(f.logic.Available().dataLength);
    const std::pair<const char *, int> lengths[] = {{"JAN13", 13}, {"JAN13_Flat", 13},
                                                     {"JAN8_Flat", 8}, {"UPC-A", 12},
                                                     {"UPC-E", 8}, {"QR-Model2", 0}};
    // A fixed length is returned as a number of digits; 0 stands for a kind without one, as with
    // QR-Model2.
    for (const auto &[kind, length] : lengths)
        EXPECT_EQ(C::FixedLength(QString::fromLatin1(kind)), length) << kind;
    // The trim check is inverted in the entry.
    f.logic.SetTrim(false);
    EXPECT_EQ(f.controls[0].bT, 1);
    f.logic.SetTrim(true);
    EXPECT_EQ(f.controls[0].bT, 0);
    // A kind the list does not know selects none and locks the length.
    f.controls[0].text = QStringLiteral("PDF");
    f.logic.Select(0);
    EXPECT_EQ(f.logic.shown.barcode, -1);
    EXPECT_FALSE(f.logic.Available().dataLength);
}

TEST(ColumnControlPage, TypeChoicesClearWhatTheTypeDoesNotKeep)
{
    ControlFixture f;
    f.controls = {entry(1, C::Image, "kept")};
    f.controls[0].nNumber = 5;
    f.activate();
    // Not each change of type clears the entry: from an image to the shrink type the text and
    // number stay, while the load macro starts with empty text.
    f.logic.ChooseType(C::ShrinkFont);
    EXPECT_EQ(f.controls[0].text, QStringLiteral("kept"));
    EXPECT_EQ(f.controls[0].nNumber, 5);
    f.logic.ChooseType(C::LoadMacro);
    EXPECT_TRUE(f.controls[0].text.isEmpty());
    EXPECT_TRUE(f.logic.Available().evaluate);
    // The context starts at 20 for the load macro and 21 for the display macro, and the flag adds
    // 50, giving 70 and 71.
    EXPECT_EQ(C::MacroContext(C::LoadMacro, false), 20);
    EXPECT_EQ(C::MacroContext(C::DisplayMacro, false), 21);
    EXPECT_EQ(C::MacroContext(C::LoadMacro, true), 70);
    EXPECT_EQ(C::MacroContext(C::DisplayMacro, true), 71);
    // Text over the limit is cut and not refused: 1200 characters leave 1000.
    f.logic.SetMacroText(QString(1200, QLatin1Char('a')));
    EXPECT_EQ(f.controls[0].text.size(), 1000);
    // "リンクカラム" twice: one text-display entry of code 3.
    f.textDisplay = {{1, 0}};
    f.logic.ChooseType(C::LinkColumn);
    f.logic.ChooseType(C::LinkColumn);
    ASSERT_EQ(f.textDisplay.size(), 1u);
    EXPECT_EQ(f.textDisplay[0].nValue, 3);
    f.textDisplay.clear();
    // With the list empty, leaving the type and choosing it again must create the entry, taking
    // column 1 from the control; repeating the choice adds no other.
    f.logic.ChooseType(C::NumberFormat);
    f.logic.ChooseType(C::LinkColumn);
    f.logic.ChooseType(C::LinkColumn);
    ASSERT_EQ(f.textDisplay.size(), 1u);
    EXPECT_EQ(f.textDisplay[0].nColumn, 1);
    EXPECT_EQ(f.textDisplay[0].nValue, 3);
}

TEST(ColumnControlPage, LinkColumnAndHiddenChoicesFollowTheSheet)
{
    ControlFixture f;
    f.controls = {entry(0, 1)};
    f.activate();
    EXPECT_TRUE(f.logic.Available().linkColumn);
    f.merge.interval = 2;  // a fixed merge
    EXPECT_FALSE(f.logic.Available().linkColumn);
    // Merging becomes variable, which does not block the link column, so the next refusal comes
    // from the multi-row detail alone.
    f.merge.interval = 0;
    CommonColumnData d = f.data();
    d.multiRowDetail = true;
    f.logic.Activate(d);
    EXPECT_FALSE(f.logic.Available().linkColumn);
    d.multiRowDetail = false;
    // A cross-tab form hides the running total but keeps the link column, while the grid below
    // hides both. These flags travel in the data struct, so each change needs another Activate.
    d.crossTabForm = true;
    f.logic.Activate(d);
    EXPECT_FALSE(f.logic.Available().runningTotalShown);
    EXPECT_TRUE(f.logic.Available().linkColumnShown);
    d.crossTabForm = false;
    d.grid = true;
    f.logic.Activate(d);
    EXPECT_FALSE(f.logic.Available().runningTotalShown);
    EXPECT_FALSE(f.logic.Available().linkColumnShown);
}

// ---------------------------------------------------------------- list commands

TEST(ColumnControlPage, AddTakesTheFirstFreeColumnAndStopsAtSeventy)
{
    ControlFixture f;
    // Columns 0, 1 and 3 are taken, so the new entry gets column 2 and is placed between 1 and 3,
    // at index 2.
    f.controls = {entry(3, 1), entry(0, 2), entry(1, 4)};
    f.activate(10);
    // Sorted on activation.
    EXPECT_EQ(f.controls[0].nColumn, 0);
    EXPECT_EQ(f.controls[2].nColumn, 3);
    QString message;
    ASSERT_TRUE(f.logic.Add(&message));
    ASSERT_EQ(f.controls.size(), 4u);
    EXPECT_EQ(f.logic.Current()->nColumn, 2);
    EXPECT_EQ(f.logic.Current()->nKind, 1);
    EXPECT_EQ(f.logic.selected, 2);
    // Every column used: the last column.
    f.controls = {entry(0, 1), entry(1, 1), entry(2, 1)};
    f.activate(3);
    ASSERT_TRUE(f.logic.Add(&message));
    EXPECT_EQ(f.logic.Current()->nColumn, 2);
    EXPECT_EQ(f.logic.selected, 3);
    // The limit counts entries and not columns: all 70 sit on column 0, so free columns remain,
    // and Add is still refused.
    f.controls.assign(70, entry(0, 1));
    f.activate(70);
    EXPECT_FALSE(f.logic.Add(&message));
    EXPECT_EQ(message, QStringLiteral("これ以上の登録は出来ません"));
    EXPECT_EQ(f.controls.size(), 70u);
}

TEST(ColumnControlPage, DeleteCopyAndPaste)
{
    ControlFixture f;
    f.controls = {entry(0, 1, "#,##0"), entry(1, 2, "yyyy"), entry(2, 4)};
    f.activate();
    f.logic.Select(0);
    f.logic.Copy();
    EXPECT_TRUE(f.logic.Available().paste);
    f.logic.Select(2);
    // Paste overwrites the kind and text of the selected entry but leaves its column alone, so no
    // entry moves in the sorted list.
    f.logic.Paste();
    EXPECT_EQ(f.controls[2].nColumn, 2);
    EXPECT_EQ(f.controls[2].nKind, 1);
    EXPECT_EQ(f.controls[2].text, QStringLiteral("#,##0"));
    EXPECT_EQ(f.logic.shown.type, 1);
    // Deleting index 1 selects the one before it. Deleting index 0 keeps 0, where the next entry
    // has moved up, and emptying the list gives -1 with the fields back at column 1 and type 1.
    f.logic.Select(1);
    f.logic.Delete();
    EXPECT_EQ(f.logic.selected, 0);
    f.logic.Delete();
    EXPECT_EQ(f.logic.selected, 0);
    f.logic.Delete();
    EXPECT_TRUE(f.controls.empty());
    EXPECT_EQ(f.logic.selected, -1);
    EXPECT_EQ(f.logic.shown.column, 1);
    EXPECT_EQ(f.logic.shown.type, 1);
    const C::Enabled a = f.logic.Available();
    EXPECT_FALSE(a.column || a.types || a.remove || a.copy);
}

// ---------------------------------------------------------------- separators

TEST(ColumnSeparatorPage, TwoAddsGiveADuplicateOnColumnOne)
{
    std::vector<KUGIRI> list;
    CommonColumnData d;
    d.separators = &list;
    d.columnCount = 6;
    SeparatorPageLogic logic;
    logic.Activate(d);
    // Unlike the control page, Add here does not look for a free column: both entries land on the
    // first, and the duplicate is found on leaving.
    logic.Add();
    logic.Add();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(logic.selected, 1);
    EXPECT_EQ(SeparatorPageLogic::Cells(list[0]),
              (QStringList{QStringLiteral("1列"), QStringLiteral("0"), QStringLiteral("0")}));
    SeparatorPageLogic::Field focus;
    EXPECT_EQ(logic.Leave(&focus),
              QStringLiteral("1列はすでに区切り罫線が設定されています。\n1列に１つしか設定できません。"));
    EXPECT_EQ(focus, SeparatorPageLogic::Column);
    // The second entry is still selected, so it is the one moved to column 3, which ends the
    // duplicate.
    ASSERT_TRUE(logic.SetField(SeparatorPageLogic::Column, 3));
    EXPECT_TRUE(logic.Leave(&focus).isEmpty());
    // Ranges: 70 columns for a table, 50 for a grid.
    EXPECT_FALSE(logic.SetField(SeparatorPageLogic::Column, 71));
    // Typing is checked against the page's fixed range, not the six columns of the object. The 51
    // is therefore stored, and Leave refuses it further down.
    EXPECT_TRUE(logic.SetField(SeparatorPageLogic::Column, 51));
    d.grid = true;
    logic.Activate(d);
    EXPECT_FALSE(logic.SetField(SeparatorPageLogic::Column, 51));
    EXPECT_FALSE(logic.SetField(SeparatorPageLogic::Decimals, 128));
    EXPECT_TRUE(logic.SetField(SeparatorPageLogic::Shift, 127));
    EXPECT_FALSE(logic.SetField(SeparatorPageLogic::Shift, -1));
    // Stored beyond the columns, and a negative column, which sorts first.
    EXPECT_EQ(logic.Leave(&focus),
              QStringLiteral("列の指定は現在の列数より大きい値は設定できません。"));
    // Activation sorts the list, so -1 comes to the front and its message is given before the one
    // for column 51, which is still in the list.
    list.push_back({-1, 0, 0, 0});
    logic.Activate(d);
    EXPECT_EQ(list[0].nColumn, -1);
    EXPECT_EQ(logic.Leave(&focus),
              QStringLiteral("列指定に０が設定されています。設定しなおしてください。"));
    logic.SelectEntry(0);
    logic.Delete();
    EXPECT_EQ(logic.selected, 0);
}

// ---------------------------------------------------------------- title lines

TEST(TitleLinePage, AddDefaultsRangesAndLeaveChecks)
{
    std::vector<TYTLKEISENINFO> list;
    CommonColumnData d;
    d.titleLines = &list;
    d.columnCount = 6;
    d.titleHeight = 100;
    TitleLinePageLogic logic;
    logic.Activate(d);
    QString message;
    ASSERT_TRUE(logic.Add(&message));
    // A reference into the list's storage: good for the defaults below, but no longer valid once
    // the list is refilled at the end.
    const TYTLKEISENINFO &e = list[0];
    EXPECT_EQ(e.nColumn, 0);
    EXPECT_EQ(e.nCount, 1);
    EXPECT_EQ(e.nHeight, 50);
    EXPECT_EQ(e.nWidth, 1);
    EXPECT_EQ(e.text, QStringLiteral("ヘッダ罫線"));
    EXPECT_EQ(e.color, 0u);
    using F = TitleLinePageLogic;
    F::Field focus;
    // Column 5 with range 3 in six columns overruns; range 2 fits.
    ASSERT_TRUE(logic.SetField(F::Column, 5));
    ASSERT_TRUE(logic.SetField(F::Range, 3));
    EXPECT_EQ(logic.Leave(&focus), QStringLiteral("現在の列数を越えている列の範囲が設定されています\n"
                                                  "設定しなおしてください。"));
    EXPECT_EQ(focus, F::Range);
    ASSERT_TRUE(logic.SetField(F::Range, 2));
    EXPECT_TRUE(logic.Leave(&focus).isEmpty());
    // Height 0 is typed, and refused on leaving; above the title height too.
    ASSERT_TRUE(logic.SetField(F::Height, 0));
    EXPECT_EQ(logic.Leave(&focus),
              QStringLiteral("０が設定されている高さがあります。設定しなおしてください。"));
    EXPECT_EQ(focus, F::Height);
    // The field takes heights well above the title's 100, so 101 is accepted while typing and
    // refused on leaving.
    ASSERT_TRUE(logic.SetField(F::Height, 101));
    EXPECT_EQ(logic.Leave(&focus), QStringLiteral("タイトル高さより大きい高さが設定されています。"
                                                  "設定しなおしてください。"));
    EXPECT_FALSE(logic.SetField(F::Height, 3001));
    EXPECT_FALSE(logic.SetField(F::Width, 0));
    EXPECT_FALSE(logic.SetField(F::Range, 128));
    // A height equal to the title's is allowed, which leaves the column as the fault. Column 7
    // with range 2 also overruns the six columns, so the column check must come before the range
    // check.
    ASSERT_TRUE(logic.SetField(F::Height, 100));
    ASSERT_TRUE(logic.SetField(F::Column, 7));
    EXPECT_EQ(logic.Leave(&focus),
              QStringLiteral("列の指定は現在の列数より大きい値は設定できません。"));
    list[0].nColumn = -1;
    EXPECT_EQ(logic.Leave(&focus),
              QStringLiteral("０が設定されている列があります。設定しなおしてください。"));
    // As with macro text, an overlong title is cut, here to 255 characters.
    logic.SetText(QString(300, QLatin1Char('x')));
    EXPECT_EQ(list[0].text.size(), 255);
    // The 71st entry is refused.
    list.assign(70, TYTLKEISENINFO{});
    logic.Activate(d);
    EXPECT_FALSE(logic.Add(&message));
    EXPECT_EQ(message, QStringLiteral("これ以上は追加できません。"));
    EXPECT_EQ(list.size(), 70u);
}

// ---------------------------------------------------------------- merged display

struct MergeFixture {
    std::vector<CNTROL> controls;
    ColumnWorkCopy::Merge merge{1, 1, -1, 0, {}, 0, 0};
    MergePageLogic logic;
    void activate(bool grid = false, int columns = 10)
    {
        CommonColumnData d;
        d.controls = &controls;
        d.merge = &merge;
        d.columnCount = columns;
        d.grid = grid;
        logic.Activate(d);
    }
};

TEST(MergedDisplayPage, KindsFromTheIntervalAndBack)
{
    MergeFixture f;
    f.merge = {2, 4, 3, 0, QStringLiteral("2"), 0, 0};
    f.activate();
    EXPECT_EQ(f.logic.kind, MergePageLogic::Fixed);
    EXPECT_EQ(f.logic.interval, QStringLiteral("3"));
    EXPECT_TRUE(f.logic.Available().interval);
    EXPECT_FALSE(f.logic.Available().second);
    // Choosing a kind changes the page's state; the interval in the merge turns to 0 with the
    // Leave below. The width "2", held with line kind 0, is written back empty.
    f.logic.ChooseKind(MergePageLogic::Variable);
    MergePageLogic::Field focus;
    EXPECT_TRUE(f.logic.Leave(&focus).isEmpty());
    EXPECT_EQ(f.merge.interval, 0);
    EXPECT_TRUE(f.merge.width.isEmpty());
    f.logic.ChooseKind(MergePageLogic::None);
    EXPECT_TRUE(f.logic.Leave(&focus).isEmpty());
    EXPECT_EQ(f.merge.interval, -1);
    // "二重線" stores 9 with the width "1".
    f.logic.ChooseKind(MergePageLogic::Variable);
    f.logic.ChooseLineKind(2);
    EXPECT_FALSE(f.logic.Available().width);
    EXPECT_TRUE(f.logic.Leave(&focus).isEmpty());
    EXPECT_EQ(f.merge.lineKind, 9);
    EXPECT_EQ(f.merge.width, QStringLiteral("1"));
    // Loading again must turn the stored 9 back into choice 2, so the line kind survives the round
    // trip.
    f.activate();
    EXPECT_EQ(f.logic.lineKind, 2);
}

TEST(MergedDisplayPage, ALinkColumnLocksTheFixedMerge)
{
    MergeFixture f;
    // The counterpart of the control page's rule: there a fixed merge locks the link column, here
    // a link column locks the fixed merge, so the two cannot be combined from either page.
    f.controls = {entry(0, C::LinkColumn)};
    f.activate();
    EXPECT_FALSE(f.logic.Available().fixedChoice);
    f.logic.ChooseKind(MergePageLogic::Fixed);
    EXPECT_EQ(f.logic.kind, MergePageLogic::None);
}

TEST(MergedDisplayPage, WidthTextsAndSpins)
{
    MergeFixture f;
    f.activate();
    f.logic.ChooseKind(MergePageLogic::Variable);
    // TypeWidth returns the text the field should show: the typed one when accepted, otherwise the
    // last good one. Empty text is accepted, and a step down from it gives the minimum, 1.
    EXPECT_EQ(f.logic.TypeWidth(QStringLiteral("5")), QStringLiteral("5"));
    EXPECT_EQ(f.logic.TypeWidth(QStringLiteral("x")), QStringLiteral("5"));
    EXPECT_EQ(f.logic.TypeWidth(QStringLiteral("128")), QStringLiteral("5"));
    EXPECT_EQ(f.logic.TypeWidth(QString()), QString());
    EXPECT_EQ(f.logic.StepWidth(-1), QStringLiteral("1"));
    EXPECT_EQ(MergePageLogic::StepFirst(QStringLiteral("1"), -1), QStringLiteral("1"));
    EXPECT_EQ(MergePageLogic::StepFirst(QStringLiteral("3"), 1), QStringLiteral("4"));
    EXPECT_EQ(MergePageLogic::StepSecond(QStringLiteral("5"), 1), QStringLiteral("6"));
    // The second range cannot start before column 2, as the first takes at least one: 3 - 5 is
    // held at 2, whereas the first range stops at 1.
    EXPECT_EQ(MergePageLogic::StepSecond(QStringLiteral("3"), -5), QStringLiteral("2"));
}

TEST(MergedDisplayPage, LeaveChecksInOrder)
{
    using M = MergePageLogic;
    struct Case {
        M::Kind kind;
        const char *start, *end, *interval, *start2, *end2;
        int controlColumn;  // a diagonal-line entry (0-based), -1 none
        bool grid;
        const char *message;
        M::Field focus;
    };
    // The rows fix the order of the checks as well as the texts. In 11 to 12 both ends exceed ten
    // columns, yet the start is reported. A diagonal line on stored column 2 is column 3 here,
    // inside 1 to 5 but outside 4 to 5.
    const Case cases[] = {
        {M::Variable, "11", "12", "0", "", "", -1, false,
         "現在の列数より大きい値は設定できません。", M::Start},
        {M::Variable, "0", "3", "0", "", "", -1, false, "0より大きい値を設定してください。", M::Start},
        {M::Variable, "1", "12", "0", "", "", -1, false,
         "現在の列数より大きい値は設定できません。", M::End},
        {M::Variable, "1", "0", "0", "", "", -1, false, "0より大きい値を設定してください。", M::End},
        {M::Variable, "4", "2", "0", "", "", -1, false, "終了列より大きい値は設定できません",
         M::Start},
        {M::Fixed, "1", "2", "0", "", "", -1, false, "間隔は１以上を指定してください。",
         M::Interval},
        {M::Variable, "1", "5", "0", "", "", 2, false,
         "空白時斜線の列指定と同じ列が設定されています。設定しなおしてください。", M::Start},
        {M::Variable, "4", "5", "0", "", "", 2, false, "", M::NoField},
        {M::Variable, "2", "4", "0", "4", "6", -1, false,
         "開始位置は第一マージ位置より後ろに設定してください", M::Start2},
        {M::Variable, "2", "4", "0", "5", "6", -1, false, "", M::NoField},
        {M::Variable, "2", "4", "0", "6", "5", -1, false,
         "終了位置は第二マージ開始位置以後に設定してください", M::End2},
        // A grid has no second range: neither checked nor stored.
        {M::Variable, "2", "4", "0", "4", "1", -1, true, "", M::NoField},
        // Merging off checks nothing.
        {M::None, "0", "0", "0", "", "", 2, false, "", M::NoField},
        {M::Variable, "a", "2", "0", "", "", -1, false, "整数を入力してください。", M::Start},
    };
    for (const Case &c : cases) {
        MergeFixture f;
        if (c.controlColumn >= 0)
            f.controls = {entry(c.controlColumn, C::EmptyDiagonal)};
        f.activate(c.grid);
        // Set after Activate, which would reload them from the merge, and directly, so that text
        // such as "a" reaches Leave.
        f.logic.kind = c.kind;
        f.logic.start = QString::fromLatin1(c.start);
        f.logic.end = QString::fromLatin1(c.end);
        f.logic.interval = QString::fromLatin1(c.interval);
        f.logic.start2 = QString::fromLatin1(c.start2);
        f.logic.end2 = QString::fromLatin1(c.end2);
        // Left unset on purpose of the check below: Leave has to write NoField itself when it
        // finds nothing wrong.
        M::Field focus;
        EXPECT_EQ(f.logic.Leave(&focus), QString::fromUtf8(c.message))
            << c.start << "-" << c.end << " " << c.start2;
        EXPECT_EQ(focus, c.focus) << c.start << "-" << c.end << " " << c.start2;
        if (*c.message == 0 && c.kind != M::None) {
            EXPECT_EQ(f.merge.start, QString::fromLatin1(c.start).toInt());
            // The first range is stored as typed, but the second start is stored one lower, so "5"
            // becomes 4. It is 0 when the text is empty or the object is a grid.
            EXPECT_EQ(f.merge.start2, c.grid || !*c.start2 ? 0 : QString::fromLatin1(c.start2).toInt() - 1);
        }
    }
    // An end beyond the columns becomes the column count; an interval below 1 becomes 1.
    MergeFixture f;
    f.activate();
    f.logic.kind = M::Fixed;
    f.logic.start = QStringLiteral("1");
    f.logic.end = QStringLiteral("40");
    M::Field focus;
    // The message is ignored here; what matters is that Leave corrects the field even while
    // refusing it, 40 becoming the column count 10.
    f.logic.Leave(&focus);
    EXPECT_EQ(f.logic.end, QStringLiteral("10"));
    f.logic.interval = QStringLiteral("0");
    // The same for the interval: this call replaces 0 with 1, and the next Leave then passes and
    // stores it.
    f.logic.Leave(&focus);
    EXPECT_EQ(f.logic.interval, QStringLiteral("1"));
    EXPECT_TRUE(f.logic.Leave(&focus).isEmpty());
    EXPECT_EQ(f.merge.interval, 1);
}

} // namespace

namespace {

TEST(ColumnPagesBinding, TheTableCopyLendsItsListsAndMergedDisplay)
{
    SheetColumnCopy copy;
    copy.table.s.colmCnt = 6;
    // The table counts this range from 0, so 1 and 3 become 2 and 4 in the merge. Interval 2 and
    // line kind 9 pass unchanged, and the -1 at the end becomes an empty width.
    copy.table.s.Marg = {1, 3, 2, 9, -1};
    // The second range is handed over as it is. The page adds 1 to its start for display, which
    // turns 4 into the "5" checked at the end.
    copy.table.s.SinglMarg = {4, 5};
    copy.BindCommonPagesToTable();
    // Equal addresses mean that the pages edit the table copy's own lists, with no copying back.
    // The column count is lent by pointer too, unlike in CommonColumnData.
    EXPECT_EQ(copy.common.controls, &copy.table.s.Cntrol);
    EXPECT_EQ(copy.common.textDisplay, &copy.table.s.DRAWCOLMTYP);
    EXPECT_EQ(*copy.common.columnCount, 6);
    EXPECT_EQ(copy.common.editsGrid, 0);
    EXPECT_EQ(copy.merge.start, 2);
    EXPECT_EQ(copy.merge.end, 4);
    EXPECT_EQ(copy.merge.interval, 2);
    EXPECT_EQ(copy.merge.lineKind, 9);
    EXPECT_TRUE(copy.merge.width.isEmpty());
    EXPECT_EQ(copy.merge.start2, 4);
    EXPECT_EQ(copy.merge.end2, 5);
    // The page opens on the fixed merge of two rows with the double line.
    commonpages::MergePageLogic logic;
    commonpages::CommonColumnData d;
    // Just the merge and the column count are given, so Activate has to manage without a control
    // list.
    d.merge = &copy.merge;
    d.columnCount = 6;
    logic.Activate(d);
    EXPECT_EQ(logic.kind, commonpages::MergePageLogic::Fixed);
    EXPECT_EQ(logic.lineKind, 2);
    EXPECT_EQ(logic.start2, QStringLiteral("5"));
}

} // namespace
