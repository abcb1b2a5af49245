// Every editing operation on a form that holds every simple kind makes one
// undo step, and undoing that step gives back the form's text of before.

#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "tests/engine/edit/moverecorded.h"
#include "tests/support/editundo.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The first hit in m_objects order wins, and no hit gives a null pointer, which the callers that
// go on to use the object assert on.
CDrawObj *firstOfType(CShowCtrl &engine, int printType)
{
    for (CDrawObj *object : engine.m_doc.m_objects) {
        if (object->m_nPrintType == printType)
            return object;
    }
    return nullptr;
}

// The 1 adds an object to what is already selected; with 0, as in the renaming case below, the
// selection starts afresh with that object.
void selectAll(CShowCtrl &engine)
{
    for (CDrawObj *object : engine.m_doc.m_objects)
        engine.Editor().Select(object, 1);
}

PROPVALUE request(PropertyId id, int value)
{
    // Only id and value are set here. Cases that need text, subId or colour fill them in on the
    // returned copy.
    PROPVALUE p;
    p.id = int(id);
    p.value = value;
    return p;
}

struct EditCase {
    const char *name;
    // An edit has to leave exactly one undo step: it opens an UndoStep itself, or relies on the
    // operation it calls to make one.
    std::function<void(CShowCtrl &)> edit;
};

class EditSteps : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditSteps, UndoingTheStepGivesBackTheFormText)
{
    QTemporaryDir dir;
    CShowCtrl engine;
    ASSERT_EQ(testsupport::OpenFormFixture(engine, dir, "forms/normal.txt"), 1);
    // Without enough objects in the fixture, the cases that edit the whole selection would prove
    // little.
    ASSERT_GT(engine.m_doc.m_objects.size(), 10u);
    // Built before the edit, because Check compares with the form's text of before.
    testsupport::UndoRoundTrip trip(engine);
    GetParam().edit(engine);
    EXPECT_TRUE(trip.Check());
}

const EditCase kEditCases[] = {
    {"adds_a_line",
     [](CShowCtrl &engine) {
         auto *line = new CLinePrntObj(&engine);
         line->m_data.m_rcPrint = RECT{50, -50, 450, -50};
         line->m_rect = line->m_data.m_rcPrint;
         engine.Editor().AddObject(line);
     }},
    {"deletes_a_text_field",
     [](CShowCtrl &engine) {
         CDrawObj *field = firstOfType(engine, kPrintText);
         ASSERT_TRUE(field);
         UndoStep step(engine.m_doc.m_undoHistory);
         // Removal comes first because it yields the index, which the record needs so that undo
         // can put the field back in its old place.
         const int index = engine.Editor().RemoveObject(field);
         engine.Editor().RecordObjectChange(field, kUndoDeleted, index);
     }},
    {"brings_the_bottom_object_to_the_top",
     [](CShowCtrl &engine) {
         CDrawObj *bottom = engine.m_doc.m_objects.front();
         UndoStep step(engine.m_doc.m_undoHistory);
         // Recorded while the object is still at the front, hence position 0.
         engine.Editor().RecordObjectChange(bottom, kUndoZOrder, 0);
         // The second release takes the pointer out of the owner that the container hands back, so
         // the object outlives this statement and can be pushed again.
         engine.m_doc.m_objects.release(bottom).release();
         engine.m_doc.m_objects.push_back(bottom);
     }},
    {"moves_the_whole_selection",
     [](CShowCtrl &engine) {
         selectAll(engine);
         UndoStep step(engine.m_doc.m_undoHistory);
         testsupport::MoveRecorded(engine, engine.Editor().Selection(), 25, -25);
     }},
    {"widens_the_lines_of_the_selection",
     [](CShowCtrl &engine) {
         selectAll(engine);
         PROPVALUE wider = request(PropertyId::LineWidth, 7);
         // No UndoStep is opened here: the operation has to make the single step by itself.
         ASSERT_EQ(engine.Editor().ApplyPropertyToSelection(&wider), 1);
     }},
    {"colours_the_selection",
     [](CShowCtrl &engine) {
         selectAll(engine);
         PROPVALUE colour = request(PropertyId::Color, 0);
         colour.subId = 2;
         colour.colour = int(RGB(10, 200, 30));
         ASSERT_EQ(engine.Editor().ApplyPropertyToSelection(&colour), 1);
     }},
    {"renames_a_bound_tag",
     [](CShowCtrl &engine) {
         engine.Editor().Select(firstOfType(engine, kPrintText), 0);
         PROPVALUE rename = request(PropertyId::ConditionOrTag, 0);
         rename.text = QStringLiteral("Cost");
         ASSERT_EQ(engine.Editor().ApplyPropertyToSelection(&rename), 1);
     }},
    {"sets_a_macro_after_a_sheet",
     [](CShowCtrl &engine) {
         // A null pointer stays null through static_cast, so the assertion after it still catches
         // a form with no such object.
         auto *text = static_cast<CStaticPrntObj *>(firstOfType(engine, kPrintStatic));
         ASSERT_TRUE(text);
         text->SetMacroText(QStringLiteral("return 1"));
     }},
    {"writes_of_one_dialog_share_its_step",
     [](CShowCtrl &engine) {
         UndoHistory &history = engine.m_doc.m_undoHistory;
         selectAll(engine);
         history.BeginDialog();
         PROPVALUE first = request(PropertyId::LineWidth, 4);
         PROPVALUE second = request(PropertyId::PageDisp, 2);
         engine.Editor().ApplyPropertyToSelection(&first);
         engine.Editor().ApplyPropertyToSelection(&second);
         // Closing the dialog adds the marker after both writes, so one undo has to take back the
         // two property changes together.
         EXPECT_EQ(history.EndDialog(110), 1);
         EXPECT_EQ(history.entries.back().kind, 110) << "the marker is the newest entry";
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, EditSteps, ::testing::ValuesIn(kEditCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
