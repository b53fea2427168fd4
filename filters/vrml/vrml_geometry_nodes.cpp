/*
 * Prepares shape nodes and their data nodes for reading. A constructor puts in the defaults that
 * differ from the field classes' own, then registers the members with Add under the keywords of
 * the format, and some set rules for the base class. Mask and enumeration fields receive their
 * name table in the initialiser list, before any default is assigned. Reading is left to VrmlNode,
 * except that VrmlNormal first checks for a NULL in place of a body.
 */
#include "vrml_geometry_nodes.h"

#include "vrml_field_defaults.h"

namespace {

// Each part has its own bit and ALL is their union, 1 + 2 = 3. The values must agree with
// VrmlConeParts in the header, which names the same bits.
const VrmlNameValue coneParts[] = {{"SIDES", 1}, {"BOTTOM", 2}, {"ALL", 3}};
// BOTTOM is 4 here but 2 in the cone's table, so a mask has a meaning only together with its own
// node type.
const VrmlNameValue cylinderParts[] = {{"SIDES", 1}, {"TOP", 2}, {"BOTTOM", 4}, {"ALL", 7}};
// Consecutive numbers, not bits: these values exclude each other and must not be combined.
const VrmlNameValue justificationNames[] = {{"LEFT", 0}, {"CENTER", 1}, {"RIGHT", 2}};

// Takes the length from the array type, so a new entry is counted without further change. The
// result only points at the array, which must therefore outlive the fields using it; the constants
// above last as long as the program.
template <size_t N>
VrmlNameTable Table(const VrmlNameValue (&entries)[N]) {
    return {entries, int32_t(N)};
}

}  // namespace

VrmlBox::VrmlBox(int32_t v) : VrmlNode(VrmlTypeBox, v) {
    SetVec3(size, 2, 2, 2);
    Add("size", size);
}

VrmlCone::VrmlCone(int32_t v) : VrmlNode(VrmlTypeCone, v), parts(Table(coneParts)) {
    // SIDES and BOTTOM, 1 + 2. The VRML 1.0 mask and the VRML 2.0 flags side and bottom both start
    // with the whole cone, so the set that a file does not use removes nothing.
    parts.value = 3;
    bottomRadius.value = 1;
    height.value = 2;
    side.value = bottom.value = 1;
    Add("parts", parts);
    Add("bottomRadius", bottomRadius);
    Add("height", height);
    Add("side", side);
    Add("bottom", bottom);
    rules.fieldsList = true;
}

VrmlCube::VrmlCube(int32_t v) : VrmlNode(VrmlTypeCube, v) {
    width.value = height.value = depth.value = 2;
    Add("width", width);
    Add("height", height);
    Add("depth", depth);
    rules.fieldsList = true;
}

VrmlCylinder::VrmlCylinder(int32_t v) : VrmlNode(VrmlTypeCylinder, v), parts(Table(cylinderParts)) {
    // All three bits, 1 + 2 + 4, to match the three flags set below.
    parts.value = 7;
    radius.value = 1;
    height.value = 2;
    bottom.value = side.value = top.value = 1;
    Add("parts", parts);
    Add("radius", radius);
    Add("height", height);
    Add("bottom", bottom);
    Add("side", side);
    Add("top", top);
    rules.fieldsList = true;
}

VrmlSphere::VrmlSphere(int32_t v) : VrmlNode(VrmlTypeSphere, v) {
    radius.value = 1;
    Add("radius", radius);
    rules.fieldsList = true;
}

VrmlElevationGrid::VrmlElevationGrid(int32_t v) : VrmlNode(VrmlTypeElevationGrid, v) {
    // Flags and spacings that start at 1 are set here; creaseAngle and the two dimensions keep the
    // initial values of their field classes.
    ccw.value = colorPerVertex.value = normalPerVertex.value = solid.value = 1;
    xSpacing.value = zSpacing.value = 1;
    Add("color", color);
    Add("normal", normal);
    Add("texCoord", texCoord);
    Add("height", height);
    Add("ccw", ccw);
    Add("colorPerVertex", colorPerVertex);
    Add("creaseAngle", creaseAngle);
    Add("normalPerVertex", normalPerVertex);
    Add("solid", solid);
    Add("xDimension", xDimension);
    Add("xSpacing", xSpacing);
    Add("zDimension", zDimension);
    Add("zSpacing", zSpacing);
    Add("set_height", set_height);
}

VrmlExtrusion::VrmlExtrusion(int32_t v) : VrmlNode(VrmlTypeExtrusion, v) {
    beginCap.value = ccw.value = convex.value = endCap.value = solid.value = 1;
    // Five points for four sides: the square from -1 to 1 repeats its first corner at the end,
    // which closes the outline. Without the last point one side would be missing.
    for (auto [x, y] : {std::pair{1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}}) AppendVec2(crossSection, x, y);
    // One orientation and one scale serve both spine points below, since a single entry applies
    // along the whole spine.
    AppendRotation(orientation, 0, 0, 1, 0);
    AppendVec2(scale, 1, 1);
    AppendVec3(spine, 0, 0, 0);
    AppendVec3(spine, 0, 1, 0);
    Add("beginCap", beginCap);
    Add("ccw", ccw);
    Add("convex", convex);
    Add("creaseAngle", creaseAngle);
    Add("crossSection", crossSection);
    Add("endCap", endCap);
    Add("orientation", orientation);
    Add("scale", scale);
    Add("solid", solid);
    Add("spine", spine);
    Add("set_crossSection", set_crossSection);
    Add("set_orientation", set_orientation);
    Add("set_scale", set_scale);
    Add("set_spine", set_spine);
}

VrmlIndexedFaceSet::VrmlIndexedFaceSet(int32_t v) : VrmlNode(VrmlTypeIndexedFaceSet, v) {
    ccw.value = colorPerVertex.value = convex.value = normalPerVertex.value = solid.value = 1;
    Add("coordIndex", coordIndex);
    Add("materialIndex", materialIndex);
    Add("normalIndex", normalIndex);
    Add("textureCoordIndex", textureCoordIndex);
    // VRML 1.0 and 2.0 spell this keyword differently. Both fill the same list, so users of the
    // node need not know the version.
    Alias("texCoordIndex", textureCoordIndex);
    Add("color", color);
    Add("coord", coord);
    Add("normal", normal);
    Add("texCoord", texCoord);
    Add("ccw", ccw);
    Add("colorIndex", colorIndex);
    Add("colorPerVertex", colorPerVertex);
    Add("convex", convex);
    Add("creaseAngle", creaseAngle);
    Add("normalPerVertex", normalPerVertex);
    Add("solid", solid);
    Add("set_colorIndex", set_colorIndex);
    Add("set_coordIndex", set_coordIndex);
    Add("set_normalIndex", set_normalIndex);
    Add("set_texCoordIndex", set_texCoordIndex);
    rules.fieldsList = true;
}

VrmlIndexedLineSet::VrmlIndexedLineSet(int32_t v) : VrmlNode(VrmlTypeIndexedLineSet, v) {
    colorPerVertex.value = 1;
    Add("coordIndex", coordIndex);
    Add("materialIndex", materialIndex);
    Add("normalIndex", normalIndex);
    Add("textureCoordIndex", textureCoordIndex);
    Add("color", color);
    Add("coord", coord);
    Add("colorIndex", colorIndex);
    Add("colorPerVertex", colorPerVertex);
    Add("set_colorIndex", set_colorIndex);
    Add("set_coordIndex", set_coordIndex);
    rules.fieldsList = true;
}

VrmlPointSet::VrmlPointSet(int32_t v) : VrmlNode(VrmlTypePointSet, v) {
    // Not a count: -1 stands for all points from startIndex on, and must be resolved against the
    // coordinates before it bounds a loop.
    numPoints.value = -1;
    Add("startIndex", startIndex);
    Add("numPoints", numPoints);
    Add("color", color);
    Add("coord", coord);
    rules.fieldsList = true;
}

VrmlAsciiText::VrmlAsciiText(int32_t v) : VrmlNode(VrmlTypeAsciiText, v), justification(Table(justificationNames)) {
    // The list starts with one empty string, not without entries, and width below likewise starts
    // with one 0, which leaves the text at its natural width.
    AppendString(string, "");
    spacing.value = 1;
    justification.value = 0;
    AppendFloat(width, 0);
    Add("string", string);
    Add("spacing", spacing);
    Add("justification", justification);
    Add("width", width);
    rules.fieldsList = true;
}

// Sets no defaults, so string starts without entries here, unlike in VrmlAsciiText.
VrmlText::VrmlText(int32_t v) : VrmlNode(VrmlTypeText, v) {
    Add("string", string);
    Add("fontStyle", fontStyle);
    Add("length", length);
    Add("maxExtent", maxExtent);
    rules.fieldsList = true;
    rules.endsAtTextEnd = true;
}

VrmlColor::VrmlColor(int32_t v) : VrmlNode(VrmlTypeColor, v) { Add("color", color); }

VrmlCoordinate::VrmlCoordinate(int32_t v) : VrmlNode(VrmlTypeCoordinate, v) { Add("point", point); }

VrmlCoordinate3::VrmlCoordinate3(int32_t v) : VrmlNode(VrmlTypeCoordinate3, v) {
    Add("point", point);
    rules.fieldsList = true;
}

VrmlNormal::VrmlNormal(int32_t v) : VrmlNode(VrmlTypeNormal, v) {
    // A single normal along +z, present even when the file gives none; code must not take a
    // non-empty list as proof that the file had normals.
    AppendVec3(vector, 0, 0, 1);
    Add("vector", vector);
    rules.fieldsList = true;
}

bool VrmlNormal::Parse(VrmlScanner& scanner) {
    // The word has to be consumed, or the next read would meet it again. Its text is dropped and
    // the base Parse is not entered, so the vector from the constructor stays.
    if (scanner.LooksAt("NULL")) {
        OCString word;
        return scanner.ReadWord(word);
    }
    return VrmlNode::Parse(scanner);
}

VrmlTextureCoordinate::VrmlTextureCoordinate(int32_t v) : VrmlNode(VrmlTypeTextureCoordinate, v) {
    AppendVec2(point, 0, 0);
    Add("point", point);
}

VrmlTextureCoordinate2::VrmlTextureCoordinate2(int32_t v) : VrmlNode(VrmlTypeTextureCoordinate2, v) {
    AppendVec2(point, 0, 0);
    Add("point", point);
    rules.fieldsList = true;
}
