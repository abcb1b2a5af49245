#include "engine/model/documentimages.h"

#include "engine/model/formdocument.h"
#include "platform/paths.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The local folder the form lies in. A form named relative to a home path
// keeps that name as its path while it is read: the folder the reader
// resolved is then the one, not the program's current folder.
QString localFormFolder(const FormDocument &doc)
{
    const QString &path = doc.header.m_strFormPath;
    const QString &read = doc.header.m_szFormFolder;
    const bool pathIsRelative =
        !path.isEmpty() && platform::classifyPath(path) == platform::PathKind::Relative;
    if ((path.isEmpty() || pathIsRelative) && !read.isEmpty() && !platform::isHttpUrl(read)
        && platform::classifyPath(read) == platform::PathKind::Absolute)
        return platform::toSlashes(read);
    return path.isEmpty() ? QString() : QFileInfo(platform::toSlashes(path)).absolutePath();
}

// A folder text as the form holds it, made absolute against the form's
// folder; URLs stay as they are, Windows-only paths become unreachable (empty).
QString absoluteFolder(const FormDocument &doc, const QString &folder)
{
    const QString formFolder = localFormFolder(doc);
    if (folder.isEmpty())
        return formFolder;
    if (platform::classifyPath(folder) == platform::PathKind::Relative && formFolder.isEmpty())
        return QString();
    return platform::resolvePath(formFolder, folder);
}

} // namespace

imagepath::ImageFolders ImageFoldersOf(const FormDocument &doc)
{
    imagepath::ImageFolders folders;
    folders.folder = absoluteFolder(doc, doc.imageList.m_strImageFolder);
    folders.folder2 = doc.imageList.m_strImageFolder2.isEmpty()
        ? QString()
        : absoluteFolder(doc, doc.imageList.m_strImageFolder2);
    folders.useFolder2 = doc.imageList.m_bImageFolderSwitch != 0;
    folders.allowUrls = doc.imageList.m_images.allowUrls;
    folders.webOnly = !doc.imageList.m_images.allowLocalNames;
    if (!doc.header.m_strFormPath.isEmpty())
        folders.formFolder = localFormFolder(doc);
    else if (!doc.header.m_szFormFolder.isEmpty() && !platform::isHttpUrl(doc.header.m_szFormFolder))
        // Read without a path of its own (as the reader does before the
        // engine names it): the folder the reader found it in.
        folders.formFolder = platform::toSlashes(doc.header.m_szFormFolder);
    return folders;
}

imagepath::ImageFolders TemplateFoldersOf(const FormDocument &doc)
{
    imagepath::ImageFolders folders = ImageFoldersOf(doc);
    folders.confineAbsolute = true;
    folders.allowUrls = false;
    if (folders.formFolder.isEmpty() && !doc.header.m_szFormFolder.isEmpty())
        folders.formFolder = platform::toSlashes(doc.header.m_szFormFolder);
    return folders;
}

int LoadImageList(FormDocument &doc)
{
    FormImages &images = doc.imageList.m_images;
    images.list.clear();
    // The list is read from its own folder, whatever the run-time switch says.
    imagepath::ImageFolders folders = ImageFoldersOf(doc);
    folders.useFolder2 = false;
    // The list is the form's: its names stay in the form's folders.
    folders.confineAbsolute = true;
    const int count = std::clamp(doc.imageList.m_nImageCount, 0, ImageListSettings::kMaxImages);
    int loaded = 0;
    for (int i = 0; i < count; ++i) {
        ImageListEntry entry;
        entry.id = doc.imageList.m_imageIds[size_t(i)];
        entry.fileName = doc.imageList.m_imageFiles[size_t(i)];
        if (loadImageListEntry(folders, &entry, &images.cache))
            ++loaded;
        images.list.push_back(std::move(entry));
    }
    return loaded;
}
