// The column pages' rules on the working copy, from tables of cases: the
// title ("タイトル欄　列設定"), detail ("明細欄　列設定") and summary
// ("集計欄　列設定") columns.

#include "designer/props/pages/table/tablecolumnlogic.h"
#include "engine/base/numtext.h"

#include <gtest/gtest.h>

namespace {

using namespace tablepages;
using tabledesign::TableSheetCopy;

// A copy with detail, title and summary columns of the given lengths.
TableSheetCopy copyOf(std::vector<int> detail, std::vector<int> title, std::vector<int> summary)
{
    // Columns start with a line width of -1, which the pages show as an empty field, so a case
    // about wide lines has to set its own. The numbered texts T1, B1 and so on let a test see
    // which column is left after an insert or delete.
    TableSheetCopy c;
    TBLSETTING &s = c.s;
    s.colmCnt = int(detail.size());
    for (size_t i = 0; i < detail.size(); ++i) {
        s.len[i] = detail[i];
        s.VDOT[i] = -1;
    }
    s.TytlcolmCnt = int(title.size());
    for (size_t i = 0; i < title.size(); ++i) {
        s.tytllen[i] = title[i];
        s.TytlVDot[i] = -1;
        // Lengths and widths are stored by index while texts are appended, so the text list must
        // start empty for text i to belong to column i.
        s.titleTexts.push_back(QStringLiteral("T%1").arg(i + 1));
    }
    s.BottomColmCnt = int(summary.size());
    for (size_t i = 0; i < summary.size(); ++i) {
        s.BottomLen[i] = summary[i];
        s.BottomTytlVDot[i] = -1;
        s.bottomTexts.push_back(QStringLiteral("B%1").arg(i + 1));
    }
    return c;
}

// ---------------------------------------------------------------- title

TEST(TitleColumnPage, RowsShowBlankTitlesByNumberAndTheVerticalPosition)
{
    // The third title mixes half-width and full-width blanks and still counts as blank, so its
    // number in brackets is shown. Alignment 5 falls back to right. Vertical position entries
    // carry their column: column 1 has value 2 (top), column 2 has the unknown value 7, and column
    // 0 has no entry; the last two both read as none.
    TableSheetCopy c = copyOf({10, 10, 10}, {10, 10, 10}, {});
    c.s.titleTexts[2] = QStringLiteral(" 　 ");
    c.s.tytlappos = {0, 1, 5};
    c.s.TYTLCOLMVPOS = {{1, 2}, {2, 7}};
    TitleColumnLogic logic(c);
    EXPECT_EQ(logic.Row(0), (QStringList{"T1", "10", "左", "なし"}));
    EXPECT_EQ(logic.Row(1), (QStringList{"T2", "10", "中央", "上"}));
    EXPECT_EQ(logic.Row(2), (QStringList{"[3]", "10", "右", "なし"}));
    // The hint on line breaks only for a title display type above one line.
    EXPECT_FALSE(logic.HintShown());
    // The copy is changed behind the logic object's back: the hint is worked out from the copy at
    // each call, not remembered from construction.
    c.s.drawTypeTitle = 1;
    EXPECT_TRUE(logic.HintShown());
}

// A column takes up its length plus one cell. Splitting 10 into 1 and 8 therefore keeps the total:
// 10 + 1 = (1 + 1) + (8 + 1). The neighbour must keep at least 2 cells, so a length of 4 can be
// split and 3 is refused. Insert takes from the selected column and selects the new one in its
// place; Append takes from the last column, whatever is selected, and selects the new last column.
TEST(TitleColumnPage, InsertAndAppendTakeTwoCellsFromTheNeighbour)
{
    struct Row {
        const char *what;
        std::vector<int> lengths;
        int selected;
        bool append;
        const char *message;
        std::vector<int> after;
        int selectedAfter;
    };
    const Row rows[] = {
        {"insert before 10", {10, 5}, 0, false, "", {1, 8, 5}, 0},
        {"insert before 4", {5, 4}, 1, false, "", {5, 1, 2}, 1},
        {"insert before 3", {10, 3}, 1, false, "列の挿入幅の余裕がないため、挿入を中止しました。",
         {10, 3}, 1},
        {"append after 10", {5, 10}, 0, true, "", {5, 8, 1}, 2},
        {"append after 3", {10, 3}, 0, true, "列の挿入幅の余裕がないため、末尾に追加できません。",
         {10, 3}, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        TableSheetCopy c = copyOf({30}, row.lengths, {});
        TitleColumnLogic logic(c);
        logic.selected = row.selected;
        // An empty message is the sign of success; a refusal must leave lengths and selection as
        // they were.
        EXPECT_EQ(row.append ? logic.Append() : logic.Insert(), QString::fromUtf8(row.message));
        ASSERT_EQ(logic.Count(), int(row.after.size()));
        for (size_t i = 0; i < row.after.size(); ++i)
            EXPECT_EQ(c.s.tytllen[i], row.after[i]) << i;
        EXPECT_EQ(logic.selected, row.selectedAfter);
        // The changed flag is expected exactly when no message came back, so a refused insert or
        // append does not mark the columns as changed.
        EXPECT_EQ(c.columnsChanged, !*row.message);
    }
}

TEST(TitleColumnPage, TheSeventyFirstColumnIsRefused)
{
    // All 70 columns are 10 long, wide enough to be split, so only the limit on the number of
    // columns can cause the refusal.
    TableSheetCopy c = copyOf({10}, std::vector<int>(70, 10), {});
    TitleColumnLogic logic(c);
    logic.selected = 3;
    EXPECT_EQ(logic.Insert(), QStringLiteral("これ以上は追加できません。"));
    EXPECT_EQ(logic.Append(), QStringLiteral("これ以上は追加できません。"));
    EXPECT_EQ(logic.Count(), 70);
    EXPECT_FALSE(c.columnsChanged);
}

// Deleting moves the later columns down with their texts and lengths, and no neighbour takes over
// the freed cells: 4, 5, 6 becomes 5, 6. The selection goes to the column before, or stays at 0
// when the first one was deleted.
TEST(TitleColumnPage, DeletingSelectsTheColumnBeforeAndKeepsTheLast)
{
    TableSheetCopy c = copyOf({10}, {4, 5, 6}, {});
    TitleColumnLogic logic(c);
    logic.selected = 0;
    logic.Delete();
    EXPECT_EQ(logic.Count(), 2);
    EXPECT_EQ(logic.selected, 0);
    EXPECT_EQ(c.s.tytllen[0], 5);
    EXPECT_EQ(logic.Row(0)[0], QStringLiteral("T2"));
    logic.selected = 1;
    logic.Delete();
    EXPECT_EQ(logic.selected, 0);
    EXPECT_FALSE(logic.DeleteEnabled());
    // Delete guards the last column itself, so a caller that ignores DeleteEnabled still cannot
    // empty the title.
    logic.Delete();
    EXPECT_EQ(logic.Count(), 1);
}

TEST(TitleColumnPage, StoresGoIntoTheCopyAtOnce)
{
    TableSheetCopy c = copyOf({10}, {4, 5, 6}, {});
    TitleColumnLogic logic(c);
    logic.selected = 1;
    // The return value is the length really stored, which can differ from the one asked for, as
    // the store of 0 below shows.
    EXPECT_EQ(logic.StoreLength(12), 12);
    EXPECT_EQ(c.s.tytllen[1], 12);
    EXPECT_EQ(logic.Row(1)[1], QStringLiteral("12"));
    // Lengths are held at 1 or more.
    EXPECT_EQ(logic.StoreLength(0), 1);
    EXPECT_EQ(c.s.tytllen[1], 1);
    // Every column gets the length, not just the selected one.
    logic.SetAllLengths(7);
    EXPECT_EQ(c.s.tytllen[0], 7);
    EXPECT_EQ(c.s.tytllen[2], 7);
    logic.StoreLineWidth(QStringLiteral("4"));
    EXPECT_EQ(c.s.TytlVDot[1], 4);
    EXPECT_EQ(logic.LineWidthText(), QStringLiteral("4"));
    // An empty text is stored as -1 and reads back as empty, so "no width given" stays distinct
    // from a width of 0.
    logic.StoreLineWidth(QString());
    EXPECT_EQ(c.s.TytlVDot[1], -1);
    EXPECT_EQ(logic.LineWidthText(), QString());
    // Stepping down from an empty field gives 0 and not a negative width, because -1 is the stored
    // form of an empty field.
    EXPECT_EQ(ColumnPageLogic::StepLineWidth(QString(), -1), QStringLiteral("0"));
    EXPECT_EQ(ColumnPageLogic::StepLineWidth(QStringLiteral("3"), 1), QStringLiteral("4"));
    logic.StoreAlignment(2);
    EXPECT_EQ(c.s.tytlappos[1], 2);
    // The store holds 500 characters of a title.
    logic.StoreText(QString(600, u'あ'));
    EXPECT_EQ(c.s.titleTexts[1].size(), 500);
}

TEST(TitleColumnPage, AttributeListsSwitchedWithNoneAndYes)
{
    // The attributes are sparse lists: an entry names its column in nColumn, and a column without
    // an entry reads as the default, black on white. Switching an attribute on adds an entry with
    // that default; switching it off removes the entry.
    TableSheetCopy c = copyOf({10}, {4, 5, 6}, {});
    TitleColumnLogic logic(c);
    logic.selected = 2;
    EXPECT_FALSE(logic.Attributes().textOn);
    EXPECT_EQ(logic.Attributes().text, kBlack);
    EXPECT_EQ(logic.Attributes().fill, kWhite);
    logic.SetTextColourOn(true);
    ASSERT_EQ(c.s.TytlClmTxColor.size(), 1u);
    EXPECT_EQ(c.s.TytlClmTxColor[0].nColumn, 2);
    EXPECT_EQ(c.s.TytlClmTxColor[0].color, kBlack);
    EXPECT_TRUE(logic.Attributes().textOn);
    logic.SetTextColour(0x0000FF);
    EXPECT_EQ(logic.Attributes().text, 0x0000FFu);
    logic.SetTextColourOn(true);   // kept as it is
    EXPECT_EQ(c.s.TytlClmTxColor[0].color, 0x0000FFu);
    logic.SetTextColourOn(false);
    EXPECT_TRUE(c.s.TytlClmTxColor.empty());
    logic.SetFillOn(true);
    EXPECT_EQ(c.s.TytlClmPsColor[0].color, kWhite);
    // Switching on starts at centre. Together with the value 1 set below, this tells "centre"
    // apart from "none", which is the lack of an entry.
    logic.SetVposOn(true);
    EXPECT_EQ(logic.Row(2)[3], QStringLiteral("中央"));
    logic.SetVpos(1);
    EXPECT_EQ(logic.Row(2)[3], QStringLiteral("下"));
    logic.SetVposOn(false);
    EXPECT_EQ(logic.Row(2)[3], QStringLiteral("なし"));
    logic.SetDrawTypeOn(true);
    logic.SetDrawType(3);
    EXPECT_EQ(logic.Attributes().drawType, 3);
    logic.SetFontOn(true, FontRef());
    EXPECT_TRUE(logic.Attributes().fontOn);
    logic.SetFontOn(false, FontRef());
    EXPECT_TRUE(c.s.TytlFont.empty());
    // A column's entry moves with it when a column is inserted before it.
    logic.SetFillOn(true);
    // The first column's length of 4 is the smallest that can be split, so the insert succeeds and
    // the fill entry of column 2 has to follow its column to 3. Without that shift the colour
    // would jump to the neighbour.
    logic.selected = 0;
    ASSERT_TRUE(logic.Insert().isEmpty());
    EXPECT_EQ(c.s.TytlClmPsColor[0].nColumn, 3);
}

TEST(TitleColumnPage, LeavingWarnsOfWideTitlesAndRefusesWideLines)
{
    struct Row {
        std::vector<int> title;
        int splitPos;   // -1 none
        int lineWidth;
        bool warned;
        bool refused;
    };
    // A title as wide as the detail columns (10 + 10 against 10 + 10) gives no warning, and one
    // cell more does. The line width check is separate: 127 passes and 128 is refused, and the
    // second case meets both at once.
    const Row rows[] = {
        {{10, 10}, -1, 127, false, false},
        {{10, 11}, -1, 128, true, true},
        {{10, 11}, 1, -1, false, false},   // the first line ends before column 1
        {{10, 11}, 2, -1, true, false},    // positions of 2 and more shorten nothing
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.lineWidth);
        TableSheetCopy c = copyOf({10, 10}, row.title, {});
        // Only cases that name a position get a split; the others keep the split count of a fresh
        // copy.
        if (row.splitPos >= 0) {
            c.s.tytlSplitCount = 1;
            c.s.tytlSplitPos[0] = row.splitPos;
        }
        c.s.TytlVDot[1] = row.lineWidth;
        TitleColumnLogic logic(c);
        const LeaveResult r = logic.Leave();
        EXPECT_EQ(r.warnings.size(), row.warned ? 1 : 0);
        if (row.warned) {
            EXPECT_EQ(r.warnings[0], QStringLiteral("タイトル列の幅がテーブルの幅以上になります。\n"
                                                    "列の幅を設定しなおすか、列を削除してください。"));
        }
        // Warnings alone do not hold the user on the page; the refusal text does.
        EXPECT_EQ(r.MayLeave(), !row.refused);
        if (row.refused) {
            EXPECT_EQ(r.refusal, QStringLiteral("線の太さを１２８以上に設定した列があります。"
                                                "設定しなおしてください。"));
        }
    }
}

// ---------------------------------------------------------------- detail

TEST(DetailColumnPage, OneColumnCannotBeDeletedAndAnInsertIsLogged)
{
    TableSheetCopy c = copyOf({10}, {10}, {});
    DetailColumnLogic logic(c);
    EXPECT_FALSE(logic.DeleteEnabled());
    // Refusing to delete the only column is silent: no message comes back, and nothing is written
    // to the log.
    EXPECT_TRUE(logic.Delete().isEmpty());
    EXPECT_EQ(logic.Count(), 1);
    EXPECT_TRUE(c.columnLog.empty());
    // No row selected: before the first column.
    EXPECT_TRUE(logic.Insert().isEmpty());
    // Detail columns keep a log of their changes, in order, with 0 for an insert and 1 for a
    // delete, next to the column index at the time of the change. Refused operations must not
    // appear in it.
    ASSERT_EQ(c.columnLog.size(), 1u);
    EXPECT_EQ(c.columnLog[0].operation, 0);
    EXPECT_EQ(c.columnLog[0].column, 0);
    EXPECT_EQ(logic.Count(), 2);
    EXPECT_EQ(logic.selected, 0);
    EXPECT_EQ(logic.Row(0)[0], QStringLiteral("ｶﾗﾑ 1"));
    EXPECT_TRUE(logic.DeleteEnabled());
    logic.selected = 1;
    EXPECT_TRUE(logic.Delete().isEmpty());
    ASSERT_EQ(c.columnLog.size(), 2u);
    EXPECT_EQ(c.columnLog[1].operation, 1);
    EXPECT_EQ(c.columnLog[1].column, 1);
    EXPECT_TRUE(c.columnsChanged);
}

TEST(DetailColumnPage, InsertsAreRefusedAtSeventyAndAtTheCrossLimit)
{
    struct Row {
        int columns;
        int crossTab;
        int crossLimit;
        const char *message;
    };
    // The cross limit is compared with the count before the append: with a limit of 4, three
    // columns may become four, but four may not become five. It applies to cross-tab forms only,
    // so the limit of 0 in the first two cases has no effect.
    const Row rows[] = {
        {70, 0, 0, "これ以上は追加できません。"},
        {69, 0, 0, ""},
        {4, 1, 4, "クロス集計タイプの時は「固定列＋明細部データ種類」の数より少なくしてください"},
        {3, 1, 4, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.columns);
        TableSheetCopy c = copyOf(std::vector<int>(size_t(row.columns), 5), {}, {});
        c.crossTabForm = row.crossTab;
        DetailColumnLogic logic(c);
        logic.crossLimit = row.crossLimit;
        EXPECT_EQ(logic.Append(), QString::fromUtf8(row.message));
        EXPECT_EQ(logic.Count(), row.columns + (*row.message ? 0 : 1));
        EXPECT_EQ(c.columnLog.size(), *row.message ? 0u : 1u);
    }
}

TEST(DetailColumnPage, ALengthChangeWidensTheTitleAndSummaryAbove)
{
    // Detail 5, 10; titles 5, 6, 11: the second column's old right edge is
    // 6 + 11 = 17, which the third title column reaches first (6, 13, 25).
    TableSheetCopy c = copyOf({5, 10}, {5, 6, 11}, {16, 0});
    // The summary right edges are now 16 + 1 = 17 and 17 + 3 + 1 = 21, so the first summary column
    // meets the old detail edge of 17 exactly and is the one to change.
    c.s.BottomLen[1] = 3;
    DetailColumnLogic logic(c);
    logic.selected = 1;
    // Going from 10 to 12 is a change of +2, added to the column above found by the old right
    // edge: title 11 to 13, summary 16 to 18. The edge has to be taken before the new length is
    // stored.
    EXPECT_EQ(logic.StoreLength(12), 12);
    EXPECT_EQ(c.s.tytllen[2], 13);
    EXPECT_EQ(c.s.tytllen[0], 5);
    EXPECT_EQ(c.s.tytllen[1], 6);
    EXPECT_EQ(c.s.BottomLen[0], 18);
    // Smaller again: held at 1 or more, in the areas above too.
    EXPECT_EQ(logic.StoreLength(-40), 1);
    EXPECT_EQ(c.s.tytllen[2], 2);
    EXPECT_EQ(c.s.BottomLen[0], 7);
    // Every column at once, each one's change followed.
    logic.SetAllLengths(4);
    EXPECT_EQ(c.s.len[0], 4);
    EXPECT_EQ(c.s.len[1], 4);
    // The first detail column went from 5 to 4. Its old edge of 6 is also that of the first title
    // column, which therefore shrinks by one too.
    EXPECT_EQ(c.s.tytllen[0], 4);
}

TEST(DetailColumnPage, LineBreakRulesFollowTheDisplayType)
{
    TableSheetCopy c = copyOf({5, 10}, {16}, {});
    DetailColumnLogic logic(c);
    logic.selected = 1;
    logic.SetDrawTypeOn(true);
    logic.SetDrawType(2);   // ワードラップあり
    EXPECT_TRUE(logic.LineBreakRulesEnabled());
    logic.SetLineBreakRules(true);
    EXPECT_TRUE(logic.LineBreakRules());
    logic.SetDrawType(0);   // 1行分: cleared and disabled, the entry stays
    EXPECT_FALSE(logic.LineBreakRulesEnabled());
    EXPECT_FALSE(logic.LineBreakRules());
    // An entry can outlast the display type that permits it, so readers must ask LineBreakRules
    // and not look for an entry in Kinsok.
    ASSERT_EQ(c.s.Kinsok.size(), 1u);
    logic.SetDrawTypeOn(false);  // なし: both go
    EXPECT_TRUE(c.s.DRAWCOLMTYP.empty());
    EXPECT_TRUE(c.s.Kinsok.empty());
    logic.SetRichText(true);
    EXPECT_EQ(c.s.DrawMode[0].nValue, 1);
    logic.SetRichText(false);
    // Plain text is the absence of an entry, not an entry with the value 0.
    EXPECT_TRUE(c.s.DrawMode.empty());
}

TEST(DetailColumnPage, VerticalWritingValues)
{
    struct Step {
        bool vertical, rotated;
        int entries;
        int value;
        bool rotationEnabled;
    };
    // The steps run in order on one copy, so the third has to remove the entry left by the second.
    // Vertical writing alone is stored as 1, with rotation as 11, and horizontal writing has no
    // entry.
    const Step steps[] = {
        {true, false, 1, 1, true},
        {true, true, 1, 11, true},
        {false, true, 0, 0, false},
        {false, true, 0, 0, false},  // rotation alone adds nothing
    };
    TableSheetCopy c = copyOf({5}, {5}, {});
    DetailColumnLogic logic(c);
    logic.selected = 0;
    for (const Step &s : steps) {
        logic.SetVerticalWriting(s.vertical, s.rotated);
        ASSERT_EQ(int(c.s.MojiTate.size()), s.entries);
        if (s.entries) {
            EXPECT_EQ(c.s.MojiTate[0].nValue, s.value);
        }
        const DetailColumnLogic::Vertical v = logic.VerticalWriting();
        EXPECT_EQ(v.rotationEnabled, s.rotationEnabled);
        EXPECT_EQ(v.vertical, s.entries > 0);
    }
}

TEST(DetailColumnPage, OffsetsProposedFromThePitchAndHeldTo100)
{
    TableSheetCopy c = copyOf({5}, {5}, {});
    c.halfPitch = 12;
    c.rowPitch = 60;
    DetailColumnLogic logic(c);
    logic.selected = 0;
    // Automatic placement is the absence of an entry in colmOffset, which is why switching it back
    // on at the end empties the list.
    EXPECT_TRUE(logic.CellOffset().automatic);
    const DetailColumnLogic::Offset o = logic.SetAutomatic(false);
    EXPECT_FALSE(o.automatic);
    EXPECT_EQ(o.x, 12);
    EXPECT_EQ(o.y, 5);
    // Both values are held to the range 0 to 100: 150 becomes 100 and -3 becomes 0.
    logic.StoreOffset(150, -3);
    ASSERT_EQ(c.s.colmOffset.size(), 1u);
    EXPECT_EQ(c.s.colmOffset[0].x, 100);
    EXPECT_EQ(c.s.colmOffset[0].y, 0);
    EXPECT_EQ(c.s.colmOffset[0].bInUse, 1);
    EXPECT_TRUE(logic.SetAutomatic(true).automatic);
    EXPECT_TRUE(c.s.colmOffset.empty());
}

TEST(DetailColumnPage, SplitMarkAndCarryForwardWhenLeaving)
{
    struct Row {
        const char *column;
        const char *value;
        const char *refusal;
        int count;
        bool valueEnabled;
    };
    // With three columns, a split at 3 is still accepted and 4 is refused; 0 and an empty field
    // both mean no split. The value field is enabled by any other column number, even one that
    // leaving will refuse. A refused page leaves the split count at 0.
    const Row rows[] = {
        {"0", "3", "", 0, false},
        {"", "3", "", 0, false},
        {"2", "3", "", 1, true},
        {"3", "0", "", 1, true},
        {"4", "0", "複数行開始列は現在列数より大きい値は設定できません。", 0, true},
        {"-1", "0", "複数行開始列は０以上に設定してください", 0, true},
        {"2", "-2", "次行開始空白文字数は０以上に設定してください。", 0, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.column);
        TableSheetCopy c = copyOf({5, 5, 5}, {17}, {});
        DetailColumnLogic logic(c);
        // Activate loads the page's fields from the copy and Leave writes them back, so edits to
        // the fields belong between the two; a later Activate would overwrite them.
        logic.Activate();
        logic.f.splitColumn = QString::fromUtf8(row.column);
        logic.f.splitValue = QString::fromUtf8(row.value);
        EXPECT_EQ(logic.SplitValueEnabled(), row.valueEnabled);
        const LeaveResult r = logic.Leave();
        EXPECT_EQ(r.refusal, QString::fromUtf8(row.refusal));
        EXPECT_EQ(c.s.splitCount, row.count);
        if (row.count) {
            // The split column is stored as typed, unlike the carry-forward title column below,
            // which is stored one lower.
            EXPECT_EQ(c.s.splitPos[0], QString::fromUtf8(row.column).toInt());
        }
    }
    struct Carry {
        const char *text;
        int stored;
    };
    // The title column is typed from 1 and stored from 0, with -1 for an empty field; the blank
    // before the 1 is skipped. The caption of 120 characters is cut to 100 without a refusal.
    for (const Carry &carry : {Carry{"3", 2}, Carry{"", -1}, Carry{" 1", 0}}) {
        TableSheetCopy c = copyOf({5}, {5}, {});
        DetailColumnLogic logic(c);
        logic.Activate();
        logic.f.carryForward = 1;
        logic.f.caption = QString(120, u'繰');
        logic.f.titleColumn = QString::fromUtf8(carry.text);
        ASSERT_TRUE(logic.Leave().MayLeave());
        EXPECT_EQ(c.s.KurikosiColumn, carry.stored) << carry.text;
        EXPECT_EQ(c.s.KurikosiKind, 1);
        EXPECT_EQ(c.s.Kurikosi.size(), 100);
        // Loading again turns the stored index back into the number the user typed, and -1 back
        // into an empty field.
        logic.Activate();
        EXPECT_EQ(logic.f.titleColumn, carry.stored < 0 ? QString()
                                                          : QString::number(carry.stored + 1));
    }
}

TEST(DetailColumnPage, LinkColumnsAndCrossTabFormsLockTheSplitColumn)
{
    TableSheetCopy c = copyOf({5}, {5}, {});
    DetailColumnLogic logic(c);
    EXPECT_TRUE(logic.SplitColumnEnabled());
    CNTROL link;
    link.nKind = 7;
    c.s.Cntrol.push_back(link);
    EXPECT_FALSE(logic.SplitColumnEnabled());
    // The link entry is taken out first, so that the cross-tab form is the only thing left that
    // can lock the field.
    c.s.Cntrol.clear();
    c.crossTabForm = 1;
    EXPECT_FALSE(logic.SplitColumnEnabled());
    EXPECT_TRUE(logic.CrossTabForm());
}

TEST(DetailColumnPage, LeavingWarnsAndRefusesWideLines)
{
    TableSheetCopy c = copyOf({5, 5}, {20}, {20});
    c.s.VDOT[1] = 128;
    DetailColumnLogic logic(c);
    logic.Activate();
    const LeaveResult r = logic.Leave();
    // The title and the summary are each wider than the detail columns, and each gives its own
    // warning.
    EXPECT_EQ(r.warnings.size(), 2);
    EXPECT_EQ(r.refusal, ColumnPageLogic::WideLineMessage());
    c.s.VDOT[1] = 127;
    // Both warnings still apply here, since only the line width was changed, yet the page may be
    // left.
    EXPECT_TRUE(logic.Leave().MayLeave());
}

// ---------------------------------------------------------------- summary

TEST(SummaryColumnPage, TheFirstAppendSetsTheAreaAndTheLastDeleteEmptiesIt)
{
    TableSheetCopy c = copyOf({5, 5}, {11}, {});
    c.s.BottomHi = 0;
    c.s.BottomKeisendot = 0;
    SummaryColumnLogic logic(c);
    EXPECT_FALSE(logic.DisplayEnabled());
    // Insert on an empty summary does nothing and gives no message; only Append can start the
    // area. That first append also fills in the height and the rule width, which were 0.
    EXPECT_TRUE(logic.Insert().isEmpty());
    EXPECT_EQ(logic.Count(), 0);
    EXPECT_TRUE(logic.Append().isEmpty());
    EXPECT_EQ(logic.Count(), 1);
    EXPECT_EQ(c.s.BottomHi, 100);
    EXPECT_EQ(c.s.BottomKeisendot, 2);
    EXPECT_EQ(logic.Row(0), (QStringList{"Bottom1", "10", "左", "なし"}));
    EXPECT_TRUE(logic.DisplayEnabled());
    c.s.BottomHi = 80;
    EXPECT_TRUE(logic.Append().isEmpty());
    // A height set by the user survives later appends.
    EXPECT_EQ(c.s.BottomHi, 80);
    logic.selected = 0;
    logic.Delete();
    // Unlike the title and detail pages, the last summary column can be deleted, and the selection
    // then becomes -1.
    logic.Delete();
    EXPECT_EQ(logic.Count(), 0);
    EXPECT_EQ(logic.selected, -1);
}

TEST(SummaryColumnPage, BlankTextsAndTheSeventyFirstColumn)
{
    TableSheetCopy c = copyOf({5}, {5}, {3, 3, 3});
    c.s.bottomTexts[2] = QStringLiteral("　");
    SummaryColumnLogic logic(c);
    EXPECT_EQ(logic.Row(2)[0], QStringLiteral("[3]"));
    TableSheetCopy full = copyOf({5}, {5}, std::vector<int>(70, 1));
    SummaryColumnLogic all(full);
    EXPECT_EQ(all.Append(), QStringLiteral("これ以上は追加できません。"));
    all.selected = 0;
    EXPECT_EQ(all.Insert(), QStringLiteral("これ以上は追加できません。"));
}

TEST(SummaryColumnPage, AccumulationKinds)
{
    TableSheetCopy c = copyOf({5}, {5}, {3});
    // A rounding code holds the digits in the tens and the mode in the units, so 22 loads as
    // digits 2 and mode 2.
    c.s.BottomSum[0].nRound = 22;
    SummaryColumnLogic logic(c);
    logic.selected = 0;
    logic.LoadRounding();
    EXPECT_EQ(logic.digits, QStringLiteral("2"));
    EXPECT_EQ(logic.mode, 2);
    // Choosing a kind resets the rounding fields on the page but not the stored code, so the two
    // differ until ApplyRounding is called.
    logic.SetKind(SummaryColumnLogic::Sum);
    EXPECT_EQ(c.s.BottomSum[0].format, QStringLiteral("\\,"));
    EXPECT_EQ(logic.digits, QStringLiteral("0"));
    EXPECT_EQ(logic.mode, 0);
    EXPECT_EQ(c.s.BottomSum[0].nRound, 22);  // until a rounding control is used
    logic.SetKind(SummaryColumnLogic::None);
    EXPECT_TRUE(c.s.BottomSum[0].format.isEmpty());
    logic.SetKind(SummaryColumnLogic::Macro);
    logic.StoreMacro(QString(300, u'x'));
    EXPECT_EQ(c.s.BottomSum[0].expression.size(), 255);
    // Source columns are shown from 1 and stored from 0.
    logic.StoreSourceColumn(QStringLiteral("3"));
    EXPECT_EQ(c.s.BottomSum[0].nColumn, 2);
    EXPECT_EQ(logic.SourceColumnText(), QStringLiteral("3"));
    c.s.HSHIDE = 1;
    EXPECT_FALSE(logic.KindsEnabled());
}

TEST(SummaryColumnPage, RoundingCodesDecodeAgain)
{
    struct Row {
        int mode;
        const char *digits;
        int code;          // stored code
        const char *shown; // digits text afterwards
    };
    // The code is digits times 10 plus mode, also for negative digits: -1 * 10 + 1 = -9 and -12 *
    // 10 + 1 = -119. Fractions, words and numbers above 12 keep the old code 5 and put the
    // fallback text 7 into the field. Mode 0 drops the digits and stores 0.
    const Row rows[] = {
        {2, "2", 22, "2"},
        {1, "-1", -9, "-1"},
        {3, "12", 123, "12"},
        {1, "-12", -119, "-12"},
        {2, "1.5", 5, "7"},
        {2, "200", 5, "7"},
        {2, "13", 5, "7"},
        {2, "abc", 5, "7"},
        {0, "5", 0, "0"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.digits);
        TableSheetCopy c = copyOf({5}, {5}, {3});
        c.s.BottomSum[0].nRound = 5;
        SummaryColumnLogic logic(c);
        logic.selected = 0;
        logic.digits = QString::fromUtf8(row.digits);
        logic.ApplyRounding(row.mode, QStringLiteral("7"));
        EXPECT_EQ(c.s.BottomSum[0].nRound, row.code);
        EXPECT_EQ(logic.digits, QString::fromUtf8(row.shown));
        int tens = 0, units = 0;
        // Splitting must undo the sum for negative codes too: -9 has to give -1 and 1, where plain
        // C++ division by 10 would give 0 and -9.
        SplitDigitPair(tens, units, row.code);
        // Skips the cases whose digits were replaced by the fallback and the one with mode 0,
        // where the code no longer holds what was typed.
        if (QString::fromUtf8(row.shown) == QString::fromUtf8(row.digits) && row.mode) {
            EXPECT_EQ(tens, QString::fromUtf8(row.digits).toInt());
            EXPECT_EQ(units, row.mode);
        }
    }
}

TEST(SummaryColumnPage, FormatsOfMoreThanFiftyCharactersAreRefused)
{
    TableSheetCopy c = copyOf({5}, {5}, {3});
    c.s.BottomSum[0].format = QStringLiteral("#");
    SummaryColumnLogic logic(c);
    logic.selected = 0;
    // A format that is too long is refused whole and the old one kept, whereas a macro text that
    // is too long is cut to 255.
    EXPECT_EQ(logic.StoreFormat(QString(51, u'9')),
              QStringLiteral("積算値表示形式は半角５０文字以内に収めてください。"));
    EXPECT_EQ(c.s.BottomSum[0].format, QStringLiteral("#"));
    EXPECT_TRUE(logic.StoreFormat(QString(50, u'9')).isEmpty());
    EXPECT_EQ(c.s.BottomSum[0].format.size(), 50);
}

TEST(SummaryColumnPage, LeavingChecksTheSummedColumns)
{
    struct Row {
        int kind;
        int column;
        int lineWidth;
        const char *refusal;
    };
    // The column is stored from 0, so 69 is the last valid one of 70; 70 and above are too large
    // and -1 is too small. Kind 0 sums nothing, so its column is not checked.
    const Row rows[] = {
        {2, 74, -1, "積算表示列は現在列数より大きい値は設定できません。"},
        {1, 70, -1, "積算表示列は現在列数より大きい値は設定できません。"},
        {1, -1, -1, "積算表示列は１以上に設定してください。"},
        {0, -1, -1, ""},
        {1, 69, 128, "線の太さを１２８以上に設定した列があります。設定しなおしてください。"},
        {1, 69, 127, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.refusal);
        TableSheetCopy c = copyOf(std::vector<int>(70, 1), {}, {3, 3});
        c.s.BottomSum[1].nKind = row.kind;
        c.s.BottomSum[1].nColumn = row.column;
        c.s.BottomTytlVDot[0] = row.lineWidth;
        SummaryColumnLogic logic(c);
        logic.Activate();
        logic.bottomType = 2;
        const LeaveResult r = logic.Leave();
        EXPECT_EQ(r.refusal, QString::fromUtf8(row.refusal));
        // The display type is stored even when leaving is refused.
        EXPECT_EQ(c.s.BottomType, 2);
        // The selection is checked only for refusals about the summed column, which is always
        // column 1 here; the wide line is set on column 0.
        if (*row.refusal && row.lineWidth < 128) {
            EXPECT_EQ(logic.selected, 1);  // the column at fault is shown
        }
    }
    // Summary wider than the detail columns: a warning only.
    TableSheetCopy wide = copyOf({5}, {}, {8});
    SummaryColumnLogic logic(wide);
    const LeaveResult r = logic.Leave();
    EXPECT_TRUE(r.MayLeave());
    EXPECT_EQ(r.warnings, QStringList{QStringLiteral("集計欄の幅がテーブルの幅以上になります。\n"
                                                     "列の幅を設定しなおすか、列を削除してください。")});
}

TEST(SummaryColumnPage, ASegmentedTotalLevelStopsAppending)
{
    TableSheetCopy c = copyOf({5}, {5}, {});
    SummaryColumnLogic logic(c);
    SYOUKEI level;
    level.nSegmentCount = 1;
    c.s.Syoukei.push_back(level);
    EXPECT_TRUE(logic.AppendEnabled());
    // The value packs a column and a segment count as 3 * 100 + 2. Two segments stop appending,
    // while the plain 1 above does not.
    c.s.Syoukei[0].nSegmentCount = 302;  // column 3, two segments
    EXPECT_FALSE(logic.AppendEnabled());
    // The message is empty although nothing was added, so a caller has to use AppendEnabled or the
    // count to learn that the append was blocked.
    EXPECT_TRUE(logic.Append().isEmpty());
    EXPECT_EQ(logic.Count(), 0);
}

TEST(ColumnPages, LeadingNumbers)
{
    // Reading skips leading blanks, takes a sign and stops at the first character that is not a
    // digit. Text without a number gives 0, and a number too large for an int is held at the
    // largest int instead of wrapping.
    struct Row {
        const char *text;
        int value;
    } rows[] = {{"12", 12}, {" -3x", -3}, {"abc", 0}, {"", 0}, {"+7", 7}, {"99999999999", 2147483647}};
    for (const Row &row : rows)
        EXPECT_EQ(LeadingNumber(QString::fromUtf8(row.text)), row.value) << row.text;
}

} // namespace
