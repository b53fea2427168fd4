// The cache of a linestrip, markerstrip or triangle strip: its index lists
// (built once per geometry), its display list and a place in the
// registry's list of strip caches, so that every device of the process can
// drop or delete the list through the shared context.
#pragma once

#include <cstdint>

#include "cached_primitive.h"
#include "ht_primitives.h"
#include "shared_gl_registry.h"
#include "strip_index_lists.h"

class OpenGLDevice;

// The index-list kind of a triangle list made for the batcher.
inline constexpr int32_t kBatchTriangleList = 3;

class StripCache : public CachedPrimitive, public RegistryListNode {
public:
    explicit StripCache(uint32_t geometry_id);
    ~StripCache() override;

    // Deletes the display list in the current context (registry lock held).
    void DropGLObject() override;

    // The strip as a triangle list the batcher merges: its own copy of the
    // points and vertex normals, every triangle facing along the normal of
    // its middle vertex.
    void PrepareBatchTriangles(OpenGLDevice& device, const HT_Tristrip& strip);
    void BuildTriangleList(const HT_Tristrip& strip);
    // Whether the cache holds index lists of the kind that are not empty:
    // lists built for another kind, or emptied, are made again.
    bool HasIndexLists(int32_t kind) const {
        const size_t count = kind == kBatchTriangleList ? indices.size() : lists.indices.size();
        return lists.kind == kind && count != 0;
    }

    StripIndexLists lists;  // kinds 0 to 2; kind 3: `indices` of the base
    uint32_t display_list = 0;
    uint32_t layout_tag = 0;   // 0: no list compiled
    uint32_t second_list = 0;  // a further list, 0 when none
    // The geometry's packed colours as GL takes them, 4 floats each, made
    // on the first draw that needs them.
    std::vector<float> vertex_rgba;
    std::vector<float> segment_rgba;
    OpenGLDevice* device = nullptr;
};
