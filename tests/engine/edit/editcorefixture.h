#pragma once
// An engine with a form fixture open, a recording design host as its view,
// and every object marked as drawn on the page shown (what the canvas's
// paint does before the first click).

#include "engine/edit/formeditor.h"
#include "engine/edit/undoasker.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"
#include "tests/support/fakedesignhost.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

class EditCoreTest : public ::testing::Test {
protected:
    // Opens tests/data/<path>; objects by their place from the bottom after it.
    void Open(const char *path)
    {
        ASSERT_EQ(OpenFormFixture(engine, dir, path), 1) << path;
        engine.m_doc.m_pView = &host;
        MarkAllDrawn();
    }
    void MarkAllDrawn()
    {
        for (CDrawObj *object : engine.m_doc.m_objects)
            engine.m_drawMarks.SetDrawn(*object, true);
    }
    CDrawObj *At(int place) { return engine.m_doc.ObjectAt(place); }
    int PlaceOf(const CDrawObj *object) { return engine.m_doc.m_objects.indexOf(object); }
    FormEditor &Editor() { return engine.Editor(); }
    std::vector<int> SelectedPlaces()
    {
        std::vector<int> places;
        for (CDrawObj *object : Editor().Selection())
            places.push_back(PlaceOf(object));
        return places;
    }

    // The host outlives the engine, which may still repaint while it closes.
    FakeDesignHost host;
    QTemporaryDir dir;
    CShowCtrl engine;
};

} // namespace testsupport
