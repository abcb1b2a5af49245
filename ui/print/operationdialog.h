#pragma once
// The operation-settings dialog ("運用ツール設定"): print lock password, data
// edits in the look-up screen, cache, copies, duplex, printer and tray, spool
// splitting and the selection lock password. Its logic is
// OperationDialogLogic's; this window binds the fields. A password edit with
// a password set stays read-only until the prompt titled "パスワード変更"
// was answered with the current password.

#include "ui/print/operationlogic.h"

#include <QDialog>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTimer;

namespace printdialogs {

class LogicSpin;

class CPrintIdDlg : public QDialog
{
public:
    CPrintIdDlg(const OperationValues &values, const PrinterSystem &printers,
                QWidget *parent = nullptr);

    OperationDialogLogic &logic() { return m_logic; }
    OperationValues result() const { return m_logic.Result(); }

    QLineEdit *passwordEdit(OperationDialogLogic::Password which) const { return m_password[which]; }
    QComboBox *printerList() const { return m_printer; }
    QComboBox *trayList() const { return m_tray; }
    QLineEdit *copiesEdit() const { return m_copies; }
    LogicSpin *copiesSpin() const { return m_copiesSpin; }
    QCheckBox *dataEditsCheck() const { return m_dataEdits; }
    QTimer *absentPrinterTimer() const { return m_timer; }

    // Tests answer the password prompt: the typed text, or nothing for Cancel.
    std::function<std::optional<QString>()> askPassword;

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTrays();
    void tell(const QString &text);
    void askToChange(OperationDialogLogic::Password which);

    OperationDialogLogic m_logic;
    QLineEdit *m_password[2] = {};
    QCheckBox *m_dataEdits = nullptr;
    QCheckBox *m_cache = nullptr;
    QLineEdit *m_copies = nullptr;
    LogicSpin *m_copiesSpin = nullptr;
    QButtonGroup *m_duplex = nullptr;
    QComboBox *m_printer = nullptr;
    QComboBox *m_tray = nullptr;
    QWidget *m_trayLabel = nullptr;
    QCheckBox *m_spool = nullptr;
    QTimer *m_timer = nullptr;
    bool m_asking = false;
};

} // namespace printdialogs
