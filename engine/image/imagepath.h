#pragma once
// Where an image name from a form, from data or from a macro points. Names
// come from outside (data files, macros, form files written elsewhere), so
// they are resolved by one set of rules, the same in every output mode:
//  - a relative name (either separator) lies in the active image folder; a
//    ".." or a symbolic link that would lead out of that folder is refused;
//  - an absolute name is accepted only when it is an existing local regular
//    file; where the folders are confining (the form's image list and its
//    template image, whose folders the form names itself), any local name,
//    relative or absolute, only when its real path lies in the form's folder;
//  - device files, pipes, folders and the kernel's pseudo file systems are
//    refused; characters that no path of a form may hold are refused;
//  - drive letters and \\server names cannot be reached here: not found;
//  - http(s) names (and relative names in an http(s) folder) only when the
//    host allows URLs, which only the control does; a control whose page may
//    not read local files refuses every local name (webOnly).

#include <QString>

namespace imagepath {

struct ImageFolders {
    QString folder;           // the list's folder, absolute (or an http(s) URL in the control)
    QString folder2;          // the list's second folder, absolute; used while useFolder2 is set
    bool useFolder2 = false;  // the engine's run-time folder switch
    bool allowUrls = false;   // only the control turns this on
    QString formFolder;       // the form's own folder, absolute; empty when unknown
    // Every local name must lie (real path) in formFolder: the image folders
    // are the form's own text and widen nothing.
    bool confineAbsolute = false;
    // Every local name is refused: only http(s) images (where allowUrls
    // allows them) are read, whatever the name or the folder says.
    bool webOnly = false;
};

enum class ImagePathStatus {
    Local,     // `path` is an existing local regular file
    Url,       // `path` is an http(s) URL to read through the text-file reader
    NotFound,  // nothing there (or not reachable from here)
    Refused,   // the rules above forbid it
};

struct ResolvedImagePath {
    ImagePathStatus status = ImagePathStatus::NotFound;
    QString path;
};

// Names of this many characters or more are never drawn.
constexpr int kMaxImageNameLength = 512;

// Resolves `name` by the rules above.
ResolvedImagePath resolveImagePath(const ImageFolders &folders, const QString &name);

// The folder names are looked up in: folder2 while useFolder2 is set.
QString activeImageFolder(const ImageFolders &folders);

// 0 when the folder exists (or is an http(s) URL, which is not checked here);
// 1 for a missing network folder (\\server\...), 2 for any other missing one.
// `message`, when given, receives the text to show for 1 and 2.
int CheckImageDirectory(const QString &folder, QString *message = nullptr);

} // namespace imagepath
