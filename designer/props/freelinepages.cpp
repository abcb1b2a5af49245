/*
 * Backs two pages of a free line's property sheet, one for closed or open and one for editing its
 * points, plus the small dialog that asks for a new point. The rules sit in widget-free logic
 * classes; the pages load them from the sheet or the object, show their state and write it back.
 * Points are edited in a working copy that is shifted by the view offsets while the point page is
 * active and shifted back when it is left or applied. The object gets its points in the page's
 * Apply, while the open flag first goes into the sheet's values and is submitted from there.
 */
#include "designer/props/freelinepages.h"

#include "designer/props/editpropsheet.h"
#include "engine/base/formgrammar.h"
#include "engine/model/printobjs.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr long long kMaxCoordinate = 1000000;

} // namespace

void PolyPageLogic::Activate(const ShapeSheetItems &sheet)
{
    // Any nonzero shape code counts as open, so a code of 5 would be written back as 1 by Leave.
    open = sheet.shapeCode != 0 ? 1 : 0;
}

void PolyPageLogic::Leave(ShapeSheetItems &sheet) const
{
    // Still -1 when Activate has not run and no choice was read; the sheet then keeps its values.
    if (open < 0)
        return;
    sheet.shapeCode = open;
    if (open == 1) {
        sheet.sharpJoin = 0;
        sheet.joinsAllowed = 0;
    } else {
        sheet.joinsAllowed = 1;
    }
}

// Shifts the working copy in place, so it must be paired with exactly one Leave; a second call
// would shift again. With offsets (30, 40) the point (100, -200) becomes (130, -240) and is shown
// as X 130, Y 240.
void PolyDotPageLogic::Activate()
{
    for (POINT &p : points) {
        p.x += offsetX;
        p.y -= offsetY;
    }
    selected = points.empty() ? -1 : 0;
}

// The exact inverse of Activate as long as the offsets have not changed in between. The selection
// is kept.
void PolyDotPageLogic::Leave()
{
    for (POINT &p : points) {
        p.x -= offsetX;
        p.y += offsetY;
    }
}

QStringList PolyDotPageLogic::RowLabels() const
{
    QStringList rows;
    for (size_t i = 0; i < points.size(); ++i)
        rows << QStringLiteral("点%1").arg(i + 1);
    return rows;
}

int PolyDotPageLogic::shownX() const
{
    return selected >= 0 ? points[size_t(selected)].x : 0;
}

int PolyDotPageLogic::shownY() const
{
    return selected >= 0 ? -points[size_t(selected)].y : 0;
}

void PolyDotPageLogic::Select(int row)
{
    // Keeps the rule the other methods index by: selected is either -1 or a valid row. A row out
    // of range clears the selection.
    selected = row >= 0 && size_t(row) < points.size() ? row : -1;
}

void PolyDotPageLogic::SetXText(const QString &text)
{
    if (selected >= 0)
        points[size_t(selected)].x = LeadingInteger(text);
}

void PolyDotPageLogic::SetYText(const QString &text)
{
    // The typed Y counts downwards, so it is negated for storage: "240" is stored as -240.
    if (selected >= 0)
        points[size_t(selected)].y = -LeadingInteger(text);
}

void PolyDotPageLogic::SpinX(int steps)
{
    if (selected >= 0)
        points[size_t(selected)].x += steps;
}

void PolyDotPageLogic::SpinY(int steps)
{
    // The up arrow increases the shown Y, which grows downwards.
    if (selected >= 0)
        points[size_t(selected)].y -= steps;
}

QString PolyDotPageLogic::CanDelete() const
{
    // Checked before the selection, so a line with two points gets the count message even when no
    // row is selected.
    if (points.size() <= size_t(kMinPoints))
        return QStringLiteral("点数は２点以上必要です。");
    if (selected < 0)
        return QStringLiteral("削除したい点のを指定してください。");
    return QString();
}

QString PolyDotPageLogic::Delete()
{
    const QString message = CanDelete();
    if (!message.isEmpty())
        return message;
    points.erase(points.begin() + selected);
    // The selection stays on the same row, which now holds the following point. After deleting the
    // last row it moves up: with four points and row 3 selected, three remain and row 2 is
    // selected.
    if (size_t(selected) >= points.size())
        selected = int(points.size()) - 1;
    return QString();
}

QString PolyDotPageLogic::CanInsert() const
{
    if (points.size() >= size_t(kMaxPoints))
        return QStringLiteral("これ以上追加できません。");
    if (selected < 0)
        return QStringLiteral("追加したい点の場所を指定してください。");
    return QString();
}

QString PolyDotPageLogic::CanAppend() const
{
    if (points.size() >= size_t(kMaxPoints))
        return QStringLiteral("これ以上追加できません。");
    return QString();
}

POINT PolyDotPageLogic::InsertBase() const
{
    return selected >= 0 ? points[size_t(selected)] : POINT{0, 0};
}

void PolyDotPageLogic::Insert(const POINT &point)
{
    if (!CanInsert().isEmpty())
        return;
    // The new point goes in front of the selected one and takes over its row number, so the
    // selection is now on the new point.
    points.insert(points.begin() + selected, point);
}

void PolyDotPageLogic::Append(const POINT &point)
{
    // Refuses silently when the list is full; the page asks CanAppend beforehand to show the
    // message.
    if (!CanAppend().isEmpty())
        return;
    points.push_back(point);
}

// Ten units are 1 mm. A base of (100, -200) proposes "110" and "210", which Accept turns back into
// (110, -210).
PolyNewDotLogic::PolyNewDotLogic(const POINT &base)
    : xText(QString::number(base.x + 10)), yText(QString::number(10 - base.y))
{
}

bool PolyNewDotLogic::Accept(POINT *point, QString *message) const
{
    // Only blank fields are refused here; any other text goes through LeadingInteger.
    if (xText.trimmed().isEmpty() || yText.trimmed().isEmpty()) {
        if (message)
            *message = QStringLiteral("数値を入力してください。");
        return false;
    }
    if (point)
        *point = POINT{LeadingInteger(xText), -LeadingInteger(yText)};
    return true;
}

int LeadingInteger(const QString &text)
{
    // Form coordinates stay far inside this (100 m).
    return std::clamp(formfile::parseInt(text), -int(kMaxCoordinate), int(kMaxCoordinate));
}

// ---------------------------------------------------------------- widgets

namespace {

constexpr int kSpinLimit = 100000;  // 10 m either way, far beyond any paper

QSpinBox *coordinateSpin(QWidget *parent, const QString &name)
{
    auto *spin = new QSpinBox(parent);
    // A spin box runs from 0 to 99 by default, which would cut off most coordinates and all
    // negative ones.
    spin->setRange(-kSpinLimit, kSpinLimit);
    spin->setObjectName(name);
    return spin;
}

} // namespace

CPolyPropPage::CPolyPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 314, QStringLiteral("固有設定"), kPageCodeFreeLineMain)
{
    auto *layout = new QVBoxLayout(this);
    m_choice = new QButtonGroup(this);
    auto *closed = new QRadioButton(QStringLiteral("線閉塞"), this);
    auto *open = new QRadioButton(QStringLiteral("線オープン"), this);
    // The button ids are the values of the logic's open field, so ShowValues and ReadValues need
    // no mapping.
    m_choice->addButton(closed, 0);
    m_choice->addButton(open, 1);
    layout->addWidget(closed);
    layout->addWidget(open);
    layout->addStretch(1);
}

void CPolyPropPage::ShowValues()
{
    if (QAbstractButton *button = m_choice->button(m_logic.open))
        button->setChecked(true);
}

bool CPolyPropPage::ReadValues()
{
    // checkedId is -1 while no button is checked; the previous choice is then kept.
    if (m_choice->checkedId() >= 0)
        m_logic.open = m_choice->checkedId();
    return true;
}

bool CPolyPropPage::OnKillActive()
{
    ReadValues();
    ShapeSheetItems items = ShapeItemsOf(Values());
    m_logic.Leave(items);
    StoreShapeItems(items, Values());
    return true;
}

void CPolyPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    // Reloaded on every activation, so the buttons follow the shape code the sheet holds now.
    m_logic.Activate(ShapeItemsOf(Values()));
    ShowValues();
}

void CPolyPropPage::Apply()
{
    // Submits the sheet's shape code, not the buttons, so a new choice counts only once
    // OnKillActive has stored it.
    if (CShowCtrl *engine = Values().engine)
        SubmitValue(*engine, PropertyId::ShapeOrOpen, Values().shapeCode);
}

CPolyDotPropPage::CPolyDotPropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 272, QStringLiteral("点設定"), kPageCodePoints)
{
    auto *layout = new QHBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("points"));
    layout->addWidget(m_list, 1);
    auto *column = new QVBoxLayout;
    auto *form = new QFormLayout;
    m_x = coordinateSpin(this, QStringLiteral("pointX"));
    m_y = coordinateSpin(this, QStringLiteral("pointY"));
    form->addRow(QStringLiteral("X"), m_x);
    form->addRow(QStringLiteral("Y"), m_y);
    column->addLayout(form);
    auto *remove = new QPushButton(QStringLiteral("削除"), this);
    auto *insert = new QPushButton(QStringLiteral("挿入"), this);
    auto *append = new QPushButton(QStringLiteral("最後に追加"), this);
    column->addWidget(remove);
    column->addWidget(insert);
    column->addWidget(append);
    column->addStretch(1);
    layout->addLayout(column);

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means the list has no current row; the logic keeps its selection.
        if (row < 0)
            return;
        m_logic.Select(row);
        showPoint();
    });
    // The number goes through text to share the logic's typed-value path. The spin range lies
    // inside LeadingInteger's limits, so nothing is clamped there.
    connect(m_x, &QSpinBox::valueChanged, this,
            [this](int value) { m_logic.SetXText(QString::number(value)); });
    connect(m_y, &QSpinBox::valueChanged, this,
            [this](int value) { m_logic.SetYText(QString::number(value)); });
    connect(remove, &QPushButton::clicked, this, [this] {
        const QString message = m_logic.Delete();
        if (!message.isEmpty())
            warn(message);
        fillList();
    });
    connect(insert, &QPushButton::clicked, this, [this] { addPoint(true); });
    connect(append, &QPushButton::clicked, this, [this] { addPoint(false); });
}

void CPolyDotPropPage::Seed(CDrawObj *object)
{
    auto *line = dynamic_cast<CPolyLinePrntObj *>(object);
    if (!line)
        return;
    // The points as the page shows them: on the page, as the editor holds them.
    m_logic.points = line->m_points;
    // The offsets are copied once, so Activate and Leave shift by the same amounts even if the
    // sheet's values change meanwhile.
    m_logic.offsetX = Values().viewOffsetX;
    m_logic.offsetY = Values().viewOffsetY;
}

void CPolyDotPropPage::ShowValues()
{
    fillList();
}

void CPolyDotPropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    // The flag keeps a repeated activation from shifting the points twice.
    if (!m_inView) {
        m_logic.Activate();
        m_inView = true;
    }
    fillList();
}

bool CPolyDotPropPage::OnKillActive()
{
    if (m_inView) {
        m_logic.Leave();
        m_inView = false;
    }
    return true;
}

void CPolyDotPropPage::Apply()
{
    CShowCtrl *engine = Values().engine;
    auto *line = dynamic_cast<CPolyLinePrntObj *>(Values().object);
    if (!engine || !line)
        return;
    // Apply can run while the page is still active. Without this step the view offsets would be
    // stored as part of the points.
    if (m_inView) {
        m_logic.Leave();
        m_inView = false;
    }
    // The points are page positions; SetPoints stores them for the line's
    // display type as it is now, so after the display requests a changed
    // type keeps the line where the user sees it.
    line->SetPoints(engine, m_logic.points);
}

void CPolyDotPropPage::fillList()
{
    // Blocked because clearing and refilling the list changes the current row, which would call
    // Select while the list is being rebuilt.
    const QSignalBlocker block(m_list);
    m_list->clear();
    m_list->addItems(m_logic.RowLabels());
    if (m_logic.selected >= 0)
        m_list->setCurrentRow(m_logic.selected);
    showPoint();
}

void CPolyDotPropPage::showPoint()
{
    // Without the blockers, showing a point would write it back through the spin boxes, and a
    // coordinate beyond their range would be overwritten with the limit.
    const QSignalBlocker blockX(m_x);
    const QSignalBlocker blockY(m_y);
    m_x->setValue(m_logic.shownX());
    m_y->setValue(m_logic.shownY());
    m_x->setEnabled(m_logic.selected >= 0);
    m_y->setEnabled(m_logic.selected >= 0);
}

void CPolyDotPropPage::warn(const QString &message)
{
    QMessageBox::information(this, QString(), message);
}

void CPolyDotPropPage::addPoint(bool insert)
{
    // Asked before the dialog opens, so the user does not type a point that is then refused.
    const QString refusal = insert ? m_logic.CanInsert() : m_logic.CanAppend();
    if (!refusal.isEmpty()) {
        warn(refusal);
        return;
    }
    // Serves as both input and result: the dialog proposes from it and overwrites it on
    // acceptance. An appended point starts from (0, 0), so "10" and "10" are proposed.
    POINT point = insert ? m_logic.InsertBase() : POINT{0, 0};
    CPolyNewDotDlg dialog(&point, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (insert)
        m_logic.Insert(point);
    else
        m_logic.Append(point);
    fillList();
}

// The caller owns the point and must keep it alive until the dialog closes.
CPolyNewDotDlg::CPolyNewDotDlg(POINT *point, QWidget *parent) : QDialog(parent), m_point(point)
{
    setWindowTitle(QStringLiteral("点の追加"));
    const PolyNewDotLogic proposal(*point);
    auto *form = new QFormLayout(this);
    m_x = new QLineEdit(proposal.xText, this);
    m_y = new QLineEdit(proposal.yText, this);
    form->addRow(QStringLiteral("X"), m_x);
    form->addRow(QStringLiteral("Y"), m_y);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPolyNewDotDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CPolyNewDotDlg::accept()
{
    PolyNewDotLogic logic(*m_point);
    logic.xText = m_x->text();
    logic.yText = m_y->text();
    QString message;
    if (!logic.Accept(m_point, &message)) {
        QMessageBox::information(this, QString(), message);
        // Returning without the base class's accept keeps the dialog open with the typed texts;
        // the caller's point is unchanged.
        return;
    }
    QDialog::accept();
}

CPropPage *MakePolyPropPage(CEditPropSheet &sheet)
{
    return new CPolyPropPage(sheet);
}

CPropPage *MakePolyDotPropPage(CEditPropSheet &sheet)
{
    return new CPolyDotPropPage(sheet);
}
