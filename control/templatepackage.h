#pragma once
// Reads an Excel template package (a zip file: .xlsx, .xlsm, .xltx, .xltm)
// from a local path or an http(s) URL into its named entries. Entries are
// found through the central directory, inflated whole and checked against
// their CRC-32; XML entries become text, the others stay bytes.

#include <QByteArray>
#include <QString>

#include <vector>

class ImageFetcher;

struct FileInfo {
    QString name;
    QString text;       // XML entries, decoded from UTF-8 (a BOM dropped)
    QByteArray bytes;   // every other entry
};

namespace control {

inline constexpr int kMaxPackageEntries = 10000;
inline constexpr qint64 kMaxPackageEntryBytes = qint64(64) << 20;
inline constexpr qint64 kMaxPackageBytes = qint64(256) << 20;

// 0 every entry read; -1 an entry is damaged (CRC, inflate, limits: the
// entries before it are kept); -2 the path cannot be opened or is no zip
// package (the list stays empty). URLs come through `fetcher`.
int ReadTemplatePackage(const QString &path, std::vector<FileInfo> &entries,
                        ImageFetcher *fetcher, bool allowPlainHttp, QString *error = nullptr);

} // namespace control
