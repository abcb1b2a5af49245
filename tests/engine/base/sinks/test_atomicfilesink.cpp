#include "engine/base/sinks/atomicfilesink.h"
#include "tests/engine/base/sinks/sinktesting.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <memory>

using namespace output;
using sinktest::fileBytes;
using sinktest::folderEntries;

namespace {

const QByteArray kOldBytes = "%PDF-1.4 the old report\n";

TEST(AtomicFileSink, NewFileGetsEveryByteAndNoTemporaryStays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("帳票 1.pdf"));
    const QByteArray data = sinktest::mixedBytes(3 * 1000 * 1000);
    AtomicFileSink sink(path);
    // Small and large writes, around the sink's own buffer.
    qsizetype at = 0;
    for (qsizetype piece : {1, 10, 65536, 3, 200000, 65535}) {
        ASSERT_TRUE(sink.write(data.mid(at, piece)));
        at += piece;
    }
    ASSERT_TRUE(sink.write(data.mid(at)));
    EXPECT_FALSE(QFile::exists(path)) << "the file appears only on finish";
    ASSERT_TRUE(sink.finish()) << sink.errorText().toStdString();
    EXPECT_TRUE(fileBytes(path) == data);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("帳票 1.pdf")});
}

TEST(AtomicFileSink, ReplacesTheOldFileKeepingItsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(sinktest::writeFile(path, kOldBytes));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    AtomicFileSink sink(path);
    ASSERT_TRUE(sink.write("%PDF-1.7 new\n"));
    EXPECT_EQ(fileBytes(path), kOldBytes) << "the old file stays until finish";
    ASSERT_TRUE(sink.finish());
    EXPECT_EQ(fileBytes(path), "%PDF-1.7 new\n");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("report.pdf")});
}

TEST(AtomicFileSink, AbandonedWithoutFinishKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(sinktest::writeFile(path, kOldBytes));
    {
        AtomicFileSink sink(path);
        ASSERT_TRUE(sink.write(sinktest::noiseBytes(500 * 1000, 1)));
    }
    EXPECT_EQ(fileBytes(path), kOldBytes);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("report.pdf")});
}

// Makes write() fail with EFBIG beyond `bytes`, as a full disk would fail
// it: a file-size limit binds root too, where a read-only folder does not.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // else the process is killed
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
};

struct FailureCase {
    const char *name;
    const char *reason;  // part of the error text
    // Prepares the folder; returns the path to write, or an empty text when
    // the case cannot be set up here (it is then skipped).
    std::function<QString(const QString &dir)> prepare;
    // Holds a condition for the length of the write (may return nullptr).
    std::function<std::shared_ptr<void>()> during = [] { return nullptr; };
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class AtomicFileSinkFailure : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(AtomicFileSinkFailure, OldFileKeptNoTemporaryAndOneLineReason)
{
    const FailureCase &c = GetParam();
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(sinktest::writeFile(old, kOldBytes));
    const QString path = c.prepare(dir.path());
    if (path.isEmpty())
        GTEST_SKIP() << c.name << " cannot be set up for this user";
    const QStringList before = folderEntries(dir.path());
    {
        AtomicFileSink sink(path);
        const std::shared_ptr<void> condition = c.during();
        const bool written = sink.write(sinktest::noiseBytes(1000 * 1000, 2));
        const bool finished = sink.finish();
        EXPECT_FALSE(written && finished);
        EXPECT_TRUE(sink.failed());
        const QString error = sink.errorText();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_FALSE(error.contains(QLatin1Char('\n')));
        // The temporary file is gone as soon as the sink has failed.
        EXPECT_EQ(folderEntries(dir.path()), before);
    }
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(fileBytes(old), kOldBytes);
    EXPECT_EQ(folderEntries(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, AtomicFileSinkFailure,
    ::testing::Values(
        FailureCase{"missing_folder", "folder does not exist",
                    [](const QString &dir) { return dir + QStringLiteral("/gone/report.pdf"); }},
        FailureCase{"read_only_folder", "not writable",
                    [](const QString &dir) {
                        // Permission bits do not stop root.
                        if (::geteuid() == 0)
                            return QString();
                        ::chmod(QFile::encodeName(dir).constData(), 0500);
                        return dir + QStringLiteral("/report.pdf");
                    }},
        FailureCase{"target_is_a_folder", "a folder has that name",
                    [](const QString &dir) {
                        QDir(dir).mkdir(QStringLiteral("report.pdf.d"));
                        sinktest::writeFile(dir + QStringLiteral("/report.pdf.d/x"), "x");
                        return dir + QStringLiteral("/report.pdf.d");
                    }},
        FailureCase{"file_too_large", "larger than this system allows",
                    [](const QString &dir) { return dir + QStringLiteral("/report.pdf"); },
                    [] { return std::make_shared<FileSizeLimit>(100 * 1000); }}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return info.param.name; });

TEST(AtomicFileSink, APipeAtThePathStaysAPipe)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("out.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QString error;
    EXPECT_FALSE(writeFileAtomically(pipe, "bytes", &error));
    EXPECT_TRUE(error.contains(QLatin1String("not a regular file"))) << error.toStdString();
    struct stat after;
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &after), 0);
    EXPECT_TRUE(S_ISFIFO(after.st_mode));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("out.png")});
}

TEST(AtomicFileSink, PathWithoutAFileNameIsRefused)
{
    QTemporaryDir dir;
    AtomicFileSink sink(dir.path() + QStringLiteral("/"));
    EXPECT_TRUE(sink.failed());
    EXPECT_FALSE(sink.write("x"));
    EXPECT_FALSE(sink.finish());
    EXPECT_TRUE(folderEntries(dir.path()).isEmpty());
}

} // namespace

// A file named only when complete: written in one folder, renamed to its
// name (the old file's permissions kept), or copied where the name lies in
// another file system (/dev/shm, where it is one); nothing temporary stays,
// and a long file is handed on to the disk as it is written.
TEST(AtomicFileSink, NamedWhenCompleteLandsWhereNamed)
{
    QTemporaryDir work;
    QTemporaryDir other(QStringLiteral("/dev/shm/atomicfilesink-XXXXXX"));
    const QByteArray data = sinktest::mixedBytes(20 * 1000 * 1000);
    const QString targets[] = {work.filePath(QStringLiteral("page/page.html")),
                               other.isValid() ? other.filePath(QStringLiteral("page.html"))
                                               : work.filePath(QStringLiteral("page2.html"))};
    QDir().mkpath(work.filePath(QStringLiteral("page")));
    for (const QString &target : targets) {
        ASSERT_TRUE(sinktest::writeFile(target, kOldBytes));
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0604), 0);
        AtomicFileSink sink(AtomicFileSink::NamedLater{work.path()});
        ASSERT_FALSE(sink.failed()) << sink.errorText().toStdString();
        for (qsizetype at = 0; at < data.size(); at += 1 << 20)
            ASSERT_TRUE(sink.write(data.mid(at, 1 << 20)));
        EXPECT_EQ(fileBytes(target), kOldBytes) << "the old file stays until finish";
        sink.setTarget(target);
        ASSERT_TRUE(sink.finish()) << sink.errorText().toStdString();
        EXPECT_TRUE(fileBytes(target) == data) << target.toStdString();
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0604u);
        for (const QString &entry : folderEntries(work.path()))
            EXPECT_FALSE(entry.endsWith(QStringLiteral(".tmp"))) << entry.toStdString();
        QFile::remove(target);
    }
    if (other.isValid()) {
        EXPECT_TRUE(folderEntries(other.path()).isEmpty());
    }
}

// A name that turns out to be a folder is refused at the end, as a sink named
// from the start refuses it: the folder stays, the written file goes.
TEST(AtomicFileSink, NamedWhenCompleteRefusesAFolder)
{
    QTemporaryDir work;
    const QString target = work.filePath(QStringLiteral("busy.html"));
    QDir().mkpath(target + QStringLiteral("/inside"));
    AtomicFileSink sink(AtomicFileSink::NamedLater{work.path()});
    ASSERT_TRUE(sink.write("<html></html>"));
    sink.setTarget(target);
    EXPECT_FALSE(sink.finish());
    EXPECT_TRUE(sink.errorText().contains(QStringLiteral("a folder has that name")))
        << sink.errorText().toStdString();
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/inside")).isDir());
    EXPECT_EQ(folderEntries(work.path()), QStringList{QStringLiteral("busy.html")});
}
