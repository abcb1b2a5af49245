/*
 * Loads one image-list entry: resolves its file name, picks a decoder by the extension and stores
 * the pixels or the metafile. The ImageCache serves here as byte reader and message channel; the
 * decoded image is kept in the entry and not in the cache.
 */
#include "engine/image/imagelist.h"

using imageload::DecodedImage;
using imageload::ImageError;
using imageload::ImageFormat;

bool loadImageListEntry(const imagepath::ImageFolders &folders, ImageListEntry *entry,
                        ImageCache *cache)
{
    // Cleared first, so a reload that fails leaves an empty entry and not the previous image.
    entry->kind = ImageListEntry::Kind::Empty;
    entry->image = DecodedImage();
    entry->metafile = platform::EnhMetaFile();
    const imagepath::ResolvedImagePath resolved =
        imagepath::resolveImagePath(folders, entry->fileName);
    if (resolved.status != imagepath::ImagePathStatus::Local
        && resolved.status != imagepath::ImagePathStatus::Url)
        return false;
    // The name decides, not the content: a PNG file named ".bmp" fails in ReadDibFile. Other
    // extensions reach ReadPictureImage, which looks at the bytes.
    const ImageFormat format = imageload::formatForFileName(entry->fileName);
    if (format == ImageFormat::Emf) {
        entry->metafile = cache->readMetafile(resolved.path);
        if (entry->metafile.isNull())
            return false;
        entry->kind = ImageListEntry::Kind::Metafile;
        return true;
    }
    QByteArray bytes;
    if (cache->readBytes(resolved.path, &bytes) != ImageError::None)
        return false;
    DecodedImage image;
    ImageError error = ImageError::None;
    ImageListEntry::Kind kind = ImageListEntry::Kind::Picture;
    switch (format) {
    case ImageFormat::Bmp:
        error = imageload::ReadDibFile(bytes, &image);
        kind = ImageListEntry::Kind::Dib;
        break;
    case ImageFormat::Png:
        error = imageload::LoadPngToDib(bytes, &image);
        kind = ImageListEntry::Kind::Png;
        break;
    case ImageFormat::Tiff:
        error = imageload::ReadTiffImage(bytes, &image);
        kind = ImageListEntry::Kind::Tiff;
        break;
    default:
        error = imageload::ReadPictureImage(bytes, &image);
        break;
    }
    if (error == ImageError::OutOfMemory)
        cache->reportOutOfMemory();
    if (error != ImageError::None)
        return false;
    // Kind and image are set together after a successful decode.
    entry->kind = kind;
    entry->image = std::move(image);
    return true;
}
