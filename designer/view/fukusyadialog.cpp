/*
 * Lays out the duplicate settings in a Qt dialog and moves them between the widgets and m_logic.
 * The constructor creates the widgets and ends with showLogic, which fills them from the logic.
 * After that the user's edits live in the widgets alone. OK writes them back through takeFields
 * and values, while the reset button changes the logic first and then refills the widgets, so
 * logic() shows edited fields only after OK.
 */
#include "designer/view/fukusyadialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace designer {

// m_logic is built in the initialiser list because the body already asks it which fields to enable
// and show.
CFukusya::CFukusya(const DuplicateValues &last, int selectionCount, bool textFieldSelected,
                   QWidget *parent)
    : QDialog(parent), m_logic(last, selectionCount, textFieldSelected)
{
    setObjectName(QStringLiteral("dialog%1").arg(kDialogId));
    setWindowTitle(DuplicateDialogLogic::Title());
    auto *layout = new QVBoxLayout(this);

    // Radio buttons are exclusive within their parent, so the two group boxes keep direction and
    // step method independent.
    auto *direction = new QGroupBox(this);
    auto *directionRow = new QHBoxLayout(direction);
    m_down = new QRadioButton(QStringLiteral("下に"), direction);
    m_right = new QRadioButton(QStringLiteral("右に"), direction);
    directionRow->addWidget(m_down);
    directionRow->addWidget(m_right);
    layout->addWidget(direction);

    auto *method = new QGroupBox(this);
    auto *methodRow = new QVBoxLayout(method);
    // "自動" belongs to the group but is never offered.
    m_auto = new QRadioButton(QStringLiteral("自動"), method);
    // Hidden, but still checkable from code, so method 0 can be held with neither visible button
    // checked.
    m_auto->hide();
    m_area = new QRadioButton(QStringLiteral("領域指定"), method);
    m_largest = new QRadioButton(QStringLiteral("項目の最大値（幅,高）"), method);
    methodRow->addWidget(m_area);
    methodRow->addWidget(m_largest);
    m_area->setEnabled(m_logic.StepMethodEnabled());
    m_largest->setEnabled(m_logic.StepMethodEnabled());
    layout->addWidget(method);

    auto *numbers = new QFormLayout;
    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("copies"));
    m_copies->setRange(DuplicateDialogLogic::kMinCopies, DuplicateDialogLogic::kMaxCopies);
    numbers->addRow(QStringLiteral("複写個数"), m_copies);
    m_offset = new QSpinBox(this);
    m_offset->setObjectName(QStringLiteral("offset"));
    m_offset->setRange(0, DuplicateDialogLogic::kMaxOffset);
    m_offset->setSuffix(QStringLiteral(" (0.1mm)"));
    numbers->addRow(QStringLiteral("オフセット"), m_offset);
    layout->addLayout(numbers);

    m_textLink = new QCheckBox(QStringLiteral("テキストのリンク情報もコピーする"), this);
    m_textLink->setVisible(m_logic.TextLinkVisible());
    layout->addWidget(m_textLink);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *defaults = buttons->addButton(QStringLiteral("初期値"),
                                               QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("defaults"));
    // A button in the reset role emits neither accepted nor rejected, so the dialog stays open.
    connect(defaults, &QPushButton::clicked, this, [this] {
        m_logic.ResetToDefaults();
        showLogic();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        takeFields();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    showLogic();
}

void CFukusya::showLogic()
{
    const DuplicateValues &v = m_logic.Values();
    (v.direction == 1 ? m_right : m_down)->setChecked(true);
    QRadioButton *methods[] = {m_auto, m_area, m_largest};
    // Method 0 checks the hidden button. A value outside 0 to 2, such as 5, falls back to index 1,
    // the area button, and values() then returns 1.
    methods[v.stepMethod >= 0 && v.stepMethod <= 2 ? v.stepMethod : 1]->setChecked(true);
    // A remembered value outside the spins' range shows at their nearest end.
    m_copies->setValue(v.copies);
    m_offset->setValue(v.offset);
    m_textLink->setChecked(v.textLink != 0);
}

void CFukusya::takeFields()
{
    m_logic.Values() = values();
}

DuplicateValues CFukusya::values() const
{
    DuplicateValues v = m_logic.Values();
    v.direction = m_right->isChecked() ? 1 : 0;
    // With the hidden button checked neither test holds, and v keeps the method it copied from the
    // logic.
    if (m_area->isChecked())
        v.stepMethod = 1;
    else if (m_largest->isChecked())
        v.stepMethod = 2;
    v.copies = m_copies->value();
    v.offset = m_offset->value();
    v.textLink = m_textLink->isChecked() ? 1 : 0;
    return v;
}

} // namespace designer
