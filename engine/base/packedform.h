#pragma once
// The packed form file: the form's UTF-8 text, scrambled byte by byte, stored
// as the only entry of a zip archive whose first local-header signature is
// our own value (central directory and end record keep the standard ones).
// Archives are built and read in memory through minizip; files are replaced
// only after the whole archive has been made.

#include <QByteArray>
#include <QString>

#include <cstdint>

// Local-header signature of a packed form file ("NVF" and 0x1A). It must
// differ from every standard zip signature, which all begin with "PK".
inline constexpr char kPackedSignature[4] = {'N', 'V', 'F', '\x1A'};
// The standard zip local-header signature it replaces.
inline constexpr char kZipLocalSignature[4] = {'P', 'K', '\x03', '\x04'};

// Zip writer results besides 0 (success): minizip's own codes.
inline constexpr int kZipParamError = -102;  // also: a password was asked for

// Largest unpacked entry accepted: far above any form's text (the largest
// forms hold a few megabytes), low enough that a small file claiming or
// inflating to more cannot take the machine's memory. Beyond it the reader
// refuses with kDataTooLargeMessage.
inline constexpr qint64 kMaxUnpackedSize = qint64(64) << 20;
inline constexpr char16_t kDataTooLargeMessage[] = u"データサイズが大き過ぎます。！";
// Largest packed file read from disk: an archive is never much larger than
// the text it holds.
inline constexpr qint64 kMaxPackedFileBytes = kMaxUnpackedSize + (qint64(1) << 20);

// MS-DOS date and time of a zip entry. Years before 1980 are taken as 1980.
std::uint32_t MakeDosDateTime(int year, int month, int day, int hour, int minute, int second);

// The writer's byte scramble (depends on each byte's position) and its inverse.
void ScrambleBytes(QByteArray &bytes);
void UnscrambleBytes(QByteArray &bytes);

// Builds a zip archive in memory holding one deflated entry; the local header
// keeps the standard signature. Returns 0 or the zip writer's error code;
// entries are never encrypted, so a non-empty password gives kZipParamError.
int WriteZipArchive(QByteArray &archive, const QString &entryName, const QString &password,
                    const QByteArray &data, std::uint32_t dosDateTime);

// Writes the archive of WriteZipArchive to `path` with our own local-header
// signature, through a temporary file renamed over the old one. Returns 0 on
// success, the zip writer's code, or -1 when the file could not be written
// (`error` then says why).
int WriteZipFile(const QString &path, const QString &entryName, const QString &password,
                 const QByteArray &data, std::uint32_t dosDateTime, QString *error = nullptr);

// Inflates the first entry of an archive held in memory (standard signature)
// into `text`. Returns the entry's size, or 0 when the archive cannot be
// read, the entry is empty, damaged or cannot be read whole (`error` says why).
qint64 ReadZipEntryToGlobal(const QByteArray &archive, QByteArray &text,
                            const QString &password, QString *error = nullptr);
