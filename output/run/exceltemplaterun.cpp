/*
 * Fills a sheet of an Excel template with the run's data lines and saves the result as a new
 * workbook. One entry point derives the template's path from the form and the document name, the
 * other is given the path; both open it in the device and hand over to the same fill step. That
 * step selects the sheet, puts in the rows, commits and saves, in that order. BeginExcel and
 * EndExcel bracket every run, including refused ones.
 */
#include "output/run/exceltemplaterun.h"

#include "engine/data/csvsplit.h"
#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace {

// Without a host callback the text goes to the log, so a refusal still leaves a trace.
void say(const ExcelRunHost &host, const QString &text)
{
    if (host.showMessage)
        host.showMessage(text);
    else
        qWarning().noquote() << text;
}

} // namespace

QString TemplatePathFor(const QString &formFolder, const QString &documentName,
                        const QString &templateName, QString *error)
{
    // Callers recognise a refusal by the empty path; the reason is optional, as error may be null.
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    // "form" gives "xlsx", "form.XLTM" gives "XLTM", and "form." gives an empty extension, which
    // the list below rejects.
    const qsizetype dot = templateName.lastIndexOf(u'.');
    const QString ext = dot >= 0 ? templateName.mid(dot + 1) : QStringLiteral("xlsx");
    static const QStringList kinds = {QStringLiteral("xlsx"), QStringLiteral("xltx"),
                                      QStringLiteral("xlsm"), QStringLiteral("xltm")};
    if (!kinds.contains(ext, Qt::CaseInsensitive))
        return refuse(QStringLiteral("template \"%1\": not an Excel template "
                                     "(.xlsx, .xltx, .xlsm, .xltm)").arg(templateName));
    QString name = documentName.trimmed();
    // Tested before the folders are cut off: afterwards "\\server\share\July" would be just "July"
    // and pass.
    if (name.startsWith(QLatin1String("\\\\")) || name.startsWith(QLatin1String("//"))
        || name.contains(u':'))
        return refuse(QStringLiteral("document name \"%1\": templates are taken only from "
                                     "TestData/ExcelTemplate beside the form").arg(documentName));
    // A name from data may carry folders: only its own file name counts.
    name.replace(u'\\', u'/');
    // "sales\July" becomes "July"; without a slash lastIndexOf gives -1 and the whole name stays.
    // A name ending in a slash becomes empty and is refused below.
    name = name.mid(name.lastIndexOf(u'/') + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return refuse(QStringLiteral("document name \"%1\": no template file name")
                          .arg(documentName));
    QString folder = formFolder;
    while (folder.endsWith(u'/') && folder.size() > 1)
        folder.chop(1);
    return folder + QStringLiteral("/TestData/ExcelTemplate/") + name + u'.' + ext;
}

int TemplateSheetNumber(const QString &sheetText)
{
    const QString t = sheetText.trimmed();
    qsizetype end = 0;
    // Nine digits at most, so the largest value, 999999999, still fits an int. Text without a
    // leading digit, such as "-1", gives 0, which fillTemplate refuses.
    while (end < t.size() && end < 9 && t[end].isDigit())
        ++end;
    return end == 0 ? 0 : t.left(end).toInt();
}

QString TemplateSheetName(const QString &sheetText)
{
    // For "2: Data" the colon is at 1 and the rest, " Data", is trimmed to "Data". No colon (-1)
    // and a leading one (0) both give an empty name.
    const qsizetype colon = sheetText.indexOf(u':');
    if (colon <= 0)
        return {};
    return sheetText.mid(colon + 1).trimmed();
}

QString ExcelTemplateFileOf(CShowCtrl &engine, const QString &documentName, QString *error)
{
    const QFileInfo form(engine.m_doc.header.m_strFormPath);
    const QString folder = form.absolutePath();
    const QString path = TemplatePathFor(
        folder, documentName, engine.m_doc.control.m_strExcelTmpName, error);
    if (path.isEmpty())
        return {};
    const QFileInfo file(path);
    // Checked before links are resolved, because canonicalFilePath is empty for a missing file and
    // the error would then name the wrong reason.
    if (!file.isFile()) {
        if (error)
            *error = path + QStringLiteral(": the template is not there");
        return {};
    }
    // The folder itself may be a link; the file must still lie inside it.
    const QString root = QFileInfo(folder + QStringLiteral("/TestData/ExcelTemplate"))
                             .canonicalFilePath();
    const QString real = file.canonicalFilePath();
    // The added slash keeps a sibling such as "ExcelTemplate2" from matching as a prefix. The path
    // returned is the unresolved one.
    if (root.isEmpty() || !real.startsWith(root + u'/')) {
        if (error)
            *error = path + QStringLiteral(": leads outside TestData/ExcelTemplate");
        return {};
    }
    return path;
}

namespace {

// The rows of the template form into an opened template, then the save.
int fillTemplate(CShowCtrl &engine, CFDC *device, const QString &documentName,
                 const ExcelRunHost &host, QString *savedPath)
{
    const QString sheetText = engine.m_doc.control.m_strXslTmpSheetIdx;
    const int sheet = TemplateSheetNumber(sheetText);
    if (sheet <= 0) {
        say(host, QStringLiteral("sheet \"%1\": no sheet number of the template; nothing was "
                                 "written").arg(sheetText));
        return 0;
    }
    // The name is set only once the sheet has been selected; if either call fails, no row is put
    // in.
    if (!device->ExcelSelectTemplateSheet(sheet)
        || !device->ExcelSetTemplateSheetName(TemplateSheetName(sheetText)))
        return 0;
    const QStringList lines = engine.RunState().controlFormLines;
    const bool tabs = engine.RunState().tabSeparated;
    const bool doubled = engine.m_doc.options.m_bDoubleQuote == 1;
    const bool keep = engine.m_doc.options.m_bCsvTrim == 1;
    QStringList fields;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        SplitCsvLine(fields, csvsplit::kMaxDataFields, line, tabs, doubled, keep);
        // The row index is the line's zero-based index, so an empty line still takes up its row.
        device->ExcelPutRowValues(i, fields);
    }
    if (!device->ExcelTemplateEndRows())
        return 0;
    device->ExcelTemplateCommit();
    // The only -1: callers can tell a failed save from a run that stopped earlier with 0.
    // *savedPath is written only after a successful save.
    if (!device->ExcelSaveTemplate(documentName))
        return -1;
    const QString saved = device->GetExcelFileName();
    if (savedPath)
        *savedPath = saved;
    // Macros of a template are not run behind the user's back: a
    // macro-enabled result is only saved.
    if (saved.size() >= 6 && !saved.endsWith(QLatin1String(".xlsm"), Qt::CaseInsensitive)) {
        if (host.openFile)
            host.openFile(saved);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(saved).absoluteFilePath()));
    }
    device->ExcelQueryReady();
    return 1;
}

// Only the file name and the save dialog and message settings are filled in; the rest keeps its
// defaults, as no page is laid out here.
EXCELDEVINFO templateDevInfo(const QString &documentName, const ExcelRunHost &host)
{
    EXCELDEVINFO info{};
    info.fileName = documentName;
    info.nNoSaveDialog = host.noSaveDialog ? 1 : 0;
    info.chooseSavePath = host.chooseSavePath;
    info.showMessage = host.showMessage;
    return info;
}

} // namespace

// The device must not be null. A failed save is reported as 0 here, since std::max lifts
// fillTemplate's -1.
int OutputExcelTemplate(CShowCtrl &engine, CFDC *device, const QString &documentName,
                        const ExcelRunHost &host, QString *savedPath)
{
    device->BeginExcel(templateDevInfo(documentName, host));
    QString error;
    const QString path = ExcelTemplateFileOf(engine, documentName, &error);
    int result = 0;
    if (path.isEmpty())
        say(host, error);
    else if (device->ExcelPassItems(path))
        result = std::max(0, fillTemplate(engine, device, documentName, host, savedPath));
    device->EndExcel();
    return result;
}

// Takes the path as given, without the folder check of ExcelTemplateFileOf, and passes
// fillTemplate's -1 on unchanged.
int WriteExcelTemplate(CShowCtrl &engine, CFDC *device, const QString &templatePath,
                       const QString &documentName, const ExcelRunHost &host,
                       QString *savedPath)
{
    device->BeginExcel(templateDevInfo(documentName, host));
    int result = 0;
    if (device->ExcelPassItems(templatePath))
        result = fillTemplate(engine, device, documentName, host, savedPath);
    device->EndExcel();
    return result;
}
