/*
 * Keeps a shell's display list and the per-corner arrays it is drawn from. ShellCacheFor finds or
 * makes the cache for the shell's current id, GatherShellArrays fills the arrays a variant needs,
 * and BeginList and EndList enclose the drawing that Replay later repeats. A nonzero layout_tag
 * means that display_list names an existing list and tells which variant it holds.
 */
#include "shell_cache.h"

#include <windows.h>
#include <GL/gl.h>
#include <new>

#include "shared_context.h"

ShellCache::ShellCache(uint32_t id) : registry(&Registry()), shell_id(id) {
    DriverLockHold hold(registry->lock);
    LinkAtHead(registry->lists[kShellCacheList]);
}

ShellCache::~ShellCache() {
    DriverLockHold hold(registry->lock);
    // The lock taken above is the one DeleteOnSharedContext requires.
    if (layout_tag != 0) DeleteOnSharedContext(*registry, kSharedDisplayList, display_list);
    layout_tag = 0;
    // The base destructor does not unlink, so without this the registry list would point at freed
    // memory.
    Unlink();
}

void ShellCache::DropGLObject() {
    if (layout_tag == 0) return;
    glDeleteLists(display_list, 1);
    // The gathered arrays stay, so the next drawing only compiles the list again.
    layout_tag = 0;
}

bool ShellCache::Replay(uint32_t tag) const {
    if (layout_tag == 0 || layout_tag != tag) return false;
    glCallList(display_list);
    return true;
}

void ShellCache::BeginList() {
    // An existing list keeps its name and glNewList replaces its contents, so switching variants
    // does not use up names.
    if (layout_tag == 0) display_list = glGenLists(1);
    // Executing while compiling draws the first eye in the same pass.
    glNewList(display_list, GL_COMPILE_AND_EXECUTE);
}

void ShellCache::EndList(uint32_t tag) {
    glEndList();
    // Set once the list is complete, since Replay trusts the tag alone.
    layout_tag = tag;
}

namespace {

// out[i] = the element list[i] of the source, `width` floats each, for
// every corner; the source holds `count` elements.
bool Gather(const std::vector<int32_t>& list, int32_t corners, const float* source, size_t count, int32_t width,
            std::vector<float>& out) {
    if (static_cast<int32_t>(list.size()) < corners) return false;
    // Filled aside and swapped in at the end, so a bad index leaves out unchanged and still empty
    // for a later attempt.
    std::vector<float> gathered(static_cast<size_t>(corners) * static_cast<size_t>(width));
    for (int32_t i = 0; i < corners; ++i) {
        const int32_t e = list[static_cast<size_t>(i)];
        if (e < 0 || static_cast<size_t>(e) >= count) return false;
        // At width 3, a corner whose list entry is 5 copies source floats 15 to 17.
        for (int32_t k = 0; k < width; ++k)
            gathered[static_cast<size_t>(i * width + k)] = source[static_cast<size_t>(e * width + k)];
    }
    out.swap(gathered);
    return true;
}

template <typename T>
const float* Floats(const std::vector<T>& v) {
    // Relies on T being tightly packed floats with x first, since Gather steps through the array
    // as plain floats.
    return v.empty() ? nullptr : &v[0].x;
}

bool GatherPositions(const HT_Shell_Data& d, ShellCache& cache) {
    if (d.double_points.empty()) {
        return Gather(d.corner_points, d.corner_count(), Floats(d.points), d.points.size(), 3, cache.positions);
    }
    // Double coordinates are narrowed to float, three per point.
    std::vector<float> points(d.double_points.begin(), d.double_points.end());
    return Gather(d.corner_points, d.corner_count(), points.data(), points.size() / 3, 3, cache.positions);
}

// The framework's parameters are (s, t) a vertex; GL takes three a corner.
bool GatherTexture(const HT_Shell_Data& d, ShellCache& cache) {
    std::vector<float> st;
    // An odd last value is dropped: five values make two pairs. The third coordinate is always 0.
    for (size_t i = 0; i + 1 < d.vertex_parameters.size(); i += 2)
        st.insert(st.end(), {d.vertex_parameters[i], d.vertex_parameters[i + 1], 0.0f});
    return Gather(d.corner_parameters, d.corner_count(), st.data(), st.size() / 3, 3, cache.texture_coordinates);
}

}  // namespace

bool GatherShellArrays(const HT_Shell_Data& d, uint32_t arrays, ShellCache& cache) {
    const int32_t corners = d.corner_count();
    auto wanted = [&](uint32_t which, const std::vector<float>& array) {
        // An array already filled is kept, so variants share it. This holds because a changed
        // shell has a new id and gets a new cache.
        return (arrays & which) != 0 && array.empty() && corners > 0;
    };
    if (wanted(kShellPositions, cache.positions) && !GatherPositions(d, cache)) return false;
    if (wanted(kShellNormals, cache.normals) &&
        !Gather(d.corner_vertex_normals, corners, Floats(d.vertex_normals), d.vertex_normals.size(), 3, cache.normals))
        return false;
    if (wanted(kShellVertexColors, cache.vertex_rgba) &&
        !Gather(d.corner_vertex_colors, corners, d.vertex_rgba.data(), d.vertex_rgba.size() / 4, 4, cache.vertex_rgba))
        return false;
    if (wanted(kShellTexture, cache.texture_coordinates) && !GatherTexture(d, cache)) return false;
    if (wanted(kShellFaceNormals, cache.face_normals) &&
        !Gather(d.corner_face_normals, corners, Floats(d.face_normals), d.face_normals.size(), 3, cache.face_normals))
        return false;
    if (wanted(kShellFaceColors, cache.face_rgba) &&
        !Gather(d.corner_face_colors, corners, d.face_rgba.data(), d.face_rgba.size() / 4, 4, cache.face_rgba))
        return false;
    return true;
}

// Returns null only when the allocation fails. Cached data of another type, id or registry is
// discarded first; the cast gives null for another type or for none.
ShellCache* ShellCacheFor(HT_Shell_Data& d) {
    ShellCache* cache = dynamic_cast<ShellCache*>(d.cached_data());
    if (cache && cache->shell_id == d.id() && cache->registry == &Registry()) return cache;
    d.invalidate_cached_data();
    cache = new (std::nothrow) ShellCache(d.id());
    if (cache) d.set_cached_data(cache);
    return cache;
}
