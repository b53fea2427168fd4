// What the filter benchmarks share: a file imported through the filter
// host and a filter module, beside a peer reader on the same file (`assimp
// info` from Debian's assimp-utils, or a program of our own over a peer's
// library). The two run in pairs, alternately, each in a process of
// its own, so that wall time and peak resident memory are each one's own;
// the median of the pairs' ratios is printed beside its goal.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "child_run.h"
#include "filter_host.h"
#include "layer_list.h"
#include "view_document.h"

// The quicker of two runs, with the lower of their peaks.
inline Run BestRun(const Run& a, const Run& b) {
    if (!a.ok) return b;
    if (!b.ok) return a;
    Run best = a.seconds <= b.seconds ? a : b;
    best.peakMegabytes = a.peakMegabytes < b.peakMegabytes ? a.peakMegabytes : b.peakMegabytes;
    return best;
}

// The file imported into a new scene through the module: 0 on success, as
// a child process's exit status. An import that left part of the file out
// (cut by the memory budget, say) did less than the peer and is no
// success: its line is printed and the run fails. done, when given, then
// looks at the scene while the host still holds it.
inline int ImportThroughHost(const std::string& modulePath, const char* path,
                             const std::function<void(const ViewDocument&)>& done = {}) {
    FilterHost host;
    std::string why;
    if (!host.LoadModule(modulePath.c_str(), &why)) return 1;
    ViewDocument document;
    document.layers = new LayerList();
    ImportRecord record;
    if (host.Import(document, path, record, &why) != 1) return 1;
    if (!record.leftOut.empty()) {
        std::printf("  (the import left part of the file out: %s)\n", record.leftOut.c_str());
        std::fflush(stdout);
        return 1;
    }
    if (done) done(document);
    return 0;
}

// False when the file is missing or the filter failed on it. difference,
// when given, says what one side does that the other does not, so that the
// ratio is read for what it is.
inline bool CompareWithPeer(const char* module, const char* path, double speedGoal, const char* peerName,
                            const std::vector<std::string>& peerCommand, int pairs = 5,
                            const char* difference = nullptr) {
    const double megabytes = FileMegabytes(path);
    if (megabytes <= 0) {
        std::fprintf(stderr, "%s: cannot open %s\n", module, path);
        return false;
    }
    const std::string modulePath = ModuleLibrary::ProgramDirectory() + module + ModuleLibrary::Suffix();
    std::printf("file: %s, %.1f MB\n", path, megabytes);
    if (difference) std::printf("  (%s)\n", difference);
    const PairedRuns runs = RunPairs(
        pairs, [&] { return InChild([&] { return ImportThroughHost(modulePath, path); }); },
        [&] { return Command(peerCommand); });
    const std::string ourName = std::string(module) + " through the host";
    std::printf("  (median of %d pairs, each side's highest peak)\n", pairs);
    PrintLoad();
    Print(ourName.c_str(), runs.ours, megabytes);
    Print(peerName, runs.peer, megabytes);
    if (runs.ratio > 0) {
        std::printf("  speed %s / %s: %.2f (goal %g; median of the pairs' ratios)\n", module, peerName, runs.ratio,
                    speedGoal);
        std::printf("  processor-time speed %s / %s: %.2f (user + system; median of the pairs' ratios)\n", module,
                    peerName, runs.processorRatio);
        std::printf("  peak %s / %s: %.2f (goal 1 at most)\n", module, peerName,
                    runs.ours.peakMegabytes / runs.peer.peakMegabytes);
    }
    return runs.ours.ok;
}

// What `assimp info` does that an import does not, and the reverse.
inline constexpr const char* AssimpDifference =
    "assimp info, without -r, also runs its post-processing steps over what it read; the import also builds the "
    "scene's layers and cleans them";

inline bool CompareWithAssimp(const char* module, const char* path, double speedGoal, int pairs = 5) {
    return CompareWithPeer(module, path, speedGoal, "assimp info", {"assimp", "info", path}, pairs, AssimpDifference);
}
