// The text field sheet's operations: accumulation tags and macros, each one
// step per sheet and none when nothing changed.

#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"

#include <gtest/gtest.h>

namespace {

// Every test gets its own engine, and the history is emptied before the body runs, so entry counts
// start at zero.
class TextSetterTest : public ::testing::Test {
protected:
    void SetUp() override { engine.ClearUndoHistory(); }
    UndoHistory &history() { return engine.m_doc.m_undoHistory; }

    CShowCtrl engine;
};

} // namespace

// Two fields changed while one sheet session is open share a single undo step.
TEST_F(TextSetterTest, MacrosOfTwoFieldsInOneSheetMakeOneStep)
{
    CStrPrntObj first(&engine);
    CStrPrntObj second(&engine);
    const int before = history().step;
    {
        UndoDialogSession sheet(history());
        // Both texts differ from the empty ones the field starts with, which makes two entries.
        first.SetMacros(QStringLiteral("[A] > 0"), QStringLiteral("x = 1"));
        // The null second text equals the empty load macro already there, so this call adds one
        // entry, for the macro.
        second.SetMacros(QStringLiteral("[A] > 0"), QString());
        EXPECT_EQ(sheet.End(110), 1);
    }
    EXPECT_EQ(history().step, before + 1);
    // The marker carries the step number too, so one undo takes the whole sheet back.
    for (const UNDOINDEX &entry : history().entries)
        EXPECT_EQ(entry.step, before + 1);
    // Two texts of the first field, one of the second and one marker: 2 + 1 + 1 = 4.
    EXPECT_EQ(history().entries.size(), 4u) << "three texts and the sheet's marker";
    // The return value counts restored texts and leaves the marker out, hence 3 from 4 entries.
    EXPECT_EQ(engine.Editor().UndoLastStep(), 3);
    EXPECT_TRUE(first.m_data.m_strMacro.isEmpty());
    EXPECT_TRUE(first.m_data.m_strLoadMacro.isEmpty());
    EXPECT_TRUE(second.m_data.m_strMacro.isEmpty());
}

TEST_F(TextSetterTest, UnchangedMacrosRecordNothing)
{
    CStrPrntObj field(&engine);
    field.m_data.m_strMacro = QStringLiteral("A");
    field.m_data.m_strLoadMacro = QStringLiteral("B");
    const int before = history().step;
    UndoDialogSession sheet(history());
    // Both arguments equal the stored texts, so nothing is recorded. End then returns 0, adds no
    // marker and leaves the step number alone.
    field.SetMacros(QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_EQ(sheet.End(100, &field), 0);
    EXPECT_EQ(history().step, before);
    EXPECT_TRUE(history().entries.empty());
}

TEST_F(TextSetterTest, MacrosCompareExactly)
{
    CStrPrntObj field(&engine);
    field.m_data.m_strMacro = QStringLiteral("a");
    // Without an open sheet the change is recorded on its own, with no marker: one entry.
    field.SetMacros(QStringLiteral("A"), QString());
    EXPECT_EQ(field.m_data.m_strMacro, QStringLiteral("A"));
    EXPECT_EQ(history().entries.size(), 1u);
}

TEST_F(TextSetterTest, AccumulationTagsCompareWithoutCase)
{
    CStrPrntObj field(&engine);
    field.m_data.m_strSumTags = QStringLiteral("total");
    // The texts differ in case alone and count as equal, so the old spelling stays and no step is
    // made.
    field.SetAccumulationTags(QStringLiteral("TOTAL"));
    EXPECT_EQ(field.m_data.m_strSumTags, QStringLiteral("total"));
    EXPECT_TRUE(history().entries.empty());
    EXPECT_EQ(history().step, 0);

    field.SetAccumulationTags(QStringLiteral("Amount"));
    EXPECT_EQ(field.m_data.m_strSumTags, QStringLiteral("Amount"));
    ASSERT_EQ(history().entries.size(), 1u);
    EXPECT_EQ(history().entries.back().kind, kUndoText);
    EXPECT_EQ(engine.Editor().UndoLastStep(), 1);
    EXPECT_EQ(field.m_data.m_strSumTags, QStringLiteral("total"));
}
