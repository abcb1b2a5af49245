// The table sheet's totals page ("小計 平均 最大"): its logic from tables of
// cases (tiers, fields, break texts, leave checks, column kinds, ratio
// lists), the column list's colours in a grab, and a walk through the
// sheet on the sales form that adds a tier and writes it into the form.

#include "designer/props/editpropsheet.h"
#include "designer/props/pages/table/tabletotalspage.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"
#include "engine/edit/formeditor.h"
#include "engine/table/tblprtobj.h"
#include "tests/designer/props/sheetview.h"
#include "tests/support/gui.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace tablepages;
using tabledesign::TableSheetCopy;
using T = TableTotalsLogic;

// Builds one stored tier record that passes the leave checks on a ten-column table. Levels count
// from 0, so level 0 is what the messages and test names call tier 1. The shared starting point
// matters: several cases below depend on column 1 being totalled and on a caption joined over two
// columns.
SYOUKEI level(int n, const char *caption = "")
{
    SYOUKEI r;
    r.nLevel = n;
    r.caption = QString::fromUtf8(caption);
    // Stored zero-based: 0 here is shown as column 1 on the page.
    r.nCaptionColumn = 0;
    r.nCaptionWidth = 2;
    // Segments belong to tier 1 alone, so higher levels start with 0, the same value Leave writes
    // back for them.
    r.nSegmentCount = n == 0 ? 1 : 0;
    // Kind 1 is "合", so each record totals column 1 unless a test empties the array. The ratio
    // checks need this, because a ratio's total column must be one that its tier totals.
    r.calc[0] = 1;
    return r;
}

// Wraps records in a working copy with N columns. The default of 10 is the N behind the limits in
// the tables below, for example a highest break column of 10 + 8 = 18.
TableSheetCopy copyWith(std::vector<SYOUKEI> records, int columns = 10)
{
    TableSheetCopy c;
    c.s.colmCnt = columns;
    c.s.Syoukei = std::move(records);
    return c;
}

// ---------------------------------------------------------------- tiers

TEST(TableTotalsPage, WithoutRecordsOnlyAddAndTheFirstTierAreAvailable)
{
    // The hide option is set in the table although no tier exists. Activate must then start with
    // hideDetail off, since without a record the option is not available either.
    TableSheetCopy c = copyWith({});
    c.s.HSHIDE = 1;
    T logic;
    logic.Activate(c, false);
    const T::Availability a = logic.Available(c);
    EXPECT_EQ(logic.tier, 0);
    EXPECT_TRUE(a.add);
    EXPECT_FALSE(a.remove || a.fields || a.pageBreak || a.segments || a.ratioList || a.ratioAdd);
    EXPECT_FALSE(a.hideDetail || a.skipSame || a.skipSingle || a.category);
    EXPECT_FALSE(logic.hideDetail);
    EXPECT_EQ(a.tierRadios, (std::array<bool, 8>{true, false, false, false, false, false, false,
                                                  false}));
}

TEST(TableTotalsPage, AddGivesTheDefaultsAndOpensTheNextTier)
{
    // AddTier works on the tier currently shown, so after Activate on an empty list it creates the
    // record for level 0.
    TableSheetCopy c = copyWith({});
    T logic;
    logic.Activate(c, false);
    logic.AddTier(c);
    ASSERT_EQ(c.s.Syoukei.size(), 1u);
    const SYOUKEI &r = c.s.Syoukei[0];
    EXPECT_EQ(r.nLevel, 0);
    EXPECT_EQ(r.caption, QStringLiteral("小計"));
    EXPECT_EQ(r.nCaptionWidth, 2);
    // The page counts caption columns from 1 while the record counts from 0, which is why the test
    // goes through the conversion function here.
    EXPECT_EQ(T::ShownCaptionColumn(r), 1);
    // -1 stands for a line width left blank, and likewise below for fonts that are switched off.
    EXPECT_EQ(r.nLineWidth, -1);
    EXPECT_EQ(r.nSegmentCount, 1);
    EXPECT_EQ(r.fillColor, kNoColor);
    EXPECT_EQ(r.nCaptionFont, -1);
    EXPECT_EQ(r.nRowFont, -1);
    EXPECT_EQ(r.textColor, 0u);
    // With level 0 stored, the radio of tier 2 opens but that of tier 3 stays closed, as tiers
    // open one at a time. Add is refused because the shown tier already has its record.
    const T::Availability a = logic.Available(c);
    EXPECT_TRUE(a.tierRadios[1]);
    EXPECT_FALSE(a.tierRadios[2]);
    EXPECT_FALSE(a.add);
    EXPECT_TRUE(a.remove && a.fields && a.segments && a.ratioAdd && a.category);
    // Tiers follow their names as default captions.
    for (int t = 1; t < 8; ++t) {
        // The switch has to succeed before AddTier, otherwise the record would be added for the
        // tier still shown. Each pass relies on the radio opened by the pass before it.
        ASSERT_TRUE(logic.SwitchTier(c, t));
        logic.AddTier(c);
    }
    // The last of the eight tiers is level 7, and its name ends in 5. Level 4 is three tiers lower
    // and so ends in 2.
    EXPECT_EQ(c.s.Syoukei.back().caption, QStringLiteral("総計5"));
    EXPECT_EQ(c.s.Syoukei[4].caption, QStringLiteral("総計2"));
}

TEST(TableTotalsPage, TiersAreAddedUpwardsAndDeletedFromTheTop)
{
    // Levels 0 to 2 exist, so the single deletable tier is index 2 and the single addable one is
    // index 3. Index 4 allows neither, because the tier below it is still absent.
    TableSheetCopy c = copyWith({level(0), level(1), level(2)});
    T logic;
    logic.Activate(c, false);
    logic.messages.clear();
    struct Row {
        int tier;
        bool add, remove;
    } rows[] = {{0, false, false}, {1, false, false}, {2, false, true}, {3, true, false},
                {4, false, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.tier);
        // Setting the tier directly bypasses SwitchTier and its ratio list check, so Available is
        // tested on its own for each index.
        logic.tier = row.tier;
        const T::Availability a = logic.Available(c);
        EXPECT_EQ(a.add, row.add);
        EXPECT_EQ(a.remove, row.remove);
    }
    // A refused delete changes nothing.
    logic.tier = 1;
    logic.DeleteTier(c);
    EXPECT_EQ(c.s.Syoukei.size(), 3u);
}

TEST(TableTotalsPage, ATiersRecordIsFoundByItsLevel)
{
    // The reader keeps levels 0 and 2 with none between.
    TableSheetCopy c = copyWith({level(0, "一"), level(2, "三")});
    // Position and level differ here: level 2 sits at index 1 of the list. Code that used the tier
    // number as an index would read past the end or edit the wrong record.
    T logic;
    logic.Activate(c, false);
    EXPECT_TRUE(logic.Available(c).tierRadios[2]);
    ASSERT_TRUE(logic.SwitchTier(c, 2));
    EXPECT_EQ(logic.Current(c)->caption, QStringLiteral("三"));
    logic.SetCaption(c, QStringLiteral("三計"));
    // The edit made while tier 3 is shown must land at index 1, the place of the level 2 record.
    EXPECT_EQ(c.s.Syoukei[1].caption, QStringLiteral("三計"));
    // Tier 2 has no record: it may be added, in its level's place.
    ASSERT_TRUE(logic.SwitchTier(c, 1));
    EXPECT_EQ(logic.Current(c), nullptr);
    EXPECT_TRUE(logic.Available(c).add);
    // The new record goes between the two existing ones, so the level 2 record moves from index 1
    // to index 2. A pointer or index taken before this call must not be reused after it.
    logic.AddTier(c);
    ASSERT_EQ(c.s.Syoukei.size(), 3u);
    EXPECT_EQ(c.s.Syoukei[1].nLevel, 1);
    EXPECT_EQ(c.s.Syoukei[1].caption, QStringLiteral("中計"));
    EXPECT_EQ(c.s.Syoukei[2].caption, QStringLiteral("三計"));
    // Now tier 2 has a tier above it and may not go.
    EXPECT_FALSE(logic.Available(c).remove);
}

TEST(TableTotalsPage, DeletingTheCategoryTiersClearsTheCategoryTotals)
{
    // kubunLevel is zero-based like nLevel, so 1 names the second tier. The flags are indexed from
    // 0 as well.
    TableSheetCopy c = copyWith({level(0), level(1)});
    c.s.kubunCount = 2;
    c.s.kubunLevel = 1;
    c.s.kubunColumn = 3;
    c.s.kubunFlags[2] = 1;
    T logic;
    logic.Activate(c, false);
    EXPECT_FALSE(logic.Available(c).category);   // they belong to tier 2
    EXPECT_FALSE(logic.Available(c).segments);   // and exclude the segments
    ASSERT_TRUE(logic.SwitchTier(c, 1));
    EXPECT_TRUE(logic.Available(c).category);
    // Deleting level 1 takes away the tier the category totals refer to. Count, level and flags
    // have to be cleared with it, or the table would keep totals for a tier that no longer exists.
    logic.DeleteTier(c);
    EXPECT_EQ(c.s.kubunCount, 0);
    EXPECT_EQ(c.s.kubunLevel, 0);
    EXPECT_EQ(c.s.kubunFlags[2], 0);
}

TEST(TableTotalsPage, TheDataBreakFlagKeepsThePageBreakOffOnEveryTier)
{
    TableSheetCopy c = copyWith({level(0), level(1)});
    c.s.Syoukei[1].bPageBreak = 1;
    T logic;
    // The second argument says whether the form's data has a break of its own. True blocks the
    // page break option whatever the records hold.
    logic.Activate(c, true);
    // The third pass shows a tier that has no record yet, so the rule is checked there too.
    for (int t = 0; t < 3; ++t) {
        ASSERT_TRUE(logic.SwitchTier(c, t));
        EXPECT_FALSE(logic.Available(c).pageBreak) << t;
    }
    // Blocking the option leaves the stored flag alone, so the setting is still there when the
    // data break is gone.
    EXPECT_EQ(c.s.Syoukei[1].bPageBreak, 1);
    logic.Activate(c, false);
    EXPECT_TRUE(logic.Available(c).pageBreak);
}

TEST(TableTotalsPage, AnAccumulatingSummaryColumnTurnsHideDetailOff)
{
    // The second summary column decides: kind 1 accumulates and kind 2 does not. BottomColmCnt is
    // 2 so that index 1 lies within the columns in use.
    TableSheetCopy c = copyWith({level(0)});
    c.s.HSHIDE = 1;
    c.s.BottomColmCnt = 2;
    c.s.BottomSum[1].nKind = 1;
    T logic;
    logic.Activate(c, false);
    EXPECT_FALSE(logic.hideDetail);
    EXPECT_FALSE(logic.Available(c).hideDetail);
    EXPECT_FALSE(logic.Available(c).segments);  // summary columns take the segments away
    c.s.BottomSum[1].nKind = 2;
    // Activate must run again because hideDetail is worked out there from the table. Available
    // alone would not turn it back on.
    logic.Activate(c, false);
    EXPECT_TRUE(logic.hideDetail);
    // The hide option and the one-row option exclude each other; hiding the
    // detail takes the ratio list away.
    EXPECT_FALSE(logic.Available(c).skipSingle);
    EXPECT_FALSE(logic.Available(c).ratioList);
}

// ---------------------------------------------------------------- fields

TEST(TableTotalsPage, FieldsAreStoredAtOnce)
{
    // The setters write straight into the record of the shown tier, so each result can be read
    // from the copy without a call to Leave.
    TableSheetCopy c = copyWith({level(0)});
    T logic;
    logic.Activate(c, false);
    const QString longCaption(120, u'計');
    // The return value is the text the field has to show. A caption of 120 characters is cut to
    // 100, and the cut text is both returned and stored, with one message.
    EXPECT_EQ(logic.SetCaption(c, longCaption), QString(100, u'計'));
    EXPECT_EQ(logic.messages, QStringList{QStringLiteral("名称は100文字以内で入力してください。")});
    EXPECT_EQ(c.s.Syoukei[0].caption.size(), 100);
    // Typed columns count from 1 and are stored less one, so 3 becomes 2. A typed 0 has no such
    // value and is stored as 9999, which Leave later recognises and refuses.
    logic.SetCaptionColumn(c, 3);
    EXPECT_EQ(c.s.Syoukei[0].nCaptionColumn, 2);
    logic.SetCaptionColumn(c, 0);
    EXPECT_EQ(c.s.Syoukei[0].nCaptionColumn, 9999);
    // The first flag picks the caption (true) or the row (false), the number is the decoration
    // bit, and the last flag sets or clears it. Clearing bit 2 on the row must leave the caption's
    // bit 4 in place.
    logic.SetDecoration(c, true, 4, true);
    logic.SetDecoration(c, false, 2, true);
    logic.SetDecoration(c, false, 2, false);
    EXPECT_EQ(c.s.Syoukei[0].nCaptionDeco, 4);
    EXPECT_EQ(c.s.Syoukei[0].nRowDeco, 0);
    // Switching the row font on moves it to font 0, which opens the row's combo boxes. The caption
    // has its own font switch, so its boxes stay closed.
    logic.SetFontOn(c, false, true);
    EXPECT_EQ(c.s.Syoukei[0].nRowFont, 0);
    EXPECT_TRUE(logic.Available(c).rowCombos);
    EXPECT_FALSE(logic.Available(c).captionCombos);
    // Switching the fill on starts with white, and switching it off stores kNoColor. White is
    // therefore a real fill and not the same as no fill.
    logic.SetFillOn(c, true);
    EXPECT_EQ(c.s.Syoukei[0].fillColor, 0xFFFFFFu);
    EXPECT_TRUE(logic.Available(c).fillButton);
    logic.SetFillOn(c, false);
    EXPECT_EQ(c.s.Syoukei[0].fillColor, kNoColor);

    // Each row gives the new text, the text before it, what the field must show afterwards and the
    // stored value. Letters and 200 fall back to the previous text, whereas an empty field and -1
    // are accepted and both mean no width.
    struct Row {
        const char *typed, *previous, *shown;
        int stored;
    } rows[] = {
        {"5", "", "5", 5},     {"", "5", "", -1},      {"ab", "7", "7", -1},
        {"200", "3", "3", -1}, {"-1", "", "-1", -1},   {"127", "", "127", 127},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        // Reset for each row, so a stored -1 after "ab" or "200" shows that the refused text left
        // the record untouched, even though the field goes back to "7" or "3".
        c.s.Syoukei[0].nLineWidth = -1;
        EXPECT_EQ(logic.TypeLineWidth(c, QString::fromUtf8(row.typed),
                                      QString::fromUtf8(row.previous)),
                  QString::fromUtf8(row.shown));
        EXPECT_EQ(c.s.Syoukei[0].nLineWidth, row.stored);
    }
}

// ---------------------------------------------------------------- break texts and leaving

TEST(TableTotalsPage, BreakTextsAreParsedWhenThePageIsLeft)
{
    // The breaks are compared on failure as well, because parsing stores what it accepted before
    // it stopped: "3,品名" leaves 3 in the first slot, and nine entries leave the first eight. An
    // empty or negative part becomes 0 and is no error.
    struct Row {
        const char *text;
        bool ok;
        std::array<int, 8> breaks;
        const char *message;
    } rows[] = {
        {"2,4", true, {2, 4}, ""},
        {"", true, {}, ""},
        {"18", true, {18}, ""},
        {"1,2,3,4,5,6,7,8,9", false, {1, 2, 3, 4, 5, 6, 7, 8},
         "ブレーク列は８つまでしか設定できません。"},
        {"19", false, {}, "ブレーク列は列数＋８より大きい値は設定できません。\n設定を見直してください。"},
        {"3,,-1", true, {3, 0, 0}, ""},
        {"3,品名", false, {3}, "ブレーク列は列番号を数字で設定してください。"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        // A fresh copy for each row keeps the breaks of one case from showing up in the next.
        TableSheetCopy c = copyWith({level(0)}, 10);
        T logic;
        logic.Activate(c, false);
        // SetBreakText keeps the raw text in the logic. Leave parses it, so a half-typed list is
        // not rejected while the user is still typing.
        logic.SetBreakText(QString::fromUtf8(row.text));
        EXPECT_EQ(logic.Leave(c), row.ok);
        EXPECT_EQ(c.s.Syoukei[0].breakColumns, row.breaks);
        if (row.ok) {
            EXPECT_TRUE(logic.messages.isEmpty());
        } else {
            EXPECT_EQ(logic.messages, QStringList{QString::fromUtf8(row.message)});
            EXPECT_EQ(logic.focus, T::BreakText);
        }
    }
    // The text comes back from the record on the next activation.
    TableSheetCopy c = copyWith({level(0)});
    // Neither 0 nor 9999 is shown as a break column, so this record gives just the first two
    // numbers.
    c.s.Syoukei[0].breakColumns = {3, 2, 0, 9999};
    T logic;
    logic.Activate(c, false);
    EXPECT_EQ(logic.breakTexts[0], QStringLiteral("3,2"));
}

TEST(TableTotalsPage, LeaveChecksInTheirOrderWithTheFieldAtFault)
{
    // Each case makes one change to a valid record and names the message and field that must
    // result. An empty message means that the page may be left. Some cases write into the record
    // directly, standing for values that come from a file and not from typing.
    struct Row {
        const char *name;
        std::function<void(TableSheetCopy &, T &)> change;
        const char *message;
        T::Field focus;
    } rows[] = {
        {"a caption column typed as 0", [](TableSheetCopy &c, T &l) { l.SetCaptionColumn(c, 0); },
         "結合開始列は１以上に設定してください。", T::CaptionColumn},
        {"a caption column beyond N",
         [](TableSheetCopy &c, T &) { c.s.Syoukei[0].nCaptionColumn = 10; },
         "表示列は列数より大きい値は設定できません。\n設定を見直してください。", T::CaptionColumn},
        {"caption column N with join 2", [](TableSheetCopy &c, T &l) { l.SetCaptionColumn(c, 10); },
         "表示列の結合数が現在列を超えています。\n設定を見直してください。", T::JoinCount},
        {"segment count typed as 0", [](TableSheetCopy &c, T &l) { l.SetSegmentCount(c, 0); },
         "セグメント数は１～４の間で設定してください。", T::SegmentCount},
        {"segment count 5", [](TableSheetCopy &c, T &l) { l.SetSegmentCount(c, 5); },
         "セグメント数は１～４の間で設定してください。", T::SegmentCount},
        {"segment column beyond N", [](TableSheetCopy &c, T &l) { l.SetSegmentColumn(c, 11); },
         "セグメント列は現在列数より大きい値には設定できません。", T::SegmentColumn},
        {"[%s] once", [](TableSheetCopy &c, T &l) { l.SetCaption(c, QStringLiteral("[%s]計")); },
         "", T::NoField},
        {"[%s] twice",
         [](TableSheetCopy &c, T &l) { l.SetCaption(c, QStringLiteral("[%s][%s]")); },
         "[%s]は１つしか設定できません。", T::Caption},
        {"%d", [](TableSheetCopy &c, T &l) { l.SetCaption(c, QStringLiteral("[%d]")); },
         "[%s]の指定が正しくありません。", T::Caption},
        {"% at the end", [](TableSheetCopy &c, T &l) { l.SetCaption(c, QStringLiteral("計%")); },
         "[%s]の指定が正しくありません。", T::Caption},
        {"a line width from the file", [](TableSheetCopy &c, T &) { c.s.Syoukei[0].nLineWidth = -5; },
         "横罫線太さは記入なしか0～127の間に設定してください。", T::LineWidth},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TableSheetCopy c = copyWith({level(0)}, 10);
        T logic;
        logic.Activate(c, false);
        // Cleared before the change, so an exact match of the list afterwards also shows that the
        // setter added no message of its own.
        logic.messages.clear();
        row.change(c, logic);
        const bool expectOk = std::string(row.message).empty();
        // With N = 10 and a join of 2, caption column 10 would end at column 11, so the join is at
        // fault. The stored value 10 means column 11, so there the column itself is refused first.
        EXPECT_EQ(logic.Leave(c), expectOk);
        EXPECT_EQ(logic.focus, row.focus);
        if (expectOk)
            EXPECT_TRUE(logic.messages.isEmpty()) << logic.messages.join(u'|').toStdString();
        else
            EXPECT_EQ(logic.messages, QStringList{QString::fromUtf8(row.message)});
    }
}

TEST(TableTotalsPage, AStoredZeroSegmentCountShowsAsOneAndPasses)
{
    // A stored 0 is treated differently from a typed one: here it shows as 1 and passes, whereas 0
    // typed through SetSegmentCount is refused in the table above.
    TableSheetCopy c = copyWith({level(0), level(1)});
    c.s.Syoukei[0].nSegmentCount = 0;
    c.s.Syoukei[1].nSegmentCount = 3;
    c.s.Syoukei[1].nSegmentColumn = 2;
    T logic;
    logic.Activate(c, false);
    EXPECT_EQ(logic.ShownSegmentCount(c), 1);
    EXPECT_EQ(logic.ShownSegmentColumn(c), 1);
    // Leave also tidies the records: the 3 segments stored on tier 2 are set to 0, although tier 1
    // is the one shown.
    EXPECT_TRUE(logic.Leave(c));
    // Segments belong to tier 1 alone.
    EXPECT_EQ(c.s.Syoukei[1].nSegmentCount, 0);
    EXPECT_EQ(c.s.Syoukei[1].nSegmentColumn, 0);
}

TEST(TableTotalsPage, AFailureOnAnotherTierShowsThatTier)
{
    TableSheetCopy c = copyWith({level(0), level(1)});
    // 9999 is the mark for a caption column typed as 0, placed here on the second tier while the
    // first is shown.
    c.s.Syoukei[1].nCaptionColumn = 9999;
    T logic;
    logic.Activate(c, false);
    // Leave checks all tiers that have records. It changes the shown tier to the one at fault,
    // because the focus would otherwise point at a field holding another tier's value.
    EXPECT_FALSE(logic.Leave(c));
    EXPECT_EQ(logic.tier, 1);
    EXPECT_EQ(logic.focus, T::CaptionColumn);
}

TEST(TableTotalsPage, TheOptionsAreStoredWhenThePageIsLeft)
{
    // The options live in the logic while the page is open and reach the table in Leave. Until
    // then the copy still holds the old values.
    TableSheetCopy c = copyWith({level(0)});
    T logic;
    logic.Activate(c, false);
    logic.hideDetail = true;
    logic.skipSame = true;
    ASSERT_TRUE(logic.Leave(c));
    EXPECT_EQ(c.s.HSHIDE, 1);
    // skipSame goes into the first element; the second stays 0 because the other option was not
    // chosen.
    EXPECT_EQ(c.s.KEISKIPSAME, (std::array<int, 2>{1, 0}));
}

// ---------------------------------------------------------------- column kinds

TEST(TableTotalsPage, ChoosingAKindRenamesTheCaptionAsThePartSays)
{
    // The kinds run 0 for none, 1 合, 2 均, 3 件, 4 大 and 5 小. The rename needs tier 1 and a single
    // totalled column: with column 3 alone, choosing 2 turns the "合計" inside "支店合計" into "平均",
    // while a second totalled column leaves the caption as it is.
    struct Row {
        const char *name;
        int tier;
        const char *caption;
        std::vector<int> totalled;  // columns shown with "合" before the choice
        int column, kind;
        const char *after;
    } rows[] = {
        {"one column: 合計 becomes 平均", 0, "支店合計", {3}, 3, 2, "支店平均"},
        {"two columns: kept", 0, "合計", {3, 4}, 3, 2, "合計"},
        {"a tier name stops the search", 0, "小計", {3}, 3, 2, "小計"},
        {"empty on tier 1: the kind's name", 0, "", {}, 2, 4, "最大値"},
        {"tier 2 keeps its caption", 1, "合計", {3}, 3, 2, "合計"},
        {"empty on tier 8: its name", 7, "", {}, 1, 1, "総計5"},
        {"無し leaves the caption", 0, "", {3}, 3, 0, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<SYOUKEI> records;
        // Records are needed for all levels up to the tested one, since a tier can be shown only
        // when those below it exist.
        for (int t = 0; t <= row.tier; ++t)
            records.push_back(level(t, row.caption));
        TableSheetCopy c = copyWith(records);
        T logic;
        logic.Activate(c, false);
        ASSERT_TRUE(row.tier == 0 || logic.SwitchTier(c, row.tier));
        logic.messages.clear();
        // Activate has filled in column 1 from the record. Without this reset it would count as
        // one more totalled column and block the rename.
        std::fill(logic.cells.begin(), logic.cells.end(), 0);
        for (int col : row.totalled)
            logic.cells[size_t(col - 1)] = 1;
        // The column must be selected first, because ChooseKind applies to the selected column.
        // Columns count from 1 and cells from 0.
        logic.SelectColumn(row.column);
        logic.ChooseKind(c, row.kind);
        EXPECT_EQ(logic.Current(c)->caption, QString::fromUtf8(row.after));
        EXPECT_EQ(logic.SelectedKind(), row.kind);
    }
}

TEST(TableTotalsPage, CommittedKindsGiveTheCalculationCode)
{
    // When all chosen columns share a kind, the code is that kind less one: 件 is 3 and gives 2.
    // Mixed kinds give 9, and each column's own kind is then what counts. No kind at all gives 0
    // with a warning.
    struct Row {
        const char *name;
        std::vector<std::pair<int, int>> cells;  // column, kind
        int code;
        bool warned;
    } rows[] = {
        {"all 合", {{1, 1}, {4, 1}}, 0, false},
        {"all 件", {{2, 3}}, 2, false},
        {"合 and 均", {{1, 1}, {2, 2}}, 9, false},
        {"none", {}, 0, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TableSheetCopy c = copyWith({level(0)});
        c.s.Syoukei[0].calc[40] = 1;  // beyond N: left alone
        T logic;
        logic.Activate(c, false);
        std::fill(logic.cells.begin(), logic.cells.end(), 0);
        for (auto [col, kind] : row.cells)
            logic.cells[size_t(col - 1)] = kind;
        logic.CommitColumnKinds(c);
        const SYOUKEI &r = c.s.Syoukei[0];
        EXPECT_EQ(r.nCalcKind, row.code);
        for (auto [col, kind] : row.cells)
            EXPECT_EQ(r.calc[size_t(col - 1)], kind);
        // The commit touches the first N entries only. With 10 columns, index 40 keeps its value,
        // so settings past the current column count are not lost.
        EXPECT_EQ(r.calc[40], 1);
        EXPECT_EQ(logic.messages.size(), row.warned ? 1 : 0);
        if (row.warned) {
            EXPECT_EQ(logic.messages.front(),
                      QStringLiteral("集計タイプがどのカラムにも設定されていません\n正しく処理されません"));
        }
    }
}

TEST(TableTotalsPage, TheListShowsTheTiersKinds)
{
    TableSheetCopy c = copyWith({level(0), level(1)});
    SYOUKEI &counted = c.s.Syoukei[0];
    // Emptied first to remove the kind that level() puts on column 1.
    counted.calc = {};
    counted.calc[3] = 1;
    counted.calc[5] = 1;
    // Code 2 is uniform, so columns 4 and 6 show as 件 although their entries hold 1. The entries
    // then say just which columns are totalled.
    counted.nCalcKind = 2;
    SYOUKEI &mixed = c.s.Syoukei[1];
    mixed.calc = {};
    mixed.calc[0] = 1;
    mixed.calc[1] = 5;
    // Code 9 means mixed, so here the entries themselves are the kinds: 1 for column 1 and 5 for
    // column 2.
    mixed.nCalcKind = 9;
    T logic;
    logic.Activate(c, false);
    QStringList shown;
    for (int k : logic.cells)
        shown << T::KindText(k);
    EXPECT_EQ(shown.join(u'|'), QStringLiteral(" | | |件| |件| | | | "));
    // Column 4 is chosen so that the return to column 1 after the switch can be seen.
    logic.SelectColumn(4);
    ASSERT_TRUE(logic.SwitchTier(c, 1));
    // After a switch column 1 is selected and the radios show its kind.
    EXPECT_EQ(logic.column, 1);
    EXPECT_EQ(logic.SelectedKind(), 1);
    EXPECT_EQ(logic.cells[1], 5);
    // The reverse of the texts in the list: 小 gives kind 5, and a text it does not know gives 0,
    // the same as no total.
    EXPECT_EQ(T::GetTotalKindIndex(QStringLiteral("小")), 5);
    EXPECT_EQ(T::GetTotalKindIndex(QStringLiteral("x")), 0);
}

// ---------------------------------------------------------------- ratio lists

TEST(TableTotalsPage, RatioEntriesAreAddedUpToTenOnTiersOneToFour)
{
    std::vector<SYOUKEI> records;
    for (int t = 0; t < 8; ++t)
        records.push_back(level(t));
    TableSheetCopy c = copyWith(records);
    T logic;
    logic.Activate(c, false);
    // The new entry goes into the logic's own list for the shown tier; the record receives it in
    // Leave. Its defaults are total column 1 and ratio column 1.
    logic.AddRatio(c);
    ASSERT_EQ(logic.ratios[0].size(), 1u);
    QStringList cells;
    for (int i = 0; i < 4; ++i)
        cells << T::RatioCell(logic.ratios[0][0], i);
    EXPECT_EQ(cells, (QStringList{QStringLiteral("1"), QStringLiteral("1"),
                                  QStringLiteral("小中計"), QStringLiteral("なし")}));
    for (int i = 1; i < 10; ++i)
        logic.AddRatio(c);
    EXPECT_EQ(logic.ratios[0].size(), 10u);
    // Ten is the limit for one tier, so the button closes once the tenth entry is in.
    EXPECT_FALSE(logic.Available(c).ratioAdd);
    // A ratio entry takes the hide option and option 1141 away.
    EXPECT_FALSE(logic.Available(c).hideDetail);
    EXPECT_FALSE(logic.Available(c).skipSame);
    for (int t = 1; t < 8; ++t) {
        // SwitchTier checks the list of the tier being left and can refuse. With tier 1's list
        // empty, nothing there can stop the walk through the tiers.
        logic.ratios[0].clear();
        ASSERT_TRUE(logic.SwitchTier(c, t));
        EXPECT_EQ(logic.Available(c).ratioAdd, t < 4) << t;
    }
    // Selecting, editing, deleting.
    logic.SwitchTier(c, 2);
    logic.AddRatio(c);
    logic.SelectRatio(0);
    ASSERT_NE(logic.SelectedRatio(), nullptr);
    EXPECT_TRUE(logic.Available(c).ratioEntry);
    // The pointer leads into the list itself, so the change is visible in ratios[2] at once. It
    // must not be kept across DeleteRatio.
    logic.SelectedRatio()->nRule = 2;
    EXPECT_EQ(T::RatioCell(logic.ratios[2][0], 3), QStringLiteral("最終"));
    logic.DeleteRatio(c);
    EXPECT_TRUE(logic.ratios[2].empty());
    // Deleting the entry also ends the selection, so the entry's fields close and do not refer to
    // a removed row.
    EXPECT_FALSE(logic.Available(c).ratioEntry);
}

TEST(TableTotalsPage, RatioChecksNameTheirTier)
{
    // Entries are given as total column, ratio column, a third value and the rule. Each row breaks
    // one check, and the good row uses total column 1, which level() totals on every tier.
    struct Row {
        const char *name;
        int tier;
        RATIOENTRY entry;
        const char *message;
    } rows[] = {
        {"total column 0", 0, {0, 2, 0, 0}, "ﾗﾝｸ１の比率設定の合計列は1以上を設定してください。"},
        {"total column beyond N", 1, {11, 2, 0, 0}, "ﾗﾝｸ２の比率設定の合計列が現在列数を超えています。"},
        {"a column tier 2 does not total", 1, {3, 2, 0, 0},
         "ﾗﾝｸ２ の比率設定の列は集計のある列に設定してください。"},
        {"ratio column 0", 2, {1, 0, 0, 0}, "ﾗﾝｸ３の比率設定の比率列は１以上を設定してください。"},
        {"ratio column beyond N", 5, {1, 12, 0, 0}, "ﾗﾝｸ６の比率設定の比率列が現在列数を超えています。"},
        {"good", 4, {1, 2, 1, 1}, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<SYOUKEI> records;
        for (int t = 0; t < 6; ++t)
            records.push_back(level(t));
        records[0].calc[2] = 1;  // column 3 totalled on tier 1 only
        TableSheetCopy c = copyWith(records);
        T logic;
        logic.Activate(c, false);
        // Put straight into the list to get past AddRatio, which refuses tiers above the fourth.
        // Lists read from a file can still exist there, so the check has to cover them.
        logic.ratios[size_t(row.tier)] = {row.entry};
        // Whichever tier is shown.
        for (int shown : {0, row.tier}) {
            logic.messages.clear();
            logic.tier = shown;
            // The tier was set without SwitchTier, so the cells have to be filled again to match
            // it.
            logic.FillColumnList(c);
            const bool ok = logic.CheckRatioEntries(c, row.tier);
            EXPECT_EQ(ok, std::string(row.message).empty());
            EXPECT_EQ(logic.messages.join(QString()), QString::fromUtf8(row.message));
        }
    }
}

TEST(TableTotalsPage, TierOnesRatioColumnsMayNotClash)
{
    std::vector<SYOUKEI> records;
    for (int t = 0; t < 4; ++t)
        records.push_back(level(t));
    TableSheetCopy c = copyWith(records);
    T logic;
    logic.Activate(c, false);
    // Both lists use ratio column 5, on tiers 1 and 3, and the message names both tiers.
    logic.ratios[0] = {{1, 5, 0, 0}};
    logic.ratios[2] = {{1, 5, 0, 0}};
    EXPECT_FALSE(logic.CheckRatioEntries(c, 0));
    EXPECT_EQ(logic.messages, QStringList{QStringLiteral(
        "比率設定のﾗﾝｸ１の比率列がﾗﾝｸ３の比率列と\n同じところに設定されています。設定し直してください。")});
    logic.messages.clear();
    logic.ratios[0].clear();
    // Tier 3 still holds ratio column 5, so tiers 2 and 3 now share it. That passes, because the
    // clash rule concerns tier 1's columns.
    logic.ratios[1] = {{1, 5, 0, 0}};
    EXPECT_TRUE(logic.CheckRatioEntries(c, 1));
    EXPECT_TRUE(logic.messages.isEmpty());
    // A failing list refuses the switch away from its tier.
    logic.ratios[0] = {{0, 1, 0, 0}};
    EXPECT_FALSE(logic.SwitchTier(c, 1));
    EXPECT_EQ(logic.tier, 0);
}

TEST(TableTotalsPage, RatioListsAreWrittenOnLeavingAndReadBackOnce)
{
    std::vector<SYOUKEI> records;
    for (int t = 0; t < 8; ++t)
        records.push_back(level(t));
    // Leave clears the list of tier 7 but writes tier 5's back, even though neither tier lets the
    // user add entries.
    records[6].ratios[0] = {1, 2, 0, 0};   // tiers 7 and 8 hold none
    records[4].ratios[0] = {1, 3, 1, 2};   // tier 5's from the file is kept
    records[4].ratios[1] = {1, 0, 0, 0};   // a slot without a ratio column does not count
    TableSheetCopy c = copyWith(records);
    T logic;
    logic.Activate(c, false);
    EXPECT_EQ(logic.ratios[4].size(), 1u);
    logic.AddRatio(c);
    logic.AddRatio(c);
    // Gives the second entry a value of its own, so the test can tell that the entries were stored
    // in order.
    logic.ratios[0][1].nRatioColumn = 4;
    ASSERT_TRUE(logic.Leave(c)) << logic.messages.join(u'|').toStdString();
    EXPECT_EQ(c.s.Syoukei[0].ratios[1].nRatioColumn, 4);
    // The slots after the last entry are zeroed. Otherwise a shortened list would leave old
    // entries behind in the record.
    EXPECT_EQ(c.s.Syoukei[0].ratios[2].nTotalColumn, 0);
    EXPECT_EQ(c.s.Syoukei[4].ratios[0].nRule, 2);
    EXPECT_EQ(c.s.Syoukei[4].ratios[1].nTotalColumn, 0);
    EXPECT_EQ(c.s.Syoukei[6].ratios[0].nTotalColumn, 0);
    // Activate replaces the lists and does not append to them. Two activations in a row must still
    // give 2 entries, not 4.
    logic.Activate(c, false);
    EXPECT_EQ(logic.ratios[0].size(), 2u);
    logic.Activate(c, false);
    EXPECT_EQ(logic.ratios[0].size(), 2u);
}

// ---------------------------------------------------------------- the page in the sheet

struct TotalsView : testsupport::SheetView {
    QStringList messages;
    CTblPrtObj *table = nullptr;

    TotalsView() : testsupport::SheetView("table/sales.qvf")
    {
        // The cast gives null if the form's table is of another class. Selecting it first matters,
        // as the command in open() then works on that table.
        table = dynamic_cast<CTblPrtObj *>(engine.m_doc.m_pTable);
        if (table)
            engine.Editor().Select(table, 0);
        // Page messages are collected in the list and questions are answered with yes, so no
        // message box can halt the test.
        SetPageDialogHooksForTests([this](const QString &text) { messages << text; },
                                   [](const QString &) { return true; });
    }
    // The first hook holds a pointer to this object, so it has to be removed before the object
    // goes away.
    ~TotalsView() { SetPageDialogHooksForTests({}, {}); }
    void open(std::function<void(CEditPropSheet &)> work)
    {
        // The callback is handed over before the command runs, because the command opens the sheet
        // and returns after the callback has finished. Locals captured by reference can therefore
        // be checked after open().
        onSheet(std::move(work));
        EXPECT_TRUE(view.RunCommand(32801));
    }
};

// A control of the active totals page, scrolled into view.
template <class W>
W *control(CEditPropSheet &sheet, const char *name)
{
    // Looks on the active page only, so the page must be chosen before the call. The names are the
    // controls' numbers as text, and an unknown one gives null.
    W *w = sheet.ActivePage()->findChild<W *>(QString::fromLatin1(name));
    if (auto *page = dynamic_cast<CTableKeiPropPage *>(sheet.ActivePage()); page && w) {
        page->EnsureVisible(w);
        // Lets the scrolling take effect before the caller works out click positions.
        QApplication::processEvents();
    }
    return w;
}

// A radio takes clicks on its circle and text only: the click goes there.
void clickRadio(QRadioButton *radio)
{
    // Without a position the click would go to the middle of the widget, which can lie to the
    // right of the text on a wide radio.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
}

// Picks the tier lines out of the form's text in their order, so a test can compare the tiers
// without the rest of the form.
QStringList syoukeiLines(CShowCtrl &engine)
{
    QStringList lines;
    for (const QString &line : testsupport::FormTextOf(engine).split(u'\n'))
        if (line.startsWith(QStringLiteral("!\"SYOUKEI\"")))
            lines << line;
    return lines;
}

TEST(TableTotalsSheet, AddsATierWithItsBreakColumnAndWritesItIntoTheForm)
{
    TotalsView v;
    ASSERT_TRUE(v.opened);
    ASSERT_NE(v.table, nullptr);
    const QStringList before = syoukeiLines(v.engine);
    // The steps below expect two tiers in the form, which makes the third the next one that can be
    // added.
    ASSERT_EQ(before.size(), 2);
    bool left = false;
    v.open([&](CEditPropSheet &sheet) {
        sheet.resize(900, 620);
        ASSERT_TRUE(sheet.SetActivePageByCode(23));
        ASSERT_EQ(sheet.ActivePage()->DialogId(), 181);
        // The launcher hands the form's data-break answer to the page.
        EXPECT_EQ(sheet.Columns().table.dataBreak, v.engine.HasDataBreak(3));
        // Tiers 1 and 2 exist; tier 3 opens for "追加".
        auto *tier3 = control<QRadioButton>(sheet, "1149");
        ASSERT_TRUE(tier3->isEnabled());
        EXPECT_FALSE(control<QRadioButton>(sheet, "1150")->isEnabled());
        clickRadio(tier3);
        EXPECT_TRUE(tier3->isChecked());
        auto *add = control<QPushButton>(sheet, "1066");
        ASSERT_TRUE(add->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(control<QLineEdit>(sheet, "1072")->text(), QStringLiteral("大計"));
        QTest::keyClicks(control<QLineEdit>(sheet, "1073"), QStringLiteral("1"));
        // A kind for column 4 through the list and the radio "合計".
        auto *list = control<CTableKeiCalmListCtrl>(sheet, "1345");
        // Item 0 is the row's label, so the item number equals the column number: item 4 is column
        // 4.
        const QRect cell = list->visualItemRect(list->item(0, 4));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        clickRadio(control<QRadioButton>(sheet, "1159"));
        // Leaving the page writes the break text.
        left = sheet.SetActivePageByCode(22);
        EXPECT_TRUE(sheet.PressOk());
    });
    ASSERT_TRUE(left);
    EXPECT_TRUE(v.messages.isEmpty()) << v.messages.join(u'|').toStdString();
    const QStringList after = syoukeiLines(v.engine);
    ASSERT_EQ(after.size(), 3);
    // The existing tiers must come out exactly as they were; writing the new one may not reformat
    // them.
    EXPECT_EQ(after.mid(0, 2), before);
    // The number after the tag is the zero-based level, so 2 is the third tier, followed by its
    // default caption.
    EXPECT_EQ(after[2].toStdString(), "!\"SYOUKEI\",2,\"大計\",\"3\",01,0,2,0,T0");
    // One undo gives the table back.
    EXPECT_TRUE(v.view.RunCommand(57643));
    EXPECT_EQ(syoukeiLines(v.engine), before);
}

TEST(TableTotalsSheet, TypedValuesAreCheckedWhereTheyAreTyped)
{
    TotalsView v;
    ASSERT_TRUE(v.opened);
    const QString before = testsupport::FormTextOf(v.engine);
    bool stayed = false, focused = false;
    QString lineWidth;
    v.open([&](CEditPropSheet &sheet) {
        sheet.resize(900, 620);
        ASSERT_TRUE(sheet.SetActivePageByCode(23));
        // Letters in the line width are undone as they are typed.
        auto *width = control<QLineEdit>(sheet, "1348");
        // The 5 is accepted and the x is taken back, leaving "5". This happens key by key, without
        // waiting for the page to be left.
        QTest::keyClicks(width, QStringLiteral("5x"));
        lineWidth = width->text();
        // A caption column of 0 is refused when the page is left.
        auto *column = control<QSpinBox>(sheet, "1074");
        // Selecting everything makes the typed 0 replace the old value; it would otherwise be
        // added to its digits.
        column->selectAll();
        QTest::keyClicks(column, QStringLiteral("0"));
        EXPECT_FALSE(sheet.PressOk());
        stayed = sheet.ActivePage()->DialogId() == 181;
        focused = QApplication::focusWidget() == column;
        // The refused OK leaves the sheet open, so the test has to close it for open() to return.
        sheet.reject();
    });
    EXPECT_EQ(lineWidth, QStringLiteral("5"));
    EXPECT_EQ(v.messages, QStringList{QStringLiteral("結合開始列は１以上に設定してください。")});
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(focused);
    // The sheet edits a working copy, so neither the accepted width nor the refused column reaches
    // the form.
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
}

// A data title typed as a break column: OK says why and keeps the page,
// with the break field in front of the user; the form stays as it was.
TEST(TableTotalsSheet, ABreakColumnTypedAsATitleIsRefusedWithAWord)
{
    TotalsView v;
    ASSERT_TRUE(v.opened);
    const QString before = testsupport::FormTextOf(v.engine);
    bool stayed = false, focused = false;
    v.open([&](CEditPropSheet &sheet) {
        sheet.resize(900, 620);
        ASSERT_TRUE(sheet.SetActivePageByCode(23));
        auto *breaks = control<QLineEdit>(sheet, "1073");
        testsupport::TypeText(breaks, QStringLiteral("品名"));
        EXPECT_FALSE(sheet.PressOk());
        stayed = sheet.ActivePage()->DialogId() == 181;
        focused = QApplication::focusWidget() == breaks;
        // Unlike the line width, a refused break text stays as typed, so the user can correct it.
        EXPECT_EQ(breaks->text(), QStringLiteral("品名"));
        sheet.reject();
    });
    EXPECT_EQ(v.messages, QStringList{QStringLiteral("ブレーク列は列番号を数字で設定してください。")});
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(focused);
    EXPECT_EQ(testsupport::FormTextOf(v.engine), before);
}

// After OK on the table's sheet the canvas shows the pages counted again at
// once (a page number object would read "1 / 0" until the next change).
TEST(TableTotalsSheet, OkCountsThePagesAgainAtTheNextDraw)
{
    TotalsView v;
    ASSERT_TRUE(v.opened);
    // Shows that the form has a page count before the change, so the check at the end means
    // something.
    ASSERT_GE(v.engine.GetPageCount(0), 1);
    v.open([&](CEditPropSheet &sheet) {
        sheet.resize(900, 620);
        ASSERT_TRUE(sheet.SetActivePageByCode(23));
        clickRadio(control<QRadioButton>(sheet, "1149"));
        QTest::mouseClick(control<QPushButton>(sheet, "1066"), Qt::LeftButton);
        QTest::keyClicks(control<QLineEdit>(sheet, "1073"), QStringLiteral("1"));
        EXPECT_TRUE(sheet.PressOk());
    });
    // Drawing is what starts the new count, so the view has to be rendered before the count is
    // read again.
    v.view.renderViewport();
    EXPECT_GE(v.engine.GetPageCount(0), 1);
}

TEST(TableTotalsSheet, TheCategoryButtonStoresTheDialogsChoiceOnOkOnly)
{
    TotalsView v;
    ASSERT_TRUE(v.opened);
    int cancelled = -1, stored = -1, flag = -1;
    v.open([&](CEditPropSheet &sheet) {
        sheet.resize(900, 620);
        ASSERT_TRUE(sheet.SetActivePageByCode(23));
        auto *button = control<QPushButton>(sheet, "1362");
        ASSERT_TRUE(button->isEnabled());
        // The dialog is answered as a user answers it: Cancel, then "4" and OK.
        QString typed;
        bool ok = false;
        // The click on the button does not return while the modal dialog is open, so the answer
        // has to come from a timer that is already running.
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *dialog =
                qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // The timer may fire before the dialog is up or after it has closed. Such ticks do
            // nothing and the next one tries again.
            if (!dialog || dialog->objectName() != QStringLiteral("252"))
                return;
            if (!typed.isEmpty())
                QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("1366")), typed);
            QTest::mouseClick(dialog->findChild<QPushButton *>(ok ? QStringLiteral("1")
                                                                  : QStringLiteral("2")),
                              Qt::LeftButton);
        });
        answer.start();
        QTest::mouseClick(button, Qt::LeftButton);
        // Read from the sheet's working copy while the sheet is still open. After Cancel it must
        // be unchanged.
        cancelled = sheet.Columns().table.s.kubunCount;
        // The timer's function holds these variables by reference, so the same timer now types the
        // number and presses OK.
        typed = QStringLiteral("4");
        ok = true;
        QTest::mouseClick(button, Qt::LeftButton);
        answer.stop();
        stored = sheet.Columns().table.s.kubunCount;
        // Column 4 is flag 3, since the flags count from 0.
        flag = sheet.Columns().table.s.kubunFlags[3];
        sheet.reject();
    });
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(flag, 1);
}

TEST(TableTotalsSheet, TheColumnListIsGreyAtItsLabelAndBlackAtTheSelectedCell)
{
    TotalsView v;
    ASSERT_TRUE(v.opened);
    QImage image;
    QRect label, selected, other;
    v.open([&](CEditPropSheet &sheet) {
        sheet.resize(900, 620);
        ASSERT_TRUE(sheet.SetActivePageByCode(23));
        auto *page = dynamic_cast<CTableKeiPropPage *>(sheet.ActivePage());
        ASSERT_NE(page, nullptr);
        auto *list = control<CTableKeiCalmListCtrl>(sheet, "1345");
        ASSERT_EQ(list, page->ColumnList());
        const QRect cell2 = list->visualItemRect(list->item(0, 2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell2.center());
        QApplication::processEvents();
        // The image and the rectangles are copies, so the colours can be checked after the sheet
        // has closed.
        image = list->viewport()->grab().toImage();
        label = list->visualItemRect(list->item(0, 0));
        selected = cell2;
        other = list->visualItemRect(list->item(0, 3));
        // Kept for a look: the whole page with a ratio entry chosen.
        if (const QByteArray dir = qgetenv("NORVALE_GRAB_DIR"); !dir.isEmpty()) {
            sheet.resize(1000, 980);
            QTest::mouseClick(control<QPushButton>(sheet, "1115"), Qt::LeftButton);
            auto *ratios = control<QTableWidget>(sheet, "1118");
            ratios->selectRow(0);
            QApplication::processEvents();
            sheet.grab().save(QString::fromUtf8(dir) + QStringLiteral("/table-181.png"));
        }
        sheet.reject();
    });
    ASSERT_FALSE(image.isNull());
    // The grab is in device pixels while item rectangles are in logical ones. At a ratio of 2, the
    // point (3, 3) is pixel (6, 6).
    const qreal ratio = image.devicePixelRatio();
    auto at = [&](QPoint p) { return image.pixelColor(QPointF(p * ratio).toPoint()); };
    // Each sample lies three pixels inside the cell's corner, to meet the background and not the
    // text in the cell.
    EXPECT_EQ(at(label.topLeft() + QPoint(3, 3)), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(at(selected.topLeft() + QPoint(3, 3)), QColor(Qt::black));
    EXPECT_EQ(at(other.topLeft() + QPoint(3, 3)), QColor(Qt::white));
}

} // namespace
