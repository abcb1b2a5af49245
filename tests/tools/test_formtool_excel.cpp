// formtool render to an Excel workbook: a fixture invoice with data, read back
// from the package's sheet, strings, styles and workbook parts.

#include "tests/support/formtoolrun.h"
#include "tests/support/officeprogram.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using testsupport::RunFormtool;

// One part of a zip package, read with the system's Python.
QByteArray packagePart(const QString &package, const QString &part)
{
    QProcess process;
    process.start(QStringLiteral("python3"),
        { QStringLiteral("-c"),
            QStringLiteral(
                "import sys, zipfile; "
                "sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))"),
            package, part });
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// The fixture invoice packed into a form file in `dir`; empty when that failed.
QString packedInvoice(const QTemporaryDir &dir)
{
    const QString form = dir.filePath(QStringLiteral("invoice.qvf"));
    const auto pack = RunFormtool({QStringLiteral("pack"),
                                   testsupport::DataPath("/excel/invoice.txt"), form});
    return pack.exitCode == 0 ? form : QString();
}

// The fixture packed and rendered to a workbook in `dir` (with `arguments`
// after the output); empty when either run failed, with its messages.
QString renderedWorkbook(const QTemporaryDir &dir, const char *fixture,
                         const QStringList &arguments = {}, QString *errors = nullptr)
{
    const QString form = testsupport::PackedFixture(dir, fixture);
    if (form.isEmpty())
        return QString();
    const QString out = QString(form).replace(QStringLiteral(".qvf"), QStringLiteral(".xlsx"));
    const auto run = RunFormtool(QStringList{QStringLiteral("render"), form, out} + arguments);
    if (errors)
        *errors = run.errors;
    return run.exitCode == 0 ? out : QString();
}

struct Sheet {
    QMap<QString, QPair<QString, QString>> cells;  // reference -> (type, value)
    QStringList merges;
    QStringList breaks;
    QStringList rowHeights;    // "ht" of each row element, in order
    QStringList columnWidths;  // "width" of each col element, in order
    QString paperSize;
    QString header;
    bool protectedSheet = false;
    bool wellFormed = false;
};

Sheet readSheet(const QByteArray &xml)
{
    Sheet s;
    QXmlStreamReader r(xml);
    QString cell, type;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const auto a = r.attributes();
        if (r.name() == u"c") {
            cell = a.value(QStringLiteral("r")).toString();
            type = a.value(QStringLiteral("t")).toString();
            s.cells[cell] = {type, QString()};
        } else if (r.name() == u"v") {
            s.cells[cell].second = r.readElementText();
        } else if (r.name() == u"mergeCell") {
            s.merges << a.value(QStringLiteral("ref")).toString();
        } else if (r.name() == u"row") {
            s.rowHeights << a.value(QStringLiteral("ht")).toString();
        } else if (r.name() == u"col") {
            s.columnWidths << a.value(QStringLiteral("width")).toString();
        } else if (r.name() == u"brk") {
            s.breaks << a.value(QStringLiteral("id")).toString();
        } else if (r.name() == u"pageSetup") {
            s.paperSize = a.value(QStringLiteral("paperSize")).toString();
        } else if (r.name() == u"oddHeader") {
            s.header = r.readElementText();
        } else if (r.name() == u"sheetProtection") {
            s.protectedSheet = true;
        }
    }
    s.wellFormed = !r.hasError();
    return s;
}

QStringList sharedStrings(const QByteArray &xml)
{
    QStringList out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"t")
            out << r.readElementText();
    }
    return out;
}

TEST(FormtoolExcel, InvoiceWithDataBecomesCellsBordersAndNames)
{
    QTemporaryDir dir;
    const QString form = packedInvoice(dir);
    ASSERT_FALSE(form.isEmpty());
    const QString out = dir.filePath(QStringLiteral("invoice.xlsx"));
    const auto run = RunFormtool({QStringLiteral("render"), form, out, QStringLiteral("--data"),
                                  testsupport::DataPath("/excel/invoice.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.startsWith("xlsx: ")) << run.output.toStdString();

    const QByteArray sheetXml = packagePart(out, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (sheetXml.isEmpty())
        GTEST_SKIP() << "python3 cannot read the package here";
    const Sheet sheet = readSheet(sheetXml);
    ASSERT_TRUE(sheet.wellFormed);
    const QStringList strings
        = sharedStrings(packagePart(out, QStringLiteral("xl/sharedStrings.xml")));

    // Values: texts as shared strings, the amount as a number, the code as text.
    QStringList texts;
    QStringList numbers;
    for (auto it = sheet.cells.begin(); it != sheet.cells.end(); ++it) {
        if (it.value().first == QLatin1String("s"))
            texts << strings.value(it.value().second.toInt());
        else if (!it.value().second.isEmpty())
            numbers << it.value().second;
    }
    for (const char *expected : {"請求書", "山田商店", "0123"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(numbers.contains(QStringLiteral("1234567"))) << numbers.join(u' ').toStdString();

    // One page: no break above it; the centred title merged over its columns.
    EXPECT_TRUE(sheet.breaks.isEmpty());
    EXPECT_TRUE(sheet.merges.contains(QStringLiteral("B3:E4"))) << sheet.merges.join(u' ').toStdString();
    EXPECT_EQ(sheet.paperSize, QStringLiteral("9")) << "A4";
    EXPECT_EQ(sheet.header, QStringLiteral("&C&P/&N"));
    EXPECT_TRUE(sheet.protectedSheet) << "lock tags protect the sheet";

    const QByteArray styles = packagePart(out, QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(styles.contains("style=\"thin\"")) << "rules and boxes become borders";
    EXPECT_TRUE(styles.contains("#,##0")) << "the amount's number format";
    const QByteArray workbook = packagePart(out, QStringLiteral("xl/workbook.xml"));
    EXPECT_TRUE(workbook.contains(QStringLiteral("顧客名").toUtf8())) << "the tag's defined name";
}

TEST(FormtoolExcel, DeterministicRunsGiveTheSameBytes)
{
    QTemporaryDir dir;
    const QString form = packedInvoice(dir);
    ASSERT_FALSE(form.isEmpty());
    QByteArray bytes[2];
    for (int i = 0; i < 2; ++i) {
        const QString out = dir.filePath(QStringLiteral("run%1.xlsx").arg(i));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NORVALE_DETERMINISTIC"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        process.start(testsupport::ToolPath("/formtool"),
                      {QStringLiteral("render"), form, out, QStringLiteral("--data"),
                       testsupport::DataPath("/excel/invoice.csv")});
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes[i] = file.readAll();
    }
    EXPECT_FALSE(bytes[0].isEmpty());
    EXPECT_EQ(bytes[0], bytes[1]);
}

TEST(FormtoolExcel, RefusesDpiAndReportsUnwritableTargets)
{
    QTemporaryDir dir;
    const QString form = packedInvoice(dir);
    ASSERT_FALSE(form.isEmpty());
    const auto dpi = RunFormtool({QStringLiteral("render"), form,
                                  dir.filePath(QStringLiteral("a.xlsx")), QStringLiteral("--dpi"),
                                  QStringLiteral("100")});
    EXPECT_NE(dpi.exitCode, 0);
    EXPECT_TRUE(dpi.errors.contains(QStringLiteral("--dpi is not used by Excel output")));
    const auto folder = RunFormtool({QStringLiteral("render"), form,
                                     dir.filePath(QStringLiteral("missing/a.xlsx"))});
    EXPECT_NE(folder.exitCode, 0);
    EXPECT_EQ(testsupport::FormtoolMessageLines(folder.errors), 1) << folder.errors.toStdString();
}

// The lines a Python script prints about a workbook; empty when it failed.
QStringList pythonLines(const char *script, const QString &workbook)
{
    QProcess run;
    run.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script),
                                                   workbook});
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return {};
    return QString::fromUtf8(run.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The rows of a workbook's first sheet as openpyxl reads them: per row its
// cells that hold something, "n:" numbers and "s:" texts left to right, then
// "merged" ranges and "border" with the count of cells that have a border.
QStringList openpyxlRows(const QString &workbook)
{
    const char *script = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
bordered = 0
for row in ws.iter_rows():
    cells = []
    for c in row:
        b = c.border
        if b.top.style or b.bottom.style or b.left.style or b.right.style:
            bordered += 1
        if c.value is None or c.value == "":
            continue
        kind = "n" if isinstance(c.value, (int, float)) else "s"
        value = c.value
        if isinstance(value, float) and value.is_integer():
            value = int(value)
        cells.append("%s:%s" % (kind, value))
    if cells:
        print("|".join(cells))
print("merged|" + " ".join(sorted(str(r) for r in ws.merged_cells.ranges)))
print("border|%d" % bordered)
)";
    return pythonLines(script, workbook);
}

// Asked once per program: the import alone costs most of a second.
bool openpyxlPresent()
{
    static const bool present = [] {
        QProcess probe;
        probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"),
                                                         QStringLiteral("import openpyxl")});
        return probe.waitForFinished(30000) && probe.exitCode() == 0;
    }();
    return present;
}

// Whether some row holds the cells in this order (others may stand between).
bool rowHolds(const QStringList &rows, const QStringList &cells)
{
    for (const QString &row : rows) {
        const QStringList got = row.split(u'|');
        qsizetype at = 0;
        for (const QString &c : got)
            if (at < cells.size() && c == cells[at])
                ++at;
        if (at == cells.size())
            return true;
    }
    return false;
}

// The index of the first row holding the cell, -1 when none.
qsizetype rowOf(const QStringList &rows, const QString &cell)
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].split(u'|').contains(cell))
            return i;
    return -1;
}

struct ListForm {
    const char *name;
    const char *form;
    const char *data;
    std::vector<QStringList> rows;   // cells each of some row holds
    const char *next[2];             // a cell and the cell in the row under it
    bool ruled;                      // the form draws rules
};

class FormtoolExcelLists : public ::testing::TestWithParam<ListForm>
{
};

// Tables, grids, cross tables and ladder rows become rows of cells: every
// value in a cell of its own, numbers as numbers, a data row's successor on
// the next sheet row that holds anything, ruled with borders.
TEST_P(FormtoolExcelLists, ValuesLandInCellsOfTheirRows)
{
    if (!openpyxlPresent())
        GTEST_SKIP() << "python3 with openpyxl is not installed";
    const ListForm &c = GetParam();
    QTemporaryDir dir;
    QString form = testsupport::DataPath("/") + QString::fromUtf8(c.form);
    // A form kept as UTF-8 text is packed first.
    if (form.endsWith(QStringLiteral(".txt"))) {
        const QString packed = dir.filePath(QStringLiteral("form.qvf"));
        ASSERT_EQ(RunFormtool({QStringLiteral("pack"), form, packed}).exitCode, 0);
        form = packed;
    }
    const QString out = dir.filePath(QStringLiteral("out.xlsx"));
    const auto run = RunFormtool({QStringLiteral("render"), form, out,
                                  QStringLiteral("--data"),
                                  testsupport::DataPath("/") + QString::fromUtf8(c.data)});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QStringList rows = openpyxlRows(out);
    ASSERT_FALSE(rows.isEmpty());
    const QString dump = rows.join(u'\n');
    for (const QStringList &expected : c.rows)
        EXPECT_TRUE(rowHolds(rows, expected)) << expected.join(u'|').toStdString() << "\n"
                                              << dump.toStdString();
    const qsizetype above = rowOf(rows, QString::fromUtf8(c.next[0]));
    ASSERT_GE(above, 0) << dump.toStdString();
    EXPECT_EQ(rowOf(rows, QString::fromUtf8(c.next[1])), above + 1) << dump.toStdString();
    if (c.ruled) {
        EXPECT_NE(rows.last(), QStringLiteral("border|0")) << "the rules become borders";
    }
}

QStringList cells(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *c : list)
        out << QString::fromUtf8(c);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FormtoolExcelLists,
    ::testing::Values(
        ListForm{"Table", "table/sales.qvf", "table/sales.csv",
                 {cells({"s:支店", "s:品名", "s:数量", "s:金額"}),
                  cells({"s:支店1", "s:品名1", "n:1", "n:100"}),
                  cells({"s:品名5", "n:5", "n:500"})},
                 {"s:品名1", "s:品名2"}, true},
        ListForm{"Grid", "grid/meisai.qvf", "grid/meisai.csv",
                 {cells({"s:品名", "s:数量", "s:単価", "s:金額"}),
                  cells({"s:りんご", "n:3", "n:1200", "n:3600"}),
                  cells({"s:ぶどう", "n:2", "n:2500", "n:5000"})},
                 {"s:りんご", "s:みかん"}, true},
        ListForm{"CrossTable", "crosstable/cross.qvf", "crosstable/cross.csv",
                 {cells({"s:地区", "s:支店", "s:4月", "s:5月"}),
                  cells({"s:東", "s:A", "n:10", "n:20"}), cells({"s:B", "n:1", "n:2"})},
                 {"s:A", "s:B"}, true},
        ListForm{"Ladder", "run/ladder.txt", "run/ladder.csv",
                 {cells({"s:品目01", "n:100"}), cells({"s:品目02", "n:200"})},
                 {"s:品目01", "s:品目02"}, false}),
    [](const ::testing::TestParamInfo<ListForm> &info) { return std::string(info.param.name); });

// A spreadsheet program shows the table's rows with their values side by side.
TEST(FormtoolExcel, SpreadsheetProgramShowsTheTableRows)
{
    const QString soffice = testsupport::OfficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("sales.xlsx"));
    const auto render = RunFormtool({QStringLiteral("render"),
                                     testsupport::DataPath("/table/sales.qvf"), out,
                                     QStringLiteral("--data"),
                                     testsupport::DataPath("/table/sales.csv")});
    ASSERT_EQ(render.exitCode, 0) << render.errors.toStdString();
    QProcess run;
    run.setWorkingDirectory(dir.path());
    run.start(soffice, testsupport::OfficeArguments(dir.filePath("profile"))
                           + QStringList{"--convert-to",
                                         "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,"
                                         "true,true",
                                         "--outdir", dir.path(), out});
    ASSERT_TRUE(run.waitForFinished(180000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    QFile csv(dir.filePath(QStringLiteral("sales.csv")));
    if (!csv.exists() && run.readAllStandardError().contains("could not be loaded"))
        GTEST_SKIP() << "soffice cannot load spreadsheets here (no calc component)";
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    QStringList rows;
    for (const QString &line : QString::fromUtf8(csv.readAll()).split(u'\n')) {
        QStringList fields = line.trimmed().split(u',');
        fields.removeAll(QString());
        rows << fields.join(u'|');
    }
    EXPECT_TRUE(rows.contains(QStringLiteral("支店1|品名1|1|100"))) << rows.join(u'\n').toStdString();
}

} // namespace

namespace {

// What openpyxl reads of a workbook: "margins|top|bottom|left|right" in whole
// points, then every text cell of the first sheet, one a line.
QStringList openpyxlMarginsAndTexts(const QString &workbook)
{
    const char *script = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
m = ws.page_margins
print("margins|%d|%d|%d|%d" % tuple(round(v * 72) for v in (m.top, m.bottom, m.left, m.right)))
for row in ws.iter_rows():
    for c in row:
        if isinstance(c.value, str) and c.value:
            print(c.value)
)";
    return pythonLines(script, workbook);
}

// A form kept as UTF-8 text rendered into a workbook in `dir`; empty on failure.
QString renderWorkbook(const QTemporaryDir &dir, const char *fixture, const char *data)
{
    const QString form = dir.filePath(QStringLiteral("form.qvf"));
    if (RunFormtool({QStringLiteral("pack"), testsupport::DataPath("/") + fixture, form})
            .exitCode != 0)
        return QString();
    const QString out = dir.filePath(QStringLiteral("out.xlsx"));
    QStringList args{QStringLiteral("render"), form, out};
    if (data)
        args << QStringLiteral("--data") << testsupport::DataPath("/") + data;
    return RunFormtool(args).exitCode == 0 ? out : QString();
}

} // namespace

// Margins of 5 (half a centimetre) are 14 points in the written sheet.
TEST(FormtoolExcel, PageMarginsAreReadAsMillimetres)
{
    if (!openpyxlPresent())
        GTEST_SKIP() << "python3 with openpyxl is not installed";
    QTemporaryDir dir;
    const QString out = renderWorkbook(dir, "excel/margins.txt", nullptr);
    ASSERT_FALSE(out.isEmpty());
    const QStringList read = openpyxlMarginsAndTexts(out);
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(read.first(), QStringLiteral("margins|14|14|14|14"));
}

// The list form puts every record of a run of several pages on one sheet,
// each item code exactly once, with the header above and the total below;
// page-break markers in the data end no part of the list.
TEST(FormtoolExcel, ListFormKeepsEveryRecord)
{
    if (!openpyxlPresent())
        GTEST_SKIP() << "python3 with openpyxl is not installed";
    const struct {
        const char *data;
        int records;
    } cases[] = {{"control/invoice.csv", 60}, {"excel/invoicebreak.csv", 30}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data);
        QTemporaryDir dir;
        const QString out = renderWorkbook(dir, "excel/invoicelist.txt", c.data);
        ASSERT_FALSE(out.isEmpty());
        const QStringList texts = openpyxlMarginsAndTexts(out);
        const QString dump = texts.join(u'\n');
        for (int i = 1; i <= c.records; ++i) {
            const QString code = QStringLiteral("B-%1").arg(i, 3, 10, QLatin1Char('0'));
            EXPECT_EQ(texts.count(code), 1) << code.toStdString() << "\n" << dump.toStdString();
        }
        const QString last = QStringLiteral("B-%1").arg(c.records, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(texts.count(QStringLiteral("御請求書")), 1) << dump.toStdString();
        EXPECT_EQ(texts.count(QStringLiteral("合計")), 1) << dump.toStdString();
        EXPECT_LT(texts.indexOf(last), texts.indexOf(QStringLiteral("合計")));
        EXPECT_FALSE(dump.contains(QStringLiteral("~改~ペ~ー~ジ~"))) << dump.toStdString();
    }
}

// The README's workbook: the sample invoice's every item code in a cell of
// its own, none lost under the header texts of a later page.
TEST(FormtoolExcel, SampleInvoiceKeepsEveryItemCode)
{
    if (!openpyxlPresent())
        GTEST_SKIP() << "python3 with openpyxl is not installed";
    QTemporaryDir dir;
    const QString samples = testsupport::DataPath("/../../samples");
    const QString out = dir.filePath(QStringLiteral("invoice.xlsx"));
    const auto run = RunFormtool({QStringLiteral("render"),
                                  samples + QStringLiteral("/invoice.qvf"), out,
                                  QStringLiteral("--data"),
                                  samples + QStringLiteral("/invoice.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QStringList texts = openpyxlMarginsAndTexts(out);
    for (int i = 1; i <= 110; ++i) {
        const QString code = QStringLiteral("A-%1").arg(i, 4, 10, QLatin1Char('0'));
        EXPECT_EQ(texts.count(code), 1) << code.toStdString();
    }
}

// The wizard's invoice over three invoices (tests/data/run/invoice), a page
// break at each new invoice number: the cells of every page name the page's
// own customer (twice: the field and its per-record copy), so the second
// invoice's two pages give four.
TEST(FormtoolExcel, EachInvoicePageNamesItsOwnCustomer)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::UnpackRunFixture(QStringLiteral("invoice"), dir));
    const QString out = dir.filePath(QStringLiteral("invoice.xlsx"));
    const auto run =
        RunFormtool({QStringLiteral("render"), dir.filePath(QStringLiteral("invoice.qvf")), out,
                     QStringLiteral("--data"), dir.filePath(QStringLiteral("invoice.csv"))});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const Sheet sheet = readSheet(packagePart(out, QStringLiteral("xl/worksheets/sheet1.xml")));
    ASSERT_TRUE(sheet.wellFormed);
    const QStringList strings
        = sharedStrings(packagePart(out, QStringLiteral("xl/sharedStrings.xml")));
    QStringList texts;
    for (auto it = sheet.cells.begin(); it != sheet.cells.end(); ++it) {
        if (it.value().first == QLatin1String("s"))
            texts << strings.value(it.value().second.toInt());
    }
    const std::string cells = texts.join(u' ').toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("株式会社さくら設計事務所")), 2) << cells;
    EXPECT_EQ(texts.count(QStringLiteral("有限会社かもめ工務店")), 4) << cells;
    EXPECT_EQ(texts.count(QStringLiteral("青葉法律事務所")), 2) << cells;
}

// Every edge of a shape, a rule or a barcode shown on each page becomes a
// cell boundary, as the text's do: rows and columns come from all corners, and
// a picture or ellipse starts at the cell its top-left corner snaps to.
TEST(FormtoolExcel, ShapesRulesAndBarcodesMakeRowsAndColumns)
{
    QTemporaryDir dir;
    QString errors;
    const QString out = renderedWorkbook(dir, "/excel/anchors.txt", {}, &errors);
    ASSERT_FALSE(out.isEmpty()) << errors.toStdString();
    const QByteArray sheetXml = packagePart(out, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (sheetXml.isEmpty())
        GTEST_SKIP() << "python3 cannot read the package here";

    const Sheet sheet = readSheet(sheetXml);
    // Boundaries at 0, -60, -100 (ellipse and barcode tops), -120 (the rule),
    // -190, -230 (ellipse bottom), -300 (barcode bottom): each height in
    // points (0.1 mm x 72 / 254) x 1.05.
    EXPECT_EQ(sheet.rowHeights.mid(0, 6), (QStringList{QStringLiteral("17.858267"), QStringLiteral("11.905512"),
                                    QStringLiteral("5.952756"), QStringLiteral("20.834646"),
                                    QStringLiteral("11.905512"), QStringLiteral("20.834646")}));
    // Columns at 100 (barcode left), 300 (barcode right), 700, 1000, 1400:
    // each width in 0.1 mm / 19.8.
    EXPECT_EQ(sheet.columnWidths.mid(0, 5),
              (QStringList{QStringLiteral("5.050505"), QStringLiteral("10.10101"),
                           QStringLiteral("20.202021"), QStringLiteral("15.151515"),
                           QStringLiteral("20.202021")}));

    // The ellipse: column 4 (x 1000) and row 2 (y -100) with no offset; 37
    // points x 1.05 = 38 high, past rows 2 (5.95) and 3 (20.83) into row 4
    // with 11 points (139700 EMU) left.
    const QByteArray drawing = packagePart(out, QStringLiteral("xl/drawings/drawing1.xml"));
    const qsizetype ellipse = drawing.indexOf("name=\"円/楕円");
    ASSERT_GT(ellipse, 0) << drawing.toStdString();
    const qsizetype anchor = drawing.lastIndexOf("<xdr:twoCellAnchor>", ellipse);
    EXPECT_EQ(drawing.mid(anchor, ellipse - anchor).left(drawing.indexOf("</xdr:to>", anchor)
                                                          + 9 - anchor),
              QByteArray("<xdr:twoCellAnchor><xdr:from><xdr:col>4</xdr:col><xdr:colOff>0"
                         "</xdr:colOff><xdr:row>2</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>"
                         "<xdr:to><xdr:col>4</xdr:col><xdr:colOff>1435100</xdr:colOff>"
                         "<xdr:row>4</xdr:row><xdr:rowOff>139700</xdr:rowOff></xdr:to>"));
}

// The form's fills become cell fills in their own colour: solid, a hatch,
// and the three 8 x 8 patterns (every other pixel in the colour) as the
// sheet's half-tone pattern in that colour, never a black block.
TEST(FormtoolExcel, FillCodesKeepTheirColourInTheCells)
{
    QTemporaryDir dir;
    const QByteArray styles =
        packagePart(renderedWorkbook(dir, "/excel/fillcodes.txt"), QStringLiteral("xl/styles.xml"));
    ASSERT_FALSE(styles.isEmpty()) << "no workbook written";
    const QByteArray red = "<fgColor rgb=\"FFFF0000\"/>";
    EXPECT_TRUE(styles.contains("<patternFill patternType=\"solid\">" + red)) << styles.toStdString();
    EXPECT_TRUE(styles.contains("<patternFill patternType=\"lightUp\">" + red)
                || styles.contains("<patternFill patternType=\"lightDown\">" + red))
        << styles.toStdString();
    EXPECT_TRUE(styles.contains("<patternFill patternType=\"mediumGray\">" + red
                                + "<bgColor rgb=\"FFFFFFFF\"/>"))
        << styles.toStdString();
    EXPECT_FALSE(styles.contains("<fgColor rgb=\"FF000000\"/>")) << styles.toStdString();
}

// Three pages on one sheet, each with an ellipse and a box shown on every
// page: every copy's edges make row boundaries of its page, so each drawing
// starts at a row and column with no offset (not a row above with a
// negative one).
TEST(FormtoolExcel, EveryPageShapesMakeTheirRowsOnEveryPage)
{
    QTemporaryDir dir;
    QString errors;
    const QString out = renderedWorkbook(
        dir, "/excel/everypage.txt",
        {QStringLiteral("--data"), testsupport::DataPath("/excel/everypage.csv")}, &errors);
    ASSERT_FALSE(out.isEmpty()) << errors.toStdString();
    const QByteArray drawing = packagePart(out, QStringLiteral("xl/drawings/drawing1.xml"));
    if (drawing.isEmpty())
        GTEST_SKIP() << "python3 cannot read the package here";
    const QRegularExpression from(QStringLiteral(
        "<xdr:from><xdr:col>(\\d+)</xdr:col><xdr:colOff>(-?\\d+)</xdr:colOff><xdr:row>(\\d+)"
        "</xdr:row><xdr:rowOff>(-?\\d+)</xdr:rowOff></xdr:from>"));
    QList<int> rows;
    for (const QRegularExpressionMatch &m : from.globalMatch(QString::fromUtf8(drawing))) {
        EXPECT_EQ(m.captured(2), QStringLiteral("0")) << m.captured(0).toStdString();
        EXPECT_EQ(m.captured(4), QStringLiteral("0")) << m.captured(0).toStdString();
        rows << m.captured(3).toInt();
    }
    // The ellipse on each of the three pages (the box becomes cell borders),
    // each page's copy the same number of rows below the last.
    ASSERT_EQ(rows.size(), 3) << drawing.toStdString();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows[1] - rows[0], rows[2] - rows[1]);
}

// Two pages a sheet (T1:0:0 on A4 portrait): the second page of a sheet
// stands 1000 units right of the first. Its rule, ellipse and image make
// columns of their own there, so each copy starts on a cell edge of its own
// page, in the same row as the first page's copy, with no offset.
TEST(FormtoolExcel, SecondPageOfASheetMakesItsOwnCells)
{
    QTemporaryDir dir;
    const QString form = testsupport::PackedFixture(dir, "/excel/twoup.txt");
    ASSERT_FALSE(form.isEmpty());
    ASSERT_TRUE(QFile::copy(testsupport::DataPath("/image/red.png"),
                            dir.filePath(QStringLiteral("red.png"))));
    const QString out = dir.filePath(QStringLiteral("twoup.xlsx"));
    const auto run = RunFormtool({QStringLiteral("render"), form, out, QStringLiteral("--data"),
                                  testsupport::DataPath("/excel/everypage.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QByteArray sheetXml = packagePart(out, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (sheetXml.isEmpty())
        GTEST_SKIP() << "python3 cannot read the package here";

    // The left edge of each column in 0.1 mm: the widths are 0.1 mm / 19.8.
    QList<int> lefts{0};
    double x = 0;
    for (const QString &width : readSheet(sheetXml).columnWidths)
        lefts << qRound(x += width.toDouble() * 19.8);

    // Every picture and ellipse: (left edge of its start column, start row).
    const QByteArray drawing = packagePart(out, QStringLiteral("xl/drawings/drawing1.xml"));
    const QRegularExpression anchor(QStringLiteral(
        "<xdr:from><xdr:col>(\\d+)</xdr:col><xdr:colOff>(-?\\d+)</xdr:colOff><xdr:row>(\\d+)"
        "</xdr:row><xdr:rowOff>(-?\\d+)</xdr:rowOff></xdr:from>.*?name=\"(図|円/楕円) "));
    QMap<QString, QList<QPair<int, int>>> starts;
    for (const QRegularExpressionMatch &m : anchor.globalMatch(QString::fromUtf8(drawing))) {
        EXPECT_EQ(m.captured(2).toInt(), 0) << m.captured(0).toStdString();
        EXPECT_EQ(m.captured(4).toInt(), 0) << m.captured(0).toStdString();
        starts[m.captured(5)] << qMakePair(lefts.value(m.captured(1).toInt(), -1),
                                           m.captured(3).toInt());
    }
    // Three pages on two sheets: each kind three times, the first sheet's two
    // copies side by side at x and x + 1000 in one row.
    const QList<QPair<int, int>> images = starts.value(QStringLiteral("図"));
    const QList<QPair<int, int>> ellipses = starts.value(QStringLiteral("円/楕円"));
    ASSERT_EQ(images.size(), 3) << drawing.toStdString();
    ASSERT_EQ(ellipses.size(), 3) << drawing.toStdString();
    EXPECT_EQ(images[0].first, 120);
    EXPECT_EQ(images[1].first, 1120);
    EXPECT_EQ(images[1].second, images[0].second);
    EXPECT_EQ(ellipses[0].first, 300);
    EXPECT_EQ(ellipses[1].first, 1300);
    EXPECT_EQ(ellipses[1].second, ellipses[0].second);
}

// A chart's data sheet comes after the output sheet in the saved workbook;
// a cell name of the output sheet still names that sheet.
TEST(FormtoolExcel, CellNamesPointAtTheOutputSheetBeforeChartData)
{
    QTemporaryDir dir;
    QString errors;
    const QString out = renderedWorkbook(
        dir, "/excel/chartname.txt",
        {QStringLiteral("--data"), testsupport::DataPath("/chart/chart.csv")}, &errors);
    ASSERT_FALSE(out.isEmpty()) << errors.toStdString();
    const QByteArray workbook = packagePart(out, QStringLiteral("xl/workbook.xml"));
    if (workbook.isEmpty())
        GTEST_SKIP() << "python3 cannot read the package here";
    EXPECT_TRUE(workbook.contains("<sheet name=\"Sheet3\"")) << "the output and two data sheets";
    // The output sheet is the one that shows the charts.
    EXPECT_FALSE(packagePart(out, QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels")).isEmpty());
    // The text field's top-left corner: column B (x 100), row 3 (y -100 under
    // two 5 mm rows).
    EXPECT_TRUE(workbook.contains(QStringLiteral("<definedNames><definedName name=\"顧客名\">"
                                                 "Sheet1!$B$3</definedName></definedNames>")
                                      .toUtf8()))
        << workbook.toStdString();
}

// On a sheet of labels, a text outside the labels shapes rows as well as
// columns: the title's top (-130) and bottom (-170) become row boundaries
// and its text lands in the row it starts.
TEST(FormtoolExcel, TextOutsideTheLabelsMakesItsOwnRows)
{
    QTemporaryDir dir;
    QString errors;
    const QString out = renderedWorkbook(dir, "/excel/stickertitle.txt", {}, &errors);
    ASSERT_FALSE(out.isEmpty()) << errors.toStdString();
    const QByteArray sheetXml = packagePart(out, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (sheetXml.isEmpty())
        GTEST_SKIP() << "python3 cannot read the package here";
    const Sheet sheet = readSheet(sheetXml);
    // A 5 mm row of the standard height, then 8 mm down to the title's top
    // and 4 mm to its bottom: points x 1.05.
    EXPECT_EQ(sheet.rowHeights.mid(0, 3), (QStringList{QStringLiteral("14.881889"), QStringLiteral("23.811024"),
                                    QStringLiteral("11.905512")}));
    const QStringList strings
        = sharedStrings(packagePart(out, QStringLiteral("xl/sharedStrings.xml")));
    ASSERT_TRUE(sheet.cells.contains(QStringLiteral("B3")));
    EXPECT_EQ(strings.value(sheet.cells[QStringLiteral("B3")].second.toInt()),
              QStringLiteral("TITLE"));
}
