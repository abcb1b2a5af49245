// The control's output routes: PDF files (output/pdf), Excel workbooks
// (through CFDC's Excel calls, when an Excel back end is linked) and paper
// (output/print). Every route passes the form's print password first.

#include "control/tavrinxctrl.h"

#include "engine/base/printpassword.h"
#include "output/pdf/pdfrun.h"
#include "output/pdf/pdfsettings.h"
#include "output/print/printrun.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A relative path is resolved against the current directory, so the result is absolute even for a
// bare file name.
QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

// Gate for the PDF, Excel and print routes. With no password on the form or from the data it
// passes without asking; otherwise one wrong answer refuses the run.
bool CTavrinXCtrl::PrintPasswordAccepted()
{
    // The form's password wins: a data file may ask for one only where the
    // form has none, never replace it.
    const QString stored = m_Engine.m_doc.locks.m_strPrintPassword;
    const QString expected = !stored.isEmpty() ? stored : m_strPrintPassword;
    if (expected.isEmpty())
        return true;
    // With no prompt installed the password cannot be asked for, so the output is refused rather
    // than let through.
    if (!m_printPasswordPrompt) {
        ShowMessage(QStringLiteral("印刷するにはﾊﾟｽﾜｰﾄﾞが必要です"));
        return false;
    }
    const QString typed = m_printPasswordPrompt();
    // The form's password is checked by CheckFormPassword, while the data file's is compared as
    // plain text, case included.
    const bool ok = !stored.isEmpty() ? CheckFormPassword(stored, typed)
                                      : (!typed.isEmpty() && typed == expected);
    if (!ok)
        ShowMessage(QStringLiteral("パスワードは正しくありません"));
    return ok;
}

// The allowed folder comes first, then the save folder of the PDF settings, which serves workbooks
// too, and last the current directory.
QString CTavrinXCtrl::outputFolder() const
{
    if (!m_strAllowedOutputFolder.isEmpty())
        return m_strAllowedOutputFolder;
    PDFPROPINFO settings;
    output::pdf::LoadPdfSettings(&settings);
    return settings.szSaveFolder.isEmpty() ? QDir::currentPath() : settings.szSaveFolder;
}

// Returns an absolute path for a script's name, or an empty string when no name can be made, which
// callers treat as failure.
QString CTavrinXCtrl::documentFileName(const QString &extension)
{
    // A script's path is the caller's own: used as given.
    const QString &scriptPath = extension == u".pdf" ? m_strPdfPath : m_strExcelPath;
    if (!scriptPath.isEmpty()) {
        QString path = scriptPath;
        // A workbook name with any dot is left alone: "book.xls" stays, "book" becomes
        // "book.xlsx". Only the file name is searched, so a dot in a folder does not count.
        if (!control::HasExtension(path, extension)
            && !(extension == u".xlsx" && QFileInfo(path).fileName().contains(u'.')))
            path += extension;
        return QFileInfo(path).absoluteFilePath();
    }
    // Names from data or from the form's fields stay inside the output folder.
    const QString folder = outputFolder();
    m_Engine.m_strHostOutputFolder = folder;
    QString made;
    QString name;
    if (m_Engine.MakeDocumentName(QStringLiteral("DocumentNameTag"), made, 0))
        name = control::ConfinedBaseName(QFileInfo(made).fileName());
    if (name.isEmpty()) {
        // Falls back to the form's name up to its first dot: "invoice.v2.qvf" gives "invoice". A
        // name with no dot, or starting with one, gives nothing.
        const qsizetype dot = m_strFormName.indexOf(u'.');
        if (dot <= 0)
            return QString();
        name = m_strFormName.left(dot);
    }
    if (!control::HasExtension(name, extension))
        name += extension;
    return QDir(folder).filePath(name);
}

QString CTavrinXCtrl::PdfFileName()
{
    return documentFileName(QStringLiteral(".pdf"));
}

bool CTavrinXCtrl::OnSavePdf()
{
    if (m_nNoElectronicPrinter == 1) {
        ShowMessage(QStringLiteral("電子帳票使用不可の設定があります。"));
        return false;
    }
    if (!PrintPasswordAccepted())
        return false;
    // Cleared before the attempt, so that after a failure the flag does not still report an
    // earlier PDF.
    m_bPdfWritten = 0;
    const QString path = PdfFileName();
    if (path.isEmpty())
        return false;
    return OutputPdf(path);
}

// Expects the password check to be done by the caller, as OnSavePdf does. The written flag and the
// remembered paths change only on success, the device name even when writing fails.
bool CTavrinXCtrl::OutputPdf(const QString &path)
{
    const QString folder = folderOf(path);
    if (!control::CreateFolderTree(folder)) {
        ShowMessage(QStringLiteral("[%1]のフォルダーが作成できません。").arg(folder));
        return false;
    }
    PDFPROPINFO settings;
    output::pdf::LoadPdfSettings(&settings);
    output::pdf::PdfRunOptions options;
    options.dpi = settings.nDpi;
    options.embedFonts = settings.nFontEmbedded != 0;
    PrepareRun();
    const output::pdf::PdfRunResult result =
        output::pdf::WriteRunPdf(m_Engine, path, options, true);
    m_strDeviceInUse = kPdfDevice;
    if (!result.written) {
        ShowMessage(QStringLiteral("%1: %2").arg(path, result.error));
        return false;
    }
    m_bPdfWritten = 1;
    m_strPdfPath = path;
    m_strOutFolder = folder;
    m_strLastWritten = path;
    return true;
}

// Refusals come before PrepareRun, so a disallowed or impossible export does not start a run. A
// missing name or folder returns false without a message.
bool CTavrinXCtrl::OutputExcel()
{
    if (m_nNoElectronicPrinter == 1) {
        ShowMessage(QStringLiteral("電子帳票使用不可の設定があります。"));
        return false;
    }
    if (!PrintPasswordAccepted())
        return false;
    if (!CFDC::HasBackend(CFDC::ModeExcel)) {
        ShowMessage(QStringLiteral("EXCEL出力はこのプログラムに組み込まれていません"));
        return false;
    }
    const QString path = documentFileName(QStringLiteral(".xlsx"));
    if (path.isEmpty() || !control::CreateFolderTree(folderOf(path)))
        return false;
    PrepareRun();
    // Every page of the run goes into one workbook, saved once at the end.
    CFDC dc;
    EXCELOUTINFO info;
    info.fileName = path;
    if (!dc.BeginExcel(info)) {
        // EndExcel is called on the failed start as well, so each path after BeginExcel ends with
        // it.
        dc.EndExcel();
        ShowMessage(QStringLiteral("保存できません、使用中では有りませんか。"));
        return false;
    }
    const int pages = m_Engine.GetPageCount(0);
    // Pages count from 1 to the total inclusive. The mapping mode, in units of 0.1 mm, is set
    // again before each page is drawn.
    for (int page = 1; page <= pages; ++page) {
        dc.SetMapMode(MM_LOMETRIC);
        m_Engine.DrawPage(&dc, 100, page, 0);
    }
    dc.ExcelFinishWorkbook();
    // The result is kept instead of returned at once, so that EndExcel runs whether or not the
    // save worked.
    const bool saved = dc.SaveExcel(path) == 1;
    dc.EndExcel();
    m_strDeviceInUse = kExcelInUse;
    if (!saved) {
        ShowMessage(QStringLiteral("保存できません、使用中では有りませんか。"));
        return false;
    }
    m_strOutFolder = folderOf(path);
    // A script's path serves one successful export, and the next takes its name from the document.
    // A failed save keeps it for another try.
    m_strExcelPath.clear();
    m_strLastWritten = path;
    return true;
}

// The electronic output ban is not consulted here, since it concerns only PDF and Excel. Job
// values are resolved before the margins, printer name and copies are read.
bool CTavrinXCtrl::OutputPrint()
{
    if (!PrintPasswordAccepted())
        return false;
    ResolveJobPrintValues();
    PrinterDefaults defaults;
    FormPrinter printer(m_Engine, defaults);
    printer.offsetX = m_nMarginX;
    printer.offsetY = m_nMarginY;
    PrintChoice choice;
    choice.printerName = GetReportPrinterName();
    choice.copies = m_nJobCopies;
    QPrinterDeviceMaker maker(m_strPrintToFile);
    if (!printer.RunOutput(0, choice, maker)) {
        // A run can end as false with no error text; then nothing is shown and only the return
        // value tells.
        if (!printer.lastError().isEmpty())
            ShowMessage(printer.lastError());
        return false;
    }
    m_strDeviceInUse = choice.printerName;
    return true;
}
