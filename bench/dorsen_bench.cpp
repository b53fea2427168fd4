// Importing a large text DXF (about 160 MB, made by scripts/make-large-dxf.py
// from a corpus file) into a scene through the filter host and the DXF
// filter module, beside the reading library's read alone of the same file
// with the filter's object mask (what is left is the conversion's own
// cost), and beside GDAL's DXF driver (`ogrinfo -ro -al -so`, Debian's
// gdal-bin). The three run alternately, each in a process of its own, so
// that wall time and peak resident memory are each one's own; the best of
// the rounds is kept.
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
    Run ours, read, gdal;
    for (int round = 0; round < 3; ++round) {
        ours = BestRun(ours, InChild([&] { return ImportThroughHost(module, path); }));
        read = BestRun(read, InChild([path] {
                           PemdraAPI document;
                           return document.OpenDxf(path, DxfImportMask) == 1 ? 0 : 1;
                       }));
        gdal = BestRun(gdal, Command({"ogrinfo", "-ro", "-al", "-so", path}));
    }
    Print("Dorsen through the host", ours, megabytes);
    Print("Pemdra OpenDxf alone", read, megabytes);
    Print("GDAL ogrinfo -al -so", gdal, megabytes);
    if (ours.ok && read.ok)
        std::printf("  time import / library's read: %.2f (goal 1.5 at most)\n", ours.seconds / read.seconds);
    if (ours.ok && gdal.ok) std::printf("  speed import / GDAL: %.2f\n", gdal.seconds / ours.seconds);
    if (ours.ok) std::printf("  peak import / file size: %.2f (goal 2 at most)\n", ours.peakMegabytes / megabytes);
    return ours.ok && read.ok ? 0 : 1;
}
