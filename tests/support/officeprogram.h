#pragma once
// Starts the office suite's command-line converter (soffice) the way the
// read-back tests run it: headless, with a profile of its own in a test's
// temporary folder, so that a test neither reads nor changes the user's.

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace testsupport {

// The converter's path, empty when it is not installed.
inline QString OfficeProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// The arguments that come before the conversion's own: a fresh profile at
// `profileDir` and no window. The profile is seeded with the one setting that
// a start without a window never writes itself, the last version the profile
// ran: without it every start counts as the first after an update and runs
// the program's own graphics self-test first (some 60 bitmaps of 4096 pixels
// square), about 13 of the 15 processor seconds a conversion took. The value
// is above any real version, so that a newer program also takes the profile as
// known.
inline QStringList OfficeArguments(const QString &profileDir)
{
    QDir().mkpath(profileDir + QStringLiteral("/user"));
    QFile settings(profileDir + QStringLiteral("/user/registrymodifications.xcu"));
    if (!settings.exists() && settings.open(QIODevice::WriteOnly)) {
        settings.write(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
            "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
            "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" "
            "oor:op=\"fuse\"><value>99.9</value></prop></item>\n"
            "</oor:items>\n");
    }
    return {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileDir).toString(),
            QStringLiteral("--headless")};
}

} // namespace testsupport
