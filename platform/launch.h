#pragma once
// Starting other programs and opening files with the desktop's handler.
// A program gets its arguments as a list, never a command line a shell
// would read.

#include <QString>
#include <QStringList>

namespace platform {

// Starts the program detached; false when it could not be started.
bool startProgram(const QString &program, const QStringList &arguments,
                  const QString &workingFolder);

// Opens a file with the desktop's default handler for its type.
bool openWithDefaultHandler(const QString &path);

} // namespace platform
