// Every object knows the form it is in from the moment it enters it (read,
// made, pasted, undone) and forgets it when it leaves; every change recorded
// in the form's undo list marks the designer's form changed. No test sets an
// object's link by hand.

#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"
#include "engine/table/tblprtobj.h"
#include "tests/support/editundo.h"
#include "tests/support/fakedesignhost.h"

#include <gtest/gtest.h>

namespace {

// The members are destroyed in reverse order, so the engine goes before the view and the directory
// it was opened with. Moving engine above view would leave it holding a pointer to a destroyed
// view.
struct LinkedForm {
    QTemporaryDir dir;
    testsupport::FakeDesignHost view;
    CShowCtrl engine;
    explicit LinkedForm(const char *fixture)
    {
        // The view is set before the form is opened, so that the objects read from the file can be
        // linked to it.
        engine.SetDesignView(&view);
        opened = testsupport::OpenFormFixture(engine, dir, fixture) == 1;
    }
    ~LinkedForm() { engine.SetDesignView(nullptr); }
    // Counts over the three object lists, each failed comparison adding 1, so 0 means that the
    // whole form is linked.
    int unlinked() const
    {
        int count = 0;
        for (const CDrawObj *object : engine.m_doc.m_objects)
            count += object->Document() != &view;
        for (const CDrawObj *object : engine.m_doc.m_dataObjects)
            count += object->Document() != &view;
        for (const CDrawObj *object : engine.m_doc.m_tiles)
            count += object->Document() != &view;
        return count;
    }
    bool opened = false;
};

} // namespace

TEST(DocumentLinks, ObjectsReadMadePastedAndUndoneKnowTheirForm)
{
    LinkedForm f("edit/paste.txt");
    ASSERT_TRUE(f.opened);
    ASSERT_FALSE(f.engine.m_doc.m_objects.empty());
    EXPECT_EQ(f.unlinked(), 0) << "read";

    FormEditor &editor = f.engine.Editor();
    CDrawObj *first = f.engine.m_doc.m_objects.front();
    editor.Select(first, 0);
    editor.CopySelection();
    editor.PasteObjects(0, 0);
    ASSERT_EQ(editor.Selection().size(), 1u);
    CDrawObj *pasted = editor.Selection().front();
    EXPECT_NE(pasted, first);
    EXPECT_EQ(pasted->Document(), &f.view) << "pasted";

    editor.DeleteSelection();
    EXPECT_FALSE(f.engine.m_doc.m_objects.contains(pasted));
    // The deleted object can still be read because the undo list has to be able to put the same
    // object back. The undo below returns this very pointer, not a copy.
    EXPECT_EQ(pasted->Document(), nullptr) << "a deleted object is in no form";
    ASSERT_GT(editor.UndoLastStep(), 0);
    ASSERT_TRUE(f.engine.m_doc.m_objects.contains(pasted));
    EXPECT_EQ(pasted->Document(), &f.view) << "undone";
    EXPECT_EQ(f.unlinked(), 0);
}

TEST(DocumentLinks, ARecordedChangeMarksTheFormChangedAndOpeningDoesNot)
{
    LinkedForm f("forms/areas.txt");
    ASSERT_TRUE(f.opened);
    // This comes before the edit, so a count above 0 further down can be put down to the inserted
    // column.
    EXPECT_EQ(f.view.modified, 0) << "opening a form changes nothing";
    auto *table = dynamic_cast<CTblPrtObj *>(f.engine.m_doc.m_pTable);
    ASSERT_NE(table, nullptr);
    const QString before = testsupport::FormTextOf(f.engine);
    f.engine.Editor().Select(table, 0);
    ASSERT_EQ(f.engine.Editor().InsertTableColumns(1, 1), 1);
    EXPECT_NE(testsupport::FormTextOf(f.engine), before);
    EXPECT_GT(f.view.modified, 0) << "the inserted column marks the form changed";
    EXPECT_GT(f.view.repaints, 0) << "and repaints it through the table's link";
}
