#pragma once
// The print button's windows: the print password (206), the report choice
// of a chain (205), the control's print dialog (279) over PrintDialogLogic,
// and the modeless progress window of a run (257). Each keeps its resource
// ids as object names ("id209" ...) so that tests and hosts find the parts.

#include "output/print/printdialoglogic.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPixmap;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

// Dialog 206: collects the print password. OK hands the text to `check`
// (which tells the user of a wrong one); a wrong text empties the entry and
// the dialog stays.
class CPathWordDlg : public QDialog
{
public:
    CPathWordDlg(std::function<bool(const QString &typed)> check, QWidget *parent = nullptr);

    QLineEdit *entry() const { return m_entry; }
    void OnOK();

private:
    std::function<bool(const QString &)> m_check;
    QLineEdit *m_entry = nullptr;
};

// Dialog 205: the reports of a chain. exec() answers 1 every report, 7 the
// report shown, 2 stop.
class CSelectAll : public QDialog
{
public:
    static constexpr int kAll = 1;
    static constexpr int kSelected = 7;
    static constexpr int kStop = 2;

    explicit CSelectAll(QWidget *parent = nullptr);
    // Button 7 ended the dialog.
    bool selectedOnly() const { return result() == kSelected; }
};

// The pictures beside "部単位で印刷" (bitmaps 411 and 280): copies printed
// set by set, or each page as often as copies are asked.
QPixmap CollationPicture(bool collated);

// Dialog 279: the control's print dialog. After exec() returns Accepted,
// result() of the logic holds the printer, settings, range and copies.
class CPrintDlg : public QDialog
{
public:
    CPrintDlg(const PrinterSystem &printers, const PrintDialogRequest &request,
              QWidget *parent = nullptr);
    ~CPrintDlg() override;

    // How the dialog tells and asks (message boxes by default; tests script them).
    std::function<void(const QString &text)> tell;
    std::function<bool(const QString &question)> ask;
    // The printer's property sheet on the working settings (Qt's page set-up
    // dialog by default); true when the user accepted changes.
    std::function<bool(PrintDialogRequest &request)> properties;

    const PrintDialogRequest &Request() const { return m_logic.Result(); }
    PrintDialogLogic &logic() { return m_logic; }

    void OnOK();
    void OnPrinterChosen(const QString &name);
    void OnProperties();
    // Refills every text of the printer and information boxes.
    void RefreshTexts();

private:
    void showRange(bool pages);
    // The picture of copies set by set, or page by page, as the check says.
    void showCollation();

    const PrinterSystem &m_printers;
    PrintDialogLogic m_logic;
    QString m_currentPrinter;
    QComboBox *m_printerBox = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_place = nullptr;
    QLabel *m_comment = nullptr;
    QRadioButton *m_all = nullptr;
    QRadioButton *m_pages = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QLabel *m_fromLabel = nullptr;
    QLabel *m_toLabel = nullptr;
    QSpinBox *m_copies = nullptr;
    QCheckBox *m_collate = nullptr;
    QLabel *m_uncollatedPicture = nullptr;
    QLabel *m_collatedPicture = nullptr;
    QLabel *m_paper = nullptr;
    QLabel *m_orientation = nullptr;
    QLabel *m_source = nullptr;
    QLabel *m_duplex = nullptr;
};

// Dialog 257: the modeless progress of a print run.
class CPrintProgress : public QDialog
{
public:
    explicit CPrintProgress(QWidget *parent = nullptr);

    // Pages first..last to come: range 0..last - first + 1 at position 1.
    void Start(int last, int first);
    // At page `page`: "%d/%d" of the page within the range and the total.
    void Step(int page);
    // Range 0..10, position 0, no text.
    void Reset();

    QProgressBar *bar() const { return m_bar; }
    QLabel *text() const { return m_text; }

private:
    QProgressBar *m_bar = nullptr;
    QLabel *m_text = nullptr;
    int m_nFirst = 1;
    int m_nTotal = 0;
};
