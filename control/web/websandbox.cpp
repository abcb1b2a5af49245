/*
 * Decides from the root flag and the given environment alone, without starting the engine.
 */
#include "control/web/websandbox.h"

#include <QRegularExpression>

QString WebEngineSandboxProblem(bool runningAsRoot, const QProcessEnvironment &environment)
{
    // The variable counts by being present, so even a value of 0 passes.
    if (!runningAsRoot || environment.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")))
        return QString();
    const QStringList flags = environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"))
                                  .split(QRegularExpression(QStringLiteral("\\s+")),
                                         Qt::SkipEmptyParts);
    // Compares whole words: a longer flag that merely begins with --no-sandbox does not match.
    if (flags.contains(QStringLiteral("--no-sandbox")))
        return QString();
    return QStringLiteral(
        "the web engine does not run as root with its sandbox: run tavrinx7web as an ordinary "
        "user, or, where no other user shares the machine (a container), set "
        "QTWEBENGINE_DISABLE_SANDBOX=1");
}
