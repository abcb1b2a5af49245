#include "engine/run/engineimages.h"

#include "engine/run/showctrl.h"
#include "platform/paths.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// A folder text as the engine holds it, made absolute against the form's
// folder; URLs stay as they are, Windows-only paths become unreachable (empty).
QString absoluteFolder(const CShowCtrl *engine, const QString &folder)
{
    const QString formFolder = engine->m_strFormPath.isEmpty()
        ? QString()
        : QFileInfo(platform::toSlashes(engine->m_strFormPath)).absolutePath();
    if (folder.isEmpty())
        return formFolder;
    if (platform::classifyPath(folder) == platform::PathKind::Relative && formFolder.isEmpty())
        return QString();
    return platform::resolvePath(formFolder, folder);
}

imagepath::ImageFolders foldersOf(CShowCtrl *engine)
{
    imagepath::ImageFolders folders;
    folders.folder = absoluteFolder(engine, engine->m_strImageFolder);
    folders.folder2 = engine->m_strImageFolder2.isEmpty()
        ? QString()
        : absoluteFolder(engine, engine->m_strImageFolder2);
    folders.useFolder2 = engine->m_bImageFolderSwitch != 0;
    folders.allowUrls = engine->m_images.allowUrls;
    return folders;
}

} // namespace

int LoadImageList(CShowCtrl *engine)
{
    FormImages &images = engine->m_images;
    images.list.clear();
    // The list is read from its own folder, whatever the run-time switch says.
    imagepath::ImageFolders folders = foldersOf(engine);
    folders.useFolder2 = false;
    const int count = std::clamp(engine->m_nImageCount, 0, CShowCtrl::kMaxImages);
    int loaded = 0;
    for (int i = 0; i < count; ++i) {
        ImageListEntry entry;
        entry.id = engine->m_imageIds[size_t(i)];
        entry.fileName = engine->m_imageFiles[size_t(i)];
        if (loadImageListEntry(folders, &entry, &images.cache))
            ++loaded;
        images.list.push_back(std::move(entry));
    }
    return loaded;
}

void ClearImageCache(CShowCtrl *engine)
{
    engine->m_images.cache.ClearImageCache();
}

ImageDrawContext ImageContextOf(CShowCtrl *engine)
{
    ImageDrawContext context;
    context.cache = &engine->m_images.cache;
    context.imageList = &engine->m_images.list;
    context.folders = foldersOf(engine);
    context.currentPage = engine->m_nCurrentPage;
    context.designCanvas = engine->m_bDesignDisplay != 0;
    return context;
}

int DrawImage(CFDC *dc, CShowCtrl *engine, const QString &name, RECT *rect, int sizeMode,
              int measureOnly)
{
    return DrawImage(dc, ImageContextOf(engine), name, rect, sizeMode, measureOnly != 0);
}
