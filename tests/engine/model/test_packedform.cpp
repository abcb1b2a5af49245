/*
 * Checks the packed form format, in which the text is scrambled byte by byte and stored as a zip
 * entry, with the archive's first four bytes replaced by a signature of its own. Most tests write
 * through CTextFile, which creates the file at Close, and read it back through readAll under
 * different option numbers. Others call the layers below directly on archives in memory:
 * WriteZipArchive, ReadZipEntryToGlobal and the scramble pair. Damaged archives are made by
 * changing bytes at fixed offsets of the zip headers. The last tests fetch forms from a local HTTP
 * server.
 */
#include "engine/base/packedform.h"
#include "tests/engine/model/textfile_testing.h"
#include "tests/support/local_http_server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <minizip/zip.h>

using namespace textfiletest;
using testsupport::LocalHttpServer;

namespace {

// The reader's message for a download above the size limit. PackedUrlSizeLimit compares against it
// to tell that refusal from a failed unpacking.
const QString kDataSizeMessage = QStringLiteral("データサイズが大き過ぎます。！");

// Writes lines through the packed writer and returns the file's bytes.
QByteArray writePacked(const QString &path, const QStringList &lines)
{
    CTextFile f;
    // An empty result stands for failure here and below, so callers check the size before they use
    // the bytes.
    if (!f.Open(path, "w", 103))
        return QByteArray();
    for (const QString &line : lines)
        f.WriteLine(line);
    // The file comes into being at Close, so its result decides whether there are any bytes to
    // read.
    if (!f.Close())
        return QByteArray();
    return fileBytes(path);
}

// The last line has no line end on purpose: the reader must neither add one nor lose the line.
// Half-width kana and a circled digit sit beside plain ASCII to test the text code.
QStringList formLines()
{
    return {QStringLiteral("@EditorVer=8.0\n"), QStringLiteral("@Form\n"),
            QStringLiteral("Name=\"請求書 ｶﾞｰﾄﾞ①\"\n"), QStringLiteral("最後の行（改行なし）")};
}

TEST(PackedForm, WrittenFormReadsBackLineForLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form.qvf"));
    const QByteArray bytes = writePacked(path, formLines());
    // A zip local header has 30 fixed bytes before the name, so anything shorter could not hold an
    // entry.
    ASSERT_GT(bytes.size(), 30);
    EXPECT_EQ(bytes.left(4), QByteArray(kPackedSignature, 4));
    // Central directory and end record keep their standard signatures.
    EXPECT_TRUE(bytes.contains(QByteArray("PK\x01\x02", 4)));
    EXPECT_TRUE(bytes.contains(QByteArray("PK\x05\x06", 4)));
    // The standard local signature must be gone: it was overwritten by the packed one, and no
    // second entry may bring it back.
    EXPECT_FALSE(bytes.contains(QByteArray("PK\x03\x04", 4)));

    // Both options must recognise the packed file by themselves and give the same lines.
    for (int option : {103, 9}) {
        const ReadResult r = readAll(path, option);
        ASSERT_TRUE(r.opened) << option << ": " << r.error.toStdString();
        EXPECT_FALSE(r.failed);
        EXPECT_EQ(r.lines, formLines()) << option;
        EXPECT_EQ(r.code, 3);
        EXPECT_TRUE(r.packed);
    }
    EXPECT_EQ(readAll(path, 9).lineEnd, 1);
}

TEST(PackedForm, ManyLinesAndLargeTextsReadBackWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.qvf"));
    // More than 10,000 lines, and random enough that the archive itself is
    // larger than one read block.
    QStringList lines;
    // A fixed seed gives the same text on every run. The product wraps at 32 bits, which is well
    // defined for unsigned numbers.
    quint32 x = 99;
    for (int i = 0; i < 12000; ++i) {
        QString line = QStringLiteral("%1=").arg(i);
        for (int k = 0; k < 12; ++k) {
            x = x * 1103515245u + 12345u;
            // The upper 16 bits are used because the low bits of such a generator repeat quickly.
            // The result lies from 0x4E00 to 0x6187, so it is one UTF-16 unit and never a
            // surrogate.
            line += QChar(char16_t(0x4E00 + (x >> 16) % 5000));
        }
        lines << line + "\n";
    }
    const QByteArray bytes = writePacked(path, lines);
    // Guards the purpose of the test: if the archive fitted in one block, reading across a block
    // border would go untested.
    ASSERT_GT(bytes.size(), CTextFile::kBlockSize);
    for (int option : {9, 103}) {
        const ReadResult r = readAll(path, option);
        ASSERT_TRUE(r.opened) << r.error.toStdString();
        EXPECT_EQ(r.lines, lines) << option;
    }
}

TEST(PackedForm, StandardSignatureAndAnyEntryNameAreRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form.qvf"));
    QByteArray bytes = writePacked(path, formLines());
    ASSERT_FALSE(bytes.isEmpty());
    // A copy under another name keeps the old entry name inside.
    const QString copy = dir.filePath(QStringLiteral("renamed.qvf"));
    ASSERT_TRUE(QFile::copy(path, copy));
    EXPECT_EQ(readAll(copy, 9).lines, formLines());

    // With the standard signature in place the file is an ordinary zip archive, and the reader
    // must take it as well.
    bytes.replace(0, 4, QByteArray(kZipLocalSignature, 4));
    const QString standard = writeBytes(dir, QStringLiteral("standard.qvf"), bytes);
    EXPECT_EQ(readAll(standard, 9).lines, formLines());
}

TEST(PackedForm, EntryHoldsTheScrambledText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form.qvf"));
    QByteArray archive = writePacked(path, formLines());
    // Puts the standard signature back, because the archive goes straight to the zip layer here
    // and not through CTextFile.
    archive.replace(0, 4, QByteArray(kZipLocalSignature, 4));
    QByteArray entry;
    QString error;
    // The result is the number of unpacked bytes, and 0 means failure with the reason in error.
    ASSERT_GT(ReadZipEntryToGlobal(archive, entry, QString(), &error), 0)
        << error.toStdString();
    const QByteArray text = utf8(formLines().join(QString()));
    // Scrambling changes bytes but not their number, so the sizes match while the contents differ.
    EXPECT_EQ(entry.size(), text.size());
    EXPECT_NE(entry, text);
    EXPECT_FALSE(entry.contains("@EditorVer"));
    UnscrambleBytes(entry);
    EXPECT_EQ(entry, text);
}

TEST(PackedForm, ScrambleIsReversibleAndDependsOnPosition)
{
    // Covers the empty array, a single byte, a short run, one full cycle of the pattern and a
    // length above 65,536.
    for (qsizetype size : {0, 1, 7, 256, 70001}) {
        QByteArray original(size, Qt::Uninitialized);
        // The step 31 is odd, so 256 neighbouring positions hold 256 different values: 5, 36, 67
        // and so on, wrapping at 256.
        for (qsizetype i = 0; i < size; ++i)
            original[i] = char(i * 31 + 5);
        QByteArray bytes = original;
        ScrambleBytes(bytes);
        // An empty array cannot change, and a single byte is not required to.
        if (size > 1) {
            EXPECT_NE(bytes, original) << size;
        }
        UnscrambleBytes(bytes);
        EXPECT_EQ(bytes, original) << size;
    }
    // Equal input bytes show the effect of the position: a plain substitution would give 16 equal
    // results, while at least 9 different ones are asked for here.
    QByteArray same(16, 'A');
    ScrambleBytes(same);
    EXPECT_NE(same[0], same[1]);
    EXPECT_GT(QSet<char>(same.begin(), same.end()).size(), 8);
}

// A round trip would still pass if both directions were changed together. Fixed digests of the
// scrambled bytes catch that.
TEST(PackedForm, ScrambleKeepsTheBytesOfFilesAlreadyWritten)
{
    // Digests of the scramble as forms have been written with it: a change
    // here would make every saved form unreadable.
    const struct {
        qsizetype size;
        const char *sha1;
    } cases[] = {
        {1000, "87da6aeba3bfeade95eff2952539ee6baa0deb34"},
        {70001, "856fa1f6442e307f8318ab2116735cc295b64101"},
        {200003, "5e94a993ec599ebe57e07f8b1f365ba3655a46c9"},
    };
    for (const auto &c : cases) {
        QByteArray bytes(c.size, Qt::Uninitialized);
        for (qsizetype i = 0; i < c.size; ++i)
            bytes[i] = char(i * 31 + 5);
        ScrambleBytes(bytes);
        // toHex returns lower-case digits, so the expected digests have to be written in lower
        // case too.
        EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex(),
                  QByteArray(c.sha1))
            << c.size;
    }
}

// The packed value holds, from the top, year minus 1980, month, day, hour, minute and half the
// seconds. For 2024 the year field is 44. Odd seconds round up, so 3 gives 2. A year before 1980
// cannot be stored and becomes the first of January 1980, midnight.
TEST(PackedForm, DosDateTime)
{
    struct Case {
        int y, mo, d, h, mi, s;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {1980, 1, 1, 0, 0, 0, (1u << 21) | (1u << 16)},
        {2024, 3, 15, 13, 45, 58,
         (44u << 25) | (3u << 21) | (15u << 16) | (13u << 11) | (45u << 5) | 29u},
        {2024, 3, 15, 13, 45, 3,
         (44u << 25) | (3u << 21) | (15u << 16) | (13u << 11) | (45u << 5) | 2u},
        // Second 59 would give the field 30, which no reader accepts.
        {2024, 12, 31, 23, 59, 59,
         (44u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u},
        {1970, 1, 1, 0, 0, 0, (1u << 21) | (1u << 16)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MakeDosDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), c.expected) << c.y << c.s;
}

TEST(PackedForm, BrokenPackedFilesAreRefused)
{
    QTemporaryDir dir;
    const QByteArray good = writePacked(dir.filePath(QStringLiteral("good.qvf")), formLines());
    // The loop bounds and the offset at a third of the size below count on an archive of some
    // length.
    ASSERT_GT(good.size(), 100);

    std::vector<std::pair<std::string, QByteArray>> cases;
    // Cut short anywhere: from a few bytes up to one byte less than the whole.
    for (qsizetype n = 1; n < good.size(); n += (n < 60 || n > good.size() - 30 ? 1 : 7))
        cases.push_back({"first " + std::to_string(n) + " bytes", good.left(n)});
    QByteArray nameLength = good;
    // Bytes 26 and 27 of the local header are the name length. 0xFFFF makes it 65,535, far past
    // the end of this file.
    nameLength[26] = '\xFF';
    nameLength[27] = '\xFF';
    cases.push_back({"corrupt name length", nameLength});
    QByteArray data = good;
    // XOR with a value other than zero is sure to change the byte, whatever it was.
    data[good.size() / 3] = char(data[good.size() / 3] ^ 0x55);
    cases.push_back({"changed compressed byte", data});
    QByteArray claimed = good;
    const qsizetype central = good.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    // The size is stored low byte first at offset 24 of the central header, so offset 27 is its
    // top byte and the claim is at least 0x7F000000.
    claimed[central + 24 + 3] = '\x7F';  // uncompressed size: about 2 GB
    cases.push_back({"impossible size", claimed});
    cases.push_back({"zip signatures only", QByteArray("NVF\x1APK\x05\x06", 8)});
    cases.push_back({"binary noise", QByteArray(5000, '\xA5')});

    // The entry itself empty.
    QByteArray emptyArchive;
    // The zip layer accepts an empty entry and returns 0 for success. It is the form reader that
    // has to refuse it, as there is no text to read.
    ASSERT_EQ(WriteZipArchive(emptyArchive, QStringLiteral("e.qvf"), QString(), QByteArray(), 0),
              0);
    emptyArchive.replace(0, 4, QByteArray(kPackedSignature, 4));
    cases.push_back({"empty entry", emptyArchive});

    for (const auto &[name, bytes] : cases) {
        const QString path = writeBytes(dir, QStringLiteral("bad.qvf"), bytes);
        for (int option : {9, 103}) {
            CTextFile f;
            // Each damaged file must fail at Open already, with a message, under both options. The
            // same path is overwritten for each case.
            EXPECT_FALSE(f.Open(path, "r", option)) << name << " option " << option;
            EXPECT_FALSE(f.lastError().isEmpty()) << name;
            QString line;
            // After a refused Open no line may come out, not even from a part that was unpacked
            // before the fault showed.
            EXPECT_FALSE(f.ReadLine(line)) << name;
        }
    }
}

// The unpacked text is bounded: an entry of the limit is read, one byte more
// is refused with the message for data too large, and so is a header that
// claims more than the archive holds, before anything is inflated.
TEST(PackedForm, UnpackedSizeIsLimited)
{
    struct Case {
        const char *what;
        qint64 entrySize;
        bool read;
    };
    const Case cases[] = {{"at the limit", kMaxUnpackedSize, true},
                          {"one byte over", kMaxUnpackedSize + 1, false}};
    for (const Case &c : cases) {
        QByteArray archive;
        // Writing succeeds for both sizes, since the limit is applied when reading. A run of one
        // letter keeps the archive itself small.
        ASSERT_EQ(WriteZipArchive(archive, QStringLiteral("big.qvf"), QString(),
                                  QByteArray(c.entrySize, 'a'), 0),
                  0);
        QByteArray text;
        QString error;
        const qint64 got = ReadZipEntryToGlobal(archive, text, QString(), &error);
        EXPECT_EQ(got, c.read ? c.entrySize : 0) << c.what;
        // A refusal must also leave the output empty, so that a caller cannot take part of the
        // text for the whole.
        EXPECT_EQ(text.size(), c.read ? c.entrySize : 0) << c.what;
        if (!c.read) {
            EXPECT_EQ(error, QString::fromUtf16(kDataTooLargeMessage)) << c.what;
        }
    }
}

TEST(PackedForm, CompressedSizeBeyondTheArchiveIsRefused)
{
    QByteArray archive;
    ASSERT_EQ(WriteZipArchive(archive, QStringLiteral("f.qvf"), QString(),
                              QByteArray("@Form\n"), 0),
              0);
    const qsizetype central = archive.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    // Compressed size 1 MiB, uncompressed 60 MiB: plausible for deflate and
    // under the limit, but this archive is a few hundred bytes long.
    QByteArray claimed = archive;
    // Writes a number low byte first, as zip headers store it: 1u << 20 becomes 00 00 10 00.
    const auto putLe32 = [&claimed](qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            claimed[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    // In the central header the compressed size is at offset 20 and the uncompressed size at 24.
    // Both are changed so that their ratio of 60 to 1 stays believable and the check against the
    // archive's real length has to act.
    putLe32(central + 20, 1u << 20);
    putLe32(central + 24, 60u << 20);
    QByteArray text;
    QString error;
    EXPECT_EQ(ReadZipEntryToGlobal(claimed, text, QString(), &error), 0);
    EXPECT_TRUE(error.contains(QStringLiteral("impossible size"))) << error.toStdString();
    EXPECT_TRUE(text.isEmpty());
}

TEST(PackedForm, CodeNamedAfterTheEntryNameIsUsed)
{
    // Files of other writers name the text code where the extra field starts.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sjis.qvf"));
    QByteArray text = sjis(QStringLiteral("品名\r\n数量\r\n"));
    // The entry must hold scrambled bytes, because the reader unscrambles whatever it unpacks.
    ScrambleBytes(text);
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    zip_fileinfo info{};
    // The four bytes "SJIS" go into the local extra field, which follows the entry name directly.
    // The central extra field stays empty, so the reader has to find the code in the local header.
    ASSERT_EQ(zipOpenNewFileInZip(zip, "sjis.qvf", &info, "SJIS", 4, nullptr, 0, nullptr,
                                  Z_DEFLATED, Z_DEFAULT_COMPRESSION),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, text.constData(), unsigned(text.size())), ZIP_OK);
    // The entry has to be closed before the archive: zipClose then writes the central directory
    // that the reader needs.
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);

    const ReadResult r = readAll(path, 103);
    ASSERT_TRUE(r.opened) << r.error.toStdString();
    // Code 1 is reported for this text, against 3 for the forms written by CTextFile above.
    EXPECT_EQ(r.code, 1);
    // The CR LF pairs of the source come back as a single line feed.
    EXPECT_EQ(r.lines, (QStringList{QStringLiteral("品名\n"), QStringLiteral("数量\n")}));
}

TEST(PackedForm, WriterCreatesNothingUntilClosedAndReportsFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form.qvf"));
    {
        CTextFile f;
        ASSERT_TRUE(f.Open(path, "w", 103));
        ASSERT_TRUE(f.WriteLine(QStringLiteral("@EditorVer\n")));
        EXPECT_FALSE(QFile::exists(path));
    }
    // The writer went out of scope without Close, so the unfinished form is dropped.
    EXPECT_FALSE(QFile::exists(path));

    // An old file is replaced whole, and only by a complete archive.
    writeBytes(dir, QStringLiteral("form.qvf"), "old");
    ASSERT_FALSE(writePacked(path, formLines()).isEmpty());
    EXPECT_EQ(readAll(path, 9).lines, formLines());
    // The listing must show the form alone, so no temporary file may be left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("form.qvf")});

    CTextFile f;
    // Open succeeds although the directory does not exist, because nothing is created yet. The
    // failure appears at Close, which is why callers must check its result.
    ASSERT_TRUE(f.Open(dir.filePath(QStringLiteral("missing/form.qvf")), "w", 103));
    ASSERT_TRUE(f.WriteLine(QStringLiteral("@EditorVer\n")));
    EXPECT_FALSE(f.Close());
    EXPECT_FALSE(f.lastError().isEmpty());
}

TEST(PackedForm, ZipWriterRefusesPasswords)
{
    QByteArray archive;
    // Passwords are refused with an error code instead of being ignored, which would write an
    // unprotected archive without notice.
    EXPECT_EQ(WriteZipArchive(archive, QStringLiteral("a"), QStringLiteral("pw"), "data", 0),
              kZipParamError);
    EXPECT_TRUE(archive.isEmpty());
}

TEST(PackedForm, ReadFromALocalServer)
{
    QTemporaryDir dir;
    const QByteArray packed = writePacked(dir.filePath(QStringLiteral("f.qvf")), formLines());
    ASSERT_FALSE(packed.isEmpty());
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    LocalHttpServer::Reply form;
    form.body = packed;
    server.route("/form.qvf", form);
    LocalHttpServer::Reply plain;
    plain.body = sjis(QStringLiteral("@EditorVer=8\r\n名前\r\n"));
    server.route("/plain.qvf", plain);

    // These are the local options 9 and 103 plus 1000, used here with an address instead of a
    // path.
    for (int option : {1009, 1103}) {
        const ReadResult r = readAll(server.url("/form.qvf"), option);
        ASSERT_TRUE(r.opened) << option << ": " << r.error.toStdString();
        EXPECT_EQ(r.lines, formLines());
        EXPECT_TRUE(r.packed);
    }
    // Option 1009 also accepts a form that is not packed and then reports packed as false.
    const ReadResult r = readAll(server.url("/plain.qvf"), 1009);
    ASSERT_TRUE(r.opened) << r.error.toStdString();
    EXPECT_FALSE(r.packed);
    EXPECT_EQ(r.lines, (QStringList{QStringLiteral("@EditorVer=8\n"), QStringLiteral("名前\n")}));
}

TEST(PackedForm, PackedUrlSizeLimit)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    LocalHttpServer::Reply atLimit;
    atLimit.body = QByteArray(CTextFile::kMaxPackedUrlBytes, 'z');
    server.route("/limit.qvf", atLimit);
    LocalHttpServer::Reply over;
    over.body = QByteArray(CTextFile::kMaxPackedUrlBytes + 1, 'z');
    server.route("/over.qvf", over);

    // Exactly 3,000 blocks of 16 KiB are read (and then fail as no archive).
    ReadResult r = readAll(server.url("/limit.qvf"), 1103);
    // Both downloads fail, so the message has to show which check refused them. At the limit the
    // size passes and unpacking fails.
    EXPECT_FALSE(r.opened);
    EXPECT_NE(r.error, kDataSizeMessage);
    EXPECT_TRUE(r.error.contains(QStringLiteral("unpacked"))) << r.error.toStdString();
    r = readAll(server.url("/over.qvf"), 1103);
    EXPECT_FALSE(r.opened);
    // One byte more is stopped by the size check, before unpacking is tried.
    EXPECT_EQ(r.error, kDataSizeMessage);
}

} // namespace
