// Animations in the scene file: the animation chunk.
#include <cstdlib>

#include "animation.h"
#include "checked_alloc.h"
#include "identity_matrix.h"
#include "scene_fields.h"
#include "scene_record_chunks.h"
#include "scene_records.h"

namespace {
constexpr uint8_t AnimationWithMatrixVersion = 0x02;
}

// Fields go out in the order in which ReadAnimation takes them back, so both must change together.
// The matrix is written unconditionally, which matches records of AnimationWithMatrixVersion or
// later.
bool WriteAnimation(SceneTarget& target, const Animation& a) {
    FieldWriter io{target};
    // A missing array or a negative count is stored as zero points.
    const uint32_t count = uint32_t(a.points && a.pointCount > 0 ? a.pointCount : 0);
    if (!io.Text(a.name, sizeof(a.name)) || !io.U32(count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!WritePoint(target, a.points[i])) return false;
    }
    return WritePoint(target, a.heightPoint) && WritePoint(target, a.spareVertex) && io.U32(a.lookFlags) &&
           io.U32(a.imageCount) && io.U32(a.duration) && io.Floats(a.modelMatrix, 16);
}

bool ReadAnimation(SceneReader& reader, uint8_t version, Animation& a) {
    uint32_t count;
    if (!ReadString(reader, a.name, sizeof(a.name)) || !ReadCount(reader, count, 12)) return false;
    if (count > 0) {
        // pointCount is a signed 32-bit field, so a larger count is refused before anything is
        // allocated.
        if (count > uint32_t(INT32_MAX)) return reader.Fail();
        a.points = static_cast<MeshVertex*>(CheckedCalloc(count, sizeof(MeshVertex)));
        if (!a.points) return reader.Fail();
        // Set before the points are read, so a failure halfway leaves the array and its count in
        // agreement.
        a.pointCount = int32_t(count);
        for (uint32_t i = 0; i < count; ++i) {
            if (!ReadPoint(reader, a.points[i])) return false;
        }
    }
    if (!(ReadPoint(reader, a.heightPoint) && ReadPoint(reader, a.spareVertex) && ReadU32(reader, a.lookFlags) &&
          ReadU32(reader, a.imageCount) && ReadU32(reader, a.duration))) {
        return false;
    }
    // Older records end after duration; the identity matrix leaves their model untransformed.
    if (version < AnimationWithMatrixVersion) {
        SetIdentityMatrix(a.modelMatrix);
        return true;
    }
    return ReadFloats(reader, a.modelMatrix, 16);
}
