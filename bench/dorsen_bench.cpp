// Importing a large text DXF (about 160 MB, made by scripts/make-large-dxf.py
// from a corpus file) into a scene through the filter host and the DXF
// filter module, beside the reading library's read alone of the same file
// with the filter's object mask (what is left is the conversion's own
// cost), and beside GDAL's DXF driver (`ogrinfo -ro -al -so`, Debian's
// gdal-bin). Each runs in a process of its own, so that wall time and peak
// resident memory are each one's own.
//   dorsen_bench <large.dxf>
// Goals: the whole import within 1.5 times the library's read; its peak
// within twice the file's size.
#include "dxf_import_mask.h"
#include "filter_bench.h"
#include "pemdra_document.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dorsen_bench <large.dxf>\n");
        return 2;
    }
    const char* path = argv[1];
    const double megabytes = FileMegabytes(path);
    if (megabytes <= 0) {
        std::fprintf(stderr, "dorsen_bench: cannot open %s\n", path);
        return 1;
    }
    const std::string module = ModuleLibrary::ProgramDirectory() + "Dorsen" + ModuleLibrary::Suffix();
    std::printf("file: %s, %.0f MB\n", path, megabytes);
    // The import and the library's read in alternating pairs (the median
    // of the pairs' ratios); GDAL, much slower, once beside them.
    const PairedRuns runs = RunPairs(
        5, [&] { return InChild([&] { return ImportThroughHost(module, path); }); },
        [&] {
            return InChild([path] {
                PemdraAPI document;
                return document.OpenDxf(path, DxfImportMask) == 1 ? 0 : 1;
            });
        });
    const Run& ours = runs.ours;
    const Run& read = runs.peer;
    const Run gdal = Command({"ogrinfo", "-ro", "-al", "-so", path});
    std::printf("  (median of 5 pairs, each side's highest peak)\n");
    Print("Dorsen through the host", ours, megabytes);
    Print("Pemdra OpenDxf alone", read, megabytes);
    Print("GDAL ogrinfo -al -so", gdal, megabytes);
    if (runs.ratio > 0)
        std::printf("  time import / library's read: %.2f (goal 1.5 at most; median of the pairs' ratios)\n",
                    1 / runs.ratio);
    if (ours.ok && gdal.ok) std::printf("  speed import / GDAL: %.2f\n", gdal.seconds / ours.seconds);
    if (ours.ok) std::printf("  peak import / file size: %.2f (goal 2 at most)\n", ours.peakMegabytes / megabytes);
    // What the import holds beyond the drawing the library read: the
    // scene it builds while the drawing is still held.
    if (ours.ok && read.ok)
        std::printf("  peak import - peak of the library's read: %.0f MB (%.2f x the file)\n",
                    ours.peakMegabytes - read.peakMegabytes, (ours.peakMegabytes - read.peakMegabytes) / megabytes);
    return ours.ok && read.ok ? 0 : 1;
}
