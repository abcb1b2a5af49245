// Excel template packages from outside: any bytes read as a zip package must
// give entries or a clear failure, and a package that reads must merge, take
// rows, write its sheet (its own rows and cells, whatever their references,
// kept beside the new ones) and strings and list its sheets without faults.

#include "output/excel/xlsmodel.h"
#include "output/excel/xlszipreader.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace output::excel;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    XlsApplication app;
    XlsWorkbook *book = app.Workbooks.Add(0);
    QString error;
    if (book->templatePackage.ReadZipBytes(bytes, &error) != 0)
        return 0;
    book->TemplatePath = QStringLiteral("fuzz.xltx");
    (void)book->ListTemplateSheets();
    XlsWorksheet *sheet = book->Worksheets.Add();
    sheet->TemplateSheet = 1;
    if (!book->MergeTemplate())
        return 0;
    sheet->Cells.SetValue(1, 1, QStringLiteral("A&B"));
    sheet->Cells.SetValue(2, 3, QStringLiteral("12.5"));
    book->WriteTemplateSheet();
    book->WriteTemplateSharedStrings();
    return 0;
}
