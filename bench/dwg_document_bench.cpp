// Opening DWG drawings as documents through PemdraAPI::OpenDxf, in MB/s
// and peak memory, beside the floor of the work: reading the file's bytes
// and walking its object map (each object's size read where the map puts
// it) without decoding any object. Each runs in a process of its own, so
// that its peak resident memory is its own. The drawings: the largest
// R13 to R2000 DWG of the corpus, and a large R2000 drawing (about 50 MB)
// named by the environment variable HV_LARGE_DWG (./run bench unpacks the
// corpus's large/big_r2000.dwg.gz into build/ and names it), skipped with
// a note when it is not set. For the large drawing the goals stand beside
// the figures: 1.0 s on this machine, peak memory within twice the file.
//   dwg_document_bench <corpus folder>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "child_run.h"
#include "dwg_bit_reader.h"
#include "pemdra_document.h"

namespace {

// The largest DWG of the corpus's r13, r14 and r2000 folders.
std::string LargestCorpusDwg(const std::string& corpus) {
    std::string largest;
    uintmax_t size = 0;
    for (const char* folder : {"r13", "r14", "r2000"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(corpus + "/dwg/" + folder, error)) {
            if (entry.path().extension() != ".dwg" || entry.file_size() <= size) continue;
            size = entry.file_size();
            largest = entry.path().string();
        }
    }
    return largest;
}

uint32_t Little(std::span<const unsigned char> bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// The floor: the file's bytes, its locators, and each chunk of its object
// map walked, with each object's size read; the number of objects, or -1.
long WalkObjectMap(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return -1;
    std::fseek(file, 0, SEEK_END);
    std::vector<unsigned char> image(size_t(std::max(0L, std::ftell(file))));
    std::fseek(file, 0, SEEK_SET);
    const bool read = std::fread(image.data(), 1, image.size(), file) == image.size();
    std::fclose(file);
    if (!read) return -1;
    const std::span<const unsigned char> bytes(image);
    if (bytes.size() < 25) return -1;
    const uint32_t locators = Little(bytes, 21);
    size_t map = 0;
    for (uint32_t i = 0; i < locators && 25 + 9 * (i + 1) <= bytes.size(); ++i) {
        if (bytes[25 + 9 * i] == 2) map = Little(bytes, 26 + 9 * i);
    }
    long objects = 0;
    while (map != 0 && map + 2 <= bytes.size()) {
        const size_t size = size_t(bytes[map]) << 8 | bytes[map + 1];
        if (size <= 2 || map + size > bytes.size()) break;
        DwgBitReader chunk(bytes.subspan(map + 2, size - 2));
        int64_t offset = 0;
        uint32_t handleDelta = 0;
        int32_t offsetDelta = 0;
        while (chunk.BitsLeft() > 0 && chunk.GetUMC(&handleDelta) && chunk.GetMC(&offsetDelta)) {
            offset += offsetDelta;
            if (offset < 0 || size_t(offset) >= bytes.size()) return -1;
            DwgBitReader object(bytes.subspan(size_t(offset)));
            int32_t objectSize = 0;
            if (!object.GetMS(&objectSize)) return -1;
            ++objects;
        }
        map += size + 2;
    }
    return objects;
}

Run PerReading(Run run, int rounds) {
    run.seconds /= rounds;
    run.userSeconds /= rounds;
    run.systemSeconds /= rounds;
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dwg_document_bench <corpus folder>\n");
        return 2;
    }
    std::vector<std::string> drawings;
    const std::string corpusDwg = LargestCorpusDwg(argv[1]);
    if (corpusDwg.empty()) {
        std::printf("dwg_document_bench: no corpus DWG under %s/dwg: skipped\n", argv[1]);
    } else {
        drawings.push_back(corpusDwg);
    }
    if (const char* large = std::getenv("HV_LARGE_DWG"); large && *large) {
        drawings.push_back(large);
    } else {
        std::printf("dwg_document_bench: HV_LARGE_DWG is not set: the large R2000 drawing (about 50 MB) is skipped\n");
    }
    int status = 0;
    for (const std::string& drawing : drawings) {
        const char* path = drawing.c_str();
        const double megabytes = FileMegabytes(path);
        if (megabytes <= 0) {
            std::fprintf(stderr, "dwg_document_bench: cannot open %s\n", path);
            status = 1;
            continue;
        }
        std::printf("file: %s, %.2f MB\n", path, megabytes);
        // A small file is read many times over, so that its time is
        // measurable; the figures are per reading.
        const int rounds = megabytes < 10 ? int(20 / megabytes) + 1 : 1;
        const Run ours = InChild([path, rounds] {
            for (int i = 0; i < rounds; ++i) {
                PemdraAPI document;
                if (document.OpenDxf(path, ~DxfObjectMask(0)) != 1) return 1;
            }
            return 0;
        });
        const Run floor = InChild([path, rounds] {
            for (int i = 0; i < rounds; ++i) {
                if (WalkObjectMap(path) < 0) return 1;
            }
            return 0;
        });
        if (rounds > 1) std::printf("  (each figure per reading, over %d readings)\n", rounds);
        Print("Pemdra OpenDxf", PerReading(ours, rounds), megabytes);
        Print("floor: bytes and map", PerReading(floor, rounds), megabytes);
        if (!ours.ok) status = 1;
        if (ours.ok && floor.ok) std::printf("  time Pemdra / floor: %.2f\n", ours.seconds / floor.seconds);
        if (ours.ok && rounds == 1) {
            std::printf("  Pemdra: %.2f s (goal: 1.0 s or less), peak %.2f x the file (goal: 2 or less)\n",
                        ours.seconds, ours.peakMegabytes / megabytes);
        }
    }
    return status;
}
