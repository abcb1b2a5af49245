/*
 * Keeps the rules for inserting, moving and deleting table columns in small logic types, and puts
 * dialogs on top that share one kind of spin box. An arrow step or a typed value goes from
 * ColumnSpin through a callback into the logic, and refresh then writes the logic's value back
 * into the box; typing in the move dialog skips that write-back. The logic therefore holds the
 * valid numbers and the box displays them. Insert and delete refuse a bad value as it is typed,
 * while the move dialog checks when OK is pressed.
 */
#include "ui/table/columndialogs.h"

#include "ui/common/messageasker.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace columndialogs {

namespace {
const QString kAtLeastOne = QStringLiteral("挿入数は１以上を指定してください。");
}

// Returns an empty string when the value is taken; a refusal leaves the old position. With 5
// columns, mode 0 accepts 1 to 6, where 6 is the place after the last column, and mode 1 accepts 1
// to 5.
QString InsertColumns::SetPosition(int value)
{
    if (value <= 0)
        return kAtLeastOne;
    if (mode == 0 && value > columnCount + 1)
        return QStringLiteral("挿入カラムはカラム数＋１までしか指定できません。");
    if (mode == 1 && value > columnCount)
        return QStringLiteral("挿入タイトルカラムはカラム数までしか指定できません。");
    position = value;
    return {};
}

// Has no upper limit of its own; the largest count comes from the range of the spin box.
QString InsertColumns::SetCount(int value)
{
    if (value <= 0)
        return kAtLeastOne;
    count = value;
    return {};
}

// Goes through SetPosition so that the mode's limit applies. In mode 1 the place after the last
// column is over the limit, so the message comes back and the position stays.
QString InsertColumns::End() { return SetPosition(columnCount + 1); }

// The delta is subtracted because up arrives as -1: from position 3, -1 gives 4 and 1 gives 2.
void InsertColumns::StepPosition(int delta)
{
    const int value = std::max(1, position - delta);
    // A step past the limit is dropped without a message, unlike a typed value.
    if (value <= PositionLimit())
        position = value;
}

void InsertColumns::StepCount(int delta) { count = std::max(1, count - delta); }

void MoveColumn::End() { destination = columnCount; }

// Stops at 1 below and ignores a step that would pass the last column.
void MoveColumn::StepSource(int delta)
{
    const int value = std::max(1, source - delta);
    if (value <= columnCount)
        source = value;
}

void MoveColumn::StepDestination(int delta)
{
    const int value = std::max(1, destination - delta);
    if (value <= columnCount)
        destination = value;
}

// Tests only the upper limit; the dialog's spin boxes start at 1, so smaller values cannot be
// entered there. The source is tested first and its message wins.
QString MoveColumn::Check() const
{
    if (source > columnCount)
        return QStringLiteral("移動元列が大きすぎます。");
    if (destination > columnCount)
        return QStringLiteral("移動先列が大きすぎます");
    return {};
}

// Returns an empty string when the value is taken, otherwise a message, with the column left
// unchanged.
QString DeleteColumn::SetColumn(int value)
{
    if (value > columnCount)
        return QStringLiteral("カラム数より大きいカラムは削除できません。");
    if (value <= 0)
        return QStringLiteral("削除カラムは１以上を指定してください。");
    column = value;
    return {};
}

// std::clamp needs its low bound not above its high one, so a table with no columns still uses 1
// as the upper bound.
void DeleteColumn::Step(int delta) { column = std::clamp(column - delta, 1, std::max(1, columnCount)); }

} // namespace columndialogs

// Arrows give their step to `stepped` (as the window system's delta: up is
// -1); a typed value goes to `typed`. The shown value is the logic's.
class ColumnSpin : public QSpinBox {
public:
    ColumnSpin(int minimum, int maximum, QWidget *parent) : QSpinBox(parent)
    {
        setRange(minimum, maximum);
        // valueChanged also fires when the program sets the value. The flag keeps those changes
        // from coming back as typed input, which would run the checks again and could show a
        // message.
        connect(this, &QSpinBox::valueChanged, this, [this](int value) {
            if (!m_showing && typed)
                typed(value);
        });
    }
    // Replaces the built-in stepping: the box does not change its own value here, it waits for the
    // logic to decide and for showValue. Qt gives +1 for up, so the sign is turned.
    void stepBy(int steps) override
    {
        if (stepped)
            stepped(-steps);
    }
    void showValue(int value)
    {
        // The signal is sent during setValue, so the flag has to be set before the call and
        // cleared after it.
        m_showing = true;
        setValue(value);
        m_showing = false;
    }
    std::function<void(int)> stepped;
    std::function<void(int)> typed;

protected:
    // Both arrows stay active even at the ends of the box's range, since the logic decides whether
    // a step counts.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    bool m_showing = false;
};

namespace {

QDialogButtonBox *standardButtons(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    // The help button is shown but disabled, as nothing is connected to it.
    buttons->addButton(QStringLiteral("ヘルプ"), QDialogButtonBox::HelpRole)->setEnabled(false);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// ---------------------------------------------------------------- 列挿入

CInsColmDlg::CInsColmDlg(int columnCount, int mode, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("列挿入"));
    m_logic.columnCount = columnCount;
    m_logic.mode = mode;
    // The range is wider than the valid positions on purpose of the checks: 0 or a negative number
    // must reach SetPosition to get its message, instead of being blocked by the box.
    m_position = new ColumnSpin(-99, 999, this);
    m_position->setObjectName(QStringLiteral("1022"));
    m_count = new ColumnSpin(-99, 999, this);
    m_count->setObjectName(QStringLiteral("1031"));
    auto *end = new QPushButton(QStringLiteral("末尾"), this);
    end->setObjectName(QStringLiteral("1399"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("挿入場所"), m_position);
    form->addRow(QStringLiteral("挿入数"), m_count);
    form->addRow(QString(), end);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(standardButtons(this));
    // refresh runs after a refusal too and puts the last accepted position back into the box.
    m_position->typed = [this](int value) {
        const QString message = m_logic.SetPosition(value);
        if (!message.isEmpty())
            uicommon::TellUser(this, windowTitle(), message);
        refresh();
    };
    m_count->typed = [this](int value) {
        const QString message = m_logic.SetCount(value);
        if (!message.isEmpty())
            uicommon::TellUser(this, windowTitle(), message);
        refresh();
    };
    // Steps need no message, because the logic limits them itself; refresh is what makes the box
    // show the new number.
    m_position->stepped = [this](int delta) {
        m_logic.StepPosition(delta);
        refresh();
    };
    m_count->stepped = [this](int delta) {
        m_logic.StepCount(delta);
        refresh();
    };
    connect(end, &QPushButton::clicked, this, &CInsColmDlg::OnEnd);
    // The callbacks do not run for this first display, as showValue suppresses them.
    refresh();
}

QSpinBox *CInsColmDlg::positionSpin() const { return m_position; }
QSpinBox *CInsColmDlg::countSpin() const { return m_count; }

void CInsColmDlg::OnEnd()
{
    const QString message = m_logic.End();
    if (!message.isEmpty())
        uicommon::TellUser(this, windowTitle(), message);
    refresh();
}

void CInsColmDlg::refresh()
{
    m_position->showValue(m_logic.position);
    m_count->showValue(m_logic.count);
}

// ---------------------------------------------------------------- 列移動

CRemoveColm::CRemoveColm(int columnCount, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("列移動"));
    m_logic.columnCount = columnCount;
    m_source = new ColumnSpin(1, 100, this);
    m_source->setObjectName(QStringLiteral("1669"));
    m_destination = new ColumnSpin(1, 100, this);
    m_destination->setObjectName(QStringLiteral("1670"));
    auto *end = new QPushButton(QStringLiteral("末尾"), this);
    end->setObjectName(QStringLiteral("1399"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("移動元カラム"), m_source);
    form->addRow(QStringLiteral("移動先カラム"), m_destination);
    form->addRow(QString(), end);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(standardButtons(this));
    // Typed values are checked on OK, as the field exchange does.
    m_source->typed = [this](int value) { m_logic.source = value; };
    // No refresh here: the box already shows the typed number, and a column that is too large
    // stays visible until accept reports it.
    m_destination->typed = [this](int value) { m_logic.destination = value; };
    m_source->stepped = [this](int delta) {
        m_logic.StepSource(delta);
        refresh();
    };
    m_destination->stepped = [this](int delta) {
        m_logic.StepDestination(delta);
        refresh();
    };
    connect(end, &QPushButton::clicked, this, &CRemoveColm::OnEnd);
    refresh();
}

QSpinBox *CRemoveColm::sourceSpin() const { return m_source; }
QSpinBox *CRemoveColm::destinationSpin() const { return m_destination; }

void CRemoveColm::OnEnd()
{
    m_logic.End();
    refresh();
}

// On a refusal the dialog stays open with the entered numbers. QDialog::accept closes it only
// after both columns pass.
void CRemoveColm::accept()
{
    const QString message = m_logic.Check();
    if (!message.isEmpty()) {
        uicommon::TellUser(this, windowTitle(), message);
        return;
    }
    QDialog::accept();
}

void CRemoveColm::refresh()
{
    m_source->showValue(m_logic.source);
    m_destination->showValue(m_logic.destination);
}

// ---------------------------------------------------------------- 列の削除

CDelColmDlg::CDelColmDlg(int columnCount, int column, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("列の削除"));
    m_logic.columnCount = columnCount;
    // Brings the caller's column into range before it is shown: column 9 of 5 starts at 5, and 0
    // starts at 1.
    m_logic.column = std::clamp(column, 1, std::max(1, columnCount));
    m_column = new ColumnSpin(-99, 999, this);
    m_column->setObjectName(QStringLiteral("1022"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("削除場所"), m_column);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(standardButtons(this));
    // A refused number is replaced by the last valid column, so accept needs no check of its own
    // here.
    m_column->typed = [this](int value) {
        const QString message = m_logic.SetColumn(value);
        if (!message.isEmpty())
            uicommon::TellUser(this, windowTitle(), message);
        refresh();
    };
    m_column->stepped = [this](int delta) {
        m_logic.Step(delta);
        refresh();
    };
    refresh();
}

QSpinBox *CDelColmDlg::columnSpin() const { return m_column; }

void CDelColmDlg::refresh() { m_column->showValue(m_logic.column); }
