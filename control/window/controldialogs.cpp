#include "control/window/controldialogs.h"

#include "control/window/printdialogs.h"
#include "output/print/printersystem.h"
#include "platform/launch.h"
#include "ui/pdf/pdfdialogs.h"
#include "ui/common/margendialog.h"

#include <QFileDialog>
#include <QMessageBox>

void WidgetDialogs::ShowMessage(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, QString(), text, QMessageBox::Ok);
}

void WidgetDialogs::EditPrintOffsets(QWidget *parent, const QString &formName,
                                     const QString &printer)
{
    const PrinterSystem &printers = SystemPrinters();
    const QString current = printer.isEmpty() ? printers.defaultPrinterName() : printer;
    CMargen dialog(printers.printerNames(), current, formName, parent);
    dialog.exec();
}

QString WidgetDialogs::AskArchivePassword(QWidget *parent)
{
    CFilePassword dialog(parent);
    return dialog.exec() == QDialog::Accepted ? dialog.password() : QString();
}

void WidgetDialogs::ShowErrorList(QWidget *parent, const QString &text)
{
    CErrLiatDlg dialog(text, parent);
    dialog.exec();
}

int WidgetDialogs::ShowAbout(QWidget *parent, const AboutTexts &texts, int textCode,
                             bool pdfButton, bool plain)
{
    CAboutDlg dialog(texts, textCode, pdfButton && !plain, parent, plain);
    return dialog.exec() == QDialog::Accepted ? dialog.textCode() : textCode;
}

int WidgetDialogs::ChooseFile(QWidget *parent, const QStringList &names)
{
    CEasyFileSelectDlg dialog(names, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.chosen() : -1;
}

WidgetDialogs::WidgetDialogs() = default;
WidgetDialogs::~WidgetDialogs() = default;

bool WidgetDialogs::AskPrintPassword(QWidget *parent,
                                     const std::function<bool(const QString &)> &check)
{
    CPathWordDlg dialog(check, parent);
    return dialog.exec() == QDialog::Accepted;
}

int WidgetDialogs::ChooseReports(QWidget *parent)
{
    CSelectAll dialog(parent);
    return dialog.exec();
}

bool WidgetDialogs::EditPrintJob(QWidget *parent, PrintDialogRequest &request)
{
    CPrintDlg dialog(SystemPrinters(), request, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    request = dialog.Request();
    return true;
}

void WidgetDialogs::StartPrintProgress(QWidget *parent, int last, int first)
{
    if (!m_progress)
        m_progress = new CPrintProgress(parent);
    // Centred over the control's window.
    if (QWidget *over = parent ? parent->window() : nullptr) {
        m_progress->adjustSize();
        m_progress->move(over->geometry().center() - m_progress->rect().center());
    }
    m_progress->Reset();
    m_progress->Start(last, first);
    m_progress->show();
}

void WidgetDialogs::StepPrintProgress(int page)
{
    if (m_progress)
        m_progress->Step(page);
}

void WidgetDialogs::HidePrintProgress()
{
    if (m_progress)
        m_progress->hide();
}

int WidgetDialogs::ShowOutput(QWidget *parent, const FileOutButtons &buttons,
                              const StickerChoice &sheet)
{
    CFileOutDlg dialog(buttons, sheet, parent);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return dialog.excelRequested() ? kOutputExcelRequested : dialog.chosenStart();
}

int WidgetDialogs::ChooseCsvData(QWidget *parent)
{
    COutCsvSelsct dialog(parent);
    return dialog.exec() == QDialog::Accepted ? dialog.chosen() : -1;
}

QString WidgetDialogs::AskSavePath(QWidget *parent, const SaveRequest &request)
{
    // The platform's dialog asks before an existing file is replaced; the
    // process's current folder is left as it is.
    QFileDialog dialog(parent, QString(), request.proposed, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.suffix);
    if (!request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool WidgetDialogs::EditPdfPrint(QWidget *parent, PDFPROPINFO &info, const QString &paperText)
{
    CPDFPrintDlg dialog(parent);
    dialog.SetSettings(info, paperText);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetSettings(&info);
    return true;
}

int WidgetDialogs::AskYesNoCancel(QWidget *parent, const QString &text)
{
    const auto answer = QMessageBox::question(parent, OverwriteQuestionTitle(), text,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return answer == QMessageBox::Yes ? 1 : answer == QMessageBox::No ? 0 : -1;
}

void WidgetDialogs::OpenWrittenFile(const QString &path)
{
    platform::openWithDefaultHandler(path);
}

bool WidgetDialogs::EditExcelOutput(QWidget *parent, EXCELRUNINFO &record, int layoutMode,
                                    int restriction, bool chart, const QString &paperText)
{
    CExcelPrintDlg dialog(parent);
    dialog.askSavePath = [this, &dialog](const QString &proposed) {
        SaveRequest request;
        request.proposed = proposed;
        request.filter = SaveRequest::ExcelFilter(false);
        request.suffix = QStringLiteral("xlsx");
        return AskSavePath(&dialog, request);
    };
    dialog.SetSettings(record, layoutMode, restriction, chart, paperText);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetSettings(&record);
    return true;
}
