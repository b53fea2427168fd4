// The node classes that group other nodes, transform their coordinate
// system or set attributes for the geometry after them, with the two
// information nodes. Each holds its fields with their VRML defaults and
// reads its body through its slot table (vrml_node.h).
#pragma once

#include "vrml_node.h"

class VrmlAnchor : public VrmlNode {
public:
    explicit VrmlAnchor(int32_t version);
    MFNode children;
    SFString description;
    MFString parameter;
    MFString url;
    SFVec3f bboxCenter, bboxSize;
    EventIn addChildren{"MFNode"}, removeChildren{"MFNode"};
};

class VrmlBillboard : public VrmlNode {
public:
    explicit VrmlBillboard(int32_t version);
    SFVec3f axisOfRotation;
    MFNode children;
    SFVec3f bboxCenter, bboxSize;
    EventIn addChildren{"MFNode"}, removeChildren{"MFNode"};
};

class VrmlCollision : public VrmlNode {
public:
    explicit VrmlCollision(int32_t version);
    MFNode children;
    SFBool collide;
    SFVec3f bboxCenter, bboxSize;
    SFNode proxy;
    EventIn addChildren{"MFNode"}, removeChildren{"MFNode"};
    EventOut collideTime{"SFTime"};
};

class VrmlGroup : public VrmlNode {
public:
    explicit VrmlGroup(int32_t version);
    SFVec3f bboxCenter, bboxSize;
    MFNode children;
    EventIn addChildren{"MFNode"}, removeChildren{"MFNode"};
};

class VrmlInline : public VrmlNode {
public:
    explicit VrmlInline(int32_t version);
    MFString url;
    SFVec3f bboxCenter, bboxSize;
};

class VrmlLOD : public VrmlNode {
public:
    explicit VrmlLOD(int32_t version);
    MFFloat range;
    SFVec3f center;
    MFNode level;
};

class VrmlMatrixTransform : public VrmlNode {
public:
    explicit VrmlMatrixTransform(int32_t version);
    SFMatrix matrix;
};

class VrmlRotation : public VrmlNode {
public:
    explicit VrmlRotation(int32_t version);
    SFRotation rotation;
};

class VrmlScale : public VrmlNode {
public:
    explicit VrmlScale(int32_t version);
    SFVec3f scaleFactor;
};

class VrmlSeparator : public VrmlNode {
public:
    explicit VrmlSeparator(int32_t version);
    SFEnum renderCulling;
    MFNode children;
};

class VrmlSwitch : public VrmlNode {
public:
    explicit VrmlSwitch(int32_t version);
    SFInt32 whichChoice;  // read as whichChoice or whichChild
    MFNode choice;

    // The choices shown, from *first up to *end: the chosen one; all of
    // them for -3 in a VRML 1.0 file; none for -1 or a choice past the list.
    void Shown(size_t* first, size_t* end) const;
    static constexpr int32_t ShowAll = -3;
};

class VrmlTransform : public VrmlNode {
public:
    explicit VrmlTransform(int32_t version);
    SFVec3f translation;
    SFRotation rotation;
    SFVec3f scale;  // read as scale or scaleFactor
    SFRotation scaleOrientation;
    SFVec3f center, bboxCenter, bboxSize;
    MFNode children;
    EventIn addChildren{"MFNode"}, removeChildren{"MFNode"};
};

class VrmlTransformSeparator : public VrmlNode {
public:
    explicit VrmlTransformSeparator(int32_t version);
    MFNode children;
};

class VrmlTranslation : public VrmlNode {
public:
    explicit VrmlTranslation(int32_t version);
    SFVec3f translation;
};

class VrmlWWWAnchor : public VrmlNode {
public:
    explicit VrmlWWWAnchor(int32_t version);
    SFString anchorName;  // the "name" field
    SFString description;
    SFEnum map;
    MFNode children;
};

class VrmlWWWInline : public VrmlNode {
public:
    explicit VrmlWWWInline(int32_t version);
    SFString inlineName;  // the "name" field
    SFVec3f bboxSize, bboxCenter;
};

class VrmlAppearance : public VrmlNode {
public:
    explicit VrmlAppearance(int32_t version);
    SFNode material, texture, textureTransform;
};

class VrmlFontStyle : public VrmlNode {
public:
    explicit VrmlFontStyle(int32_t version);
    SFFloat size;      // 10 in a VRML 1.0 file, 1 in a VRML 2.0 file
    SFEnum family1;    // VRML 1.0 "family"
    SFBitMask style1;  // VRML 1.0 "style"
    MFString family;   // VRML 2.0 "family"
    SFBool horizontal;
    MFString justify;
    SFString language;
    SFBool leftToRight;
    SFFloat spacing;
    SFString style;  // VRML 2.0 "style"
    SFBool topToBottom;
};

class VrmlMaterial : public VrmlNode {
public:
    explicit VrmlMaterial(int32_t version);
    void CopyFields(const VrmlNode& source) override;
    // True until the file gives a colour: the first colour given empties
    // all four default colour lists.
    uint8_t defaultsInPlace = 1;
    MFColor ambientColor;
    SFFloat ambientIntensity;
    MFColor diffuseColor, specularColor, emissiveColor;
    MFFloat shininess, transparency;

protected:
    bool ParseOtherWord(OCString& word, VrmlScanner& scanner) override;
};

class VrmlMaterialBinding : public VrmlNode {
public:
    explicit VrmlMaterialBinding(int32_t version);
    SFEnum value;
};

class VrmlNormalBinding : public VrmlNode {
public:
    explicit VrmlNormalBinding(int32_t version);
    SFEnum value;
};

class VrmlShape : public VrmlNode {
public:
    explicit VrmlShape(int32_t version);
    SFNode appearance, geometry;
};

class VrmlShapeHints : public VrmlNode {
public:
    explicit VrmlShapeHints(int32_t version);
    SFEnum vertexOrdering, shapeType, faceType;
    SFFloat creaseAngle;
};

class VrmlInfo : public VrmlNode {
public:
    explicit VrmlInfo(int32_t version);
    SFString string;
};

class VrmlWorldInfo : public VrmlNode {
public:
    explicit VrmlWorldInfo(int32_t version);
    MFString info;
    SFString title;
};

// The binding values of MaterialBinding and NormalBinding.
enum VrmlBinding : int32_t {
    VrmlBindingDefault,
    VrmlBindingOverall,
    VrmlBindingPerPart,
    VrmlBindingPerPartIndexed,
    VrmlBindingPerFace,
    VrmlBindingPerFaceIndexed,
    VrmlBindingPerVertex,
    VrmlBindingPerVertexIndexed,
};
