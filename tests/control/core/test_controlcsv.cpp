// The output dialog's CSV files: the values of the records through
// CleanCsvValue, and the data lines as read, each against its golden file
// (CP932, CR LF); the page-break marker's record left out; what is left out
// told in one line each; a file that cannot be written told.

#include "control/core/tavrinx7.h"
#include "control/core/tavrinxctrl.h"
#include "output/run/csvoutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "guiapp.h"
#include "tests/support/testpaths.h"

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A started control over a copy of the CSV fixtures, the form opened in
// CSV mode `mode` and its data read.
struct CsvRun {
    QTemporaryDir dir;
    CTavrinXCtrl c;
    explicit CsvRun(int mode)
    {
        for (const char *name : {"csvout.qvf", "csvout.csv"})
            QFile::copy(testsupport::DataPath("/control/") + name, dir.filePath(name));
        c.Start();
        c.m_strAllowedOutputFolder = dir.path();
        c.Invoke(QStringLiteral("SetHomePath"), {dir.path()});
        EXPECT_TRUE(c.Invoke(QStringLiteral("open"), {QStringLiteral("csvout.qvf")}).toBool());
        c.m_Engine.m_doc.options.m_bCsvOut = mode;
        EXPECT_TRUE(c.Invoke(QStringLiteral("setData"), {QStringLiteral("csvout.csv")}).toBool())
            << c.m_shownMessages.join(u'\n').toStdString();
    }
};

} // namespace

using ControlCsv = GuiAppTest;

TEST_F(ControlCsv, ValuesRecordByRecordMatchTheGoldenFile)
{
    CsvRun run(1);
    const std::vector<csvout::CsvColumn> columns = csvout::CsvColumnsOf(run.c.m_Engine);
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0].name, QStringLiteral("Table(1)"));
    EXPECT_EQ(columns[2].name, QStringLiteral("Table(3)"));
    EXPECT_EQ(columns[2].kind, csvout::kOtherColumn);
    EXPECT_EQ(columns[3].kind, csvout::kNumericColumn);

    const QString path = run.dir.filePath(QStringLiteral("data.csv"));
    EXPECT_EQ(run.c.CsvDataChoice(), 0);
    ASSERT_EQ(run.c.WriteCsvFile(0, path), 1) << run.c.m_shownMessages.join(u'\n').toStdString();
    EXPECT_EQ(QString::fromUtf8(readAll(path).toHex()).toStdString(), QString::fromUtf8(readAll(testsupport::DataPath("/golden/control/csvout-values.csv")).toHex()).toStdString());
    EXPECT_TRUE(run.c.m_csvDiagnostics.isEmpty());
    EXPECT_TRUE(run.c.m_shownMessages.isEmpty()) << run.c.m_shownMessages.join(u'\n').toStdString();
}

TEST_F(ControlCsv, RawLinesAsReadMatchTheGoldenFile)
{
    CsvRun run(2);
    const QString path = run.dir.filePath(QStringLiteral("raw.csv"));
    ASSERT_EQ(run.c.WriteCsvFile(0, path), 1) << run.c.m_shownMessages.join(u'\n').toStdString();
    EXPECT_EQ(readAll(path), readAll(testsupport::DataPath("/golden/control/csvout-raw.csv")));
    // No second data: nothing to write, no file.
    const QString second = run.dir.filePath(QStringLiteral("second.csv"));
    EXPECT_EQ(run.c.WriteCsvFile(1, second), 0);
    EXPECT_FALSE(QFile::exists(second));
    // The second data's lines after the main data's (the continuation).
    run.c.m_rawLines[1] = QStringList{QStringLiteral("B-1,x,1,2\n"), QStringLiteral("B-2,y,3,4\n")};
    EXPECT_EQ(run.c.CsvDataChoice(), -1);
    run.c.m_nCsvContinuation = 1;
    ASSERT_EQ(run.c.WriteCsvFile(99, second), 1);
    EXPECT_TRUE(readAll(second).endsWith("A-4,a\"b,5,\"\x81\xa2 7\"\r\nB-2,y,3,4\r\n"))
        << readAll(second).toStdString();
}

TEST_F(ControlCsv, AFileThatCannotBeWrittenIsToldAndNothingIsLeftBehind)
{
    for (const int mode : {1, 2}) {
        CsvRun run(mode);
        // A folder stands where the file would go.
        const QString path = run.dir.filePath(QStringLiteral("taken"));
        ASSERT_TRUE(QDir(run.dir.path()).mkdir(QStringLiteral("taken")));
        EXPECT_EQ(run.c.WriteCsvFile(0, path), 0) << mode;
        EXPECT_EQ(run.c.m_shownMessages, QStringList{QStringLiteral("ファイルが書き込みできません")})
            << mode;
        EXPECT_TRUE(QFileInfo(path).isDir());
    }
}

TEST_F(ControlCsv, ColumnsBeyondTheLimitAreToldInOneLine)
{
    CsvRun run(1);
    QStringList names;
    for (int i = 1; i <= csvout::kMaxColumns + 10; ++i)
        names << QStringLiteral("@T@(%1)").arg((i - 1) % 4 + 1);
    run.c.m_Engine.m_doc.data.m_strDistHeader = names.join(QStringLiteral("\r\n"));
    QStringList told;
    run.c.m_dataProblems = [&](const QStringList &lines) { told += lines; };
    const QString path = run.dir.filePath(QStringLiteral("wide.csv"));
    ASSERT_EQ(run.c.WriteCsvFile(0, path), 1);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QStringLiteral("10 columns beyond 350"))) << told.first().toStdString();
    const QList<QByteArray> lines = readAll(path).split('\n');
    ASSERT_GE(lines.size(), 2);
    // 350 values: 349 separators outside the quoted names.
    EXPECT_TRUE(lines.first().startsWith("A-1,\"")) << lines.first().toStdString();
}
