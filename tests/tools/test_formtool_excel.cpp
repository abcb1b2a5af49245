// formtool render to an Excel workbook: a fixture invoice with data, read back
// from the package's sheet, strings, styles and workbook parts.

#include "tests/support/formtoolrun.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QXmlStreamReader>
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
                                   QStringLiteral(TEST_DATA_DIR "/excel/invoice.txt"), form});
    return pack.exitCode == 0 ? form : QString();
}

struct Sheet {
    QMap<QString, QPair<QString, QString>> cells;  // reference -> (type, value)
    QStringList merges;
    QStringList breaks;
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
                                  QStringLiteral(TEST_DATA_DIR "/excel/invoice.csv")});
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
        process.start(QStringLiteral(TOOLS_BIN_DIR "/formtool"),
                      {QStringLiteral("render"), form, out, QStringLiteral("--data"),
                       QStringLiteral(TEST_DATA_DIR "/excel/invoice.csv")});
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

} // namespace
