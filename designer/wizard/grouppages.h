#pragma once
// The grouping and area pages' widgets: the drag-and-drop item list, the
// split pattern dialog, and the two pages over Step7Logic and Step8Logic.

#include "designer/wizard/wizardlists.h"

#include <QDialog>
#include <QTreeWidget>

#include <functional>

class QLabel;
class QRadioButton;
class QTimer;
class QToolButton;

namespace wizard {

class CWzdDivGrpListCtrl;
class CWzdFileNewSheet;
class WizardPageWidget;

// What a page does with the drags of its lists.
class DragListHost
{
public:
    virtual ~DragListHost() = default;
    // The list that gets row highlighting when a drag starts (or moves on,
    // for drags from the data item list).
    virtual CWzdDivGrpListCtrl *DropTargetFor(CWzdDivGrpListCtrl *source, QPoint global) = 0;
    // The page's widget under a point: one of its lists, or another widget.
    virtual QWidget *WidgetUnder(QPoint global) = 0;
    virtual void OnListDragOver(QPoint global, int dropRow) = 0;
    // 1 items onto a row, 2 rows moved within a list, -1 elsewhere.
    virtual int DropKind(CWzdDivGrpListCtrl *source, QWidget *under) = 0;
    virtual int SourceKind(CWzdDivGrpListCtrl *source) = 0;
    virtual void ClearHighlights() = 0;
    // A drag that started in this list keeps the target of its first move.
    virtual bool KeepsFirstTarget(CWzdDivGrpListCtrl *) { return false; }
    virtual void DropElsewhere(const std::vector<int> &rows, const QStringList &captions,
                               int sourceKind) = 0;
    virtual void DropItemsOn(CWzdDivGrpListCtrl *target, const std::vector<int> &rows,
                             const QStringList &captions, int row, bool shift) = 0;
    virtual void MoveRowsOn(CWzdDivGrpListCtrl *target, const std::vector<int> &rows, int row,
                            int first, bool shift) = 0;
};

// A list whose picked rows are dragged onto other lists or the page. It
// remembers the order in which rows were picked, drags a picture of them,
// highlights the row under the cursor in the target and scrolls the target
// while the cursor stays at its edge.
class CWzdDivGrpListCtrl : public QTreeWidget
{
public:
    CWzdDivGrpListCtrl(DragListHost &host, QWidget *parent);
    static constexpr int kScrollInterval = 100;  // ms

    void AddRow(const QStringList &texts, int data = -1);
    std::vector<int> SelectedRows() const;
    const SelectionOrder &order() const { return m_order; }
    int dropRow() const { return m_dropRow; }
    void SetDropRow(int row);
    bool dragging() const { return m_dragging; }
    QWidget *dragPicture() const;
    // The row at a point of the viewport, as wide as all columns; -1 none.
    int RowAt(QPoint viewportPos) const;

    // Cells side by side in one row instead of rows one below the other.
    static constexpr int kCellWidth = 90;
    void SetCellMode(bool on);
    bool cellMode() const { return m_cells; }
    QRect visualRect(const QModelIndex &index) const override;
    QModelIndex indexAt(const QPoint &point) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    // The steps of a drag; the mouse handlers call them, tests may too.
    void BeginDrag(QPoint global);
    void DragTo(QPoint global);
    void DropAt(QPoint global, bool shift);
    void AutoScroll();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // While dragging, the mouse's moves and release wherever they land.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;
    void paintEvent(QPaintEvent *event) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    void updateGeometries() override;

private:
    void EndDrag();

    DragListHost &m_host;
    SelectionOrder m_order;
    CWzdDivGrpListCtrl *m_target = nullptr;
    QLabel *m_picture = nullptr;
    QPoint m_hotSpot;
    QPoint m_pressPos;
    QPoint m_lastGlobal;
    QTimer *m_scroll = nullptr;
    int m_dropRow = -1;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_resolved = false;
    bool m_cells = false;
};

// "分割パターンの選択": one of the eight split patterns.
class CWzdSplPtnDlg : public QDialog
{
public:
    explicit CWzdSplPtnDlg(QWidget *parent = nullptr);
    void SetPattern(int index, int variant);
    void GetPattern(int &index, std::vector<PTNDATA> &areas) const;
    void accept() override;

private:
    int m_index = 0;
    int m_variant = 0;
    std::vector<QRadioButton *> m_radios;
    std::vector<QToolButton *> m_pictures;
};

WizardPageWidget *MakeStep7Page(CWzdFileNewSheet &sheet);
WizardPageWidget *MakeStep8Page(CWzdFileNewSheet &sheet);

} // namespace wizard
