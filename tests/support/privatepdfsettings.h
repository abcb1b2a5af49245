#pragma once
// The user's PDF settings of one test: a settings folder of its own for the
// test's life, the PDF group emptied at both ends (the settings store keeps
// the folder it found first, so the group itself must go), and the folder
// the process had put back at the end.

#include "platform/settings.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace testsupport {

class PrivatePdfSettings
{
public:
    PrivatePdfSettings()
        : m_before(qgetenv("XDG_CONFIG_HOME")),
          m_hadBefore(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder.path()));
        platform::openUserSettings()->remove(QStringLiteral("Tavrin/PDF"));
    }
    ~PrivatePdfSettings()
    {
        platform::openUserSettings()->remove(QStringLiteral("Tavrin/PDF"));
        if (m_hadBefore)
            qputenv("XDG_CONFIG_HOME", m_before);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    PrivatePdfSettings(const PrivatePdfSettings &) = delete;
    PrivatePdfSettings &operator=(const PrivatePdfSettings &) = delete;

private:
    QTemporaryDir m_folder;
    QByteArray m_before;
    bool m_hadBefore = false;
};

} // namespace testsupport
