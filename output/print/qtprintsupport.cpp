/*
 * Loads the print module on the first call and keeps the outcome for the process: a failed load is
 * not retried, and later callers get the stored reason.
 */
#include "output/print/qtprintsupport.h"

#include "platform/sharedlibrary.h"

#include <QtGlobal>

QtPrintSupport *QtPrint(QString *error)
{
    static QString failure;
    static QtPrintSupport *const support = []() -> QtPrintSupport * {
        void *entry = platform::OpenOwnModule("libnorvale_qtprint.so", kQtPrintEntry, &failure);
        if (!entry) {
            qWarning("%s", qPrintable(failure));
            return nullptr;
        }
        return reinterpret_cast<QtPrintSupport *(*)()>(entry)();
    }();
    if (!support && error)
        *error = failure;
    return support;
}
