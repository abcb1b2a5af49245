#pragma once
// A toggle button shaped as a polygon: its window takes only the polygon's
// pixels (a widget mask) and a click outside the polygon misses it. The
// folder pane's page-part toggles are four such buttons that overlap like
// stacked sheets of paper.

#include <QAbstractButton>
#include <QPolygon>
#include <QRect>

namespace designer {

class CRegionButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CRegionButton(QWidget *parent = nullptr);

    // The polygon of shape 0 to 3 in the button's pixels; other shapes give
    // an empty polygon (the button stays rectangular).
    static QPolygon ShapePolygon(int shape);
    // Shape 0 to 3 and the button's place in its parent.
    void SetShape(int shape, const QRect &rect);
    int shape() const { return m_shape; }
    // The label drawn on the sheet ("1", "2", ...).
    void setLabel(const QString &label) { m_label = label; update(); }

protected:
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyMask();

    int m_shape = 0;
    QString m_label;
};

} // namespace designer
