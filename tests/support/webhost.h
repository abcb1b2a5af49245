#pragma once
// What a test needs to run the web host tavrinx7web headless.

#include "tests/support/testpaths.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>

namespace testsupport {

// The built host; empty where it is not built (no Qt WebEngine).
inline QString WebHostPath()
{
    const QString path = ToolPath("/tavrinx7web");
    return QFileInfo(path).isExecutable() ? path : QString();
}

// Offscreen, and the web engine without its sandbox and GPU (test machines
// and containers have neither).
inline QProcessEnvironment WebHostEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                       QStringLiteral("--no-sandbox --disable-gpu"));
    return environment;
}

} // namespace testsupport
