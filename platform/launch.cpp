/*
 * Hands both jobs to Qt: a program is started without waiting for it, and a path becomes a
 * local-file URL before the desktop opens it.
 */
#include "platform/launch.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace platform {

bool startProgram(const QString &program, const QStringList &arguments,
                  const QString &workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

bool openWithDefaultHandler(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace platform
