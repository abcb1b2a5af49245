// The Excel device's template output: the template calls of CFDC carried out
// on the workbook model (the template is read, one sheet's rows are
// replaced, the rest is copied, and the result saved as the template's kind).

#include "output/excel/exceldevice.h"

#include "engine/data/csvsplit.h"
#include "output/excel/excelbackend.h"
#include "output/excel/xlsmodel.h"

#include <QFileInfo>

namespace excel {

using namespace output::excel;

namespace {

const QString kInUse = QStringLiteral("保存できません、使用中では有りませんか。");
constexpr int kMaxRows = 1048576;

XlsWorkbook *modelOf(WorkbookPort *book)
{
    auto *model = dynamic_cast<ModelWorkbook *>(book);
    return model ? model->workbook() : nullptr;
}

} // namespace

int ExcelDevice::OpenTemplate(const QString &path)
{
    XlsWorkbook *book = modelOf(m_book.get());
    if (!book)
        return 0;
    m_templateSheetNumber = 0;
    if (!book->OpenTemplate(path)) {
        message(book->LastError());
        return 0;
    }
    return 1;
}

QString ExcelDevice::GetTemplateSheetNames() const
{
    XlsWorkbook *book = modelOf(m_book.get());
    return book ? book->ListTemplateSheets() : QString();
}

int ExcelDevice::SelectTemplateSheet(int index)
{
    XlsWorkbook *book = modelOf(m_book.get());
    if (!book || index < 1)
        return 0;
    XlsWorksheet *sheet = book->Worksheets.Add();
    if (!sheet)
        return 0;
    sheet->TemplateSheet = index;
    m_templateSheetNumber = index;
    return 1;
}

int ExcelDevice::SetTemplateSheetName(const QString &name)
{
    // The start cell named after the sheet number does not move the rows:
    // they always begin at A1.
    (void)name;
    XlsWorkbook *book = modelOf(m_book.get());
    if (!book)
        return 0;
    if (!book->MergeTemplate()) {
        message(book->LastError());
        return 0;
    }
    return 1;
}

int ExcelDevice::PutRowValues(int row, const QStringList &values)
{
    XlsWorkbook *book = modelOf(m_book.get());
    const int position = book ? book->Template.replacedSheetPosition : -1;
    if (!book || row < 0 || row >= kMaxRows)
        return 0;
    // Without a template sheet to replace, the rows have nowhere to go; the
    // save says so.
    if (position < 0 || position >= book->Worksheets.Count())
        return 0;
    XlsWorksheet *sheet = book->Worksheets.sheets()[size_t(position)].get();
    const int count = std::min<int>(int(values.size()), csvsplit::kMaxDataFields);
    for (int j = 0; j < count; ++j)
        sheet->Cells.SetValue(row + 1, j + 1, values[j]);
    return 1;
}

int ExcelDevice::TemplateEndRows()
{
    XlsWorkbook *book = modelOf(m_book.get());
    if (!book)
        return 0;
    if (book->Template.replacedSheetPosition < 0) {
        message(QStringLiteral("%1: the template has no sheet %2; the rows were not written")
                    .arg(QFileInfo(book->TemplatePath).fileName()).arg(m_templateSheetNumber));
        return 0;
    }
    if (!book->WriteTemplateSheet()) {
        message(book->LastError());
        return 0;
    }
    return 1;
}

int ExcelDevice::TemplateCommit()
{
    XlsWorkbook *book = modelOf(m_book.get());
    if (!book || book->templatePackage.entries().empty())
        return 0;
    book->WriteTemplateSharedStrings();
    return 1;
}

int ExcelDevice::SaveTemplate(const QString &name)
{
    XlsWorkbook *book = modelOf(m_book.get());
    if (!book)
        return 0;
    // Rows that were not written must not be reported saved.
    if (!book->Template.sheetWritten) {
        message(QStringLiteral("%1: the template has no sheet %2; nothing was saved")
                    .arg(QFileInfo(book->TemplatePath).fileName()).arg(m_templateSheetNumber));
        return 0;
    }
    const QString ext = TemplateOutputExtension(book->TemplatePath);
    const QString kind = ext.isEmpty() ? QStringLiteral("xlsx") : ext;
    // The proposed name is a plain file name with the kind's extension.
    QString proposed = DefaultFileName(name);
    proposed = proposed.left(proposed.lastIndexOf(u'.')) + u'.' + kind;
    // A chosen name keeps the kind: a macro-enabled workbook is never saved
    // as .xlsx nor the other way round.
    const auto withKind = [&kind](const QString &path) {
        const QFileInfo info(path);
        const QString suffix = info.suffix().toLower();
        if (suffix == kind)
            return path;
        if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xlsm"))
            return path.left(path.size() - suffix.size()) + kind;
        return path + u'.' + kind;
    };
    const auto write = [this, book](const QString &path) {
        if (!DeleteExistingFile(path) || book->WritePackage(path) != 0)
            return false;
        m_savedPath = path;
        return true;
    };
    if (m_info.nNoSaveDialog) {
        if (!IsValidExcelFileName(proposed) || !write(proposed)) {
            message(proposed + QStringLiteral(": not written: ") + book->LastError());
            return 0;
        }
        return 1;
    }
    if (!m_info.chooseSavePath)
        return 0;
    QString initial = proposed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString chosen = m_info.chooseSavePath(initial);
        if (chosen.isEmpty())
            return 0;
        const QString path = withKind(chosen);
        if (write(path))
            return 1;
        message(kInUse);
        initial = path;
    }
    return 0;
}

} // namespace excel
