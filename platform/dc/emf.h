#pragma once
// Enhanced metafiles (EMF): reading one from bytes or a file into a checked
// list of records. The header is read field by field and checked; every record
// must be at least 8 bytes, a multiple of 4, and lie wholly inside the file.
// Reading stops at the end-of-file record. A file whose header is sound but
// whose records break off (a record that claims more bytes than remain, a file
// cut short before its end record) keeps the records before the fault and
// says what was wrong in problem(), so that a player can draw what was valid
// and report the rest once. Only a file without a sound header is refused.
//
// Record contents (counts, offsets, handles, DIBs) are checked by the player
// (platform/dc/emfplayer.h) when it reads them.

#include "platform/dc/gditypes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Record types that the reader itself looks at.
constexpr DWORD EMR_HEADER = 1;
constexpr DWORD EMR_EOF = 14;

// " EMF" read as a little-endian DWORD.
constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520;

// Files above this size are refused before they are read.
constexpr std::int64_t kMaxEmfFileBytes = std::int64_t(256) * 1024 * 1024;

// The metafile header, with the fields of the file's header record in order.
struct ENHMETAHEADER {
    DWORD iType = EMR_HEADER;
    DWORD nSize = 0;           // bytes of the header record
    RECT rclBounds;            // inclusive bounds of the drawing, reference-device pixels
    RECT rclFrame;             // inclusive picture frame, 0.01 mm
    DWORD dSignature = ENHMETA_SIGNATURE;
    DWORD nVersion = 0;
    DWORD nBytes = 0;          // size of the metafile as its writer counted it
    DWORD nRecords = 0;
    WORD nHandles = 0;         // object table size, slot 0 included
    WORD sReserved = 0;
    DWORD nDescription = 0;    // UTF-16 units
    DWORD offDescription = 0;
    DWORD nPalEntries = 0;
    SIZE szlDevice;            // reference device, pixels
    SIZE szlMillimeters;       // reference device, millimetres
    SIZE szlMicrometers;       // reference device, micrometres; (0, 0) in short headers
};

// Files with more records keep the first ones and report the rest.
constexpr std::size_t kMaxEmfRecords = 4 * 1024 * 1024;

// One record: its type and where its bytes lie in the file (type and size
// fields included), always wholly inside it.
struct EmfRecord {
    DWORD type = 0;
    DWORD offset = 0;
    DWORD size = 0;
};

enum class EmfError {
    None,
    CannotOpen,       // missing or unreadable file
    NotEnhMetaFile,   // no sound enhanced-metafile header
    TooLarge,         // above kMaxEmfFileBytes
};

// A read metafile. Copies share the bytes and the record list.
class EnhMetaFile
{
public:
    EnhMetaFile() = default;

    bool isNull() const { return !m_data; }
    const ENHMETAHEADER &header() const;
    // The header's description (application and picture name), empty when none.
    QString description() const;
    // The records after the header, up to but not including the end record.
    const std::vector<EmfRecord> &records() const;
    const QByteArray &bytes() const;
    // One line saying where the records broke off; empty for a whole file.
    QString problem() const;
    // The picture frame's width and height in 0.1 mm (truncated), as image
    // fitting uses them.
    SIZE frameSizeTenthMm() const;

private:
    friend EnhMetaFile SetEnhMetaFileBits(const QByteArray &bytes, EmfError *error);
    struct Data {
        QByteArray bytes;
        ENHMETAHEADER header;
        QString description;
        std::vector<EmfRecord> records;
        QString problem;
    };
    std::shared_ptr<const Data> m_data;
};

// True when the bytes begin with a sound enhanced-metafile header.
bool isEnhMetaFile(const QByteArray &bytes);

// Reads a metafile from its bytes; a null metafile (and the reason in *error)
// when the bytes are refused.
EnhMetaFile SetEnhMetaFileBits(const QByteArray &bytes, EmfError *error = nullptr);

// Reads a metafile file.
EnhMetaFile GetEnhMetaFileW(const QString &path, EmfError *error = nullptr);

} // namespace platform
