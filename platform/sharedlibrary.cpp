#include "platform/sharedlibrary.h"

#include <vector>

#include <dlfcn.h>

namespace platform {

QString OpenSharedLibrary(const char *fileName, std::initializer_list<LibraryFunction> functions)
{
    // RTLD_LOCAL keeps the library's names out of later lookups; libraries
    // already loaded (libcups by Qt's print plugin, libpq by its SQL driver)
    // are shared, not loaded twice.
    void *handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *why = dlerror();
        return QStringLiteral("Could not load %1: %2")
            .arg(QString::fromUtf8(fileName),
                 why ? QString::fromUtf8(why).section(u'\n', 0, 0) : QStringLiteral("not found"));
    }
    std::vector<void *> found;
    found.reserve(functions.size());
    for (const LibraryFunction &f : functions) {
        dlerror();
        void *address = dlsym(handle, f.name);
        if (!address) {
            dlclose(handle);
            return QStringLiteral("Could not load %1: it has no function %2")
                .arg(QString::fromUtf8(fileName), QString::fromUtf8(f.name));
        }
        found.push_back(address);
    }
    size_t i = 0;
    for (const LibraryFunction &f : functions)
        *f.slot = found[i++];
    return QString();
}

} // namespace platform
