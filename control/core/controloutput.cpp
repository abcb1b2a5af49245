// The control's output routes: PDF files (output/pdf), Excel workbooks
// (through CFDC's Excel calls, when an Excel back end is linked) and paper
// (output/print). Every route passes the form's print password first.

#include "control/core/tavrinxctrl.h"

#include "control/core/dispatch.h"

#include "engine/base/printpassword.h"
#include "output/run/pdfrun.h"
#include "output/pdf/pdfsettings.h"
#include "output/run/excelrun.h"
#include "output/run/exceltemplaterun.h"
#include "control/core/imagefetcher.h"
#include "control/core/templatepackage.h"
#include "engine/device/fdc.h"
#include "output/excel/xlsxpackage.h"
#include "platform/paths.h"
#include "output/run/printrun.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <QFileInfo>

namespace {

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// The paper as the PDF and Excel dialogs show it: "%s　縦" or "%s\t横".
QString paperText(const PaperSettings &paper)
{
    return paper.m_nOrientation == 1 ? QStringLiteral("%1\t横").arg(paper.m_szPaperName)
                                     : QStringLiteral("%1　縦").arg(paper.m_szPaperName);
}

} // namespace

bool CTavrinXCtrl::PrintPasswordAccepted()
{
    // The form's password wins: a data file may ask for one only where the
    // form has none, never replace it.
    const QString stored = m_Engine.m_doc.locks.m_strPrintPassword;
    const QString expected = !stored.isEmpty() ? stored : m_strPrintPassword;
    if (expected.isEmpty())
        return true;
    // The dialog only collects the text; it is checked here, and never kept.
    const auto check = [&](const QString &typed) {
        const bool ok = !stored.isEmpty() ? CheckFormPassword(stored, typed)
                                          : (!typed.isEmpty() && typed == expected);
        if (!ok)
            ShowMessage(QStringLiteral("パスワードは正しくありません"));
        return ok;
    };
    if (m_printPasswordDialog)
        return m_printPasswordDialog(check);
    if (!m_printPasswordPrompt) {
        ShowMessage(QStringLiteral("印刷するにはﾊﾟｽﾜｰﾄﾞが必要です"));
        return false;
    }
    return check(m_printPasswordPrompt());
}

QString CTavrinXCtrl::outputFolder() const
{
    if (!m_strAllowedOutputFolder.isEmpty())
        return m_strAllowedOutputFolder;
    PDFPROPINFO settings;
    output::pdf::LoadPdfSettings(&settings);
    return settings.szSaveFolder.isEmpty() ? QDir::currentPath() : settings.szSaveFolder;
}

QString CTavrinXCtrl::documentFileName(const QString &extension, const QString &inFolder)
{
    // A script's path is the caller's own: used as given.
    const bool pdf = extension == u".pdf";
    const QString &scriptPath = pdf ? m_strPdfPath : m_strExcelPath;
    if (!scriptPath.isEmpty()) {
        // A PDF name is complete once it holds ".pdf" or ".PDF"; a workbook
        // name once it has an extension at all.
        QString path = scriptPath;
        if (pdf ? !control::NamesPdf(path) : !QFileInfo(path).fileName().contains(u'.'))
            path += extension;
        return QFileInfo(path).absoluteFilePath();
    }
    // Names from data or from the form's fields stay inside the output folder
    // (or the folder the user's own settings name for the file).
    const QString folder = inFolder.isEmpty() ? outputFolder() : inFolder;
    m_Engine.SetHostOutputFolder(outputFolder());
    QString made;
    QString name;
    if (m_Engine.MakeDocumentName(QStringLiteral("DocumentNameTag"), made, 0))
        name = control::ConfinedBaseName(QFileInfo(made).fileName());
    if (name.isEmpty()) {
        const qsizetype dot = m_strFormName.indexOf(u'.');
        if (dot <= 0)
            return QString();
        name = m_strFormName.left(dot);
    }
    if (pdf ? !control::NamesPdf(name) : !control::HasExtension(name, extension))
        name += extension;
    // The caller named no file: one already there is kept, the document
    // takes the next free numbered name.
    return control::FreeFileName(QDir(folder).filePath(name));
}

QString CTavrinXCtrl::PdfFileName()
{
    return documentFileName(QStringLiteral(".pdf"));
}

bool CTavrinXCtrl::FileOutputAllowed()
{
    if (m_nNoElectronicPrinter == 1) {
        ShowMessage(QStringLiteral("電子帳票使用不可の設定があります。"));
        return false;
    }
    return PrintPasswordAccepted();
}

bool CTavrinXCtrl::OnSavePdf()
{
    if (!FileOutputAllowed())
        return false;
    m_bPdfWritten = 0;
    const QString path = PdfFileName();
    if (path.isEmpty())
        return false;
    return OutputPdf(path);
}

bool CTavrinXCtrl::OnPdfButton()
{
    if (!FileOutputAllowed())
        return false;
    m_bPdfWritten = 0;
    m_nJobsDone = 0;
    PDFPROPINFO settings;
    output::pdf::LoadPdfSettings(&settings);
    const int pages = std::max(1, m_Engine.GetPageCount(0));
    settings.nFirstPage = 1;
    settings.nLastPage = pages;
    if (m_pdfPrintDialog && !m_pdfPrintDialog(settings, paperText(m_Engine.m_doc.paper)))
        return false;
    // The file proposed: a script's path as given; else the file this button
    // saved last, so that the next save starts where the last one went; else
    // the document's name in the save folder of the PDF settings (the
    // properties may just have named another one).
    const bool remembered = m_strPdfPath.isEmpty() && !m_strLastPdfSave.isEmpty();
    // Unasked, a name made from the page's data stays in the host's output
    // folder; the settings' folder is only where the save dialog starts.
    const QString pdfFolder = settings.nSaveCheck ? settings.szSaveFolder : QString();
    QString path = !m_strPdfPath.isEmpty() ? PdfFileName()
                   : remembered            ? m_strLastPdfSave
                                           : documentFileName(QStringLiteral(".pdf"), pdfFolder);
    // Unasked, a remembered file is not written over: the next free name.
    if (remembered && !settings.nSaveCheck && !settings.nFileOverwrite)
        path = control::FreeFileName(path);
    // Only a name the user chose in the save dialog is opened afterwards.
    bool userNamed = false;
    const auto askName = [&](const QString &proposed) {
        if (!m_pdfSaveDialog)
            return proposed;
        userNamed = true;
        return m_pdfSaveDialog(proposed);
    };
    if (settings.nSaveCheck)
        path = askName(path);
    while (!path.isEmpty() && settings.nFileOverwrite && QFileInfo::exists(path)
           && m_askYesNoCancel) {
        const int answer =
            m_askYesNoCancel(QStringLiteral("同じファイルがあります。上書きしますか？"));
        if (answer == 1)
            break;
        if (answer != 0)
            return false;
        path = askName(path);
    }
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).isDir()) {
        ShowMessage(QStringLiteral("[%1]に書き込めません。").arg(path));
        return false;
    }
    // The run's range is the dialog's, for this run only.
    m_nPdfFirst = std::clamp(settings.nFirstPage, 1, pages);
    m_nPdfLast = std::clamp(settings.nLastPage, m_nPdfFirst, pages);
    const bool written = OutputPdf(path);
    m_nPdfFirst = m_nPdfLast = 0;
    if (written)
        m_strLastPdfSave = QFileInfo(path).absoluteFilePath();
    if (written && settings.nSaveToOpen && userNamed && m_openFile
        && control::HasExtension(path, QStringLiteral(".pdf")))
        m_openFile(path);
    if (m_bShutDown && m_closeHost)
        m_closeHost();
    return written;
}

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
    options.firstPage = std::max(1, m_nPdfFirst);
    options.lastPage = std::max(0, m_nPdfLast);
    PrepareRun();
    // Break groups that start a new spool job start a new document here.
    PrinterDefaults defaults;
    FormPrinter breaks(m_Engine, defaults);
    breaks.TakeBreaksFromEngine();
    QStringList names{path};
    options.documentStartingAt = [&](int page) {
        int record = 1;
        if (!breaks.StartsNewDocument(page, int(names.size()), &record))
            return QString();
        const QString next = splitDocumentPath(path, record, names);
        names.append(next);
        return next;
    };
    const output::pdf::PdfRunResult result =
        output::pdf::WriteRunPdf(m_Engine, path, options, true);
    m_strDeviceInUse = kPdfDevice;
    m_strWrittenFiles = result.files;
    if (!result.written) {
        ShowMessage(QStringLiteral("%1: %2").arg(names.value(int(result.files.size()), path),
                                                 result.error));
        return false;
    }
    m_bPdfWritten = 1;
    // m_strPdfPath stays what the caller named: a made name kept there would
    // let the next run write over this document.
    m_strOutFolder = folder;
    m_strLastWritten = result.files.isEmpty() ? path : result.files.last();
    return true;
}

QString CTavrinXCtrl::splitDocumentPath(const QString &first, int record,
                                        const QStringList &taken)
{
    // A name the data gives stays inside the output folder; without one the
    // first document's name is numbered: out.pdf, out_2.pdf, out_3.pdf ...
    const int number = int(taken.size()) + 1;
    QString made;
    QString path;
    if (m_Engine.MakeDocumentName(QStringLiteral("DocumentNameTag"), made, record) == 1) {
        const QString name = control::ConfinedBaseName(QFileInfo(made).fileName());
        if (!name.isEmpty())
            path = QDir(outputFolder()).filePath(name);
    }
    const bool fromData = !path.isEmpty();
    if (!fromData)
        path = output::pdf::SplitDocumentPath(first, number);
    if (!control::HasExtension(path, QStringLiteral(".pdf")))
        path += QStringLiteral(".pdf");
    if (fromData) {
        // A name from the data is no name the caller gave: it replaces no
        // file, nor a document of this run.
        path = control::FreeFileName(path, taken);
    } else {
        // Two groups of one name would overwrite the first document.
        for (const QString &t : taken) {
            if (QFileInfo(t).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) {
                path = output::pdf::SplitDocumentPath(path, number);
                break;
            }
        }
    }
    control::CreateFolderTree(QFileInfo(path).path());
    return path;
}

bool CTavrinXCtrl::OutputExcel()
{
    if (!FileOutputAllowed())
        return false;
    if (!CFDC::HasBackend(CFDC::ModeExcel)) {
        ShowMessage(QStringLiteral("EXCEL出力はこのプログラムに組み込まれていません"));
        return false;
    }
    const QString path = m_excelRequest ? m_excelRequest->szOutputFile
                                        : documentFileName(QStringLiteral(".xlsx"));
    if (path.isEmpty() || !control::CreateFolderTree(folderOf(path)))
        return false;
    PrepareRun();
    // Every page of the run goes into one workbook, saved once at the end,
    // under the path given: the control has no save dialog of its own, so
    // the dialog's answer is that path, and a refused save is not asked again.
    // The dialog's range and settings hold for the report shown; the later
    // reports of a chain keep their own.
    const auto runOf = [this](bool shown) {
        EXCELRUNINFO run = ExcelRunOf(m_Engine);
        if (shown && m_excelRequest) {
            run.nFirstPage = std::clamp(m_excelRequest->nFirstPage, 1, run.nLastPage);
            run.nLastPage = std::clamp(m_excelRequest->nLastPage, run.nFirstPage, run.nLastPage);
            run.ConvInfo = m_excelRequest->ConvInfo;
        }
        return run;
    };
    const EXCELRUNINFO run = runOf(true);
    // A run longer than one workbook holds is refused before the workbook begins.
    if (const QString refused = ExcelRunRefusal(run); !refused.isEmpty()) {
        ShowMessage(refused);
        return false;
    }
    ExcelRunHost host;
    bool asked = false;
    host.chooseSavePath = [&path, &asked](const QString &) {
        if (asked)
            return QString();
        asked = true;
        return path;
    };
    ExcelTagLists tags;
    const EXCELDEVINFO info = MakeExcelDevInfo(m_Engine, run, path, host, &tags);
    CFDC dc;
    if (!dc.BeginExcel(info)) {
        dc.EndExcel();
        ShowMessage(QStringLiteral("保存できません、使用中では有りませんか。"));
        return false;
    }
    ExcelPageTarget target(m_Engine, dc, info, tags, run.ConvInfo.nFormKind);
    // Each report of a chain has pages and settings of its own.
    // A later report of a chain too long for the workbook fails the workbook.
    QString refused;
    const auto writePages = [&](bool shown) {
        const OutputRunResult done = WriteExcelPages(m_Engine, target, runOf(shown));
        if (refused.isEmpty() && !done.written)
            refused = ExcelRunRefusal(runOf(shown));
    };
    writePages(true);
    // The following reports of a chain go into the same workbook, each
    // beginning a sheet of its own; an unreadable report fails the workbook.
    bool chainRead = true;
    if (m_Reports.size() > 1) {
        EXCELDEVINFO next = info;
        next.nSheetPerPage = 1;
        for (int k = m_nCurReport; k < int(m_Reports.size()); ++k) {
            if (!switchToReport(k)) {
                chainRead = false;
                break;
            }
            target.StartReport(next);
            writePages(false);
        }
        if (m_nCurReport != 1)
            switchToReport(0);
    }
    if (!chainRead || !refused.isEmpty()) {
        dc.EndExcel();
        if (!refused.isEmpty())
            ShowMessage(refused);
        return false;
    }
    dc.ExcelFinishWorkbook();
    const bool saved = dc.SaveExcel(path) == 1;
    dc.EndExcel();
    m_strDeviceInUse = kExcelInUse;
    if (!saved) {
        ShowMessage(QStringLiteral("保存できません、使用中では有りませんか。"));
        return false;
    }
    m_strOutFolder = folderOf(path);
    m_strExcelPath.clear();
    m_strLastWritten = path;
    return true;
}

namespace control {

// The template's place: a web folder joined with "/" (not doubled), a local
// folder by the path rules of form files. Only the template name's own file
// name counts, so that a name cannot climb out of its folder.
QString TemplateLocation(const QString &folder, const QString &templateName)
{
    QString name = platform::toSlashes(templateName);
    name = name.mid(name.lastIndexOf(u'/') + 1);
    if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
        return {};
    if (platform::isHttpUrl(folder))
        return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
    if (folder.isEmpty())
        return {};
    const QString base = platform::resolvePath(QDir::currentPath(), folder);
    return base.isEmpty() ? QString() : QDir(base).filePath(name);
}

// The template as the form names it: its folder text and the template name,
// joined by "/" unless the folder ends with a separator of its own.
QString GivenTemplateName(const QString &folder, const QString &templateName)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + templateName;
    return folder + u'/' + templateName;
}

// A file name without its extension: only the last component's, so that a
// folder holding a dot keeps its name.
QString WithoutExtension(const QString &path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > slash + 1 ? path.left(dot) : path;
}

} // namespace control

bool CTavrinXCtrl::OutputExcelTemplate()
{
    if (!FileOutputAllowed())
        return false;
    if (!CFDC::HasBackend(CFDC::ModeExcel)) {
        ShowMessage(QStringLiteral("EXCEL出力はこのプログラムに組み込まれていません"));
        return false;
    }
    const ControlFormSettings &c = m_Engine.m_doc.control;
    const QString location = control::TemplateLocation(c.m_strXslTmpOperatPath, c.m_strExcelTmpName);
    // A template that is not there, is no workbook or no template of the four
    // kinds is told in one line, naming it as the form does (a web address
    // without what it may carry for the server).
    const QString given =
        platform::isHttpUrl(location)
            ? control::UrlForLog(location)
            : control::GivenTemplateName(c.m_strXslTmpOperatPath, c.m_strExcelTmpName);
    const auto unreadable = [this, &given] {
        ShowMessage(QStringLiteral("[%1]EXCELテンプレートが読めません").arg(given));
        return false;
    };
    static const QStringList kinds = {QStringLiteral(".xlsx"), QStringLiteral(".xltx"),
                                      QStringLiteral(".xlsm"), QStringLiteral(".xltm")};
    const bool templateKind = std::any_of(kinds.begin(), kinds.end(), [&](const QString &kind) {
        return control::HasExtension(c.m_strExcelTmpName, kind);
    });
    if (location.isEmpty() || !templateKind)
        return unreadable();
    if (TemplateSheetNumber(c.m_strXslTmpSheetIdx) <= 0) {
        ShowMessage(QStringLiteral("[出力ｼｰﾄｲﾝﾃﾞｯｸｽ：%1]の指定が正しくありません。")
                        .arg(c.m_strXslTmpSheetIdx));
        return false;
    }
    // A form from a page that may not read the host's files names its
    // template on the web only. The refusal names the template as the form
    // gives it: the host's own folders are none of the page's business.
    if (!m_bLocalFilesAllowed && !platform::isHttpUrl(location)) {
        ShowMessage(QStringLiteral("[%1]はこのページからは読めません")
                        .arg(control::GivenTemplateName(c.m_strXslTmpOperatPath,
                                                        c.m_strExcelTmpName)));
        return false;
    }
    // A script's or dialog's path is the user's; else the document's name,
    // confined to the output folder.
    const bool scripted = !m_strExcelPath.isEmpty();
    const QString outPath = m_excelRequest ? m_excelRequest->szOutputFile
                                           : documentFileName(QStringLiteral(".xlsx"));
    if (outPath.isEmpty() || !control::CreateFolderTree(folderOf(outPath)))
        return false;
    const QString outFolder = folderOf(outPath);
    const QString baseName = QFileInfo(control::WithoutExtension(outPath)).fileName();
    // The template is read through the package reader, local or fetched; a
    // fetched one is put in a private folder for the workbook to open.
    std::vector<control::FileInfo> entries;
    QString error;
    const bool remote = platform::isHttpUrl(location);
    QTemporaryDir scratch;
    QString templatePath = location;
    if (control::ReadTemplatePackage(location, entries, m_fetcher.get(), m_bAllowPlainHttp, &error)
        != 0)
        return unreadable();
    if (remote) {
        output::excel::XlsxPackage package;
        for (const control::FileInfo &e : entries) {
            if (e.binary)
                package.AddBinaryEntry(e.name, e.data);
            else
                package.AddTextEntry(e.name, e.text);
        }
        templatePath = scratch.filePath(QFileInfo(location).fileName());
        if (!scratch.isValid() || package.WriteZip(templatePath, &error) != 0)
            return unreadable();
    }
    PrepareRun();
    bool asked = false;
    bool cancelled = false;
    bool userNamed = scripted || m_excelRequest.has_value();
    ExcelRunHost host;
    // A refused save is reported once, in the control's words, below.
    host.showMessage = [this](const QString &text) {
        if (text != QStringLiteral("保存できません、使用中では有りませんか。"))
            ShowMessage(text);
    };
    host.chooseSavePath = [&](const QString &proposed) {
        // One answer: a refused save is reported, not asked again.
        if (asked)
            return QString();
        asked = true;
        const QString ext = QFileInfo(proposed).suffix();
        QString path = QDir(outFolder).filePath(baseName + u'.' + ext);
        if (m_excelSaveDialog) {
            path = m_excelSaveDialog(path);
            userNamed = !path.isEmpty();
            cancelled = path.isEmpty();
        }
        return path;
    };
    QString saved;
    host.openFile = [&saved](const QString &path) { saved = path; };
    CFDC dc;
    const int result = WriteExcelTemplate(m_Engine, &dc, templatePath, baseName, host, &saved);
    m_strDeviceInUse = kExcelInUse;
    if (result < 0 && !cancelled)
        ShowMessage(QStringLiteral("保存できません。EXCELファイルを使用中ではありませんか。"));
    // Read, but no workbook the template writer takes (its parts are not
    // those of a workbook): nothing was asked or written.
    if (result == 0 && !asked)
        return unreadable();
    if (result != 1)
        return false;
    m_strOutFolder = folderOf(saved);
    m_strExcelPath.clear();
    m_strLastWritten = saved;
    // Opened only under a name the user gave, and never a macro-enabled
    // workbook made from a template off the network.
    const bool macro = control::HasExtension(saved, QStringLiteral(".xlsm"));
    if (userNamed && m_openFile && saved.size() >= 6 && !(macro && remote)
        && (macro || control::HasExtension(saved, QStringLiteral(".xlsx"))))
        m_openFile(saved);
    return true;
}

bool CTavrinXCtrl::ExcelOutputAllowed() const
{
    if (m_strFormName.isEmpty())
        return false;
    const int type = m_Engine.m_ctrl.active ? m_Engine.m_ctrl.settings.m_nCtrlFormType
                                            : m_Engine.m_doc.control.m_nCtrlFormType;
    if (type == 1 || type == 2) {
        const ControlFormSettings &c =
            m_Engine.m_ctrl.active ? m_Engine.m_ctrl.settings : m_Engine.m_doc.control;
        return c.m_nExcelOutSetting != 0;
    }
    return m_Engine.m_doc.output.m_excelConv[0] != 0;
}

bool CTavrinXCtrl::OnExcelButton()
{
    if (m_strFormName.isEmpty())
        return false;
    const int type = m_Engine.m_ctrl.active ? m_Engine.m_ctrl.settings.m_nCtrlFormType
                                            : m_Engine.m_doc.control.m_nCtrlFormType;
    EXCELRUNINFO record = ExcelRunOf(m_Engine);
    record.nFirstPage = 1;
    record.nLastPage = std::max(1, m_Engine.GetPageCount(0));
    if (!m_strExcelPath.isEmpty()) {
        // A script named the workbook: the form must allow it; the name is
        // the script's (the save dialog only where the host has one).
        if (control::LeadingInteger(m_Engine.m_doc.header.m_szFormVersion) < 7) {
            ShowMessage(QStringLiteral("フォームのバージョンが６以前のフォームには対応できません"));
            return false;
        }
        if (!ExcelOutputAllowed()) {
            ShowMessage(QStringLiteral("フォームにＥＸＣＥＬ出力の許可がありません。"));
            return false;
        }
        record.szOutputFile = documentFileName(QStringLiteral(".xlsx"));
        // A template form asks in its run, where the template's kind is known.
        if (m_excelSaveDialog && type != 3) {
            record.szOutputFile = m_excelSaveDialog(record.szOutputFile);
            if (record.szOutputFile.isEmpty())
                return false;
        }
    } else if (type != 3) {
        record.szOutputFile = documentFileName(QStringLiteral(".xlsx"));
        ExcelDialogContext context;
        context.layoutMode = m_Engine.m_doc.layout.m_nSheetType;
        if (type == 1 || type == 2) {
            context.restriction = 4;
        } else {
            const LayoutSettings &layout = m_Engine.m_doc.layout;
            if (layout.m_nSheetType == 1 && layout.m_nStickerCols * layout.m_nStickerRows > 1)
                context.restriction |= 1;
            if (!layout.m_ladderGroups.empty())
                context.restriction |= 2;
            if (type != 0)
                context.restriction |= 4;
        }
        for (const CDrawObj *object : m_Engine.m_doc.m_objects) {
            if (object->m_nPrintType == kPrintChart)
                context.chart = true;
        }
        context.paperText = paperText(m_Engine.m_doc.paper);
        if (!m_excelDialog || !m_excelDialog(record, context))
            return false;
    } else {
        record.szOutputFile = documentFileName(QStringLiteral(".xlsx"));
    }
    m_excelRequest = record;
    m_nJobsDone = 0;
    const bool written = OutputReport(true, 2);
    m_excelRequest.reset();
    return written;
}

bool CTavrinXCtrl::OutputPrint(bool noDialog)
{
    if (!PrintPasswordAccepted())
        return false;
    // A data read that failed would print the form without its data.
    return OutputReport(noDialog, 0);
}
