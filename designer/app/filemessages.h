#pragma once
// The designer's own words for a form file that could not be opened or
// saved: Japanese, naming the file, and saying what happened (the file is not
// a form, the folder cannot be written, the disk is full, ...). The engine's
// reason is only a hint; what the file system says now decides.

#include <QString>

struct Diagnostic;

namespace designer {

// Why a form was not saved; an empty text when the user declined the save
// (nothing to report).
QString SaveFailureMessage(const QString &path, const QString &engineReason);
// What the user is told of a form holding content this version does not
// read: once when it opens, and again at every save over its own file.
QString UnreadContentMessage(const QString &path);
// Why a form was not opened.
QString OpenFailureMessage(const QString &path, const QString &engineReason);
// The text the designer shows for an engine diagnostic: the two above for
// the form file's read and write, the engine's own text otherwise.
QString DesignerMessageText(const Diagnostic &diagnostic);

} // namespace designer
