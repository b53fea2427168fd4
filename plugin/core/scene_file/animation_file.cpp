// Animations in the scene file: the animation chunk.
#include <cstdlib>

#include "plugin/core/animation.h"
#include "plugin/core/checked_alloc.h"
#include "plugin/core/identity_matrix.h"
#include "plugin/core/scene_fields.h"
#include "plugin/core/scene_record_chunks.h"

namespace {
constexpr uint8_t AnimationWithMatrixVersion = 0x02;
}

bool Animation::Write(SceneTarget& target) const {
    FieldWriter io{target};
    const uint32_t count = uint32_t(points && pointCount > 0 ? pointCount : 0);
    if (!io.Text(name, sizeof(name)) || !io.U32(count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!WritePoint(target, points[i])) return false;
    }
    return WritePoint(target, heightPoint) && WritePoint(target, spareVertex) && io.U32(lookFlags) &&
           io.U32(imageCount) && io.U32(duration) && io.Floats(modelMatrix, 16);
}

bool Animation::Read(SceneReader& reader, uint8_t version) {
    uint32_t count;
    if (!ReadString(reader, name, sizeof(name)) || !ReadCount(reader, count, 12)) return false;
    if (count > 0) {
        if (count > uint32_t(INT32_MAX)) return reader.Fail();
        points = static_cast<MeshVertex*>(CheckedCalloc(count, sizeof(MeshVertex)));
        if (!points) return reader.Fail();
        pointCount = int32_t(count);
        for (uint32_t i = 0; i < count; ++i) {
            if (!ReadPoint(reader, points[i])) return false;
        }
    }
    if (!(ReadPoint(reader, heightPoint) && ReadPoint(reader, spareVertex) && ReadU32(reader, lookFlags) &&
          ReadU32(reader, imageCount) && ReadU32(reader, duration))) {
        return false;
    }
    if (version < AnimationWithMatrixVersion) {
        SetIdentityMatrix(modelMatrix);
        return true;
    }
    return ReadFloats(reader, modelMatrix, 16);
}
