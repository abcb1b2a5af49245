#pragma once
// A canvas at a fixed size and zoom with a form fixture open, and the mouse
// as the window system sends it: press, moves, release; a double-click as
// press, release, double-click, release.

#include "designer/view/kqeditorview.h"
#include "engine/model/drawobj.h"
#include "engine/run/showctrl.h"
#include "tests/support/editundo.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <vector>

namespace testsupport {

struct CanvasFixture {
    QTemporaryDir dir;
    CShowCtrl engine;
    designer::CKQEditorView view{engine};
    bool opened = false;

    explicit CanvasFixture(const char *form, int zoom = 50)
    {
        view.resize(600, 700);
        opened = testsupport::OpenFormFixture(engine, dir, form) == 1;
        view.SetPaper();
        view.setZoom(zoom);
        view.show();
        // Hit tests find what the last paint put on the page.
        view.renderViewport();
    }
    CDrawObj *at(int place) { return engine.FormObjects().pointers()[size_t(place)]; }
    size_t objectCount() { return engine.FormObjects().pointers().size(); }
    CDrawObj *newest() { return engine.FormObjects().pointers().back(); }
    QPoint client(int x, int y) { return view.formToClient(QPoint(x, y)); }
    RECT formAt(QPoint device)
    {
        const QPoint f = view.clientToForm(device);
        return RECT{f.x(), f.y(), f.x(), f.y()};
    }
    int steps() { return engine.UndoList().step; }
    std::vector<CDrawObj *> selection() { return engine.Editor().Selection(); }
    // Every object of the form, in drawing order, with the frame around them.
    void selectAll()
    {
        for (CDrawObj *object : engine.FormObjects().pointers())
            engine.Editor().Select(object, 1);
        engine.Editor().RefreshSelectionFrame();
    }
    int shape() { return view.drawShape(); }

    void send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), button,
                          buttons, modifiers);
        QApplication::sendEvent(view.viewport(), &event);
    }
    void press(QPoint at, Qt::KeyboardModifiers m = {})
    {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, m);
    }
    void moveTo(QPoint at, Qt::KeyboardModifiers m = {}, Qt::MouseButtons b = Qt::LeftButton)
    {
        send(QEvent::MouseMove, at, b, m);
    }
    void release(QPoint at, Qt::KeyboardModifiers m = {})
    {
        send(QEvent::MouseButtonRelease, at, Qt::NoButton, m);
    }
    void click(QPoint at, Qt::KeyboardModifiers m = {})
    {
        press(at, m);
        release(at, m);
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers m = {})
    {
        press(from, m);
        moveTo((from + to) / 2, m);
        moveTo(to, m);
        release(to, m);
    }
    void doubleClick(QPoint at)
    {
        press(at);
        release(at);
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, {});
        release(at);
    }
};

} // namespace testsupport
