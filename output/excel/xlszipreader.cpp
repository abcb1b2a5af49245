/*
 * Reads a zip package, from a file or from memory, into a list of FileInfo entries. ReadZipFile()
 * checks and loads the file, then hands the bytes to ReadZipEntries(), which walks the directory
 * through minizip and checks each entry before keeping it as text or bytes. The XlsxPackage
 * methods at the end empty their list and pass it down. Damage does not discard the entries
 * already read: the result code reports it and the first error text is kept.
 */
#include "output/excel/xlszipreader.h"

#include "engine/base/sinks/zipmemory.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include <minizip/unzip.h>

namespace output::excel {

namespace {

// Later faults never overwrite the first. A string that is not empty on entry counts as a first
// error too, so callers should pass an empty one.
void firstError(QString *error, const QString &text)
{
    if (error && error->isEmpty())
        *error = text;
}

bool endsWithPartSuffix(const QString &name)
{
    return name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)
           || name.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive);
}

// XML parts become text: those that open with the XML declaration, and parts
// named .xml or .rels that are well-formed UTF-8 starting with a tag (some
// writers leave the declaration out).
bool takeAsText(const QString &name, const QByteArray &bytes, QString *text)
{
    // A UTF-8 byte-order mark is skipped for both the test and the decoding, so it never reaches
    // the text.
    const qsizetype skip = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const QByteArrayView body(bytes.constData() + skip, bytes.size() - skip);
    const bool declared = body.startsWith("<?xml");
    if (!declared && !(endsWithPartSuffix(name) && body.trimmed().startsWith('<')))
        return false;
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // input. On any error *text stays unset and the caller keeps the raw bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(body);
    if (decoder.hasError())
        return false;
    *text = std::move(decoded);
    return true;
}

// A name that would put the entry outside the package folder when the
// package is unpacked: a ".." step, a root, or a drive letter.
bool leavesPackage(const QString &name)
{
    if (name.startsWith(u'/') || name.startsWith(u'\\'))
        return true;
    if (name.size() >= 2 && name[1] == u':' && name[0].isLetter())
        return true;
    // Whole steps are compared, so "xl/../a.xml" is refused while "a..b.xml" passes.
    const QStringList steps = QString(name).replace(u'\\', u'/').split(u'/');
    return steps.contains(QStringLiteral(".."));
}

} // namespace

// Appends to entries without clearing it. A fault in one entry skips that entry; a bad directory
// record, a name leaving the package or an exceeded limit ends the loop. Either way the result is
// kZipReadDamaged, even when later entries read well.
int ReadZipEntries(const QByteArray &archive, std::vector<FileInfo> &entries, QString *error)
{
    QByteArray source = archive;  // shared, never written
    // Points at the local source, so both must outlive the zip handle, which is closed before
    // returning.
    ZipMemoryStream stream{&source, 0};
    zlib_filefunc64_def functions = ZipMemoryFunctions(&stream);
    unzFile zip = unzOpen2_64("package", &functions);
    if (!zip) {
        firstError(error, QStringLiteral("not a zip package"));
        return kZipReadNoPackage;
    }
    int result = kZipReadOk;
    int count = 0;
    qint64 declaredTotal = 0;
    // Only records the fault; each caller decides whether to continue or break.
    const auto damaged = [&](const QString &text) {
        firstError(error, text);
        result = kZipReadDamaged;
    };
    int step = unzGoToFirstFile(zip);
    for (; step == UNZ_OK; step = unzGoToNextFile(zip)) {
        if (++count > kMaxZipEntries) {
            damaged(QStringLiteral("more than %1 entries").arg(kMaxZipEntries));
            break;
        }
        unz_file_info64 info{};
        char name[1024];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0)
                != UNZ_OK
            || info.size_filename >= sizeof name) {
            // minizip cuts a name that does not fit its buffer, so a name of 1024 bytes or more is
            // refused here and not read in part.
            damaged(QStringLiteral("entry %1: unreadable directory record").arg(count));
            break;
        }
        FileInfo entry;
        entry.name = QString::fromUtf8(name, qsizetype(info.size_filename));
        if (leavesPackage(entry.name)) {
            damaged(QStringLiteral("%1: entry name leaves the package").arg(entry.name));
            break;
        }
        if (info.flag & 1) {
            damaged(QStringLiteral("%1: encrypted entries are not read").arg(entry.name));
            continue;
        }
        if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
            damaged(QStringLiteral("%1: compression method %2 is not read")
                        .arg(entry.name).arg(info.compression_method));
            continue;
        }
        // Declared sizes are capped, one by one and summed, before anything
        // is read; the bytes that arrive can never exceed them.
        if (info.uncompressed_size > quint64(kMaxZipEntryBytes)
            || declaredTotal + qint64(info.uncompressed_size) > kMaxZipTotalBytes) {
            damaged(QStringLiteral("%1: entry too large (%2 bytes)")
                        .arg(entry.name).arg(info.uncompressed_size));
            break;
        }
        // Added before the data is read, so an entry that turns out damaged still uses up its
        // share of the total.
        declaredTotal += qint64(info.uncompressed_size);
        if (unzOpenCurrentFile(zip) != UNZ_OK) {
            damaged(QStringLiteral("%1: entry cannot be opened").arg(entry.name));
            continue;
        }
        // The buffer grows with the data that arrives, never ahead of it.
        QByteArray bytes;
        char chunk[65536];
        int got = 0;
        bool overlong = false;
        while ((got = unzReadCurrentFile(zip, chunk, sizeof chunk)) > 0) {
            // The declared size is not trusted: inflated bytes are counted.
            if (quint64(bytes.size()) + quint64(got) > info.uncompressed_size) {
                overlong = true;
                break;
            }
            bytes.append(chunk, got);
        }
        // minizip compares the CRC when the entry is closed, so this result belongs to the
        // verdict. Overlong data and read errors are tested first because the close result says
        // little after an incomplete read.
        const int closed = unzCloseCurrentFile(zip);
        QString fault;
        if (overlong)
            fault = QStringLiteral("%1: more data than its size");
        else if (got < 0)
            fault = QStringLiteral("%1: damaged data");
        else if (closed == UNZ_CRCERROR)
            fault = QStringLiteral("%1: CRC mismatch");
        else if (closed != UNZ_OK || quint64(bytes.size()) != info.uncompressed_size)
            fault = QStringLiteral("%1: damaged data");
        if (!fault.isEmpty()) {
            // A damaged entry is left out; its bytes are not kept.
            damaged(fault.arg(entry.name));
            continue;
        }
        if (!takeAsText(entry.name, bytes, &entry.text)) {
            entry.binary = true;
            entry.data = std::move(bytes);
        }
        entries.push_back(std::move(entry));
    }
    // After a break step is still UNZ_OK, so this reports only a walk that failed by itself.
    if (step != UNZ_OK && step != UNZ_END_OF_LIST_OF_FILE)
        damaged(QStringLiteral("damaged central directory after %1 entries").arg(count));
    unzClose(zip);
    return result;
}

int ReadZipFile(const QString &path, std::vector<FileInfo> &entries, QString *error)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        firstError(error, path + QStringLiteral(": not found"));
        return kZipReadNoPackage;
    }
    // Refuses by size before loading anything. The same limit goes to the read below, as the file
    // may change in between.
    if (info.size() > kMaxZipFileBytes) {
        firstError(error,
                   path + QStringLiteral(": larger than %1 MiB").arg(kMaxZipFileBytes >> 20));
        return kZipReadNoPackage;
    }
    // Read at its real size: the buffer follows the bytes read.
    QByteArray bytes;
    QString why;
    if (!platform::readRegularFile(path, kMaxZipFileBytes, &bytes, &why)) {
        firstError(error, why);
        return kZipReadNoPackage;
    }
    // The reader gets the local string so that the path can be put in front of its message. The
    // text can be set even though undamaged entries were delivered.
    const int result = ReadZipEntries(bytes, entries, &why);
    if (!why.isEmpty())
        firstError(error, path + QStringLiteral(": ") + why);
    return result;
}

// The old entries are gone even when the file cannot be read. After damage the list holds what was
// readable, so the return value must be checked.
int XlsxPackage::ReadZip(const QString &path, QString *error)
{
    m_entries.clear();
    return ReadZipFile(path, m_entries, error);
}

int XlsxPackage::ReadZipBytes(const QByteArray &archive, QString *error)
{
    m_entries.clear();
    return ReadZipEntries(archive, m_entries, error);
}

} // namespace output::excel
