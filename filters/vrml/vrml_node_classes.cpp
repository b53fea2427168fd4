// The node classes by type id: the one place that knows them all.
#include <type_traits>

#include "vrml_environment_nodes.h"
#include "vrml_geometry_nodes.h"
#include "vrml_grouping_nodes.h"
#include "vrml_proto_nodes.h"

namespace {

// visit.operator()<Class>() for the class of a type id; the visit's empty
// result for an id that names no class.
template <class Visit>
auto WithNodeClass(int32_t typeId, Visit visit) {
    using Result = decltype(visit.template operator()<VrmlBox>());
    // The return type is auto, so each return here must have the one type that Result names, or
    // the template does not compile. The switch is on a plain integer, so an id added to the enum
    // without a case here still compiles and falls to the default. The 80 ids now defined each
    // have a case: 72 with a class of their own, six interpolators that share one, and the two at
    // the end.
    switch (typeId) {
    // The visit takes no argument that would tell it the class, so the class is passed as an
    // explicit template argument. The word template is needed because the type of visit is itself
    // a template parameter; without it the '<' would be read as less-than.
    case VrmlTypeAnchor: return visit.template operator()<VrmlAnchor>();
    case VrmlTypeAppearance: return visit.template operator()<VrmlAppearance>();
    case VrmlTypeAsciiText: return visit.template operator()<VrmlAsciiText>();
    case VrmlTypeAudioClip: return visit.template operator()<VrmlAudioClip>();
    case VrmlTypeBackground: return visit.template operator()<VrmlBackground>();
    case VrmlTypeBillboard: return visit.template operator()<VrmlBillboard>();
    case VrmlTypeBox: return visit.template operator()<VrmlBox>();
    case VrmlTypeCollision: return visit.template operator()<VrmlCollision>();
    case VrmlTypeColor: return visit.template operator()<VrmlColor>();
    case VrmlTypeCone: return visit.template operator()<VrmlCone>();
    case VrmlTypeCoordinate: return visit.template operator()<VrmlCoordinate>();
    case VrmlTypeCoordinate3: return visit.template operator()<VrmlCoordinate3>();
    case VrmlTypeCube: return visit.template operator()<VrmlCube>();
    case VrmlTypeCylinder: return visit.template operator()<VrmlCylinder>();
    case VrmlTypeCylinderSensor: return visit.template operator()<VrmlCylinderSensor>();
    case VrmlTypeDirectionalLight: return visit.template operator()<VrmlDirectionalLight>();
    case VrmlTypeElevationGrid: return visit.template operator()<VrmlElevationGrid>();
    case VrmlTypeExtrusion: return visit.template operator()<VrmlExtrusion>();
    // EXTERNPROTO, PROTO, ROUTE and USE are statements in a text, yet each has an id and a class
    // derived from VrmlNode, so they are made and measured like other nodes.
    case VrmlTypeExternProto: return visit.template operator()<VrmlExternProto>();
    case VrmlTypeFog: return visit.template operator()<VrmlFog>();
    case VrmlTypeFontStyle: return visit.template operator()<VrmlFontStyle>();
    case VrmlTypeGroup: return visit.template operator()<VrmlGroup>();
    case VrmlTypeImageTexture: return visit.template operator()<VrmlImageTexture>();
    case VrmlTypeIndexedFaceSet: return visit.template operator()<VrmlIndexedFaceSet>();
    case VrmlTypeIndexedLineSet: return visit.template operator()<VrmlIndexedLineSet>();
    case VrmlTypeInfo: return visit.template operator()<VrmlInfo>();
    case VrmlTypeInline: return visit.template operator()<VrmlInline>();
    case VrmlTypeLOD: return visit.template operator()<VrmlLOD>();
    case VrmlTypeMaterial: return visit.template operator()<VrmlMaterial>();
    case VrmlTypeMaterialBinding: return visit.template operator()<VrmlMaterialBinding>();
    case VrmlTypeMatrixTransform: return visit.template operator()<VrmlMatrixTransform>();
    case VrmlTypeMovieTexture: return visit.template operator()<VrmlMovieTexture>();
    case VrmlTypeNavigationInfo: return visit.template operator()<VrmlNavigationInfo>();
    case VrmlTypeNormal: return visit.template operator()<VrmlNormal>();
    case VrmlTypeNormalBinding: return visit.template operator()<VrmlNormalBinding>();
    case VrmlTypeOrthographicCamera: return visit.template operator()<VrmlOrthographicCamera>();
    case VrmlTypePerspectiveCamera: return visit.template operator()<VrmlPerspectiveCamera>();
    case VrmlTypePixelTexture: return visit.template operator()<VrmlPixelTexture>();
    case VrmlTypePlaneSensor: return visit.template operator()<VrmlPlaneSensor>();
    case VrmlTypePointLight: return visit.template operator()<VrmlPointLight>();
    case VrmlTypePointSet: return visit.template operator()<VrmlPointSet>();
    case VrmlTypeProto: return visit.template operator()<VrmlProto>();
    case VrmlTypeProximitySensor: return visit.template operator()<VrmlProximitySensor>();
    case VrmlTypeRotation: return visit.template operator()<VrmlRotation>();
    case VrmlTypeRoute: return visit.template operator()<VrmlRoute>();
    case VrmlTypeScale: return visit.template operator()<VrmlScale>();
    case VrmlTypeScript: return visit.template operator()<VrmlScript>();
    case VrmlTypeSeparator: return visit.template operator()<VrmlSeparator>();
    case VrmlTypeShape: return visit.template operator()<VrmlShape>();
    case VrmlTypeShapeHints: return visit.template operator()<VrmlShapeHints>();
    case VrmlTypeSound: return visit.template operator()<VrmlSound>();
    case VrmlTypeSphere: return visit.template operator()<VrmlSphere>();
    case VrmlTypeSphereSensor: return visit.template operator()<VrmlSphereSensor>();
    case VrmlTypeSpotLight: return visit.template operator()<VrmlSpotLight>();
    case VrmlTypeSwitch: return visit.template operator()<VrmlSwitch>();
    case VrmlTypeText: return visit.template operator()<VrmlText>();
    case VrmlTypeTexture2: return visit.template operator()<VrmlTexture2>();
    case VrmlTypeTexture2Transform: return visit.template operator()<VrmlTexture2Transform>();
    case VrmlTypeTextureCoordinate: return visit.template operator()<VrmlTextureCoordinate>();
    case VrmlTypeTextureCoordinate2: return visit.template operator()<VrmlTextureCoordinate2>();
    case VrmlTypeTextureTransform: return visit.template operator()<VrmlTextureTransform>();
    case VrmlTypeTimeSensor: return visit.template operator()<VrmlTimeSensor>();
    case VrmlTypeTouchSensor: return visit.template operator()<VrmlTouchSensor>();
    case VrmlTypeTransform: return visit.template operator()<VrmlTransform>();
    case VrmlTypeTransformSeparator: return visit.template operator()<VrmlTransformSeparator>();
    case VrmlTypeTranslation: return visit.template operator()<VrmlTranslation>();
    case VrmlTypeUse: return visit.template operator()<VrmlUse>();
    case VrmlTypeViewpoint: return visit.template operator()<VrmlViewpoint>();
    case VrmlTypeVisibilitySensor: return visit.template operator()<VrmlVisibilitySensor>();
    case VrmlTypeWorldInfo: return visit.template operator()<VrmlWorldInfo>();
    case VrmlTypeWWWAnchor: return visit.template operator()<VrmlWWWAnchor>();
    case VrmlTypeWWWInline: return visit.template operator()<VrmlWWWInline>();
    // Six ids lead to one class, so a visit that needs to tell them apart must hold the id itself.
    // MakeVrmlNode does: for id 10 and for id 52 it builds a VrmlInterpolator, and only the id
    // given to the constructor differs.
    case VrmlTypeColorInterpolator:
    case VrmlTypeCoordinateInterpolator:
    case VrmlTypeNormalInterpolator:
    case VrmlTypeOrientationInterpolator:
    case VrmlTypePositionInterpolator:
    case VrmlTypeScalarInterpolator: return visit.template operator()<VrmlInterpolator>();
    // This case and the next are needed for the size alone: VrmlNodeObjectSize answers with the
    // size of the class, while MakeVrmlNode gives null for both.
    case VrmlTypeProtoInstance: return visit.template operator()<VrmlProtoInstance>();
    case VrmlTypeUnknown: return visit.template operator()<VrmlUnknown>();
    // A value-initialized Result is a null pointer for MakeVrmlNode and 0 for VrmlNodeObjectSize.
    // Ids such as 0, -1 or 81 end here.
    default: return Result{};
    }
}

}  // namespace

// Makes a new node on the heap, which the caller then owns. A null result means either an id
// without a class or one of the two types that are not made here, so it must be tested before use.
VrmlNode* MakeVrmlNode(int32_t typeId, int32_t v) {
    // The return type is written out because the branches yield a null pointer and pointers to
    // different classes, which WithNodeClass could not return as one type. The choice is made at
    // compile time: a branch not taken for a class is dropped, so new Node(v) is not compiled for
    // VrmlInterpolator, whose constructor is given the id as well.
    return WithNodeClass(typeId, [typeId, v]<class Node>() -> VrmlNode* {
        // Prototype instances and unknown types copy themselves.
        if constexpr (std::is_same_v<Node, VrmlProtoInstance> || std::is_same_v<Node, VrmlUnknown>) return nullptr;
        else if constexpr (std::is_same_v<Node, VrmlInterpolator>) return new VrmlInterpolator(typeId, v);
        else return new Node(v);
    });
}

// The size of the object alone, for an id with a class; memory that its fields hold elsewhere is
// not in it.
size_t VrmlNodeObjectSize(int32_t typeId) {
    // No node is built, as sizeof is settled at compile time for each class. This is why it also
    // works for the types MakeVrmlNode refuses.
    return WithNodeClass(typeId, []<class Node>() -> size_t { return sizeof(Node); });
}
