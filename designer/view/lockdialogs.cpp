/*
 * Binds the check boxes of the object lock dialog to its logic object: a click goes to the logic
 * first, and then all boxes are set again from the logic's state.
 */
#include "designer/view/lockdialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace designer {

namespace {

QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

CLockDlg::CLockDlg(const std::array<int, kKindLockCount> &flags, QWidget *parent)
    : QDialog(parent), m_logic(flags)
{
    setObjectName(QStringLiteral("dialog%1").arg(LockDlgLogic::kDialogId));
    setWindowTitle(LockDlgLogic::Title());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(LockDlgLogic::Note(), this));
    for (int i = 0; i < kKindLockCount; ++i) {
        // The loop index doubles as the KindLock value and as the position in m_kinds.
        const auto kind = KindLock(i);
        auto *box = new QCheckBox(LockDlgLogic::KindCaption(kind), this);
        m_kinds[size_t(i)] = box;
        layout->addWidget(box);
        // clicked is emitted for user clicks but not for setChecked(), so showLogic() cannot call
        // back into the logic. The kind is captured by value because it ends with this pass of the
        // loop.
        connect(box, &QCheckBox::clicked, this, [this, kind](bool checked) {
            m_logic.ClickKind(kind, checked);
            showLogic();
        });
    }
    m_all = new QCheckBox(LockDlgLogic::AllCaption(), this);
    layout->addWidget(m_all);
    connect(m_all, &QCheckBox::clicked, this, [this](bool checked) {
        m_logic.ClickAll(checked);
        showLogic();
    });
    layout->addWidget(okCancel(this));
    showLogic();
}

void CLockDlg::showLogic()
{
    // Every box is refreshed, since one click may change the state of others.
    for (int i = 0; i < kKindLockCount; ++i)
        m_kinds[size_t(i)]->setChecked(m_logic.Kind(KindLock(i)));
    m_all->setChecked(m_logic.All());
}

} // namespace designer
