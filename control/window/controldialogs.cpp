/*
 * Shows the control's questions as modal Qt dialogs: a method builds its dialog on the stack,
 * hands it to run() and turns the result into the interface's answer, with a fixed value for
 * cancel. SetDialogCheck() leaves a text that the next run() uses up, and DialogCheckTaken() then
 * speaks for the dialog that finished last. The print progress stands apart: one window is kept
 * between runs and shown without exec(), so the caller goes on working while it steps it.
 */
#include "control/window/controldialogs.h"

#include "control/window/printdialogs.h"
#include "output/print/printersystem.h"
#include "platform/launch.h"
#include "ui/pdf/pdfdialogs.h"
#include "ui/common/margendialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>

#include <utility>

namespace {

// Puts a check with `text` at the foot of `dialog`, below everything it shows.
QCheckBox *addCheck(QDialog &dialog, const QString &text)
{
    // Made without a parent; each path below hands it to the dialog, which then deletes it.
    auto *check = new QCheckBox(text);
    if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
        box->setCheckBox(check);
        return check;
    }
    // The platform's own file dialog would not show it.
    if (auto *files = qobject_cast<QFileDialog *>(&dialog))
        files->setOption(QFileDialog::DontUseNativeDialog);
    check->setParent(&dialog);
    // rowCount() is the first row past the existing ones: in a grid of 3 rows and 2 columns the
    // check lands in row 3 and spans both columns.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        grid->addWidget(check, grid->rowCount(), 0, 1, qMax(1, grid->columnCount()));
        return check;
    }
    // Only a top-to-bottom box has its foot at the end; in any other direction an added widget
    // would land beside or above the content.
    auto *column = qobject_cast<QBoxLayout *>(dialog.layout());
    if (column && (column->direction() == QBoxLayout::TopToBottom)) {
        column->addWidget(check);
        return check;
    }
    // No column to join: the dialog grows by the check's height.
    dialog.adjustSize();
    check->adjustSize();
    const QSize size = dialog.size();
    check->move(8, size.height());
    // The height limits are lifted first, since a dialog of fixed height would ignore the resize.
    // A 300x200 dialog with a check 20 high becomes 300x228, the check at (8, 200).
    dialog.setMinimumHeight(0);
    dialog.setMaximumHeight(QWIDGETSIZE_MAX);
    dialog.resize(size.width(), size.height() + check->height() + 8);
    return check;
}

} // namespace

void WidgetDialogs::SetDialogCheck(const QString &text)
{
    // A tick from an earlier dialog is forgotten here, so it cannot be read as the answer to this
    // text.
    m_check = text;
    m_checkTaken = false;
}

int WidgetDialogs::run(QDialog &dialog)
{
    // The check goes on this dialog only, not on one opened from it.
    QPointer<QCheckBox> check;
    // The exchange empties m_check before exec(), so a nested run(), such as the save dialog
    // opened from the Excel dialog, finds no text.
    if (!m_check.isEmpty())
        check = addCheck(dialog, std::exchange(m_check, QString()));
    const int result = dialog.exec();
    // Written after exec() returns, so the outer dialog's answer replaces one a nested run()
    // stored. A dialog without a check, or whose check is already destroyed, gives false.
    m_checkTaken = check && check->isChecked();
    return result;
}

void WidgetDialogs::ShowMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok, parent);
    run(box);
}

void WidgetDialogs::EditPrintOffsets(QWidget *parent, const QString &formName,
                                     const QString &printer)
{
    const PrinterSystem &printers = SystemPrinters();
    const QString current = printer.isEmpty() ? printers.defaultPrinterName() : printer;
    CMargen dialog(printers.printerNames(), current, formName, parent);
    run(dialog);
}

QString WidgetDialogs::AskArchivePassword(QWidget *parent)
{
    CFilePassword dialog(parent);
    // An empty password that is accepted would read the same as a cancel.
    return run(dialog) == QDialog::Accepted ? dialog.password() : QString();
}

void WidgetDialogs::ShowErrorList(QWidget *parent, const QString &text)
{
    CErrLiatDlg dialog(text, parent);
    run(dialog);
}

int WidgetDialogs::ShowAbout(QWidget *parent, const AboutTexts &texts, int textCode,
                             bool pdfButton, bool plain)
{
    // `plain` overrides `pdfButton`: the plain box never gets the button.
    CAboutDlg dialog(texts, textCode, pdfButton && !plain, parent, plain);
    return run(dialog) == QDialog::Accepted ? dialog.textCode() : textCode;
}

int WidgetDialogs::ChooseFile(QWidget *parent, const QStringList &names)
{
    CEasyFileSelectDlg dialog(names, parent);
    return run(dialog) == QDialog::Accepted ? dialog.chosen() : -1;
}

WidgetDialogs::WidgetDialogs() = default;
WidgetDialogs::~WidgetDialogs() = default;

bool WidgetDialogs::AskPrintPassword(QWidget *parent,
                                     const std::function<bool(const QString &)> &check)
{
    CPathWordDlg dialog(check, parent);
    return run(dialog) == QDialog::Accepted;
}

int WidgetDialogs::ChooseReports(QWidget *parent)
{
    CSelectAll dialog(parent);
    // The dialog's result code is itself the answer, so it is not compared with Accepted as
    // elsewhere.
    return run(dialog);
}

bool WidgetDialogs::EditPrintJob(QWidget *parent, PrintDialogRequest &request)
{
    CPrintDlg dialog(SystemPrinters(), request, parent);
    if (run(dialog) != QDialog::Accepted)
        return false;
    // Copied back only on acceptance; a cancel returns before this assignment.
    request = dialog.Request();
    return true;
}

void WidgetDialogs::StartPrintProgress(QWidget *parent, int last, int first)
{
    // The pointer clears itself when the window is destroyed with its parent, and the next run
    // then makes a new one. Otherwise the window is reused and keeps its first parent.
    if (!m_progress)
        m_progress = new CPrintProgress(parent);
    // Centred over the control's window.
    if (QWidget *over = parent ? parent->window() : nullptr) {
        // Sized before it is measured, or the centre would come from a stale size. An 800x600
        // window at (100, 100) has its centre at (499, 399); a 300x100 progress window, centre
        // (149, 49), moves to (350, 350).
        m_progress->adjustSize();
        m_progress->move(over->geometry().center() - m_progress->rect().center());
    }
    m_progress->Reset();
    m_progress->Start(last, first);
    m_progress->show();
}

void WidgetDialogs::StepPrintProgress(int page)
{
    // Without a progress window, before the first run or after its parent has gone, a step does
    // nothing.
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
    if (run(dialog) != QDialog::Accepted)
        return 0;
    // An Excel request wins over any sticker start the dialog also holds.
    return dialog.excelRequested() ? kOutputExcelRequested : dialog.chosenStart();
}

int WidgetDialogs::ChooseCsvData(QWidget *parent)
{
    COutCsvSelsct dialog(parent);
    return run(dialog) == QDialog::Accepted ? dialog.chosen() : -1;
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
    // The list is checked as well as the result, because constFirst() needs at least one entry.
    if (run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool WidgetDialogs::EditPdfPrint(QWidget *parent, PDFPROPINFO &info, const QString &paperText)
{
    CPDFPrintDlg dialog(parent);
    dialog.SetSettings(info, paperText);
    if (run(dialog) != QDialog::Accepted)
        return false;
    dialog.GetSettings(&info);
    return true;
}

int WidgetDialogs::AskYesNoCancel(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, OverwriteQuestionTitle(), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    run(box);
    // Read from the button clicked, not from run()'s result. Only Yes and No have answers of their
    // own; Cancel, Escape or no button at all gives -1.
    const auto answer = box.standardButton(box.clickedButton());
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
    // Called while run() is still inside this dialog's exec(), so the captured reference stays
    // valid; the save dialog takes this one as its parent and goes through run() itself.
    dialog.askSavePath = [this, &dialog](const QString &proposed) {
        SaveRequest request;
        request.proposed = proposed;
        request.filter = SaveRequest::ExcelFilter(false);
        request.suffix = QStringLiteral("xlsx");
        return AskSavePath(&dialog, request);
    };
    dialog.SetSettings(record, layoutMode, restriction, chart, paperText);
    if (run(dialog) != QDialog::Accepted)
        return false;
    // The record receives the settings only on acceptance.
    dialog.GetSettings(&record);
    return true;
}
