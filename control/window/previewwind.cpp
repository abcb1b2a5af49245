/*
 * Shows one page in a scrollable viewport and turns wheel, drag and zoom commands into scroll
 * positions and scales. Zoom changes go through SetZoom to applyZoom, which resolves the geometry,
 * then sets the bar ranges, the centring and the fits flag from it. Painting and ClientToForm both
 * read Mapping(), which combines those results with the current bar values, so drawing and hit
 * positions agree. Scrolling by hand or wheel stays off until a page has been drawn.
 */
#include "control/window/previewwind.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace {

const QColor kDeskColour(85, 85, 85);
// Wheel and arrow steps of the preview's bars, in pixels.
constexpr int kLineStep = 50;

} // namespace

CPreviewWind::CPreviewWind(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("preview"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The paint covers every pixel: scrolling can move what is drawn.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // Without tracking, moves with no button held would not reach mouseMoveEvent, which refreshes
    // the cursor.
    viewport()->setMouseTracking(true);
    m_geometry.dpiX = logicalDpiX();
    m_geometry.dpiY = logicalDpiY();
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(kLineStep);
        // "Top" goes to position 1, as it always has.
        connect(bar, &QAbstractSlider::actionTriggered, this, [bar](int action) {
            // Qt emits actionTriggered after moving the slider position but before it becomes the
            // value, so a position set here replaces the 0. A bar with nothing to scroll is left
            // alone.
            if (action == QAbstractSlider::SliderToMinimum && bar->maximum() >= 1)
                bar->setSliderPosition(1);
        });
    }
}

void CPreviewWind::SetPageDrawing(bool on)
{
    m_bPageDrawing = on;
    viewport()->update();
}

void CPreviewWind::SetPage(int page)
{
    m_nPage = page;
    viewport()->update();
}

namespace {

// The zoom in percent the window shows, also while a fit code is kept.
int shownPercent(const preview::PreviewGeometry &g)
{
    if (g.zoom >= preview::kMinZoom)
        return g.zoom;
    // While a fit code is kept, the percent comes from the resolved scale: 336 pixels per inch at
    // 96 dpi is 350 %.
    return g.viewportY * 100 / qMax(1, g.dpiY);
}

} // namespace

// Without paper the zoom is only stored; SetPageGeometry applies it once a paper arrives.
void CPreviewWind::SetZoom(int zoom)
{
    m_geometry.zoom = zoom;
    if (!m_geometry.HasPaper())
        return;
    applyZoom();
}

int CPreviewWind::ZoomIn()
{
    // Starts from the percent shown, not from the last button step: a fit at 51 % goes on to 75,
    // index 3.
    const int index = preview::ZoomInIndex(shownPercent(m_geometry));
    SetZoom(preview::kZoomSteps[size_t(index)]);
    return index;
}

int CPreviewWind::ZoomOut()
{
    const int index = preview::ZoomOutIndex(shownPercent(m_geometry));
    SetZoom(preview::kZoomSteps[size_t(index)]);
    return index;
}

int CPreviewWind::SetFitMode(int mode)
{
    // Read before SetZoom changes the scale, so the index belongs to the zoom shown until now: 100
    // % answers index 3, the 75 % step.
    const int index = preview::LastStepBelow(shownPercent(m_geometry));
    SetZoom(mode);
    return index;
}

int CPreviewWind::GetZoomIndex() const
{
    return preview::ZoomIndex(shownPercent(m_geometry));
}

void CPreviewWind::ZoomBy(int step)
{
    // A fit is left for a plain percent here, 51 + 5 = 56. The lower bound keeps a step down from
    // sliding into the fit codes below 3.
    SetZoom(qBound(preview::kMinZoom, shownPercent(m_geometry) + step, preview::kMaxZoom));
    emit zoomChanged();
}

void CPreviewWind::SetPageGeometry(int paperWidth, int paperHeight, const QRect &printable)
{
    // A fit keeps its percent rounded down, and that percent gives a scale a
    // little below the fit's own: the same paper keeps the scale it is shown
    // at, so that a page looks the same however it was reached.
    const bool samePaper = m_geometry.HasPaper()
        && m_geometry.paperWidth == qMax(1, paperWidth / 100)
        && m_geometry.paperHeight == qMax(1, paperHeight / 100);
    // This overwrites the stored paper, so the comparison above has to be made first.
    SetPageGeometryNoZoom(paperWidth, paperHeight, printable);
    // A fit that was already turned into a percent is applied to the new paper as that percent;
    // only a code still kept is fitted anew.
    if (!samePaper)
        SetZoom(m_geometry.zoom);
}

// Leaves the scale, the bar ranges and the centring as they were; applyZoom has to run before they
// match a different paper.
void CPreviewWind::SetPageGeometryNoZoom(int paperWidth, int paperHeight,
                                         const QRect &printable)
{
    // 0.001 mm in, 0.1 mm kept; no paper stays 1 x 1.
    m_geometry.paperWidth = qMax(1, paperWidth / 100);
    m_geometry.paperHeight = qMax(1, paperHeight / 100);
    m_geometry.printable = printable;
    viewport()->update();
}

QSize CPreviewWind::clientWithoutBars() const
{
    // Measured from the widget, not the viewport, whose size shrinks when bars appear; a fit would
    // otherwise depend on the bars it is about to change.
    const int frame = frameWidth();
    return QSize(qMax(0, width() - 2 * frame), qMax(0, height() - 2 * frame));
}

void CPreviewWind::applyZoom()
{
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_geometry.Resolve(clientWithoutBars(), bar);
    const QSize page = m_geometry.PagePixels();
    // Showing one bar narrows the room for the other: set the ranges twice,
    // the second time for the viewport the first left.
    for (int pass = 0; pass < 2; ++pass) {
        const QSize room = viewport()->size();
        horizontalScrollBar()->setPageStep(qMax(1, room.width()));
        horizontalScrollBar()->setRange(0, qMax(0, page.width() - room.width()));
        verticalScrollBar()->setPageStep(qMax(1, room.height()));
        verticalScrollBar()->setRange(0, qMax(0, page.height() - room.height()));
    }
    // Read again, since the bars may have changed the viewport. A page 801 pixels wide in a room
    // of 1001 is moved in by 100.
    const QSize room = viewport()->size();
    m_centring = QPoint(page.width() < room.width() ? (room.width() - page.width()) / 2 : 0,
                        page.height() < room.height() ? (room.height() - page.height()) / 2
                                                      : 0);
    m_bFits = page.width() <= room.width() && page.height() <= room.height();
    updateCursor();
    viewport()->update();
}

TavrinX7::PreviewMapping CPreviewWind::Mapping() const
{
    TavrinX7::PreviewMapping mapping;
    mapping.viewportX = m_geometry.viewportX;
    mapping.viewportY = m_geometry.viewportY;
    // The page's top left corner in form units, paired below with the pixel where it lies:
    // scrolled down by 120, that pixel's y is -120.
    mapping.formOrigin = QPoint(m_geometry.PageLeft(), m_geometry.PageTop());
    mapping.pixelOrigin = QPoint(m_centring.x() - horizontalScrollBar()->value(),
                                 m_centring.y() - verticalScrollBar()->value());
    mapping.dpiX = m_geometry.dpiX;
    mapping.dpiY = m_geometry.dpiY;
    return mapping;
}

QPoint CPreviewWind::ClientToForm(const QPoint &point) const
{
    const TavrinX7::PreviewMapping m = Mapping();
    // The inverse of the mapping. On an unscrolled, uncentred A4 page at 96 pixels per inch, the
    // point (96, 96) gives -60 + 254 = 194 and 64 - 254 = -190; y is subtracted because form units
    // grow upwards.
    const int x = m.formOrigin.x()
        + int((long long)(point.x() - m.pixelOrigin.x()) * preview::kUnitsPerInch
              / qMax(1, m.viewportX));
    const int y = m.formOrigin.y()
        - int((long long)(point.y() - m.pixelOrigin.y()) * preview::kUnitsPerInch
              / qMax(1, m.viewportY));
    return QPoint(x, y);
}

void CPreviewWind::paintEvent(QPaintEvent *event)
{
    m_lastPainted = event->region();
    // The automatic fit waits for the first paint and applies only if no zoom was set before it.
    if (!m_bPainted) {
        m_bPainted = true;
        if (m_geometry.zoom == preview::kZoomNotSet) {
            m_geometry.zoom = preview::kZoomAutomatic;
            if (m_geometry.HasPaper())
                applyZoom();
        }
    }
    QPainter painter(viewport());
    // The viewport is declared opaque, so the desk must be filled even when no page follows.
    painter.fillRect(event->rect(), kDeskColour);
    if (!m_control || !m_geometry.HasPaper())
        return;
    painter.setClipRegion(event->region());
    const bool drawn = m_control->DrawPreviewPage(&painter, Mapping(), m_nPage,
                                                  m_bPageDrawing);
    // The flag is set before the timer fires, so further paints in between do not queue the signal
    // again.
    if (drawn && !m_bFirstPageDrawn) {
        m_bFirstPageDrawn = true;
        // Told after the paint: the control updates its toolbar then.
        QTimer::singleShot(0, this, &CPreviewWind::firstPageDrawn);
    }
}

// A zoom held as a percent keeps its scale and only gets new ranges and centring; a kept fit code
// is fitted to the new size.
void CPreviewWind::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_geometry.HasPaper())
        applyZoom();
}

// Qt calls this once a bar's value has changed. Mapping() already reads the new value, so the
// strip painted next lines up with the pixels moved.
void CPreviewWind::scrollContentsBy(int dx, int dy)
{
    // Moves the pixels drawn; only the strip uncovered is painted again.
    viewport()->scroll(dx, dy);
}

void CPreviewWind::ScrollView(bool wheel, int dx, int dy)
{
    const QSize room = viewport()->size();
    if (!m_bFirstPageDrawn || room.isEmpty())
        return;
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (dx != 0 && h->maximum() > 0
        && m_geometry.PagePixels().width() > room.width() - bar - 10) {
        // A drag passes its whole distance from the press, so it adds to the position saved there:
        // pressed at 200 and moved 30 pixels left gives 230. A wheel step adds to the current
        // position.
        const int start = wheel ? h->value() : m_dragStart.x();
        h->setValue(qMax(0, int((long long)dx * h->pageStep() / room.width()) + start));
    }
    if (dy != 0 && v->maximum() > 0) {
        const int start = wheel ? v->value() : m_dragStart.y();
        v->setValue(qMax(0, int((long long)dy * v->pageStep() / room.height()) + start));
    }
}

void CPreviewWind::updateCursor()
{
    if (m_bFits)
        viewport()->setCursor(Qt::ArrowCursor);
    else
        viewport()->setCursor(m_bDragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

void CPreviewWind::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    m_bDragging = true;
    m_pressPoint = event->position().toPoint();
    // Saved once per press; adding drag distances to the moving bar value would count them
    // repeatedly.
    m_dragStart = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    updateCursor();
}

void CPreviewWind::mouseMoveEvent(QMouseEvent *event)
{
    updateCursor();
    const QPoint at = event->position().toPoint();
    if (m_bDragging && at != m_pressPoint)
        ScrollView(false, m_pressPoint.x() - at.x(), m_pressPoint.y() - at.y());
}

void CPreviewWind::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    m_bDragging = false;
    updateCursor();
}

void CPreviewWind::wheelEvent(QWheelEvent *event)
{
    // This control's own wheel: other controls and the host keep theirs.
    const int delta = event->angleDelta().y();
    // A purely horizontal wheel movement has no vertical delta and is left to the base class.
    if (delta == 0)
        return QAbstractScrollArea::wheelEvent(event);
    // A usual notch has a delta of 120: 5 % with Ctrl, 60 pixels without. Turning the wheel away
    // from the user is positive and moves the view up, hence the minus.
    if (event->modifiers() & Qt::ControlModifier)
        ZoomBy(delta < 0 ? -5 : 5);
    else
        ScrollView(true, 0, -delta / 2);
    event->accept();
}
