#pragma once
// Tests that a reader stays within memory run it in a child process whose
// address space is limited to what is mapped now plus a margin.

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace testsupport {

// The address space this process has mapped, in bytes.
inline long long MappedBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    statm >> pages;
    return pages * ::sysconf(_SC_PAGESIZE);
}

// Limits this process's address space to what it maps now plus `margin`
// bytes (call it in the child of EXPECT_EXIT).
inline void LimitAddressSpace(long long margin)
{
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = rlim_t(MappedBytes() + margin);
    ::setrlimit(RLIMIT_AS, &limit);
}

// AddressSanitizer reserves address space of its own: a limit would stop it.
inline bool UnderAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

} // namespace testsupport
