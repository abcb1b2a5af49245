#pragma once
// PageDesk: one sheet of paper on a grey desk, scrolled and zoomed, painted
// through the drawing device (CFDC) in form units (0.1 mm, y up, the origin
// 5 mm inside the paper's top-left corner). The designer's canvas and the
// control's preview window both sit on it; what lies on the paper comes from
// the subclass (paintSheet). DeskGeometry is the arithmetic of the mapping,
// kept apart from the widget so that it can be checked without one.

#include <QAbstractScrollArea>
#include <QImage>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

class CDC;
class CFDC;
class QPainter;

namespace ui {

// The page mapping: window extent 254 x 254, viewport extent pixels per
// inch x zoom / 100 (y negated), the page with a margin of 0.5 % of the
// paper on every side.
struct DeskGeometry {
    // Paper as shown (0.1 mm) and the printable area's left and top (0.1 mm
    // from the paper's top-left corner).
    int paperWidth = 1;
    int paperHeight = 1;
    int printableLeft = 50;
    int printableTop = 50;
    int dpiX = 96;
    int dpiY = 96;
    int thumbWidth = 0;   // the scroll bar's width, kept free by the fit zooms

    // Results of apply().
    int zoom = 100;       // percent; 0 and 1 ask to fit the height and the width
    int extentX = 96;     // viewport pixels per 254 form units
    int extentY = 96;
    QRect page;           // left, top, right, bottom in form units (top > bottom)
    QPoint windowOrigin;  // form point at the client's top-left when not scrolled
    QSize scrollSize;     // scrollable size in pixels

    int pageLeft() const { return page.left(); }
    int pageTop() const { return page.top(); }
    int pageRight() const { return page.right(); }
    int pageBottom() const { return page.bottom(); }
    bool hasPaper() const { return paperWidth > 1 && paperHeight > 1; }

    // Stores the zoom and recomputes the page, the extents (fitting the
    // client for zoom 0 and 1), the window origin and the scroll size.
    void apply(int requestedZoom, QSize client);

    // Form point to client pixel and back, for scroll offsets `scroll`.
    QPoint formToClient(QPoint form, QPoint scroll) const;
    QPoint clientToForm(QPoint client, QPoint scroll) const;
};

// The zoom choices of the zoom box: fit height, fit width, then percents.
inline constexpr int kZoomChoices[] = {0, 1, 200, 150, 100, 75, 50, 25};
inline constexpr int kMinZoom = 25;
inline constexpr int kMaxZoom = 500;
inline constexpr QRgb kDeskColour = 0x888888;

// The zoom after a wheel or hand-tool step of `delta` at `zoom`: the step is
// delta x zoom / 500, at least one either way, the result within 25 ... 500.
int ZoomAfterStep(int zoom, int delta);

class PageDesk : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit PageDesk(QWidget *parent = nullptr);
    ~PageDesk() override;

    const DeskGeometry &geometry() const { return m_geometry; }
    int zoom() const { return m_geometry.zoom; }

    // Paper as shown, 0.1 mm, and the printable area's left and top.
    void setPaper(int width, int height, int printableLeft = 50, int printableTop = 50);
    // Stores the zoom (0 fit height, 1 fit width) and lays the desk out again.
    void setZoom(int zoom);
    // One of kZoomChoices; the centre of the view stays where it was.
    void selectZoomChoice(int index);
    // Zooms by `delta` (ZoomAfterStep) keeping the client point (x, y) in place.
    void zoomAtPoint(int delta, int x, int y);
    // Scrolls by a share of the client: positive dy towards the page's top.
    void scrollBy(int dx, int dy);

    // Form units (0.1 mm, y up) and client pixels (y down).
    QPoint formToClient(QPoint form) const;
    QPoint clientToForm(QPoint client) const;

    // Sets the page mapping on a device context painting the viewport.
    void applyMapping(CDC &dc) const;
    // Paints the desk and the sheet onto an image of the viewport's size.
    QImage renderViewport();

signals:
    void zoomChanged(int zoom);

protected:
    // Draws what lies on the paper; the device is mapped in form units.
    virtual void paintSheet(CFDC &device) { (void)device; }
    // Draws over the finished page in view pixels (frames and marks that must
    // not change the page under them).
    virtual void paintOverlay(QPainter &painter) { (void)painter; }
    // The desk is painted; a subclass may add marks in pixels after.
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // Holding the middle button drags the page (the hand).
    bool handDragging() const { return m_handDrag; }

private:
    void layoutDesk(int requestedZoom);
    QPoint scrollOffset() const;
    void paintInto(QImage &image, const QRect &clip);

    DeskGeometry m_geometry;
    QImage m_frame;  // the last viewport painted, its memory used again
    bool m_handDrag = false;
    QPoint m_handLast;
};

} // namespace ui
