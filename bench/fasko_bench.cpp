// Importing a large 3DS (about 20 MB, a million triangles in 16 tiles, made
// by scripts/make-terrain-3ds.py) through the filter host and the 3DS
// filter module, beside assimp's reader on the same file (`assimp info`,
// Debian's assimp-utils). The two run alternately, each in a process of its
// own, so that wall time and peak resident memory are each one's own; the
// best of the rounds is kept.
//   fasko_bench <terrain.3ds>
// Goals: ten times assimp's speed, a peak no higher than assimp's.
#include <cstdio>
#include <string>

#include "child_run.h"
#include "filter_host.h"
#include "layer_list.h"
#include "view_document.h"

namespace {

constexpr int Rounds = 3;

Run Best(const Run& a, const Run& b) {
    if (!a.ok) return b;
    if (!b.ok) return a;
    Run best = a.seconds <= b.seconds ? a : b;
    best.peakMegabytes = a.peakMegabytes < b.peakMegabytes ? a.peakMegabytes : b.peakMegabytes;
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fasko_bench <terrain.3ds>\n");
        return 2;
    }
    const char* path = argv[1];
    const double megabytes = FileMegabytes(path);
    if (megabytes <= 0) {
        std::fprintf(stderr, "fasko_bench: cannot open %s\n", path);
        return 1;
    }
    const std::string module = ModuleLibrary::ProgramDirectory() + "Fasko" + ModuleLibrary::Suffix();
    std::printf("file: %s, %.1f MB\n", path, megabytes);
    Run ours, assimp;
    for (int round = 0; round < Rounds; ++round) {
        ours = Best(ours, InChild([&] {
                        FilterHost host;
                        std::string why;
                        if (!host.LoadModule(module.c_str(), &why)) return 1;
                        ViewDocument document;
                        document.layers = new LayerList();
                        ImportRecord record;
                        return host.Import(document, path, record, &why) == 1 ? 0 : 1;
                    }));
        assimp = Best(assimp, Command({"assimp", "info", path}));
    }
    Print("Fasko through the host", ours, megabytes);
    Print("assimp info", assimp, megabytes);
    if (ours.ok && assimp.ok) {
        std::printf("  speed Fasko / assimp: %.2f (goal 10)\n", assimp.seconds / ours.seconds);
        std::printf("  peak Fasko / assimp: %.2f (goal 1 at most)\n", ours.peakMegabytes / assimp.peakMegabytes);
    }
    return ours.ok ? 0 : 1;
}
