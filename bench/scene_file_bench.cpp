// Saving and loading a scene of 1,000,000 triangles at each geometry
// precision.
//
// A terrain grid of ten layers (100,000 triangles each, in colour bands)
// is written with WriteScene and read back with LoadScene from
// the bytes in memory. Speeds are given in MB/s of scene data, the raw
// records the file codes: 12 bytes per vertex, 16 per triangle (three
// indices and a colour). Beside them zlib's own compress and uncompress
// of those same bytes: the work of the compression alone, the limit the
// file coding can approach. Only the lossless file (32 bits) is set
// against zlib, which keeps every bit too; the lossy precisions (16, 12
// and 8 bits) are printed apart. The load
// includes what Load does after the chunks (bounds, normals, smoothing),
// shown also on its own, and the most heap one load holds at once against
// the file's size and beside the records it leaves.
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_clock.h"
#include "bench_terrain.h"
#include "heap_peak.h"
#include "layer.h"
#include "layer_list.h"
#include "scene_file.h"
#include "scene_file_zlib.h"
#include "scene_reader.h"
#include "view_document.h"

namespace {

constexpr int Repeats = 3;
constexpr int WarmUpLoads = 4;

// Ten layers of 100 rows of 500 quads, one unit each, in bands of colour
// 50 quads wide; the vertices are captured as points.
BenchTerrain Terrain() {
    BenchTerrain terrain;
    terrain.isPoint = 1;
    terrain.colour = [](int, int column) { return 0x404040u + uint32_t(column / 50) * 0x080808u; };
    return terrain;
}

// The raw records: every vertex's three floats, every triangle's three
// indices and colour.
std::vector<uint8_t> SceneData(const LayerList& list) {
    std::vector<uint8_t> data;
    auto append = [&](const void* p, size_t n) {
        data.insert(data.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    };
    for (int l = 0; l < list.layerCount; ++l) {
        const Layer& layer = *list.layers[l];
        for (int i = 0; i < layer.vertexCount; ++i) append(&layer.vertices[i].origX, 12);
        for (int i = 0; i < layer.triangleCount; ++i) append(&layer.triangles[i].corner0, 16);
    }
    return data;
}

// The records a loaded scene holds: its vertices, edges, triangles and
// smoothed corner normals, in MiB.
double RecordsMiB(const LayerList& list) {
    double bytes = 0;
    for (int l = 0; l < list.layerCount; ++l) {
        const Layer& layer = *list.layers[l];
        bytes += double(layer.vertexCount) * sizeof(MeshVertex) + double(layer.edgeCount) * sizeof(MeshEdge) +
                 double(layer.triangleCount) * sizeof(MeshTriangle);
        if (layer.cornerNormals) bytes += double(layer.triangleCount) * 9 * sizeof(float);
    }
    return bytes / (1024.0 * 1024.0);
}

std::vector<uint8_t> ReadAll(FILE* file) {
    std::vector<uint8_t> bytes;
    std::rewind(file);
    uint8_t block[1 << 16];
    for (size_t n; (n = std::fread(block, 1, sizeof(block), file)) > 0;) bytes.insert(bytes.end(), block, block + n);
    return bytes;
}

struct Row {
    uint32_t precision;
    double save, load, normals;  // seconds
    size_t bytes;                // the file's
    double peak, records;        // MiB
};

void PrintRow(const Row& r, int triangles, double megabytes, bool counted) {
    char name[32];
    std::snprintf(name, sizeof(name), "scene file, %u bits", r.precision);
    char memory[64] = "";
    if (counted) {
        std::snprintf(memory, sizeof(memory), "%.0f MiB, %.2f x the file / %.0f MiB", r.peak,
                      r.peak * 1024.0 * 1024.0 / double(r.bytes), r.records);
    }
    std::printf("%-22s %10.1f %10.1f %12.2f %15.0f ms   %s\n", name, megabytes / r.save, megabytes / r.load,
                double(r.bytes) / triangles, r.normals * 1000, memory);
}

}  // namespace

int main() {
    ViewDocument document(640, 480);
    document.layers = new LayerList();
    AddBenchTerrain(*document.layers, Terrain());
    const int triangles = document.layers->CountTriangles();
    const std::vector<uint8_t> data = SceneData(*document.layers);
    const double megabytes = double(data.size()) / 1e6;
    std::printf("scene: %d layers, %d vertices, %d triangles, %.1f MB of scene data\n", document.layers->layerCount,
                document.layers->CountVertices(), triangles, megabytes);

    std::vector<uint8_t> packed, unpacked;
    double compress = BestSeconds(Repeats, [&] { CompressBlock(data.data(), uint32_t(data.size()), packed); });
    double uncompress =
        BestSeconds(Repeats, [&] { UncompressBlock(packed.data(), uint32_t(packed.size()), data.size(), unpacked); });

    std::vector<Row> rows;
    for (uint32_t precision : {32u, 16u, 12u, 8u}) {
        document.layers->geometryPrecision = precision;
        FILE* file = std::tmpfile();
        if (!file) return 1;
        bool written = true;
        Row row{precision, 0, 0, 0, 0, 0, 0};
        row.save = BestSeconds(Repeats, [&] {
            std::rewind(file);
            written = WriteScene(file, document, false) && written;
        });
        std::vector<uint8_t> bytes = ReadAll(file);
        std::fclose(file);
        row.bytes = bytes.size();
        uint32_t result = 0;
        auto loadOnce = [&] {
            ViewDocument loaded(640, 480);
            loaded.layers = new LayerList();
            const uint8_t* cursor = bytes.data();
            SceneReader reader = SceneReader::OnMemory(&cursor, bytes.data() + bytes.size());
            result |= LoadScene(reader, loaded, false);
        };
        // A load writes about five times the scene data in records. The
        // first loads of a process get memory the system has never handed
        // out before, which on a virtual machine costs a fault in the host
        // per page (several times the load itself here); the untimed loads
        // take the timing past that, as zlib's output buffer above is
        // already in place when it is timed.
        for (int i = 0; i < WarmUpLoads; ++i) loadOnce();
        // The most heap one load holds at once, above what was held before
        // it, beside the records it leaves (where the heap is counted).
        {
            const size_t before = HeapLiveBytes();
            ResetHeapPeak();
            ViewDocument loaded(640, 480);
            loaded.layers = new LayerList();
            const uint8_t* cursor = bytes.data();
            SceneReader reader = SceneReader::OnMemory(&cursor, bytes.data() + bytes.size());
            result |= LoadScene(reader, loaded, false);
            row.records = RecordsMiB(*loaded.layers);
            row.peak = double(HeapPeakBytes() - before) / (1024.0 * 1024.0);
        }
        row.load = BestSeconds(Repeats, loadOnce);
        row.normals = BestSeconds(Repeats, [&] {
            document.ComputeNormals();
            document.ComputeSmoothing(false);
        });
        if (!written || result != SceneLoaded) {
            std::printf("precision %u: the scene did not come back\n", precision);
            return 1;
        }
        rows.push_back(row);
    }
    const bool counted = HeapCounted();
    const char* header = "%-22s %10s %10s %12s %18s   %s\n";
    const char* memory = counted ? "load peak, against the file / records" : "";
    std::printf("\nLossless, beside zlib on the same scene data:\n");
    std::printf(header, "", "save MB/s", "load MB/s", "bytes/tri", "normals+smoothing", memory);
    const Row& lossless = rows.front();
    PrintRow(lossless, triangles, megabytes, counted);
    std::printf("%-22s %10.1f %10.1f %12.2f\n", "zlib on scene data", megabytes / compress, megabytes / uncompress,
                double(packed.size()) / triangles);
    std::printf("  scene file / zlib: save at %.2f, load at %.2f of zlib's speed, size %.2f of zlib's\n",
                compress / lossless.save, uncompress / lossless.load, double(lossless.bytes) / double(packed.size()));
    std::printf("\nLossy (the geometry rounded to fewer bits; not set against zlib, which keeps every bit):\n");
    std::printf(header, "", "save MB/s", "load MB/s", "bytes/tri", "normals+smoothing", memory);
    for (size_t i = 1; i < rows.size(); ++i) PrintRow(rows[i], triangles, megabytes, counted);
    return unpacked == data ? 0 : 1;
}
