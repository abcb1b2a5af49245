// formtool check: the macro report of a form, its exit codes, and that it
// writes nothing.

#include "tests/support/formtoolrun.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using CheckRun = testsupport::FormtoolRun;
using testsupport::FormtoolMessageLines;

// Runs formtool with its per-user folders in dataHome.
CheckRun formtool(const QStringList &arguments, const QString &dataHome)
{
    return testsupport::RunFormtool(arguments, dataHome);
}

// A file that cannot be opened reads as empty, just like one without content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString fixture(const char *name)
{
    return testsupport::DataPath("/forms/") + QString::fromUtf8(name);
}

TEST(FormtoolCheck, PrintsTheReportOfEveryFaultyMacroAndChangesNothing)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString form = fixture("macrocheck.qvf");
    // Taken before the run, so that the form's bytes can be compared once the tool has finished.
    const QByteArray before = readAll(form);
    const CheckRun run = formtool({QStringLiteral("check"), form}, home.path());
    // Faults found give 1 although standard error stays free of messages: the report is the normal
    // output, and the exit code alone signals the faults.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(QString::fromUtf8(run.output).toStdString(),
              QString::fromUtf8(readAll(fixture("macrocheck.report.txt"))).toStdString());
    EXPECT_EQ(FormtoolMessageLines(run.errors), 0) << run.errors.toStdString();
    EXPECT_EQ(readAll(form), before);
    // No macro-check log either: the tool prints instead.
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// The same expected report serves a form with another name in another folder, so a path or file
// name printed in the report would break this test or the one above.
TEST(FormtoolCheck, APackedFormGivesTheSameReport)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString packed = dir.filePath(QStringLiteral("packed.qvf"));
    // An ASSERT, since without the packed file the check below would run on a form that does not
    // exist.
    ASSERT_EQ(formtool({QStringLiteral("pack"), fixture("macrocheck.qvf"), packed}, dir.path())
                  .exitCode,
              0);
    const CheckRun run = formtool({QStringLiteral("check"), packed}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, readAll(fixture("macrocheck.report.txt")));
}

TEST(FormtoolCheck, ACleanFormPrintsNothing)
{
    QTemporaryDir home;
    const CheckRun run = formtool({QStringLiteral("check"), fixture("macrocheck-clean.qvf")},
                                  home.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.isEmpty());
    EXPECT_EQ(FormtoolMessageLines(run.errors), 0) << run.errors.toStdString();
}

TEST(FormtoolCheck, AnUnreadableFormIsOneLineAndItsOwnExitCode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString garbage = dir.filePath(QStringLiteral("garbage.qvf"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first byte is zero, so a QByteArray built from the pointer alone would be empty. The
    // size is passed explicitly, less 1 for the terminating zero the compiler adds.
    static const char kGarbage[] = "\x00\x01\x02PK\xff\xfe not a form";
    file.write(QByteArray(kGarbage, sizeof kGarbage - 1));
    // Closing flushes the buffered bytes to disk before another process reads the file.
    file.close();
    // A form that is absent and one that is no form must look alike to the caller: code 3, nothing
    // on standard output and one message.
    for (const QString &path : {dir.filePath(QStringLiteral("missing.qvf")), garbage}) {
        SCOPED_TRACE(path.toStdString());
        const CheckRun run = formtool({QStringLiteral("check"), path}, dir.path());
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_TRUE(run.output.isEmpty());
        EXPECT_EQ(FormtoolMessageLines(run.errors), 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.startsWith(QStringLiteral("formtool check: ")));
    }
    // Leaving out the form is an error in the arguments and gives 2, distinct from 0 for no
    // faults, 1 for faults and 3 for an unreadable form.
    EXPECT_EQ(formtool({QStringLiteral("check")}, dir.path()).exitCode, 2);
}

} // namespace
