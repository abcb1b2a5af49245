#include "tests/control/web/lookupwatch.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <utility>

// No system header that declares the watched functions is included here:
// the definitions below take their parameters as the C library does, with
// the structures as plain pointers.

namespace {

std::atomic<bool> g_watching{false};
std::mutex g_mutex;
std::string g_marker;
std::vector<std::string> g_seen;

void note(const char *path)
{
    if (!g_watching.load(std::memory_order_relaxed) || !path)
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_marker.empty() && std::strstr(path, g_marker.c_str()))
        g_seen.emplace_back(path);
}

template <typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The mode argument of open: present when a file may be made.
constexpr int kCreate = 0100;         // O_CREAT
constexpr int kTempFile = 020200000;  // O_TMPFILE

} // namespace

namespace lookupwatch {

void Start(const std::string &marker)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_marker = marker;
    g_seen.clear();
    g_watching = true;
}

std::vector<std::string> Stop()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_watching = false;
    return std::exchange(g_seen, {});
}

} // namespace lookupwatch

#define WATCH_PATH_CALL(ret, name, params, args, path)                          \
    extern "C" ret name params                                                  \
    {                                                                           \
        static const auto real = next<ret(*) params>(#name);                    \
        note(path);                                                             \
        return real args;                                                       \
    }

WATCH_PATH_CALL(int, stat, (const char *p, void *b), (p, b), p)
WATCH_PATH_CALL(int, stat64, (const char *p, void *b), (p, b), p)
WATCH_PATH_CALL(int, lstat, (const char *p, void *b), (p, b), p)
WATCH_PATH_CALL(int, lstat64, (const char *p, void *b), (p, b), p)
WATCH_PATH_CALL(int, fstatat, (int d, const char *p, void *b, int f), (d, p, b, f), p)
WATCH_PATH_CALL(int, fstatat64, (int d, const char *p, void *b, int f), (d, p, b, f), p)
WATCH_PATH_CALL(int, statx, (int d, const char *p, int f, unsigned m, void *b), (d, p, f, m, b), p)
WATCH_PATH_CALL(int, access, (const char *p, int m), (p, m), p)
WATCH_PATH_CALL(int, euidaccess, (const char *p, int m), (p, m), p)
WATCH_PATH_CALL(int, faccessat, (int d, const char *p, int m, int f), (d, p, m, f), p)
WATCH_PATH_CALL(long, readlink, (const char *p, char *b, unsigned long n), (p, b, n), p)
WATCH_PATH_CALL(long, readlinkat, (int d, const char *p, char *b, unsigned long n), (d, p, b, n), p)
WATCH_PATH_CALL(char *, realpath, (const char *p, char *r), (p, r), p)
WATCH_PATH_CALL(char *, canonicalize_file_name, (const char *p), (p), p)
WATCH_PATH_CALL(void *, opendir, (const char *p), (p), p)

#define WATCH_OPEN_CALL(name, params, args, pathArg)                            \
    extern "C" int name params                                                  \
    {                                                                           \
        static const auto real = next<int (*)(WATCH_OPEN_REAL_##name)>(#name); \
        unsigned mode = 0;                                                      \
        if ((flags & kCreate) || (flags & kTempFile) == kTempFile) {            \
            va_list list;                                                       \
            va_start(list, flags);                                              \
            mode = va_arg(list, unsigned);                                      \
            va_end(list);                                                       \
        }                                                                       \
        note(pathArg);                                                          \
        return real args;                                                       \
    }

#define WATCH_OPEN_REAL_open const char *, int, ...
#define WATCH_OPEN_REAL_open64 const char *, int, ...
#define WATCH_OPEN_REAL_openat int, const char *, int, ...
#define WATCH_OPEN_REAL_openat64 int, const char *, int, ...

WATCH_OPEN_CALL(open, (const char *path, int flags, ...), (path, flags, mode), path)
WATCH_OPEN_CALL(open64, (const char *path, int flags, ...), (path, flags, mode), path)
WATCH_OPEN_CALL(openat, (int dir, const char *path, int flags, ...), (dir, path, flags, mode), path)
WATCH_OPEN_CALL(openat64, (int dir, const char *path, int flags, ...), (dir, path, flags, mode),
                path)
