// formtool print as a developer runs it: into a PDF file with the options that
// stand in for the print dialog, and its one-line refusals.

#include "tests/support/formtoolrun.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::RunFormtool;

namespace {

const QString kForm = testsupport::DataPath("/print/box.txt");
const QString kData = testsupport::DataPath("/print/names.csv");

// Runs pdfinfo on the file and takes the number after "Pages:" from its standard output. Returns
// -1 when no such line is found, which also covers a program that did not start or a file it could
// not read, so a comparison with an expected count fails instead of passing by accident.
int pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

TEST(FormtoolPrint, IntoAPdfFileWithARange)
{
    // Without this check pdfPages would return -1 on a machine that lacks the tool, and the test
    // would fail for a reason unrelated to printing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    auto run = RunFormtool({QStringLiteral("print"), kForm, QStringLiteral("--data"), kData,
                            QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Only the start is compared, because the temporary directory gets a different path on each
    // run.
    EXPECT_TRUE(run.output.startsWith("printed: 3 page(s) in 1 job(s) into "))
        << run.output.toStdString();
    EXPECT_EQ(pdfPages(pdf), 3);

    const QString part = dir.filePath(QStringLiteral("part.pdf"));
    // The range runs past the end of the three-page document. It is expected to be cut to the
    // pages that exist, 2 and 3, hence two pages and exit code 0 rather than a refusal.
    run = RunFormtool({QStringLiteral("print"), kForm, QStringLiteral("--data"), kData,
                       QStringLiteral("--pages"), QStringLiteral("2-9"), QStringLiteral("--pdf"),
                       part});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(pdfPages(part), 2);
}

TEST(FormtoolPrint, SplitJobsAreNamedAsTheControlNamesThem)
{
    // A form that starts a new job at each break group: one file per job,
    // numbered by the rule the control's PDF output follows.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    // A fresh directory, so the listing below holds nothing but what this run wrote.
    QTemporaryDir dir;
    const auto run = RunFormtool({QStringLiteral("print"),
                                  testsupport::DataPath("/control/breaks.qvf"),
                                  QStringLiteral("--data"),
                                  testsupport::DataPath("/control/breaks.csv"),
                                  QStringLiteral("--pdf"),
                                  dir.filePath(QStringLiteral("breaks.pdf"))});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // entryList sorts by name by default, so the order is fixed. The first job keeps the given
    // name and numbering starts at _2; an extra or missing file fails the comparison.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("breaks.pdf"), QStringLiteral("breaks_2.pdf"),
                           QStringLiteral("breaks_3.pdf")}));
    // Two pages in one file show that the split follows jobs, not pages.
    EXPECT_EQ(pdfPages(dir.filePath(QStringLiteral("breaks_2.pdf"))), 2);
}

TEST(FormtoolPrint, Refusals)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    struct Case {
        QStringList arguments;
        // A fragment to be found anywhere in the error output, not the whole text.
        const char *message;
    };
    const Case cases[] = {
        {{QStringLiteral("--pages"), QStringLiteral("3-1")}, "--pages takes a range A-B"},
        {{QStringLiteral("--copies"), QStringLiteral("0")}, "--copies takes a whole number"},
        {{QStringLiteral("--printer"), QStringLiteral("No Such Queue")},
         "No Such Queue: no such printer"},
        {{QStringLiteral("--data"), dir.filePath(QStringLiteral("missing.csv"))}, "not read"},
    };
    for (const Case &c : cases) {
        // Form and PDF target stay the same throughout, so only the case's own option can cause
        // the refusal.
        const auto run = RunFormtool(QStringList{QStringLiteral("print"), kForm} + c.arguments
                                     + QStringList{QStringLiteral("--pdf"), pdf});
        EXPECT_NE(run.exitCode, 0) << c.message;
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.message))) << run.errors.toStdString();
        EXPECT_EQ(testsupport::FormtoolMessageLines(run.errors), 1);
    }
}
