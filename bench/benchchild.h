#pragma once
// A benchmark's runs as whole processes: the program started as a child, its
// output read, its processor time, wall time and peak resident size taken
// from the kernel when it ends. Start children from a process that has not
// grown yet (before Qt starts): the kernel counts the resident size of the
// process that calls exec into the child's peak.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace benchchild {

struct Run {
    bool ok = false;       // started, and ended with exit status 0
    double wall = 0;       // seconds
    double user = 0;       // seconds of processor time in the program
    double system = 0;     // seconds in the kernel for it
    double peakMiB = 0;    // the largest resident size
    std::string output;    // what it wrote to its standard output
    double cpu() const { return user + system; }
};

// Runs `args` (the program first); its standard error stays the caller's.
inline Run RunChild(const std::vector<std::string> &args)
{
    Run run;
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2];
    if (args.empty() || pipe(pipeFds) != 0)
        return run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return run;
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.user = double(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6;
    run.system = double(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6;
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;  // kB on Linux
    return run;
}

// The median, smallest and largest of some figures.
struct Spread {
    double median = 0, min = 0, max = 0;
};

inline Spread SpreadOf(std::vector<double> values)
{
    Spread s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.min = values.front();
    s.max = values.back();
    return s;
}

// The whole number given as NAME=N on the command line, at least `least`;
// `fallback` when it is not given.
inline int IntArgument(int argc, char **argv, const char *name, int fallback, int least = 1)
{
    const size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '=')
            return std::max(least, std::atoi(argv[i] + length + 1));
    return fallback;
}

// The instructions a callgrind output file counts (its "summary:" or
// "totals:" line); -1 when the file or the line is missing.
inline double CallgrindTotal(const std::string &path)
{
    std::FILE *file = std::fopen(path.c_str(), "r");
    if (!file)
        return -1;
    double total = -1;
    char line[512];
    while (total < 0 && std::fgets(line, sizeof line, file)) {
        for (const char *key : {"summary:", "totals:"})
            if (std::strncmp(line, key, std::strlen(key)) == 0)
                total = std::atof(line + std::strlen(key));
    }
    std::fclose(file);
    return total;
}

} // namespace benchchild
