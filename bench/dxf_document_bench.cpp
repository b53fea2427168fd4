// Opening a large DXF as a document (about 150 MB of text, made by
// scripts/make-large-dxf.py from a corpus file, and its binary form made
// by scripts/make-binary-dxf.py) through PemdraAPI::OpenDxf, in MB/s and
// peak memory, beside two other readers of the same files: GDAL's DXF
// driver (`ogrinfo -ro -al -so -noextent`, Debian's gdal-bin: the summary
// of every layer without the extent, which would read the file a second
// time) and ezdxf (Debian's python3-ezdxf, `ezdxf.readfile`). Each reader
// runs in a process of its own, so that its peak resident memory is its
// own; ours and GDAL's run in pairs, alternately (child_run.h), ezdxf,
// which takes minutes, once.
//   dxf_document_bench <text.dxf> <binary.dxf>
// Goals: four times GDAL's speed, a peak within twice the file's size.
#include <cstdio>
#include <string>
#include <vector>

#include "child_run.h"
#include "pemdra_document.h"

namespace {

constexpr int Pairs = 3;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dxf_document_bench <text.dxf> <binary.dxf>\n");
        return 2;
    }
    int status = 0;
    for (const char* path : {argv[1], argv[2]}) {
        const double megabytes = FileMegabytes(path);
        if (megabytes <= 0) {
            std::fprintf(stderr, "dxf_document_bench: cannot open %s\n", path);
            return 1;
        }
        std::printf("file: %s, %.0f MB\n", path, megabytes);
        const PairedRuns pairs = RunPairs(
            Pairs,
            [path] {
                return InChild([path] {
                    PemdraAPI document;
                    return document.OpenDxf(path, ~DxfObjectMask(0)) == 1 ? 0 : 1;
                });
            },
            [path] {
                return Command({"ogrinfo", "-ro", "-al", "-so", "-noextent", path});
            });
        const Run& ours = pairs.ours;
        const Run ezdxf = Command({"/usr/bin/python3", "-c", "import ezdxf, sys; ezdxf.readfile(sys.argv[1])", path});
        std::printf("  (Pemdra and GDAL: median of %d pairs, each side's highest peak)\n", Pairs);
        Print("Pemdra OpenDxf", ours, megabytes);
        Print("GDAL ogrinfo -noextent", pairs.peer, megabytes);
        Print("ezdxf readfile", ezdxf, megabytes);
        if (!ours.ok) status = 1;
        if (pairs.ratio > 0)
            std::printf("  speed Pemdra / GDAL: %.2f (goal 4; median of the pairs' ratios)\n", pairs.ratio);
        if (ours.ok && ezdxf.ok) std::printf("  speed Pemdra / ezdxf: %.2f\n", ezdxf.seconds / ours.seconds);
        if (ours.ok) std::printf("  peak Pemdra / file size: %.2f (goal 2)\n", ours.peakMegabytes / megabytes);
    }
    return status;
}
