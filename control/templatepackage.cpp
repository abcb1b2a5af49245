/*
 * Unpacks a zip package into a list of named entries with minizip. A local file is read in place,
 * while a URL is checked, fetched into memory and copied to a temporary file, so that both reach
 * the same loop by file name. The loop appends an entry only once its size limits, inflation and
 * checksum have passed, and stops at the first failure.
 */
#include "control/templatepackage.h"

#include "control/imagefetcher.h"
#include "engine/base/tracelog.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <minizip/unzip.h>

namespace control {

namespace {

// Sets skip on both outcomes: 3 after a UTF-8 byte order mark, else 0. XML without a declaration
// counts as not XML and stays bytes.
bool isXml(const QByteArray &bytes, qsizetype *skip)
{
    *skip = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    return bytes.mid(*skip, 5) == "<?xml";
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

int readEntries(const QString &file, std::vector<FileInfo> &entries, QString *error)
{
    unzFile zip = unzOpen64(QFile::encodeName(file).constData());
    if (!zip) {
        setError(error, QStringLiteral("not a zip package"));
        return -2;
    }
    int result = 0;
    int count = 0;
    qint64 total = 0;
    for (int step = unzGoToFirstFile(zip); step == UNZ_OK; step = unzGoToNextFile(zip)) {
        // Entry 10001 ends the loop with -1; the 10000 before it stay in the list.
        if (++count > kMaxPackageEntries) {
            setError(error, QStringLiteral("more than %1 entries").arg(kMaxPackageEntries));
            result = -1;
            break;
        }
        unz_file_info64 info{};
        char name[1024];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0)
            != UNZ_OK) {
            result = -1;
            break;
        }
        FileInfo entry;
        entry.name = QString::fromUtf8(name);
        // The single-entry limit is tested first, so the cast to qint64 below cannot overflow.
        // With 200 MiB read, an entry declaring 60 MiB stops here, as 260 exceeds 256.
        if (info.uncompressed_size > quint64(kMaxPackageEntryBytes)
            || total + qint64(info.uncompressed_size) > kMaxPackageBytes) {
            setError(error, QStringLiteral("%1: entry too large").arg(entry.name));
            result = -1;
            break;
        }
        if (unzOpenCurrentFile(zip) != UNZ_OK) {
            setError(error, QStringLiteral("%1: cannot be read (enciphered?)").arg(entry.name));
            result = -1;
            break;
        }
        QByteArray bytes;
        bytes.reserve(qsizetype(info.uncompressed_size));
        char chunk[65536];
        int got = 0;
        while ((got = unzReadCurrentFile(zip, chunk, sizeof chunk)) > 0) {
            bytes.append(chunk, got);
            // The header's size is not trusted: the inflated bytes are counted.
            if (bytes.size() > kMaxPackageEntryBytes)
                break;
        }
        // minizip reports a CRC mismatch on closing, after the entry was read to its end, so this
        // result must be checked too. A read cut off by the limit leaves got positive; the size
        // test below catches it.
        const int closed = unzCloseCurrentFile(zip);
        if (got < 0 || closed != UNZ_OK || bytes.size() > kMaxPackageEntryBytes
            || quint64(bytes.size()) != info.uncompressed_size) {
            setError(error, QStringLiteral("%1: damaged entry").arg(entry.name));
            result = -1;
            break;
        }
        total += bytes.size();
        qsizetype skip = 0;
        if (isXml(bytes, &skip))
            entry.text = QString::fromUtf8(bytes.constData() + skip, bytes.size() - skip);
        else
            entry.bytes = std::move(bytes);
        entries.push_back(std::move(entry));
    }
    // Failures inside the loop break rather than return, so the archive is closed here on every
    // path.
    unzClose(zip);
    if (IsTraceLogEnabled())
        WriteDebugLogLine(QStringLiteral("entries=%1 result=%2").arg(entries.size()).arg(result));
    return result;
}

} // namespace

int ReadTemplatePackage(const QString &path, std::vector<FileInfo> &entries,
                        ImageFetcher *fetcher, bool allowPlainHttp, QString *error)
{
    entries.clear();
    // The trace names a URL without its user information and query.
    if (IsTraceLogEnabled())
        WriteDebugLogLine(QStringLiteral("5 path=%1 ").arg(
            platform::isHttpUrl(path) ? UrlForLog(path) : path));
    if (!platform::isHttpUrl(path)) {
        // A folder is turned away with the same -2 as a missing file.
        if (!QFileInfo::exists(path) || !QFileInfo(path).isFile()) {
            setError(error, QStringLiteral("%1: not found").arg(path));
            return -2;
        }
        return readEntries(path, entries, error);
    }
    QByteArray body;
    QString why;
    const QString refusal = UrlRefusal(path, allowPlainHttp);
    if (!refusal.isEmpty() || !fetcher || !fetcher->fetch(path, kMaxPackageBytes, &body, &why)) {
        setError(error, refusal.isEmpty() ? why : refusal);
        return -2;
    }
    // minizip reads files: the package goes to a private temporary file.
    QTemporaryFile temporary;
    // The flush moves Qt's buffered bytes into the file before minizip opens it by name.
    if (!temporary.open() || temporary.write(body) != body.size() || !temporary.flush()) {
        setError(error, QStringLiteral("no room for a temporary copy"));
        return -2;
    }
    // The temporary file is removed when its object goes out of scope, which is after the entries
    // have been read.
    return readEntries(temporary.fileName(), entries, error);
}

} // namespace control
