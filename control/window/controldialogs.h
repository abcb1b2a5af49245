#pragma once
// Every dialog and message box of the control's window goes through one
// interface that the host supplies: a desktop host shows real dialogs, a web
// host its own, and tests script the answers.

#include "control/window/exceldialog.h"
#include "control/window/infodialogs.h"
#include "control/window/outputdialog.h"
#include "control/window/printdialogs.h"

#include <QPointer>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

// What a save dialog offers: the proposed file, the filter ("PDF Files
// (*.pdf);;All Files (*.*)") and the suffix a name without one receives.
struct SaveRequest {
    QString proposed;
    QString filter;
    QString suffix;
    // The dialog asks before a file is replaced (off where the caller asks
    // its own question).
    bool confirmOverwrite = true;

    // The filter of a workbook, macro-enabled (xlsm) or not, as the
    // control's save dialogs have always named it.
    static QString ExcelFilter(bool macro)
    {
        return macro ? QStringLiteral("EXCEL Files (*.xlsm);;All Files (*.*)")
                     : QStringLiteral("EXCEL Files (*.xlsx);;All Files (*.*)");
    }
    static QString PdfFilter() { return QStringLiteral("PDF Files (*.pdf);;All Files (*.*)"); }
    // Upper case as named; the dialog lists csv files of either case.
    static QString CsvFilter() { return QStringLiteral("(*.CSV)"); }
};
struct PDFPROPINFO;

class ControlDialogs
{
public:
    virtual ~ControlDialogs() = default;
    // A message box with an OK button showing the control's exact text.
    virtual void ShowMessage(QWidget *parent, const QString &text) = 0;
    // The print-offset dialog for the form `formName` (no folder, no
    // extension) and the form's printer ("@PrintDevice", may be empty).
    virtual void EditPrintOffsets(QWidget *parent, const QString &formName,
                                  const QString &printer) = 0;
    // The archive password; empty when cancelled.
    virtual QString AskArchivePassword(QWidget *parent) = 0;

    // The print button's dialogs. A host without them (an unattended one)
    // answers as a user who cancels: nothing is printed.
    // The print password: each typed text goes to `check` until it says yes
    // (true) or the user cancels (false).
    virtual bool AskPrintPassword(QWidget *parent,
                                  const std::function<bool(const QString &)> &check)
    {
        (void)parent, (void)check;
        return false;
    }
    // The reports of a chain: 1 every report, 7 the report shown, 2 stop.
    virtual int ChooseReports(QWidget *parent)
    {
        (void)parent;
        return 2;
    }
    // The print dialog of a run's first job; false when cancelled.
    virtual bool EditPrintJob(QWidget *parent, PrintDialogRequest &request)
    {
        (void)parent, (void)request;
        return false;
    }
    // The progress of a print run over pages first..last; stepped; hidden.
    virtual void StartPrintProgress(QWidget *parent, int last, int first)
    {
        (void)parent, (void)last, (void)first;
    }
    virtual void StepPrintProgress(int page) { (void)page; }
    virtual void HidePrintProgress() {}

    // The information button's dialogs. The error list of a data file.
    virtual void ShowErrorList(QWidget *parent, const QString &text)
    {
        (void)parent, (void)text;
    }
    // The About box: answers the data text code after it (`textCode` when
    // unchanged); `pdfButton` shows "PDFプロパティ". `plain`: the script's
    // AboutBox, the box as its template stands.
    virtual int ShowAbout(QWidget *parent, const AboutTexts &texts, int textCode,
                          bool pdfButton, bool plain)
    {
        (void)parent, (void)texts, (void)pdfButton, (void)plain;
        return textCode;
    }
    // The output dialog with the buttons offered: the sticker start chosen
    // (from 1), kOutputExcelRequested after "エクセルファイル出力", 0 when
    // neither.
    virtual int ShowOutput(QWidget *parent, const FileOutButtons &buttons,
                           const StickerChoice &sheet)
    {
        (void)parent, (void)buttons, (void)sheet;
        return 0;
    }
    // The output dialog's choice of data for a CSV file of raw lines: 0 the
    // main, 1 the second data, -1 cancelled.
    virtual int ChooseCsvData(QWidget *parent)
    {
        (void)parent;
        return -1;
    }
    // A save dialog offering `request.proposed`: the path chosen, empty when
    // cancelled. An existing file is written over only when the user said so.
    virtual QString AskSavePath(QWidget *parent, const SaveRequest &request)
    {
        (void)parent, (void)request;
        return QString();
    }
    // The PDF print dialog (360) over the stored settings with the paper
    // text; its "プロパティ" edits them. False when cancelled.
    virtual bool EditPdfPrint(QWidget *parent, PDFPROPINFO &info, const QString &paperText)
    {
        (void)parent, (void)info, (void)paperText;
        return false;
    }
    // The Excel output dialog (361) over the run's record: false when cancelled.
    virtual bool EditExcelOutput(QWidget *parent, EXCELRUNINFO &record, int layoutMode,
                                 int restriction, bool chart, const QString &paperText)
    {
        (void)parent, (void)record, (void)layoutMode, (void)restriction, (void)chart,
            (void)paperText;
        return false;
    }
    // The question before a written file is replaced, with Yes, No and
    // Cancel: 1, 0, -1. Its box is captioned OverwriteQuestionTitle().
    static QString OverwriteQuestionTitle() { return QStringLiteral("ファイルの上書き確認"); }
    virtual int AskYesNoCancel(QWidget *parent, const QString &text)
    {
        (void)parent, (void)text;
        return -1;
    }
    // Opens a file the user wrote and named with the desktop's handler.
    virtual void OpenWrittenFile(const QString &path) { (void)path; }
    // One of the files a form name's pattern matched: its index, -1 cancel.
    virtual int ChooseFile(QWidget *parent, const QStringList &names)
    {
        (void)parent, (void)names;
        return -1;
    }

    // A way out for the user of a host whose page opens box after box: the
    // next dialog shown carries a check with `text` (empty: none), and
    // DialogCheckTaken() then tells whether the user ticked it. A host that
    // shows no dialogs has nobody to offer it to: it is never taken.
    virtual void SetDialogCheck(const QString &text) { (void)text; }
    virtual bool DialogCheckTaken() const { return false; }
};

// The desktop's dialogs: message boxes, the print-offset dialog and the
// print button's windows.
class WidgetDialogs : public ControlDialogs
{
public:
    WidgetDialogs();
    ~WidgetDialogs() override;
    void ShowMessage(QWidget *parent, const QString &text) override;
    void EditPrintOffsets(QWidget *parent, const QString &formName,
                          const QString &printer) override;
    QString AskArchivePassword(QWidget *parent) override;
    bool AskPrintPassword(QWidget *parent,
                          const std::function<bool(const QString &)> &check) override;
    int ChooseReports(QWidget *parent) override;
    bool EditPrintJob(QWidget *parent, PrintDialogRequest &request) override;
    void StartPrintProgress(QWidget *parent, int last, int first) override;
    void StepPrintProgress(int page) override;
    void HidePrintProgress() override;
    void ShowErrorList(QWidget *parent, const QString &text) override;
    int ShowAbout(QWidget *parent, const AboutTexts &texts, int textCode, bool pdfButton,
                  bool plain) override;
    int ChooseFile(QWidget *parent, const QStringList &names) override;
    int ShowOutput(QWidget *parent, const FileOutButtons &buttons,
                   const StickerChoice &sheet) override;
    int ChooseCsvData(QWidget *parent) override;
    QString AskSavePath(QWidget *parent, const SaveRequest &request) override;
    bool EditPdfPrint(QWidget *parent, PDFPROPINFO &info, const QString &paperText) override;
    int AskYesNoCancel(QWidget *parent, const QString &text) override;
    bool EditExcelOutput(QWidget *parent, EXCELRUNINFO &record, int layoutMode, int restriction,
                         bool chart, const QString &paperText) override;
    void OpenWrittenFile(const QString &path) override;
    void SetDialogCheck(const QString &text) override;
    bool DialogCheckTaken() const override { return m_checkTaken; }

private:
    // Runs a dialog, with the check asked for by SetDialogCheck below what it
    // shows; the dialog's result.
    int run(QDialog &dialog);

    // Made on the first run, a child of the control's window (gone with it).
    QPointer<CPrintProgress> m_progress;
    QString m_check;
    bool m_checkTaken = false;
};
