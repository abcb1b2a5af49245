// formtool render on an Excel-template control form: the template beside the
// form is filled with the data file's lines and saved as the template's kind.

#include "tests/output/excel/templatefixture.h"
#include "tests/output/excel/xlstesting.h"
#include "tests/support/formtoolrun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::RunFormtool;

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not the
// test that called it. The file is closed when `f` goes out of scope, before the tool runs.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Builds a control form that names its template and picks the sheet by a number followed by a
// label.
QByteArray templateForm(const char *templateName)
{
    return QByteArray("@EditorVer\r\n8.0.0\r\n\r\n@ExcelTenplCtrlForm\r\n$m_ExcelTmpName,")
           + templateName + "\r\n$XslTmpSheetIdx,2: Data \r\n";
}

// formtool render Order.txt out.xlsx --data order.csv in `dir`.
testsupport::FormtoolRun renderOrder(const QTemporaryDir &dir)
{
    // The caller must have written Order.txt and order.csv to `dir` first. The output is requested
    // as out.xlsx whatever the template's kind.
    return RunFormtool({QStringLiteral("render"), dir.filePath(QStringLiteral("Order.txt")),
                        dir.filePath(QStringLiteral("out.xlsx")), QStringLiteral("--data"),
                        dir.filePath(QStringLiteral("order.csv"))});
}

TEST(FormtoolExcelTemplate, RenderFillsTheTemplateOfTheForm)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("TestData/ExcelTemplate"));
    // The template is stored under the form's base name, Order, while the form itself names
    // book.v1.xltm; the two share only the final extension.
    writeFile(dir.filePath(QStringLiteral("TestData/ExcelTemplate/Order.xltm")),
              templatefixture::makeTemplate(true));
    writeFile(dir.filePath(QStringLiteral("Order.txt")), templateForm("book.v1.xltm"));
    // A header and two records of three fields fill A1:C3. The quoted comma must stay inside its
    // field, or the last record would reach column D.
    writeFile(dir.filePath(QStringLiteral("order.csv")),
              "code,name,qty\r\n0012,Bolt,3\r\nA&B,\"Nut, small\",12\r\n");
    const auto run = renderOrder(dir);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // A macro-enabled template gives a macro-enabled workbook.
    const QString saved = dir.filePath(QStringLiteral("out.xlsm"));
    // The printed path has to be the file really written, with .xlsm in place of the requested
    // .xlsx.
    EXPECT_EQ(QString::fromUtf8(run.output).trimmed(), QStringLiteral("xlsx: ") + saved);
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const xlstesting::ZipContents zip = xlstesting::readZip(f.readAll());
    ASSERT_TRUE(zip.error.isEmpty()) << zip.error.toStdString();
    // Sheet 2 is the one the form selects with "2: Data".
    const QByteArray sheet = zip.bytes.at(QStringLiteral("xl/worksheets/sheet2.xml"));
    EXPECT_TRUE(sheet.contains("<dimension ref=\"A1:C3\"/>")) << sheet.toStdString();
    // The last quantity is stored as a plain numeric value.
    EXPECT_TRUE(sheet.contains("<c r=\"C3\"><v>12</v></c>"));
    EXPECT_EQ(zip.bytes.count(QStringLiteral("xl/vbaProject.bin")), 1u);
}

TEST(FormtoolExcelTemplate, MissingSheetFailsInOneLine)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("TestData/ExcelTemplate"));
    writeFile(dir.filePath(QStringLiteral("TestData/ExcelTemplate/Order.xltx")),
              templatefixture::makeTemplate(false));
    QByteArray form = templateForm("book.xltx");
    // Leaves a sheet number without a label, one that the template does not have.
    form.replace("2: Data", "5");
    writeFile(dir.filePath(QStringLiteral("Order.txt")), form);
    // The data file is present, so the sheet is what stops the run, as the message check below
    // confirms.
    writeFile(dir.filePath(QStringLiteral("order.csv")), "a,b\r\n");
    const auto run = renderOrder(dir);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(testsupport::FormtoolMessageLines(run.errors), 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QLatin1String("no sheet 5"))) << run.errors.toStdString();
    // A failed run must not leave an output file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.xlsx"))));
}

} // namespace
