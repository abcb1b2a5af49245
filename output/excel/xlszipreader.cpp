#include "output/excel/xlszipreader.h"

#include "engine/base/sinks/zipmemory.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <minizip/unzip.h>

namespace output::excel {

namespace {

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
    const qsizetype skip = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const QByteArrayView body(bytes.constData() + skip, bytes.size() - skip);
    const bool declared = body.startsWith("<?xml");
    if (!declared && !(endsWithPartSuffix(name) && body.trimmed().startsWith('<')))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(body);
    if (decoder.hasError())
        return false;
    *text = std::move(decoded);
    return true;
}

} // namespace

int ReadZipEntries(const QByteArray &archive, std::vector<FileInfo> &entries, QString *error)
{
    QByteArray source = archive;  // shared, never written
    ZipMemoryStream stream{&source, 0};
    zlib_filefunc64_def functions = ZipMemoryFunctions(&stream);
    unzFile zip = unzOpen2_64("package", &functions);
    if (!zip) {
        firstError(error, QStringLiteral("not a zip package"));
        return kZipReadNoPackage;
    }
    int result = kZipReadOk;
    int count = 0;
    qint64 total = 0;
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
            damaged(QStringLiteral("entry %1: unreadable directory record").arg(count));
            break;
        }
        FileInfo entry;
        entry.name = QString::fromUtf8(name, qsizetype(info.size_filename));
        if (info.flag & 1) {
            damaged(QStringLiteral("%1: encrypted entries are not read").arg(entry.name));
            continue;
        }
        if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
            damaged(QStringLiteral("%1: compression method %2 is not read")
                        .arg(entry.name).arg(info.compression_method));
            continue;
        }
        if (info.uncompressed_size > quint64(kMaxZipEntryBytes)
            || total + qint64(info.uncompressed_size) > kMaxZipTotalBytes) {
            damaged(QStringLiteral("%1: entry too large (%2 bytes)")
                        .arg(entry.name).arg(info.uncompressed_size));
            break;
        }
        if (unzOpenCurrentFile(zip) != UNZ_OK) {
            damaged(QStringLiteral("%1: entry cannot be opened").arg(entry.name));
            continue;
        }
        QByteArray bytes;
        bytes.reserve(qsizetype(info.uncompressed_size));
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
        const int closed = unzCloseCurrentFile(zip);
        if (overlong) {
            damaged(QStringLiteral("%1: more data than its size").arg(entry.name));
        } else if (got < 0) {
            damaged(QStringLiteral("%1: damaged data").arg(entry.name));
        } else if (closed == UNZ_CRCERROR) {
            damaged(QStringLiteral("%1: CRC mismatch").arg(entry.name));
        } else if (closed != UNZ_OK || quint64(bytes.size()) != info.uncompressed_size) {
            damaged(QStringLiteral("%1: damaged data").arg(entry.name));
        }
        total += bytes.size();
        if (!takeAsText(entry.name, bytes, &entry.text)) {
            entry.binary = true;
            entry.data = std::move(bytes);
        }
        entries.push_back(std::move(entry));
    }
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
    const QString tooLarge =
        path + QStringLiteral(": larger than %1 MiB").arg(kMaxZipFileBytes >> 20);
    if (info.size() > kMaxZipFileBytes) {
        firstError(error, tooLarge);
        return kZipReadNoPackage;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        firstError(error, path + QStringLiteral(": ") + file.errorString());
        return kZipReadNoPackage;
    }
    const QByteArray bytes = file.read(kMaxZipFileBytes + 1);
    if (bytes.size() > kMaxZipFileBytes) {
        firstError(error, tooLarge);
        return kZipReadNoPackage;
    }
    QString why;
    const int result = ReadZipEntries(bytes, entries, &why);
    if (!why.isEmpty())
        firstError(error, path + QStringLiteral(": ") + why);
    return result;
}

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
