#pragma once
// The print offsets dialog ("用紙ﾏｰｼﾞﾝ設定"): the printers and the forms with
// their top and left offsets, four edits for the chosen rows, the choice of
// adding the two or taking the form's alone, and delete for a form row. Its
// logic is MarginEditor's; this is the window around it.

#include "output/print/printoffsets.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

class CMargen : public QDialog
{
public:
    CMargen(const QStringList &printers, const QString &currentPrinter,
            const QString &currentForm, QWidget *parent = nullptr);

    // After OK: the current printer's saved offsets.
    PrintOffset savedPrinter() const { return m_editor.savedPrinter; }
    MarginEditor &editor() { return m_editor; }

    void accept() override;

private:
    void fillLists();
    void choosePrinterRow(int row);
    void chooseFormRow(int row);
    void editChanged(bool printer, bool top);
    void showExplanation();
    void deleteFormRow();

    MarginEditor m_editor;
    QTableWidget *m_printerList = nullptr;
    QTableWidget *m_formList = nullptr;
    QLabel *m_printerName = nullptr;
    QLabel *m_formName = nullptr;
    QLineEdit *m_printerTop = nullptr;
    QLineEdit *m_printerLeft = nullptr;
    QLineEdit *m_formTop = nullptr;
    QLineEdit *m_formLeft = nullptr;
    QRadioButton *m_sum = nullptr;
    QRadioButton *m_alone = nullptr;
    QLabel *m_explanation = nullptr;
    int m_printerRow = -1;
    int m_formRow = -1;
    bool m_copying = false;  // a row is being copied into the edits
};
