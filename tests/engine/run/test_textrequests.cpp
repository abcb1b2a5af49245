// The text and stamp sheets' apply operations on a selection: what each
// sends, what it leaves alone, and one undo step for all of it.

#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "engine/run/textrequests.h"

#include <gtest/gtest.h>

namespace {

// Applies character and decoration settings to a selection of two text fields and a line, then
// checks the fields' data and the undo history. The fixture gives the fields settings that differ
// from what the operations force, so a changed value can be told from one left alone. A test fills
// a settings object, opens an UndoDialogSession on the history before applying anything, and reads
// the result from the fields. Where End is called, it answers 1 if the session made a step and 0
// if nothing changed.
class TextRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No form file is opened here, so the flag is set by hand.
        engine.m_doc.header.m_bFormLoaded = 1;
        for (CStrPrntObj *&field : fields) {
            field = new CStrPrntObj(&engine);
            field->m_data.m_nHAlign = 2;
            field->m_data.m_nDispType = 1;
            field->m_data.m_nAngle = 300;
            field->m_data.m_bShrink = 1;
            field->m_data.m_nVertical = 1;
            engine.Editor().AddObject(field);
        }
        line = new CLinePrntObj(&engine);
        engine.Editor().AddObject(line);
        // Cleared once the objects are in place, so the history starts at step 0 and a test's
        // first change is step 1.
        engine.ClearUndoHistory();
        for (CStrPrntObj *field : fields)
            engine.Editor().Select(field, 1);
        // The line has no text settings. Selecting it along with the fields makes each operation
        // cope with a mixed selection.
        engine.Editor().Select(line, 1);
        // A copy of the whole record, so one comparison covers members the tests do not name.
        before = fields[0]->m_data;
    }
    UndoHistory &history() { return engine.m_doc.m_undoHistory; }

    CShowCtrl engine;
    CStrPrntObj *fields[2] = {};
    CLinePrntObj *line = nullptr;
    STR_PRNT_DATA before;
};

} // namespace

TEST_F(TextRequestTest, UntouchedMixedPagesChangeNothing)
{
    UndoDialogSession sheet(history());
    // Default settings stand for a sheet on which nothing was touched. Neither a step nor an entry
    // may result, or the user would have an undo that does nothing.
    ApplyCharacterSettingsToSelection(engine, CharacterSettings{});
    EXPECT_EQ(sheet.End(110), 0);
    EXPECT_EQ(history().step, 0);
    EXPECT_TRUE(history().entries.empty());
    EXPECT_EQ(fields[0]->m_data, before);
}

TEST_F(TextRequestTest, EvenCountMakesOneLeftLineWithoutShrinkOrVertical)
{
    CharacterSettings settings;
    // A count of 5 wins over the shrink and direction asked for in the same settings. It also
    // resets alignment 2, display type 1 and angle 300 to 0, as the checks below show for both
    // fields.
    settings.evenSpacing = QStringLiteral("5");
    settings.shrink = 1;
    settings.direction = 11;
    UndoDialogSession sheet(history());
    ApplyCharacterSettingsToSelection(engine, settings);
    EXPECT_EQ(sheet.End(110), 1);
    for (CStrPrntObj *field : fields) {
        EXPECT_EQ(field->m_data.m_nEvenCount, 5);
        EXPECT_EQ(field->m_data.m_nHAlign, 0);
        EXPECT_EQ(field->m_data.m_nDispType, 0);
        EXPECT_EQ(field->m_data.m_nAngle, 0);
        EXPECT_EQ(field->m_data.m_bShrink, 0) << "a counted text does not shrink";
        EXPECT_EQ(field->m_data.m_nVertical, 0) << "nor is it vertical";
    }
    EXPECT_EQ(history().step, 1);
    // Several properties change on two fields, yet every entry carries step 1, so a single undo
    // takes the whole sheet back.
    for (const UNDOINDEX &entry : history().entries)
        EXPECT_EQ(entry.step, 1) << "one step for the whole sheet";
}

TEST_F(TextRequestTest, AllCharactersSendsOnlyTheCount)
{
    CharacterSettings settings;
    // Unlike a positive count, -1 does not force the layout: alignment 2 and angle 300 from the
    // fixture stay.
    settings.evenSpacing = QStringLiteral("-1");
    UndoDialogSession sheet(history());
    ApplyCharacterSettingsToSelection(engine, settings);
    EXPECT_EQ(fields[1]->m_data.m_nEvenCount, -1);
    EXPECT_EQ(fields[1]->m_data.m_nHAlign, 2);
    EXPECT_EQ(fields[1]->m_data.m_nAngle, 300);
}

TEST_F(TextRequestTest, OffsetsOnlyWithUpdate)
{
    CharacterSettings settings;
    // The first member is the update mark, here 0. The others are the offset switch and the two
    // distances, 11 and 5, which must be ignored while the mark is 0.
    settings.offsets = TextOffsetBlock{0, 1, 11, 5};
    {
        // The inner scope ends this session before the next one opens on the same history.
        UndoDialogSession sheet(history());
        ApplyCharacterSettingsToSelection(engine, settings);
        EXPECT_EQ(sheet.End(110), 0);
    }
    EXPECT_EQ(fields[0]->m_data.m_bOffset, 0);
    settings.offsets.update = 1;
    UndoDialogSession sheet(history());
    ApplyCharacterSettingsToSelection(engine, settings);
    EXPECT_EQ(sheet.End(110), 1);
    EXPECT_EQ(fields[0]->m_data.m_bOffset, 1);
    EXPECT_EQ(fields[0]->m_data.m_nOffsetX, 11);
    EXPECT_EQ(fields[0]->m_data.m_nOffsetY, 5);
}

TEST_F(TextRequestTest, RotatedDecorationForcesOneLeftLine)
{
    TextDecorationValues values;
    values.rotation = QStringLiteral("30");
    values.layout = 2;
    values.hAlign = 1;
    UndoDialogSession sheet(history());
    // The rotation is applied on its own first. The decoration call then receives the same
    // rotation text and has to drop layout 2 and alignment 1, which both end up as 0.
    ApplyTextFieldPropsToSelection(engine, values.rotation, -1, -1, -1, -1, -1);
    ApplyTextDecorationToSelection(engine, values);
    EXPECT_EQ(fields[0]->m_data.m_nAngle, 300);
    EXPECT_EQ(fields[0]->m_data.m_nDispType, 0);
    EXPECT_EQ(fields[0]->m_data.m_nHAlign, 0);
}

TEST_F(TextRequestTest, DecorationSendsOnlyWhatWasTouched)
{
    TextDecorationValues values;
    // One code carries two settings: 22 is stored as 2 digits and rounding mode 2.
    values.roundingCode = 22;
    values.convert = 1;
    values.numberFormat = QStringLiteral(",");
    values.charSpace = 7;  // not marked as changed
    UndoDialogSession sheet(history());
    ApplyTextDecorationToSelection(engine, values);
    EXPECT_EQ(fields[0]->m_data.m_nDigits, 2);
    EXPECT_EQ(fields[0]->m_data.m_nRoundMode, 2);
    EXPECT_EQ(fields[0]->m_data.m_nConvert, 1);
    EXPECT_EQ(fields[0]->m_data.m_strFormat, QStringLiteral(","));
    // The 7 was given without its change mark, so the spacing keeps its old 0.
    EXPECT_EQ(fields[0]->m_data.m_nCharSpace, 0);
    // The vertical setting was not touched in the values, so the fixture's 1 survives.
    EXPECT_EQ(fields[0]->m_data.m_nVertical, 1);
}
