// RenderCache: the OpenGL form of a document's layers.
//
// Per layer, the triangles regrouped into batches of one colour over a
// vertex and a normal array (a vertex is copied where a corner's normal
// differs from the first normal met at it), and three line lists, one per
// outline style. The records and their build need no OpenGL, so they are
// plain portable code; drawing them is the OpenGL frame's business.
//
// When the driver offers the vendor object buffers, the arrays are also
// copied into GPU buffers through the functions the OpenGL code installs
// (SetObjectBufferPath); without them every buffer handle stays 0.
#pragma once

#include <cstdint>

class Layer;
class LayerList;

constexpr uint32_t RenderLines = 1;      // GL_LINES
constexpr uint32_t RenderTriangles = 4;  // GL_TRIANGLES

// At most this many triangles per batch: their 65529 indices fit the
// 65536-index work buffer, one more triangle would not.
constexpr int32_t MaxBatchTriangles = 21843;

// Outline lists of an entry, by outline style.
enum OutlineList : int32_t { OutlineListStandard = 0, OutlineListOptimised = 1, OutlineListRealistic = 2 };

// Bits 4..7 of MeshTriangle::flags mark the triangles already batched; they
// stay set after a build.
constexpr uint8_t TriangleBatchedMark = 0xA0;

struct RenderBatch {
    uint32_t primitive;  // RenderTriangles for colour batches, RenderLines for outlines
    int32_t indexCount;
    uint32_t colour;       // 0x00BBGGRR
    float opacity;         // the layer's opacity at the build; 1.0 for outlines
    uint32_t* indices;     // malloc-allocated, owned
    uint32_t indexBuffer;  // GPU object buffer, 0 for none
};

struct LayerRenderCache {
    RenderBatch** batches;     // malloc-allocated array, batches owned
    RenderBatch* outlines[3];  // by OutlineList; null for a layer without triangles
    int32_t batchCount;
    int32_t vertexCount;                  // the layer's vertices and the split copies
    float* vertices;                      // 3 floats per cache vertex, malloc-allocated
    float* normals;                       // 3 floats per cache vertex, malloc-allocated
    uint32_t normalBuffer, vertexBuffer;  // GPU object buffers, 0 for none
};

struct RenderCache {
    LayerRenderCache** layers;  // one entry per cached layer, in layer order
    int32_t count;
};

// The GPU buffer functions of the vendor extension: make copies `bytes`
// bytes of client memory into a new buffer and returns its handle (0 on
// failure); release frees one.
struct ObjectBufferPath {
    uint32_t (*make)(const void* data, int32_t bytes);
    void (*release)(uint32_t buffer);
};

// Installs the path (null: none). The OpenGL code calls it after probing
// the extensions; the pointed-to record must outlive its use.
void SetObjectBufferPath(const ObjectBufferPath* path);
bool HasObjectBufferPath();

// One entry for each of the first `count` layers of the list (count is held
// within the list's layers). Marks the triangles and leaves the layers'
// outline edge flags as the Realistic style sets them.
RenderCache* BuildRenderCache(LayerList* list, int32_t count);
// A layer without triangles, or without geometry, gives an entry with no
// batches, no arrays and no outline lists.
LayerRenderCache* BuildLayerRenderCache(Layer* layer);
// Both free their GPU buffers too. Null is allowed.
void FreeRenderCache(RenderCache* cache);
void FreeLayerRenderCache(LayerRenderCache* entry);

// With the object-buffer path: every missing buffer made from its array.
void CreateRenderBuffers(RenderCache* cache);
void CreateLayerCacheBuffers(LayerRenderCache* entry);
// Every existing buffer freed and its handle set to 0.
void ReleaseRenderBuffers(RenderCache* cache);
void ReleaseLayerCacheBuffers(LayerRenderCache* entry);
