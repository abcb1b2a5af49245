/*
 * Builds the two wizard pages on which data columns are dragged into the groups or areas of a new
 * form, and the dialog that picks a split pattern. One list widget runs the whole drag itself and
 * asks its page, through DragListHost, where a drop would go and what it means. The page then
 * calls the matching drop or move of Step7Logic or Step8Logic, which hold the state. Every change
 * keeps one order: Read copies the controls into the logic, the logic changes, Show redraws from
 * it; without the Read, Show would undo what the user had just entered.
 */
#include "designer/wizard/grouppages.h"

#include "designer/wizard/wizardpages.h"
#include "designer/wizard/wizardsheet.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace wizard {

namespace {

const QColor kPaleYellow(255, 255, 207);
const QColor kSilver(192, 192, 192);
const QColor kDropBoxPen(0, 0, 139);
const QColor kDropBoxFill(240, 248, 255);
const QColor kAreaFill(220, 220, 220);

// Gives the widget a name made from its control number, such as "c1413", by which it can be looked
// up, and returns it in its own type so that the call can wrap a new.
template <class W>
W *Named(W *widget, int id)
{
    widget->setObjectName(QStringLiteral("c%1").arg(id));
    return widget;
}

QLabel *Note(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// A rectangle of the pattern tables in the screen's pixels.
QRect ScaledArea(const PTNDATA &a, const QWidget *w)
{
    // The tables are in units of 96 per inch with exclusive right and bottom edges. Each edge is
    // scaled by itself, so areas that share an edge still meet without a gap. At 120 dots per inch
    // a right edge of 190 becomes 237, and the last pixel is 236.
    const int dx = w->logicalDpiX();
    const int dy = w->logicalDpiY();
    return QRect(QPoint(a.left * dx / 96, a.top * dy / 96), QPoint(a.right * dx / 96 - 1, a.bottom * dy / 96 - 1));
}

// Compares positions only and ignores what lies on top, so the drag picture under the pointer does
// not get in the way. A hidden widget holds nothing.
bool Holds(const QWidget *w, QPoint global)
{
    return w && w->isVisible() && w->rect().contains(w->mapFromGlobal(global));
}

// Gives one caption per row, empty where the row does not exist, so that rows and captions stay
// parallel.
QStringList CaptionsOf(const CWzdDivGrpListCtrl *list, const std::vector<int> &rows)
{
    QStringList captions;
    for (int r : rows) {
        const QTreeWidgetItem *item = list->topLevelItem(r);
        captions << (item ? item->text(0) : QString());
    }
    return captions;
}

// The rows of a data item list: caption, first value and the mark.
template <class Logic>
void FillDataItems(CWzdDivGrpListCtrl *list, const Logic &l)
{
    // Row r shows data column r. The drops rely on this and pass the list's row numbers on as
    // column numbers, so the rows must not be sorted or filtered.
    list->clear();
    for (int r = 0; r < l.dataItems.count(); ++r)
        list->AddRow({l.dataItems.row(r).caption, l.dataItems.row(r).value,
                      l.IsMarked(r) ? QStringLiteral("☆") : QString()},
                     r);
}

void FillItems(CWzdDivGrpListCtrl *list, const std::vector<GRPCSVDATA> &items)
{
    list->clear();
    for (const GRPCSVDATA &item : items)
        list->AddRow({item.caption}, item.column);
    // The blank end row gives drops a place behind the last item. Its row number equals the item
    // count, which the logic reads as "append" for a drop and ignores for a removal.
    list->AddRow({QString()});
}

} // namespace

// --- the list --------------------------------------------------------------------

CWzdDivGrpListCtrl::CWzdDivGrpListCtrl(DragListHost &host, QWidget *parent)
    : QTreeWidget(parent), m_host(host)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A press on a picked row keeps the others picked, so that they drag together.
    setDragEnabled(true);
    // Mouse events stop while the pointer rests at an edge, so a timer keeps the target list
    // scrolling during a drag.
    m_scroll = new QTimer(this);
    m_scroll->setInterval(kScrollInterval);
    connect(m_scroll, &QTimer::timeout, this, [this] { AutoScroll(); });
}

void CWzdDivGrpListCtrl::AddRow(const QStringList &texts, int data)
{
    auto *item = new QTreeWidgetItem(this, texts);
    item->setData(0, Qt::UserRole, data);
    // Colours just the columns that exist at this moment, so the headers or the column count must
    // be set before rows are added.
    for (int c = 0; c < columnCount(); ++c) {
        item->setBackground(c, c == 0 ? kPaleYellow : kSilver);
        item->setForeground(c, Qt::black);
    }
}

// From top to bottom, whatever order the rows were picked in. A drop takes its rows from m_order
// instead.
std::vector<int> CWzdDivGrpListCtrl::SelectedRows() const
{
    std::vector<int> rows;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->isSelected())
            rows.push_back(i);
    }
    return rows;
}

QWidget *CWzdDivGrpListCtrl::dragPicture() const
{
    return m_picture;
}

// -1 means no row. It is called on each mouse move, so it repaints only when the row changes.
void CWzdDivGrpListCtrl::SetDropRow(int row)
{
    if (row == m_dropRow)
        return;
    m_dropRow = row;
    viewport()->update();
}

// Turns the tree into a strip of cells: row n becomes the n-th cell from the left. The base class
// knows nothing of this layout, so the overrides from visualRect to paintEvent must agree on
// kCellWidth and on the horizontal scroll offset.
void CWzdDivGrpListCtrl::SetCellMode(bool on)
{
    m_cells = on;
    setHeaderHidden(on);
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    updateGeometries();
    viewport()->update();
}

QRect CWzdDivGrpListCtrl::visualRect(const QModelIndex &index) const
{
    if (!m_cells)
        return QTreeWidget::visualRect(index);
    // Only column 0 of a top-level row has a cell; other indexes get an empty rectangle.
    if (!index.isValid() || index.parent().isValid() || index.column() != 0)
        return {};
    // The bottom edge stays clear, so that the page drawing under it shows.
    return QRect(index.row() * kCellWidth - horizontalScrollBar()->value(), 0, kCellWidth,
                 std::max(viewport()->height() - 3, 1));
}

QModelIndex CWzdDivGrpListCtrl::indexAt(const QPoint &point) const
{
    if (!m_cells)
        return QTreeWidget::indexAt(point);
    // The check also keeps negative positions out, which the division below would round towards
    // zero and so take for the first cell.
    if (!viewport()->rect().contains(point))
        return {};
    const int row = (point.x() + horizontalScrollBar()->value()) / kCellWidth;
    return row < topLevelItemCount() ? model()->index(row, 0) : QModelIndex();
}

// Scrolls by the least amount that brings the cell in and ignores the hint. In a viewport 200
// wide, a cell whose right edge is at 239 moves the bar by 40 and ends at 199.
void CWzdDivGrpListCtrl::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!m_cells)
        return QTreeWidget::scrollTo(index, hint);
    const QRect r = visualRect(index);
    QScrollBar *bar = horizontalScrollBar();
    if (r.left() < 0)
        bar->setValue(bar->value() + r.left());
    else if (r.right() >= viewport()->width())
        bar->setValue(bar->value() + r.right() - viewport()->width() + 1);
}

// Picks the cells the rectangle touches. It is normalised first, since a selection made towards
// the left can arrive with a negative width.
void CWzdDivGrpListCtrl::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    if (!m_cells)
        return QTreeWidget::setSelection(rect, command);
    QItemSelection selection;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QModelIndex index = model()->index(i, 0);
        if (visualRect(index).intersects(rect.normalized()))
            selection.select(index, index);
    }
    selectionModel()->select(selection, command);
}

void CWzdDivGrpListCtrl::updateGeometries()
{
    // The base class sets the bars for a tree, so it has to run first and the strip's values go
    // over it. The horizontal range is the width of all cells less the viewport, and 0 when they
    // fit.
    QTreeWidget::updateGeometries();
    if (!m_cells)
        return;
    QScrollBar *bar = horizontalScrollBar();
    bar->setRange(0, std::max(0, topLevelItemCount() * kCellWidth - viewport()->width()));
    bar->setPageStep(viewport()->width());
    bar->setSingleStep(kCellWidth / 3);
    verticalScrollBar()->setRange(0, 0);
}

void CWzdDivGrpListCtrl::paintEvent(QPaintEvent *event)
{
    if (!m_cells)
        return QTreeWidget::paintEvent(event);
    // See-through between and after the cells; every cell pale yellow with a
    // silver edge, picked or drop-highlighted cells in the highlight colour.
    QPainter p(viewport());
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = topLevelItem(i);
        const QRect r = visualRect(model()->index(i, 0));
        if (!r.intersects(event->rect()))
            continue;
        const bool lit = item->isSelected() || i == m_dropRow;
        // An outline drawn with drawRect reaches one pixel past the rectangle's width and height,
        // so the cell is made smaller by that pixel.
        const QRect cell = r.adjusted(0, 0, -1, -1);
        p.fillRect(cell, lit ? palette().highlight() : QBrush(kPaleYellow));
        p.setPen(kSilver);
        p.drawRect(cell);
        p.setPen(lit ? palette().highlightedText().color() : QColor(Qt::black));
        p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(item->text(0), Qt::ElideRight, cell.width() - 6));
    }
}

// Returns the row under a viewport position, or -1. In tree mode a row counts over the full width,
// so the free space beside its text hits it too; in cell mode only the cell itself does.
int CWzdDivGrpListCtrl::RowAt(QPoint viewportPos) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QRect r = visualItemRect(topLevelItem(i));
        if (m_cells) {
            if (r.contains(viewportPos))
                return i;
            continue;
        }
        r.setLeft(0);
        r.setRight(std::max(viewport()->width(), header()->length()));
        if (r.contains(viewportPos))
            return i;
    }
    return -1;
}

// The base class goes first because it updates the selection that is handed to m_order. Only the
// left button on an existing row prepares a drag.
void CWzdDivGrpListCtrl::mousePressEvent(QMouseEvent *event)
{
    QTreeWidget::mousePressEvent(event);
    const int hit = RowAt(event->position().toPoint());
    const auto mods = event->modifiers();
    m_order.Press(hit, SelectedRows(), mods & Qt::ControlModifier, mods & Qt::ShiftModifier);
    m_pressed = event->button() == Qt::LeftButton && hit >= 0;
    m_pressPos = event->position().toPoint();
}

// While the left button is held on a row, moves do not reach the base class, so Qt's own drag and
// drop does not start beside this one. The drag begins once the pointer has gone the system's drag
// distance and something is selected.
void CWzdDivGrpListCtrl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (m_dragging) {
        DragTo(global);
        return;
    }
    if (m_pressed && (event->buttons() & Qt::LeftButton)) {
        if ((event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()
            && !SelectedRows().empty()) {
            BeginDrag(global);
            DragTo(global);
        }
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CWzdDivGrpListCtrl::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    // The release that ends a drag is kept from the base class, as it belongs to the drop and is
    // no click.
    if (m_dragging) {
        DropAt(event->globalPosition().toPoint(), event->modifiers() & Qt::ShiftModifier);
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

bool CWzdDivGrpListCtrl::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the whole application during a drag and sees events for objects that are
    // not widgets as well, such as windows of the window system. Those pass on, so that one mouse
    // event is not handled twice.
    if (!m_dragging || !watched->isWidgetType())
        return QTreeWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        DragTo(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_pressed = false;
        DropAt(mouse->globalPosition().toPoint(), mouse->modifiers() & Qt::ShiftModifier);
        return true;
    }
    return QTreeWidget::eventFilter(watched, event);
}

void CWzdDivGrpListCtrl::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // Paints the drop row as if it were selected without touching the selection, which still marks
    // the rows being dragged.
    if (index.row() != m_dropRow || index.parent().isValid())
        return QTreeWidget::drawRow(painter, option, index);
    QStyleOptionViewItem highlighted(option);
    highlighted.state |= QStyle::State_Selected;
    QTreeWidget::drawRow(painter, highlighted, index);
}

// Sets up the drag: the first target, the picture that follows the pointer, the mouse grab and the
// scroll timer. EndDrag undoes the last three, so whatever is added here needs its counterpart
// there.
void CWzdDivGrpListCtrl::BeginDrag(QPoint global)
{
    m_order.Reconcile(SelectedRows());
    m_dragging = true;
    m_dropRow = -1;
    m_target = m_host.DropTargetFor(this, global);
    // Lets the first DragTo ask for the target once more, even for a host that then keeps it.
    m_resolved = false;
    // The picture: the picked rows as they are shown.
    QRect united;
    for (int r : SelectedRows()) {
        QRect rect = visualItemRect(topLevelItem(r));
        if (!m_cells) {
            rect.setLeft(0);
            rect.setRight(viewport()->width() - 1);
        }
        united = united.united(rect);
    }
    // Only the visible part can be grabbed. If all picked rows are scrolled out of sight, the drag
    // runs without a picture.
    united = united.intersected(viewport()->rect());
    if (!united.isEmpty()) {
        m_picture = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_picture->setAttribute(Qt::WA_DeleteOnClose);
        m_picture->setPixmap(viewport()->grab(united));
        m_picture->setWindowOpacity(0.7);
        // The pointer's distance from the picture's corner; keeping it makes the picture stay
        // where it was taken hold of.
        m_hotSpot = viewport()->mapFromGlobal(global) - united.topLeft();
        m_picture->move(global - m_hotSpot);
        m_picture->show();
    }
    // Where the window system cannot grab the mouse, the application's
    // filter still brings every move and the release to the drag.
    qApp->installEventFilter(this);
    grabMouse();
    m_scroll->start();
}

// Moves the picture, marks the row under the pointer in the target, reports to the host and only
// then looks for a new target. A target found here therefore gets its drop row with the next move.
void CWzdDivGrpListCtrl::DragTo(QPoint global)
{
    if (!m_dragging)
        return;
    // AutoScroll works from this position, as a timer tick brings none of its own.
    m_lastGlobal = global;
    if (m_picture)
        m_picture->move(global - m_hotSpot);
    QWidget *under = m_host.WidgetUnder(global);
    if (m_target) {
        m_target->SetDropRow(under == m_target
                                 ? m_target->RowAt(m_target->viewport()->mapFromGlobal(global))
                                 : -1);
    }
    m_host.OnListDragOver(global, m_target ? m_target->dropRow() : -1);
    // The target is looked up at least once per drag, and after that on each move unless the host
    // wants the first one kept.
    if (!m_resolved || !m_host.KeepsFirstTarget(this)) {
        CWzdDivGrpListCtrl *next = m_host.DropTargetFor(this, global);
        if (next != m_target) {
            if (m_target)
                m_target->SetDropRow(-1);
            // The list left behind has been cleared just above; otherwise its mark would stay,
            // since only the current target is updated.
            m_target = next;
        }
        m_resolved = true;
    }
}

// Runs on each timer tick. Sideways the pointer must be within the target. A strip scrolls when
// the pointer is within 8 pixels of its left or right end; a tree scrolls while the pointer is on
// the header or higher, or at the lower edge or beyond.
void CWzdDivGrpListCtrl::AutoScroll()
{
    if (!m_dragging || !m_target)
        return;
    const QRect r(m_target->mapToGlobal(QPoint(0, 0)), m_target->size());
    const QPoint p = m_lastGlobal;
    if (p.x() < r.left() || p.x() > r.right())
        return;
    if (m_target->cellMode()) {
        QScrollBar *bar = m_target->horizontalScrollBar();
        if (p.y() < r.top() || p.y() > r.bottom())
            return;
        if (p.x() <= r.left() + 8) {
            // The cell under the pointer changes with the scrolling, so the mark is taken away
            // until the next mouse move sets it again.
            m_target->SetDropRow(-1);
            bar->setValue(bar->value() - bar->singleStep());
        } else if (p.x() >= r.right() - 8) {
            m_target->SetDropRow(-1);
            bar->setValue(bar->value() + bar->singleStep());
        }
        return;
    }
    QScrollBar *bar = m_target->verticalScrollBar();
    if (p.y() <= r.top() + m_target->header()->height()) {
        m_target->SetDropRow(-1);
        bar->setValue(bar->value() - 1);
    } else if (p.y() >= r.bottom()) {
        m_target->SetDropRow(-1);
        bar->setValue(bar->value() + 1);
    }
}

// Ends the grab and the filter but keeps m_target, which DropAt still needs.
void CWzdDivGrpListCtrl::EndDrag()
{
    m_dragging = false;
    m_resolved = false;
    m_scroll->stop();
    qApp->removeEventFilter(this);
    releaseMouse();
    if (m_picture) {
        m_picture->close();
        m_picture = nullptr;
    }
}

// Finishes the drag first, because the host's answer refills the lists. The drop kind is -1 for
// free space, 1 for data items dropped on a list and 2 for a move within one list; shift asks for
// writing over instead of inserting.
void CWzdDivGrpListCtrl::DropAt(QPoint global, bool shift)
{
    if (!m_dragging)
        return;
    EndDrag();
    QWidget *under = m_host.WidgetUnder(global);
    const int kind = m_host.DropKind(this, under);
    CWzdDivGrpListCtrl *target = m_target;
    // This must be read before ClearHighlights, which sets the drop row of every list to -1.
    const int row = target && under == target ? target->dropRow() : -1;
    m_host.ClearHighlights();
    // Comes before the test of the target row, as a drop outside the lists has no such row. The
    // source kind tells the host how to read the row numbers.
    if (kind == -1) {
        const std::vector<int> rows = m_order.rows();
        m_host.DropElsewhere(rows, CaptionsOf(this, rows), m_host.SourceKind(this));
        return;
    }
    if (!target || row < 0)
        return;
    if (kind == 1) {
        const std::vector<int> rows = m_order.rows();
        m_host.DropItemsOn(target, rows, CaptionsOf(this, rows), row, shift);
        return;
    }
    const std::vector<int> rows = target->order().rows();
    // The last row is the blank one: it can neither lead a move nor receive it.
    const int last = target->topLevelItemCount() - 1;
    if (rows.empty() || rows.front() == last || row == last)
        return;  // the blank end row
    m_host.MoveRowsOn(target, rows, row, rows.front(), shift);
}

// --- split pattern dialog ------------------------------------------------------------

namespace {

QPixmap PatternPicture(int index, int variant)
{
    // The pattern's areas at half size on a page outline.
    const bool landscape = variant == 1;
    // The sheet is 80 by 100 pixels upright and 100 by 80 for landscape, with the page outline
    // inside it.
    QPixmap pixmap(landscape ? 100 : 80, landscape ? 80 : 100);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    const QRect page = landscape ? QRect(2, 24, 95, 54) : QRect(14, 12, 60, 80);
    p.drawRect(page);
    p.setBrush(kAreaFill);
    for (const PTNDATA &a : PatternAreas(index, variant))
        p.drawRect(QRect(QPoint(a.left / 2, a.top / 2), QPoint(a.right / 2 - 1, a.bottom / 2 - 1)));
    return pixmap;
}

} // namespace

CWzdSplPtnDlg::CWzdSplPtnDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("分割パターンの選択"));
    setFont(WizardFont());
    // One radio button per pattern; the position in this table is the pattern number and only the
    // control numbers are irregular.
    static constexpr int kRadios[kPatternCount] = {1605, 209, 210, 211, 212, 213, 214, 215};
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < kPatternCount; ++i) {
        auto *radio = Named(new QRadioButton(PatternCaption(i), this), kRadios[i]);
        // The picture is a button of its own: pressing it picks the pattern,
        // and the chosen pattern's picture stays pressed.
        auto *picture = Named(new QToolButton(this), 1650 + i);
        picture->setCheckable(true);
        connect(radio, &QRadioButton::toggled, picture, &QToolButton::setChecked);
        // A click on a checkable button toggles it, so clicking the chosen picture again would pop
        // it out. Setting it back afterwards keeps it pressed; the radio does not change then and
        // sends no signal.
        connect(picture, &QToolButton::clicked, radio, [radio, picture] {
            radio->setChecked(true);
            picture->setChecked(true);
        });
        group->addButton(radio, i);
        m_radios.push_back(radio);
        m_pictures.push_back(picture);
        // Four patterns to a line, each picture with its radio button below: pattern 5 has its
        // picture in grid row 2 and its button in row 3, both in column 1.
        grid->addWidget(picture, (i / 4) * 2, i % 4);
        grid->addWidget(radio, (i / 4) * 2 + 1, i % 4);
    }
    layout->addLayout(grid);
    // Raised pictures, the chosen one sunk in and shaded.
    setStyleSheet(QStringLiteral("QToolButton { border: 2px outset #a0a0a0; background: #f0f0f0; padding: 2px; }"
                                 "QToolButton:checked { border: 2px inset #606060; background: #a8a8a8; }"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("c1"));
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("c2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CWzdSplPtnDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CWzdSplPtnDlg::reject);
    layout->addWidget(buttons);
    // Gives the pictures a first content; the page calls SetPattern again with its own pattern and
    // orientation before showing the dialog.
    SetPattern(0, 0);
}

void CWzdSplPtnDlg::SetPattern(int index, int variant)
{
    m_index = index;
    m_variant = variant;
    for (int i = 0; i < kPatternCount; ++i) {
        const QPixmap picture = PatternPicture(i, variant);
        m_pictures[size_t(i)]->setIcon(picture);
        m_pictures[size_t(i)]->setIconSize(picture.size());
        // Qt ignores unchecking the checked button of an exclusive group, so the old choice goes
        // out only when the loop checks the new one.
        m_radios[size_t(i)]->setChecked(i == index);
    }
}

// The choice is taken over only here, so cancelling leaves m_index as SetPattern set it.
void CWzdSplPtnDlg::accept()
{
    for (int i = 0; i < kPatternCount; ++i) {
        if (m_radios[size_t(i)]->isChecked())
            m_index = i;
    }
    QDialog::accept();
}

void CWzdSplPtnDlg::GetPattern(int &index, std::vector<PTNDATA> &areas) const
{
    index = m_index;
    areas = PatternAreas(m_index, m_variant);
}

// --- Step7 -------------------------------------------------------------------------

namespace {

// Draws the page preview straight from the logic it refers to, with one box per area and the box
// under a drag in the drop colours. It holds no copy of the areas, so a plain update() shows a new
// state; the logic has to outlive it.
class LayoutPicture : public QWidget
{
public:
    LayoutPicture(const Step7Logic &logic, QWidget *parent) : QWidget(parent), m_logic(logic)
    {
        setFixedSize(ScaledArea({0, 0, 190, 180, 0, 0}, this).size() + QSize(1, 1));
    }
    // The marked box as last painted. The page compares it with the new one during a drag and
    // repaints only when they differ.
    int drawnBox = -1;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(Qt::black, 1));
        const bool landscape = m_logic.variant() == 1;
        const QRect outline = landscape ? rect().adjusted(5, 20, -5, -20) : rect().adjusted(20, 5, -20, -5);
        p.drawRect(outline);
        drawnBox = m_logic.dropTargetBox;
        if (m_logic.groups.empty())
            return;
        if (!m_logic.labelSheet()) {
            const QRect title = landscape ? QRect(QPoint(outline.left() + 40, outline.top() + 5),
                                                  QPoint(outline.left() + 140, outline.top() + 20))
                                          : QRect(QPoint(outline.left() + 20, outline.top() + 5),
                                                  QPoint(outline.left() + 105, outline.top() + 20));
            p.drawRect(title);
            p.drawText(title, Qt::AlignCenter, QStringLiteral("タイトル"));
        }
        for (int i = 0; i < int(m_logic.areas.size()); ++i) {
            const QRect box = ScaledArea(m_logic.areas[size_t(i)], this);
            if (i == m_logic.dropTargetBox) {
                p.setPen(QPen(kDropBoxPen, 2));
                p.setBrush(kDropBoxFill);
            } else {
                p.setPen(QPen(Qt::black, 1));
                p.setBrush(kAreaFill);
            }
            p.drawRect(box);
            QFont font = p.font();
            // A narrow box gets smaller text, set closer to its corner.
            const bool narrow = box.width() <= 40;
            font.setPixelSize(narrow ? 11 : 13);
            p.setFont(font);
            p.setPen(Qt::black);
            const QPoint at = box.topLeft() + (narrow ? QPoint(3, 3) : QPoint(3, 5));
            p.drawText(QRect(at, box.bottomRight()), Qt::AlignLeft | Qt::AlignTop, m_logic.TabText(i));
        }
    }

private:
    const Step7Logic &m_logic;
};

// The grouping page: data items at the left, one tab per group below them, preview and group
// settings at the right. The settings controls show the current group only, so switching tabs has
// to save and reload them.
class Step7Page : public WizardPageWidget, public DragListHost
{
public:
    explicit Step7Page(CWzdFileNewSheet &sheet) : WizardPageWidget(sheet, QStringLiteral("便利機能"))
    {
        auto *layout = new QHBoxLayout(this);
        auto *left = new QVBoxLayout;
        left->addWidget(Note(QStringLiteral("CSVデータを分割してグループ毎に\nアイテムを配置する機能です"), this));
        m_items = Named(new CWzdDivGrpListCtrl(*this, this), 1413);
        m_items->setHeaderLabels({QStringLiteral("タイトル"), QStringLiteral("CSVデータ"), QStringLiteral("済")});
        left->addWidget(m_items, 2);
        m_tabs = Named(new QTabBar(this), 1061);
        left->addWidget(m_tabs);
        m_group = Named(new CWzdDivGrpListCtrl(*this, this), 1114);
        m_group->setHeaderLabels({QStringLiteral("項目名")});
        left->addWidget(m_group, 1);
        auto *remove = new QHBoxLayout;
        auto *one = Named(new QPushButton(QStringLiteral("解除"), this), 1021);
        auto *all = Named(new QPushButton(QStringLiteral("全解除"), this), 1022);
        remove->addWidget(one);
        remove->addWidget(all);
        remove->addStretch(1);
        left->addLayout(remove);
        left->addWidget(Note(QStringLiteral("※ Shiftキーを押下してドロップするとデータを上書きする"), this));
        layout->addLayout(left, 1);

        auto *right = new QVBoxLayout;
        auto *titleRow = new QHBoxLayout;
        m_titleLabel = Named(new QLabel(QStringLiteral("タイトル"), this), 1615);
        m_title = Named(new QLineEdit(this), 1024);
        m_pattern = Named(new QToolButton(this), 1023);
        m_pattern->setText(QStringLiteral("分割"));
        m_pattern->setToolTip(QStringLiteral("分割パターンの選択"));
        titleRow->addWidget(m_titleLabel);
        titleRow->addWidget(m_title, 1);
        titleRow->addWidget(m_pattern);
        right->addLayout(titleRow);
        m_picture = Named(new LayoutPicture(flow().step7, this), 1087);
        right->addWidget(m_picture, 0, Qt::AlignHCenter);
        m_box = Named(new QGroupBox(QStringLiteral("グループ"), this), 1632);
        auto *boxLayout = new QVBoxLayout(m_box);
        auto *methodBox = new QGroupBox(QStringLiteral("アイテム選択方法　(ここを先に指定）"), m_box);
        auto *methodLayout = new QHBoxLayout(methodBox);
        m_method = new QButtonGroup(this);
        m_single = Named(new QRadioButton(QStringLiteral("単一方式"), methodBox), 1614);
        m_set = Named(new QRadioButton(QStringLiteral("組方式"), methodBox), 1613);
        m_method->addButton(m_single, 0);
        m_method->addButton(m_set, 1);
        methodLayout->addWidget(m_single);
        methodLayout->addWidget(m_set);
        m_repeatLabel = Named(new QLabel(QStringLiteral("繰返し"), methodBox), 1649);
        m_repeat = Named(new QComboBox(methodBox), 1648);
        m_repeat->addItems(Step7Logic::RepeatChoices());
        methodLayout->addWidget(m_repeatLabel);
        methodLayout->addWidget(m_repeat);
        boxLayout->addWidget(methodBox);
        auto *options = new QGroupBox(QStringLiteral("オプション"), m_box);
        auto *optionLayout = new QGridLayout(options);
        m_arrangement = new QButtonGroup(this);
        auto *down = Named(new QRadioButton(QStringLiteral("縦に並べる"), options), 1056);
        auto *across = Named(new QRadioButton(QStringLiteral("横に並べる"), options), 1645);
        m_arrangement->addButton(down, 0);
        m_arrangement->addButton(across, 1);
        optionLayout->addWidget(down, 0, 0);
        optionLayout->addWidget(across, 0, 1);
        m_label = Named(new QCheckBox(QStringLiteral("ラベル表示"), options), 1090);
        m_frame = Named(new QCheckBox(QStringLiteral("外枠描画"), options), 1091);
        optionLayout->addWidget(m_label, 1, 0);
        optionLayout->addWidget(m_frame, 1, 1);
        boxLayout->addWidget(options);
        right->addWidget(m_box);
        m_tile = Named(new QCheckBox(QStringLiteral("タイル型編集モード"), this), 1708);
        right->addWidget(m_tile);
        right->addStretch(1);
        layout->addLayout(right);

        connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) {
            // Show adds, removes and selects tabs itself, and each of these can send this signal.
            // Without the guard, Read would copy half-updated controls into the logic.
            if (m_showing || tab < 0)
                return;
            // Must come before SelectTab, which stores the logic's fields in the group being left.
            Read();
            flow().step7.SelectTab(tab);
            Show();
        });
        // Only clicks by the user send this signal, so the setChecked calls in Show do not come
        // back through here.
        connect(m_method, &QButtonGroup::idClicked, this, [this] {
            Read();
            ShowRepeat();
        });
        connect(m_tile, &QCheckBox::clicked, this, [this] {
            Read();
            // Read has set the page's field only; this call carries the mode to all groups.
            flow().step7.SetTileMode(m_tile->isChecked() ? 1 : 0);
        });
        connect(one, &QPushButton::clicked, this, [this] { RemoveSelected(); });
        connect(all, &QPushButton::clicked, this, [this] {
            Read();
            flow().step7.RemoveAll();
            Show();
        });
        connect(m_pattern, &QToolButton::clicked, this, [this] { ChoosePattern(); });
    }

    // A button group without a checked button and an empty combo box both answer -1; these are
    // raised to 0, since Show uses the values as button numbers.
    bool Read() override
    {
        Step7Logic &l = flow().step7;
        l.title = m_title->text();
        l.method = std::max(m_method->checkedId(), 0);
        l.arrangement = std::max(m_arrangement->checkedId(), 0);
        l.labelDisplay = m_label->isChecked() ? 1 : 0;
        l.outerFrame = m_frame->isChecked() ? 1 : 0;
        l.tileMode = m_tile->isChecked() ? 1 : 0;
        l.repeatChoice = std::max(m_repeat->currentIndex(), 0);
        return true;
    }

    void Show() override
    {
        const Step7Logic &l = flow().step7;
        m_showing = true;
        // Tabs are reused, and only surplus ones are removed or missing ones added, so the bar is
        // not emptied at each redraw.
        while (m_tabs->count() > int(l.groups.size()))
            m_tabs->removeTab(m_tabs->count() - 1);
        for (int i = 0; i < int(l.groups.size()); ++i) {
            if (i >= m_tabs->count())
                m_tabs->addTab(l.TabText(i));
            else
                m_tabs->setTabText(i, l.TabText(i));
        }
        if (l.currentGroup >= 0)
            m_tabs->setCurrentIndex(l.currentGroup);
        // Tabs added while the page was hidden leave the bar its empty size.
        m_tabs->setFixedHeight(m_tabs->sizeHint().height());
        const bool label = l.labelSheet();
        m_title->setText(l.title);
        // A label sheet has one area and no title, so the title, the split pattern and the set
        // method are not offered.
        for (QWidget *w : {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_titleLabel),
                           static_cast<QWidget *>(m_pattern), static_cast<QWidget *>(m_set)})
            w->setVisible(!label);
        m_box->setTitle(label ? QString() : QStringLiteral("グループ"));
        m_method->button(l.method)->setChecked(true);
        m_arrangement->button(l.arrangement)->setChecked(true);
        m_label->setChecked(l.labelDisplay);
        m_frame->setChecked(l.outerFrame);
        m_tile->setChecked(l.tileMode);
        m_repeat->setCurrentIndex(l.repeatChoice);
        ShowRepeat();
        FillDataItems(m_items, l);
        // The viewport can still be very narrow before the page is laid out, hence the lower
        // bound. At 300 wide the columns become 125, 125 and 25.
        const int width = std::max(m_items->viewport()->width(), 200);
        m_items->setColumnWidth(0, width / 2 - 25);
        m_items->setColumnWidth(1, width / 2 - 25);
        m_items->setColumnWidth(2, 25);
        // Without a current group the list shows nothing but its blank end row.
        FillItems(m_group, l.current() ? l.current()->items : std::vector<GRPCSVDATA>{});
        m_picture->update();
        m_showing = false;
    }

    // DragListHost
    CWzdDivGrpListCtrl *DropTargetFor(CWzdDivGrpListCtrl *, QPoint) override { return m_group; }
    QWidget *WidgetUnder(QPoint global) override
    {
        for (QWidget *w : {static_cast<QWidget *>(m_items), static_cast<QWidget *>(m_group),
                           static_cast<QWidget *>(m_picture)}) {
            if (Holds(w, global))
                return w;
        }
        return nullptr;
    }
    // Finds the preview box under the pointer with the same scaling the picture is painted with,
    // so that mark and drawing agree. -1 means none.
    void OnListDragOver(QPoint global, int) override
    {
        Step7Logic &l = flow().step7;
        const QPoint at = m_picture->mapFromGlobal(global);
        int box = -1;
        if (m_picture->rect().contains(at)) {
            for (int i = 0; i < int(l.areas.size()) && box < 0; ++i) {
                if (ScaledArea(l.areas[size_t(i)], m_picture).contains(at))
                    box = i;
            }
        }
        l.dropTargetBox = box;
        if (box != m_picture->drawnBox)
            m_picture->update();
    }
    // Only the group list takes drops by row. The preview counts as elsewhere, and DropElsewhere
    // then works from the marked box.
    int DropKind(CWzdDivGrpListCtrl *source, QWidget *under) override
    {
        if (under != m_group)
            return -1;
        return source == m_items ? 1 : source == m_group ? 2 : -1;
    }
    int SourceKind(CWzdDivGrpListCtrl *source) override
    {
        return source == m_items ? 1 : source == m_group ? 2 : -1;
    }
    void ClearHighlights() override
    {
        for (CWzdDivGrpListCtrl *list : {m_items, m_group}) {
            list->clearSelection();
            list->SetDropRow(-1);
        }
    }
    void DropElsewhere(const std::vector<int> &rows, const QStringList &captions, int kind) override
    {
        // The repeat expansion uses the method and the repeat choice, so the logic needs the
        // controls' present values before any drop.
        Read();
        // Only data items can be dropped on a preview box; a row dragged out of the group list
        // leaves everything as it was.
        if (kind == 1)
            flow().step7.DropOnPreviewGroup(rows, captions);
        // Clears the mark for the drops that never reached DropOnPreviewGroup as well.
        flow().step7.dropTargetBox = -1;
        Show();
    }
    void DropItemsOn(CWzdDivGrpListCtrl *, const std::vector<int> &rows, const QStringList &captions,
                     int row, bool shift) override
    {
        Read();
        if (shift)
            flow().step7.DropItemsOverwrite(rows, captions, row);
        else
            flow().step7.DropItems(rows, captions, row);
        Show();
    }
    void MoveRowsOn(CWzdDivGrpListCtrl *, const std::vector<int> &rows, int row, int first,
                    bool shift) override
    {
        Read();
        if (shift)
            flow().step7.MoveRowsOverwrite(rows, row);
        else
            flow().step7.MoveRows(rows, row, first);
        Show();
    }

private:
    void ShowRepeat()
    {
        const bool set = m_method->checkedId() == 1;
        m_repeat->setVisible(set);
        m_repeatLabel->setVisible(set);
    }

    // Removes the topmost selected row only; with none selected, -1 makes the logic show its
    // message.
    void RemoveSelected()
    {
        Read();
        const std::vector<int> rows = m_group->SelectedRows();
        const int row = rows.empty() ? -1 : rows.front();
        const size_t before = flow().step7.current() ? flow().step7.current()->items.size() : 0;
        flow().step7.RemoveItem(row);
        Show();
        // The list got shorter only if an item was really removed, and not for the blank end row
        // or no selection. The row above is then selected, so removing row 3 selects row 2 and
        // removing row 0 selects the new row 0.
        if (flow().step7.current() && flow().step7.current()->items.size() < before) {
            QTreeWidgetItem *previous = m_group->topLevelItem(std::max(row - 1, 0));
            m_group->setCurrentItem(previous);
            m_group->setFocus();
        }
    }

    void ChoosePattern()
    {
        // Saves the title and settings first, because Show at the end writes the logic's values
        // back into the controls. Accepting the dialog empties all groups; cancelling changes
        // nothing.
        Read();
        Step7Logic &l = flow().step7;
        CWzdSplPtnDlg dialog(this);
        dialog.SetPattern(l.patternIndex, l.variant());
        if (dialog.exec() != QDialog::Accepted)
            return;
        int index = 0;
        std::vector<PTNDATA> areas;
        dialog.GetPattern(index, areas);
        l.ChoosePattern(index, areas);
        Show();
    }

    CWzdDivGrpListCtrl *m_items;
    CWzdDivGrpListCtrl *m_group;
    QTabBar *m_tabs;
    LayoutPicture *m_picture;
    QToolButton *m_pattern;
    QLabel *m_titleLabel;
    QLineEdit *m_title;
    QGroupBox *m_box;
    QButtonGroup *m_method;
    QRadioButton *m_single;
    QRadioButton *m_set;
    QLabel *m_repeatLabel;
    QComboBox *m_repeat;
    QButtonGroup *m_arrangement;
    QCheckBox *m_label;
    QCheckBox *m_frame;
    QCheckBox *m_tile;
    // True while Show fills the controls, which keeps the tab signal from answering.
    bool m_showing = false;
};

// --- Step8 -------------------------------------------------------------------------

class Step8Page : public WizardPageWidget, public DragListHost
{
public:
    explicit Step8Page(CWzdFileNewSheet &sheet) : WizardPageWidget(sheet, QString())
    {
        auto *layout = new QHBoxLayout(this);
        m_items = Named(new CWzdDivGrpListCtrl(*this, this), 1413);
        m_items->setHeaderLabels({QStringLiteral("タイトル"), QStringLiteral("CSVデータ"), QStringLiteral("済")});
        layout->addWidget(m_items, 1);
        auto *right = new QGridLayout;
        auto *titleRow = new QHBoxLayout;
        titleRow->addWidget(Named(new QLabel(QStringLiteral("タイトル"), this), 1460));
        m_title = Named(new QLineEdit(this), 1024);
        titleRow->addWidget(m_title, 1);
        m_date = Named(new QCheckBox(QStringLiteral("印刷日"), this), 1091);
        m_page = Named(new QCheckBox(QStringLiteral("ページ"), this), 1092);
        titleRow->addWidget(m_date);
        titleRow->addWidget(m_page);
        right->addLayout(titleRow, 0, 0, 1, 4);
        // These tables are all indexed by the logic's area number: header, three detail rows,
        // footer. The same index later goes to AreaShown, RemoveItem and targetBand, so the order
        // must not change. A control number of 0 means that the area has no such label.
        static constexpr int kLists[5] = {1119, 1115, 1117, 1118, 1116};
        static constexpr int kRemove[5] = {1120, 1121, 1131, 1132, 1122};
        const char16_t *captions[5] = {u"ヘッダー", u"明細", u"", u"", u"フッター"};
        static constexpr int kCaptionIds[5] = {1126, 1127, 0, 0, 1128};
        static constexpr int kRowIds[5] = {0, 1123, 1129, 1130, 0};
        const char16_t *rowCaptions[5] = {u"", u"1段目", u"2段目", u"3段目", u""};
        // Grid rows: 0 title, 1 room for the title box, 2 header, 3 to 5
        // detail rows, 6 room for the summary table's drawing, 7 footer.
        static constexpr int kGridRows[5] = {2, 3, 4, 5, 7};
        for (int a = 0; a < 5; ++a) {
            const int row = kGridRows[a];
            if (kCaptionIds[a])
                right->addWidget(Named(new QLabel(QString::fromUtf16(captions[a]), this), kCaptionIds[a]), row, 0);
            if (kRowIds[a]) {
                m_rowLabels[size_t(a)] = Named(new QLabel(QString::fromUtf16(rowCaptions[a]), this), kRowIds[a]);
                right->addWidget(m_rowLabels[size_t(a)], row, 1);
            }
            auto *list = Named(new CWzdDivGrpListCtrl(*this, this), kLists[a]);
            list->setColumnCount(1);
            list->SetCellMode(true);
            // Leaves room for a line of text and for the scroll bar. The fixed height also serves
            // as the row height of the drawing.
            list->setFixedHeight(list->fontMetrics().height() + 10 + list->horizontalScrollBar()->sizeHint().height());
            // See-through, so that the page drawing shows around the cells.
            list->viewport()->setAutoFillBackground(false);
            list->setStyleSheet(QStringLiteral("QTreeWidget { background: transparent; }"));
            m_areas[size_t(a)] = list;
            right->addWidget(list, row, 2);
            m_remove[size_t(a)] = Named(new QPushButton(QStringLiteral("解除"), this), kRemove[a]);
            right->addWidget(m_remove[size_t(a)], row, 3);
            connect(m_remove[size_t(a)], &QPushButton::clicked, this, [this, a] {
                Read();
                const std::vector<int> rows = m_areas[size_t(a)]->SelectedRows();
                // With no cell selected, -1 makes the logic show its message.
                flow().step8.RemoveItem(a, rows.empty() ? -1 : rows.front());
                Show();
            });
        }
        m_tableTitle = Named(new QCheckBox(QStringLiteral("テーブルタイトル設定"), this), 1090);
        m_headLabels = Named(new QCheckBox(QStringLiteral("ラベル表示"), this), 1094);
        m_footLabels = Named(new QCheckBox(QStringLiteral("ラベル表示"), this), 1093);
        right->addWidget(m_headLabels, 2, 4);
        right->addWidget(m_tableTitle, 3, 4);
        right->addWidget(m_footLabels, 7, 4);
        auto *all = Named(new QPushButton(QStringLiteral("全解除"), this), 1022);
        right->addWidget(all, 8, 3);
        right->addWidget(Named(Note(QStringLiteral("※ Shiftキーを押下してドロップするとデータを上書きする"), this), 1125),
                         8, 0, 1, 3);
        const int listHeight = m_areas[0]->height();
        // Schematic draws the title box up to 1.9 rows above the header and the table 2.5 rows
        // below the last detail row; these gaps of two and three rows hold them.
        right->setRowMinimumHeight(1, listHeight * 2);
        right->setRowMinimumHeight(6, listHeight * 3);
        right->setRowStretch(9, 1);
        connect(all, &QPushButton::clicked, this, [this] {
            Read();
            flow().step8.RemoveAll();
            Show();
        });
        layout->addLayout(right, 2);
    }

    bool Read() override
    {
        Step8Logic &l = flow().step8;
        l.title = m_title->text();
        l.printDate = m_date->isChecked();
        l.pageNumber = m_page->isChecked();
        l.tableTitle = m_tableTitle->isChecked();
        l.headerLabels = m_headLabels->isChecked();
        l.footerLabels = m_footLabels->isChecked();
        return true;
    }

    void Show() override
    {
        const Step8Logic &l = flow().step8;
        m_title->setText(l.title);
        m_date->setChecked(l.printDate);
        m_page->setChecked(l.pageNumber);
        m_tableTitle->setChecked(l.tableTitle);
        m_headLabels->setChecked(l.headerLabels);
        m_footLabels->setChecked(l.footerLabels);
        FillDataItems(m_items, l);
        for (int a = 0; a < Step8Logic::kAreaCount; ++a) {
            FillItems(m_areas[size_t(a)], l.areas[size_t(a)]);
            m_areas[size_t(a)]->setVisible(l.AreaShown(a));
            m_remove[size_t(a)]->setVisible(l.AreaShown(a));
            // The header and the footer have no row label, so their pointers stay null.
            if (m_rowLabels[size_t(a)])
                m_rowLabels[size_t(a)]->setVisible(l.ladder());
        }
        // The drawing belongs to the page and not to the lists, and it follows the choice between
        // ladder and table.
        update();
    }

    CWzdDivGrpListCtrl *area(int a) const { return m_areas[size_t(a)]; }

    // DragListHost
    CWzdDivGrpListCtrl *DropTargetFor(CWzdDivGrpListCtrl *, QPoint global) override
    {
        // Besides finding the list, this stores the band in targetBand, which DropKind and the
        // drops of the logic use afterwards.
        Step8Logic &l = flow().step8;
        std::array<int, Step8Logic::kAreaCount> bottoms{};
        for (int a = 0; a < Step8Logic::kAreaCount; ++a) {
            // A hidden detail row has no useful position; giving it the first detail row's bottom
            // keeps the values in rising order for BandAt.
            const int shown = l.AreaShown(a) ? a : Step8Logic::kDetail1;
            const QWidget *w = m_areas[size_t(shown)];
            bottoms[size_t(a)] = w->mapTo(this, QPoint(0, w->height() - 1)).y();
        }
        l.targetBand = l.BandAt(mapFromGlobal(global).y(), bottoms);
        return m_areas[size_t(l.targetBand)];
    }
    // A drag from the data items looks for its band on every move, while a drag that starts in an
    // area keeps the one found first.
    bool KeepsFirstTarget(CWzdDivGrpListCtrl *source) override { return source != m_items; }
    QWidget *WidgetUnder(QPoint global) override
    {
        if (Holds(m_items, global))
            return m_items;
        for (CWzdDivGrpListCtrl *list : m_areas) {
            if (Holds(list, global))
                return list;
        }
        return nullptr;
    }
    // With no cell under the pointer, the whole area below it is marked, except for its lowest 5
    // pixels, and its blank end cell lights up to show that the items will be appended. Over a
    // cell, the marks of the lists are left alone.
    void OnListDragOver(QPoint global, int dropRow) override
    {
        Step8Logic &l = flow().step8;
        int highlighted = -1;
        if (dropRow == -1) {
            for (int a = 0; a < Step8Logic::kAreaCount && highlighted < 0; ++a) {
                const QWidget *w = m_areas[size_t(a)];
                if (w->isVisible() && w->rect().adjusted(0, 0, 0, -5).contains(w->mapFromGlobal(global)))
                    highlighted = a;
            }
        }
        for (int a = 0; a < Step8Logic::kAreaCount; ++a) {
            CWzdDivGrpListCtrl *list = m_areas[size_t(a)];
            if (a == highlighted) {
                // The area's last cells come into view, ending with the blank one.
                // (scrollTo, not scrollToItem, which scrolls as a tree would.)
                list->scrollTo(list->model()->index(list->topLevelItemCount() - 1, 0));
                list->SetDropRow(list->topLevelItemCount() - 1);
            }
            else if (highlighted >= 0 || dropRow == -1)
                list->SetDropRow(-1);
        }
        // The frame is painted by the page, so a repaint is needed, but only when another area is
        // marked.
        if (highlighted != l.highlightedArea) {
            l.highlightedArea = highlighted;
            update();
        }
    }
    int DropKind(CWzdDivGrpListCtrl *source, QWidget *under) override
    {
        const Step8Logic &l = flow().step8;
        // A marked area takes the drop as a whole, through DropElsewhere, even when the pointer is
        // over the band's own list.
        if (l.highlightedArea != -1)
            return -1;
        CWzdDivGrpListCtrl *band = m_areas[size_t(l.targetBand)];
        if (under != band)
            return -1;
        return source == m_items ? 1 : source == band ? 2 : -1;
    }
    // Returns the area number, or -1 for the data items. DropOnArea depends on it to tell cell
    // positions from column numbers.
    int SourceKind(CWzdDivGrpListCtrl *source) override
    {
        for (int a = 0; a < Step8Logic::kAreaCount; ++a) {
            if (m_areas[size_t(a)] == source)
                return a;
        }
        return -1;
    }
    // The logic's highlightedArea has to stay set here: DropOnArea runs right after this and does
    // nothing without it.
    void ClearHighlights() override
    {
        m_items->clearSelection();
        for (CWzdDivGrpListCtrl *list : m_areas) {
            list->clearSelection();
            list->SetDropRow(-1);
        }
    }
    void DropElsewhere(const std::vector<int> &rows, const QStringList &captions, int kind) override
    {
        Read();
        flow().step8.DropOnArea(rows, captions, kind);
        // DropOnArea leaves the mark in place when it returns early, so it is taken away here in
        // any case.
        flow().step8.highlightedArea = -1;
        Show();
    }
    void DropItemsOn(CWzdDivGrpListCtrl *, const std::vector<int> &rows, const QStringList &captions,
                     int row, bool shift) override
    {
        Read();
        if (shift)
            flow().step8.DropItemsOverwrite(rows, captions, row);
        else
            flow().step8.DropItems(rows, captions, row);
        Show();
    }
    void MoveRowsOn(CWzdDivGrpListCtrl *target, const std::vector<int> &rows, int row, int first,
                    bool shift) override
    {
        Read();
        // MoveRows picks its area by targetBand, so the band is set from the list that received
        // the drop.
        flow().step8.targetBand = std::max(SourceKind(target), 0);
        if (shift)
            flow().step8.MoveRowsOverwrite(rows, row);
        else
            flow().step8.MoveRows(rows, row, first);
        Show();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        WizardPageWidget::paintEvent(event);
        QPainter p(this);
        // The drawing goes first, so that the frame around the marked area lies over it; the
        // lists, being child widgets, are painted after both.
        DrawSchematic(p);
        const int a = flow().step8.highlightedArea;
        if (a < 0 || a >= Step8Logic::kAreaCount)
            return;
        p.setPen(QPen(kDropBoxPen, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(m_areas[size_t(a)]->geometry().adjusted(-1, -1, 0, 0));
    }

private:
    // The form's outline behind the area lists, which are see-through.
    void DrawSchematic(QPainter &p)
    {
        const Step8Logic &l = flow().step8;
        const CWzdDivGrpListCtrl *header = m_areas[Step8Logic::kHeader];
        // The drawing hangs below the last visible detail row, which is the third in a ladder form
        // and the first in a table.
        const CWzdDivGrpListCtrl *detail = m_areas[size_t(l.ladder() ? Step8Logic::kDetail3 : Step8Logic::kDetail1)];
        const Step8Schematic s = l.Schematic(header->geometry(), detail->geometry(), header->height());
        // Restored at the end, so that the pen and the grey brush do not carry over to the
        // caller's painting.
        p.save();
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(s.page);
        p.drawRect(s.title);
        p.setBrush(QColor(s.detailGrey, s.detailGrey, s.detailGrey));
        p.drawRect(s.detail);
        for (const QLine &line : s.lines)
            p.drawLine(line);
        p.restore();
    }

    CWzdDivGrpListCtrl *m_items;
    std::array<CWzdDivGrpListCtrl *, 5> m_areas{};
    std::array<QPushButton *, 5> m_remove{};
    std::array<QLabel *, 5> m_rowLabels{};
    QLineEdit *m_title;
    QCheckBox *m_date;
    QCheckBox *m_page;
    QCheckBox *m_tableTitle;
    QCheckBox *m_headLabels;
    QCheckBox *m_footLabels;
};

} // namespace

// The page classes are local to this source, so callers create them here and see only the base
// class.
WizardPageWidget *MakeStep7Page(CWzdFileNewSheet &sheet)
{
    return new Step7Page(sheet);
}

WizardPageWidget *MakeStep8Page(CWzdFileNewSheet &sheet)
{
    return new Step8Page(sheet);
}

} // namespace wizard
