/*
 * Shows two settings dialogs as widgets over logic objects that each dialog holds by value, so a
 * caller's data stays as it was until it reads the result back. In the even spacing dialog a radio
 * click stores the arrangement and then draws the hint, the caption and the length box's state
 * from the logic. In the grid dialog text travels both ways: the fields are copied into the logic
 * before a unit switch or an OK, and copied back after a switch that succeeds. A refusal from the
 * logic leaves the dialog open with a message.
 */
#include "designer/view/arrangedialogs.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace designer {

namespace {

QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    // accept is virtual, so this connection reaches CSectionPropDlg::accept with its validation,
    // while the even spacing dialog closes straight away.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// ---------------------------------------------------------------- even spacing

CKintouHaitiDlg::CKintouHaitiDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dialog%1").arg(kDialogId));
    setWindowTitle(EvenSpacingLogic::Title());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(EvenSpacingLogic::Heading(), this));
    auto *group = new QButtonGroup(this);
    // The button's id in the group is its arrangement code, 0 to 3, so idClicked can pass its
    // argument to choose unchanged.
    for (int i = 0; i < 4; ++i) {
        m_choices[i] = new QRadioButton(EvenSpacingLogic::ArrangementText(i), this);
        group->addButton(m_choices[i], i);
        layout->addWidget(m_choices[i]);
    }
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("hint"));
    layout->addWidget(m_hint);
    auto *row = new QHBoxLayout;
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_length = new QSpinBox(this);
    m_length->setObjectName(QStringLiteral("length"));
    // A QSpinBox stops at 99 unless its range is set, so longer lengths need this call.
    m_length->setRange(0, 99999);
    row->addWidget(m_caption);
    row->addWidget(m_length);
    row->addWidget(new QLabel(EvenSpacingLogic::UnitText(), this));
    layout->addLayout(row);
    layout->addWidget(okCancel(this));
    connect(group, &QButtonGroup::idClicked, this, &CKintouHaitiDlg::choose);
    // Checking a button from code emits no idClicked, so choose is called by hand to set up the
    // first state. It must come after the hint, caption and length widgets exist, since it writes
    // to all three.
    m_choices[0]->setChecked(true);
    choose(0);
}

void CKintouHaitiDlg::choose(int arrangement)
{
    m_logic.arrangement = arrangement;
    m_length->setEnabled(m_logic.LengthEnabled());
    m_hint->setText(m_logic.Hint());
    m_caption->setText(m_logic.Caption());
}

// The spin box is read only here, as m_logic does not follow it while the user types. The value
// comes along even when the chosen arrangement has the box disabled.
EvenSpacingLogic CKintouHaitiDlg::values() const
{
    EvenSpacingLogic logic = m_logic;
    logic.length = m_length->value();
    return logic;
}

// ---------------------------------------------------------------- grid settings

CSectionPropDlg::CSectionPropDlg(const GridSettingsLogic &logic, QWidget *parent)
    : QDialog(parent), m_logic(logic)
{
    setObjectName(QStringLiteral("dialog%1").arg(kDialogId));
    setWindowTitle(QStringLiteral("格子表示設定"));
    auto *layout = new QVBoxLayout(this);
    auto *cells = new QGroupBox(QStringLiteral("格子マス設定"), this);
    auto *cellForm = new QFormLayout(cells);
    auto *start = new QGroupBox(QStringLiteral("格子開始位置"), this);
    auto *startForm = new QFormLayout(start);
    // Stores each edit under its Field value. takeFields and showFields walk all four slots
    // without a null check, so every slot must be filled before either of them runs.
    auto addField = [this](QFormLayout *form, GridSettingsLogic::Field which, const char16_t *label,
                           const char *name) {
        m_fields[which] = new QLineEdit(this);
        m_fields[which]->setObjectName(QString::fromLatin1(name));
        form->addRow(QString::fromUtf16(label), m_fields[which]);
    };
    addField(cellForm, GridSettingsLogic::PitchX, u"幅", "pitchX");
    addField(cellForm, GridSettingsLogic::PitchY, u"高さ", "pitchY");
    auto *units = new QHBoxLayout;
    m_units[0] = new QRadioButton(QStringLiteral("ミリ"), this);
    m_units[1] = new QRadioButton(QStringLiteral("インチ (0.1ｲﾝﾁ)"), this);
    units->addWidget(m_units[0]);
    units->addWidget(m_units[1]);
    cellForm->addRow(units);
    addField(startForm, GridSettingsLogic::StartY, u"トップマージン", "startY");
    addField(startForm, GridSettingsLogic::StartX, u"レフトマージン", "startX");
    layout->addWidget(cells);
    layout->addWidget(start);
    layout->addWidget(okCancel(this));
    // Unit() serves as an index into the two buttons, so it has to be 0 or 1. The check is set
    // from code and emits no clicked, so opening the dialog converts nothing.
    m_units[m_logic.Unit()]->setChecked(true);
    for (int unit = 0; unit < 2; ++unit)
        connect(m_units[unit], &QRadioButton::clicked, this, [this, unit] { chooseUnit(unit); });
    showFields();
}

void CSectionPropDlg::takeFields()
{
    for (int i = 0; i < 4; ++i)
        m_logic.text[i] = m_fields[i]->text();
}

void CSectionPropDlg::showFields()
{
    for (int i = 0; i < 4; ++i)
        m_fields[i]->setText(m_logic.text[i]);
}

void CSectionPropDlg::report(const QString &text)
{
    if (messageShown)
        messageShown(text);
    else
        QMessageBox::warning(this, windowTitle(), text);
}

// The radio button has already moved when clicked arrives. On a refusal the check goes back to the
// unit the logic reports, and the fields are not rewritten, so the user's text stays there to be
// corrected.
void CSectionPropDlg::chooseUnit(int unit)
{
    // The logic must see what is typed now; without this step showFields would overwrite fresh
    // input with text from an earlier state.
    takeFields();
    QString message;
    if (!m_logic.SwitchUnit(unit, &message)) {
        m_units[m_logic.Unit()]->setChecked(true);
        report(message);
        return;
    }
    showFields();
}

// The dialog closes only through the base call at the end. After a refusal m_logic already holds
// the rejected text, so logic() is meaningful only once the dialog was accepted.
void CSectionPropDlg::accept()
{
    takeFields();
    QString message;
    if (!m_logic.Validate(&message)) {
        report(message);
        return;
    }
    QDialog::accept();
}

} // namespace designer
