/*
 * A checkable button cut to one of four fixed page-like outlines, or left as a plain rectangle.
 * One shape number drives the window mask, the hit test and the painting, all through the same
 * polygon lookup, so what is seen and what can be clicked agree. The outlines are in widget pixels
 * and don't scale with the button.
 */
#include "designer/app/regionbutton.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace designer {

CRegionButton::CRegionButton(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
}

QPolygon CRegionButton::ShapePolygon(int shape)
{
    switch (shape) {
    case 0: return QPolygon({{0, 0}, {38, 0}, {48, 10}, {49, 58}, {0, 58}});
    case 1:
        return QPolygon({{0, 0}, {33, 0}, {35, 2}, {47, 2}, {47, 4}, {50, 4}, {50, 63}, {4, 62},
                         {4, 60}, {2, 60}, {2, 58}, {0, 58}});
    case 2:
    case 3: return QPolygon({{0, 0}, {38, 0}, {48, 10}, {48, 58}, {0, 58}});
    // Empty means no outline: callers then fall back to the widget's whole rectangle.
    default: return QPolygon();
    }
}

void CRegionButton::SetShape(int shape, const QRect &rect)
{
    m_shape = shape;
    setGeometry(rect);
    // Needed even after setGeometry: a new shape at an unchanged size brings no resize event to
    // renew the mask.
    applyMask();
}

void CRegionButton::applyMask()
{
    const QPolygon polygon = ShapePolygon(m_shape);
    if (polygon.isEmpty())
        clearMask();
    else
        setMask(QRegion(polygon, Qt::OddEvenFill));
}

bool CRegionButton::hitButton(const QPoint &pos) const
{
    const QPolygon polygon = ShapePolygon(m_shape);
    if (polygon.isEmpty())
        return rect().contains(pos);
    return QRegion(polygon, Qt::OddEvenFill).contains(pos);
}

void CRegionButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    applyMask();
}

void CRegionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPolygon polygon = ShapePolygon(m_shape);
    // QPolygon places corners at x + width, so a 50 by 60 button needs the trim to put them at 49
    // and 59, inside the widget.
    if (polygon.isEmpty())
        polygon = QPolygon(rect().adjusted(0, 0, -1, -1));
    // A sheet of paper: white when pressed, grey when released, pale when
    // the page part does not apply to the form.
    QColor fill = isChecked() ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xD8, 0xD8, 0xD8);
    // Disabled wins over checked and hover; hover tints only an unchecked button.
    if (!isEnabled())
        fill = QColor(0xEE, 0xEE, 0xEE);
    else if (underMouse() && !isChecked())
        fill = QColor(0xE8, 0xF0, 0xFF);
    painter.setBrush(fill);
    painter.setPen(QPen(isEnabled() ? (isChecked() ? QColor(0x20, 0x50, 0xC0) : Qt::darkGray)
                                    : QColor(0xB0, 0xB0, 0xB0),
                        isChecked() ? 2 : 1));
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    painter.setPen(isEnabled() ? Qt::black : QColor(0xB0, 0xB0, 0xB0));
    painter.drawText(QRect(4, 14, 40, 40), Qt::AlignCenter, m_label);
}

} // namespace designer
