// Reading the pairs of a large text DXF (about 150 MB, made by
// scripts/make-large-dxf.py from a corpus file) through DxfFile, in MB/s,
// and the peak memory of one read against the file's size. Beside it the
// floor: `wc -l` counting the lines of the same file, which reads every
// byte and looks only for line ends. The two run in pairs, alternately,
// each in a process of its own.
//   dxf_pair_bench <file.dxf>
#include <cstdio>
#include <string>

#include "child_run.h"
#include "dxf_file.h"

namespace {

constexpr int Pairs = 5;

long ReadAllPairs(const char* path) {
    DxfFile file;
    if (!file.Open(path)) return -1;
    DxfPair* pair = nullptr;
    long pairs = 0;
    while (file.GetNextPair(&pair)) ++pairs;
    return pairs;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dxf_pair_bench <file.dxf>   (scripts/make-large-dxf.py makes one)\n");
        return 2;
    }
    const char* path = argv[1];
    const double megabytes = FileMegabytes(path);
    if (megabytes <= 0) {
        std::fprintf(stderr, "dxf_pair_bench: cannot open %s\n", path);
        return 1;
    }
    const PairedRuns runs = RunPairs(
        Pairs, [path] { return InChild([path] { return ReadAllPairs(path) > 0 ? 0 : 1; }); },
        [path] {
            return Command({"wc", "-l", path});
        });
    std::printf("file: %s, %.0f MB\n", path, megabytes);
    std::printf(
        "  (wc -l only looks for line ends; DxfFile also splits each pair into its code and value and "
        "converts the numbers)\n");
    std::printf("  (median of %d pairs, each side's highest peak)\n", Pairs);
    Print("DxfFile pairs", runs.ours, megabytes);
    Print("wc -l (floor)", runs.peer, megabytes);
    if (runs.ratio > 0) std::printf("  time pairs / wc -l: %.2f (median of the pairs' ratios)\n", 1 / runs.ratio);
    return runs.ours.ok && runs.peer.ok ? 0 : 1;
}
