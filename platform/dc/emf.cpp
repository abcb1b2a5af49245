/*
 * Parses an enhanced metafile into a checked header, a description and an index of its records.
 * GetEnhMetaFileW loads the file and hands its bytes to SetEnhMetaFileBits, which validates the
 * header and then walks the records, noting type, offset and size. A bad header yields an empty
 * object and an error code, whereas a fault in the record list keeps the records before it and
 * fills the problem text. The accessors read from that data, or return empty values when there is
 * none.
 */
#include "platform/dc/emf.h"

#include <QFile>

#include <cstring>

namespace platform {

namespace {

// The fixed part of the header record: everything up to and including the
// reference device's size in millimetres.
constexpr qsizetype kHeaderMinimum = 88;
// Headers this long or longer carry the reference device in micrometres.
constexpr qsizetype kHeaderWithMicrometres = 108;

DWORD readDword(const char *p)
{
    DWORD v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

LONG readLong(const char *p)
{
    LONG v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

WORD readWord(const char *p)
{
    WORD v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

RECT readRect(const char *p)
{
    return RECT{readLong(p), readLong(p + 4), readLong(p + 8), readLong(p + 12)};
}

SIZE readSize(const char *p)
{
    return SIZE{readLong(p), readLong(p + 4)};
}

// Writes *header only on success. The first check covers every fixed field up to byte 87, so those
// reads need no further test.
bool readHeader(const QByteArray &bytes, ENHMETAHEADER *header)
{
    if (bytes.size() < kHeaderMinimum)
        return false;
    const char *p = bytes.constData();
    ENHMETAHEADER h;
    h.iType = readDword(p);
    h.nSize = readDword(p + 4);
    h.dSignature = readDword(p + 40);
    if (h.iType != EMR_HEADER || h.dSignature != ENHMETA_SIGNATURE)
        return false;
    // Records follow the header on 4-byte boundaries; a header that does not
    // fit the file or the record grid is no header.
    if (h.nSize < kHeaderMinimum || h.nSize % 4 != 0 || qsizetype(h.nSize) > bytes.size())
        return false;
    h.rclBounds = readRect(p + 8);
    h.rclFrame = readRect(p + 24);
    h.nVersion = readDword(p + 44);
    h.nBytes = readDword(p + 48);
    h.nRecords = readDword(p + 52);
    h.nHandles = readWord(p + 56);
    h.sReserved = readWord(p + 58);
    h.nDescription = readDword(p + 60);
    h.offDescription = readDword(p + 64);
    h.nPalEntries = readDword(p + 68);
    h.szlDevice = readSize(p + 72);
    h.szlMillimeters = readSize(p + 80);
    // Bytes 100 to 107 lie inside the header, whose size was checked against the file above.
    if (h.nSize >= kHeaderWithMicrometres)
        h.szlMicrometers = readSize(p + 100);
    *header = h;
    return true;
}

QString readDescription(const QByteArray &bytes, const ENHMETAHEADER &h)
{
    // The description lives inside the header record; one that points
    // elsewhere is ignored rather than read.
    const std::uint64_t end = std::uint64_t(h.offDescription) + 2 * std::uint64_t(h.nDescription);
    // The offset is in bytes and the count in 2-byte characters; the 64-bit sum cannot wrap.
    // Offset 108 with 20 characters ends at 148, which must not pass nSize.
    if (h.nDescription == 0 || h.offDescription < kHeaderMinimum || end > h.nSize)
        return QString();
    QString text(qsizetype(h.nDescription), Qt::Uninitialized);
    std::memcpy(text.data(), bytes.constData() + h.offDescription, 2 * h.nDescription);
    // Application name and picture name are separated by a zero and ended by two.
    while (text.endsWith(QChar(0)))
        text.chop(1);
    // Turns "App", a zero and "Picture" into "App Picture".
    text.replace(QChar(0), QLatin1Char(' '));
    return text;
}

} // namespace

const ENHMETAHEADER &EnhMetaFile::header() const
{
    // Static, so that the returned reference stays valid for an object without data.
    static const ENHMETAHEADER empty;
    return m_data ? m_data->header : empty;
}

QString EnhMetaFile::description() const
{
    return m_data ? m_data->description : QString();
}

const std::vector<EmfRecord> &EnhMetaFile::records() const
{
    static const std::vector<EmfRecord> none;
    return m_data ? m_data->records : none;
}

const QByteArray &EnhMetaFile::bytes() const
{
    static const QByteArray none;
    return m_data ? m_data->bytes : none;
}

// Empty also when nothing was loaded, so an empty text alone does not mean a good file.
QString EnhMetaFile::problem() const
{
    return m_data ? m_data->problem : QString();
}

SIZE EnhMetaFile::frameSizeTenthMm() const
{
    const RECT &f = header().rclFrame;
    // The frame is in hundredths of a millimetre, so 21000 wide gives 2100. Widening first keeps
    // right minus left from overflowing 32 bits.
    const std::int64_t w = (std::int64_t(f.right) - f.left) / 10;
    const std::int64_t h = (std::int64_t(f.bottom) - f.top) / 10;
    auto clamp = [](std::int64_t v) {
        return LONG(std::max<std::int64_t>(INT32_MIN, std::min<std::int64_t>(INT32_MAX, v)));
    };
    return SIZE{clamp(w), clamp(h)};
}

// Looks at the header alone; the records may still be damaged.
bool isEnhMetaFile(const QByteArray &bytes)
{
    ENHMETAHEADER header;
    return readHeader(bytes, &header);
}

EnhMetaFile SetEnhMetaFileBits(const QByteArray &bytes, EmfError *error)
{
    if (error)
        *error = EmfError::None;
    if (bytes.size() > kMaxEmfFileBytes) {
        if (error)
            *error = EmfError::TooLarge;
        return EnhMetaFile();
    }
    auto data = std::make_shared<EnhMetaFile::Data>();
    if (!readHeader(bytes, &data->header)) {
        if (error)
            *error = EmfError::NotEnhMetaFile;
        return EnhMetaFile();
    }
    // Records store only offsets into these bytes, so both are kept together.
    data->bytes = bytes;
    data->description = readDescription(bytes, data->header);

    const char *p = bytes.constData();
    const qsizetype end = bytes.size();
    qsizetype offset = data->header.nSize;
    std::size_t index = 1;  // the header is record 0
    bool ended = false;
    while (offset < end) {
        if (end - offset < 8) {
            data->problem = QStringLiteral("EMF: %1 stray bytes after record %2 at byte %3")
                                .arg(end - offset).arg(index - 1).arg(offset);
            break;
        }
        const DWORD type = readDword(p + offset);
        const DWORD size = readDword(p + offset + 4);
        // A size of 0 would never move offset on, and one off the 4-byte grid would misplace every
        // later record.
        if (size < 8 || size % 4 != 0) {
            data->problem = QStringLiteral("EMF: record %1 (type %2) at byte %3 has the size %4")
                                .arg(index).arg(type).arg(offset).arg(size);
            break;
        }
        if (qsizetype(size) > end - offset) {
            data->problem =
                QStringLiteral("EMF: record %1 (type %2) at byte %3 claims %4 bytes, %5 remain")
                    .arg(index).arg(type).arg(offset).arg(size).arg(end - offset);
            break;
        }
        // The end record is not stored, and bytes after it are ignored.
        if (type == EMR_EOF) {
            ended = true;
            break;
        }
        if (data->records.size() >= kMaxEmfRecords) {
            data->problem = QStringLiteral("EMF: more than %1 records").arg(kMaxEmfRecords);
            break;
        }
        // The header is not in the list, so records()[0] is record 1 of the messages.
        data->records.push_back(EmfRecord{type, DWORD(offset), size});
        offset += size;
        ++index;
    }
    // Here index counts the header too: a header and two records give 3.
    if (!ended && data->problem.isEmpty())
        data->problem = QStringLiteral("EMF: the file ends after %1 records without an end record")
                            .arg(index);
    EnhMetaFile emf;
    emf.m_data = std::move(data);
    return emf;
}

EnhMetaFile GetEnhMetaFileW(const QString &path, EmfError *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = EmfError::CannotOpen;
        return EnhMetaFile();
    }
    // Tested before reading, so a file over the limit is not loaded into memory first.
    if (file.size() > kMaxEmfFileBytes) {
        if (error)
            *error = EmfError::TooLarge;
        return EnhMetaFile();
    }
    const QByteArray bytes = file.readAll();
    // A short read is reported as CannotOpen rather than parsed as a cut-off metafile.
    if (bytes.size() != file.size()) {
        if (error)
            *error = EmfError::CannotOpen;
        return EnhMetaFile();
    }
    // Sets error on every path, including None on success.
    return SetEnhMetaFileBits(bytes, error);
}

} // namespace platform
