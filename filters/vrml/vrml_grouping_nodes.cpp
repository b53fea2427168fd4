/*
 * Prepares grouping, transform and property nodes for reading. Constructors set defaults and
 * register members with Add, where a null keyword gives a member a slot that no word in the file
 * names directly. Several groups also hand their child list to the base class through childList.
 * Two classes go beyond construction: VrmlSwitch works out which children are visible, and
 * VrmlMaterial reads its colour lists itself, using defaultsInPlace to tell constructor values
 * from those of the file.
 */
#include "vrml_grouping_nodes.h"

#include <cstring>

#include "vrml_field_defaults.h"

namespace {

const VrmlNameValue cullingNames[] = {{"ON", 0}, {"OFF", 1}, {"AUTO", 2}};
const VrmlNameValue mapNames[] = {{"NONE", 0}, {"POINT", 1}};
const VrmlNameValue familyNames[] = {{"SERIF", 0}, {"SANS", 1}, {"TYPEWRITER", 2}};
// BOLD and ITALIC are separate bits and NONE is the absence of both, so bold italic is 1 + 2 = 3.
const VrmlNameValue styleNames[] = {{"NONE", 0}, {"BOLD", 1}, {"ITALIC", 2}};
// Shared by the material and normal bindings. From 2 on, the even value is the plain form and the
// next odd one its indexed form, as PER_FACE 4 and PER_FACE_INDEXED 5; a new entry must not break
// these pairs.
const VrmlNameValue bindingNames[] = {
    {"DEFAULT", 0},  {"OVERALL", 1},          {"PER_PART", 2},   {"PER_PART_INDEXED", 3},
    {"PER_FACE", 4}, {"PER_FACE_INDEXED", 5}, {"PER_VERTEX", 6}, {"PER_VERTEX_INDEXED", 7},
};
const VrmlNameValue orderingNames[] = {{"UNKNOWN_ORDERING", 0}, {"CLOCKWISE", 1}, {"COUNTERCLOCKWISE", 2}};
const VrmlNameValue shapeTypeNames[] = {{"UNKNOWN_SHAPE_TYPE", 0}, {"SOLID", 1}};
const VrmlNameValue faceTypeNames[] = {{"UNKNOWN_FACE_TYPE", 0}, {"CONVEX", 1}};

template <size_t N>
VrmlNameTable Table(const VrmlNameValue (&entries)[N]) {
    return {entries, int32_t(N)};
}

// A size of -1 -1 -1 is the VRML 2.0 mark for a box that the file did not give. It must not enter
// any extent calculation as a real size.
void SetBoundingBox(SFVec3f& center, SFVec3f& size) {
    SetVec3(center, 0, 0, 0);
    SetVec3(size, -1, -1, -1);
}

}  // namespace

VrmlAnchor::VrmlAnchor(int32_t v) : VrmlNode(VrmlTypeAnchor, v) {
    SetBoundingBox(bboxCenter, bboxSize);
    Add("children", children);
    Add("description", description);
    Add("parameter", parameter);
    Add("url", url);
    Add("bboxCenter", bboxCenter);
    Add("bboxSize", bboxSize);
    Add("addChildren", addChildren);
    Add("removeChildren", removeChildren);
    rules.endsAtTextEnd = true;
}

VrmlBillboard::VrmlBillboard(int32_t v) : VrmlNode(VrmlTypeBillboard, v) {
    SetVec3(axisOfRotation, 0, 1, 0);
    SetBoundingBox(bboxCenter, bboxSize);
    Add("axisOfRotation", axisOfRotation);
    Add("children", children);
    Add("bboxCenter", bboxCenter);
    Add("bboxSize", bboxSize);
    Add("addChildren", addChildren);
    Add("removeChildren", removeChildren);
    rules.endsAtTextEnd = true;
}

VrmlCollision::VrmlCollision(int32_t v) : VrmlNode(VrmlTypeCollision, v) {
    // Collision detection is on unless the file turns it off.
    collide.value = 1;
    SetBoundingBox(bboxCenter, bboxSize);
    Add("children", children);
    Add("collide", collide);
    Add("bboxCenter", bboxCenter);
    Add("bboxSize", bboxSize);
    Add("proxy", proxy);
    Add("addChildren", addChildren);
    Add("removeChildren", removeChildren);
    Add("collideTime", collideTime);
    rules.endsAtTextEnd = true;
}

VrmlGroup::VrmlGroup(int32_t v) : VrmlNode(VrmlTypeGroup, v) {
    SetBoundingBox(bboxCenter, bboxSize);
    Add("bboxCenter", bboxCenter);
    Add("bboxSize", bboxSize);
    Add("children", children);
    Add("addChildren", addChildren);
    Add("removeChildren", removeChildren);
    rules.fieldsList = true;
    rules.endsAtTextEnd = true;
    // Points at a member of this very object, so each node has to set its own; a pointer taken
    // from another node would lead to that node's children.
    childList = &children;
}

VrmlInline::VrmlInline(int32_t v) : VrmlNode(VrmlTypeInline, v) {
    SetBoundingBox(bboxCenter, bboxSize);
    Add("url", url);
    Add("bboxCenter", bboxCenter);
    Add("bboxSize", bboxSize);
}

VrmlLOD::VrmlLOD(int32_t v) : VrmlNode(VrmlTypeLOD, v) {
    Add("range", range);
    Add("center", center);
    Add("level", level);
    rules.fieldsList = true;
    rules.endsAtTextEnd = true;
    childList = &level;
}

// No default is set here: a node without a matrix has whatever the matrix field class starts with.
VrmlMatrixTransform::VrmlMatrixTransform(int32_t v) : VrmlNode(VrmlTypeMatrixTransform, v) {
    Add("matrix", matrix);
    rules.fieldsList = true;
}

VrmlRotation::VrmlRotation(int32_t v) : VrmlNode(VrmlTypeRotation, v) {
    SetRotation(rotation, 0, 0, 1, 0);
    Add("rotation", rotation);
    rules.fieldsList = true;
}

VrmlScale::VrmlScale(int32_t v) : VrmlNode(VrmlTypeScale, v) {
    SetVec3(scaleFactor, 1, 1, 1);
    Add("scaleFactor", scaleFactor);
    rules.fieldsList = true;
}

VrmlSeparator::VrmlSeparator(int32_t v) : VrmlNode(VrmlTypeSeparator, v), renderCulling(Table(cullingNames)) {
    // AUTO in cullingNames.
    renderCulling.value = 2;
    Add("renderCulling", renderCulling);
    // VRML 1.0 writes child nodes straight into the body, so there is no keyword to register;
    // childList below names the list instead.
    Add(nullptr, children);
    rules.fieldsList = true;
    rules.endsAtTextEnd = true;
    childList = &children;
}

VrmlSwitch::VrmlSwitch(int32_t v) : VrmlNode(VrmlTypeSwitch, v) {
    // Negative, so Shown selects no child until the file makes a choice.
    whichChoice.value = -1;
    Add("whichChoice", whichChoice);
    // The VRML 1.0 spelling of the same field; both words set whichChoice.
    Alias("whichChild", whichChoice);
    Add("choice", choice);
    rules.fieldsList = true;
    rules.endsAtTextEnd = true;
    childList = &choice;
}

// Gives a half-open range of indexes into choice, empty as 0, 0 when nothing is visible. With
// three children, a choice of 1 gives 1, 2, while -1 and 3 both give 0, 0. Callers can loop from
// first to end without testing the choice themselves.
void VrmlSwitch::Shown(size_t* first, size_t* end) const {
    const size_t count = choice.items.size();
    const int32_t which = whichChoice.value;
    *first = *end = 0;
    // ShowAll is honoured for version 1 only; in another version the same number goes through the
    // ordinary range test. That test checks the sign before the conversion to size_t, because a
    // negative number would turn into a huge index.
    if (version == 1 && which == ShowAll) *end = count;
    else if (which >= 0 && size_t(which) < count) *first = size_t(which), *end = size_t(which) + 1;
}

VrmlTransform::VrmlTransform(int32_t v) : VrmlNode(VrmlTypeTransform, v) {
    // The rotations start as an angle of 0 about z and the scale as 1 1 1, so a node without
    // fields changes nothing. A scale left at 0 would collapse the geometry.
    SetRotation(rotation, 0, 0, 1, 0);
    SetVec3(scale, 1, 1, 1);
    SetRotation(scaleOrientation, 0, 0, 1, 0);
    SetBoundingBox(bboxCenter, bboxSize);
    Add("translation", translation);
    Add("rotation", rotation);
    Add("scale", scale);
    // VRML 1.0 calls the field scaleFactor; both words fill scale.
    Alias("scaleFactor", scale);
    Add("scaleOrientation", scaleOrientation);
    Add("center", center);
    Add("bboxCenter", bboxCenter);
    Add("bboxSize", bboxSize);
    Add("children", children);
    Add("addChildren", addChildren);
    Add("removeChildren", removeChildren);
    rules.fieldsList = true;
    rules.endsAtTextEnd = true;
}

VrmlTransformSeparator::VrmlTransformSeparator(int32_t v) : VrmlNode(VrmlTypeTransformSeparator, v) {
    Add(nullptr, children);
    rules.fieldsList = true;
    rules.endsAtTextEnd = true;
    childList = &children;
}

VrmlTranslation::VrmlTranslation(int32_t v) : VrmlNode(VrmlTypeTranslation, v) {
    Add("translation", translation);
    rules.fieldsList = true;
}

VrmlWWWAnchor::VrmlWWWAnchor(int32_t v) : VrmlNode(VrmlTypeWWWAnchor, v), map(Table(mapNames)) {
    map.value = 0;
    // The keyword differs from the member: "name" in the file fills anchorName.
    Add("name", anchorName);
    Add("description", description);
    Add("map", map);
    Add(nullptr, children);
    rules.fieldsList = true;
    childList = &children;
}

VrmlWWWInline::VrmlWWWInline(int32_t v) : VrmlNode(VrmlTypeWWWInline, v) {
    Add("name", inlineName);
    Add("bboxSize", bboxSize);
    Add("bboxCenter", bboxCenter);
    rules.fieldsList = true;
}

VrmlAppearance::VrmlAppearance(int32_t v) : VrmlNode(VrmlTypeAppearance, v) {
    Add("material", material);
    Add("texture", texture);
    Add("textureTransform", textureTransform);
}

VrmlFontStyle::VrmlFontStyle(int32_t v)
    : VrmlNode(VrmlTypeFontStyle, v), family1(Table(familyNames)), style1(Table(styleNames)) {
    // The default depends on the version: 10 in VRML 1.0, 1 in VRML 2.0. Any version other than 1
    // is treated as 2.0 here and in the keywords below.
    size.value = v == 1 ? 10 : 1;
    family1.value = 0;
    AppendString(family, "SERIF");
    horizontal.value = 1;
    AppendString(justify, "BEGIN");
    leftToRight.value = 1;
    spacing.value = 1;
    style.value = "PLAIN";
    topToBottom.value = 1;
    // "family" and "style" name the members of the file's version; the
    // other version's members keep their slots without a keyword.
    Add("size", size);
    // Each word goes to exactly one member: in version 1 "family" fills the enumeration family1,
    // otherwise the string list family. Registering both under the same word would make the target
    // ambiguous.
    Add(v == 1 ? "family" : nullptr, family1);
    Add(v == 1 ? "style" : nullptr, style1);
    Add(v == 1 ? nullptr : "family", family);
    Add("horizontal", horizontal);
    Add("justify", justify);
    Add("language", language);
    Add("leftToRight", leftToRight);
    Add("spacing", spacing);
    Add(v == 1 ? nullptr : "style", style);
    Add("topToBottom", topToBottom);
    rules.fieldsList = true;
}

VrmlMaterial::VrmlMaterial(int32_t v) : VrmlNode(VrmlTypeMaterial, v) {
    AppendColor(ambientColor, 0.2, 0.2, 0.2);
    ambientIntensity.value = 0.2;
    AppendColor(diffuseColor, 0.8, 0.8, 0.8);
    AppendColor(specularColor, 0, 0, 0);
    AppendColor(emissiveColor, 0, 0, 0);
    AppendFloat(shininess, 0.2);
    AppendFloat(transparency, 0);
    // The colour lists are read by ParseOtherWord, which drops the four
    // defaults at the first colour the file gives.
    Add(nullptr, ambientColor);
    Add("ambientIntensity", ambientIntensity);
    Add(nullptr, diffuseColor);
    Add(nullptr, specularColor);
    Add(nullptr, emissiveColor);
    Add("shininess", shininess);
    Add("transparency", transparency);
    rules.fieldsList = true;
}

// Picks the list that belongs to the word and hands any other word to the base class. The defaults
// must go before Parse runs, or the file's colours would be cleared with them.
bool VrmlMaterial::ParseOtherWord(OCString& word, VrmlScanner& scanner) {
    MFColor* colour = nullptr;
    if (word == "ambientColor") colour = &ambientColor;
    else if (word == "diffuseColor") colour = &diffuseColor;
    else if (word == "specularColor") colour = &specularColor;
    else if (word == "emissiveColor") colour = &emissiveColor;
    if (!colour) return VrmlNode::ParseOtherWord(word, scanner);
    // Happens once per node. After a first diffuseColor 1 0 0 the other three lists are empty, not
    // at their defaults, so users must cope with empty lists. A later specularColor leaves the
    // diffuse colour alone. Shininess, transparency and ambientIntensity are not touched.
    if (defaultsInPlace) {
        ambientColor.items.clear();
        diffuseColor.items.clear();
        specularColor.items.clear();
        emissiveColor.items.clear();
        defaultsInPlace = 0;
    }
    return colour->Parse(scanner);
}

// The flag is no registered field, so the base class does not copy it. Without this line, a copy
// could still count the file's colours as defaults and drop them at the next colour word. The cast
// requires that source is a VrmlMaterial, which the caller has to ensure.
void VrmlMaterial::CopyFields(const VrmlNode& source) {
    VrmlNode::CopyFields(source);
    defaultsInPlace = static_cast<const VrmlMaterial&>(source).defaultsInPlace;
}

VrmlMaterialBinding::VrmlMaterialBinding(int32_t v) : VrmlNode(VrmlTypeMaterialBinding, v), value(Table(bindingNames)) {
    // DEFAULT in bindingNames; the normal binding below starts the same way.
    value.value = 0;
    Add("value", value);
    rules.fieldsList = true;
}

VrmlNormalBinding::VrmlNormalBinding(int32_t v) : VrmlNode(VrmlTypeNormalBinding, v), value(Table(bindingNames)) {
    value.value = 0;
    Add("value", value);
    rules.fieldsList = true;
}

VrmlShape::VrmlShape(int32_t v) : VrmlNode(VrmlTypeShape, v) {
    Add("appearance", appearance);
    Add("geometry", geometry);
}

VrmlShapeHints::VrmlShapeHints(int32_t v)
    : VrmlNode(VrmlTypeShapeHints, v),
      vertexOrdering(Table(orderingNames)),
      shapeType(Table(shapeTypeNames)),
      faceType(Table(faceTypeNames)) {
    // Ordering and shape type start as unknown, but faces start as CONVEX, 1. A file without hints
    // thus promises convex faces and nothing about their orientation.
    vertexOrdering.value = 0;
    shapeType.value = 0;
    faceType.value = 1;
    // In radians, about 28.6 degrees.
    creaseAngle.value = 0.5;
    Add("vertexOrdering", vertexOrdering);
    Add("shapeType", shapeType);
    Add("faceType", faceType);
    Add("creaseAngle", creaseAngle);
    rules.fieldsList = true;
}

VrmlInfo::VrmlInfo(int32_t v) : VrmlNode(VrmlTypeInfo, v) {
    // A node without a string holds this text, so testing for an empty string does not show
    // whether the file gave one.
    string.value = "<Undefined info>";
    Add("string", string);
    rules.fieldsList = true;
}

VrmlWorldInfo::VrmlWorldInfo(int32_t v) : VrmlNode(VrmlTypeWorldInfo, v) {
    Add("info", info);
    Add("title", title);
}
