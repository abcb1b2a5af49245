#pragma once
// Tests that a reader stays within memory run it in a child process whose
// address space is limited to what is mapped now plus a margin, or measure
// this process's resident peak around it.

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>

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

// A "kB" line of /proc/self/status ("VmRSS", "VmHWM"); -1 when missing.
inline long long StatusKb(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    long long value = -1;
    while (status >> name) {
        if (name == field + ":") {
            status >> value;
            return value;
        }
        std::getline(status, name);
    }
    return -1;
}

// Forgets this process's resident peak (VmHWM starts again from VmRSS);
// false where the kernel does not allow it.
inline bool ResetResidentPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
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
