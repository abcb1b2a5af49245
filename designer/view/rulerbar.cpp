// CRulerBar and its corner CRulerBarM: painting and the mouse; the rules
// are RulerModel's.

#include "designer/view/rulerbar.h"

#include "engine/model/drawobj.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QToolButton>

namespace designer {

namespace {

// Events the corner hears.
constexpr int kFormOpened = 15;
constexpr int kFormClosed = 16;

} // namespace

CRulerBar::CRulerBar(int orientation, QWidget *measured, QWidget *parent)
    : QWidget(parent), m_model(orientation), m_measured(measured)
{
    // Qt no longer clears the background with this attribute, so paintEvent() must fill the whole
    // widget on each of its paths.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive without a pressed button too, because the status text follows the mouse at
    // all times.
    setMouseTracking(true);
    if (orientation == RulerModel::kHorizontal)
        setFixedHeight(RulerModel::kHorizontalHeight);
    else
        setFixedWidth(RulerModel::kVerticalWidth);
}

QSize CRulerBar::sizeHint() const
{
    return orientation() == RulerModel::kHorizontal
        ? QSize(200, RulerModel::kHorizontalHeight)
        : QSize(RulerModel::kVerticalWidth, 200);
}

// along() and across() swap the axes for a vertical bar, so the model can work with one direction
// for both orientations.
int CRulerBar::along(const QPoint &p) const
{
    return orientation() == RulerModel::kHorizontal ? p.x() : p.y();
}

int CRulerBar::across(const QPoint &p) const
{
    return orientation() == RulerModel::kHorizontal ? p.y() : p.x();
}

int CRulerBar::length() const
{
    return orientation() == RulerModel::kHorizontal ? width() : height();
}

int CRulerBar::viewportShift() const
{
    if (!m_measured)
        return 0;
    // The distance from the ruler's origin to that of the measured widget. Global coordinates are
    // used so that the two need no common parent.
    const QPoint delta = m_measured->mapToGlobal(QPoint()) - mapToGlobal(QPoint());
    return orientation() == RulerModel::kHorizontal ? delta.x() : delta.y();
}

void CRulerBar::SetGeometry(const RulerGeometry &geometry)
{
    // The geometry as handed in, before the shift that the model's copy gets.
    m_viewportGeometry = geometry;
    RulerGeometry g = geometry;
    // The model works in ruler pixels: a paperX of 10 with a shift of 24 becomes 34.
    // mouseMoveEvent() subtracts the same shift again when it reports a guide line. An empty
    // geometry is passed on unshifted.
    if (!g.empty()) {
        if (orientation() == RulerModel::kHorizontal)
            g.paperX += viewportShift();
        else
            g.paperY += viewportShift();
    }
    if (m_model.SetGeometry(g))
        update();
}

void CRulerBar::SetStartValues(int horizontal, int vertical)
{
    m_model.SetStartValues(horizontal, vertical);
    // The value setters repaint without checking for a change. update() only schedules the paint,
    // so several setters in a row normally cost one.
    update();
}

void CRulerBar::SetEndValues(int horizontal, int vertical)
{
    m_model.SetEndValues(horizontal, vertical);
    update();
}

void CRulerBar::SetLadderValues(const std::array<int, 8> &values)
{
    m_model.SetLadderValues(values);
    update();
}

void CRulerBar::SetGroupValues(const std::array<int, 12> &values, int count)
{
    m_model.SetGroupValues(values, count);
    update();
}

void CRulerBar::SetCrossValues(int first, bool secondShown, int second)
{
    m_model.SetCrossValues(first, secondShown, second);
    update();
}

void CRulerBar::SetMode(int mode, int pageDisplay)
{
    m_model.SetMode(mode, pageDisplay);
    update();
}

void CRulerBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &pal = palette();
    const RulerGeometry &g = m_model.geometry();
    // Without a geometry there is no scale to draw, only the plain button colour.
    if (g.empty()) {
        painter.fillRect(rect(), pal.button());
        return;
    }
    const bool horizontal = orientation() == RulerModel::kHorizontal;
    // The gradient runs across the bar, never along it.
    QLinearGradient gradient(0, 0, horizontal ? 0 : width(), horizontal ? height() : 0);
    gradient.setColorAt(0, QColor(224, 224, 224));
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(rect(), gradient);

    QFont font = painter.font();
    font.setPointSizeF(7.5);
    painter.setFont(font);
    painter.setPen(pal.color(QPalette::WindowText));
    const QFontMetrics metrics(font);
    const int len = length();
    for (const RulerModel::Number &n : m_model.Numbers(len)) {
        const QString text = QString::number(n.label);
        const int w = metrics.horizontalAdvance(text);
        if (horizontal) {
            const int left = n.pixel - w / 2;
            // A number that would touch the start or reach into the last 20 pixels is left out
            // whole. On a bar of 200, a label 14 wide at pixel 175 would end at 182 and is
            // dropped; at 170 it ends at 177 and is drawn.
            if (left <= 0 || left + w > len - 20)
                continue;
            painter.drawText(QRect(left, 0, w, 20), Qt::AlignHCenter | Qt::AlignBottom, text);
        } else {
            // Vertical numbers are right-aligned in a 24 pixel column and centred on their pixel;
            // none are left out at the ends.
            painter.drawText(QRect(0, n.pixel - 10, 24, 20), Qt::AlignRight | Qt::AlignVCenter,
                             text);
        }
    }
    for (const RulerModel::Tick &t : m_model.Ticks(len)) {
        if (horizontal)
            painter.drawLine(t.pixel, t.from, t.pixel, t.to - 1);
        else
            painter.drawLine(t.from, t.pixel, t.to - 1, t.pixel);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Markers come last so that they lie over numbers and ticks.
    for (const RulerModel::Marker &marker : m_model.VisibleMarkers(len))
        paintMarker(painter, marker);
}

void CRulerBar::paintMarker(QPainter &painter, const RulerModel::Marker &marker)
{
    // The shape is dereferenced unchecked, so every marker the model returns must carry one.
    const RulerModel::MarkerShape &shape = *marker.shape;
    const bool horizontal = orientation() == RulerModel::kHorizontal;
    // The image is centred on its drawn-at point; vertical ones 2 pixels lower.
    const QPoint origin = horizontal
        ? QPoint(marker.pixel - shape.width / 2, marker.across)
        : QPoint(marker.across, marker.pixel - shape.height / 2 + 2);
    QPolygon outline;
    if (shape.outline.empty()) {
        // A group marker: a narrow bar in its group's column.
        outline << QPoint(0, 0) << QPoint(shape.width - 1, 0)
                << QPoint(shape.width - 1, shape.height - 1) << QPoint(0, shape.height - 1);
    } else {
        for (const QPoint &p : shape.outline)
            outline << p;
    }
    // Outline points are relative to the image's top-left corner until this step.
    outline.translate(origin);
    // The code alone selects the colour. 505 counts as a group marker, while 605 is both group and
    // footer and takes the blue fill; 211 to 216 get the green one, and the rest keep the button
    // colour.
    const bool group = marker.code > 500;
    const bool footer = marker.code > 600;
    QColor fill = palette().color(QPalette::Button);
    if (group)
        fill = footer ? QColor(0xA0, 0xC8, 0xF0) : QColor(0xF0, 0xC8, 0xA0);
    else if (marker.code >= 211 && marker.code <= 216)
        fill = QColor(0xD8, 0xE8, 0xD8);
    painter.setBrush(fill);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawPolygon(outline);
    // The line the marker points with.
    painter.setPen(palette().color(QPalette::Shadow));
    const int at = marker.pixel - shape.drawnAt;
    if (horizontal)
        painter.drawLine(at, origin.y(), at, origin.y() + 3);
    else
        painter.drawLine(origin.x(), at, origin.x() + 3, at);
}

void CRulerBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The snap setting is fetched anew at each press, before the drag begins, so a change since
    // the last drag takes effect.
    if (snapSource)
        m_model.SetSnap(snapSource());
    const QPoint p = event->position().toPoint();
    // When the model takes up no drag, the cursor and the guide line stay as they are.
    if (!m_model.Press(along(p), across(p), length()))
        return;
    // A negative code means a drag without a marker: the guide line follows the mouse, but Move()
    // is never called.
    if (m_model.dragCode() < 0)
        setCursor(orientation() == RulerModel::kHorizontal ? Qt::SizeHorCursor
                                                           : Qt::SizeVerCursor);
    // Runs the move handling at once, so the guide line appears on the press and not only after
    // the first movement.
    mouseMoveEvent(event);
}

void CRulerBar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const int a = along(p);
    if (m_model.dragging()) {
        if (m_model.dragCode() >= 0)
            m_model.Move(a);
        update();
        // The guide position goes out in the measured widget's pixels, so the shift added in
        // SetGeometry() is taken off again.
        emit guideLine(orientation(), m_model.GuidePixel(a) - viewportShift());
    }
    emit statusText(m_model.StatusText(a, length()));
}

void CRulerBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_model.dragging())
        return;
    // The reports are kept in a local copy and sent last. By then the drag, cursor and guide line
    // are finished with, and a receiver may call the setters without disturbing the loop.
    const auto reports = m_model.Release(along(event->position().toPoint()));
    unsetCursor();
    emit guideLine(orientation(), -1);
    update();
    // Only Ctrl is passed on, and its state at the release counts, not at the press.
    const int keys = (event->modifiers() & Qt::ControlModifier) ? int(kModCtrl) : 0;
    for (const auto &[code, value] : reports)
        emit markerMoved(code, value, keys);
}

// ---- the corner

CRulerBarM::CRulerBarM(QWidget *parent) : QWidget(parent), m_button(new QToolButton(this))
{
    setFixedSize(RulerModel::kVerticalWidth, RulerModel::kHorizontalHeight);
    m_button->setObjectName(QStringLiteral("rulerButton%1").arg(kRefreshButton));
    m_button->setGeometry(0, 0, RulerModel::kVerticalWidth, RulerModel::kHorizontalHeight);
    m_button->setToolTip(ToolTipText());
    m_button->setAutoRaise(true);
    // Two arrows in a circle: the page drawn again from fresh data.
    QPixmap picture(16, 16);
    // A new pixmap has undefined contents, so it must be cleared before painting.
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is turned into an icon.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x20, 0x60, 0xA0), 2));
        // drawArc() counts in sixteenths of a degree: it starts at 30 degrees and sweeps 270
        // counter-clockwise, leaving a quarter open.
        p.drawArc(QRect(3, 3, 10, 10), 30 * 16, 270 * 16);
        p.setBrush(QColor(0x20, 0x60, 0xA0));
        p.drawPolygon(QPolygon({QPoint(12, 1), QPoint(15, 6), QPoint(9, 6)}));
    }
    m_button->setIcon(QIcon(picture));
    // The button stays disabled until OnViewEvent() hears that a form was opened.
    m_button->setEnabled(false);
    connect(m_button, &QToolButton::clicked, this, &CRulerBarM::refreshRequested);
}

QString CRulerBarM::ToolTipText()
{
    return QStringLiteral("データ更新での再表示　");
}

void CRulerBarM::OnViewEvent(int code)
{
    // Codes other than these two leave the button as it is.
    if (code == kFormOpened)
        m_button->setEnabled(true);
    else if (code == kFormClosed)
        m_button->setEnabled(false);
}

} // namespace designer
