// The logic of the even-spacing and grid settings dialogs.

#include "engine/edit/arrangedialogs.h"

#include <gtest/gtest.h>

namespace {

struct SpacingRow {
    int arrangement;
    bool lengthEnabled;
    const char16_t *hint;
    const char16_t *caption;
};

// The length can be typed only for arrangements 1 and 2, and arrangement 0 has no texts at all.
TEST(EvenSpacingLogic, EachArrangementSetsItsTexts)
{
    const SpacingRow rows[] = {
        {0, false, u"", u""},
        {1, true, u"入力　先頭と末尾で空白均等配置　　\n0　以外は指定の長さの空白で埋める",
         u"ｽﾍﾟｰｽ長"},
        {2, true, u"入力　　先頭と末尾で開始位置均等配置　　\n0　以外は指定の長さで配置する",
         u"項目間長"},
        {3, false, u"入力　　サイズを同じにして開始位置均等配置", u"項目間長"},
    };
    for (const SpacingRow &row : rows) {
        EvenSpacingLogic logic;
        logic.arrangement = row.arrangement;
        logic.length = 30;
        EXPECT_EQ(logic.LengthEnabled(), row.lengthEnabled) << row.arrangement;
        EXPECT_EQ(logic.Hint(), QString::fromUtf16(row.hint)) << row.arrangement;
        EXPECT_EQ(logic.Caption(), QString::fromUtf16(row.caption)) << row.arrangement;
        // LengthGiven does not follow LengthEnabled: arrangement 3 has its field disabled and
        // still returns the 30, while arrangement 0 returns 0.
        EXPECT_EQ(logic.LengthGiven(), row.arrangement == 0 ? 0 : 30);
    }
}

// The arguments are the two pitches, the two starts and the unit, in that order.
TEST(GridSettingsLogic, ShowsValuesWithoutTrailingZeros)
{
    const GridSettingsLogic logic(5, 2.54, 0, 1.5, 0);
    EXPECT_EQ(logic.text[GridSettingsLogic::PitchX], QStringLiteral("5"));
    EXPECT_EQ(logic.text[GridSettingsLogic::PitchY], QStringLiteral("2.54"));
    EXPECT_EQ(logic.text[GridSettingsLogic::StartX], QStringLiteral("0"));
    EXPECT_EQ(logic.text[GridSettingsLogic::StartY], QStringLiteral("1.5"));
}

// Each switch converts the rounded text, not the first value, so going there and back drifts: 10 /
// 2.54 gives 3.94, and 3.94 * 2.54 = 10.0076 gives 10.01.
TEST(GridSettingsLogic, UnitSwitchRoundsToHundredths)
{
    GridSettingsLogic logic(10, 10, 0, 0, 0);
    QString message;
    ASSERT_TRUE(logic.SwitchUnit(1, &message));
    EXPECT_EQ(logic.text[GridSettingsLogic::PitchX], QStringLiteral("3.94"));
    ASSERT_TRUE(logic.SwitchUnit(1, &message));  // the same unit: unchanged
    EXPECT_EQ(logic.text[GridSettingsLogic::PitchX], QStringLiteral("3.94"));
    ASSERT_TRUE(logic.SwitchUnit(0, &message));
    EXPECT_EQ(logic.text[GridSettingsLogic::PitchX], QStringLiteral("10.01"));
    EXPECT_EQ(logic.Unit(), 0);
}

// One bad value stops the whole switch: the fields are checked before any is converted, so the
// valid width and left margin also keep their text.
TEST(GridSettingsLogic, BadPitchKeepsTheUnitAndTheValues)
{
    GridSettingsLogic logic(10, 10, 3, 0, 0);
    logic.text[GridSettingsLogic::PitchY] = QStringLiteral("0.5");
    QString message;
    EXPECT_FALSE(logic.SwitchUnit(1, &message));
    EXPECT_EQ(message, QStringLiteral("高さには1～2147483647の値を入力してください"));
    EXPECT_EQ(logic.Unit(), 0);
    EXPECT_EQ(logic.text[GridSettingsLogic::PitchX], QStringLiteral("10"));
    EXPECT_EQ(logic.text[GridSettingsLogic::StartX], QStringLiteral("3"));
}

struct BoundsRow {
    GridSettingsLogic::Field field;
    const char *text;
    const char16_t *message;  // null: accepted
};

// A pitch must be at least 1 and a start at least 0, both up to 2147483647. Fractions are
// accepted, and text that is no number gets the same message as one out of range.
TEST(GridSettingsLogic, OkChecksEachValueInOrder)
{
    const BoundsRow rows[] = {
        {GridSettingsLogic::PitchX, "0.9", u"幅には1～2147483647の値を入力してください"},
        {GridSettingsLogic::PitchX, "1.5", nullptr},
        {GridSettingsLogic::PitchY, "0", u"高さには1～2147483647の値を入力してください"},
        {GridSettingsLogic::StartX, "-1",
         u"レフトマージンには0～2147483647の値を入力してください"},
        {GridSettingsLogic::StartY, "3000000000",
         u"トップマージンには0～2147483647の値を入力してください"},
        {GridSettingsLogic::StartY, "x", u"トップマージンには0～2147483647の値を入力してください"},
        {GridSettingsLogic::StartY, "0", nullptr},
    };
    for (const BoundsRow &row : rows) {
        GridSettingsLogic logic(5, 5, 0, 0, 0);
        // Only one field is replaced in a form that is otherwise valid, so the message can come
        // from no other field.
        logic.text[row.field] = QString::fromLatin1(row.text);
        QString message;
        EXPECT_EQ(logic.Validate(&message), row.message == nullptr) << row.text;
        if (row.message) {
            EXPECT_EQ(message, QString::fromUtf16(row.message)) << row.text;
        }
    }
    GridSettingsLogic accepted(5, 5, 0, 0, 0);
    accepted.text[GridSettingsLogic::PitchX] = QStringLiteral("1.5");
    // The fraction survives reading: 1.5 is not cut to a whole number.
    EXPECT_DOUBLE_EQ(accepted.Value(GridSettingsLogic::PitchX), 1.5);
}

} // namespace
