#pragma once
// The version warning (dialog 226) for a form made by an older editor: after
// the form is read it offers "do not show again"; before it is saved (cancel
// mode) it offers OK and Cancel, and Cancel stops the save.

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace designer {

class CWoringDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 226;

    explicit CWoringDlg(QWidget *parent = nullptr);

    void setCancelMode(bool on);
    bool cancelMode() const { return m_cancelMode; }
    bool dontShowAgain() const;

    QCheckBox *checkBox() const { return m_check; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QCheckBox *m_check;
    QPushButton *m_cancel;
    bool m_cancelMode = false;
};

} // namespace designer
