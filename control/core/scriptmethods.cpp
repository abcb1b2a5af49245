// The script methods of the control: each stores its argument until the
// control starts and acts at once after that.

#include "control/core/tavrinxctrl.h"

#include "control/core/dispatch.h"
#include "control/core/formpicker.h"
#include "control/core/imagefetcher.h"

#include "engine/base/textfile.h"
#include "engine/run/engineimages.h"
#include "output/print/printersystem.h"
#include "platform/paths.h"

#include <QFileInfo>

int CTavrinXCtrl::resolvePath(const QString &path, QString *folder, QString *name) const
{
    // Without a home path a name is only split into folder and name.
    return ResolveFormPath(*folder, *name, path,
                           m_strHomePath.isEmpty() ? std::nullopt
                                                   : std::optional<QString>(m_strHomePath));
}

QString CTavrinXCtrl::shownFormPath(const QString &path) const
{
    QString folder, name;
    const int kind = resolvePath(path, &folder, &name);
    if (kind == 1)
        return control::UrlForLog(folder + u'/' + name);
    // Drive letters and \\server names are shown as they were given.
    if (kind < 0 || path.contains(u':') || path.startsWith(u'\\') || folder.isEmpty())
        return path;
    return folder + u'/' + name;
}

void CTavrinXCtrl::showNoForm()
{
    if (!m_bNoFormShown)
        ShowMessage(QStringLiteral("フォームファイルが設定されていません"));
    m_bNoFormShown = true;
}

bool CTavrinXCtrl::SetHomePath(const QString &path)
{
    if (!IsStarted()) {
        m_strHomePath = path;
        m_nCallFlags |= kHomeOrCommandPending;
        m_Engine.SetHomePath(path);
        return true;
    }
    if (!m_strFormName.isEmpty()) {
        ShowMessage(QStringLiteral("open後には HomePathの設定は出来ません"));
        return false;
    }
    m_strHomePath = path;
    m_Engine.SetHomePath(path);
    return true;
}

bool CTavrinXCtrl::openForm(const QString &givenPath, bool quiet)
{
    // The PDF button's last file belongs to the form it was saved from: a
    // chained report or a sub-form starts from the save folder again.
    m_strLastPdfSave.clear();
    // A pattern in the form's file name: the file it matches, or the user's
    // choice (nothing matched: the name as given, reported unreadable below).
    QString path = givenPath;
    if (QString folder, name; resolvePath(path, &folder, &name) == 0 && name.contains(u'*')) {
        const QString picked = control::PickFormByWildcard(folder + u'/' + name, m_fileChooser);
        if (!picked.isEmpty())
            path = picked;
    }
    // Plain http only where the host allows it, for forms as for data.
    QString folder0, name0;
    if (!m_bAllowPlainHttp && resolvePath(path, &folder0, &name0) == 1
        && folder0.startsWith(QStringLiteral("http:"), Qt::CaseInsensitive)) {
        if (!quiet) {
            ShowMessage(QStringLiteral("[%1]はhttpでは読めません。httpsで指定してください")
                            .arg(shownFormPath(path)));
            m_bNoFormShown = true;
        }
        return false;
    }
    m_Engine.ClearFormSettingsRecord();
    ClearImageCache(&m_Engine);
    // The engine's reset keeps the home path: it belongs to the control.
    m_Engine.SetHomePath(m_strHomePath);
    const int before = int(m_shownMessages.size());
    m_bFormReadFailed = false;
    m_bHoldFormReadFailure = true;
    const int opened = m_Engine.OpenForm(nullptr, path);
    m_bHoldFormReadFailure = false;
    if (!opened && m_bFormReadFailed && !quiet) {
        // The control's own words, naming the file; the engine's reason stays
        // with the command-line tools.
        QString folder, name;
        const int kind = resolvePath(path, &folder, &name);
        const bool missing = kind == 0 && !QFileInfo::exists(folder + u'/' + name);
        ShowMessage(missing || path.contains(u':') || path.startsWith(u'\\')
                        ? shownFormPath(path) + QStringLiteral(" のファイルが有りません１")
                        : QStringLiteral("[%1]フォームファイルが読めません").arg(shownFormPath(path)));
        m_bNoFormShown = true;
    }
    m_Engine.SetHomePath(m_strHomePath);
    m_Engine.AllowImageUrls(true);
    m_Engine.AllowLocalImageNames(m_bLocalFilesAllowed);
    if (quiet) {
        // A sub-form that is not there is not reported.
        while (int(m_shownMessages.size()) > before)
            m_shownMessages.removeLast();
    }
    if (!opened)
        return false;
    m_bNoFormShown = false;
    QString folder, name;
    const int kind = resolvePath(path, &folder, &name);
    m_bFormIsUrl = kind == 1;
    m_strFormName = name;
    m_strFormFolder = m_Engine.m_doc.header.m_szFormFolder;
    return true;
}

void CTavrinXCtrl::resetPrinterRequests()
{
    m_nNoElectronicPrinter = 0;
    m_strDeviceName.clear();
    m_strDefaultSource.clear();
    m_nCopies = 0;
    m_nDuplex = -1;
    m_nMarginX = m_nMarginY = 0;
    m_nDataCharSet = -1;
}

bool CTavrinXCtrl::open(const QString &path)
{
    if (!IsStarted()) {
        m_strOpenArg = path;
        m_nCallFlags |= kOpenPending;
        return true;
    }
    m_strExcelPath.clear();
    // A failed open leaves no form: the home path may then be set again.
    m_strFormName.clear();
    m_Reports.clear();
    m_nCurReport = 0;
    m_bWhereSet = false;
    m_strWhere.clear();
    m_bMainDataFailed = false;
    const bool opened = openForm(path, false);
    resetPrinterRequests();
    if (!opened)
        return false;
    m_nCtrlFormConfirm = 0;
    REPORT first;
    first.formName = m_strFormName;
    m_Reports.push_back(first);
    m_nCurReport = 1;
    return true;
}

void CTavrinXCtrl::setSubForm(const QString &path)
{
    if (!IsStarted()) {
        // Kept for the replay, so that the replay loads this form and not
        // the one given to open again.
        m_strSubFormArg = path;
        m_nCallFlags |= kSubFormPending;
        return;
    }
    // A sub-form that is not there changes nothing: the open form stays (the
    // engine gives up its form before reading the next, so a local name is
    // looked for first), and nothing is reported.
    QString folder, name;
    if (resolvePath(path, &folder, &name) == 0) {
        const QString local = folder.isEmpty() ? name : folder + u'/' + name;
        if (!QFileInfo(local).isFile() && platform::findFileCaseInsensitive(local).isEmpty())
            return;
    }
    const QString previousFolder = m_strFormFolder, previousName = m_strFormName;
    const bool previousIsUrl = m_bFormIsUrl;
    if (openForm(path, true) || previousName.isEmpty())
        return;
    // An address that did not answer or a file that is not a form: the form
    // that was open is read again, as it was.
    const QString previous = previousFolder.isEmpty() ? previousName
                                                      : previousFolder + u'/' + previousName;
    if (!openForm(previous, true)) {
        m_strFormName.clear();
        m_strFormFolder.clear();
    }
    m_bFormIsUrl = previousIsUrl && !m_strFormName.isEmpty();
}

bool CTavrinXCtrl::LoadMainData(const QString &path)
{
    if (m_Reports.empty()) {
        showNoForm();
        return false;
    }
    QString folder, name;
    const int kind = resolvePath(path, &folder, &name);
    if (kind < 0) {
        ShowMessage(QStringLiteral("[%1]データファイルが読めません").arg(control::UrlForLog(path)));
        return false;
    }
    m_bDataIsUrl = kind == 1;
    m_strDataFolder = folder;
    m_Reports[0].dataName = name;
    const bool read = ReadDataFile(name, 0);
    m_bMainDataFailed = !read;
    if (read)
        StoreReportPrinter(0);
    return read;
}

bool CTavrinXCtrl::setData(const QString &path)
{
    if (!IsStarted()) {
        m_strDataArg[0] = path;
        m_nCallFlags |= kDataPending;
        return true;
    }
    m_strDataArg[0] = path;
    m_strSubDataFile[0].clear();
    m_bArchiveData = 0;
    // A control form's page list is rebuilt by the data's load itself, from
    // the lines just read; building it again here would only open each
    // listed form twice and tell the user twice of one that is missing.
    return LoadMainData(path);
}

bool CTavrinXCtrl::setArchiveData(const QString &path)
{
    if (!IsStarted()) {
        m_strArchiveArg = path;
        m_nCallFlags |= kArchivePending;
        return true;
    }
    m_bArchiveData = 1;
    return LoadMainData(path);
}

bool CTavrinXCtrl::setDataN(int n, const QString &path)
{
    if (n < 2 || n > 6)
        return false;
    if (!IsStarted()) {
        m_strDataArg[size_t(n - 1)] = path;
        m_nCallFlags |= kDataPending << (n - 1);
        return true;
    }
    QString folder, name;
    const int kind = resolvePath(path, &folder, &name);
    if (kind < 0)
        return false;
    const size_t slot = size_t(n - 2);
    m_strSubDataFile[slot] = name;
    m_strSubDataFolder[slot] = folder;
    m_bSubDataIsUrl[slot] = kind == 1;
    // Reported, unlike before: a data set that was not read is a failure.
    return ReadSubData(n - 1);
}

bool CTavrinXCtrl::ReadSubData(int set)
{
    // Each further data set is read from the folder it was named in, sub-
    // folders included, not only by its file name from the main data's.
    const size_t slot = size_t(set - 1);
    const QString mainFolder = std::exchange(m_strDataFolder, m_strSubDataFolder[slot]);
    const int mainIsUrl = std::exchange(m_bDataIsUrl, m_bSubDataIsUrl[slot] ? 1 : 0);
    const bool read = ReadDataFile(m_strSubDataFile[slot], set);
    m_strDataFolder = mainFolder;
    m_bDataIsUrl = mainIsUrl;
    return read;
}

void CTavrinXCtrl::setPreviewZoom(qint16 zoom)
{
    if ((zoom >= 3 && zoom <= 300) || zoom == -1 || zoom == -2 || zoom == -3) {
        m_nPreviewZoom = zoom;
        if (m_previewZoom)
            m_previewZoom(zoom);
    }
}

void CTavrinXCtrl::showCloseButton()
{
    m_bShowCloseButton = 1;
}

void CTavrinXCtrl::ArcivesPasswordDlg()
{
    if (!IsStarted()) {
        m_nCallFlags |= kPasswordPending;
        return;
    }
    m_strArchivePassword = m_passwordDialog ? m_passwordDialog() : QString();
}

void CTavrinXCtrl::StoreReportPrinter(int n)
{
    if (n < 0 || n >= int(m_Reports.size()))
        return;
    REPORT &report = m_Reports[size_t(n)];
    if (!report.set) {
        const FormOptions &o = m_Engine.m_doc.options;
        report.printerName = o.m_strPrintDevice;
        report.paperSource = o.m_nPrintDefaultSource;
        report.duplex = o.m_nPrintPhase;
        report.copies = o.m_nPrintCopies;
    }
    report.set = 1;
}

void CTavrinXCtrl::PrepareRun()
{
    m_Engine.CountPages(nullptr, 1);
    m_nPageCount = m_Engine.GetPageCount(0);
}

QString CTavrinXCtrl::GetReportPrinterName() const
{
    if (!m_Reports.empty() && m_nCurReport > int(m_Reports.size()))
        return QString();
    QString name = m_Engine.m_doc.options.m_strPrintDevice;
    if (!m_strDeviceName.isEmpty())
        name = m_strDeviceName;
    if (m_nCurReport >= 1 && m_nCurReport <= int(m_Reports.size())
        && !m_Reports[size_t(m_nCurReport - 1)].printerName.isEmpty())
        name = m_Reports[size_t(m_nCurReport - 1)].printerName;
    // The printer the user chose in a run's first dialog opens the next run's
    // first job; the later reports of a chain go to their own printers.
    if (m_nJobsDone == 0 && !m_DialogChanges.device.isEmpty())
        name = m_DialogChanges.device;
    // A file output leaves its pseudo-device in use; it is no printer, so the
    // next print goes to the form's printer or the host's default.
    if (name.isEmpty() && m_strDeviceInUse != kPdfDevice && m_strDeviceInUse != kExcelDevice
        && m_strDeviceInUse != kExcelInUse)
        name = m_strDeviceInUse;
    return name;
}

void CTavrinXCtrl::ResolveJobPrintValues()
{
    const FormOptions &o = m_Engine.m_doc.options;
    REPORT report;
    if (m_nCurReport >= 1 && m_nCurReport <= int(m_Reports.size()))
        report = m_Reports[size_t(m_nCurReport - 1)];
    if (report.paperSource > 0) {
        m_nJobSource = report.paperSource;
    } else if (!m_strDefaultSource.isEmpty()) {
        bool digits = true;
        for (const QChar c : m_strDefaultSource)
            digits = digits && c.isDigit();
        // A name is looked up among the bins of the default printer; a name
        // it does not have, or no default printer, gives 0 (the printer's own).
        const PrinterSystem &printers = SystemPrinters();
        m_nJobSource = digits ? m_strDefaultSource.left(9).toInt()
                              : FindPaperBinByName(printers, printers.defaultPrinterName(),
                                                   m_strDefaultSource);
    } else {
        m_nJobSource = o.m_nPrintDefaultSource;
    }
    m_nJobDuplex = report.duplex > 0 ? report.duplex : m_nDuplex != -1 ? m_nDuplex
                                                                        : o.m_nPrintPhase;
    m_nJobCopies = report.copies > 0 ? report.copies : m_nCopies != 0 ? m_nCopies
                                                                       : o.m_nPrintCopies;
}

bool CTavrinXCtrl::switchToReport(int index)
{
    // index: 0-based entry to load; the entry before it tells whether the
    // form must be opened again.
    const REPORT &entry = m_Reports[size_t(index)];
    const QString previous =
        index > 0 ? m_Reports[size_t(index - 1)].formName : m_Reports.back().formName;
    if (entry.formName != previous || m_strFormName != entry.formName) {
        const QString path = m_strFormFolder.isEmpty()
            ? entry.formName
            : m_strFormFolder + u'/' + entry.formName;
        const std::vector<REPORT> reports = m_Reports;
        if (!openForm(path, false))
            return false;
        m_Reports = reports;
    } else {
        m_Engine.ResetRun();
    }
    m_nCurReport = index + 1;
    if (!ReadDataFile(entry.dataName, 0))
        return false;
    StoreReportPrinter(index);
    PrepareRun();
    m_nCurPage = 1;
    return true;
}

bool CTavrinXCtrl::printReport(qint16 mode)
{
    if (!IsStarted()) {
        m_nPrintArg = mode;
        m_nCallFlags |= kPrintPending;
        return true;
    }
    if (m_strFormName.isEmpty()) {
        showNoForm();
        return false;
    }
    PrepareRun();
    if (control::LeadingInteger(m_Engine.m_doc.header.m_szFormVersion) < 7) {
        ShowMessage(QStringLiteral("フォームのバージョンが６以前のフォームには対応できません"));
        return false;
    }
    if (mode < 10)
        m_nLastPrintMode = mode;
    const auto finish = [this](bool result) {
        // The preview shows the first report again from page 1; a host asked
        // to shut down closes after every mode, a preview as well as an output.
        if (m_previewReset)
            m_previewReset();
        if (m_bShutDown && m_closeHost)
            m_closeHost();
        return result;
    };
    if (mode == 0 || mode == 3 || mode == -1) {
        m_bNoOutput = mode == -1 ? 1 : 0;
        m_nCurPage = 1;
        return finish(true);
    }
    m_bNoOutput = 0;
    // Data that could not be read make no document: a print or file of the
    // form without them would pass for the report.
    if (m_bMainDataFailed)
        return finish(false);
    if (mode == 1) {
        // The PDF route of mode 1 is the PDF button's run: its dialogs where
        // the host has them, else straight into the file for a caller the
        // host lets write files; an untrusted caller without dialogs gets
        // nothing written, as when the user cancels. Like the Excel route,
        // the call answers whether the file was written. The print button's
        // run of the whole chain prints on paper whatever the file routes
        // say: the user asked for a print.
        if (m_bPdfOutput && !m_bPrintButtonRun) {
            if (!m_pdfPrintDialog && !m_bDirectPrintAllowed)
                return finish(true);
            const bool written = OnPdfButton();
            RestoreReportPrinter();
            return finish(written);
        }
        // The Excel route asks with its dialog; the call answers whether the
        // workbook was written, so that TRUE always means a file.
        if (m_bExcelOutput && !m_bPrintButtonRun) {
            const bool written = OnExcelButton();
            RestoreReportPrinter();
            return finish(written);
        }
        m_bDirectPrint = 0;
    } else {
        // A caller the host does not trust prints only through the dialog,
        // and never writes files without one.
        m_bDirectPrint = m_bDirectPrintAllowed || m_bPrintButtonRun ? 1 : 0;
    }
    if (m_bNoActionZeroSizeData && m_bDirectPrint && !m_Engine.m_bHasData)
        return finish(true);
    const bool pdfName = m_strDeviceName == kPdfDevice
        || m_strDeviceName.compare(QStringLiteral("PDF"), Qt::CaseInsensitive) == 0;
    const bool excelName = m_strDeviceName == kExcelDevice
        || m_strDeviceName.compare(QStringLiteral("EXCEL"), Qt::CaseInsensitive) == 0;
    if (m_bDirectPrint && m_bPdfOutput && m_strDeviceName == kPdfDevice) {
        const bool written = OnSavePdf();
        m_bDirectPrint = 0;
        return finish(written);
    }
    if (m_bDirectPrint && m_bPdfOutput && m_strDeviceName == kExcelDevice) {
        // The device's own name skips setCommand's check: a form without
        // Excel settings writes no workbook.
        if (!ExcelOutputAllowed()) {
            m_bDirectPrint = 0;
            return finish(false);
        }
        // Through the output dispatcher, as the window's output does: an
        // Excel-template form fills its template.
        m_nJobsDone = 0;
        const bool written = OutputReport(true, 2);
        m_bDirectPrint = 0;
        return finish(written);
    }
    // A file-output name that did not route (output deselected, or no Excel
    // settings) is no printer: printing it on paper would be a surprise.
    if (pdfName || excelName) {
        ShowMessage(QStringLiteral("[%1]には出力できません").arg(m_strDeviceName));
        return finish(false);
    }
    m_nJobsDone = 0;
    const bool printed = OutputPrint(m_bDirectPrint != 0);
    if (!printed) {
        RestoreReportPrinter();
        return finish(false);
    }
    // The following reports of a chain, each without the dialog.
    if (m_Reports.size() > 1) {
        const int first = m_nCurReport;
        bool ok = true;
        for (int k = first; k < int(m_Reports.size()) && ok; ++k) {
            if (!switchToReport(k)) {
                // A report that cannot be read fails the call.
                ok = false;
                break;
            }
            ok = OutputPrint(true);
        }
        if (m_nCurReport != 1)
            switchToReport(0);
        if (!ok) {
            RestoreReportPrinter();
            return finish(false);
        }
    }
    RestoreReportPrinter();
    return finish(true);
}
