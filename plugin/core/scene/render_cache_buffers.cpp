// The render cache's GPU object buffers, and freeing the cache.
#include <cstdlib>

#include "render_cache.h"

namespace {

// The vendor object-buffer functions, when the OpenGL code found them.
const ObjectBufferPath* objectBufferPath = nullptr;

// Fills only a handle that is still 0, so a repeated call keeps the buffers already made, and a
// make that failed with 0 is tried again next time. The path is dereferenced without a test here;
// the caller must have checked it.
void MakeBuffer(uint32_t& handle, const void* data, int32_t bytes) {
    if (handle == 0 && data && bytes > 0) handle = objectBufferPath->make(data, bytes);
}

void ReleaseBuffer(uint32_t& handle) {
    if (handle != 0 && objectBufferPath) objectBufferPath->release(handle);
    // The handle is cleared whether or not a path is installed, so a second release does nothing
    // and MakeBuffer may fill it again.
    handle = 0;
}

void MakeBatchBuffer(RenderBatch* batch) {
    if (batch) MakeBuffer(batch->indexBuffer, batch->indices, batch->indexCount * int32_t(sizeof(uint32_t)));
}

// Accepts null because a layer without triangles has null outlines.
void FreeBatch(RenderBatch* batch) {
    if (!batch) return;
    ReleaseBuffer(batch->indexBuffer);
    std::free(batch->indices);
    delete batch;
}

}  // namespace

void SetObjectBufferPath(const ObjectBufferPath* path) { objectBufferPath = path; }

bool HasObjectBufferPath() { return objectBufferPath != nullptr; }

void CreateLayerCacheBuffers(LayerRenderCache* entry) {
    if (!objectBufferPath || !entry) return;
    // Three 4-byte floats per vertex: 100 cache vertices give 1200 bytes for each of the two
    // arrays.
    int32_t arrayBytes = entry->vertexCount * 12;
    MakeBuffer(entry->normalBuffer, entry->normals, arrayBytes);
    MakeBuffer(entry->vertexBuffer, entry->vertices, arrayBytes);
    for (int i = 0; i < entry->batchCount; ++i) MakeBatchBuffer(entry->batches[i]);
    for (RenderBatch* outline : entry->outlines) MakeBatchBuffer(outline);
}

void ReleaseLayerCacheBuffers(LayerRenderCache* entry) {
    if (!entry) return;
    ReleaseBuffer(entry->normalBuffer);
    ReleaseBuffer(entry->vertexBuffer);
    // Entries of the batch array must be non-null here, while an outline may be null and is tested
    // first.
    for (int i = 0; i < entry->batchCount; ++i) ReleaseBuffer(entry->batches[i]->indexBuffer);
    for (RenderBatch* outline : entry->outlines) {
        if (outline) ReleaseBuffer(outline->indexBuffer);
    }
}

void CreateRenderBuffers(RenderCache* cache) {
    for (int i = 0; cache && i < cache->count; ++i) CreateLayerCacheBuffers(cache->layers[i]);
}

void ReleaseRenderBuffers(RenderCache* cache) {
    for (int i = 0; cache && i < cache->count; ++i) ReleaseLayerCacheBuffers(cache->layers[i]);
}

void FreeLayerRenderCache(LayerRenderCache* entry) {
    if (!entry) return;
    ReleaseBuffer(entry->normalBuffer);
    ReleaseBuffer(entry->vertexBuffer);
    for (int i = 0; i < entry->batchCount; ++i) FreeBatch(entry->batches[i]);
    for (RenderBatch* outline : entry->outlines) FreeBatch(outline);
    // The pointer array goes after the loop that reads the batches through it.
    std::free(entry->batches);
    std::free(entry->vertices);
    std::free(entry->normals);
    delete entry;
}

void FreeRenderCache(RenderCache* cache) {
    if (!cache) return;
    for (int i = 0; i < cache->count; ++i) FreeLayerRenderCache(cache->layers[i]);
    std::free(cache->layers);
    delete cache;
}
