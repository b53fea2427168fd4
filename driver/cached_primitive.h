// GL-ready data the driver keeps on the framework's 3D geometry, so that an
// unchanged primitive is not prepared again in the next picture. A
// CachedPrimitive holds an index list over vertices and normals of its own
// (copied from the geometry: the framework may free or change its arrays
// while a batch that holds the primitive waits to be drawn), in the form
// the batcher merges.
#pragma once

#include <cstdint>
#include <vector>

#include "ht_geometry.h"

class PrimitiveBatch;
struct SharedGLRegistry;

class CachedPrimitive : public HT_Cached_Data {
public:
    explicit CachedPrimitive(uint32_t geometry_id);
    ~CachedPrimitive() override;
    CachedPrimitive(const CachedPrimitive&) = delete;
    CachedPrimitive& operator=(const CachedPrimitive&) = delete;

    int32_t index_count() const { return static_cast<int32_t>(indices.size()); }
    int32_t vertex_count() const { return static_cast<int32_t>(vertices.size() / 3); }
    bool has_normals() const { return !normals.empty(); }

    SharedGLRegistry* registry;
    std::vector<uint32_t> indices;        // into this primitive's own vertices
    std::vector<float> vertices;          // 3 floats a vertex
    std::vector<float> normals;           // 3 floats a vertex, or none
    PrimitiveBatch* own_batch = nullptr;  // the batch this primitive made and owns
    PrimitiveBatch* member_of = nullptr;  // the batch whose members hold it
    uint32_t geometry_id;
};

// A 3D polyline as GL_LINES pairs (i, i + 1).
class PolylineCache : public CachedPrimitive {
public:
    PolylineCache(const HT_Point_Set_Data& polyline, uint32_t geometry_id);
};
