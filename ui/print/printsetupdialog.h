#pragma once
// The print set-up ("ﾌﾟﾘﾝﾀの設定"): the printer with its status, the paper,
// the paper source and the orientation of the prints that follow. Its logic
// is PrintSetupLogic's; this window binds the fields, each named for tests
// and hosts ("printerName", "paperSize", "paperSource", "portrait",
// "landscape", the status texts "status", "type", "place", "comment").

#include "ui/print/printsetuplogic.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QRadioButton;

namespace printdialogs {

class CPrintSetupDlg : public QDialog
{
public:
    CPrintSetupDlg(const PrinterDefaults &job, QWidget *parent = nullptr);

    PrintSetupLogic &logic() { return m_logic; }
    const PrintSetupChoice &Result() const { return m_logic.Result(); }

    // How the dialog tells a printer that cannot be chosen (a message box by
    // default; tests read it).
    std::function<void(const QString &text)> tell;

private:
    void showPrinter();

    PrintSetupLogic m_logic;
    QComboBox *m_printer = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_place = nullptr;
    QLabel *m_comment = nullptr;
    QComboBox *m_paper = nullptr;
    QComboBox *m_source = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
};

} // namespace printdialogs
