// The control's print run: the print button, the output run over the report
// shown (a single form in one job; a switch or multi-page control form page
// by page, in one job or one per form entry), the dispatcher to the printer,
// PDF and Excel back ends, and one print job with its printer, paper,
// dialog, range, shrink, offsets and paper confirmation.

#include "control/core/tavrinxctrl.h"

#include "output/print/printdialoglogic.h"
#include "output/run/pdfrun.h"
#include "output/run/printrun.h"

#include <QFileInfo>

#include <algorithm>

// Built on first use. The start printer, source, copies and duplex are copied here once, before a
// form or the dialog can change them, because RestoreReportPrinter goes back to these values after
// a run.
PrinterDefaults &CTavrinXCtrl::AppPrinter()
{
    if (!m_appPrinter) {
        m_appPrinter = std::make_unique<PrinterDefaults>(SystemPrinters());
        m_strStartPrinter = m_appPrinter->deviceName();
        m_nStartSource = m_appPrinter->settings.source;
        m_nStartCopies = m_appPrinter->settings.copies;
        m_nStartDuplex = m_appPrinter->settings.duplex;
    }
    return *m_appPrinter;
}

// With no job printer there is nothing to hand over, and that counts as success; otherwise the
// answer tells whether the job's end was accepted.
bool CTavrinXCtrl::endPrintJob()
{
    return !m_jobPrinter || m_jobPrinter->EndJob();
}

QString CTavrinXCtrl::SingleFormJobName()
{
    // A job's title names no file: the data's document name stands as given.
    if (const QString name = m_Engine.DocumentTitle(1); !name.isEmpty())
        return name;
    // In a chain of reports the number keeps the jobs apart: form "Bill" shown as report 2 gives
    // "Bill_2".
    if (m_Reports.size() >= 2)
        return QStringLiteral("%1_%2").arg(m_strFormName).arg(m_nCurReport);
    return m_strFormName;
}

namespace {

// A path's file name without its folder (after the last "/" of a URL, else
// the last "\" or "/") and without its extension.
QString bareName(const QString &path, bool url)
{
    // Without a separator the index is -1, so the mid() below starts at 0 and takes the whole
    // text.
    qsizetype slash = url ? path.lastIndexOf(u'/')
                          : std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    QString name = path.mid(slash + 1);
    // Just the last extension goes, so "a.b.qvf" gives "a.b". A dot in first place is no
    // extension: ".qvf" stays whole.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

bool CTavrinXCtrl::OutputReport(bool noDialog, int kind)
{
    m_nRangeFrom = m_nRangeTo = 0;
    if ((m_nJobsDone == 0 || m_Reports.size() >= 2) && m_bPrintingMessage != 0
        && m_progressStart)
        m_progressStart(std::max(1, m_nPageCount), 1);
    // The returns below go through this, so the progress display is hidden on failure as well as
    // on success.
    const auto done = [this](bool result) {
        if (m_progressHide && m_bPrintingMessage != 0)
            m_progressHide();
        return result;
    };
    // An active control form decides the type, else the loaded document does. DispatchOutput uses
    // the same rule, and the two must agree.
    const int type = m_Engine.m_ctrl.active ? m_Engine.m_ctrl.settings.m_nCtrlFormType
                                            : m_Engine.m_doc.control.m_nCtrlFormType;
    // Types 1 and 2 go on to the page loop. The others are one job that opens and ends in a single
    // call; page -1 tells RunPrintJob to print the report's pages rather than one control page.
    if (type != 1 && type != 2) {
        // Mode 1 asks for a fresh page count before the output; setting the mode to 0 keeps the
        // count from being repeated on the next call.
        if (m_nLastPrintMode == 1) {
            m_Engine.CountPages(nullptr, 1);
            m_nLastPrintMode = 0;
        }
        return done(DispatchOutput(SingleFormJobName(), kind, noDialog, 1, 1, -1) != 0);
    }
    // The files are written by their own runs, each over the whole list.
    if (kind != 0)
        return done(DispatchOutput(QString(), kind, noDialog, 1, 1, -1) != 0);

    const int count = m_Engine.GetPageCount(0);
    const int spool = m_Engine.m_ctrl.settings.m_nSpoolTyp;
    const QString base = m_strExcelPath.isEmpty() ? m_strFormName : m_strExcelPath;
    int counter = 1;
    bool ended = false;
    bool first = true;
    int pagesInJob = 0;
    bool ok = true;
    for (int p = 1; p <= count && ok; ++p) {
        if (!m_Engine.SelectPageForm(nullptr, p))
            continue;
        QString name = m_Engine.DocumentTitle(1);
        if (name.isEmpty())
            name = bareName(base, m_bFormIsUrl != 0);
        // With spool type 2 a job that follows an ended one takes the next number, and the other
        // pages of that job keep it. Three one-page forms titled "A" become "A", "A_2" and "A_3".
        if (spool == 2 && !first && ended)
            name = QStringLiteral("%1_%2").arg(name).arg(++counter);
        else if (spool == 2 && counter > 1)
            name = QStringLiteral("%1_%2").arg(name).arg(counter);
        int newJob = 0, endJob = 0;
        // The last page of a form entry closes its job. It also opens one if no page came before
        // it, so a one-page form does both in the same call.
        if (spool == 2 && m_Engine.m_ctrl.endOfForm) {
            endJob = 99;
            newJob = pagesInJob == 0 ? 1 : 0;
            pagesInJob = 0;
        } else if (spool == 2) {
            // Inside a form entry a job opens on the first page or after an ended job. The last
            // page of the run closes it even if no end of form was seen.
            newJob = first || ended ? 1 : 0;
            endJob = p == count ? 1 : 0;
            ++pagesInJob;
        } else {
            // One job for the whole run. RunPrintJob tests endJob just for non-zero, so 99 and 1
            // act alike there.
            newJob = first ? 1 : 0;
            endJob = p == count ? 99 : 0;
        }
        ok = DispatchOutput(name, kind, noDialog, newJob, endJob, p) != 0;
        ended = endJob != 0;
        first = false;
        // Once set, this holds for the rest of the loop. Where it is still false, in a switch form
        // with spool type 2, the open job keeps the next page from asking, since RunPrintJob shows
        // the dialog only when it starts a job.
        noDialog = noDialog || endJob != 0 || spool < 2 || type == 2;
    }
    // Closes a job that is still open, for example when the last page lay outside the range and
    // its endJob was not acted on. The message is held back if the run had already failed.
    if (!endPrintJob() && ok) {
        ShowMessage(QStringLiteral("[%1]に印刷できません").arg(m_strDeviceInUse));
        ok = false;
    }
    // The loop leaves the engine on the last page it selected, so the form of the current page is
    // selected again.
    m_Engine.SelectPageForm(nullptr, std::max(1, m_nCurPage));
    return done(ok);
}

int CTavrinXCtrl::DispatchOutput(const QString &jobName, int kind, bool noDialog, int newJob,
                                 int endJob, int page)
{
    const int type = m_Engine.m_ctrl.active ? m_Engine.m_ctrl.settings.m_nCtrlFormType
                                            : m_Engine.m_doc.control.m_nCtrlFormType;
    // A type 3 form goes to the template output whatever kind the caller asked for.
    if (type == 3)
        kind = 3;
    switch (kind) {
    case 0:
        // m_nJobsDone + 1 is the place of this page in the run. With a range of 1 to 2 and two
        // pages counted, the third gives 3 > 2 and is skipped as a success. The first page gets
        // through so that RunPrintJob can set the range.
        if (page > 0 && m_nJobsDone > 0
            && (m_nJobsDone + 1 < m_nRangeFrom || m_nJobsDone + 1 > m_nRangeTo)) {
            // Outside the range the first dialog chose: skipped, still counted.
            ++m_nJobsDone;
            return 1;
        }
        return RunPrintJob(noDialog, jobName, newJob, endJob, page);
    case 1: {
        const QString path = PdfFileName();
        return !path.isEmpty() && OutputPdf(path) ? 1 : 0;
    }
    case 2:
        return OutputExcel() ? 1 : 0;
    case 3:
        return OutputExcelTemplate() ? 1 : 0;
    default:
        return 0;
    }
}

// Puts the form's paper on the printer, then source, copies and duplex, with the changes kept from
// the first dialog taking precedence. RunPrintJob calls it before it shows the dialog.
void CTavrinXCtrl::ReadPrinterSettings()
{
    PrinterDefaults &printer = AppPrinter();
    const PaperSettings &paper = m_Engine.m_doc.paper;
    const QString name = paper.m_szPaperName;
    const int code = PaperCodeFromName(name, true, printer.deviceName(), printer.printers());
    // A form without a paper name, or with one the plain lookup does not know, leaves the printer
    // as it is; the dialog's changes are not applied then either.
    if (name.isEmpty() || PaperCodeFromName(name) == kPaperCodeNone)
        return;
    // Turned into the numbering of the printer settings, because it is compared below with
    // c.oldOrientation, which was taken from them.
    const int orientation = paper.m_nOrientation == 1 ? 2 : 1;
    int fallSource = 0, fallCopies = 0, fallDuplex = 0;
    // The start values serve as a fallback for the first job alone; later the fallbacks stay 0.
    if (m_nJobsDone == 0) {
        m_nPaperAtDialog = code;
        fallSource = m_nJobSource;
        fallCopies = m_nStartCopies;
        fallDuplex = m_nStartDuplex;
    }
    const DialogChanges &c = m_DialogChanges;
    const int source = c.source ? c.source : m_nJobSource ? m_nJobSource : fallSource;
    const int copies = c.copies ? c.copies : m_nJobCopies ? m_nJobCopies : fallCopies;
    const int duplex = c.duplex ? c.duplex : m_nJobDuplex ? m_nJobDuplex : fallDuplex;
    printer.ApplyFormPaperToPrinter(paper);
    // The dialog's paper replaces just the paper it was chosen for. If the user changed A4 to B4,
    // later A4 forms of the same orientation go to B4, while an A5 form keeps its own paper. A
    // width or length of 0 falls back to the form's size.
    if (c.newPaper && code == c.oldPaper && orientation == c.oldOrientation) {
        printer.PreparePrinterPaper(c.newPaper, c.newOrientation,
                                    c.width ? c.width : paper.m_nPaperWidth,
                                    c.length ? c.length : paper.m_nPaperHeight, source, copies,
                                    duplex);
        return;
    }
    printer.PreparePrinterPaper(0, 0, 0, 0, source, copies, duplex);
}

// Prints one control page (page > 0) or a single form's pages, starting, continuing and ending
// jobs on the shared m_jobPrinter. Returns 1 on success and 0 on failure or cancel; m_nJobsDone
// rises on success, and for a control form it therefore counts pages.
int CTavrinXCtrl::RunPrintJob(bool noDialog, const QString &jobName, int newJob, int endJob,
                              int page)
{
    m_bPrintCancelled = false;
    PrinterDefaults &printer = AppPrinter();
    const bool control = page > 0;
    // A single form counts as spool type 0, so a change of printer can start a new job for it too.
    const int spool = control ? m_Engine.m_ctrl.settings.m_nSpoolTyp : 0;
    // Worked out before a job is started or counted below, and kept for the rest of the call: the
    // range, file count, progress and dialog changes depend on it.
    const bool firstJob = m_nJobsDone == 0 && !(m_jobPrinter && m_jobPrinter->JobOpen());
    const bool open = m_jobPrinter && m_jobPrinter->JobOpen();
    const QString wanted = GetReportPrinterName();
    // With a job open, newJob alone is not enough: spool type 2 obeys it, type 0 needs a different
    // printer as well, and other types go on in the open job.
    const bool startNew = !open
        || (newJob && (spool == 2 || (spool == 0 && wanted != m_strDeviceInUse)));
    if (startNew) {
        // The job before, on another printer or ended by the spool type: a
        // queue that does not take it stops the run.
        if (!endPrintJob()) {
            ShowMessage(QStringLiteral("[%1]に印刷できません").arg(m_strDeviceInUse));
            return 0;
        }
        // A printer that cannot be selected is no obstacle when the output goes to a file.
        if (!wanted.isEmpty() && !printer.SelectPrinterByName(wanted) && m_strPrintToFile.isEmpty()) {
            ShowMessage(QStringLiteral("[%1]に印刷できません").arg(wanted));
            return 0;
        }
    }
    ResolveJobPrintValues();
    ReadPrinterSettings();

    const int pages = control ? std::max(1, m_nPageCount) : std::max(1, m_Engine.GetPageCount(0));
    PrintDialogRequest request;
    request.restriction = m_nNoElectronicPrinter;
    request.printer = printer.deviceName();
    request.settings = printer.settings;
    request.maxPage = pages;
    request.toPage = pages;
    // Taken after ReadPrinterSettings, so that the comparison after the dialog finds what the user
    // changed and not what the form's paper brought in.
    const PrinterJobSettings before = printer.settings;
    const QString offered = printer.deviceName();
    const bool ask = !noDialog && m_printDialog && startNew;
    if (ask) {
        if (!m_printDialog(request)) {
            m_bPrintCancelled = true;
            if (m_previewReset)
                m_previewReset();
            return 0;
        }
    }
    const QString chosen = ask ? request.printer : printer.deviceName();
    // Restriction 1 refuses electronic printers and 2 refuses the others. The test also covers a
    // run without a dialog, and it comes before the dialog's settings are copied, so a refused
    // choice leaves printer.settings alone.
    if ((m_nNoElectronicPrinter == 1 && IsElectronicPrinter(chosen, printer.printers()))
        || (m_nNoElectronicPrinter == 2 && !IsElectronicPrinter(chosen, printer.printers()))) {
        ShowMessage(QStringLiteral("この帳票印刷に該当プリンタは使用できません。"));
        return 0;
    }
    if (ask) {
        if (!chosen.isEmpty() && chosen != printer.deviceName())
            printer.SelectPrinterByName(chosen);
        // Assigned after the printer is switched, so that the dialog's values stand whatever the
        // switch does to the settings.
        printer.settings = request.settings;
        m_bDialogRange = request.pageRange;
        m_nDialogFrom = request.fromPage;
        m_nDialogTo = request.toPage;
    } else if (firstJob) {
        // A first job without a dialog drops the range of an earlier run; later jobs keep the one
        // their first dialog set.
        m_bDialogRange = false;
    }
    if (control && firstJob) {
        // Set on the first page for DispatchOutput, which checks the later pages against it before
        // they get here.
        m_nRangeFrom = m_bDialogRange ? m_nDialogFrom : 1;
        m_nRangeTo = m_bDialogRange ? m_nDialogTo : pages;
    }
    // OutputReport started the progress before the range was known. For a lone report it starts
    // again with the range: pages 3 to 5 give an end of 5 and a start of 3.
    if (firstJob && m_bPrintingMessage != 0 && m_progressStart) {
        if (m_Reports.size() < 2)
            m_progressStart(m_bDialogRange ? m_nDialogTo : pages,
                            m_bDialogRange ? m_nDialogFrom : 1);
    }
    // A later call compares its wanted printer with this name to decide whether the open job can
    // go on.
    m_strDeviceInUse = chosen;
    if (firstJob && ask) {
        // What the user changed, for the later reports of the chain.
        DialogChanges c;
        const PrinterJobSettings &after = request.settings;
        // newPaper stays 0 unless the paper changed, and ReadPrinterSettings takes that as "no
        // replacement".
        if (after.paperCode != before.paperCode) {
            c.oldPaper = before.paperCode;
            c.oldOrientation = before.orientation;
            c.newPaper = after.paperCode;
            c.newOrientation = after.orientation;
        }
        if (after.paperCode == kPaperUser) {
            c.width = after.paperWidth != before.paperWidth ? after.paperWidth : 0;
            c.length = after.paperLength != before.paperLength ? after.paperLength : 0;
        }
        // An unchanged value is stored as 0 so that later reports use their own: copies changed
        // from 1 to 3 store 3, copies left at 1 store 0.
        c.source = after.source != before.source ? after.source : 0;
        c.copies = after.copies != before.copies ? after.copies : 0;
        c.duplex = after.duplex != before.duplex ? after.duplex : 0;
        // Only a printer the user changed to is remembered.
        c.device = chosen != offered ? chosen : QString();
        m_DialogChanges = c;
    }

    // Kept between calls, so a job opened for one page can take the pages that follow.
    if (!m_jobPrinter)
        m_jobPrinter = std::make_unique<FormPrinter>(m_Engine, printer);
    FormPrinter &job = *m_jobPrinter;
    job.shrinkRule = 2;
    // Each page's paper is read above, with the dialog's changes.
    job.formPaperPerPage = false;
    // Paper confirmation between the forms of a switch form.
    const bool confirm = m_nLastPrintMode == 0 && m_nCtrlFormConfirm && control
                         && m_Engine.m_ctrl.settings.m_nCtrlFormType == 1;
    // Compared with the form last confirmed, so pages of the same form raise no new message.
    const bool formChanged = confirm && m_Engine.m_ctrl.openPath != m_strConfirmForm;
    if (startNew || !job.JobOpen()) {
        job.TakeBreaksFromEngine();
        // Into files: each job of the run a file of its own (out, out_2 ...).
        if (firstJob)
            m_nPrintFiles = 0;
        ++m_nPrintFiles;
        QPrinterDeviceMaker maker(m_strPrintToFile.isEmpty() || m_nPrintFiles == 1
                                      ? m_strPrintToFile
                                      : output::pdf::SplitDocumentPath(m_strPrintToFile,
                                                                       m_nPrintFiles));
        if (!job.BeginJob(jobName, maker)) {
            if (m_strPrintToFile.isEmpty() && printer.printers().printerNames().isEmpty())
                ShowMessage(QStringLiteral("プリンターがインストールされていません"));
            else
                ShowMessage(QStringLiteral("[%1]に印刷できません").arg(chosen));
            return 0;
        }
    } else if (formChanged && m_nJobsDone > 0) {
        // A later form on other paper: a job of its own, started after the message.
        if (!job.NextJob(jobName)) {
            ShowMessage(QStringLiteral("[%1]に印刷できません").arg(chosen));
            return 0;
        }
    }
    // For pages on forms A, A, B the message comes at pages 1 and 3. It is shown before
    // PrintJobPages, so the paper can be changed before the page is printed.
    if (confirm && (firstJob || formChanged)) {
        m_strConfirmForm = m_Engine.m_ctrl.openPath;
        m_nCurPage = page;
        ShowMessage(firstJob ? QStringLiteral(" 用紙をセットしてださい ")
                             : QStringLiteral(" 用紙を架け替えてください （開始Page=%1）").arg(page));
    }
    // The job printer outlives this call, so the offsets are loaded anew before the margins are
    // added; otherwise the margins would pile up from page to page.
    job.LoadPrintOffsets(m_Engine.m_doc.header.m_strFormPath);
    job.offsetX += m_nMarginX;
    job.offsetY += m_nMarginY;
    int from = 1, to = pages;
    if (control) {
        from = to = page;
    } else if (m_bDialogRange && !noDialog) {
        // The range is cut to the pages there are: 2 to 9 in a report of 5 pages prints 2 to 5.
        from = std::max(1, m_nDialogFrom);
        to = std::min(pages, m_nDialogTo);
    }
    if (m_progressStep && m_bPrintingMessage != 0)
        m_progressStep(from);
    const int printed = job.PrintJobPages(from, to);
    // No page printed is a failure. The job is closed so it does not stay open, and its result is
    // ignored because the message below reports the failure.
    if (!printed) {
        endPrintJob();
        ShowMessage(QStringLiteral("[%1]に印刷できません").arg(chosen));
        return 0;
    }
    // The job's end hands it to the queue: one that does not take it is a
    // failed job, told once.
    if (endJob && !endPrintJob()) {
        ShowMessage(QStringLiteral("[%1]に印刷できません").arg(chosen));
        return 0;
    }
    ++m_nJobsDone;
    return 1;
}

void CTavrinXCtrl::RestoreReportPrinter()
{
    endPrintJob();
    PrinterDefaults &printer = AppPrinter();
    // After a change of printer, selecting the start printer again is all that is done. The start
    // source, copies and duplex are written back when the printer is still the same.
    if (printer.deviceName() != m_strStartPrinter) {
        printer.SelectPrinterByName(m_strStartPrinter);
        m_strDeviceInUse = m_strStartPrinter;
        return;
    }
    printer.settings.source = m_nStartSource;
    printer.settings.copies = m_nStartCopies;
    printer.settings.duplex = m_nStartDuplex;
}

// Prints the shown report or the whole chain. The checks and the question come before m_nJobsDone
// is reset, so a refusal or a cancel leaves the print state as it was.
bool CTavrinXCtrl::OnPrint()
{
    if (m_strFormName.isEmpty() || m_nPageCount <= 0)
        return false;
    if (!PrintPasswordAccepted())
        return false;
    bool whole = false;
    if (m_Reports.size() > 1) {
        // Mode 3 takes the whole chain without asking. Otherwise answer 1 means the chain, 7 the
        // shown report, and anything else cancels; with no chooser set the answer is 1.
        if (m_nLastPrintMode == 3) {
            whole = true;
        } else {
            const int choice = m_reportChoice ? m_reportChoice() : 1;
            if (choice != 1 && choice != 7)
                return false;
            whole = choice == 1;
        }
    }
    // From 0 the next RunPrintJob can count as the first job, which sets the range and records the
    // dialog's changes.
    m_nJobsDone = 0;
    bool ok = false;
    if (!whole) {
        ok = OutputReport(m_nLastPrintMode == 3, 0);
    } else {
        // The chain is built again from the first report's data.
        m_Reports.resize(1);
        if (!switchToReport(0))
            return false;
        m_nCurPage = 1;
        // Kept aside and put back after printReport, so the next press of the button sees the same
        // mode.
        const int mode = m_nLastPrintMode;
        m_bPrintButtonRun = true;
        ok = printReport(mode == 3 ? 10 : 1);
        m_bPrintButtonRun = false;
        m_nLastPrintMode = mode;
    }
    RestoreReportPrinter();
    if (m_bShutDown && m_closeHost)
        m_closeHost();
    return ok;
}
