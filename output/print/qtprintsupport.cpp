#include "output/print/qtprintsupport.h"

#include <QtGlobal>

#include <dlfcn.h>

QtPrintSupport *QtPrint(QString *error)
{
    static QString failure;
    static QtPrintSupport *const support = []() -> QtPrintSupport * {
        // Opened from here, not through platform::OpenSharedLibrary: the
        // loader searches the run path of the object that calls dlopen, and
        // the module sits beside our libraries, where this object's run path
        // (or, linked into a program, the program's) points.
        const char *name = "libnorvale_qtprint.so";
        void *handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        void *entry = handle ? dlsym(handle, kQtPrintEntry) : nullptr;
        if (!entry) {
            const char *why = dlerror();
            failure = QStringLiteral("Could not load %1: %2")
                          .arg(QString::fromUtf8(name),
                               why ? QString::fromUtf8(why).section(u'\n', 0, 0)
                                   : QStringLiteral("not found"));
            qWarning("%s", qPrintable(failure));
            return nullptr;
        }
        return reinterpret_cast<QtPrintSupport *(*)()>(entry)();
    }();
    if (!support && error)
        *error = failure;
    return support;
}
