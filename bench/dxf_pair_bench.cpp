// Reading the pairs of a large text DXF (about 150 MB, made by
// scripts/make-large-dxf.py from a corpus file) through DxfFile, in pairs
// per second and MB/s, and the peak memory of one read (in a process of
// its own) against the file's size. Beside it the floor: `wc -l` counting
// the lines of the same file, which reads every byte and looks only for
// line ends.
//   dxf_pair_bench <file.dxf>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_clock.h"
#include "child_run.h"
#include "dxf_file.h"

namespace {

constexpr int Repeats = 3;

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
    FILE* probe = std::fopen(path, "rb");
    if (!probe) {
        std::fprintf(stderr, "dxf_pair_bench: cannot open %s\n", path);
        return 1;
    }
    std::fseek(probe, 0, SEEK_END);
    const double megabytes = double(std::ftell(probe)) / 1e6;
    std::fclose(probe);

    long pairs = 0;
    const double read = BestSeconds(Repeats, [&] { pairs = ReadAllPairs(path); });
    if (pairs <= 0) {
        std::fprintf(stderr, "dxf_pair_bench: no pairs read from %s\n", path);
        return 1;
    }
    const std::string count = "wc -l < '" + std::string(path) + "' > /dev/null";
    int status = 0;
    const double floor = BestSeconds(Repeats, [&] { status = std::system(count.c_str()); });
    if (status != 0) {
        std::fprintf(stderr, "dxf_pair_bench: wc -l failed\n");
        return 1;
    }
    std::printf("file: %s, %.0f MB, %ld pairs\n", path, megabytes, pairs);
    std::printf("DxfFile pairs:  %.3f s  %.1f M pairs/s  %.0f MB/s\n", read, pairs / read / 1e6, megabytes / read);
    std::printf("wc -l (floor):  %.3f s  %.0f MB/s\n", floor, megabytes / floor);
    std::printf("ratio pairs / wc -l: %.2f\n", read / floor);
    const Run once = InChild([path] { return ReadAllPairs(path) > 0 ? 0 : 1; });
    if (once.ok)
        std::printf("DxfFile peak:   %.0f MB, %.2f x the file\n", once.peakMegabytes, once.peakMegabytes / megabytes);
    return 0;
}
