/*
 * Draws the hand and magnifier cursors and turns mouse drags over the page desk into scrolling or
 * zooming. A press records the starting point, each move acts on the distance since the last one,
 * and the release ends the drag. The dragging flag also picks the cursor, so press and release
 * change it before they ask for one. Outside a drag a move only refreshes the cursor.
 */
#include "designer/view/scrolltool.h"

#include "ui/common/pagedesk.h"

#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

namespace designer {

namespace {

constexpr int kCursorSize = 32;

// An open or closed hand: a palm with four fingers (shorter when closed).
void drawHand(QPainter &p, bool closed)
{
    const int finger = closed ? 5 : 11;
    for (int i = 0; i < 4; ++i) {
        // The fingers end at y 18 whatever their length, and the palm painted next covers their
        // lower ends.
        const QRectF f(8 + i * 4.5, 14 - finger, 4, finger + 4);
        p.drawRoundedRect(f, 2, 2);
    }
    p.drawRoundedRect(QRectF(8, 12, 18, 13), 4, 4);
    if (!closed)
        p.drawRoundedRect(QRectF(3, 15, 7, 4), 2, 2);
}

// A magnifier, with a plus while dragging.
void drawZoom(QPainter &p, bool dragging)
{
    p.drawEllipse(QRectF(3, 3, 17, 17));
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    if (dragging) {
        p.drawLine(QPointF(7, 11.5), QPointF(16, 11.5));
        p.drawLine(QPointF(11.5, 7), QPointF(11.5, 16));
    }
}

} // namespace

QCursor ScrollToolCursor(int id)
{
    QPixmap pixmap(kCursorSize, kCursorSize);
    // A new pixmap starts with undefined content, so it is cleared first.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    switch (id) {
    case 143: drawHand(p, false); break;
    case 144: drawHand(p, true); break;
    case 145: drawZoom(p, false); break;
    default: drawZoom(p, true); break;
    }
    p.end();
    const bool hand = id == 143 || id == 144;
    // The hot spot is the image's centre for a hand and the middle of the lens for a magnifier.
    return QCursor(pixmap, hand ? 16 : 11, hand ? 16 : 11);
}

int CScrollTool::cursorId() const
{
    // Each dragging cursor directly follows its idle one: 143 and 144, 145 and 146.
    return (m_mode == Hand ? 143 : 145) + (m_dragging ? 1 : 0);
}

void CScrollTool::OnLButtonDown(ui::PageDesk &desk, QPoint client)
{
    m_dragging = true;
    m_press = m_last = client;
    desk.viewport()->setCursor(ScrollToolCursor(cursorId()));
}

void CScrollTool::OnMouseMove(ui::PageDesk &desk, QPoint client)
{
    if (m_dragging) {
        const QPoint by = client - m_last;
        if (m_mode == Hand) {
            // The page follows the pointer.
            desk.horizontalScrollBar()->setValue(desk.horizontalScrollBar()->value() - by.x());
            desk.verticalScrollBar()->setValue(desk.verticalScrollBar()->value() - by.y());
        } else if (by.y() != 0) {
            // Up enlarges, down reduces, about the last point (25-500 %).
            desk.zoomAtPoint(by.y(), m_last.x(), m_last.y());
        }
        m_last = client;
    }
    desk.viewport()->setCursor(ScrollToolCursor(cursorId()));
}

void CScrollTool::OnLButtonUp(ui::PageDesk &desk, QPoint client)
{
    (void)client;
    m_dragging = false;
    desk.viewport()->setCursor(ScrollToolCursor(cursorId()));
}

} // namespace designer
