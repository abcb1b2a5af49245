#pragma once
// The canvas's two lock dialogs as widgets: the object lock dialog (which
// kinds of objects cannot be selected) and the masked password prompt of the
// selection lock (ui/common). Their logic lives in engine/edit/lockdialogs.h; these only
// bind the fields.

#include "engine/edit/lockdialogs.h"
#include "ui/common/passworddialog.h"

#include <QDialog>

#include <array>

class QCheckBox;

namespace designer {

class CLockDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CLockDlg(const std::array<int, kKindLockCount> &flags, QWidget *parent = nullptr);

    const LockDlgLogic &logic() const { return m_logic; }
    QCheckBox *kindBox(KindLock kind) const { return m_kinds[size_t(kind)]; }
    QCheckBox *allBox() const { return m_all; }

private:
    // Shows the logic's state in the boxes without feeding it back.
    void showLogic();

    LockDlgLogic m_logic;
    std::array<QCheckBox *, kKindLockCount> m_kinds{};
    QCheckBox *m_all = nullptr;
};

// The password prompt lives in ui/common; the canvas keeps its name.
using uicommon::CPassward;

} // namespace designer
