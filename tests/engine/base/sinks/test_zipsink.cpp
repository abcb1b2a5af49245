/*
 * Writes ZIP archives from lists of entries and reads them back with independent readers, minizip
 * and Python's zipfile, comparing names, order, methods, times and contents. The same lists go to
 * a file and to memory, and the two archives must be identical, which holds only while timestamps
 * are fixed by the deterministic switch. Results from the readers and the expected values share
 * one record type, so whole lists are compared at once. Further tests cover misuse, abandoned
 * archives, failures of the next sink and the packing of DOS times.
 */
#include "engine/base/sinks/atomicfilesink.h"
#include "engine/base/sinks/zipsink.h"
#include "tests/engine/base/sinks/sinktesting.h"
#include "tests/support/golden.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <minizip/unzip.h>

#include <functional>
#include <vector>

using namespace output;
using sinktest::DeterministicScope;

namespace {

struct Entry {
    QString name;
    QByteArray bytes;
    ZipMethod method = ZipMethod::Deflate;
    int level = kDefaultDeflateLevel;
    // Left unset, the time is the sink's choice: the fixed moment in deterministic runs, otherwise
    // the current time.
    std::optional<QDateTime> modified;
    // With 1, writeEntries() takes the addEntry() path instead.
    int pieces = 1;  // written through openEntry() and this many write() calls
};

// What a reader found for one entry.
struct ReadEntry {
    QString name;
    // Holds the content itself, or its SHA-256 digest when Python did the reading.
    QByteArray bytes;
    int method = -1;  // 0 stored, 8 deflated
    QDateTime modified;

    bool operator==(const ReadEntry &) const = default;
};

// Prints the size in place of the content, which can run to megabytes, when gtest reports a
// mismatch.
void PrintTo(const ReadEntry &e, std::ostream *os)
{
    *os << e.name.toStdString() << " method " << e.method << " "
        << e.modified.toString(Qt::ISODate).toStdString() << " " << e.bytes.size() << " bytes";
}

Entry entry(const QString &name, const QByteArray &bytes, ZipMethod method = ZipMethod::Deflate,
            int level = kDefaultDeflateLevel, int pieces = 1)
{
    Entry e;
    e.name = name;
    e.bytes = bytes;
    e.method = method;
    e.level = level;
    e.pieces = pieces;
    return e;
}

// The entries of an office package in the order it must keep, with a
// stored entry first, a Japanese name, an empty entry and one large entry.
std::vector<Entry> packageEntries()
{
    std::vector<Entry> entries;
    entries.push_back(entry("mimetype", "application/vnd.example.form", ZipMethod::Store));
    entries.push_back(entry("[Content_Types].xml",
                            "<?xml version=\"1.0\"?><Types/>" + QByteArray(3000, ' ')));
    entries.push_back(entry("xl/worksheets/sheet1.xml", sinktest::mixedBytes(1500 * 1000),
                            ZipMethod::Deflate, 1, 9));
    entries.push_back(entry(QStringLiteral("帳票/請求書①.txt"),
                            QStringLiteral("請求金額 ￥12,000\n").toUtf8(), ZipMethod::Deflate, 9));
    entries.push_back(entry("empty.bin", QByteArray(), ZipMethod::Store));
    entries.push_back(entry("media/image1.png", sinktest::noiseBytes(70 * 1000, 3),
                            ZipMethod::Store));
    // The seconds are even on purpose: DOS times count in steps of two, so an odd value would read
    // back one lower.
    entries.back().modified = QDateTime(QDate(2024, 3, 15), QTime(13, 45, 58));
    entries.push_back(entry("docProps/app.xml", "<Properties/>"));
    return entries;
}

bool writeEntries(ZipSink &zip, const std::vector<Entry> &entries)
{
    for (const Entry &e : entries) {
        ZipEntryOptions options;
        options.method = e.method;
        options.level = e.level;
        options.modified = e.modified;
        if (e.pieces == 1) {
            if (!zip.addEntry(e.name, e.bytes, options))
                return false;
            continue;
        }
        // Nothing here closes an entry: the next addEntry() or openEntry() ends the one before it,
        // and finish() ends the last.
        if (!zip.openEntry(e.name, options))
            return false;
        // Adding 1 keeps the step above zero and the number of writes within e.pieces: 3,000,007
        // bytes in 5 pieces give steps of 600,002, four full ones and a last one of 599,999. An
        // empty entry gets no write() call.
        const qsizetype piece = e.bytes.size() / e.pieces + 1;
        for (qsizetype at = 0; at < e.bytes.size(); at += piece) {
            if (!zip.write(e.bytes.mid(at, piece)))
                return false;
        }
    }
    return zip.finish();
}

// Returns an empty array on failure. Even an archive with no entries has an end record, so the two
// cannot be confused.
QByteArray zipToMemory(const std::vector<Entry> &entries)
{
    BufferSink buffer;
    ZipSink zip(&buffer);
    if (!writeEntries(zip, entries))
        return QByteArray();
    return buffer.takeBytes();
}

// Unpacks the 32-bit DOS form from the top: 7 bits of years since 1980, 4 of month, 5 of day, 5 of
// hour, 6 of minute and 5 of half seconds. Year bits of 44 give 2024, and 29 in the lowest bits
// gives second 58. The format has no zone, so the result counts as local time.
QDateTime fromDos(quint32 dos)
{
    return QDateTime(QDate(int(dos >> 25) + 1980, int(dos >> 21) & 15, int(dos >> 16) & 31),
                     QTime(int(dos >> 11) & 31, int(dos >> 5) & 63, int(dos & 31) * 2));
}

// Reads every entry with minizip's reader, checking each CRC.
std::vector<ReadEntry> readWithMinizip(const QString &path, QString *error)
{
    std::vector<ReadEntry> entries;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip) {
        *error = QStringLiteral("unzOpen64 failed");
        return entries;
    }
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        unz_file_info64 info;
        // minizip ends the name with a zero only if it is shorter than the buffer, so test names
        // must stay below 1024 bytes of UTF-8.
        char name[1024];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0)
                != UNZ_OK
            || unzOpenCurrentFile(zip) != UNZ_OK) {
            *error = QStringLiteral("entry %1 unreadable").arg(entries.size());
            break;
        }
        ReadEntry e;
        e.name = QString::fromUtf8(name);
        e.method = int(info.compression_method);
        e.modified = fromDos(quint32(info.dosDate));
        e.bytes.resize(qsizetype(info.uncompressed_size));
        const int got = unzReadCurrentFile(zip, e.bytes.data(), unsigned(e.bytes.size()));
        // minizip compares the CRC when the entry is closed, and only after all its bytes were
        // read, so both checks are needed. A bad entry is still added below, and the error text
        // reports it.
        if (got != e.bytes.size() || unzCloseCurrentFile(zip) != UNZ_OK)
            *error = QStringLiteral("%1: short read or bad CRC").arg(e.name);
        entries.push_back(e);
    }
    unzClose(zip);
    return entries;
}

// Python's zipfile reads the archive; each entry's bytes come back as a digest.
std::vector<ReadEntry> readWithPython(const QString &path, QString *error)
{
    // Prints one JSON array per entry: name, method number, date fields and digest. json.dumps()
    // escapes characters outside ASCII, so Japanese names survive any console encoding. A bad
    // entry makes sys.exit() print its message to standard error and return 1, which the caller
    // turns into the error text.
    static const char script[] = R"(
import hashlib, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    if z.testzip() is not None:
        sys.exit('bad entry ' + z.testzip())
    for i in z.infolist():
        data = z.read(i)
        print(json.dumps([i.filename, i.compress_type, list(i.date_time),
                          hashlib.sha256(data).hexdigest()]))
)";
    std::vector<ReadEntry> entries;
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return entries;
    }
    // The output ends with a line break, so the split leaves an empty last part to skip.
    for (const QByteArray &line : python.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonArray row = QJsonDocument::fromJson(line).array();
        const QJsonArray t = row[2].toArray();
        // The hex digest is turned back into raw bytes, the form QCryptographicHash gives in
        // expectedEntries().
        entries.push_back({row[0].toString(), QByteArray::fromHex(row[3].toString().toLatin1()),
                           row[1].toInt(),
                           QDateTime(QDate(t[0].toInt(), t[1].toInt(), t[2].toInt()),
                                     QTime(t[3].toInt(), t[4].toInt(), t[5].toInt()))});
    }
    return entries;
}

std::vector<ReadEntry> expectedEntries(const std::vector<Entry> &entries, bool digests)
{
    std::vector<ReadEntry> expected;
    for (const Entry &e : entries) {
        const QByteArray bytes =
            digests ? QCryptographicHash::hash(e.bytes, QCryptographicHash::Sha256) : e.bytes;
        // Entries without a time are expected at the deterministic moment, so a test that uses
        // this list must have the switch on. The value has no zone, like those the readers build.
        const QDateTime time = e.modified.value_or(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
        expected.push_back({e.name, bytes, e.method == ZipMethod::Store ? 0 : 8, time});
    }
    return expected;
}

TEST(ZipSink, MemoryAndFileArchivesReadBackExactlyInOrder)
{
    DeterministicScope deterministic(true);
    const std::vector<Entry> entries = packageEntries();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("package.xlsx"));
    {
        AtomicFileSink file(path);
        // The archive writes into the file sink, so it is declared second and destroyed first. The
        // block ends before the path is read, when both are gone.
        ZipSink zip(&file);
        ASSERT_TRUE(writeEntries(zip, entries)) << zip.errorText().toStdString();
        EXPECT_EQ(zip.entryNames().size(), qsizetype(entries.size()));
    }
    const QByteArray memory = zipToMemory(entries);
    ASSERT_FALSE(memory.isEmpty());
    EXPECT_TRUE(sinktest::fileBytes(path) == memory) << "file and memory archives differ";

    QString error;
    EXPECT_EQ(readWithMinizip(path, &error), expectedEntries(entries, false));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    // The skip comes after the minizip checks, so these still run on a machine without Python.
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    EXPECT_EQ(readWithPython(path, &error), expectedEntries(entries, true));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

// Entries whose compressed bytes outgrow what the sink keeps in memory (a
// megabyte) wait in its temporary file until they close: the archive reads
// back exactly, each local header patched with its entry's sizes and CRC.
TEST(ZipSink, LargeEntriesReadBackExactly)
{
    DeterministicScope deterministic(true);
    // Noise does not shrink, so the deflated entry stays above a megabyte too. The sizes cover
    // both ways in, several write() calls and a single addEntry(), and the tiny entries at either
    // end show that the neighbours of large ones stay readable.
    const std::vector<Entry> entries = {
        entry("first.xml", "<a/>"),
        entry("stored.bin", sinktest::noiseBytes(3 * 1000 * 1000 + 7, 11), ZipMethod::Store,
              kDefaultDeflateLevel, 5),
        entry("deflated.bin", sinktest::noiseBytes(2500 * 1000, 12), ZipMethod::Deflate, 3, 3),
        entry("whole.bin", sinktest::noiseBytes(1200 * 1000, 13), ZipMethod::Store),
        entry("last.xml", "<b/>"),
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.zip"));
    {
        AtomicFileSink file(path);
        ZipSink zip(&file);
        ASSERT_TRUE(writeEntries(zip, entries)) << zip.errorText().toStdString();
    }
    EXPECT_TRUE(sinktest::fileBytes(path) == zipToMemory(entries));
    QString error;
    EXPECT_EQ(readWithMinizip(path, &error), expectedEntries(entries, false));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

TEST(ZipSink, DeterministicRunsGiveTheSameBytes)
{
    DeterministicScope deterministic(true);
    const QByteArray first = zipToMemory(packageEntries());
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(zipToMemory(packageEntries()) == first);
}

TEST(ZipSink, StoredArchiveMatchesItsGoldenFile)
{
    // Stored entries only: the bytes do not depend on the zlib version.
    DeterministicScope deterministic(true);
    const std::vector<Entry> entries = {
        entry("mimetype", "application/vnd.example.form", ZipMethod::Store),
        entry(QStringLiteral("帳票.txt"), "first\nsecond\n", ZipMethod::Store),
        entry("empty", QByteArray(), ZipMethod::Store),
    };
    EXPECT_TRUE(testsupport::matchesGoldenBytes(zipToMemory(entries),
                                                QStringLiteral("engine/base/sinks/stored.zip")));
}

TEST(ZipSink, WithoutTheSwitchEntriesTakeTheCurrentTime)
{
    DeterministicScope deterministic(false);
    // The archive rounds times down to two seconds, so an entry written at 12:00:05 reads back as
    // 12:00:04. Moving the bound back by two allows for that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("now.zip"));
    {
        AtomicFileSink file(path);
        ZipSink zip(&file);
        ASSERT_TRUE(zip.addEntry(QStringLiteral("a.txt"), "a") && zip.finish());
    }
    QString error;
    const std::vector<ReadEntry> read = readWithMinizip(path, &error);
    ASSERT_EQ(read.size(), 1u) << error.toStdString();
    EXPECT_GE(read[0].modified, before);
    EXPECT_LE(read[0].modified, QDateTime::currentDateTime().addSecs(2));
}

TEST(ZipSink, MisuseFailsTheArchiveWithAReason)
{
    const struct {
        const char *name;
        // Returns the result of the last call that ran, which must be false. A first step that
        // failed by mistake would also give false, so the error text is checked for the expected
        // reason.
        std::function<bool(ZipSink &)> steps;
        const char *reason;
    } cases[] = {
        {"name used twice",
         [](ZipSink &z) { return z.addEntry("a.xml", "1") && z.addEntry("a.xml", "2"); },
         "twice"},
        {"empty name", [](ZipSink &z) { return z.addEntry(QString(), "1"); }, "name"},
        {"bytes outside an entry", [](ZipSink &z) { return z.write("loose"); }, "outside"},
        {"deflate level 12",
         [](ZipSink &z) {
             ZipEntryOptions options;
             options.level = 12;
             return z.addEntry("a.xml", "1", options);
         },
         "level"},
        {"entry after finish",
         [](ZipSink &z) { return z.finish() && z.addEntry("late.xml", "1"); }, "finished"},
    };
    for (const auto &c : cases) {
        BufferSink buffer;
        ZipSink zip(&buffer);
        EXPECT_FALSE(c.steps(zip)) << c.name;
        EXPECT_TRUE(zip.failed()) << c.name;
        EXPECT_TRUE(zip.errorText().contains(QLatin1String(c.reason)))
            << c.name << ": " << zip.errorText().toStdString();
        // A failed archive stays failed. In the last case finish() has already succeeded once, yet
        // the refused late entry makes this second call return false.
        EXPECT_FALSE(zip.finish()) << c.name;
    }
}

TEST(ZipSink, AbandonedArchiveLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    ASSERT_TRUE(sinktest::writeFile(path, "old archive"));
    {
        AtomicFileSink file(path);
        ZipSink zip(&file);
        ASSERT_TRUE(zip.addEntry(QStringLiteral("a.xml"), sinktest::noiseBytes(100000, 1)));
        // The repeated name fails the archive, and the block ends without a successful finish().
        // The old file must stay as it was, with no temporary file left beside it.
        EXPECT_FALSE(zip.addEntry(QStringLiteral("a.xml"), "again"));
    }
    EXPECT_EQ(sinktest::fileBytes(path), "old archive");
    EXPECT_EQ(sinktest::folderEntries(dir.path()), QStringList{QStringLiteral("book.xlsx")});
}

TEST(ZipSink, FailureOfTheNextSinkIsReported)
{
    // A local header takes 30 bytes plus 5 for the name, which leaves at most 15 of the 50 for
    // compressed data. That is too few, so addEntry() itself has to fail and pass on the sink's
    // own text.
    sinktest::FailingSink end(50, QStringLiteral("pipe closed"));
    ZipSink zip(&end);
    EXPECT_FALSE(zip.addEntry(QStringLiteral("a.xml"), QByteArray(10000, 'a')));
    EXPECT_EQ(zip.errorText(), QStringLiteral("pipe closed"));
    EXPECT_FALSE(zip.finish());
    EXPECT_FALSE(end.finishCalled());
}

TEST(ZipDosDateTime, FieldsAndLimits)
{
    // Second 59 is stored as 29 and so reads back as 58. Years are limited to 1980 through 2107,
    // the most that 7 bits hold: an earlier or invalid time becomes the first moment, 1 January
    // 1980, and a later one becomes 31 December 2107, 23:59:58.
    const struct {
        QDateTime time;
        quint32 expected;
    } cases[] = {
        {QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC),
         (20u << 25) | (1u << 21) | (1u << 16)},
        {QDateTime(QDate(2024, 3, 15), QTime(13, 45, 59)),
         (44u << 25) | (3u << 21) | (15u << 16) | (13u << 11) | (45u << 5) | 29u},
        {QDateTime(QDate(1979, 12, 31), QTime(23, 59, 59)), (1u << 21) | (1u << 16)},
        {QDateTime(QDate(2108, 1, 1), QTime(0, 0)),
         (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u},
        {QDateTime(), (1u << 21) | (1u << 16)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zipDosDateTime(c.time), c.expected) << c.time.toString().toStdString();
    // A time is written as its own fields, not moved into the local zone.
    const QDateTime tokyo(QDate(2010, 6, 1), QTime(9, 30), Qt::OffsetFromUTC, 9 * 3600);
    // Converted to UTC this would be 00:30; the fields have to come back as 9:30.
    EXPECT_EQ(fromDos(zipDosDateTime(tokyo)), QDateTime(QDate(2010, 6, 1), QTime(9, 30)));
}

} // namespace
