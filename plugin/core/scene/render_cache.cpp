// Building the render cache of a layer: cache vertices split by corner
// normal, colour batches and the three outline lists.
#include "render_cache.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "checked_alloc.h"
#include "command_ids.h"
#include "layer.h"
#include "layer_list.h"

namespace {

// The corner normal of corner k of triangle t. Layers smoothed by
// ComputeSmoothing have one per corner; a layer that was never smoothed
// has none, and its corners take the face normal instead of reading an
// array that is not there.
const float* CornerNormal(const Layer& layer, int t, int k) {
    if (layer.cornerNormals) return &layer.cornerNormals[size_t(t) * 9 + size_t(k) * 3];
    return &layer.triangles[t].nx;
}

bool SameNormal(const float* a, const float* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// Whether every corner of the triangle names a vertex of the layer: a
// damaged scene may hold others, and those triangles are left out.
bool UsableTriangle(const Layer& layer, const MeshTriangle& t) {
    uint32_t n = uint32_t(layer.vertexCount);
    return t.VertexOf(0) < n && t.VertexOf(1) < n && t.VertexOf(2) < n;
}

void Put3(float* array, uint32_t index, const float* values) { std::memcpy(&array[size_t(index) * 3], values, 12); }

// Cache vertices: the first corner met at a vertex keeps the vertex's own
// index and gives it its normal; a later corner with exactly that normal
// shares it; any other corner gets a copy appended after the layer's
// vertices. cacheIndices receives three cache indices per triangle.
void BuildCacheVertices(const Layer& layer, LayerRenderCache* entry, std::vector<uint32_t>& cacheIndices) {
    const int32_t n = layer.triangleCount;
    std::vector<const float*> recorded(size_t(layer.vertexCount), nullptr);
    cacheIndices.assign(size_t(n) * 3, 0);
    uint32_t next = uint32_t(layer.vertexCount);
    for (int t = 0; t < n; ++t) {
        if (!UsableTriangle(layer, layer.triangles[t])) continue;
        for (int k = 0; k < 3; ++k) {
            uint32_t v = layer.triangles[t].VertexOf(k);
            const float* normal = CornerNormal(layer, t, k);
            if (recorded[v] == nullptr) recorded[v] = normal;
            cacheIndices[size_t(t) * 3 + size_t(k)] = SameNormal(recorded[v], normal) ? v : next++;
        }
    }
    entry->vertexCount = int32_t(next);
    // Vertices that no triangle uses are left at zero.
    entry->vertices = static_cast<float*>(CheckedCalloc(size_t(next) * 3, sizeof(float)));
    entry->normals = static_cast<float*>(CheckedCalloc(size_t(next) * 3, sizeof(float)));
    for (int t = 0; t < n; ++t) {
        if (!UsableTriangle(layer, layer.triangles[t])) continue;
        for (int k = 0; k < 3; ++k) {
            const MeshVertex& vertex = layer.vertices[layer.triangles[t].VertexOf(k)];
            const float position[3] = {vertex.x, vertex.y, vertex.z};
            uint32_t c = cacheIndices[size_t(t) * 3 + size_t(k)];
            Put3(entry->vertices, c, position);
            Put3(entry->normals, c, CornerNormal(layer, t, k));
        }
    }
}

RenderBatch* NewBatch(uint32_t primitive, const std::vector<uint32_t>& indices, uint32_t colour, float opacity) {
    RenderBatch* batch = new RenderBatch{primitive, int32_t(indices.size()), colour, opacity, nullptr, 0};
    batch->indices = static_cast<uint32_t*>(CheckedMalloc(indices.size() * sizeof(uint32_t) + 1));
    if (!indices.empty()) std::memcpy(batch->indices, indices.data(), indices.size() * sizeof(uint32_t));
    return batch;
}

void AppendBatch(LayerRenderCache* entry, RenderBatch* batch) {
    size_t size = sizeof(RenderBatch*) * size_t(entry->batchCount + 1);
    entry->batches = static_cast<RenderBatch**>(CheckedRealloc(entry->batches, size));
    entry->batches[entry->batchCount++] = batch;
}

// Colour batches. A batch starts at the first triangle not yet batched and
// takes, in triangle order, the unbatched triangles of exactly its colour
// until it holds MaxBatchTriangles. Since everything before the start is
// already batched, those are the next unbatched ones in its colour's own
// list, which keeps the build linear however many colours there are.
void BuildBatches(Layer& layer, LayerRenderCache* entry, const std::vector<uint32_t>& cacheIndices) {
    const int32_t n = layer.triangleCount;
    std::unordered_map<uint32_t, size_t> colourSlot;
    std::vector<std::vector<int32_t>> byColour;
    for (int t = 0; t < n; ++t) {
        MeshTriangle& triangle = layer.triangles[t];
        triangle.flags &= 0x0F;
        if (!UsableTriangle(layer, triangle)) continue;
        auto found = colourSlot.emplace(triangle.colour, byColour.size());
        if (found.second) byColour.emplace_back();
        byColour[found.first->second].push_back(t);
    }
    std::vector<size_t> taken(byColour.size(), 0);
    std::vector<uint32_t> indices;
    for (int start = 0; start < n; ++start) {
        MeshTriangle& first = layer.triangles[start];
        if ((first.flags & 0xF0) == TriangleBatchedMark || !UsableTriangle(layer, first)) continue;
        size_t slot = colourSlot[first.colour];
        const std::vector<int32_t>& list = byColour[slot];
        indices.clear();
        for (int32_t count = 0; count < MaxBatchTriangles && taken[slot] < list.size(); ++count) {
            int32_t t = list[taken[slot]++];
            layer.triangles[t].flags |= TriangleBatchedMark;
            for (int k = 0; k < 3; ++k) indices.push_back(cacheIndices[size_t(t) * 3 + size_t(k)]);
        }
        AppendBatch(entry, NewBatch(RenderTriangles, indices, first.colour, layer.opacity));
    }
}

// The lines of one outline style: for every corner whose slot does not
// hide its edge, the layer's vertex indices of that edge.
RenderBatch* BuildOutlineList(const Layer& layer) {
    std::vector<uint32_t> indices;
    for (int t = 0; t < layer.triangleCount; ++t) {
        const MeshTriangle& triangle = layer.triangles[t];
        if (!UsableTriangle(layer, triangle)) continue;
        for (int k = 0; k < 3; ++k) {
            if (triangle.Corner(k) & CornerEdgeHidden) continue;
            indices.push_back(triangle.VertexOf(k));
            indices.push_back(triangle.VertexOf((k + 1) % 3));
        }
    }
    return NewBatch(RenderLines, indices, 0, 1.0f);
}

// The three styles in the order Standard, Optimised, Realistic, so that the
// layer is left with the Realistic edge flags.
void BuildOutlineLists(Layer& layer, LayerRenderCache* entry) {
    const uint32_t styles[3] = {CmdOutlineStandard, CmdOutlineOptimised, CmdOutlineRealistic};
    for (int i = 0; i < 3; ++i) {
        layer.SetOutlineStyle(styles[i]);
        entry->outlines[i] = BuildOutlineList(layer);
    }
}

}  // namespace

LayerRenderCache* BuildLayerRenderCache(Layer* layer) {
    LayerRenderCache* entry = new LayerRenderCache{};
    // A layer without geometry is never drawn, and its corner normals were
    // never computed: it gets an empty entry.
    if (!layer->hasGeometry || layer->triangleCount <= 0 || !layer->triangles) return entry;
    std::vector<uint32_t> cacheIndices;
    BuildCacheVertices(*layer, entry, cacheIndices);
    BuildBatches(*layer, entry, cacheIndices);
    // With the object-buffer path the arrays and the batches' indices go to
    // the GPU at once; the outline lists, made next, wait for
    // CreateRenderBuffers.
    CreateLayerCacheBuffers(entry);
    BuildOutlineLists(*layer, entry);
    return entry;
}

RenderCache* BuildRenderCache(LayerList* list, int32_t count) {
    RenderCache* cache = new RenderCache{nullptr, 0};
    if (count > list->layerCount) count = list->layerCount;
    if (count <= 0) return cache;
    cache->layers = static_cast<LayerRenderCache**>(CheckedMalloc(sizeof(LayerRenderCache*) * size_t(count)));
    for (int i = 0; i < count; ++i) cache->layers[i] = BuildLayerRenderCache(list->layers[i]);
    cache->count = count;
    return cache;
}
