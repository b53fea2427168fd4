// The VRML node types: one id per type of VRML 1.0 and VRML 2.0 (both
// share one set), and the keyword that names each in a file.
#pragma once

#include <cstdint>

enum VrmlNodeType : int32_t {
    VrmlTypeAnchor = 1,
    VrmlTypeAppearance,
    VrmlTypeAsciiText,
    VrmlTypeAudioClip,
    VrmlTypeBackground,
    VrmlTypeBillboard,
    VrmlTypeBox,
    VrmlTypeCollision,
    VrmlTypeColor,
    VrmlTypeColorInterpolator,
    VrmlTypeCone,
    VrmlTypeCoordinate,
    VrmlTypeCoordinate3,
    VrmlTypeCoordinateInterpolator,
    VrmlTypeCube,
    VrmlTypeCylinder,
    VrmlTypeCylinderSensor,
    VrmlTypeDirectionalLight,
    VrmlTypeElevationGrid,
    VrmlTypeUnknown,  // a VRML 1.0 node type the reader does not know; no keyword
    VrmlTypeExternProto,
    VrmlTypeExtrusion,
    VrmlTypeFog,
    VrmlTypeFontStyle,
    VrmlTypeGroup,
    VrmlTypeImageTexture,
    VrmlTypeIndexedFaceSet,
    VrmlTypeIndexedLineSet,
    VrmlTypeInfo,
    VrmlTypeInline,
    VrmlTypeLOD,
    VrmlTypeMaterial,
    VrmlTypeMaterialBinding,
    VrmlTypeMatrixTransform,
    VrmlTypeMovieTexture,
    VrmlTypeNavigationInfo,
    VrmlTypeNormal,
    VrmlTypeNormalBinding,
    VrmlTypeNormalInterpolator,
    VrmlTypeOrientationInterpolator,
    VrmlTypeOrthographicCamera,
    VrmlTypePerspectiveCamera,
    VrmlTypePixelTexture,
    VrmlTypePlaneSensor,
    VrmlTypePointLight,
    VrmlTypePointSet,
    VrmlTypePositionInterpolator,
    VrmlTypeProto,
    VrmlTypeProximitySensor,
    VrmlTypeRotation,
    VrmlTypeRoute,
    VrmlTypeScalarInterpolator,
    VrmlTypeScale,
    VrmlTypeScript,
    VrmlTypeSeparator,
    VrmlTypeShape,
    VrmlTypeShapeHints,
    VrmlTypeSound,
    VrmlTypeSphere,
    VrmlTypeSphereSensor,
    VrmlTypeSpotLight,
    VrmlTypeSwitch,
    VrmlTypeText,
    VrmlTypeTexture2,
    VrmlTypeTexture2Transform,
    VrmlTypeTextureCoordinate,
    VrmlTypeTextureCoordinate2,
    VrmlTypeTextureTransform,
    VrmlTypeTimeSensor,
    VrmlTypeTouchSensor,
    VrmlTypeTransform,
    VrmlTypeTransformSeparator,
    VrmlTypeTranslation,
    VrmlTypeUse,
    VrmlTypeProtoInstance,  // a node of a type a PROTO defines; no keyword
    VrmlTypeViewpoint,
    VrmlTypeVisibilitySensor,
    VrmlTypeWorldInfo,
    VrmlTypeWWWAnchor,
    VrmlTypeWWWInline,
};

constexpr int32_t VrmlTypeCount = 80;

// The type a keyword names (exact, case-sensitive); 0 for a word that names
// none.
int32_t VrmlNodeTypeOf(const char* keyword);
// The keyword of a type; null for the two types without one and for ids
// outside 1 to VrmlTypeCount.
const char* VrmlNodeKeyword(int32_t typeId);
