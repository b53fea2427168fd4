// What the document benchmarks share: a piece of work run in a child
// process, so that its wall time, processor time and peak resident memory
// are its own; a command run the same way; pairs of such runs, ours beside
// a peer's; a file's size; and one line of figures. Wall time on a busy
// machine stretches with the load, and not equally for both sides (page
// faults and other work in the kernel suffer more than plain computing):
// the processor time, user and system, is printed beside it and its ratio
// too, which the load moves far less.
#pragma once

#include <algorithm>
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
    double userSeconds = 0, systemSeconds = 0;  // processor time in the child
    double peakMegabytes = 0;
    bool ok = false;

    double ProcessorSeconds() const { return userSeconds + systemSeconds; }
};

inline double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// Runs work in a child process; its wall time, processor time and peak
// resident memory.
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
        run.userSeconds = Seconds(usage.ru_utime);
        run.systemSeconds = Seconds(usage.ru_stime);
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

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Runs ours and the peer's side by side: each pair back to back, which of
// the two goes first alternating from pair to pair, so that a machine
// busy for a while weighs on both. The figures: each side's median times
// and highest peak, and the medians of the pairs' ratios (the peer's time
// over ours, wall and processor), which a slow moment in one pair cannot
// move.
struct PairedRuns {
    Run ours, peer;
    double ratio = 0;           // the peer's wall time over ours; 0 when a run failed
    double processorRatio = 0;  // the same of user + system time
};

template <class Ours, class Peer>
PairedRuns RunPairs(int pairs, Ours ours, Peer peer) {
    std::vector<double> oursSeconds, peerSeconds, ratios;
    std::vector<double> oursUser, oursSystem, peerUser, peerSystem, processorRatios;
    PairedRuns result;
    result.ours.ok = result.peer.ok = true;
    for (int i = 0; i < pairs; ++i) {
        Run a, b;
        if (i % 2 == 0) {
            a = ours();
            b = peer();
        } else {
            b = peer();
            a = ours();
        }
        result.ours.ok = result.ours.ok && a.ok;
        result.peer.ok = result.peer.ok && b.ok;
        result.ours.peakMegabytes = std::max(result.ours.peakMegabytes, a.peakMegabytes);
        result.peer.peakMegabytes = std::max(result.peer.peakMegabytes, b.peakMegabytes);
        oursSeconds.push_back(a.seconds);
        peerSeconds.push_back(b.seconds);
        oursUser.push_back(a.userSeconds);
        oursSystem.push_back(a.systemSeconds);
        peerUser.push_back(b.userSeconds);
        peerSystem.push_back(b.systemSeconds);
        if (a.ok && b.ok && a.seconds > 0) ratios.push_back(b.seconds / a.seconds);
        if (a.ok && b.ok && a.ProcessorSeconds() > 0)
            processorRatios.push_back(b.ProcessorSeconds() / a.ProcessorSeconds());
    }
    result.ours.seconds = Median(oursSeconds);
    result.peer.seconds = Median(peerSeconds);
    result.ours.userSeconds = Median(oursUser);
    result.ours.systemSeconds = Median(oursSystem);
    result.peer.userSeconds = Median(peerUser);
    result.peer.systemSeconds = Median(peerSystem);
    if (result.ours.ok && result.peer.ok) {
        result.ratio = Median(ratios);
        result.processorRatio = Median(processorRatios);
    }
    return result;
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
    std::printf("  %-22s %8.2f s  %7.1f MB/s  peak %7.0f MB  (%.2f x the file)  cpu %.2f s user + %.2f s sys\n", reader,
                run.seconds, megabytes / run.seconds, run.peakMegabytes, run.peakMegabytes / megabytes, run.userSeconds,
                run.systemSeconds);
}

// The machine's load average over the last minute, printed beside the
// figures: wall-clock ratios mean little without it.
inline void PrintLoad() {
    double load[3] = {};
    if (getloadavg(load, 3) == 3) std::printf("  (load average %.2f, %.2f, %.2f)\n", load[0], load[1], load[2]);
}
