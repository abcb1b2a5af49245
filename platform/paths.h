#pragma once
// The one place that classifies, joins and finds paths. Form and data files
// hold Windows paths: "\" and "/" are both separators when reading; drive
// letters and \\server names cannot be reached here and are "not found".

#include <QByteArray>
#include <QString>

class QFileInfo;

namespace platform {

enum class PathKind {
    Empty,
    HttpUrl,       // http:// or https://, any case
    Absolute,      // begins with "/"
    WindowsOnly,   // C:\..., \\server\... : unreachable here
    Relative,
};

PathKind classifyPath(const QString &path);
bool isHttpUrl(const QString &path);

// "\" becomes "/"; nothing else changes.
QString toSlashes(const QString &path);

// Joins a path found in a file onto the folder it is relative to. URLs and
// absolute paths are returned as they are (with slashes); a Windows-only path
// gives an empty text (not reachable).
QString resolvePath(const QString &baseFolder, const QString &path);

// The existing file for the path: the exact name when it exists, else the
// first entry of its folder whose name matches ignoring case (each folder of
// the path is matched the same way). Returns an empty text when none exists.
QString findFileCaseInsensitive(const QString &path);

// Reads a whole file that the caller takes as input. Only regular files are
// read: a pipe, device or socket may never end (/dev/zero) or block. The
// bytes grow with what was read, never ahead of it from a size, and a file
// longer than maxBytes is refused. False with a one-line reason in *error.
bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes,
                     QString *error = nullptr);

// The reason readRegularFile gives for a path that names something other
// than a regular file, or an empty text when it is one (or does not exist).
// The reason names shownName, or the path when none is given.
QString notRegularFileReason(const QString &path, const QString &shownName = QString());

// Read-only as a file attribute: no one may write it (even where the
// current user, root for one, could), or the current user may not.
bool isReadOnlyFile(const QFileInfo &info);

// Replaces `extension` (with or without its dot) of the path's file name.
QString replaceExtension(const QString &path, const QString &newExtension);

// Per-user folders that replace the fixed folders of the original
// (C:\log_x, C:\Log_Macro, work folders). Created on demand; empty on failure.
QString userDataFolder(const QString &subFolder);

// For programs started without a desktop session (tools, tests, benchmarks):
// when XDG_RUNTIME_DIR is not set, points it at a private folder of this
// user in the temporary folder (made with mode 0700), so that Qt finds the
// folder it needs without a warning on every run. A folder that exists but
// is not private to this user is not used (Qt then says so itself).
void ensureRuntimeFolder();

// The user's trash folder by the freedesktop rule: $XDG_DATA_HOME/Trash, or
// $HOME/.local/share/Trash when XDG_DATA_HOME is unset, empty or relative.
QString userTrashFolder();
// Moves a file or folder into the user's trash (made when missing, with the
// ".trashinfo" record the desktop restores it by); a name already trashed
// gets a number. True on success; on failure the file stays where it was.
bool moveToTrash(const QString &path);

} // namespace platform
