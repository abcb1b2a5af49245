#pragma once
// The form's image list: up to ten images that image objects name by an id in
// square brackets ("[logo]"), decoded once when the form is read or the
// image-list dialog closes, so that references never touch the file system.

#include "engine/image/imagecache.h"
#include "engine/image/imagepath.h"

#include <QString>

#include <vector>

constexpr int kMaxImageListEntries = 10;

struct ImageListEntry {
    // How the entry draws: bitmaps, PNG and TIFF images use their own physical
    // size or are stretched; pictures (JPEG, GIF, ...) fall back to their
    // screen size; metafiles are played at their frame's size. Empty: nothing
    // loaded (the missing-image mark is drawn).
    enum class Kind { Empty, Dib, Png, Tiff, Picture, Metafile };

    QString id;
    QString fileName;
    Kind kind = Kind::Empty;
    imageload::DecodedImage image;     // every kind but Metafile
    platform::EnhMetaFile metafile;    // Metafile only
};

// The images a form engine keeps: the decoded slots of its image list and the
// image cache. The engine owns one; the slots are replaced when the list is
// read again and emptied with the form.
struct FormImages {
    ImageCache cache;
    std::vector<ImageListEntry> list;  // decoded entries, in list order
    bool allowUrls = false;            // http(s) image names: the control only
    // Local image names (absolute, or under a local folder); off in a control
    // whose page may not read the host's files: its forms name web images only.
    bool allowLocalNames = true;
};

// Loads `entry` from the list folder by its file name's extension (".bmp",
// ".png", ".tif", ".emf", anything else through the picture loader), by the
// same path rules as every other image name. A file that does not load leaves
// the entry empty; a ".emf" file that is no enhanced metafile is reported once
// through the cache. Returns
// true when the entry holds an image.
bool loadImageListEntry(const imagepath::ImageFolders &folders, ImageListEntry *entry,
                        ImageCache *cache);
