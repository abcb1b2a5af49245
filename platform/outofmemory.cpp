/*
 * Installs a terminate handler that turns an uncaught std::bad_alloc into one line on standard
 * error and exit code 1, and passes other terminations to the earlier handler, then to abort. The
 * line is built at installation, so that the handler need not allocate.
 */
#include "platform/outofmemory.h"

#include <exception>
#include <new>

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

char g_line[128] = "out of memory\n";
std::terminate_handler g_previous = nullptr;

// Runs with no memory to spare: writes a prepared line, allocates nothing.
[[noreturn]] void onTerminate()
{
    bool outOfMemory = false;
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc &) {
            outOfMemory = true;
        } catch (...) {
        }
    }
    if (outOfMemory) {
        const ssize_t written = ::write(STDERR_FILENO, g_line, std::strlen(g_line));
        (void)written;
        ::_exit(1);
    }
    if (g_previous)
        g_previous();
    std::abort();
}

} // namespace

void ExitOnOutOfMemory(const char *program)
{
    const char *suffix = ": out of memory\n";
    // Strictly less leaves room for the closing zero: names up to 111 characters fit, longer ones
    // keep the default line.
    if (std::strlen(program) + std::strlen(suffix) < sizeof g_line) {
        std::strcpy(g_line, program);
        std::strcat(g_line, suffix);
    }
    const std::terminate_handler previous = std::set_terminate(&onTerminate);
    // On a second call the previous handler is onTerminate itself; storing it would make it call
    // itself endlessly.
    if (previous != &onTerminate)
        g_previous = previous;
}

} // namespace platform
