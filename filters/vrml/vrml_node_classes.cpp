// The node classes by type id: the one place that knows them all.
#include "vrml_environment_nodes.h"
#include "vrml_geometry_nodes.h"
#include "vrml_grouping_nodes.h"
#include "vrml_proto_nodes.h"

VrmlNode* MakeVrmlNode(int32_t typeId, int32_t v) {
    switch (typeId) {
    case VrmlTypeAnchor: return new VrmlAnchor(v);
    case VrmlTypeAppearance: return new VrmlAppearance(v);
    case VrmlTypeAsciiText: return new VrmlAsciiText(v);
    case VrmlTypeAudioClip: return new VrmlAudioClip(v);
    case VrmlTypeBackground: return new VrmlBackground(v);
    case VrmlTypeBillboard: return new VrmlBillboard(v);
    case VrmlTypeBox: return new VrmlBox(v);
    case VrmlTypeCollision: return new VrmlCollision(v);
    case VrmlTypeColor: return new VrmlColor(v);
    case VrmlTypeCone: return new VrmlCone(v);
    case VrmlTypeCoordinate: return new VrmlCoordinate(v);
    case VrmlTypeCoordinate3: return new VrmlCoordinate3(v);
    case VrmlTypeCube: return new VrmlCube(v);
    case VrmlTypeCylinder: return new VrmlCylinder(v);
    case VrmlTypeCylinderSensor: return new VrmlCylinderSensor(v);
    case VrmlTypeDirectionalLight: return new VrmlDirectionalLight(v);
    case VrmlTypeElevationGrid: return new VrmlElevationGrid(v);
    case VrmlTypeExtrusion: return new VrmlExtrusion(v);
    case VrmlTypeExternProto: return new VrmlExternProto(v);
    case VrmlTypeFog: return new VrmlFog(v);
    case VrmlTypeFontStyle: return new VrmlFontStyle(v);
    case VrmlTypeGroup: return new VrmlGroup(v);
    case VrmlTypeImageTexture: return new VrmlImageTexture(v);
    case VrmlTypeIndexedFaceSet: return new VrmlIndexedFaceSet(v);
    case VrmlTypeIndexedLineSet: return new VrmlIndexedLineSet(v);
    case VrmlTypeInfo: return new VrmlInfo(v);
    case VrmlTypeInline: return new VrmlInline(v);
    case VrmlTypeLOD: return new VrmlLOD(v);
    case VrmlTypeMaterial: return new VrmlMaterial(v);
    case VrmlTypeMaterialBinding: return new VrmlMaterialBinding(v);
    case VrmlTypeMatrixTransform: return new VrmlMatrixTransform(v);
    case VrmlTypeMovieTexture: return new VrmlMovieTexture(v);
    case VrmlTypeNavigationInfo: return new VrmlNavigationInfo(v);
    case VrmlTypeNormal: return new VrmlNormal(v);
    case VrmlTypeNormalBinding: return new VrmlNormalBinding(v);
    case VrmlTypeOrthographicCamera: return new VrmlOrthographicCamera(v);
    case VrmlTypePerspectiveCamera: return new VrmlPerspectiveCamera(v);
    case VrmlTypePixelTexture: return new VrmlPixelTexture(v);
    case VrmlTypePlaneSensor: return new VrmlPlaneSensor(v);
    case VrmlTypePointLight: return new VrmlPointLight(v);
    case VrmlTypePointSet: return new VrmlPointSet(v);
    case VrmlTypeProto: return new VrmlProto(v);
    case VrmlTypeProximitySensor: return new VrmlProximitySensor(v);
    case VrmlTypeRotation: return new VrmlRotation(v);
    case VrmlTypeRoute: return new VrmlRoute(v);
    case VrmlTypeScale: return new VrmlScale(v);
    case VrmlTypeScript: return new VrmlScript(v);
    case VrmlTypeSeparator: return new VrmlSeparator(v);
    case VrmlTypeShape: return new VrmlShape(v);
    case VrmlTypeShapeHints: return new VrmlShapeHints(v);
    case VrmlTypeSound: return new VrmlSound(v);
    case VrmlTypeSphere: return new VrmlSphere(v);
    case VrmlTypeSphereSensor: return new VrmlSphereSensor(v);
    case VrmlTypeSpotLight: return new VrmlSpotLight(v);
    case VrmlTypeSwitch: return new VrmlSwitch(v);
    case VrmlTypeText: return new VrmlText(v);
    case VrmlTypeTexture2: return new VrmlTexture2(v);
    case VrmlTypeTexture2Transform: return new VrmlTexture2Transform(v);
    case VrmlTypeTextureCoordinate: return new VrmlTextureCoordinate(v);
    case VrmlTypeTextureCoordinate2: return new VrmlTextureCoordinate2(v);
    case VrmlTypeTextureTransform: return new VrmlTextureTransform(v);
    case VrmlTypeTimeSensor: return new VrmlTimeSensor(v);
    case VrmlTypeTouchSensor: return new VrmlTouchSensor(v);
    case VrmlTypeTransform: return new VrmlTransform(v);
    case VrmlTypeTransformSeparator: return new VrmlTransformSeparator(v);
    case VrmlTypeTranslation: return new VrmlTranslation(v);
    case VrmlTypeUse: return new VrmlUse(v);
    case VrmlTypeViewpoint: return new VrmlViewpoint(v);
    case VrmlTypeVisibilitySensor: return new VrmlVisibilitySensor(v);
    case VrmlTypeWorldInfo: return new VrmlWorldInfo(v);
    case VrmlTypeWWWAnchor: return new VrmlWWWAnchor(v);
    case VrmlTypeWWWInline: return new VrmlWWWInline(v);
    case VrmlTypeColorInterpolator:
    case VrmlTypeCoordinateInterpolator:
    case VrmlTypeNormalInterpolator:
    case VrmlTypeOrientationInterpolator:
    case VrmlTypePositionInterpolator:
    case VrmlTypeScalarInterpolator: return new VrmlInterpolator(typeId, v);
    default: return nullptr;  // prototype instances and unknown types copy themselves
    }
}
