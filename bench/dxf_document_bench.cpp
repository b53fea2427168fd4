// Opening large DXF drawings as documents through PemdraAPI::OpenDxf, in
// MB/s and peak memory, beside two other readers of the same files:
// GDAL's DXF driver (`ogrinfo -ro -al -so -noextent`, Debian's gdal-bin:
// the summary of every layer without the extent, which would read the
// file a second time) and ezdxf (Debian's python3-ezdxf, `ezdxf.readfile`).
// The drawings: a mixed R2000 drawing (lines, 3D faces, polylines with
// bulges, polyface meshes, texts and inserts over 51 layers, made by
// scripts/make-mixed-dxf.py), a drawing made of copies of one corpus
// file, nearly all VERTEX records (scripts/make-large-dxf.py), and that
// one's binary form (scripts/make-binary-dxf.py). Each reader runs in a
// process of its own, so that its peak resident memory is its own; ours
// and GDAL's run in pairs, alternately (child_run.h); ezdxf, which takes
// minutes, once on the two smaller files.
//   dxf_document_bench <mixed.dxf> <vertex-heavy.dxf> <vertex-heavy-binary.dxf>
// Goals: twice GDAL's speed on the mixed drawing, four times on the
// VERTEX-heavy one (GDAL's driver cannot open the binary form).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "child_run.h"
#include "pemdra_document.h"

namespace {

constexpr int Pairs = 5;

// What GDAL does that our read does not, and the reverse.
constexpr const char* Difference =
    "GDAL turns every entity into a feature with its geometry, an insert's block placed as geometry, and keeps "
    "none; Pemdra keeps every record of the drawing and links them to their tables, blocks and owners";

struct Drawing {
    const char* path;
    double goal;  // against GDAL; 0: GDAL's driver reads no binary DXF
    bool ezdxf;
};

Run ReadWithPemdra(const char* path) {
    return InChild([path] {
        PemdraAPI document;
        return document.OpenDxf(path, ~DxfObjectMask(0)) == 1 ? 0 : 1;
    });
}

// Our read alone, for a file no peer pairs with: the median time of the
// runs, their highest peak.
Run ReadAlone(const char* path) {
    std::vector<double> seconds, user, system;
    Run alone;
    alone.ok = true;
    for (int i = 0; i < Pairs; ++i) {
        const Run run = ReadWithPemdra(path);
        alone.ok = alone.ok && run.ok;
        alone.peakMegabytes = std::max(alone.peakMegabytes, run.peakMegabytes);
        seconds.push_back(run.seconds);
        user.push_back(run.userSeconds);
        system.push_back(run.systemSeconds);
    }
    alone.seconds = Median(seconds);
    alone.userSeconds = Median(user);
    alone.systemSeconds = Median(system);
    return alone;
}

// False when our read failed.
bool Compare(const Drawing& drawing) {
    const char* path = drawing.path;
    const double megabytes = FileMegabytes(path);
    if (megabytes <= 0) {
        std::fprintf(stderr, "dxf_document_bench: cannot open %s\n", path);
        return false;
    }
    std::printf("file: %s, %.0f MB\n", path, megabytes);
    Run ours;
    if (drawing.goal > 0) {
        std::printf("  (%s)\n", Difference);
        const PairedRuns pairs = RunPairs(
            Pairs, [path] { return ReadWithPemdra(path); },
            [path] {
                return Command({"ogrinfo", "-ro", "-al", "-so", "-noextent", path});
            });
        ours = pairs.ours;
        std::printf("  (Pemdra and GDAL: median of %d pairs, each side's highest peak)\n", Pairs);
        PrintLoad();
        Print("Pemdra OpenDxf", ours, megabytes);
        Print("GDAL ogrinfo -noextent", pairs.peer, megabytes);
        if (pairs.ratio > 0) {
            std::printf("  speed Pemdra / GDAL: %.2f (goal %g; median of the pairs' ratios)\n", pairs.ratio,
                        drawing.goal);
            std::printf("  processor-time speed Pemdra / GDAL: %.2f (user + system; median of the pairs' ratios)\n",
                        pairs.processorRatio);
        }
    } else {
        ours = ReadAlone(path);
        std::printf("  (GDAL's DXF driver reads no binary DXF: Pemdra alone, median of %d runs)\n", Pairs);
        PrintLoad();
        Print("Pemdra OpenDxf", ours, megabytes);
    }
    if (drawing.ezdxf) {
        const Run ezdxf = Command({"/usr/bin/python3", "-c", "import ezdxf, sys; ezdxf.readfile(sys.argv[1])", path});
        Print("ezdxf readfile", ezdxf, megabytes);
        if (ours.ok && ezdxf.ok) std::printf("  speed Pemdra / ezdxf: %.2f\n", ezdxf.seconds / ours.seconds);
    }
    if (ours.ok) std::printf("  peak Pemdra / file size: %.2f\n", ours.peakMegabytes / megabytes);
    return ours.ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: dxf_document_bench <mixed.dxf> <vertex-heavy.dxf> <vertex-heavy-binary.dxf>\n");
        return 2;
    }
    const Drawing drawings[] = {{argv[1], 2, false}, {argv[2], 4, true}, {argv[3], 0, true}};
    bool ok = true;
    for (const Drawing& drawing : drawings) ok = Compare(drawing) && ok;
    return ok ? 0 : 1;
}
