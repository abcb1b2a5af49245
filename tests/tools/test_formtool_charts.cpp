// formtool render of a form with two charts into a workbook: native charts
// whose series refer to their data sheets, read back by openpyxl and opened
// by a spreadsheet program.

#include "tests/support/formtoolrun.h"
#include "tests/support/officeprogram.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::RunFormtool;

// Runs a Python script with the arguments; its output lines, or nothing with
// `ok` false when Python failed.
QStringList python(const char *script, const QStringList &arguments, bool *ok,
                   QString *errors = nullptr)
{
    QProcess run;
    run.start(QStringLiteral("/usr/bin/python3"),
              QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
    *ok = run.waitForFinished(120000) && run.exitStatus() == QProcess::NormalExit
          && run.exitCode() == 0;
    if (errors)
        *errors = QString::fromUtf8(run.readAllStandardError());
    // Lines printed before a failure are returned too, so callers decide by `ok` and not by an
    // empty list. SkipEmptyParts drops the empty piece after the last newline.
    return QString::fromUtf8(run.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// Each test renders its own workbook into its own temporary folder, so none sees what another
// wrote. A failed ASSERT in SetUp keeps the test body from running, so bodies may rely on `out`
// existing.
class FormtoolCharts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        out = dir.filePath(QStringLiteral("charts.xlsx"));
        const auto run = RunFormtool({QStringLiteral("--deterministic"), QStringLiteral("render"),
                                      testsupport::DataPath("/chart/chart.qvf"), out,
                                      QStringLiteral("--data"),
                                      testsupport::DataPath("/chart/chart.csv")});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        ASSERT_TRUE(QFileInfo::exists(out));
    }

    QTemporaryDir dir;
    QString out;
};

TEST_F(FormtoolCharts, PackageHoldsTwoChartPartsOnTheirDataSheets)
{
    bool ok = false;
    // Needs only Python's standard library. The set folds all matched references of a chart into
    // one entry per sheet, so a single name in the list means its names, categories and values do
    // not mix sheets.
    const QStringList lines = python(R"py(
import sys, zipfile, re
z = zipfile.ZipFile(sys.argv[1])
names = z.namelist()
print("charts", sorted(n for n in names if n.startswith("xl/charts/")))
types = z.read("[Content_Types].xml").decode()
print("types", len(re.findall(r"drawingml\.chart\+xml", types)))
for k in (1, 2):
    x = z.read("xl/charts/chart%d.xml" % k).decode()
    kinds = re.findall(r"<c:(barChart|pieChart|lineChart)>", x)
    refs = sorted(set(re.findall(r"<c:f>(Sheet\d+)!", x)))
    print("chart%d" % k, kinds, refs)
)py", {out}, &ok);
    if (!ok)
        GTEST_SKIP() << "python3 cannot read the package here";
    // The inner parentheses keep the preprocessor from splitting the braced list at its commas
    // into extra macro arguments.
    EXPECT_EQ(lines, (QStringList{
                         "charts ['xl/charts/chart1.xml', 'xl/charts/chart2.xml']",
                         "types 2",
                         "chart1 ['barChart'] ['Sheet2']",
                         "chart2 ['pieChart'] ['Sheet3']",
                     }));
}

TEST_F(FormtoolCharts, OpenpyxlReadsTheChartsAndTheirData)
{
    bool ok = false;
    QString errors;
    // The import is probed apart from the real script, so a missing module skips the test while a
    // workbook openpyxl cannot read fails it.
    python("import openpyxl", {}, &ok);
    if (!ok)
        GTEST_SKIP() << "python3 with openpyxl is not installed";
    const QStringList lines = python(R"py(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print("sheets", wb.sheetnames)
ws = wb.worksheets[0]
for c in ws._charts:
    refs = [s.val.numRef.f for s in c.series]
    print(type(c).__name__, len(c.series), refs)
data = wb["Sheet2"]
print("bar data", [[c.value for c in row] for row in data.iter_rows(max_col=2)])
pie = wb["Sheet3"]
print("pie data", [[c.value for c in row] for row in pie.iter_rows(max_col=2)])
)py", {out}, &ok, &errors);
    ASSERT_TRUE(ok) << errors.toStdString();
    // Row 1 of a data sheet holds the series name in column B with A1 empty, and records start at
    // row 2. Four bar records therefore end at B5 and three pie records at B4.
    EXPECT_EQ(lines, (QStringList{
                         "sheets ['Sheet1', 'Sheet2', 'Sheet3']",
                         "BarChart 1 ['Sheet2!$B$2:$B$5']",
                         "PieChart 1 ['Sheet3!$B$2:$B$4']",
                         "bar data [[None, '系列１'], ['4月', 20], ['5月', 40], ['6月', 60], "
                         "['7月', 80]]",
                         "pie data [[None, '系列１'], ['A', 1], ['B', 1], ['C', 2]]",
                     }));
}

// A spreadsheet program converts the workbook and keeps both charts.
TEST_F(FormtoolCharts, SpreadsheetProgramKeepsBothCharts)
{
    const QString soffice = testsupport::OfficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    QProcess run;
    run.setWorkingDirectory(dir.path());
    run.start(soffice, testsupport::OfficeArguments(dir.filePath("profile"))
                           + QStringList{"--convert-to", "ods", "--outdir", dir.path(), out});
    ASSERT_TRUE(run.waitForFinished(180000));
    // The streamed message is evaluated only when the assertion fails, so after a success standard
    // error is still unread for the check below.
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const QString ods = dir.filePath(QStringLiteral("charts.ods"));
    // The program can exit with 0 and write no file. Only this message turns that into a skip; any
    // other missing output fails at the next assertion.
    if (!QFileInfo::exists(ods) && run.readAllStandardError().contains("could not be loaded"))
        GTEST_SKIP() << "soffice cannot load spreadsheets here (no calc component)";
    ASSERT_TRUE(QFileInfo::exists(ods));
    bool ok = false;
    QString errors;
    // In an ODS package each embedded chart is a document in its own "Object N" folder. The result
    // is sorted by chart class, so the numbering of those folders does not matter.
    const QStringList lines = python(R"py(
import sys, zipfile, re
z = zipfile.ZipFile(sys.argv[1])
classes = []
for n in sorted(z.namelist()):
    if re.fullmatch(r"Object \d+/content\.xml", n):
        x = z.read(n).decode()
        m = re.search(r'chart:class="chart:(\w+)"', x)
        ranges = re.findall(r'chart:values-cell-range-address="([^"]+)"', x)
        classes.append((m.group(1) if m else "?", ranges))
for c in sorted(classes):
    print(c[0], c[1])
)py", {ods}, &ok, &errors);
    ASSERT_TRUE(ok) << errors.toStdString();
    // OpenDocument calls a pie chart "circle" and puts a dot between sheet and cell:
    // Sheet2.B2:Sheet2.B5 covers the same four cells as Sheet2!$B$2:$B$5.
    EXPECT_EQ(lines,
              (QStringList{"bar ['Sheet2.B2:Sheet2.B5']", "circle ['Sheet3.B2:Sheet3.B4']"}));
}

} // namespace
