#include "output/print/qtprintsupport.h"

#include <QtGlobal>

#include <dlfcn.h>
#include <link.h>

#include <vector>

namespace {

// The directories the loader searches for this object (its run path among
// them). A sanitizer's runtime makes dlopen calls of its own, so the
// loader may not see this object as the caller; the same search is then
// made by hand.
std::vector<QByteArray> searchPathsOfThisObject()
{
    std::vector<QByteArray> out;
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&QtPrint), &info) || !info.dli_fname)
        return out;
    // Linked into a program, this object is the program itself, which the
    // loader does not find again by its path.
    void *self = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!self)
        self = dlopen(nullptr, RTLD_LAZY);
    if (!self)
        return out;
    Dl_serinfo size{};
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size > 0) {
        std::vector<char> buffer(size.dls_size);
        auto *paths = reinterpret_cast<Dl_serinfo *>(buffer.data());
        paths->dls_size = size.dls_size;
        paths->dls_cnt = size.dls_cnt;
        if (dlinfo(self, RTLD_DI_SERINFOSIZE, paths) == 0
            && dlinfo(self, RTLD_DI_SERINFO, paths) == 0) {
            for (unsigned i = 0; i < paths->dls_cnt; ++i)
                out.emplace_back(paths->dls_serpath[i].dls_name);
        }
    }
    dlclose(self);
    return out;
}

} // namespace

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
        if (!handle) {
            for (const QByteArray &folder : searchPathsOfThisObject()) {
                handle = dlopen((folder + '/' + name).constData(), RTLD_NOW | RTLD_LOCAL);
                if (handle)
                    break;
            }
        }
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
