// The primitive batcher: consecutive small cached primitives of one kind
// merged into one batch whose index, vertex and normal arrays are
// concatenated once and drawn with a single glDrawElements. In later
// pictures the same sequence is recognised member by member and drawn
// again from the merged arrays; the first primitive that breaks the
// sequence splits the batch. The device keeps at most one pending batch of
// lines and one of triangles, drawn before any GL state changes and at the
// end of every picture.
#pragma once

#include <cstdint>
#include <vector>

class OpenGLDevice;
class CachedPrimitive;

// The merged arrays, shared by the batches split from one merged batch.
struct BatchArrays {
    std::vector<uint32_t> indices;
    std::vector<float> vertices;
    std::vector<float> normals;
    int32_t references = 1;
};

inline constexpr int32_t kBatchIndexLimit = 10000;
inline constexpr uint32_t kBatchLines = 1;      // GL_LINES
inline constexpr uint32_t kBatchTriangles = 4;  // GL_TRIANGLES

class PrimitiveBatch {
public:
    PrimitiveBatch(CachedPrimitive* first, bool has_normals, uint32_t mode);
    ~PrimitiveBatch();
    PrimitiveBatch(const PrimitiveBatch&) = delete;
    PrimitiveBatch& operator=(const PrimitiveBatch&) = delete;

    // The next primitive drawn while this batch is pending.
    void Add(CachedPrimitive* primitive);
    // Draws what is pending and starts over with the primitive's batch.
    void Restart(CachedPrimitive* primitive);
    // Cuts the members from the cursor on into a batch of their own.
    void Split();
    void Merge();
    void Draw();
    // Draws the members matched or added since the last flush; not pending.
    void Flush();
    // A member is being destroyed: its batch goes.
    static void Dissolve(CachedPrimitive* dying);

    int32_t member_count() const { return static_cast<int32_t>(members.size()); }

    OpenGLDevice* device = nullptr;  // pending on it, or null
    std::vector<CachedPrimitive*> members;
    int32_t cursor = 0;
    bool merged = false;
    BatchArrays* arrays;
    int32_t total_indices = 0, total_vertices = 0;
    int32_t first_vertex = 0, vertex_count = 0;
    int32_t index_count = 0, first_index = 0;
    bool has_normals;
    uint32_t mode;

private:
    PrimitiveBatch(const PrimitiveBatch& from, int32_t at);
    void Append(CachedPrimitive* primitive);
};

// Queues a primitive on a device with no pending batch of its kind.
void BatchCachedPrimitive(OpenGLDevice& device, CachedPrimitive* primitive, bool has_normals, uint32_t mode);
// Queues a primitive: on the pending batch of its kind, or a new one.
void QueueCachedPrimitive(OpenGLDevice& device, CachedPrimitive* primitive, bool has_normals, uint32_t mode);
