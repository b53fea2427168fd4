// The render cache's build: batching limits and order, vertices split by
// corner normal, outline lists, empty layers and GPU buffer bookkeeping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "command_ids.h"
#include "layer.h"
#include "layer_list.h"
#include "render_cache.h"

namespace {

MeshTriangle Triangle(uint32_t a, uint32_t b, uint32_t c, uint32_t colour) {
    MeshTriangle t = {};
    t.corner0 = a;
    t.corner1 = b;
    t.corner2 = c;
    t.colour = colour;
    t.nz = 1.0f;
    return t;
}

// A flat strip of n triangles over n + 2 vertices, all facing the same
// way, colour by triangle index.
Layer* AddStrip(LayerList& list, int n, uint32_t (*colour)(int)) {
    Layer* layer = list.AddLayer("strip");
    for (int i = 0; i < n + 2; ++i) layer->AddVertex(float(i / 2), float(i % 2), 0.0f, 0);
    std::vector<MeshTriangle> triangles;
    for (uint32_t i = 0; i < uint32_t(n); ++i) {
        uint32_t a = i % 2 ? i + 1 : i, b = i % 2 ? i : i + 1;
        triangles.push_back(Triangle(a, b, i + 2, colour(int(i))));
    }
    layer->AddTriangles(n, triangles.data());
    layer->hasGeometry = 1;
    layer->ComputeNormals(false);
    layer->ComputeSmoothing(false);
    return layer;
}

int TrianglesOf(const RenderBatch* batch) { return batch->indexCount / 3; }

TEST(RenderCache, BatchesHoldAtMostTheLimitOfOneColour) {
    LayerList list;
    AddStrip(list, 50000, [](int) { return 0x123456u; });
    LayerRenderCache* entry = BuildLayerRenderCache(list.layers[0]);
    ASSERT_EQ(entry->batchCount, 3);
    EXPECT_EQ(TrianglesOf(entry->batches[0]), MaxBatchTriangles);
    EXPECT_EQ(TrianglesOf(entry->batches[1]), MaxBatchTriangles);
    EXPECT_EQ(TrianglesOf(entry->batches[2]), 6314);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entry->batches[i]->primitive, RenderTriangles);
        EXPECT_EQ(entry->batches[i]->colour, 0x123456u);
    }
    for (int t = 0; t < 50000; ++t) ASSERT_EQ(list.layers[0]->triangles[t].flags & 0xF0, TriangleBatchedMark);
    FreeLayerRenderCache(entry);
}

TEST(RenderCache, AlternatingColoursGiveOneBatchEachInTriangleOrder) {
    LayerList list;
    Layer* layer = AddStrip(list, 9, [](int i) { return i % 2 ? 0xFF0000u : 0x0000FFu; });
    layer->opacity = 0.5f;
    LayerRenderCache* entry = BuildLayerRenderCache(layer);
    ASSERT_EQ(entry->batchCount, 2);
    const uint32_t colours[2] = {0x0000FF, 0xFF0000};
    for (int b = 0; b < 2; ++b) {
        const RenderBatch* batch = entry->batches[b];
        EXPECT_EQ(batch->colour, colours[b]);
        EXPECT_EQ(batch->opacity, 0.5f);
        // The strip's vertices are never split (one flat normal): the
        // indices are the corners of triangles b, b + 2, b + 4, ...
        std::vector<uint32_t> expected;
        for (int t = b; t < 9; t += 2) {
            for (int k = 0; k < 3; ++k) expected.push_back(layer->triangles[t].VertexOf(k));
        }
        EXPECT_EQ(std::vector<uint32_t>(batch->indices, batch->indices + batch->indexCount), expected);
    }
    FreeLayerRenderCache(entry);
}

// Four triangles around vertex 0 whose corners there have the normals A,
// B, B, A in triangle order.
TEST(RenderCache, CornersWithAnotherNormalGetTheirOwnCopies) {
    LayerList list;
    Layer* layer = list.AddLayer("fan");
    const float ring[5][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    layer->AddVertex(0, 0, 2, 0);
    for (int i = 0; i < 4; ++i) layer->AddVertex(ring[i][0], ring[i][1], 0, 0);
    std::vector<MeshTriangle> triangles;
    for (uint32_t i = 0; i < 4; ++i) triangles.push_back(Triangle(0, 1 + i, 1 + (i + 1) % 4, 0xFF));
    layer->AddTriangles(4, triangles.data());
    layer->hasGeometry = 1;
    const float a[3] = {0, 0, 1}, b[3] = {0, 1, 0};
    const float* atCentre[4] = {a, b, b, a};
    layer->cornerNormals = static_cast<float*>(std::calloc(4 * 9, sizeof(float)));
    for (int t = 0; t < 4; ++t) {
        for (int k = 0; k < 3; ++k) {
            const float* n = k == 0 ? atCentre[t] : a;
            for (int c = 0; c < 3; ++c) layer->cornerNormals[t * 9 + k * 3 + c] = n[c];
        }
    }
    LayerRenderCache* entry = BuildLayerRenderCache(layer);
    ASSERT_EQ(entry->batchCount, 1);
    EXPECT_EQ(entry->vertexCount, 5 + 2);
    const uint32_t* indices = entry->batches[0]->indices;
    const uint32_t expectedAtCentre[4] = {0, 5, 6, 0};
    for (int t = 0; t < 4; ++t) {
        uint32_t c = indices[t * 3];
        EXPECT_EQ(c, expectedAtCentre[t]) << "triangle " << t;
        EXPECT_EQ(entry->vertices[c * 3 + 2], 2.0f);  // the centre's position
        EXPECT_EQ(entry->normals[c * 3 + 1], atCentre[t][1]);
    }
    FreeLayerRenderCache(entry);
}

// The unit square as two triangles with only the four sides stored as
// edges: the diagonal is an edge of the mesh but not a stored one.
Layer* AddSquareWithSides(LayerList& list) {
    Layer* layer = list.AddLayer("square");
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) layer->AddVertex(c[0], c[1], 0, 0);
    layer->AddTriangle(0, 2, 1, 0xFF, 0);
    layer->AddTriangle(0, 3, 2, 0xFF, 0);
    const uint32_t sides[4][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};
    for (const auto& s : sides) layer->AddEdge(s[0], s[1], 0, 0xFFFF, 0, 1.0f);
    layer->hasGeometry = 1;
    layer->ComputeNormals(false);
    layer->ComputeSmoothing(false);
    return layer;
}

TEST(RenderCache, OutlineListsFollowTheThreeStyles) {
    LayerList list;
    Layer* layer = AddSquareWithSides(list);
    layer->SetOutlineStyle(CmdOutlineStandard);
    LayerRenderCache* entry = BuildLayerRenderCache(layer);
    // Standard shows all six corner edges; Optimised the four stored sides;
    // Realistic hides the diagonal between the two coplanar faces.
    const int lines[3] = {6, 4, 4};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(entry->outlines[i], nullptr);
        EXPECT_EQ(entry->outlines[i]->primitive, RenderLines);
        EXPECT_EQ(entry->outlines[i]->indexCount, lines[i] * 2) << "list " << i;
        EXPECT_EQ(entry->outlines[i]->colour, 0u);
        EXPECT_EQ(entry->outlines[i]->opacity, 1.0f);
    }
    // The layer keeps the Realistic flags whatever style it had.
    int hidden = 0;
    for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < 3; ++k) hidden += (layer->triangles[t].Corner(k) & CornerEdgeHidden) ? 1 : 0;
    }
    EXPECT_EQ(hidden, 2);
    FreeLayerRenderCache(entry);
}

TEST(RenderCache, TriangleWithEveryEdgeHiddenGivesNoLine) {
    LayerList list;
    Layer* layer = AddSquareWithSides(list);
    layer->edgeCount = 0;  // no stored edge: Optimised hides every corner edge
    LayerRenderCache* entry = BuildLayerRenderCache(layer);
    EXPECT_EQ(entry->outlines[OutlineListOptimised]->indexCount, 0);
    FreeLayerRenderCache(entry);
}

TEST(RenderCache, LayersWithNothingToDrawGiveEmptyEntries) {
    LayerList list;
    list.AddLayer("empty")->hasGeometry = 1;
    // Triangles but no geometry flag: never smoothed, never drawn.
    Layer* unflagged = AddStrip(list, 4, [](int) { return 1u; });
    unflagged->hasGeometry = 0;
    std::free(unflagged->cornerNormals);
    unflagged->cornerNormals = nullptr;
    // Geometry never smoothed: the corners take the face normals.
    Layer* unsmoothed = AddStrip(list, 4, [](int) { return 1u; });
    std::free(unsmoothed->cornerNormals);
    unsmoothed->cornerNormals = nullptr;

    RenderCache* cache = BuildRenderCache(&list, 99);
    ASSERT_EQ(cache->count, 3);
    for (int i = 0; i < 2; ++i) {
        const LayerRenderCache* entry = cache->layers[i];
        EXPECT_EQ(entry->batchCount, 0);
        EXPECT_EQ(entry->vertexCount, 0);
        EXPECT_EQ(entry->vertices, nullptr);
        for (const RenderBatch* outline : entry->outlines) EXPECT_EQ(outline, nullptr);
    }
    ASSERT_EQ(cache->layers[2]->batchCount, 1);
    EXPECT_EQ(cache->layers[2]->normals[2], -1.0f);  // the face normal's z
    FreeRenderCache(cache);
    FreeRenderCache(BuildRenderCache(&list, 0));
}

// A stand-in for the vendor buffers that records what is made and freed.
std::set<uint32_t> liveBuffers;
uint32_t nextBuffer = 1;
uint32_t MakeRecorded(const void*, int32_t) {
    liveBuffers.insert(nextBuffer);
    return nextBuffer++;
}
void ReleaseRecorded(uint32_t buffer) { EXPECT_EQ(liveBuffers.erase(buffer), 1u) << "buffer " << buffer; }
const ObjectBufferPath RecordingPath = {MakeRecorded, ReleaseRecorded};

TEST(RenderCache, GpuBuffersAreMadeAtTheBuildAndFreedWithTheEntry) {
    LayerList list;
    AddSquareWithSides(list);
    SetObjectBufferPath(&RecordingPath);
    LayerRenderCache* entry = BuildLayerRenderCache(list.layers[0]);
    // Normals, vertices and the one batch at once; outline lists later.
    EXPECT_EQ(liveBuffers.size(), 3u);
    EXPECT_NE(entry->batches[0]->indexBuffer, 0u);
    EXPECT_EQ(entry->outlines[0]->indexBuffer, 0u);
    CreateLayerCacheBuffers(entry);
    EXPECT_EQ(liveBuffers.size(), 6u);
    ReleaseLayerCacheBuffers(entry);
    EXPECT_TRUE(liveBuffers.empty());
    EXPECT_EQ(entry->normalBuffer, 0u);
    CreateLayerCacheBuffers(entry);
    FreeLayerRenderCache(entry);
    EXPECT_TRUE(liveBuffers.empty());
    SetObjectBufferPath(nullptr);
}

}  // namespace
