// What the document benchmarks share: a piece of work run in a child
// process, so that its wall time and peak resident memory are its own; a
// command run the same way; a file's size; and one line of figures.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct Run {
    double seconds = 0;
    double peakMegabytes = 0;
    bool ok = false;
};

// Runs work in a child process; its wall time and peak resident memory.
template <class Work>
Run InChild(Work work) {
    std::fflush(stdout);  // the child must not print what the parent has buffered
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) _exit(work());
    int status = 0;
    rusage usage{};
    Run run;
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return run;
}

inline Run Command(std::vector<std::string> args) {
    return InChild([&] {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
        if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
        execvp(argv[0], argv.data());
        return 127;
    });
}

inline double FileMegabytes(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    std::fseek(f, 0, SEEK_END);
    const double mb = double(std::ftell(f)) / 1e6;
    std::fclose(f);
    return mb;
}

inline void Print(const char* reader, const Run& run, double megabytes) {
    if (!run.ok) {
        std::printf("  %-22s failed or missing\n", reader);
        return;
    }
    std::printf("  %-22s %8.2f s  %7.1f MB/s  peak %7.0f MB  (%.2f x the file)\n", reader, run.seconds,
                megabytes / run.seconds, run.peakMegabytes, run.peakMegabytes / megabytes);
}
