#pragma once
// The form engine's image cache: pictures and bitmaps decoded once per file
// and kept between pages, keyed by the full path. The newest entry is at
// index 0. The cache grows while one page is drawn and is cut back to five
// entries when the first new image of a later page is loaded.
//
// Decoded images are QImages (implicitly shared): what a caller gets stays
// valid after its entry is removed.

#include "engine/image/imageload.h"
#include "platform/dc/emf.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

struct CASHDATA {
    enum class Kind { Picture, Dib };
    int nPage = 0;                   // the engine's page number when the entry was made
    Kind kind = Kind::Picture;       // LoadImageToCache or LoadDibCached entry
    imageload::DecodedImage image;   // pixels, physical size (0.1 mm), transparent colour
    qint64 nFileSize = 0;            // bytes of the file
    QString strName;                 // full path or URL: the key (case-sensitive)
};

// A picture as the cache hands it out.
struct CachedPicture {
    QImage picture;        // null when the bytes are no picture we decode
    int physWidth = 0;     // 0.1 mm; 0 when the file states no resolution
    int physHeight = 0;
    int transparent = -1;  // 0x00RRGGBB, -1 none
};

class ImageCache {
public:
    // Reads the bytes of an http(s) URL (the control's text-file reader); false
    // when the URL cannot be read.
    using UrlReader = std::function<bool(const QString &url, QByteArray *bytes)>;
    // Shows a message to the user (the host's message box).
    using MessageHandler = std::function<void(const QString &text)>;

    // The number of entries below which nothing is trimmed, and the number of
    // older entries kept when a new page starts.
    static constexpr int kTrimAbove = 5;
    static constexpr int kKeepOnNewPage = 4;

    ImageCache();

    // 2 found in the cache, 1 loaded (picture->picture may still be null when
    // the bytes do not decode), 0 the file cannot be read or memory ran out
    // ("メモリ不足" is shown). `path` is a resolved local path or URL.
    int LoadImageToCache(const QString &path, int currentPage, CachedPicture *picture,
                         bool useCache = true);

    // The bitmap of a ".bmp" path, kept in the cache; a null image when the
    // name is no ".bmp" or the file does not read as a bitmap.
    imageload::DecodedImage LoadDibCached(const QString &path, int currentPage,
                                          bool useCache = true);

    // Frees entry `index`; nothing when there is no such entry.
    void RemoveImageCacheEntry(int index);
    // Empties the cache; also re-arms the once-per-form reports.
    void ClearImageCache();

    const std::vector<CASHDATA> &entries() const { return m_entries; }

    // Reads the bytes of a resolved path: a local file, or a URL through the
    // URL reader (none set: URLs cannot be read).
    imageload::ImageError readBytes(const QString &path, QByteArray *bytes) const;

    void setUrlReader(UrlReader reader) { m_urlReader = std::move(reader); }
    // The reader the control sets: http(s) through the same transport as the
    // text-file reader (verified TLS, same-site redirects, time limits), bodies
    // above kMaxImageFileBytes refused. The designer sets none.
    static UrlReader httpUrlReader();
    void setMessageHandler(MessageHandler handler) { m_messages = std::move(handler); }

    // Reads an enhanced metafile through readBytes (so URLs work too). Null when
    // the file cannot be read, is too large, or is no enhanced metafile; only
    // the last is reported (reportUnsupportedFormat). Metafiles are not kept:
    // the value frees itself with its last copy.
    platform::EnhMetaFile readMetafile(const QString &path);

    // Reports, once until the cache is next cleared, that a ".emf" file is no
    // enhanced metafile.
    void reportUnsupportedFormat(const QString &path);

    // Reports, once until the cache is next cleared, the first record of a
    // metafile that could not be played (the player's one-line problem).
    void reportMetafileProblem(const QString &path, const QString &problem);

    // Shows "メモリ不足".
    void reportOutOfMemory();

private:
    int lookup(const QString &path, CASHDATA::Kind kind) const;
    void insert(CASHDATA entry, int currentPage);
    void show(const QString &text);

    std::vector<CASHDATA> m_entries;
    UrlReader m_urlReader;
    MessageHandler m_messages;
    bool m_unsupportedReported = false;
    bool m_metafileProblemReported = false;
};
