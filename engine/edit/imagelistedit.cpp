/*
 * Replaces a document's image list in one pass: the folders, ids and file names are stored first,
 * then each entry is decoded from the given folder into the list. Names that fail to load are
 * collected and returned to the caller.
 */
#include "engine/edit/imagelistedit.h"

#include "engine/image/imagelist.h"
#include "engine/model/documentimages.h"
#include "engine/model/formdocument.h"

#include <algorithm>

QStringList ReplaceImageList(FormDocument &doc, const QString &folder, const QString &runFolder,
                             const std::vector<ImageListItem> &items)
{
    ImageListSettings &list = doc.imageList;
    list.m_images.list.clear();
    list.m_strImageFolder = folder;
    list.m_strImageFolder2 = runFolder;
    // Items past kMaxImages are dropped without being reported as failed.
    const int count = std::min(int(items.size()), ImageListSettings::kMaxImages);
    list.m_nImageCount = count;
    // The loop runs over all slots, not just the used ones, so a shorter list leaves no id or file
    // name of the old one behind.
    for (int i = 0; i < ImageListSettings::kMaxImages; ++i) {
        list.m_imageIds[size_t(i)] = i < count ? items[size_t(i)].id : QString();
        list.m_imageFiles[size_t(i)] = i < count ? items[size_t(i)].fileName : QString();
    }
    // The entries were picked from this folder: names stay in it (no ".."
    // and no link out), whatever the run-time switch says.
    imagepath::ImageFolders folders = ImageFoldersOf(doc);
    folders.folder = folder;
    folders.useFolder2 = false;
    QStringList failed;
    for (int i = 0; i < count; ++i) {
        ImageListEntry entry;
        entry.id = list.m_imageIds[size_t(i)];
        entry.fileName = list.m_imageFiles[size_t(i)];
        if (!loadImageListEntry(folders, &entry, &list.m_images.cache))
            failed << entry.fileName;
        // A failed entry is appended too; skipping it would shift the later images away from the
        // index of their id and file name.
        list.m_images.list.push_back(std::move(entry));
    }
    return failed;
}
