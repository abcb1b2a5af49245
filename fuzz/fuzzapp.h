#pragma once
// The application a fuzz target's fonts (QGuiApplication) or widgets
// (QApplication) need, made once before the first input; on the offscreen
// platform unless another is asked for, so that no display is needed.

#include <QByteArray>
#include <QtGlobal>

template <typename Application>
void MakeFuzzApplication()
{
    static Application *app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        return new Application(argc, argv);
    }();
    (void)app;
}
