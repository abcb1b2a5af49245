#pragma once
// The rulers beside the canvas: CRulerBar draws the centimetre scale of the
// page shown and the markers of the form's layout values, and lets the user
// drag a marker (reported with markerMoved) or draw a free guide line over
// the canvas. CRulerBarM is the corner between them with the button that
// shows the page again with fresh data. Their rules live in RulerModel.

#include "designer/view/rulermodel.h"

#include <QWidget>

#include <functional>

class QToolButton;

namespace designer {

class CRulerBar : public QWidget {
    Q_OBJECT
public:
    // `measured`: the canvas's viewport, whose pixels the geometry counts in.
    CRulerBar(int orientation, QWidget *measured, QWidget *parent = nullptr);

    RulerModel &model() { return m_model; }
    const RulerModel &model() const { return m_model; }
    int orientation() const { return m_model.orientation(); }

    // The geometry block of the canvas's last paint (viewport pixels).
    void SetGeometry(const RulerGeometry &geometry);
    void SetStartValues(int horizontal, int vertical);
    void SetEndValues(int horizontal, int vertical);
    void SetLadderValues(const std::array<int, 8> &values);
    void SetGroupValues(const std::array<int, 12> &values, int count);
    void SetCrossValues(int first, bool secondShown, int second);
    void SetMode(int mode, int pageDisplay);

    // What snapping reads of the canvas at the press.
    std::function<RulerSnap()> snapSource;

    QSize sizeHint() const override;

signals:
    // A marker was dropped at a new value (0.01 mm, ruler coordinates);
    // keyFlags: the DragModifier bits held at the release.
    void markerMoved(int code, int value, int keyFlags);
    void statusText(const QString &text);
    // The guide line across the canvas: a viewport pixel, -1 none.
    void guideLine(int orientation, int pixel);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int along(const QPoint &p) const;
    int across(const QPoint &p) const;
    int length() const;
    // Ruler pixels minus viewport pixels along the ruler.
    int viewportShift() const;
    void paintMarker(QPainter &painter, const RulerModel::Marker &marker);

    RulerModel m_model;
    QWidget *m_measured;
    // The block as handed over, in viewport pixels.
    RulerGeometry m_viewportGeometry;
};

class CRulerBarM : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshButton = 1206;
    explicit CRulerBarM(QWidget *parent = nullptr);
    // Events 15 (a form opened) and 16 (closed) switch the button.
    void OnViewEvent(int code);
    QToolButton *button() const { return m_button; }
    static QString ToolTipText();

signals:
    void refreshRequested();

private:
    QToolButton *m_button;
};

} // namespace designer
