/*
 * Ties a strip's derived data to the registry's list of strip caches and builds its index lists. A
 * cache links itself in when constructed and unlinks when destroyed, both under the registry lock;
 * a nonzero layout_tag says that display_list holds a compiled list. Index data takes one of two
 * forms: strip lists over the vertex set's own points, from build_strip_indices, or separate
 * triangles over copied points for the batcher.
 */
#include "strip_cache.h"

#include <windows.h>
#include <GL/gl.h>

#include "opengl_device.h"
#include "shared_context.h"

StripCache::StripCache(uint32_t id) : CachedPrimitive(id) {
    DriverLockHold hold(registry->lock);
    LinkAtHead(registry->lists[kStripCacheList]);
}

StripCache::~StripCache() {
    {
        // One hold spans the deletion and the unlinking, so no other holder of the lock meets a
        // linked cache that is half torn down.
        DriverLockHold hold(registry->lock);
        if (layout_tag != 0) DeleteOnSharedContext(*registry, kSharedDisplayList, display_list);
        layout_tag = 0;
        Unlink();
    }
    if (second_list) glDeleteLists(second_list, 1);
}

void StripCache::DropGLObject() {
    if (layout_tag == 0) return;
    glDeleteLists(display_list, 1);
    // With the tag at 0, ReplayVariantList no longer matches and BeginVariantList asks GL for a
    // new list name.
    layout_tag = 0;
}

void StripCache::PrepareBatchTriangles(OpenGLDevice& owner, const HT_Tristrip& strip) {
    device = &owner;
    const HT_Tristrip_Data& data = *strip.data;
    vertices.clear();
    normals.clear();
    for (const HT_Point& p : data.points) vertices.insert(vertices.end(), {p.x, p.y, p.z});
    // Normals count only when there is one for each point; otherwise the array stays empty.
    if (data.vertex_normals.size() == data.points.size())
        for (const HT_Vector& n : data.vertex_normals) normals.insert(normals.end(), {n.x, n.y, n.z});
    BuildTriangleList(strip);
}

void StripCache::BuildTriangleList(const HT_Tristrip& strip) {
    const HT_Tristrip_Data& data = *strip.data;
    StripSource source;
    source.connectivity = &data.connectivity;
    source.points = data.points.data();
    source.point_count = static_cast<int32_t>(data.points.size());
    const bool with_normals = data.vertex_normals.size() == data.points.size();
    source.normals = with_normals ? data.vertex_normals.data() : nullptr;

    // The strips as they stand (the facet form keeps them whole), then each
    // triangle on its own.
    StripIndexLists strips;
    StripScratch scratch;
    indices.clear();
    // On failure `indices` stays empty, which HasIndexLists reports as no lists.
    if (BuildStripIndexLists(source, kTristripLists, true, scratch, strips)) {
        const int32_t total = static_cast<int32_t>(strips.indices.size());
        for (size_t k = 0; k < strips.strip_starts.size(); ++k) {
            const int32_t from = strips.strip_starts[k];
            const int32_t to = k + 1 < strips.strip_starts.size() ? strips.strip_starts[k + 1] : total;
            // A strip of n vertices holds n - 2 triangles. Without normals, strip 0 1 2 3 gives 0
            // 1 2 and then 2 1 3, since the triangle at the odd position has its first two
            // vertices swapped.
            for (int32_t i = from; i + 2 < to; ++i) {
                const uint32_t a = strips.indices[static_cast<size_t>(i)];
                const uint32_t b = strips.indices[static_cast<size_t>(i + 1)];
                const uint32_t c = strips.indices[static_cast<size_t>(i + 2)];
                // Without normals, the winding a GL strip gives the triangle.
                const float s = with_normals ? TriangleFacing(source, static_cast<int32_t>(a), static_cast<int32_t>(b),
                                                              static_cast<int32_t>(c))
                                             : ((i - from) % 2 == 0 ? 1.0f : -1.0f);
                // A triangle whose facing lies within 0.001 of zero faces neither way and is left
                // out.
                if (s < -0.001f) {
                    indices.insert(indices.end(), {b, a, c});
                } else if (s > 0.001f) {
                    indices.insert(indices.end(), {a, b, c});
                }
            }
        }
    }
    // The strips were only a step towards the triangles; the kind alone stays, and makes
    // HasIndexLists look at `indices`.
    lists = StripIndexLists();
    lists.kind = kBatchTriangleList;
}

bool OpenGLDevice::build_strip_indices(const HT_Vertex_Set_Data& strip, StripCache& cache, int32_t kind, bool facet) {
    StripSource source;
    source.connectivity = &strip.connectivity;
    source.point_count = strip.point_count();
    if (strip.double_points.empty()) {
        source.points = strip.points.data();
    } else {
        source.double_points = strip.double_points.data();
    }
    if (static_cast<int32_t>(strip.vertex_normals.size()) == source.point_count)
        source.normals = strip.vertex_normals.data();
    return BuildStripIndexLists(source, kind, facet, strip_scratch, cache.lists);
}
