// ExpectSameScene: two scenes compared over every field the file stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "animation.h"
#include "annotation.h"
#include "entity.h"
#include "instance_record.h"
#include "layer.h"
#include "layer_group.h"
#include "layer_list.h"
#include "layer_text.h"
#include "print_setup.h"
#include "scene_sample.h"
#include "slide.h"

namespace {

// Null and empty text count as the same, and a null pointer never reaches std::string.
std::string Text(const char* s) { return s ? s : ""; }

// Camera numbers are compared exactly, without the tolerance that vertices get. Grouped conditions
// report one failure for the whole group, not for the single component.
void ExpectSameCamera(const ViewCamera& a, const ViewCamera& b) {
    EXPECT_STREQ(a.name, b.name);
    EXPECT_EQ(a.viewKind, b.viewKind);
    EXPECT_EQ(a.focal, b.focal);
    EXPECT_TRUE(a.eye.x == b.eye.x && a.eye.y == b.eye.y && a.eye.z == b.eye.z);
    EXPECT_TRUE(a.target.x == b.target.x && a.target.y == b.target.y && a.target.z == b.target.z);
    EXPECT_TRUE(a.distance == b.distance && a.azimuth == b.azimuth && a.elevation == b.elevation);
    EXPECT_EQ(a.cameraValue, b.cameraValue);
    EXPECT_EQ(a.parallel, b.parallel);
}

void ExpectSameLight(const SceneLight& a, const SceneLight& b) {
    EXPECT_TRUE(a.ambiance == b.ambiance && a.intensity == b.intensity && a.azimuth == b.azimuth &&
                a.elevation == b.elevation && a.glossiness == b.glossiness);
}

// The options block byte for byte up to the end of the passwords (the
// bytes after them only pad the record); the passwords are not printed.
void ExpectSameOptions(const SceneOptions& a, const SceneOptions& b) {
    // Counts the bytes from the start of the record through the last password byte. Any padding
    // between earlier fields lies within this range and has to match too.
    constexpr size_t stored = offsetof(SceneOptions, writePassword) + PasswordSize;
    const auto* pa = reinterpret_cast<const uint8_t*>(&a);
    const auto* pb = reinterpret_cast<const uint8_t*>(&b);
    // The mismatch position equals the stored size only when every byte agrees; otherwise the
    // failure prints the offset of the first difference, which leads to the field without showing
    // its contents.
    EXPECT_EQ(std::mismatch(pa, pa + stored, pb).first - pa, long(stored)) << "options differ at that byte";
}

// Compares bits, not values: 0.0 and -0.0 count as different, while NaNs with the same bits count
// as equal.
void ExpectSameMatrix(const float* a, const float* b) { EXPECT_EQ(std::memcmp(a, b, 16 * sizeof(float)), 0); }

// The largest distance a coordinate may move: one step of the precision
// in the box of the layer's vertices.
float Step(const Layer& layer, uint32_t precision) {
    // From 32 bits up the coordinates have to match exactly, and the shift below would be
    // undefined for a 32-bit value. An empty layer has no box to measure.
    if (precision >= 32 || layer.vertexCount == 0) return 0.0f;
    float extent = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        float lo = 1e30f, hi = -1e30f;
        for (int i = 0; i < layer.vertexCount; ++i) {
            // Indexing from origX reaches origY and origZ, which relies on the three floats lying
            // next to each other in MeshVertex.
            const float c = (&layer.vertices[i].origX)[axis];
            lo = std::min(lo, c), hi = std::max(hi, c);
        }
        // The longest side of the box sets one tolerance for all three axes.
        extent = std::max(extent, hi - lo);
    }
    // At 10 bits a box 1023 units long gives 1023 / 1023 = 1 unit per step; the factor widens that
    // to 1.0001 to leave room for float rounding.
    return extent / float((1u << precision) - 1) * 1.0001f;
}

void ExpectSameVertices(const Layer& a, const Layer& b, float step) {
    // Keeps the loop inside both arrays. A failed ASSERT returns from this function only, so
    // ExpectSameLayer still goes on to the edges and triangles. Vertices are paired by index, so
    // unlike those two their order counts.
    ASSERT_EQ(a.vertexCount, b.vertexCount);
    for (int i = 0; i < a.vertexCount; ++i) {
        const MeshVertex &u = a.vertices[i], &v = b.vertices[i];
        EXPECT_LE(std::fabs(u.origX - v.origX), step);
        EXPECT_LE(std::fabs(u.origY - v.origY), step);
        EXPECT_LE(std::fabs(u.origZ - v.origZ), step);
        EXPECT_LE(std::fabs(u.x - v.x), step);
        EXPECT_LE(std::fabs(u.y - v.y), step);
        EXPECT_LE(std::fabs(u.z - v.z), step);
    }
}

// Edges and triangles as sets: the strips store them in another order,
// edges with their lower end first, triangles turned to start elsewhere.
std::multiset<std::array<uint32_t, 3>> EdgeSet(const Layer& l) {
    // A multiset keeps duplicates, so an edge stored twice in one layer and once in the other is a
    // difference.
    std::multiset<std::array<uint32_t, 3>> set;
    for (int i = 0; i < l.edgeCount; ++i) {
        const MeshEdge& e = l.edges[i];
        // The key is the two ends in ascending order and the colour: an edge from 7 to 2 enters as
        // {2, 7, colour} and matches one from 2 to 7.
        set.insert({std::min(e.vertexA, e.vertexB), std::max(e.vertexA, e.vertexB), e.colour});
    }
    return set;
}

std::multiset<std::array<uint32_t, 4>> TriangleSet(const Layer& l) {
    std::multiset<std::array<uint32_t, 4>> set;
    for (int i = 0; i < l.triangleCount; ++i) {
        const MeshTriangle& t = l.triangles[i];
        std::array<uint32_t, 4> best = {};
        for (int k = 0; k < 3; ++k) {
            // Of the three rotations the smallest stands for the triangle: (5, 2, 9) becomes (2,
            // 9, 5) wherever it starts. The winding is kept, since the reversed (5, 9, 2) becomes
            // (2, 5, 9) and does not match.
            std::array<uint32_t, 4> turned = {t.VertexOf(k), t.VertexOf((k + 1) % 3), t.VertexOf((k + 2) % 3),
                                              t.colour};
            // The first rotation is taken unconditionally, because the all-zero initial value
            // would otherwise compare as the smallest.
            if (k == 0 || turned < best) best = turned;
        }
        set.insert(best);
    }
    return set;
}

// Declared ahead because entities and lists contain each other: a solid holds boundary lists,
// whose items are entities again.
void ExpectSameEntity(const Entity& a, const Entity& b);

// Pairs the items by position, so the order of a list counts. Each item is cast to Entity
// unchecked, so the lists passed here must hold nothing else.
void ExpectSameList(const OCObjectList& a, const OCObjectList& b) {
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (int i = 0; i < a.GetCount(); ++i) {
        ExpectSameEntity(*static_cast<const Entity*>(a.GetAt(i)), *static_cast<const Entity*>(b.GetAt(i)));
    }
}

void ExpectSameEntity(const Entity& a, const Entity& b) {
    // Has to end the function on a mismatch: the cases below cast both entities to the class that
    // a's type selects.
    ASSERT_EQ(a.type, b.type);
    EXPECT_EQ(a.colour, b.colour);
    ExpectSameMatrix(a.matrix, b.matrix);
    switch (a.type) {
    case EntityTypeCone: {
        const auto &x = static_cast<const EntityCone&>(a), &y = static_cast<const EntityCone&>(b);
        EXPECT_TRUE(x.radius1 == y.radius1 && x.radius2 == y.radius2 && x.filled == y.filled && x.capped == y.capped);
        // The OR of the two results is zero only when both centres match.
        EXPECT_EQ(std::memcmp(x.centre1, y.centre1, 12) | std::memcmp(x.centre2, y.centre2, 12), 0);
        break;
    }
    case EntityTypeArc: {
        const auto &x = static_cast<const EntityArc&>(a), &y = static_cast<const EntityArc&>(b);
        EXPECT_TRUE(x.startAngle == y.startAngle && x.sweepAngle == y.sweepAngle &&
                    x.primaryRadius == y.primaryRadius && x.secondaryRadius == y.secondaryRadius &&
                    x.filled == y.filled);
        break;
    }
    case EntityTypeSolid: {
        const auto &x = static_cast<const EntitySolid&>(a), &y = static_cast<const EntitySolid&>(b);
        EXPECT_TRUE(x.solidKind == y.solidKind && x.filled == y.filled && x.startCap == y.startCap &&
                    x.endCap == y.endCap && std::memcmp(x.axisPoint, y.axisPoint, 12) == 0);
        ExpectSameList(x.boundaryA, y.boundaryA);
        ExpectSameList(x.boundaryB, y.boundaryB);
        ExpectSameList(x.boundaryC, y.boundaryC);
        // Once both sweeps are known to be null or both set, testing x.sweep alone is enough
        // before dereferencing the two.
        ASSERT_EQ(x.sweep == nullptr, y.sweep == nullptr);
        if (x.sweep) ExpectSameEntity(*x.sweep, *y.sweep);
        break;
    }
    case EntityTypeProfil: {
        const auto &x = static_cast<const EntityProfil&>(a), &y = static_cast<const EntityProfil&>(b);
        // The equal count also bounds the comparison of the points, 12 bytes each.
        ASSERT_EQ(x.nPoints, y.nPoints);
        EXPECT_EQ(std::memcmp(x.points, y.points, 12 * size_t(x.nPoints)), 0);
        EXPECT_TRUE(x.profileFlagA == y.profileFlagA && x.profileFlagB == y.profileFlagB);
        break;
    }
    // Every type without a case of its own is read as an EntityCube, so a new entity type with
    // another class needs its case above.
    default: {
        const auto &x = static_cast<const EntityCube&>(a), &y = static_cast<const EntityCube&>(b);
        EXPECT_TRUE(x.filled == y.filled && x.startCap == y.startCap && x.endCap == y.endCap);
    }
    }
}

// A layer is checked as an instance, a primitives layer or a plain one, in that order of
// precedence; names, vertices, edges, triangles and texts are checked for all three. The vertex
// tolerance follows the kind: an instance takes the step of its source layer, looked up through
// a's owner, a primitives layer has to match exactly, and a plain layer takes its own step.
void ExpectSameLayer(const Layer& a, const Layer& b, uint32_t precision) {
    EXPECT_STREQ(a.name, b.name);
    EXPECT_EQ(a.hasGeometry, b.hasGeometry);
    EXPECT_EQ(a.primitivesOnly, b.primitivesOnly);
    ASSERT_EQ(a.instance == nullptr, b.instance == nullptr);
    // The pointers lead into two different scenes, so the layers' indices are compared instead,
    // with -1 for none.
    EXPECT_EQ(a.primitivesLayer ? a.primitivesLayer->index : -1, b.primitivesLayer ? b.primitivesLayer->index : -1);
    if (a.instance) {
        EXPECT_STREQ(a.instance->name, b.instance->name);
        EXPECT_EQ(a.instance->sourceLayer, b.instance->sourceLayer);
        ExpectSameMatrix(a.instance->matrix, b.instance->matrix);
    } else if (a.primitivesOnly) {
        ExpectSameList(a.entities, b.entities);
    } else {
        // Display settings are compared for plain layers only.
        EXPECT_TRUE(a.creaseAngle == b.creaseAngle && a.opacity == b.opacity && a.visible == b.visible &&
                    a.alwaysWireframe == b.alwaysWireframe);
    }
    // Instance and primitives geometry is built again from what was read.
    ExpectSameVertices(a, b,
                       a.instance ? Step(*a.owner->layers[a.instance->sourceLayer], precision)
                                  : (a.primitivesOnly ? 0.0f : Step(a, precision)));
    EXPECT_EQ(EdgeSet(a), EdgeSet(b));
    EXPECT_EQ(TriangleSet(a), TriangleSet(b));
    ASSERT_EQ(a.textCount, b.textCount);
    for (int i = 0; i < a.textCount; ++i) ExpectSameText(*a.texts[i], *b.texts[i]);
}

// The places of the members of a group (their layers' or groups' index).
template <typename T>
std::vector<int> Places(T* const* items, int n) {
    // Members are pointers into their own scene; their indices can be compared across scenes. The
    // vector keeps the order, so the same members in another order are a difference.
    std::vector<int> places;
    for (int i = 0; i < n; ++i) places.push_back(items[i]->index);
    return places;
}

// Walks the linked list into a multiset, so the order of the attributes is free but repeated pairs
// still count.
std::multiset<std::pair<std::string, std::string>> Attributes(const LayerGroup& g) {
    std::multiset<std::pair<std::string, std::string>> set;
    for (const GroupAttribute* a = g.attributes; a; a = a->next) set.insert({Text(a->name), Text(a->value)});
    return set;
}

void ExpectSameGroup(const LayerGroup& a, const LayerGroup& b) {
    EXPECT_STREQ(a.name, b.name);
    EXPECT_EQ(Places(a.members, a.memberCount), Places(b.members, b.memberCount));
    EXPECT_EQ(Places(a.subgroups, a.subgroupCount), Places(b.subgroups, b.subgroupCount));
    // Flag bits outside GroupFlagBits are masked off and may differ.
    EXPECT_TRUE(a.groupValueA == b.groupValueA && a.groupValueB == b.groupValueB &&
                (a.flags & GroupFlagBits) == (b.flags & GroupFlagBits));
    EXPECT_EQ(Attributes(a), Attributes(b));
}

void ExpectSameAnnotation(const Annotation& a, const Annotation& b) {
    EXPECT_TRUE(a.type == b.type && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
                a.colour == b.colour && a.date == b.date && a.time == b.time && a.flags == b.flags);
    EXPECT_EQ(Text(a.text), Text(b.text));
    EXPECT_EQ(Text(a.author), Text(b.author));
}

void ExpectSameSlide(const Slide& a, const Slide& b) {
    EXPECT_STREQ(a.name, b.name);
    ExpectSameCamera(a.camera, b.camera);
    // States are paired by index, so unequal counts end the slide's check here, before its
    // options, light and annotations.
    ASSERT_EQ(a.layerStateCount, b.layerStateCount);
    for (int i = 0; i < a.layerStateCount; ++i) {
        const LayerState &x = a.layerStates[i], &y = b.layerStates[i];
        EXPECT_TRUE(x.creaseAngle == y.creaseAngle && x.opacity == y.opacity && x.visible == y.visible &&
                    x.alwaysWireframe == y.alwaysWireframe);
    }
    ExpectSameOptions(a.options, b.options);
    ExpectSameLight(a.light, b.light);
    EXPECT_EQ(a.colourScheme, b.colourScheme);
    EXPECT_EQ(std::memcmp(a.customColours, b.customColours, sizeof(a.customColours)), 0);
    EXPECT_EQ(a.flags, b.flags);
    ExpectSameMatrix(a.modelMatrix, b.modelMatrix);
    ASSERT_EQ(a.annotationCount, b.annotationCount);
    for (int i = 0; i < a.annotationCount; ++i) ExpectSameAnnotation(a.annotations[i], b.annotations[i]);
}

void ExpectSameAnimation(const Animation& a, const Animation& b) {
    EXPECT_STREQ(a.name, b.name);
    ASSERT_EQ(a.pointCount, b.pointCount);
    // Looks at x, y and z only; the other fields of MeshVertex play no part in an animation's
    // comparison.
    auto same = [](const MeshVertex& u, const MeshVertex& v) { return u.x == v.x && u.y == v.y && u.z == v.z; };
    for (int i = 0; i < a.pointCount; ++i) EXPECT_TRUE(same(a.points[i], b.points[i]));
    EXPECT_TRUE(same(a.heightPoint, b.heightPoint) && same(a.spareVertex, b.spareVertex));
    EXPECT_TRUE(a.lookFlags == b.lookFlags && a.imageCount == b.imageCount && a.duration == b.duration);
    ExpectSameMatrix(a.modelMatrix, b.modelMatrix);
}

}  // namespace

// Stands outside the unnamed namespace, so other source files can call it for a single text as
// well.
void ExpectSameText(const LayerText& a, const LayerText& b) {
    EXPECT_EQ(Text(a.text), Text(b.text));
    EXPECT_STREQ(a.faceName, b.faceName);
    // Both arrays list the same fields in the same order and are compared bit for bit. A field
    // added to one has to be added to the other at the same place.
    const float fa[] = {a.x,       a.y,     a.z,      a.height, a.widthFactor, a.rotation,
                        a.oblique, a.scale, a.alignX, a.alignY, a.alignZ,      a.screenHeight};
    const float fb[] = {b.x,       b.y,     b.z,      b.height, b.widthFactor, b.rotation,
                        b.oblique, b.scale, b.alignX, b.alignY, b.alignZ,      b.screenHeight};
    EXPECT_EQ(std::memcmp(fa, fb, sizeof(fa)), 0);
    EXPECT_EQ(std::memcmp(a.insertionScreen, b.insertionScreen, sizeof(a.insertionScreen)), 0);
    EXPECT_EQ(std::memcmp(a.alignScreen, b.alignScreen, sizeof(a.alignScreen)), 0);
    EXPECT_TRUE(a.horizontalJustify == b.horizontalJustify && a.verticalJustify == b.verticalJustify &&
                a.justifyFlag == b.justifyFlag && a.colour == b.colour && a.strikeOut == b.strikeOut &&
                a.underline == b.underline && a.italic == b.italic && a.weight == b.weight && a.textFlag == b.textFlag);
}

// Works from the document's own settings down through layers, groups, slides and animations to the
// print setup. A count that differs here ends the whole comparison, leaving the later parts
// unchecked, while a failed ASSERT inside a helper ends only that helper. Both documents must have
// their layers and print setup, which are dereferenced without a test.
void ExpectSameScene(const ViewDocument& a, const ViewDocument& b, uint32_t precision) {
    // The document is passed as its own SceneOptions, so it goes through the same byte comparison
    // as the options of a slide.
    ExpectSameOptions(a, b);
    EXPECT_EQ(Text(a.informationText), Text(b.informationText));
    EXPECT_EQ(Text(a.headerText), Text(b.headerText));
    EXPECT_TRUE(a.slideshowManual == b.slideshowManual && a.slideDelay == b.slideDelay && a.showHeader == b.showHeader);
    ExpectSameCamera(a.camera, b.camera);
    ExpectSameCamera(a.savedCamera, b.savedCamera);
    ExpectSameLight(a.light, b.light);

    const LayerList &la = *a.layers, &lb = *b.layers;
    EXPECT_TRUE(la.modelUnit == lb.modelUnit && la.geometryPrecision == lb.geometryPrecision);
    ExpectSameMatrix(la.modelMatrix, lb.modelMatrix);
    ASSERT_EQ(la.layerCount, lb.layerCount);
    for (int i = 0; i < la.layerCount; ++i) {
        // Adds the layer's name to each failure reported in this pass of the loop, including those
        // from the nested helpers.
        SCOPED_TRACE(la.layers[i]->name);
        ExpectSameLayer(*la.layers[i], *lb.layers[i], precision);
    }
    ASSERT_EQ(la.groupCount, lb.groupCount);
    for (int i = 0; i < la.groupCount; ++i) ExpectSameGroup(*la.groups[i], *lb.groups[i]);

    ASSERT_EQ(a.slideCount, b.slideCount);
    for (int i = 0; i < a.slideCount; ++i) ExpectSameSlide(a.slides[i], b.slides[i]);
    ASSERT_EQ(a.animationCount, b.animationCount);
    for (int i = 0; i < a.animationCount; ++i) ExpectSameAnimation(a.animations[i], b.animations[i]);

    const PrintSetup &pa = *a.printSetup, &pb = *b.printSetup;
    EXPECT_TRUE(pa.offsetX == pb.offsetX && pa.offsetY == pb.offsetY && pa.zoom == pb.zoom);
    ExpectSameCamera(pa.camera, pb.camera);
}
