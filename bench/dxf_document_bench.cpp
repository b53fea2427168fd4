// Opening a large DXF as a document (about 150 MB of text, made by
// scripts/make-large-dxf.py from a corpus file, and its binary form made
// by scripts/make-binary-dxf.py) through PemdraAPI::OpenDxf, in MB/s and
// peak memory, beside two other readers of the same files: GDAL's DXF
// driver (`ogrinfo -ro -al -so`, Debian's gdal-bin) and ezdxf (Debian's
// python3-ezdxf, `ezdxf.readfile`). Each reader runs in a process of its
// own, so that its peak resident memory is its own.
//   dxf_document_bench <text.dxf> <binary.dxf>
// Goals: four times GDAL's speed, a peak within twice the file's size.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "pemdra_document.h"

namespace {

struct Run {
    double seconds = 0;
    double peakMegabytes = 0;
    bool ok = false;
};

// Runs work in a child process; its wall time and peak resident memory.
template <class Work>
Run InChild(Work work) {
    std::fflush(stdout);  // the child must not print what the parent has buffered
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) _exit(work());
    int status = 0;
    rusage usage{};
    Run run;
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return run;
}

Run Command(std::vector<std::string> args) {
    return InChild([&] {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
        if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
        execvp(argv[0], argv.data());
        return 127;
    });
}

double FileMegabytes(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    std::fseek(f, 0, SEEK_END);
    const double mb = double(std::ftell(f)) / 1e6;
    std::fclose(f);
    return mb;
}

void Print(const char* reader, const Run& run, double megabytes) {
    if (!run.ok) {
        std::printf("  %-22s failed or missing\n", reader);
        return;
    }
    std::printf("  %-22s %8.2f s  %7.1f MB/s  peak %7.0f MB  (%.2f x the file)\n", reader, run.seconds,
                megabytes / run.seconds, run.peakMegabytes, run.peakMegabytes / megabytes);
}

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
        const Run ours = InChild([path] {
            PemdraAPI document;
            return document.OpenDxf(path, ~DxfObjectMask(0)) == 1 ? 0 : 1;
        });
        const Run gdal = Command({"ogrinfo", "-ro", "-al", "-so", path});
        const Run ezdxf = Command({"/usr/bin/python3", "-c", "import ezdxf, sys; ezdxf.readfile(sys.argv[1])", path});
        Print("Pemdra OpenDxf", ours, megabytes);
        Print("GDAL ogrinfo -al -so", gdal, megabytes);
        Print("ezdxf readfile", ezdxf, megabytes);
        if (!ours.ok) status = 1;
        if (ours.ok && gdal.ok) std::printf("  speed Pemdra / GDAL: %.2f (goal 4)\n", gdal.seconds / ours.seconds);
        if (ours.ok && ezdxf.ok) std::printf("  speed Pemdra / ezdxf: %.2f\n", ezdxf.seconds / ours.seconds);
        if (ours.ok) std::printf("  peak Pemdra / file size: %.2f (goal 2)\n", ours.peakMegabytes / megabytes);
    }
    return status;
}
