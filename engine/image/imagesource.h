#pragma once
// What an image name stands for: the first half of drawing an image, without
// any device. A name is an image-list reference ("[id]") or a file name,
// resolved by the path rules of imagepath.h in every output mode alike, then
// decoded by its extension (bitmaps and pictures through the cache).

#include "engine/image/imagecache.h"
#include "engine/image/imagelist.h"
#include "engine/image/imagepath.h"

#include <QString>

#include <vector>

// The engine's image state a drawing needs.
struct ImageDrawContext {
    ImageCache *cache = nullptr;
    const std::vector<ImageListEntry> *imageList = nullptr;  // the form's list; may be null
    imagepath::ImageFolders folders;
    int currentPage = 0;       // the engine's page number, recorded by the cache
    bool designCanvas = false; // the engine's design-canvas switch
};

struct ImageSource {
    enum class Kind {
        Nothing,   // empty name, "[]" or a name too long: nothing drawn (result 0)
        Missing,   // not found, refused or not decodable: the missing-image mark
        Undecoded, // a PNG or TIFF file that was read but does not decode: nothing drawn
        Bitmap,    // a bitmap, PNG or TIFF: its own physical size or stretched
        Picture,   // the general picture loader (JPEG, GIF, ...): falls back to 96 dpi
        Metafile,  // an enhanced metafile, played at its frame's size (0.1 mm)
    };
    Kind kind = Kind::Nothing;
    imageload::DecodedImage image;    // every kind but Metafile
    platform::EnhMetaFile metafile;   // Metafile only
    QString path;      // the resolved file (or URL) for the HTML writer
    QString fileName;  // the name as the form gives it (the list entry's file name)
};

// Finds and decodes the image of `name`.
ImageSource findImageSource(const ImageDrawContext &context, const QString &name);

// The physical size (0.1 mm) a source takes in size modes 2 and 4: its own,
// for pictures without one their size at 96 dpi, for bitmaps none (stretched),
// for metafiles their frame's.
void sourcePhysicalSize(const ImageSource &source, int *width, int *height);

// The proportions a source is fitted by in size modes 1 and 3: pixels, for
// metafiles the frame in 0.1 mm.
void sourceProportions(const ImageSource &source, int *width, int *height);
