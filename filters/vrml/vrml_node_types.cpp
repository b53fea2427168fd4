/*
 * Turns node keywords into type ids and back through one table, whose order must be that of the
 * enum, since position i stands for id i + 1. A new type needs its entry at the same place in both
 * and a higher VrmlTypeCount, or later keywords name the wrong ids.
 */
#include "vrml_node_types.h"

#include <cstring>

namespace {

// Indexed by type id - 1; null where a type has no keyword.
const char* const Keywords[VrmlTypeCount] = {
    "Anchor",
    "Appearance",
    "AsciiText",
    "AudioClip",
    "Background",
    "Billboard",
    "Box",
    "Collision",
    "Color",
    "ColorInterpolator",
    "Cone",
    "Coordinate",
    "Coordinate3",
    "CoordinateInterpolator",
    "Cube",
    "Cylinder",
    "CylinderSensor",
    "DirectionalLight",
    "ElevationGrid",
    nullptr,
    "EXTERNPROTO",
    "Extrusion",
    "Fog",
    "FontStyle",
    "Group",
    "ImageTexture",
    "IndexedFaceSet",
    "IndexedLineSet",
    "Info",
    "Inline",
    "LOD",
    "Material",
    "MaterialBinding",
    "MatrixTransform",
    "MovieTexture",
    "NavigationInfo",
    "Normal",
    "NormalBinding",
    "NormalInterpolator",
    "OrientationInterpolator",
    "OrthographicCamera",
    "PerspectiveCamera",
    "PixelTexture",
    "PlaneSensor",
    "PointLight",
    "PointSet",
    "PositionInterpolator",
    "PROTO",
    "ProximitySensor",
    "Rotation",
    "ROUTE",
    "ScalarInterpolator",
    "Scale",
    "Script",
    "Separator",
    "Shape",
    "ShapeHints",
    "Sound",
    "Sphere",
    "SphereSensor",
    "SpotLight",
    "Switch",
    "Text",
    "Texture2",
    "Texture2Transform",
    "TextureCoordinate",
    "TextureCoordinate2",
    "TextureTransform",
    "TimeSensor",
    "TouchSensor",
    "Transform",
    "TransformSeparator",
    "Translation",
    "USE",
    nullptr,
    "Viewpoint",
    "VisibilitySensor",
    "WorldInfo",
    "WWWAnchor",
    "WWWInline",
};

}  // namespace

int32_t VrmlNodeTypeOf(const char* keyword) {
    if (!keyword) return 0;
    // Null entries are skipped before strcmp, which must not be given one, so ids 20 and 75 are
    // never found. "Box" matches at i = 6 and gives 7.
    for (int32_t i = 0; i < VrmlTypeCount; ++i)
        if (Keywords[i] && std::strcmp(Keywords[i], keyword) == 0) return i + 1;
    return 0;
}

const char* VrmlNodeKeyword(int32_t typeId) {
    // The range is tested before the subtraction, so 0, the "no such type" answer of
    // VrmlNodeTypeOf, gives null.
    return typeId >= 1 && typeId <= VrmlTypeCount ? Keywords[typeId - 1] : nullptr;
}
