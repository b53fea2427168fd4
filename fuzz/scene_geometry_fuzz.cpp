// Fuzz target: the geometry chunks of a scene file's layer and the coding
// beneath them.
//
// The first byte chooses what the rest feeds:
// 0: the vertex, edge and triangle chunks, read into a fresh layer as a
//    layer reader reads them;
// 1: the decoders of quantised vertices and of the edge and triangle
//    streams, on bytes taken as a stream, with counts and precision from a
//    small head;
// 2: edges and triangles built from the bytes, which must come back the
//    same through their encoders and decoders.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "layer.h"
#include "layer_list.h"
#include "load_budget.h"
#include "scene_file_geometry.h"
#include "scene_geometry_chunks.h"
#include "scene_reader.h"

namespace {

void ReadLayerChunks(const uint8_t* data, size_t size) {
    // Within a budget of 256 MiB, as a scene load would be.
    LoadBudget budget(uint64_t(256) << 20);
    LayerList list;
    Layer* layer = list.AddLayer("fuzz");
    const uint8_t* cursor = data;
    SceneReader reader = SceneReader::OnMemory(&cursor, data + size);
    if (ReadVertexChunk(reader, *layer) && ReadEdgeChunk(reader, *layer, 0x0000FF)) ReadTriangleChunk(reader, *layer);
    // Whatever was read refers only to vertices of the layer.
    for (int i = 0; i < layer->edgeCount; ++i) {
        if (int64_t(layer->edges[i].vertexB) >= layer->vertexCount) __builtin_trap();
    }
    for (int i = 0; i < layer->triangleCount; ++i) {
        if (int64_t(layer->triangles[i].VertexOf(2)) >= layer->vertexCount) __builtin_trap();
    }
}

// Head: vertex count (u16), record count (u8), precision (u8), then the
// stream.
void DecodeStreams(const uint8_t* data, size_t size) {
    if (size < 4) return;
    uint32_t vertexCount = uint32_t(data[0] | (data[1] << 8)), count = data[2], precision = data[3];
    const uint8_t* stream = data + 4;
    const uint32_t length = uint32_t(size - 4);
    std::vector<MeshVertex> vertices(vertexCount);
    const float box[6] = {-1, 1, 0, 0, 5, 1e30f};
    DecodeVertices(stream, length, precision, box, vertices.data(), vertexCount);
    std::vector<MeshEdge> edges(count);
    DecodeEdges(stream, length, edges.data(), count, vertexCount);
    std::vector<MeshTriangle> triangles(count);
    DecodeTriangles(stream, length, triangles.data(), count, vertexCount);
}

template <typename Record, typename Key>
void ExpectSameSet(const std::vector<Record>& a, const std::vector<Record>& b, Key key) {
    std::vector<decltype(key(a[0]))> ka, kb;
    for (const Record& r : a) ka.push_back(key(r));
    for (const Record& r : b) kb.push_back(key(r));
    std::sort(ka.begin(), ka.end());
    std::sort(kb.begin(), kb.end());
    if (ka != kb) __builtin_trap();
}

// Head: vertex count (u8, at least 1); then 4 bytes per record: three
// indices and a colour byte.
void RoundTrip(const uint8_t* data, size_t size) {
    if (size < 1) return;
    const uint32_t vertexCount = uint32_t(data[0]) + 1;
    std::vector<MeshEdge> edges;
    std::vector<MeshTriangle> triangles;
    for (size_t i = 1; i + 4 <= size; i += 4) {
        MeshEdge e = {};
        e.vertexA = data[i] % vertexCount;
        e.vertexB = data[i + 1] % vertexCount;
        e.colour = data[i + 3] & 3;
        edges.push_back(e);
        MeshTriangle t = {};
        t.corner0 = e.vertexA;
        t.corner1 = e.vertexB;
        t.corner2 = data[i + 2] % vertexCount;
        t.colour = e.colour;
        triangles.push_back(t);
    }
    if (edges.empty()) return;
    const uint32_t n = uint32_t(edges.size());
    std::vector<uint8_t> edgeStream = EncodeEdges(edges.data(), n, vertexCount);
    std::vector<MeshEdge> edgesBack(n);
    if (!DecodeEdges(edgeStream.data(), uint32_t(edgeStream.size()), edgesBack.data(), n, vertexCount)) {
        __builtin_trap();
    }
    ExpectSameSet(edges, edgesBack, [](const MeshEdge& e) {
        return std::array<uint32_t, 3>{std::min(e.vertexA, e.vertexB), std::max(e.vertexA, e.vertexB), e.colour};
    });
    std::vector<uint8_t> triangleStream = EncodeTriangles(triangles.data(), n, vertexCount);
    std::vector<MeshTriangle> trianglesBack(n);
    if (!DecodeTriangles(triangleStream.data(), uint32_t(triangleStream.size()), trianglesBack.data(), n,
                         vertexCount)) {
        __builtin_trap();
    }
    ExpectSameSet(triangles, trianglesBack, [](const MeshTriangle& t) {
        std::array<uint32_t, 4> best = {};
        for (int first = 0; first < 3; ++first) {
            std::array<uint32_t, 4> turned = {t.Corner(first), t.Corner((first + 1) % 3), t.Corner((first + 2) % 3),
                                              t.colour};
            if (first == 0 || turned < best) best = turned;
        }
        return best;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    switch (data[0] % 3) {
    case 0: ReadLayerChunks(data + 1, size - 1); break;
    case 1: DecodeStreams(data + 1, size - 1); break;
    default: RoundTrip(data + 1, size - 1); break;
    }
    return 0;
}
