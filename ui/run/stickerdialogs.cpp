/*
 * Runs two dialogs, one for a sheet of stickers and one for the display area with its label shape.
 * In both, the edits are read into a logic object, the logic works out the consequences, and the
 * widgets are refreshed from it, so a handler that skips the reading step loses what was typed.
 * The sticker dialog passes on integers and holds back while a field is incomplete; the display
 * area dialog passes on the raw texts and leaves judging them to its logic. OK closes either
 * dialog only when the logic's check refuses nothing.
 */
#include "ui/run/stickerdialogs.h"

#include "ui/common/messageasker.h"
#include "ui/run/dialogparts.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rundialogs {

namespace {

QToolButton *Arrow(Qt::ArrowType type, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setArrowType(type);
    // While the arrow is held down, clicked is emitted again and again, and each one takes another
    // step.
    b->setAutoRepeat(true);
    return b;
}

} // namespace

// ------------------------------------------------------------ sticker sheet

CSeelTypePropDlg::CSeelTypePropDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(StickerTypeLogic::Title());
    auto *top = new QVBoxLayout(this);

    auto *split = new QGroupBox(QStringLiteral("分割数"), this);
    auto *sg = new QGridLayout(split);
    m_cols = NumberEdit(split);
    m_rows = NumberEdit(split);
    m_colUp = Arrow(Qt::UpArrow, split);
    m_colDown = Arrow(Qt::DownArrow, split);
    m_rowUp = Arrow(Qt::UpArrow, split);
    m_rowDown = Arrow(Qt::DownArrow, split);
    sg->addWidget(new QLabel(QStringLiteral("列数"), split), 0, 0);
    sg->addWidget(m_cols, 0, 1);
    sg->addWidget(m_colUp, 0, 2);
    sg->addWidget(m_colDown, 0, 3);
    sg->addWidget(new QLabel(QStringLiteral("行数"), split), 1, 0);
    sg->addWidget(m_rows, 1, 1);
    sg->addWidget(m_rowUp, 1, 2);
    sg->addWidget(m_rowDown, 1, 3);
    top->addWidget(split);

    top->addWidget(EditPair(this, QStringLiteral("1シールの大きさ(単位 0.01 ㍉)"),
                            QStringLiteral("横幅"), m_width, QStringLiteral("縦幅"), m_height));
    top->addWidget(EditPair(this, QStringLiteral("開始位置(単位 0.01 ㍉)"),
                            QStringLiteral("横開始位置"), m_hstart,
                            QStringLiteral("縦開始位置"), m_vstart));

    auto *dir = new QGroupBox(QStringLiteral("印刷方向設定"), this);
    auto *dl = new QHBoxLayout(dir);
    m_direction = new QButtonGroup(this);
    // The ids 0 and 1 are the direction numbers the logic uses, as ShowFields compares them
    // directly.
    m_direction->addButton(new QRadioButton(QStringLiteral("行毎に印刷"), dir), 0);
    m_direction->addButton(new QRadioButton(QStringLiteral("列毎に印刷"), dir), 1);
    dl->addWidget(m_direction->button(0));
    dl->addWidget(m_direction->button(1));
    top->addWidget(dir);
    AddOkCancel(this, top, QStringLiteral("ｷｬﾝｾﾙ"), true);

    connect(m_colUp, &QToolButton::clicked, this, [this] { Spin(true, 1); });
    connect(m_colDown, &QToolButton::clicked, this, [this] { Spin(true, -1); });
    connect(m_rowUp, &QToolButton::clicked, this, [this] { Spin(false, 1); });
    connect(m_rowDown, &QToolButton::clicked, this, [this] { Spin(false, -1); });
    // textEdited comes only from the user's typing, not from setText, so ShowFields can rewrite
    // the edits here without calling this handler again. When a field does not hold an integer
    // nothing is refreshed, which lets the user clear a field and type a new number.
    connect(m_cols, &QLineEdit::textEdited, this, [this] {
        if (ReadFields()) {
            m_logic.EditColumns(m_logic.columns());
            ShowFields();
        }
    });
    connect(m_rows, &QLineEdit::textEdited, this, [this] {
        if (ReadFields()) {
            // ReadFields has already stored the typed count; passing it to EditRows lets the logic
            // react to it as an edit of the rows.
            m_logic.EditRows(m_logic.rows());
            ShowFields();
        }
    });
    connect(m_direction, &QButtonGroup::idClicked, this, [this](int id) {
        // What was just typed in the other fields stays.
        ReadFields();
        m_logic.ChooseDirection(id);
        ShowFields();
    });
    ShowFields();
}

void CSeelTypePropDlg::LoadSettings(const LayoutSettings &layout, int xshift, int yshift)
{
    // Kept for accept, because the logic's Check needs the same shifts as the loading.
    m_xshift = xshift;
    m_yshift = yshift;
    m_logic.LoadSettings(layout, xshift, yshift);
    ShowFields();
}

// Lets accept find the edit for a refused field; an id outside these six gives nullptr.
QLineEdit *CSeelTypePropDlg::edit(int field) const
{
    switch (field) {
    case StickerTypeLogic::Columns: return m_cols;
    case StickerTypeLogic::Rows: return m_rows;
    case StickerTypeLogic::Width: return m_width;
    case StickerTypeLogic::Height: return m_height;
    case StickerTypeLogic::HStart: return m_hstart;
    case StickerTypeLogic::VStart: return m_vstart;
    default: return nullptr;
    }
}

// Any field other than Columns gets the arrows of the row count.
QToolButton *CSeelTypePropDlg::spinButton(int field, bool up) const
{
    if (field == StickerTypeLogic::Columns)
        return up ? m_colUp : m_colDown;
    return up ? m_rowUp : m_rowDown;
}

QRadioButton *CSeelTypePropDlg::directionRadio(int d) const
{
    return static_cast<QRadioButton *>(m_direction->button(d));
}

// All or nothing: the six numbers are collected first and handed over together, so a false result
// leaves the logic exactly as it was. The order of the array must match the arguments of
// SetFields.
bool CSeelTypePropDlg::ReadFields()
{
    QLineEdit *const edits[] = {m_cols, m_rows, m_width, m_height, m_hstart, m_vstart};
    int v[6] = {};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        v[i] = edits[i]->text().trimmed().toInt(&ok);
        // A field still being typed (empty or a lone sign) is left alone.
        if (!ok)
            return false;
    }
    m_logic.SetFields(v[0], v[1], v[2], v[3], v[4], v[5]);
    return true;
}

void CSeelTypePropDlg::ShowFields()
{
    // The text is replaced only when it differs, since setText would move the cursor to the end
    // while the user is typing in the middle. A typed "007" does differ from "7" and is rewritten.
    const auto set = [](QLineEdit *e, int v) {
        if (e->text() != QString::number(v))
            e->setText(QString::number(v));
    };
    set(m_cols, m_logic.columns());
    set(m_rows, m_logic.rows());
    set(m_width, m_logic.width());
    set(m_height, m_logic.height());
    set(m_hstart, m_logic.hstart());
    set(m_vstart, m_logic.vstart());
    for (int d = 0; d < 2; ++d) {
        directionRadio(d)->setEnabled(m_logic.directionEnabled());
        // In an exclusive group setChecked(false) does not clear the checked radio; it is the call
        // with true that moves the mark.
        directionRadio(d)->setChecked(m_logic.direction() == d);
    }
}

void CSeelTypePropDlg::Spin(bool columns, int step)
{
    // The result may be ignored: if a field is incomplete, the step starts from the last numbers
    // the logic accepted, and ShowFields replaces the unfinished text.
    ReadFields();
    if (columns)
        m_logic.SpinColumns(step);
    else
        m_logic.SpinRows(step);
    ShowFields();
}

void CSeelTypePropDlg::accept()
{
    // Here an incomplete field cannot be passed over as it is during typing, because the check
    // would then judge older numbers than those on the screen.
    if (!ReadFields()) {
        uicommon::TellUser(this, windowTitle(), QStringLiteral("整数を入力してください。"));
        return;
    }
    if (const Refusal r = m_logic.Check(m_xshift, m_yshift)) {
        ShowRefusal(this, r, edit(r.field));
        return;
    }
    QDialog::accept();
}

// ------------------------------------------------------------- display area

CPrintSizeDlg::CPrintSizeDlg(const PaperSettings &paper, const LayoutSettings &layout,
                             QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(DisplayAreaLogic::Title());
    // Only the logic is filled here; the edits do not exist yet and get their texts from ShowTexts
    // at the end.
    m_logic.Load(paper, layout);
    auto *top = new QVBoxLayout(this);

    top->addWidget(EditPair(this, QStringLiteral("開始位置(単位 0.1 ㍉)"),
                            QStringLiteral("横開始位置"), m_hstart,
                            QStringLiteral("縦開始位置"), m_vstart));
    top->addWidget(EditPair(this, QStringLiteral("印刷領域の大きさ(単位 0.1 ㍉)"),
                            QStringLiteral("横幅"), m_width, QStringLiteral("縦幅"), m_height));

    auto *shape = new QGroupBox(QStringLiteral("ラベル面付"), this);
    auto *sg = new QGridLayout(shape);
    m_shape = new QButtonGroup(this);
    const QString names[] = {QStringLiteral("無し"), QStringLiteral("四角"),
                             QStringLiteral("角丸四角"), QStringLiteral("円/楕円")};
    for (int i = 0; i < 4; ++i) {
        // The id is both the shape number for the logic and the grid row of the radio.
        m_shape->addButton(new QRadioButton(names[i], shape), i);
        sg->addWidget(m_shape->button(i), i, 0);
    }
    m_corner = NumberEdit(shape);
    // Row 2 puts the corner field beside the rounded rectangle, the shape with id 2.
    sg->addWidget(m_corner, 2, 1);
    top->addWidget(shape);

    auto *row = new QHBoxLayout;
    auto *defaults = new QToolButton(this);
    defaults->setText(QStringLiteral("ﾃﾞﾌｫﾙﾄ設定"));
    auto *clear = new QToolButton(this);
    clear->setText(QStringLiteral("クリア"));
    m_defaults = defaults;
    m_clear = clear;
    row->addWidget(defaults);
    row->addWidget(clear);
    row->addStretch();
    top->addLayout(row);
    AddOkCancel(this, top, QStringLiteral("キャンセル"));

    connect(defaults, &QToolButton::clicked, this, [this] {
        // Hands the current texts to the logic first, so that FillDefaults works from what is on
        // the screen and not from older values.
        ReadTexts();
        m_logic.FillDefaults();
        ShowTexts();
    });
    // Unlike the other handlers this one does not read the edits, as their contents are about to
    // be discarded.
    connect(clear, &QToolButton::clicked, this, [this] {
        m_logic.ClearAll();
        ShowTexts();
    });
    connect(m_shape, &QButtonGroup::idClicked, this, [this](int id) {
        ReadTexts();
        m_logic.ChooseShape(id);
        ShowTexts();
    });
    // Width and height are followed on every change so that the shape radios and the corner field
    // are enabled or disabled at once. textChanged also fires for setText, hence the m_showing
    // test: without it, writing a new width in ShowTexts would read the old height text back into
    // the logic before the new height had been shown.
    for (QLineEdit *e : {m_width, m_height}) {
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!m_showing) {
                ReadTexts();
                ShowTexts();
            }
        });
    }
    ShowTexts();
}

QLineEdit *CPrintSizeDlg::edit(int field) const
{
    switch (field) {
    case DisplayAreaLogic::HStart: return m_hstart;
    case DisplayAreaLogic::VStart: return m_vstart;
    case DisplayAreaLogic::Width: return m_width;
    case DisplayAreaLogic::Height: return m_height;
    case DisplayAreaLogic::Corner: return m_corner;
    default: return nullptr;
    }
}

QRadioButton *CPrintSizeDlg::shapeRadio(int shape) const
{
    return static_cast<QRadioButton *>(m_shape->button(shape));
}

// Passes the texts on unconverted, so empty or unfinished input reaches the logic too.
void CPrintSizeDlg::ReadTexts()
{
    m_logic.SetTexts(m_hstart->text(), m_vstart->text(), m_width->text(), m_height->text(),
                     m_corner->text());
}

void CPrintSizeDlg::ShowTexts()
{
    // Must be set before the first setText and cleared after the last one, as it keeps the width
    // and height handlers quiet in between.
    m_showing = true;
    const auto set = [](QLineEdit *e, const QString &t) {
        // Leaving an equal text alone keeps the cursor where the user is typing.
        if (e->text() != t)
            e->setText(t);
    };
    set(m_hstart, m_logic.hstart());
    set(m_vstart, m_logic.vstart());
    set(m_width, m_logic.width());
    set(m_height, m_logic.height());
    set(m_corner, m_logic.corner());
    for (int i = 0; i < 4; ++i) {
        shapeRadio(i)->setEnabled(m_logic.shapesEnabled());
        shapeRadio(i)->setChecked(m_logic.shape() == i);
    }
    m_corner->setEnabled(m_logic.cornerEnabled());
    m_showing = false;
}

void CPrintSizeDlg::accept()
{
    // There is no integer test before the check as in the sticker dialog; the logic has the raw
    // texts and reports a bad one as a Refusal, whose field then selects the edit to focus.
    ReadTexts();
    if (const Refusal r = m_logic.Check()) {
        ShowRefusal(this, r, edit(r.field));
        return;
    }
    QDialog::accept();
}

} // namespace rundialogs
