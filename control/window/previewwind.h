#pragma once
// CPreviewWind: the control's preview below its toolbar. One page of the
// loaded run on a dark grey desk: the white paper of the form's size, the
// page background and template picture, and the page the engine draws. It
// owns the zoom (steps of 25 to 300 %, or fitting the page's height or
// width), the scroll bars and dragging the page by hand.
//
// Scroll positions are pixels of the page at the current zoom; a scroll
// moves the pixels already drawn and repaints only the strip it uncovers.

#include "control/core/tavrinx7.h"
#include "control/window/previewgeometry.h"

#include <QAbstractScrollArea>
#include <QRegion>

class CPreviewWind : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CPreviewWind(QWidget *parent = nullptr);

    // The control whose pages are shown; none: only the desk.
    void SetControl(TavrinX7 *control) { m_control = control; }
    // Pages are drawn only while this is on (a form and data are ready).
    void SetPageDrawing(bool on);
    bool PageDrawing() const { return m_bPageDrawing; }

    void SetPage(int page);
    int GetPage() const { return m_nPage; }

    // Zoom: percent (3 to 300) or -1 automatic, -2 fit height, -3 fit width.
    void SetZoom(int zoom);
    int Zoom() const { return m_geometry.zoom; }
    // Each answers the zoom step the toolbar shows.
    int ZoomIn();
    int ZoomOut();
    int SetFitMode(int mode);
    int GetZoomIndex() const;
    // Changes the zoom by `step` percent, as the wheel with Ctrl does, and
    // tells the control (zoomChanged).
    void ZoomBy(int step);

    // The paper in 0.001 mm and the printer's printable area (0.1 mm);
    // recomputes the zoom for the new paper.
    void SetPageGeometry(int paperWidth, int paperHeight, const QRect &printable);
    // The same values, only repainted.
    void SetPageGeometryNoZoom(int paperWidth, int paperHeight, const QRect &printable);
    const preview::PreviewGeometry &Geometry() const { return m_geometry; }

    // Moves the view by pixels; `wheel` steps add up. Nothing before the
    // first page was drawn.
    void ScrollView(bool wheel, int dx, int dy);
    // Client pixels to form units (0.1 mm, y up) with the current mapping.
    QPoint ClientToForm(const QPoint &point) const;

    // The next page drawn is reported again (firstPageDrawn).
    void ClearFirstPageDrawn() { m_bFirstPageDrawn = false; }
    bool FirstPageDrawn() const { return m_bFirstPageDrawn; }
    // The whole page lies inside the window: it cannot be dragged.
    bool Fits() const { return m_bFits; }
    // What the last paint covered (tests of partial repaints).
    QRegion LastPaintedRegion() const { return m_lastPainted; }
    void ClearPaintedRegion() { m_lastPainted = QRegion(); }
    // How form units reach the viewport's pixels now.
    TavrinX7::PreviewMapping Mapping() const;

signals:
    // The zoom changed from within the preview (the wheel).
    void zoomChanged();
    // The first page since the last reset has been drawn.
    void firstPageDrawn();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // Resolves the zoom for the window, sets the bars, the centring and the
    // fits flag, and repaints.
    void applyZoom();
    void updateCursor();
    QSize clientWithoutBars() const;

    TavrinX7 *m_control = nullptr;
    preview::PreviewGeometry m_geometry;
    int m_nPage = 1;
    bool m_bPainted = false;
    bool m_bPageDrawing = false;
    bool m_bFirstPageDrawn = false;
    bool m_bFits = false;
    QPoint m_centring;          // pixels a page smaller than the window is moved in
    bool m_bDragging = false;
    QPoint m_pressPoint;
    QPoint m_dragStart;         // both scroll positions at the press
    QRegion m_lastPainted;
};
