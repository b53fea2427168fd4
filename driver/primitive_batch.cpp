/*
 * Gathers primitives into a pending batch and issues them as one glDrawElements call.
 * QueueCachedPrimitive passes a primitive to Add, which matches it against the member at the
 * cursor, appends it, or gives up the sequence through Split and Restart. Flush merges a batch on
 * its first drawing and later reuses the merged arrays. Members and batches point at each other
 * through member_of and own_batch, so code that moves members must update both. Batches split from
 * a merged one share its arrays by reference count.
 */
#include "primitive_batch.h"

#include <GL/gl.h>

#include "cached_primitive.h"
#include "gl_extension_table.h"
#include "opengl_device.h"

namespace {

// Makes the batch pending on the device by its mode.
void MakePending(OpenGLDevice& device, PrimitiveBatch* batch) {
    if (batch->mode == kBatchTriangles) {
        device.set_triangle_batch(batch);
    } else {
        device.set_line_batch(batch);
    }
}

// A linear search; -1 means p is not a member, which SplitAt treats like position 0 and does not
// split.
int32_t PositionOf(const PrimitiveBatch& batch, const CachedPrimitive* p) {
    for (int32_t i = 0; i < batch.member_count(); ++i)
        if (batch.members[static_cast<size_t>(i)] == p) return i;
    return -1;
}

// Splits the primitive's batch at the primitive, which then owns the new
// batch, and rewinds the old one.
void SplitAt(CachedPrimitive* p) {
    PrimitiveBatch* u = p->member_of;
    const int32_t at = PositionOf(*u, p);
    // With members A B C D and p = C, the old batch keeps A B and a new one takes C D. At position
    // 0 the batch already begins with p.
    if (at > 0) {
        u->cursor = at;
        u->Split();
    }
    u->cursor = 0;
}

// Starts over with p: its own batch, a split-off one, or a new one.
void StartWith(OpenGLDevice& device, CachedPrimitive* p, bool has_normals, uint32_t mode) {
    if (p->own_batch) {
        MakePending(device, p->own_batch);
    } else if (p->member_of) {
        SplitAt(p);
        // SplitAt has moved p, so member_of is now the split-off batch.
        MakePending(device, p->member_of);
    } else {
        PrimitiveBatch* batch = new PrimitiveBatch(p, has_normals, mode);
        p->own_batch = batch;
        MakePending(device, batch);
        // The constructor has already counted p as member and matched, so it must not reach the
        // Add below.
        return;
    }
    // Its first member: a replay.
    p->own_batch->Add(p);
}

}  // namespace

PrimitiveBatch::PrimitiveBatch(CachedPrimitive* first, bool normals, uint32_t gl_mode)
    : arrays(new BatchArrays()), has_normals(normals), mode(gl_mode) {
    members.reserve(16);
    members.push_back(first);
    // The first member counts as drawn in this round; index_count and vertex_count stay 0 until
    // Merge.
    cursor = 1;
    total_indices = first->index_count();
    total_vertices = first->vertex_count();
    first->member_of = this;
}

// The members of `from` from position `at` on, sharing its arrays.
PrimitiveBatch::PrimitiveBatch(const PrimitiveBatch& from, int32_t at)
    : merged(from.merged), arrays(from.arrays), has_normals(from.has_normals), mode(from.mode) {
    // The arrays now have one more holder and are freed by whichever batch lets go last.
    ++arrays->references;
    members.assign(from.members.begin() + at, from.members.end());
    for (CachedPrimitive* m : members) {
        m->member_of = this;
        total_indices += m->index_count();
        total_vertices += m->vertex_count();
    }
    // Lets StartWith find this batch when its first member is drawn again.
    members.front()->own_batch = this;
}

PrimitiveBatch::~PrimitiveBatch() {
    // Draws what is queued while the members and arrays still exist.
    if (device) device->flush_batches();
    for (CachedPrimitive* m : members)
        if (m->member_of == this) m->member_of = nullptr;
    if (--arrays->references == 0) delete arrays;
}

void PrimitiveBatch::Append(CachedPrimitive* p) {
    members.push_back(p);
    p->member_of = this;
    total_indices += p->index_count();
    total_vertices += p->vertex_count();
    // Appending happens only with the cursor at the end, and this keeps it there.
    ++cursor;
}

void PrimitiveBatch::Add(CachedPrimitive* p) {
    // Replay: the same primitive as last time at this place.
    if (cursor < member_count()) {
        if (members[static_cast<size_t>(cursor)] == p) {
            ++cursor;
            return;
        }
        // With members A B C and X arriving after A B, the cursor is 2: this batch keeps A B, C
        // gets its own batch, and Restart draws A B before starting with X.
        Split();
        return Restart(p);
    }
    // Merged arrays never grow, a primitive with its own batch continues from there, and a
    // primitive cannot be a member twice.
    if (merged || p->own_batch || p->member_of == this) return Restart(p);
    if (!p->member_of) {
        // Tested before p is counted, so a batch may pass the limit once: 9999 indices plus 500
        // gives 10499, and the next primitive is refused.
        if (total_indices >= kBatchIndexLimit) return Restart(p);
        return Append(p);
    }
    // A member of another batch: that batch splits at it.
    SplitAt(p);
    Restart(p);
}

void PrimitiveBatch::Restart(CachedPrimitive* p) {
    // Kept in a local because Flush clears the member.
    OpenGLDevice* on = device;
    if (!on) return;
    on->flush_batches();
    StartWith(*on, p, has_normals, mode);
}

void PrimitiveBatch::Split() {
    const int32_t at = cursor;
    if (at <= 0 || at >= member_count()) return;
    int32_t kept_indices = 0, kept_vertices = 0;
    for (int32_t i = 0; i < at; ++i) {
        kept_indices += members[static_cast<size_t>(i)]->index_count();
        kept_vertices += members[static_cast<size_t>(i)]->vertex_count();
    }
    // Must come before the resize below, which drops the tail it copies.
    PrimitiveBatch* rest = new PrimitiveBatch(*this, at);
    // Members of 6, 9 and 3 indices cut at 1 leave 6 here; the rest gets 18 - 6 = 12, starting at
    // first_index + 6.
    rest->index_count = index_count - kept_indices;
    rest->vertex_count = vertex_count - kept_vertices;
    rest->first_index = first_index + kept_indices;
    rest->first_vertex = first_vertex + kept_vertices;
    members.resize(static_cast<size_t>(at));
    index_count = kept_indices;
    vertex_count = kept_vertices;
    total_indices = kept_indices;
    total_vertices = kept_vertices;
}

void PrimitiveBatch::Merge() {
    merged = true;
    // A batch split before merging may still hold these arrays, so they are released, not cleared.
    if (--arrays->references == 0) delete arrays;
    arrays = new BatchArrays();
    arrays->indices.reserve(static_cast<size_t>(total_indices));
    arrays->vertices.reserve(static_cast<size_t>(total_vertices) * 3);
    uint32_t base = 0;
    for (const CachedPrimitive* m : members) {
        // Member indices start at 0, so they are shifted by the vertices before them: after a
        // member of 4 vertices, index 0 becomes 4.
        for (uint32_t index : m->indices) arrays->indices.push_back(index + base);
        arrays->vertices.insert(arrays->vertices.end(), m->vertices.begin(), m->vertices.end());
        if (has_normals) {
            if (m->has_normals()) {
                arrays->normals.insert(arrays->normals.end(), m->normals.begin(), m->normals.end());
            } else {
                // Zeros keep the normals in step with the vertices, which already include this
                // member.
                arrays->normals.resize(arrays->vertices.size(), 0.0f);
            }
        }
        base += static_cast<uint32_t>(m->vertex_count());
    }
    index_count = static_cast<int32_t>(arrays->indices.size());
    vertex_count = static_cast<int32_t>(base);
    first_index = 0;
    first_vertex = 0;
}

void PrimitiveBatch::Draw() {
    // Fewer members came than last time, so only the matched ones may be drawn.
    if (cursor < member_count()) Split();
    if (index_count <= 0 || arrays->vertices.empty()) return;
    if (has_normals && !arrays->normals.empty()) glNormalPointer(GL_FLOAT, 0, arrays->normals.data());
    glVertexPointer(3, GL_FLOAT, 0, arrays->vertices.data());
    const GLExtensionState& ext = GLExtensions();
    const bool lock = ext.glLockArraysEXT && ext.glUnlockArraysEXT;
    if (lock) ext.glLockArraysEXT(first_vertex, vertex_count);
    // The indices are already relative to the whole merged arrays, so only the index start moves
    // for a split-off batch; the vertex pointer does not.
    glDrawElements(mode, index_count, GL_UNSIGNED_INT, arrays->indices.data() + first_index);
    if (lock) ext.glUnlockArraysEXT();
}

void PrimitiveBatch::Flush() {
    device = nullptr;
    if (cursor > 0) {
        if (!merged) Merge();
        Draw();
    }
    // The next round matches from the first member again.
    cursor = 0;
}

// Must run while the dying primitive's indices and vertices are intact, since a pending batch is
// merged and drawn from them here.
void PrimitiveBatch::Dissolve(CachedPrimitive* dying) {
    // Drawing a pending batch as it goes may split it, handing the dying
    // member to the split-off batch: that one goes too.
    while (PrimitiveBatch* batch = dying->member_of) {
        CachedPrimitive* owner = batch->members.front();
        // The owner would otherwise keep a pointer to the deleted batch. The destructor clears
        // member_of, which ends the loop.
        if (owner->own_batch == batch) owner->own_batch = nullptr;
        delete batch;
    }
}

void BatchCachedPrimitive(OpenGLDevice& device, CachedPrimitive* p, bool has_normals, uint32_t mode) {
    StartWith(device, p, has_normals, mode);
}

void QueueCachedPrimitive(OpenGLDevice& device, CachedPrimitive* p, bool has_normals, uint32_t mode) {
    PrimitiveBatch* pending = mode == kBatchTriangles ? device.triangle_batch : device.line_batch;
    if (pending) {
        pending->Add(p);
    } else {
        BatchCachedPrimitive(device, p, has_normals, mode);
    }
}
