// formtool as a developer runs it: exit codes and one-line messages.

#include "tests/support/formtoolrun.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <ctime>

namespace {

using ToolRun = testsupport::FormtoolRun;
using testsupport::FormtoolMessageLines;

ToolRun formtool(const QStringList &arguments) { return testsupport::RunFormtool(arguments); }

QString sample()
{
    return testsupport::DataPath("/../../samples/estimate.qvf");
}

// Printing into a PDF file goes through Qt's writer, which dates the file by
// the clock and orders its fonts by the process's random hash seed: under
// --deterministic prints in different seconds and processes are the same
// bytes (with the seed left random, one print in four came out otherwise).
TEST(Formtool, DeterministicPrintIntoAPdfIsTheSameBytes)
{
    QTemporaryDir dir;
    const QString samples = testsupport::DataPath("/../../samples");
    auto print = [&](const QString &out) {
        QProcess process;
        process.start(testsupport::ToolPath("/formtool"),
                      {QStringLiteral("--deterministic"), QStringLiteral("print"),
                       samples + QStringLiteral("/invoice.qvf"), QStringLiteral("--data"),
                       samples + QStringLiteral("/invoice.csv"), QStringLiteral("--pdf"), out});
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        QFile file(out);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray first = print(dir.filePath(QStringLiteral("a.pdf")));
    ASSERT_TRUE(first.startsWith("%PDF-"));
    EXPECT_TRUE(first.contains("/CreationDate (D:"));
    const std::time_t printed = std::time(nullptr);
    while (std::time(nullptr) == printed)
        QThread::msleep(20);
    for (int i = 2; i <= 6; ++i)
        EXPECT_EQ(print(dir.filePath(QStringLiteral("%1.pdf").arg(i))), first) << "print " << i;
}

TEST(Formtool, ResaveUnpackPackRoundTrip)
{
    QTemporaryDir dir;
    const QString resaved = dir.filePath(QStringLiteral("a.qvf"));
    const QString text = dir.filePath(QStringLiteral("a.txt"));
    const QString packed = dir.filePath(QStringLiteral("b.qvf"));
    const QString text2 = dir.filePath(QStringLiteral("b.txt"));
    EXPECT_EQ(formtool({QStringLiteral("resave"), sample(), resaved}).exitCode, 0);
    EXPECT_EQ(formtool({QStringLiteral("unpack"), resaved, text}).exitCode, 0);
    EXPECT_EQ(formtool({QStringLiteral("pack"), text, packed}).exitCode, 0);
    EXPECT_EQ(formtool({QStringLiteral("unpack"), packed, text2}).exitCode, 0);
    QFile a(text), b(text2);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    const QByteArray bytes = a.readAll();
    EXPECT_TRUE(bytes.startsWith("@EditorVer\n"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("御見積書").toUtf8()));
    EXPECT_EQ(bytes, b.readAll());
}

TEST(Formtool, PackTakesAPlainShiftJisForm)
{
    QTemporaryDir dir;
    const QString packed = dir.filePath(QStringLiteral("p.qvf"));
    const QString text = dir.filePath(QStringLiteral("p.txt"));
    EXPECT_EQ(formtool({QStringLiteral("pack"), sample(), packed}).exitCode, 0);
    EXPECT_EQ(formtool({QStringLiteral("unpack"), packed, text}).exitCode, 0);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(QStringLiteral("承認").toUtf8()));
}

// A plain form (the sample set's files are plain Shift-JIS forms) is no
// archive: unpack writes its text as UTF-8 and says in one line that the file
// was not packed; packing that text and unpacking it again gives it back.
TEST(Formtool, UnpackOfAPlainFormWritesItsTextAndSaysSo)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("plain.txt"));
    const ToolRun run = formtool({QStringLiteral("unpack"), sample(), text});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(FormtoolMessageLines(run.errors), 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("is not packed; its text is the file itself")))
        << run.errors.toStdString();
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("@EditorVer\r\n")) << bytes.left(40).toStdString();
    EXPECT_TRUE(bytes.contains(QStringLiteral("御見積書").toUtf8()));
    const QString packed = dir.filePath(QStringLiteral("packed.qvf"));
    const QString again = dir.filePath(QStringLiteral("again.txt"));
    ASSERT_EQ(formtool({QStringLiteral("pack"), text, packed}).exitCode, 0);
    const ToolRun second = formtool({QStringLiteral("unpack"), packed, again});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.errors.isEmpty()) << second.errors.toStdString();
    QFile back(again);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), bytes);
}

TEST(Formtool, ResaveKeepsTheEditUserVersion)
{
    QTemporaryDir dir;
    const QString packed = dir.filePath(QStringLiteral("n.qvf"));
    const QString resaved = dir.filePath(QStringLiteral("r.qvf"));
    const QString text = dir.filePath(QStringLiteral("r.txt"));
    ASSERT_EQ(formtool({QStringLiteral("pack"), testsupport::DataPath("/forms/normal.txt"),
                        packed})
                  .exitCode,
              0);
    const ToolRun run = formtool({QStringLiteral("resave"), packed, resaved});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(formtool({QStringLiteral("unpack"), resaved, text}).exitCode, 0);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\n\n@EditUserVer\n3\n\n@ExcelConvInfo\n"));
}

TEST(Formtool, ResaveRefusesAFormItWouldDamage)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("u.qvf"));
    const ToolRun run = formtool({QStringLiteral("resave"),
                              testsupport::DataPath("/forms/unsupported.txt"), out});
    // The fixture is UTF-8 text without a packed container: not even readable
    // as a form, which is a failure as well. Pack it first.
    EXPECT_NE(run.exitCode, 0);
    const QString packed = dir.filePath(QStringLiteral("in.qvf"));
    ASSERT_EQ(formtool({QStringLiteral("pack"),
                        testsupport::DataPath("/forms/unsupported.txt"), packed})
                  .exitCode,
              0);
    const ToolRun refused = formtool({QStringLiteral("resave"), packed, out});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(FormtoolMessageLines(refused.errors), 1);
    EXPECT_TRUE(refused.errors.contains(QStringLiteral("does not keep")));
    EXPECT_FALSE(QFile::exists(out));
}

TEST(Formtool, FailuresAreOneLineAndNonZero)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.qvf"));
    const QString out = dir.filePath(QStringLiteral("out"));
    for (const char *command : {"unpack", "pack", "resave"}) {
        const ToolRun run = formtool({QString::fromLatin1(command), missing, out});
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_EQ(FormtoolMessageLines(run.errors), 1) << command;
        EXPECT_TRUE(run.errors.startsWith(QStringLiteral("formtool ") + QString::fromLatin1(command)));
    }
    QFile garbage(dir.filePath(QStringLiteral("g.qvf")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(64, '\xff'));
    garbage.close();
    EXPECT_EQ(formtool({QStringLiteral("unpack"), garbage.fileName(), out}).exitCode, 1);
    EXPECT_EQ(formtool({QStringLiteral("pack"), garbage.fileName(), out}).exitCode, 1);
    EXPECT_EQ(formtool({QStringLiteral("resave"), garbage.fileName(), out}).exitCode, 1);
    EXPECT_EQ(formtool({QStringLiteral("frobnicate"), out, out}).exitCode, 2);
    EXPECT_EQ(formtool({QStringLiteral("resave")}).exitCode, 2);
}

// --help and -h list every command with its options and succeed; a command
// line that is not understood is a usage error (2).
// Data too large for the memory the tool may use: one line and exit 1, never
// an abort. The limit (300 MB of address space, about twice what the tool
// needs to start) is set by the shell that starts the tool; the data is made
// here, a total row per record with a long text of its own, enough to pass
// it in a workbook (the table listing is written as it is made and stays
// within the limit).
TEST(Formtool, OutOfMemoryIsOneLineAndExitOne)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves address space of its own";
#endif
    const QString folder = testsupport::OutputPath("/formtool-memory");
    QDir().mkpath(folder);
    const QString data = folder + QStringLiteral("/sales-large.csv");
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each item name is a new long text: the workbook keeps every distinct
        // text for its shared-string table until the save (its rows go to a
        // file as they are finished), some 48 MB here.
        const QString pad(600, u'x');
        QByteArray block;
        for (int i = 0; file.size() < (qint64(24) << 20); ++i) {
            block += QStringLiteral("支店%1,品名%2%3,%4,%5\n")
                         .arg(i % 7).arg(i).arg(pad).arg(i % 90).arg(i).toUtf8();
            if (block.size() > (1 << 20) || i % 1000 == 999) {
                file.write(block);
                block.clear();
            }
        }
    }
    // 150 MB of address space: the workbook run holds only its open rows and
    // its texts, so the small table fits (the limit is no start-up failure)
    // and the large data does not.
    const auto runUnderLimit = [&folder](QProcess &process, const QString &records) {
        process.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("ulimit -v 150000; exec \"$0\" render \"$1\" \"$3\" "
                                      "--data \"$2\""),
                       testsupport::ToolPath("/formtool"),
                       testsupport::DataPath("/table/sales.qvf"), records,
                       folder + QStringLiteral("/sales-large.xlsx")});
        return process.waitForFinished(120000);
    };
    QProcess small;
    ASSERT_TRUE(runUnderLimit(small, testsupport::DataPath("/table/sales.csv")));
    EXPECT_EQ(small.exitCode(), 0) << small.readAllStandardError().toStdString();
    QProcess process;
    ASSERT_TRUE(runUnderLimit(process, data));
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    QFile::remove(data);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(process.exitCode(), 1) << errors.toStdString();
    EXPECT_EQ(errors, QStringLiteral("formtool: out of memory\n"));
}

TEST(Formtool, HelpListsEveryCommandAndOption)
{
    for (const char *flag : {"--help", "-h"}) {
        const ToolRun run = formtool({QString::fromLatin1(flag)});
        EXPECT_EQ(run.exitCode, 0) << flag;
        const QString help = QString::fromUtf8(run.output);
        for (const char *word : {"unpack IN OUT", "pack IN OUT", "resave IN OUT",
                                 "render IN OUT", "html IN OUTDIR", "print IN", "check IN",
                                 "--dpi N", "--data DATA", "--page N", "--embed-fonts",
                                 "--printer NAME", "--pdf OUT", "--deterministic", "--version"})
            EXPECT_TRUE(help.contains(QString::fromLatin1(word))) << flag << ": " << word;
    }
    const ToolRun version = formtool({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.output.startsWith("formtool "));
    EXPECT_EQ(formtool({QStringLiteral("check"), QStringLiteral("--frobnicate"),
                        QStringLiteral("x.qvf")})
                  .exitCode,
              2);
    EXPECT_EQ(formtool({QStringLiteral("pack"), QStringLiteral("--dpi"), QStringLiteral("3"),
                        QStringLiteral("a"), QStringLiteral("b")})
                  .exitCode,
              2);
}

// Inputs are regular files: a device or a pipe is refused at once in one
// line (/dev/zero would be read without end).
TEST(Formtool, DeviceInputsAreRefused)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.qvf"));
    const QStringList runs[] = {
        {QStringLiteral("check"), QStringLiteral("/dev/zero")},
        {QStringLiteral("unpack"), QStringLiteral("/dev/zero"), out},
        {QStringLiteral("pack"), QStringLiteral("/dev/zero"), out},
        {QStringLiteral("resave"), QStringLiteral("/dev/zero"), out},
    };
    for (const QStringList &arguments : runs) {
        const ToolRun run = formtool(arguments);
        EXPECT_NE(run.exitCode, 0) << arguments.first().toStdString();
        EXPECT_NE(run.exitCode, -1) << arguments.first().toStdString() << " did not finish";
        EXPECT_EQ(FormtoolMessageLines(run.errors), 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("not a regular file")))
            << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

} // namespace

// "--deterministic": two saves of one form, password verifiers included, are
// the same bytes; the option may stand anywhere. (The archive entry is named
// after the file, so both runs write the same name in two folders.)
TEST(FormtoolDeterministic, TwoRunsWriteTheSameBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("one")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("two")));
    const QString form = testsupport::DataPath("/forms/normal.txt");
    const QString packedOne = dir.filePath(QStringLiteral("one/f.qvf"));
    const QString packedTwo = dir.filePath(QStringLiteral("two/f.qvf"));
    auto bytesOf = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ToolRun run = formtool({QStringLiteral("--deterministic"), QStringLiteral("pack"), form,
                            packedOne});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    run = formtool({QStringLiteral("pack"), form, packedTwo, QStringLiteral("--deterministic")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(bytesOf(packedOne).isEmpty());
    EXPECT_EQ(bytesOf(packedOne), bytesOf(packedTwo));

    // Resaving passes the typed passwords through salted verifiers. Paths in
    // the form are written relative to the target, so it is saved twice in place.
    const QString resaved = dir.filePath(QStringLiteral("one/r.qvf"));
    QByteArray first;
    for (int i = 0; i < 2; ++i) {
        run = formtool({QStringLiteral("--deterministic"), QStringLiteral("resave"), packedOne,
                        resaved});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        if (i == 0)
            first = bytesOf(resaved);
    }
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(bytesOf(resaved), first);
}
