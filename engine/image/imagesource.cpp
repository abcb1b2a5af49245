/*
 * Turns an image name into a decoded source and reports the sizes it can be drawn at, without
 * touching a device. A bracketed name is searched in the form's list, whose entries already hold
 * their images; any other name goes through the path rules and is then decoded by its file
 * extension. Failures come back as a kind in the result, so a caller looks at the kind before it
 * uses the image or the metafile. The two size functions at the end work on such a finished
 * result.
 */
#include "engine/image/imagesource.h"

#include "engine/image/imagegeometry.h"
#include "platform/paths.h"

#include <QDir>

using imageload::DecodedImage;
using imageload::ImageError;
using imageload::ImageFormat;
using imagepath::ImagePathStatus;

namespace {

ImageSource missing(const QString &path = QString(), const QString &fileName = QString())
{
    ImageSource s;
    s.kind = ImageSource::Kind::Missing;
    s.path = path;
    s.fileName = fileName;
    return s;
}

// Where a name that is not there would be: the HTML writer still refers to
// it. Names of the other machine (drives, shares) have no such place here.
QString wouldBePath(const imagepath::ImageFolders &folders, const QString &name)
{
    // URLs and empty or Windows-only names fall to the default and give an empty path.
    switch (platform::classifyPath(name)) {
    case platform::PathKind::Absolute:
        return QDir::cleanPath(platform::toSlashes(name));
    case platform::PathKind::Relative: {
        const QString base = imagepath::activeImageFolder(folders);
        if (platform::classifyPath(base) != platform::PathKind::Absolute)
            return QString();
        // For example, folder "/f/img" with the name "a\..\b.png" gives "/f/img/b.png"; nothing
        // here tests whether that file exists.
        return QDir::cleanPath(platform::toSlashes(base) + QLatin1Char('/')
                               + platform::toSlashes(name));
    }
    default:
        return QString();
    }
}

// The pixels come from the entry itself, so the file name is resolved only to fill the path. A
// refused name leaves the path empty, yet the entry's image is still used.
ImageSource fromListEntry(const ImageDrawContext &context, const ImageListEntry &entry)
{
    ImageSource s;
    s.fileName = entry.fileName;
    const imagepath::ResolvedImagePath resolved =
        imagepath::resolveImagePath(context.folders, entry.fileName);
    if (resolved.status == ImagePathStatus::Local || resolved.status == ImagePathStatus::Url)
        s.path = resolved.path;
    else if (resolved.status == ImagePathStatus::NotFound)
        s.path = wouldBePath(context.folders, entry.fileName);
    if (entry.kind == ImageListEntry::Kind::Metafile) {
        s.metafile = entry.metafile;
        s.kind = s.metafile.isNull() ? ImageSource::Kind::Missing : ImageSource::Kind::Metafile;
        return s;
    }
    s.image = entry.image;
    // Every entry kind that is neither Metafile nor Picture becomes Bitmap here; the test below
    // then turns empty entries and null images into Missing.
    s.kind = entry.kind == ImageListEntry::Kind::Picture ? ImageSource::Kind::Picture
                                                         : ImageSource::Kind::Bitmap;
    if (entry.kind == ImageListEntry::Kind::Empty || entry.image.isNull())
        s.kind = ImageSource::Kind::Missing;
    return s;
}

// "[id]": the entries are compared without regard to case, in order. A bitmap,
// PNG or TIFF entry ends the search; of several picture entries the last is
// taken; an empty entry makes the image missing at once.
ImageSource findListReference(const ImageDrawContext &context, const QString &name)
{
    const QString id = name.mid(1, name.size() - 2);
    if (!context.imageList)
        return missing();
    ImageSource found = missing();
    bool havePicture = false;
    // Entries past the limit are not searched, even when their id would match.
    const int count = std::min<int>(int(context.imageList->size()), kMaxImageListEntries);
    for (int i = 0; i < count; ++i) {
        const ImageListEntry &entry = (*context.imageList)[size_t(i)];
        if (entry.id.compare(id, Qt::CaseInsensitive) != 0)
            continue;
        ImageSource s = fromListEntry(context, entry);
        if (s.kind == ImageSource::Kind::Bitmap || s.kind == ImageSource::Kind::Metafile)
            return s;
        // An entry whose image or metafile is null also ends up here, and a picture found earlier
        // is dropped with it.
        if (s.kind == ImageSource::Kind::Missing)
            return s;
        // The search goes on after a picture: with pictures A and B under one id B is returned,
        // but with picture A followed by a bitmap the bitmap is.
        found = std::move(s);
        havePicture = true;
    }
    return havePicture ? found : missing();
}

// The cache is used without a null test, so the caller must have checked it, and the path must
// already have passed the path rules.
ImageSource decodeFile(const ImageDrawContext &context, const QString &path,
                       const QString &name)
{
    ImageSource s;
    s.path = path;
    s.fileName = name;
    ImageCache &cache = *context.cache;
    switch (imageload::formatForFileName(path)) {
    case ImageFormat::Bmp:
        s.image = cache.LoadDibCached(path, context.currentPage, true);
        s.kind = s.image.isNull() ? ImageSource::Kind::Missing : ImageSource::Kind::Bitmap;
        return s;
    case ImageFormat::Emf:
        // Decoded at every drawing and not kept, like PNG and TIFF files.
        s.metafile = cache.readMetafile(path);
        s.kind = s.metafile.isNull() ? ImageSource::Kind::Missing : ImageSource::Kind::Metafile;
        return s;
    case ImageFormat::Png:
    case ImageFormat::Tiff: {
        // Decoded at every drawing and not kept, as these are seldom repeated.
        QByteArray bytes;
        // A failed read gives Missing, whereas bytes that were read but do not decode give
        // Undecoded further down.
        if (cache.readBytes(path, &bytes) != ImageError::None) {
            s.kind = ImageSource::Kind::Missing;
            return s;
        }
        const ImageError error = imageload::formatForFileName(path) == ImageFormat::Png
            ? imageload::LoadPngToDib(bytes, &s.image)
            : imageload::ReadTiffImage(bytes, &s.image);
        if (error == ImageError::OutOfMemory)
            cache.reportOutOfMemory();
        // A file that was read but does not decode is drawn as nothing, and
        // still counts as drawn.
        s.kind = error == ImageError::None ? ImageSource::Kind::Bitmap
                                           : ImageSource::Kind::Undecoded;
        return s;
    }
    default: {
        CachedPicture picture;
        if (cache.LoadImageToCache(path, context.currentPage, &picture, true) == 0
            || picture.picture.isNull()) {
            s.kind = ImageSource::Kind::Missing;
            return s;
        }
        s.kind = ImageSource::Kind::Picture;
        // The physical size is copied along with the pixels because sourcePhysicalSize reads it
        // from the image, not from the cache.
        s.image.pixels = picture.picture;
        s.image.physWidth = picture.physWidth;
        s.image.physHeight = picture.physHeight;
        s.image.transparent = picture.transparent;
        return s;
    }
    }
}

} // namespace

ImageSource findImageSource(const ImageDrawContext &context, const QString &name)
{
    // Tested before the cache, so these names give Nothing even without one. A name of 511
    // characters still passes, one of 512 does not.
    if (name.isEmpty() || name == QLatin1String("[]")
        || name.size() >= imagepath::kMaxImageNameLength)
        return ImageSource();
    // Without a cache list references are missing too, although their images would not be read
    // through it.
    if (!context.cache)
        return missing();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')) && name.size() >= 2)
        return findListReference(context, name);
    const imagepath::ResolvedImagePath resolved = imagepath::resolveImagePath(context.folders,
                                                                              name);
    if (resolved.status == ImagePathStatus::NotFound)
        return missing(wouldBePath(context.folders, name), name);
    // Only refused names are left here; they keep their file name but get no path, unlike names
    // not found.
    if (resolved.status != ImagePathStatus::Local && resolved.status != ImagePathStatus::Url)
        return missing(QString(), name);
    return decodeFile(context, resolved.path, name);
}

void sourcePhysicalSize(const ImageSource &source, int *width, int *height)
{
    // The frame is already in 0.1 mm, so it serves as the physical size as well as the
    // proportions.
    if (source.kind == ImageSource::Kind::Metafile) {
        sourceProportions(source, width, height);
        return;
    }
    *width = source.image.physWidth;
    *height = source.image.physHeight;
    // The values written above stand only if the image really has a physical size; otherwise both
    // are reset to zero.
    if (source.image.hasPhysicalSize()) {
        return;
    }
    *width = 0;
    *height = 0;
    // At 96 dpi a picture 96 pixels wide is one inch, about 254 in units of 0.1 mm. Bitmaps keep 0
    // by 0, which means stretched.
    if (source.kind == ImageSource::Kind::Picture && !source.image.isNull()) {
        *width = imagegeometry::screenSizeTenthMm(source.image.pixels.width());
        *height = imagegeometry::screenSizeTenthMm(source.image.pixels.height());
    }
}

// Units differ by kind, so only the ratio of the two values is comparable between sources. A null
// metafile gives 0 by 0, so test for zero before dividing.
void sourceProportions(const ImageSource &source, int *width, int *height)
{
    if (source.kind == ImageSource::Kind::Metafile) {
        const SIZE frame = source.metafile.isNull() ? SIZE{0, 0}
                                                    : source.metafile.frameSizeTenthMm();
        *width = int(frame.cx);
        *height = int(frame.cy);
        return;
    }
    *width = source.image.pixels.width();
    *height = source.image.pixels.height();
}
