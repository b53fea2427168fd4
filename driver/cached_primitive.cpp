/*
 * Builds GL-ready copies of geometry and, on destruction, cuts their ties to batches. A derived
 * constructor fills the arrays; the base destructor handles both batch links.
 */
#include "cached_primitive.h"

#include "primitive_batch.h"
#include "shared_gl_registry.h"

CachedPrimitive::CachedPrimitive(uint32_t id) : registry(&Registry()), geometry_id(id) {}

CachedPrimitive::~CachedPrimitive() {
    // The pointer is cleared before the delete, so code reached from the batch's destructor no
    // longer finds it here.
    if (own_batch) {
        PrimitiveBatch* batch = own_batch;
        own_batch = nullptr;
        delete batch;
    }
    if (member_of) PrimitiveBatch::Dissolve(this);
}

PolylineCache::PolylineCache(const HT_Point_Set_Data& polyline, uint32_t id) : CachedPrimitive(id) {
    const int32_t n = static_cast<int32_t>(polyline.points.size());
    vertices.reserve(static_cast<size_t>(n) * 3);
    for (const HT_Point& p : polyline.points) {
        vertices.push_back(p.x);
        vertices.push_back(p.y);
        vertices.push_back(p.z);
    }
    // Four points give the pairs 0-1, 1-2 and 2-3; an empty or single-point polyline gives no
    // indices.
    for (int32_t i = 0; i + 1 < n; ++i) {
        indices.push_back(static_cast<uint32_t>(i));
        indices.push_back(static_cast<uint32_t>(i + 1));
    }
}
