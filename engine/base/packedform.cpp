#include "engine/base/packedform.h"

#include "engine/base/sinks/atomicfilesink.h"
#include "engine/base/sinks/deterministic.h"
#include "engine/base/sinks/zipmemory.h"

#include "engine/base/textfile.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The scramble of the byte at position i: XOR with the key byte
//   (i * 167 + 0x3B) ^ (i >> 7) ^ (i >> 15)   (low eight bits)
// then a left rotation by i % 7 + 1. The key's first term repeats every 256
// bytes and the rest is constant over each run of 128 bytes, so the loops
// below take the first term from a table and the rest once per run, and
// count the rotation instead of dividing.
struct ScrambleTables {
    unsigned char key[256];
    ScrambleTables()
    {
        for (unsigned i = 0; i < 256; ++i)
            key[i] = static_cast<unsigned char>(i * 167u + 0x3Bu);
    }
};

const ScrambleTables &scrambleTables()
{
    static const ScrambleTables tables;
    return tables;
}

inline unsigned char rotateLeft(unsigned char x, int r)
{
    return static_cast<unsigned char>((x << r) | (x >> (8 - r)));
}

// Calls step(byte, key, rotation) for every byte, in order.
template <class Step>
void forEachScrambleKey(QByteArray &bytes, Step step)
{
    const ScrambleTables &tables = scrambleTables();
    auto *p = reinterpret_cast<unsigned char *>(bytes.data());
    const quint64 n = quint64(bytes.size());
    int turn = 1;  // i % 7 + 1
    for (quint64 run = 0; run < n; run += 128) {
        const auto high = static_cast<unsigned char>((run >> 7) ^ (run >> 15));
        const quint64 end = std::min<quint64>(run + 128, n);
        for (quint64 i = run; i < end; ++i) {
            p[i] = step(p[i], static_cast<unsigned char>(tables.key[i & 255] ^ high), turn);
            turn = turn == 7 ? 1 : turn + 1;
        }
    }
}

quint16 readLe16(const QByteArray &bytes, qsizetype at)
{
    return quint16(static_cast<unsigned char>(bytes[at]))
        | quint16(static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// minizip tolerates a damaged end record (it guesses where the central
// directory is); a cut archive is refused here instead: the end record with
// its comment must reach exactly to the last byte.
bool endRecordIsWhole(const QByteArray &archive)
{
    constexpr qsizetype kEndRecord = 22;
    const QByteArray signature("PK\x05\x06", 4);
    const qsizetype lowest = std::max<qsizetype>(0, archive.size() - kEndRecord - 0xFFFF);
    for (qsizetype at = archive.size() - kEndRecord; at >= lowest; --at) {
        at = archive.lastIndexOf(signature, at);
        if (at < lowest)
            return false;
        if (at + kEndRecord + readLe16(archive, at + 20) == archive.size())
            return true;
    }
    return false;
}

} // namespace

std::uint32_t MakeDosDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // The two-second field holds at most 29; a clock's second 59 would give 30.
    const int twoSeconds = std::min((second + 1) / 2, 29);
    return (std::uint32_t(std::max(year - 1980, 0)) << 25) | (std::uint32_t(month) << 21)
        | (std::uint32_t(day) << 16) | (std::uint32_t(hour) << 11)
        | (std::uint32_t(minute) << 5) | std::uint32_t(twoSeconds);
}

void ScrambleBytes(QByteArray &bytes)
{
    forEachScrambleKey(bytes, [](unsigned char byte, unsigned char key, int turn) {
        return rotateLeft(byte ^ key, turn);
    });
}

void UnscrambleBytes(QByteArray &bytes)
{
    forEachScrambleKey(bytes, [](unsigned char byte, unsigned char key, int turn) {
        return static_cast<unsigned char>(rotateLeft(byte, 8 - turn) ^ key);
    });
}

int WriteZipArchive(QByteArray &archive, const QString &entryName, const QString &password,
                    const QByteArray &data, std::uint32_t dosDateTime)
{
    archive.clear();
    if (!password.isEmpty())
        return kZipParamError;
    // Room for the whole archive at once: headers, the name twice, and deflate's
    // worst case of a few bytes per 16 KB stored block.
    archive.reserve(data.size() + data.size() / 1024 + 2 * entryName.size() * 3 + 1024);
    output::ZipMemoryStream stream{&archive, 0};
    zlib_filefunc64_def functions = output::ZipMemoryFunctions(&stream);
    zipFile zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip)
        return ZIP_ERRNO;
    zip_fileinfo info;
    std::memset(&info, 0, sizeof info);
    info.dosDate = dosDateTime;
    const QByteArray name = entryName.toUtf8();
    int rc = zipOpenNewFileInZip3_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0,
                                     nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                     8, Z_DEFAULT_STRATEGY, nullptr, 0, 0);
    constexpr qsizetype kStep = 8192;
    for (qsizetype at = 0; rc == ZIP_OK && at < data.size(); at += kStep) {
        const unsigned n = unsigned(std::min(kStep, data.size() - at));
        rc = zipWriteInFileInZip(zip, data.constData() + at, n);
    }
    const int closeEntry = zipCloseFileInZip(zip);
    if (rc == ZIP_OK)
        rc = closeEntry;
    const int closeArchive = zipClose(zip, nullptr);
    if (rc == ZIP_OK)
        rc = closeArchive;
    if (rc != ZIP_OK)
        archive.clear();
    return rc;
}

int WriteZipFile(const QString &path, const QString &entryName, const QString &password,
                 const QByteArray &data, std::uint32_t dosDateTime, QString *error)
{
    QByteArray archive;
    const int rc = WriteZipArchive(archive, entryName, password, data, dosDateTime);
    if (rc != ZIP_OK) {
        setError(error, QStringLiteral("The packed form could not be built (zip error %1)").arg(rc));
        return rc;
    }
    std::memcpy(archive.data(), kPackedSignature, 4);
    QString why;
    if (!output::writeFileAtomically(path, archive, &why)) {
        setError(error, why);
        return -1;
    }
    return ZIP_OK;
}

qint64 ReadZipEntryToGlobal(const QByteArray &archive, QByteArray &text, const QString &password,
                            QString *error)
{
    text.clear();
    if (!endRecordIsWhole(archive)) {
        setError(error, QStringLiteral("The archive is cut short or is not a zip archive"));
        return 0;
    }
    QByteArray source = archive;  // minizip reads through a stream over this copy
    output::ZipMemoryStream stream{&source, 0};
    zlib_filefunc64_def functions = output::ZipMemoryFunctions(&stream);
    unzFile zip = unzOpen2_64("memory", &functions);
    if (!zip) {
        setError(error, QStringLiteral("Not a packed form or zip archive"));
        return 0;
    }
    struct Closer {
        unzFile zip;
        ~Closer() { unzClose(zip); }
    } closer{zip};

    if (unzGoToFirstFile(zip) != UNZ_OK) {
        setError(error, QStringLiteral("The archive holds no entry"));
        return 0;
    }
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        setError(error, QStringLiteral("The archive's entry is damaged"));
        return 0;
    }
    const quint64 size = info.uncompressed_size;
    if (size == 0) {
        setError(error, QStringLiteral("The archive's entry is empty"));
        return 0;
    }
    if (size > quint64(kMaxUnpackedSize)) {
        setError(error, QString::fromUtf16(kDataTooLargeMessage));
        return 0;
    }
    // The stored bytes lie inside the archive, and deflate cannot shrink data
    // by more than about 1:1032; a larger claim is corrupt.
    const quint64 plausible = info.compression_method == 0
        ? info.compressed_size
        : info.compressed_size * 1100 + 1024;
    if (info.compressed_size > quint64(archive.size()) || size > plausible) {
        setError(error, QStringLiteral("The archive's entry claims an impossible size"));
        return 0;
    }
    const QByteArray pass = platform::encodeText(password, platform::TextCode::ShiftJis);
    const int opened = password.isEmpty() ? unzOpenCurrentFile(zip)
                                          : unzOpenCurrentFilePassword(zip, pass.constData());
    if (opened != UNZ_OK) {
        setError(error, QStringLiteral("The archive's entry cannot be opened"));
        return 0;
    }
    // The text grows with what was really inflated, never ahead of it from the
    // size the header claims (minizip stops at that size).
    constexpr quint64 kStep = quint64(1) << 20;
    quint64 got = 0;
    bool readError = false;
    while (got < size) {
        const quint64 want = std::min(size - got, kStep);
        text.resize(qsizetype(got + want));
        const int n = unzReadCurrentFile(zip, text.data() + got, unsigned(want));
        if (n < 0)
            readError = true;
        if (n <= 0)
            break;
        got += quint64(n);
    }
    text.resize(qsizetype(got));
    // Closing after the whole entry was read checks its CRC.
    const int closed = unzCloseCurrentFile(zip);
    if (readError || got != size || closed != UNZ_OK) {
        text.clear();
        setError(error, QStringLiteral("The archive's entry is damaged or cut short"));
        return 0;
    }
    return qint64(size);
}

bool CTextFile::ReadPackedFile(const QString &path, bool fromUrl)
{
    QByteArray bytes;
    if (fromUrl) {
        if (!OpenUrl(path, kMaxPackedUrlBytes))
            return false;
        bytes = std::move(m_block);
        m_block.clear();
    } else {
        if (QFileInfo(path).size() > kMaxPackedFileBytes)
            return Fail(QString::fromUtf16(kDataTooLargeMessage));
        QString error;
        if (!platform::readRegularFile(path, kMaxPackedFileBytes, &bytes, &error))
            return Fail(error);
    }
    if (bytes.isEmpty())
        return Fail(QStringLiteral("%1 is empty").arg(m_strPath));
    return UnpackBuffer(std::move(bytes));
}

bool CTextFile::UnpackBuffer(QByteArray archive)
{
    // A code named where the first entry's extra field would be (files of
    // other writers); ours store nothing there.
    if (archive.size() >= 30) {
        const qsizetype at = 30 + readLe16(archive, 26);
        const QByteArray mark = archive.mid(at, 4).toUpper();
        if (mark == "UTF8")
            m_nCode = kCodeUtf8;
        else if (mark == "SJIS")
            m_nCode = kCodeShiftJis;
        else if (mark.startsWith("EUC"))
            m_nCode = kCodeEucJp;
    }
    if (archive.size() >= 4 && std::memcmp(archive.constData(), kPackedSignature, 4) == 0)
        std::memcpy(archive.data(), kZipLocalSignature, 4);

    QByteArray text;
    QString error;
    if (ReadZipEntryToGlobal(archive, text, m_strArchivePassword, &error) == 0)
        return Fail(QStringLiteral("%1 cannot be unpacked: %2").arg(m_strPath, error));
    UnscrambleBytes(text);
    m_block = std::move(text);
    m_nPos = 0;
    m_nEnd = m_block.size();
    m_bWholeText = true;
    m_file.reset();
    if (m_nCode == kCodeAutoData)
        return DetectDataCode();
    if (m_nCode == kCodeUtf8)
        SkipUtf8Bom();
    return true;
}

bool CTextFile::WritePackedFile()
{
    // The gathered text is scrambled where it lies: it is not used again.
    QByteArray data = std::move(m_packedText);
    ScrambleBytes(data);
    // Fixed in deterministic mode, so that two saves of one form are the same bytes.
    const QDateTime now = output::outputTimestamp();
    const QDate d = now.date();
    const QTime t = now.time();
    const std::uint32_t dos =
        MakeDosDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
    // The entry is named after the file; readers do not depend on it.
    const qsizetype sep = std::max(m_strFilePath.lastIndexOf(QLatin1Char('/')),
                                   m_strFilePath.lastIndexOf(QLatin1Char('\\')));
    const QString name = m_strFilePath.mid(sep + 1);
    QString error;
    if (WriteZipFile(m_strFilePath, name, QString(), data, dos, &error) != 0)
        return Fail(error);
    return true;
}

void CTextFile::FreeUnpacked()
{
    m_block.clear();
    m_nPos = m_nEnd = 0;
}
