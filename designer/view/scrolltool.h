#pragma once
// The hand and zoom tool of the canvas (commands 32795 "移動" and 32799
// "ズーム"): while it exists the canvas's left button drags the page (hand)
// or zooms it by the vertical drag about the last point (zoom). Its cursors
// 143 to 146 are drawn here.

#include <QCursor>
#include <QPoint>

namespace ui {
class PageDesk;
}

namespace designer {

// Cursor ids: 143 hand, 144 hand dragging, 145 zoom, 146 zoom dragging.
QCursor ScrollToolCursor(int id);

class CScrollTool {
public:
    enum Mode { Hand = 0, Zoom = 1 };
    explicit CScrollTool(int mode) : m_mode(mode == Zoom ? Zoom : Hand) {}

    int mode() const { return m_mode; }
    bool dragging() const { return m_dragging; }
    // The cursor the tool shows now.
    int cursorId() const;

    void OnLButtonDown(ui::PageDesk &desk, QPoint client);
    void OnMouseMove(ui::PageDesk &desk, QPoint client);
    void OnLButtonUp(ui::PageDesk &desk, QPoint client);

private:
    int m_mode;
    bool m_dragging = false;
    QPoint m_press;  // client pixels
    QPoint m_last;
};

} // namespace designer
