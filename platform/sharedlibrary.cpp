#include "platform/sharedlibrary.h"

#include <QFileInfo>

#include <vector>

#include <dlfcn.h>
#include <link.h>

namespace platform {

namespace {

// The file of the object holding this code: a library of ours, or the
// program our objects are linked into.
QByteArray thisObjectFile()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&OpenOwnModule), &info) || !info.dli_fname)
        return {};
    return QByteArray(info.dli_fname);
}

// The directories the loader searches for this object (its run path among
// them). A sanitizer's runtime makes dlopen calls of its own, so the loader
// may not see this object as the caller; the same search is then made by hand.
std::vector<QByteArray> searchPathsOf(const QByteArray &objectFile)
{
    std::vector<QByteArray> out;
    // Linked into a program, this object is the program itself, which the
    // loader does not find again by its path.
    void *self = objectFile.isEmpty() ? nullptr
                                      : dlopen(objectFile.constData(), RTLD_LAZY | RTLD_NOLOAD);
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

void *OpenOwnModule(const char *fileName, const char *entry, QString *error)
{
    // Opened from here, not through OpenSharedLibrary's search alone: the
    // loader searches the run path of the object that calls dlopen.
    void *handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const QByteArray self = thisObjectFile();
        std::vector<QByteArray> folders = searchPathsOf(self);
        if (!self.isEmpty())
            folders.push_back(QFile::encodeName(QFileInfo(QFile::decodeName(self)).absolutePath()));
        for (const QByteArray &folder : folders) {
            handle = dlopen((folder + '/' + fileName).constData(), RTLD_NOW | RTLD_LOCAL);
            if (handle)
                break;
        }
    }
    void *address = handle ? dlsym(handle, entry) : nullptr;
    if (!address && error) {
        const char *why = dlerror();
        *error = QStringLiteral("Could not load %1: %2")
                     .arg(QString::fromUtf8(fileName),
                          why ? QString::fromUtf8(why).section(u'\n', 0, 0)
                              : QStringLiteral("not found"));
    }
    return address;
}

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
