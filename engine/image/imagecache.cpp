/*
 * Keeps decoded pictures and bitmaps in one vector, newest first, and reads image bytes from files
 * or URLs. LoadImageToCache and LoadDibCached follow the same path: lookup by path and kind, then
 * on a miss readBytes, decoding and insert. Metafiles share readBytes but are decoded anew on each
 * call. User messages go through show, and two flags hold back repeated reports until
 * ClearImageCache resets them.
 */
#include "engine/image/imagecache.h"

#include "platform/http.h"
#include "platform/paths.h"

#include <QtDebug>

using imageload::DecodedImage;
using imageload::ImageError;

ImageCache::ImageCache() = default;

// The kind is part of the key, so one ".bmp" file can be held twice, once as a picture and once as
// a bitmap. The index returned is good until the next insert or removal, both of which shift
// entries.
int ImageCache::lookup(const QString &path, CASHDATA::Kind kind) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const CASHDATA &e = m_entries[i];
        if (e.kind == kind && !e.image.isNull() && e.strName == path)
            return int(i);
    }
    return -1;
}

// Trims before adding. With 8 entries and a new page, indices 7 down to 4 go, 4 stay and the new
// one makes 5. The new front then carries the current page, so further inserts for that page trim
// nothing and the cache can grow. With exactly 5 entries nothing is trimmed.
void ImageCache::insert(CASHDATA entry, int currentPage)
{
    const int n = int(m_entries.size());
    if (n > kTrimAbove && m_entries.front().nPage != currentPage) {
        // Going from the back keeps the indices still to be removed valid.
        for (int i = n - 1; i >= kKeepOnNewPage; --i)
            RemoveImageCacheEntry(i);
    }
    entry.nPage = currentPage;
    m_entries.insert(m_entries.begin(), std::move(entry));
}

ImageError ImageCache::readBytes(const QString &path, QByteArray *bytes) const
{
    bytes->clear();
    if (platform::isHttpUrl(path)) {
        if (!m_urlReader || !m_urlReader(path, bytes))
            return ImageError::CannotOpen;
        // The URL reader is a replaceable function, so the size limit is checked here again
        // whatever the reader did.
        if (bytes->size() > imageload::kMaxImageFileBytes) {
            bytes->clear();
            return ImageError::TooLarge;
        }
        return ImageError::None;
    }
    return imageload::readImageFile(path, bytes);
}

ImageCache::UrlReader ImageCache::httpUrlReader()
{
    // The lambda captures nothing, so it may outlive the cache it is set on. It tests the URL
    // itself because it can also be called without readBytes.
    return [](const QString &url, QByteArray *bytes) {
        if (!platform::isHttpUrl(url))
            return false;
        platform::HttpRequest request;
        request.url = url;
        request.maxBytes = imageload::kMaxImageFileBytes;
        request.totalTimeoutSeconds = 120;
        platform::HttpResponse response = platform::httpGet(request);
        if (!response.ok)
            return false;
        *bytes = std::move(response.body);
        return true;
    };
}

int ImageCache::LoadImageToCache(const QString &path, int currentPage, CachedPicture *picture,
                                 bool useCache)
{
    *picture = CachedPicture();
    if (useCache) {
        const int hit = lookup(path, CASHDATA::Kind::Picture);
        // A hit changes neither the entry's position nor its nPage. Trimming therefore goes by the
        // time of loading, not by the last use.
        if (hit >= 0) {
            const CASHDATA &e = m_entries[size_t(hit)];
            picture->picture = e.image.pixels;
            picture->physWidth = e.image.physWidth;
            picture->physHeight = e.image.physHeight;
            picture->transparent = e.image.transparent;
            return 2;
        }
    }
    QByteArray bytes;
    if (readBytes(path, &bytes) != ImageError::None)
        return 0;
    DecodedImage image;
    const ImageError error = imageload::ReadPictureImage(bytes, &image);
    if (error == ImageError::OutOfMemory) {
        reportOutOfMemory();
        return 0;
    }
    if (error != ImageError::None)
        return 1; // read, but no picture: the caller draws the missing-image mark
    // Copied out before the image is moved into the cache entry; after the move its pixels would
    // be gone.
    picture->picture = image.pixels;
    picture->physWidth = image.physWidth;
    picture->physHeight = image.physHeight;
    picture->transparent = image.transparent;
    if (useCache) {
        CASHDATA entry;
        entry.kind = CASHDATA::Kind::Picture;
        entry.image = std::move(image);
        entry.nFileSize = bytes.size();
        entry.strName = path;
        insert(std::move(entry), currentPage);
    }
    return 1;
}

DecodedImage ImageCache::LoadDibCached(const QString &path, int currentPage, bool useCache)
{
    // The text from the last "." must be ".bmp" exactly (any case).
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // The whole rest of the name is compared, so "a.bmp2" is refused here although
    // HasFileExtension would accept it as ".bmp".
    if (dot < 0 || QStringView(path).mid(dot).compare(QLatin1String(".bmp"),
                                                       Qt::CaseInsensitive) != 0)
        return DecodedImage();
    if (useCache) {
        const int hit = lookup(path, CASHDATA::Kind::Dib);
        if (hit >= 0)
            return m_entries[size_t(hit)].image;
    }
    QByteArray bytes;
    if (readBytes(path, &bytes) != ImageError::None)
        return DecodedImage();
    DecodedImage image;
    const ImageError error = imageload::ReadDibFile(bytes, &image);
    if (error == ImageError::OutOfMemory)
        reportOutOfMemory();
    // A failed decode is not stored, so the next call reads the file again.
    if (error != ImageError::None)
        return DecodedImage();
    if (useCache) {
        CASHDATA entry;
        entry.kind = CASHDATA::Kind::Dib;
        entry.image = image;
        entry.nFileSize = bytes.size();
        entry.strName = path;
        insert(std::move(entry), currentPage);
    }
    return image;
}

// Entries behind the removed one move down by one index.
void ImageCache::RemoveImageCacheEntry(int index)
{
    if (index < 0 || index >= int(m_entries.size()))
        return;
    m_entries.erase(m_entries.begin() + index);
}

void ImageCache::ClearImageCache()
{
    m_entries.clear();
    m_unsupportedReported = false;
    m_metafileProblemReported = false;
}

void ImageCache::show(const QString &text)
{
    // Without a handler the text goes to the warning output; noquote keeps its line break from
    // being escaped.
    if (m_messages)
        m_messages(text);
    else
        qWarning().noquote() << text;
}

void ImageCache::reportUnsupportedFormat(const QString &path)
{
    if (m_unsupportedReported)
        return;
    // Set before the message is shown, so a handler that leads back here does not report twice.
    m_unsupportedReported = true;
    show(QStringLiteral("EMF形式の画像は表示できません。\n%1").arg(path));
}

platform::EnhMetaFile ImageCache::readMetafile(const QString &path)
{
    QByteArray bytes;
    if (readBytes(path, &bytes) != imageload::ImageError::None)
        return platform::EnhMetaFile();
    platform::EmfError error = platform::EmfError::None;
    platform::EnhMetaFile metafile = platform::SetEnhMetaFileBits(bytes, &error);
    if (metafile.isNull() && error == platform::EmfError::NotEnhMetaFile)
        reportUnsupportedFormat(path);
    return metafile;
}

void ImageCache::reportMetafileProblem(const QString &path, const QString &problem)
{
    // An empty problem returns before the flag is set and so does not use up the one report.
    if (problem.isEmpty() || m_metafileProblemReported)
        return;
    m_metafileProblemReported = true;
    show(QStringLiteral("%1\n%2").arg(problem, path));
}

void ImageCache::reportOutOfMemory()
{
    show(QStringLiteral("メモリ不足"));
}
