/*
 * Fills one sheet of an existing Excel template with the form's data lines and saves the result as
 * a new output. OutputExcelTemplate gets the template from ExcelTemplateFileOf, hands it to the
 * device, selects and names the sheet, writes a row per data line, then commits and saves. The
 * order is fixed, and a failing step stops the run with 0. Every return after BeginExcel goes
 * through the finish lambda, so EndExcel is not skipped.
 */
#include "output/print/exceltemplaterun.h"

#include "engine/data/csvsplit.h"
#include "engine/device/fdc.h"
#include "engine/run/showctrl.h"
#include "output/excel/xlstemplate.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

void say(const ExcelRunHost &host, const QString &text)
{
    if (host.showMessage)
        host.showMessage(text);
    else
        qWarning().noquote() << text;
}

} // namespace

// An empty result means there is no usable template. The path built from the form's folder,
// document name and template setting must name an existing file that, with links resolved, lies
// below TestData/ExcelTemplate. The path returned is the built one, not the resolved one.
QString ExcelTemplateFileOf(CShowCtrl &engine, const QString &documentName, QString *error)
{
    const QFileInfo form(engine.m_doc.header.m_strFormPath);
    const QString folder = form.absolutePath();
    const QString path = output::excel::TemplatePathFor(
        folder, documentName, engine.m_doc.control.m_strExcelTmpName, error);
    if (path.isEmpty())
        return {};
    const QFileInfo file(path);
    if (!file.isFile()) {
        if (error)
            *error = path + QStringLiteral(": the template is not there");
        return {};
    }
    // The folder itself may be a link; the file must still lie inside it.
    const QString root = QFileInfo(folder + QStringLiteral("/TestData/ExcelTemplate"))
                             .canonicalFilePath();
    const QString real = file.canonicalFilePath();
    // The added slash stops a sibling such as "ExcelTemplateOld" from matching as a prefix. The
    // empty test is needed because a missing folder has an empty canonical path, which would leave
    // just "/" to compare with.
    if (root.isEmpty() || !real.startsWith(root + u'/')) {
        if (error)
            *error = path + QStringLiteral(": leads outside TestData/ExcelTemplate");
        return {};
    }
    return path;
}

int OutputExcelTemplate(CShowCtrl &engine, CFDC *device, const QString &documentName,
                        const ExcelRunHost &host, QString *savedPath)
{
    EXCELDEVINFO info{};
    info.fileName = documentName;
    info.nNoSaveDialog = host.noSaveDialog ? 1 : 0;
    info.chooseSavePath = host.chooseSavePath;
    info.showMessage = host.showMessage;
    device->BeginExcel(info);
    const auto finish = [device](int result) {
        device->EndExcel();
        return result;
    };
    QString error;
    const QString path = ExcelTemplateFileOf(engine, documentName, &error);
    if (path.isEmpty()) {
        say(host, error);
        return finish(0);
    }
    if (!device->ExcelPassItems(path))
        return finish(0);
    const QString sheetText = engine.m_doc.control.m_strXslTmpSheetIdx;
    const int sheet = output::excel::TemplateSheetNumber(sheetText);
    // Zero or less means the setting holds no sheet number; the run ends here, before any row is
    // put.
    if (sheet <= 0) {
        say(host, QStringLiteral("sheet \"%1\": no sheet number of the template; nothing was "
                                 "written").arg(sheetText));
        return finish(0);
    }
    // The same setting text supplies both the number and the name of the sheet. The name is set
    // only if the selection succeeded.
    if (!device->ExcelSelectTemplateSheet(sheet)
        || !device->ExcelSetTemplateSheetName(output::excel::TemplateSheetName(sheetText)))
        return finish(0);
    const QStringList lines = engine.RunState().controlFormLines;
    const bool tabs = engine.RunState().tabSeparated;
    const bool doubled = engine.m_doc.options.m_bDoubleQuote == 1;
    const bool keep = engine.m_doc.options.m_bCsvTrim == 1;
    QStringList fields;
    for (int i = 0; i < lines.size(); ++i) {
        // A copy, so nothing the splitter does to its argument can reach the stored lines.
        QString line = lines[i];
        SplitCsvLine(fields, csvsplit::kMaxDataFields, line, tabs, doubled, keep);
        // Rows are numbered from 0 in the order of the data lines. With no lines the loop is
        // skipped, and the template is still committed and saved.
        device->ExcelPutRowValues(i, fields);
    }
    if (!device->ExcelTemplateEndRows())
        return finish(0);
    device->ExcelTemplateCommit();
    if (!device->ExcelSaveTemplate(documentName))
        return finish(0);
    const QString saved = device->GetExcelFileName();
    // Written only after a successful save, so on failure the caller's string keeps its old value.
    // It is also set for a macro-enabled result that is not opened.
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
    return finish(1);
}
