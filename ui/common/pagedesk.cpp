/*
 * Lays out, scrolls and paints a sheet of paper. DeskGeometry turns paper size, resolution, zoom
 * and client size into extents, a window origin and a scroll size; layoutDesk passes the scroll
 * size on to the scroll bars. Painting and point conversion both use these values together with
 * the scroll bars' positions, so applyMapping and DeskGeometry::formToClient must keep to the same
 * formula. Zooming notes a position as a share of the scroll range, lays out again and restores
 * that share.
 */
#include "ui/common/pagedesk.h"

#include "engine/device/fdc.h"
#include "platform/dc/painterdc.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The Windows MulDiv: a * b / c rounded half away from zero, in 64 bits.
int mulDiv(long long a, long long b, long long c)
{
    // A zero divisor gives -1, as the Windows function does.
    if (c == 0)
        return -1;
    const long long product = a * b;
    const long long half = (c < 0 ? -c : c) / 2;
    const bool negative = (product < 0) != (c < 0);
    // Rounds the magnitude and puts the sign back after: 5 * 1 / 2 becomes (5 + 1) / 2 = 3, and -5
    // gives -3.
    const long long magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
    return int(negative ? -magnitude : magnitude);
}

} // namespace

void DeskGeometry::apply(int requestedZoom, QSize client)
{
    zoom = requestedZoom;
    // Without paper just the zoom is stored; the other results keep their earlier values.
    if (!hasPaper())
        return;
    const int w = paperWidth, h = paperHeight;
    // For paper of 2100 x 2970 with the printable area at 50, 50 this gives left -60, right 2060,
    // top 64 and bottom -2934, a page of 2120 x 2998 units.
    const int left = -printableLeft - w / 200;
    const int right = w * 201 / 200 - printableLeft;
    const int top = printableTop + h / 200;
    const int bottom = printableTop - h * 201 / 200;
    // Used as a holder for two corners: y runs up, so top exceeds bottom and QRect's own height
    // would be negative.
    page = QRect(QPoint(left, top), QPoint(right, bottom));

    if (requestedZoom == 0 && client.height() > 0) {
        // bottom - top is negative, hence -254. A client 900 pixels high and a page of 2998 units
        // give an extent of 76.
        extentX = extentY = client.height() * -254 / (bottom - top);
    } else if (requestedZoom == 1 && client.width() > 0) {
        extentX = extentY = client.width() * 254 / (right - left);
    } else {
        // A fit request with an empty client also ends up here, so 0 and 1 are raised to 2
        // percent. At 96 dpi a zoom of 75 gives an extent of 72.
        const int z = std::max(requestedZoom, 2);
        extentX = z * dpiX / 100;
        extentY = z * dpiY / 100;
    }
    // Both extents are divisors below and in clientToForm, so they must not be zero.
    extentX = std::max(extentX, 1);
    extentY = std::max(extentY, 1);

    // The page sits centred in a client larger than it.
    const int clientWidth = client.width() * 254 / extentX;
    // The client's size in form units, to compare with the page. At extent 96 a width of 1000
    // pixels is 2645 units; a page of 2120 leaves 525, so the origin moves 262 units left of the
    // page's edge.
    const int clientHeight = client.height() * 254 / extentY;
    int originX = left;
    if (clientWidth > right - left)
        originX -= (clientWidth - (right - left)) / 2;
    int originY = top;
    if (clientHeight > top - bottom)
        originY += (clientHeight - (top - bottom)) / 2;
    windowOrigin = QPoint(originX, originY);

    // 243 rather than 254: the scrollable size is a little larger than the page.
    const int width = mulDiv((right - left) * extentX / 243, dpiX, 100);
    const int height = -mulDiv((bottom - top) * extentY / 243, dpiY, 100);
    // The resolution multiplied in above is divided out again, up to rounding. At 96 dpi and
    // extent 96 a page 2120 units wide gives 837, then 804 pixels, against the 801 it is drawn
    // with.
    scrollSize = QSize(int(96.0 / dpiX * width), int(96.0 / dpiY * height));

    // Replaces the fit request by the percentage it led to, 79 for an extent of 76 at 96 dpi.
    // Later layouts, such as after a resize, keep that percentage instead of fitting again.
    if (requestedZoom == 0 || requestedZoom == 1)
        zoom = extentX * 100 / dpiX;
}

QPoint DeskGeometry::formToClient(QPoint form, QPoint scroll) const
{
    // With extent 96 and the origin at (-60, 64), form point (0, 0) lands on pixel (23, 24) when
    // not scrolled. The negated y extent turns y-up into y-down.
    const double x = double(form.x() - windowOrigin.x()) * extentX / 254.0;
    const double y = double(form.y() - windowOrigin.y()) * -extentY / 254.0;
    return QPoint(int(std::lround(x)) - scroll.x(), int(std::lround(y)) - scroll.y());
}

QPoint DeskGeometry::clientToForm(QPoint client, QPoint scroll) const
{
    // The inverse of formToClient up to rounding: at extent 96 a pixel covers about 2.6 units, so
    // (0, 0) goes to pixel (23, 24) and comes back as (1, 0).
    const double x = double(client.x() + scroll.x()) * 254.0 / extentX;
    const double y = double(client.y() + scroll.y()) * 254.0 / -extentY;
    return QPoint(int(std::lround(x)) + windowOrigin.x(), int(std::lround(y)) + windowOrigin.y());
}

int ZoomAfterStep(int zoom, int delta)
{
    // A positive delta zooms out: 40 at 100 percent is a step of 8 and gives 92, while -40 gives
    // 108. A delta of 0 would count as -1, so zoomAtPoint returns before calling with it.
    int step = delta * zoom / 500;
    if (step == 0)
        step = delta > 0 ? 1 : -1;
    return std::clamp(zoom - step, kMinZoom, kMaxZoom);
}

PageDesk::PageDesk(QWidget *parent) : QAbstractScrollArea(parent)
{
    // paintEvent covers the whole viewport, so Qt need not clear it first, which avoids flicker.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    m_geometry.dpiX = logicalDpiX();
    m_geometry.dpiY = logicalDpiY();
    m_geometry.thumbWidth = verticalScrollBar()->sizeHint().width();
}

PageDesk::~PageDesk() = default;

void PageDesk::setPaper(int width, int height, int printableLeft, int printableTop)
{
    m_geometry.paperWidth = width;
    m_geometry.paperHeight = height;
    m_geometry.printableLeft = printableLeft;
    m_geometry.printableTop = printableTop;
    layoutDesk(m_geometry.zoom);
    viewport()->update();
}

void PageDesk::setZoom(int zoom)
{
    layoutDesk(zoom);
    viewport()->update();
}

void PageDesk::layoutDesk(int requestedZoom)
{
    const int before = m_geometry.zoom;
    m_geometry.apply(requestedZoom, viewport()->size());
    if (!m_geometry.hasPaper())
        return;
    const QSize total = m_geometry.scrollSize;
    const QSize client = viewport()->size();
    // With the page step equal to the client size, maximum plus page step is the whole scrolled
    // length; the zoom and scroll methods rely on that sum.
    horizontalScrollBar()->setPageStep(client.width());
    verticalScrollBar()->setPageStep(client.height());
    horizontalScrollBar()->setSingleStep(std::max(1, client.width() / 10));
    verticalScrollBar()->setSingleStep(std::max(1, client.height() / 10));
    // Changing a range can show or hide a bar, which resizes the viewport and leads through
    // resizeEvent back into this method.
    horizontalScrollBar()->setRange(0, std::max(0, total.width() - client.width()));
    verticalScrollBar()->setRange(0, std::max(0, total.height() - client.height()));
    // A fit request is reported even when the percentage comes out unchanged, so that listeners
    // learn the number behind the choice.
    if (m_geometry.zoom != before || requestedZoom < 2)
        emit zoomChanged(m_geometry.zoom);
}

void PageDesk::selectZoomChoice(int index)
{
    if (index < 0 || index >= int(std::size(kZoomChoices)))
        return;
    // The centre of each scroll bar, as a share of its whole range.
    auto centre = [](const QScrollBar *bar) {
        const double total = bar->maximum() + bar->pageStep();
        return total > 0 ? (bar->value() + bar->pageStep() / 2.0) / total : 0.5;
    };
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    // Taken before layoutDesk changes the ranges. Value 300 with page step 400 and maximum 600
    // gives 0.5; if the length grows from 1000 to 2000, the new value is 1000 - 200 = 800.
    const double fx = centre(h), fy = centre(v);
    const bool hadH = h->maximum() > 0, hadV = v->maximum() > 0;
    layoutDesk(kZoomChoices[index]);
    if (hadH)
        h->setValue(int((h->maximum() + h->pageStep()) * fx - h->pageStep() / 2.0));
    if (hadV)
        v->setValue(int((v->maximum() + v->pageStep()) * fy - v->pageStep() / 2.0));
    viewport()->update();
}

void PageDesk::zoomAtPoint(int delta, int x, int y)
{
    const QSize client = viewport()->size();
    if (delta == 0 || client.isEmpty())
        return;
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    auto share = [](const QScrollBar *bar, int at) {
        const double total = bar->maximum() + bar->pageStep();
        return total > 0 ? (at + bar->value()) / total : 0.0;
    };
    // The share of the whole length that lies under the pointer: value 300 and x 100 of 1000 give
    // 0.4. If the length grows to 1100, the bar goes to 440 - 100 = 340, and the same spot is
    // under x again.
    const double fx = share(h, x), fy = share(v, y);
    layoutDesk(ZoomAfterStep(m_geometry.zoom, delta));
    const int px = int((h->maximum() + h->pageStep()) * fx - x);
    const int py = int((v->maximum() + v->pageStep()) * fy - y);
    if (px > 0)
        h->setValue(px);
    if (py > 0)
        v->setValue(py);
    viewport()->update();
}

void PageDesk::scrollBy(int dx, int dy)
{
    const QSize client = viewport()->size();
    if (client.isEmpty())
        return;
    bool moved = false;
    QScrollBar *v = verticalScrollBar();
    if (dy != 0 && v->maximum() > 0) {
        const int total = v->maximum() + v->pageStep();
        // dy counts in client heights of the whole length: 20 in a client of 500 with a length of
        // 1500 moves 60 pixels. The lower end is held here, the upper end by setValue.
        const int to = std::max(0, v->value() - dy * total / client.height());
        moved |= to != v->value();
        v->setValue(to);
    }
    QScrollBar *h = horizontalScrollBar();
    if (dx != 0 && h->maximum() > 0) {
        const int total = h->maximum() + h->pageStep();
        const int to = std::max(0, h->value() - dx * total / client.width());
        moved |= to != h->value();
        h->setValue(to);
    }
    if (moved)
        viewport()->update();
}

QPoint PageDesk::scrollOffset() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QPoint PageDesk::formToClient(QPoint form) const
{
    return m_geometry.formToClient(form, scrollOffset());
}

QPoint PageDesk::clientToForm(QPoint client) const
{
    return m_geometry.clientToForm(client, scrollOffset());
}

void PageDesk::applyMapping(CDC &dc) const
{
    // The mode comes first, since GDI ignores extents set under its fixed modes.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(254, 254);
    dc.SetViewportExt(m_geometry.extentX, -m_geometry.extentY);
    dc.SetWindowOrg(m_geometry.windowOrigin.x(), m_geometry.windowOrigin.y());
    const QPoint scroll = scrollOffset();
    dc.SetViewportOrg(-scroll.x(), -scroll.y());
}

void PageDesk::paintInto(QImage &image, const QRect &clip)
{
    // kDeskColour has no alpha bits; fromRgb ignores alpha and gives an opaque grey.
    image.fill(QColor::fromRgb(kDeskColour));
    if (!m_geometry.hasPaper())
        return;
    platform::PainterDC context(&image, m_geometry.dpiX, m_geometry.dpiY);
    // QRect's right and bottom are inclusive while the clip's are exclusive, hence + 1. The clip
    // is in pixels, so it must be set before applyMapping.
    context.IntersectClipRect(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
    applyMapping(context);
    CFDC device;
    device.AttachDC(&context);
    paintSheet(device);
    device.DetachDC();
    context.EndDoc();
}

QImage PageDesk::renderViewport()
{
    // The image is kept from paint to paint: a new one of the viewport's
    // size is fresh memory, which the system hands out a page at a time
    // on every paint (some 200 pages at a common size).
    const QSize size = viewport()->size();
    if (m_frame.size() != size)
        m_frame = QImage(size, QImage::Format_RGB32);
    // An empty viewport gives a null image; paintEvent checks for it.
    if (m_frame.isNull())
        return m_frame;
    paintInto(m_frame, m_frame.rect());
    if (m_geometry.hasPaper()) {
        // The context in paintInto is gone by now, so this painter has the image to itself.
        QPainter painter(&m_frame);
        paintOverlay(painter);
    }
    // The returned image shares its pixels with m_frame. A caller that still holds it at the next
    // paint forces a full copy, so paintEvent lets its own go at once.
    return m_frame;
}

void PageDesk::paintEvent(QPaintEvent *)
{
    // Drawn off screen first: the sheet's objects overlap, and the
    // screen shows only the finished page.
    const QImage image = renderViewport();
    QPainter painter(viewport());
    if (image.isNull())
        painter.fillRect(viewport()->rect(), QColor::fromRgb(kDeskColour));
    else
        painter.drawImage(0, 0, image);
}

void PageDesk::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutDesk(m_geometry.zoom);
    viewport()->update();
}

void PageDesk::scrollContentsBy(int, int)
{
    // Nothing is shifted on screen: the whole view is drawn again from the new scroll bar values.
    viewport()->update();
}

void PageDesk::wheelEvent(QWheelEvent *event)
{
    // A common wheel notch is 120. With Ctrl it becomes -40, which zooms in from 100 to 108
    // percent; without Ctrl it becomes 20, towards the page's top.
    const int delta = event->angleDelta().y();
    const QPoint at = event->position().toPoint();
    if (event->modifiers() & Qt::ControlModifier)
        zoomAtPoint(-delta / 3, at.x(), at.y());
    else
        scrollBy(0, delta / 6);
    event->accept();
}

void PageDesk::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        m_handDrag = true;
        m_handLast = event->position().toPoint();
        viewport()->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void PageDesk::mouseMoveEvent(QMouseEvent *event)
{
    if (m_handDrag) {
        const QPoint at = event->position().toPoint();
        const QPoint moved = at - m_handLast;
        // Moved along with every event, so each one scrolls by its own distance and the page
        // follows the pointer.
        m_handLast = at;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void PageDesk::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing another button during the drag does not end it and goes on to the base class.
    if (m_handDrag && event->button() == Qt::MiddleButton) {
        m_handDrag = false;
        viewport()->unsetCursor();
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

} // namespace ui
