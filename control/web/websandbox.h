#pragma once
// The web engine will not start its sandbox for the root user (as in a
// container), and says so only in a log line of its own before the program
// ends. The web host asks here first and tells the user what to do.

#include <QProcessEnvironment>
#include <QString>

// Empty when the web engine can start: not root, or its sandbox switched off
// (QTWEBENGINE_DISABLE_SANDBOX set, or --no-sandbox among
// QTWEBENGINE_CHROMIUM_FLAGS). Otherwise one line saying what to do.
QString WebEngineSandboxProblem(bool runningAsRoot, const QProcessEnvironment &environment);
