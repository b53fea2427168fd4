// Importing large text DXF drawings (the mixed drawing of
// scripts/make-mixed-dxf.py and the VERTEX-heavy one of
// scripts/make-large-dxf.py) into a scene through the filter host and the
// DXF filter module, beside the reading library's read alone of the same
// file with the filter's object mask (what is left is the conversion's
// own cost), and beside GDAL's DXF driver (`ogrinfo -ro -al -so -noextent`,
// Debian's gdal-bin; without -noextent it would read the file twice).
// Each runs in a process of its own, so that wall time and peak resident
// memory are each one's own; each comparison runs in pairs, alternately.
//   dorsen_bench <mixed.dxf> <vertex-heavy.dxf>
// Goal: the whole import within 1.5 times the library's read.
#include "dxf_import_mask.h"
#include "filter_bench.h"
#include "pemdra_document.h"

namespace {

constexpr int Pairs = 5;

bool Compare(const std::string& module, const char* path) {
    const double megabytes = FileMegabytes(path);
    if (megabytes <= 0) {
        std::fprintf(stderr, "dorsen_bench: cannot open %s\n", path);
        return false;
    }
    std::printf("file: %s, %.0f MB\n", path, megabytes);
    const auto import = [&] { return InChild([&] { return ImportThroughHost(module, path); }); };
    const PairedRuns read = RunPairs(Pairs, import, [path] {
        return InChild([path] {
            PemdraAPI document;
            return document.OpenDxf(path, DxfImportMask) == 1 ? 0 : 1;
        });
    });
    const PairedRuns gdal = RunPairs(Pairs, import, [path] {
        return Command({"ogrinfo", "-ro", "-al", "-so", "-noextent", path});
    });
    std::printf(
        "  (the import reads the drawing as the library's read alone does, then converts it into the "
        "scene; GDAL turns every entity into a feature with its geometry and keeps none, the import keeps "
        "the drawing while it builds the scene)\n");
    std::printf("  (median of %d pairs for each comparison, each side's highest peak)\n", Pairs);
    PrintLoad();
    Print("Dorsen through the host", read.ours, megabytes);
    Print("Pemdra OpenDxf alone", read.peer, megabytes);
    Print("GDAL ogrinfo -noextent", gdal.peer, megabytes);
    if (read.ratio > 0) {
        std::printf("  time import / library's read: %.2f (goal 1.5 at most; median of the pairs' ratios)\n",
                    1 / read.ratio);
        std::printf("  processor time import / library's read: %.2f (user + system; median of the pairs' ratios)\n",
                    1 / read.processorRatio);
    }
    if (gdal.ratio > 0) {
        std::printf("  speed import / GDAL: %.2f (median of the pairs' ratios)\n", gdal.ratio);
        std::printf("  processor-time speed import / GDAL: %.2f (user + system; median of the pairs' ratios)\n",
                    gdal.processorRatio);
    }
    // What the import holds beyond the drawing the library read: the
    // scene it builds while the drawing is still held.
    if (read.ours.ok && read.peer.ok)
        std::printf("  peak import: %.0f MB, %.0f MB above the library's read (%.2f x the file)\n",
                    read.ours.peakMegabytes, read.ours.peakMegabytes - read.peer.peakMegabytes,
                    (read.ours.peakMegabytes - read.peer.peakMegabytes) / megabytes);
    return read.ours.ok && read.peer.ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dorsen_bench <mixed.dxf> <vertex-heavy.dxf>\n");
        return 2;
    }
    const std::string module = ModuleLibrary::ProgramDirectory() + "Dorsen" + ModuleLibrary::Suffix();
    bool ok = Compare(module, argv[1]);
    ok = Compare(module, argv[2]) && ok;
    return ok ? 0 : 1;
}
