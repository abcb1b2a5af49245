#include "tests/control/web/lookupwatch.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <utility>

// The definitions below repeat the C library's declarations exactly (those
// the library marks as throwing nothing are noexcept here too).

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

#define WATCH_PATH_CALL(ret, name, params, args, path, ...)                     \
    extern "C" ret name params __VA_ARGS__                                      \
    {                                                                           \
        static const auto real = next<ret(*) params>(#name);                    \
        note(path);                                                             \
        return real args;                                                       \
    }

WATCH_PATH_CALL(int, stat, (const char *p, struct stat *b), (p, b), p, noexcept)
WATCH_PATH_CALL(int, stat64, (const char *p, struct stat64 *b), (p, b), p, noexcept)
WATCH_PATH_CALL(int, lstat, (const char *p, struct stat *b), (p, b), p, noexcept)
WATCH_PATH_CALL(int, lstat64, (const char *p, struct stat64 *b), (p, b), p, noexcept)
WATCH_PATH_CALL(int, fstatat, (int d, const char *p, struct stat *b, int f), (d, p, b, f), p,
                noexcept)
WATCH_PATH_CALL(int, fstatat64, (int d, const char *p, struct stat64 *b, int f), (d, p, b, f), p,
                noexcept)
WATCH_PATH_CALL(int, statx, (int d, const char *p, int f, unsigned m, struct statx *b),
                (d, p, f, m, b), p, noexcept)
WATCH_PATH_CALL(int, access, (const char *p, int m), (p, m), p, noexcept)
WATCH_PATH_CALL(int, euidaccess, (const char *p, int m), (p, m), p, noexcept)
WATCH_PATH_CALL(int, faccessat, (int d, const char *p, int m, int f), (d, p, m, f), p, noexcept)
WATCH_PATH_CALL(ssize_t, readlink, (const char *p, char *b, size_t n), (p, b, n), p, noexcept)
WATCH_PATH_CALL(ssize_t, readlinkat, (int d, const char *p, char *b, size_t n), (d, p, b, n), p,
                noexcept)
WATCH_PATH_CALL(char *, realpath, (const char *p, char *r), (p, r), p, noexcept)
WATCH_PATH_CALL(char *, canonicalize_file_name, (const char *p), (p), p, noexcept)
WATCH_PATH_CALL(DIR *, opendir, (const char *p), (p), p)

// open and its relatives take a mode only when they may make a file.
#define WATCH_OPEN_CALL(name, params, args, ...)                                \
    extern "C" int name params                                                  \
    {                                                                           \
        static const auto real = next<int (*)(__VA_ARGS__, ...)>(#name);        \
        mode_t mode = 0;                                                        \
        if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {            \
            va_list list;                                                       \
            va_start(list, flags);                                              \
            mode = va_arg(list, mode_t);                                        \
            va_end(list);                                                       \
        }                                                                       \
        note(path);                                                             \
        return real args;                                                       \
    }

WATCH_OPEN_CALL(open, (const char *path, int flags, ...), (path, flags, mode),
                const char *, int)
WATCH_OPEN_CALL(open64, (const char *path, int flags, ...), (path, flags, mode),
                const char *, int)
WATCH_OPEN_CALL(openat, (int dir, const char *path, int flags, ...), (dir, path, flags, mode),
                int, const char *, int)
WATCH_OPEN_CALL(openat64, (int dir, const char *path, int flags, ...), (dir, path, flags, mode),
                int, const char *, int)
