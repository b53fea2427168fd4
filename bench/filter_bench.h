// What the filter benchmarks share: a file imported through the filter
// host and a filter module, beside `assimp info` on the same file (Debian's
// assimp-utils). The two run alternately, each in a process of its own, so
// that wall time and peak resident memory are each one's own; the best of
// the rounds is kept, and the ratios are printed beside their goals.
#pragma once

#include <cstdio>
#include <string>

#include "child_run.h"
#include "filter_host.h"
#include "layer_list.h"
#include "view_document.h"

inline Run BestRun(const Run& a, const Run& b) {
    if (!a.ok) return b;
    if (!b.ok) return a;
    Run best = a.seconds <= b.seconds ? a : b;
    best.peakMegabytes = a.peakMegabytes < b.peakMegabytes ? a.peakMegabytes : b.peakMegabytes;
    return best;
}

// False when the file is missing or the filter failed on it.
inline bool CompareWithAssimp(const char* module, const char* path, double speedGoal, int rounds = 3) {
    const double megabytes = FileMegabytes(path);
    if (megabytes <= 0) {
        std::fprintf(stderr, "%s: cannot open %s\n", module, path);
        return false;
    }
    const std::string modulePath = ModuleLibrary::ProgramDirectory() + module + ModuleLibrary::Suffix();
    std::printf("file: %s, %.1f MB\n", path, megabytes);
    Run ours, assimp;
    for (int round = 0; round < rounds; ++round) {
        ours = BestRun(ours, InChild([&] {
                           FilterHost host;
                           std::string why;
                           if (!host.LoadModule(modulePath.c_str(), &why)) return 1;
                           ViewDocument document;
                           document.layers = new LayerList();
                           ImportRecord record;
                           return host.Import(document, path, record, &why) == 1 ? 0 : 1;
                       }));
        assimp = BestRun(assimp, Command({"assimp", "info", path}));
    }
    const std::string ourName = std::string(module) + " through the host";
    Print(ourName.c_str(), ours, megabytes);
    Print("assimp info", assimp, megabytes);
    if (ours.ok && assimp.ok) {
        std::printf("  speed %s / assimp: %.2f (goal %g)\n", module, assimp.seconds / ours.seconds, speedGoal);
        std::printf("  peak %s / assimp: %.2f (goal 1 at most)\n", module, ours.peakMegabytes / assimp.peakMegabytes);
    }
    return ours.ok;
}
