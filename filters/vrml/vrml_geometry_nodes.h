// The node classes that describe shapes (primitives, face and line sets,
// grids, extrusions, point sets, texts) and the data nodes that feed them
// (coordinates, colours, normals, texture coordinates).
#pragma once

#include "vrml_node.h"

class VrmlBox : public VrmlNode {
public:
    explicit VrmlBox(int32_t version);
    SFVec3f size;
};

// The bits of the VRML 1.0 "parts" masks.
enum VrmlConeParts : int32_t { VrmlConeSides = 1, VrmlConeBottom = 2 };
// The bottom is bit 4, not 2 as for the cone, because the top lies between. A mask of 5 therefore
// means sides and bottom without the top.
enum VrmlCylinderParts : int32_t { VrmlCylinderSides = 1, VrmlCylinderTop = 2, VrmlCylinderBottom = 4 };

// Carries two ways to leave out a part: the parts mask of VRML 1.0 and the side and bottom flags
// of VRML 2.0. A part is drawn only if neither removes it.
class VrmlCone : public VrmlNode {
public:
    explicit VrmlCone(int32_t version);
    SFBitMask parts;
    SFFloat bottomRadius, height;
    SFBool side, bottom;
};

class VrmlCube : public VrmlNode {
public:
    explicit VrmlCube(int32_t version);
    SFFloat width, height, depth;
};

// As with the cone, parts comes from VRML 1.0 and the three flags from VRML 2.0; both have to be
// consulted.
class VrmlCylinder : public VrmlNode {
public:
    explicit VrmlCylinder(int32_t version);
    SFBitMask parts;
    SFFloat radius, height;
    SFBool bottom, side, top;
};

class VrmlSphere : public VrmlNode {
public:
    explicit VrmlSphere(int32_t version);
    SFFloat radius;
};

class VrmlElevationGrid : public VrmlNode {
public:
    explicit VrmlElevationGrid(int32_t version);
    SFNode color, normal, texCoord;
    // Rows along x, one after another for each z: point (i, j) is at i + j * xDimension. A grid of
    // 3 by 2 needs six heights, and point (1, 1) is entry 4.
    MFFloat height;
    SFBool ccw, colorPerVertex;
    SFFloat creaseAngle;
    SFBool normalPerVertex, solid;
    SFInt32 xDimension;
    SFFloat xSpacing;
    SFInt32 zDimension;
    SFFloat zSpacing;
    EventIn set_height{"MFFloat"};
};

class VrmlExtrusion : public VrmlNode {
public:
    explicit VrmlExtrusion(int32_t version);
    SFBool beginCap, ccw, convex;
    SFFloat creaseAngle;
    MFVec2f crossSection;
    SFBool endCap;
    // One entry per spine point, or a single one for the whole spine; scale follows the same rule.
    MFRotation orientation;
    MFVec2f scale;
    SFBool solid;
    MFVec3f spine;
    EventIn set_crossSection{"MFVec2f"}, set_orientation{"MFRotation"}, set_scale{"MFVec2f"}, set_spine{"MFVec3f"};
};

class VrmlIndexedFaceSet : public VrmlNode {
public:
    explicit VrmlIndexedFaceSet(int32_t version);
    // A -1 ends a face and is no index: 0 1 2 -1 2 3 0 -1 describes two triangles. It must be
    // tested before a value is used to address a point.
    MFInt32 coordIndex, materialIndex, normalIndex;
    MFInt32 textureCoordIndex;  // read as textureCoordIndex or texCoordIndex
    // The VRML 2.0 way to supply data. In VRML 1.0 the coordinates and normals come from nodes
    // read earlier, and these stay unset.
    SFNode color, coord, normal, texCoord;
    SFBool ccw;
    MFInt32 colorIndex;
    SFBool colorPerVertex, convex;
    SFFloat creaseAngle;
    SFBool normalPerVertex, solid;
    EventIn set_colorIndex{"MFInt32"}, set_coordIndex{"MFInt32"}, set_normalIndex{"MFInt32"},
        set_texCoordIndex{"MFInt32"};
};

class VrmlIndexedLineSet : public VrmlNode {
public:
    explicit VrmlIndexedLineSet(int32_t version);
    // Here -1 ends a polyline, which is not closed by itself: 0 1 2 -1 draws two segments.
    MFInt32 coordIndex, materialIndex, normalIndex, textureCoordIndex;
    SFNode color, coord;
    MFInt32 colorIndex;
    SFBool colorPerVertex;
    EventIn set_colorIndex{"MFInt32"}, set_coordIndex{"MFInt32"};
};

class VrmlPointSet : public VrmlNode {
public:
    explicit VrmlPointSet(int32_t version);
    // numPoints may be -1, meaning the rest of the points, so it cannot be used as a size
    // directly.
    SFInt32 startIndex, numPoints;
    SFNode color, coord;
};

class VrmlAsciiText : public VrmlNode {
public:
    explicit VrmlAsciiText(int32_t version);
    MFString string;
    SFFloat spacing;
    SFEnum justification;  // LEFT 0, CENTER 1, RIGHT 2
    MFFloat width;
};

class VrmlText : public VrmlNode {
public:
    explicit VrmlText(int32_t version);
    MFString string;
    SFNode fontStyle;
    // One wanted length per string, where maxExtent is a single limit for the whole text.
    MFFloat length;
    SFFloat maxExtent;
};

class VrmlColor : public VrmlNode {
public:
    explicit VrmlColor(int32_t version);
    MFColor color;
};

class VrmlCoordinate : public VrmlNode {
public:
    explicit VrmlCoordinate(int32_t version);
    MFVec3f point;
};

// Holds the same list as VrmlCoordinate, but as a VRML 1.0 node that later shapes use, not as the
// value of a coord field.
class VrmlCoordinate3 : public VrmlNode {
public:
    explicit VrmlCoordinate3(int32_t version);
    MFVec3f point;
};

class VrmlNormal : public VrmlNode {
public:
    explicit VrmlNormal(int32_t version);
    // A body, or the word NULL in its place (the defaults kept).
    bool Parse(VrmlScanner& scanner) override;
    MFVec3f vector;
};

class VrmlTextureCoordinate : public VrmlNode {
public:
    explicit VrmlTextureCoordinate(int32_t version);
    MFVec2f point;
};

class VrmlTextureCoordinate2 : public VrmlNode {
public:
    explicit VrmlTextureCoordinate2(int32_t version);
    MFVec2f point;
};
