#pragma once
// Reads the entries of a zip package (an Excel template: .xlsx, .xltx,
// .xlsm, .xltm) into memory. Entries are found through the central
// directory, so entries with data descriptors read like any other; stored
// and deflated entries are taken, each checked against its CRC-32. XML parts
// become text, every other entry stays bytes.
//
// Packages come from users and from the network: declared sizes are capped
// (each and their sum) before anything is read, buffers grow with the
// inflated bytes rather than from declared sizes, encrypted entries are
// refused (no password is built in), and an entry whose name would leave the
// package folder ("..", a root, a drive letter) refuses the package.

#include "output/excel/xlsxpackage.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace output::excel {

inline constexpr int kMaxZipEntries = 10000;
inline constexpr qint64 kMaxZipEntryBytes = qint64(64) << 20;
inline constexpr qint64 kMaxZipTotalBytes = qint64(256) << 20;
inline constexpr qint64 kMaxZipFileBytes = qint64(256) << 20;

// Results of the readers.
enum ZipReadResult {
    kZipReadOk = 0,
    kZipReadDamaged = -1,  // an entry failed (CRC, inflate, encrypted, too large)
    kZipReadNoPackage = -2 // the file cannot be opened or is no zip package
};

// Appends the entries of `archive` to `entries` in directory order. An entry
// whose CRC-32 does not match or whose data is damaged is left out and
// reading goes on; so is an encrypted entry; a package beyond the caps or
// with an entry name leaving the package stops there. `error` receives the first problem in one
// line, naming the entry.
int ReadZipEntries(const QByteArray &archive, std::vector<FileInfo> &entries,
                   QString *error = nullptr);

// The same for a file (at most kMaxZipFileBytes); kZipReadNoPackage when it
// cannot be read.
int ReadZipFile(const QString &path, std::vector<FileInfo> &entries, QString *error = nullptr);

} // namespace output::excel
