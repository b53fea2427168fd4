// Rules of the conversion that only a scene built for them shows: the
// order of a Transform's parts, a VRML 1.0 material in force in nested
// Separators, a VRML 2.0 Shape drawn with its own material alone, and
// concave faces cut into triangles that cover the face and nothing
// outside it, also where the face names its first corner's position
// again to close its loop.
#include <cmath>
#include <string>
#include <vector>

#include "brenvo_import_fixture.h"
#include "mesh_records.h"

namespace {

using BrenvoSceneRulesTest = BrenvoImportFixture;

struct Vec {
    double x, y, z;
};

Vec Plus(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec Minus(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// p turned by angle about the axis (Rodrigues), counter-clockwise seen
// from the axis's tip.
Vec Turn(Vec p, Vec axis, double angle) {
    const double l = std::sqrt(Dot(axis, axis));
    const Vec k{axis.x / l, axis.y / l, axis.z / l};
    const double c = std::cos(angle), s = std::sin(angle);
    const Vec kp = Cross(k, p);
    const double d = Dot(k, p) * (1 - c);
    return {p.x * c + kp.x * s + k.x * d, p.y * c + kp.y * s + k.y * d, p.z * c + kp.z * s + k.z * d};
}

TEST_F(BrenvoSceneRulesTest, TransformAppliesItsPartsInTheVrmlOrder) {
    // Every part differs from the identity and none commutes with its
    // neighbours: a non-uniform scale, turned by its orientation, about a
    // centre, then rotated and moved.
    const Vec t{5, -2, 1}, c{1, 2, 3}, s{2, 0.5, 3};
    const Vec rAxis{1, 1, 0}, oAxis{0, 1, 1};
    const double rAngle = 0.7, oAngle = 0.4;
    const std::vector<Vec> points = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}, {-2, 0.5, 4}};
    std::string list;
    for (const Vec& p : points)
        list += std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + ", ";
    std::string indices;
    for (size_t i = 0; i < points.size(); ++i) indices += std::to_string(i) + " ";
    const std::string text =
        "Transform { translation 5 -2 1 center 1 2 3 rotation 1 1 0 0.7 scale 2 0.5 3 scaleOrientation 0 1 1 0.4 "
        "children Shape { geometry IndexedLineSet { coord Coordinate { point [ " +
        list + "] } coordIndex [ " + indices + "] } } }";
    ASSERT_EQ(Import(text), 1) << reason;
    ASSERT_EQ(L(1).vertexCount, int32_t(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        // T x C x R x SR x S x -SR x -C, applied to the point from the right.
        Vec q = Minus(points[i], c);
        q = Turn(q, oAxis, -oAngle);
        q = {q.x * s.x, q.y * s.y, q.z * s.z};
        q = Turn(q, oAxis, oAngle);
        q = Turn(q, rAxis, rAngle);
        q = Plus(Plus(q, c), t);
        const MeshVertex& v = L(1).vertices[i];
        EXPECT_NEAR(v.x, q.x, 1e-4) << i;
        EXPECT_NEAR(v.y, q.y, 1e-4) << i;
        EXPECT_NEAR(v.z, q.z, 1e-4) << i;
    }
}

TEST_F(BrenvoSceneRulesTest, Vrml1MaterialHoldsInNestedSeparatorsAndEndsWithItsOwn) {
    // Each Separator is a layer: the colour of every layer's cube.
    struct Case {
        const char* text;
        std::vector<uint32_t> colours;  // by layer after Root; 0xFFFFFFFF for a layer without a cube
    } cases[] = {
        // Inherited two Separators down.
        {"Separator { Material { diffuseColor 1 0 0 } Separator { Separator { Cube { } } } }",
         {0xFFFFFFFF, 0xFFFFFFFF, 0x0000FF}},
        // A nested Separator's own material colours its cube and ends with
        // it: the next Separator's cube takes the outer material again.
        {"Separator { Material { diffuseColor 1 0 0 } Separator { Material { diffuseColor 0 1 0 } Cube { } } "
         "Separator { Cube { } } }",
         {0xFFFFFFFF, 0x00FF00, 0x0000FF}},
        // A material inside a Separator does not leak out of it: with none
        // in force the cube is black.
        {"Separator { Separator { Material { diffuseColor 0 0 1 } } Separator { Cube { } } }",
         {0xFFFFFFFF, 0xFFFFFFFF, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Import(c.text, 1), 1) << reason;
        ASSERT_EQ(LayerCount(), int32_t(c.colours.size()) + 1) << c.text;
        for (size_t i = 0; i < c.colours.size(); ++i) {
            const Layer& layer = L(int32_t(i) + 1);
            if (c.colours[i] == 0xFFFFFFFF) {
                EXPECT_EQ(layer.triangleCount, 0) << c.text << " layer " << i;
                continue;
            }
            ASSERT_EQ(layer.triangleCount, 12) << c.text << " layer " << i;
            for (int32_t k = 0; k < layer.triangleCount; ++k)
                EXPECT_EQ(layer.triangles[k].colour, c.colours[i]) << c.text << " layer " << i;
        }
    }
}

TEST_F(BrenvoSceneRulesTest, Vrml2ShapeIsDrawnWithItsOwnMaterialAlone) {
    const std::string red =
        "Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } } geometry "
        "Box { } } ";
    const std::string line = "IndexedLineSet { coord Coordinate { point [ 0 0 0, 1 0 0 ] } coordIndex [ 0 1 ] }";
    struct Case {
        std::string text;
        int32_t version;
        uint32_t colour;  // of the last layer's first edge
    } cases[] = {
        // A line without a material is drawn unlit: white, whatever Shape
        // came before it.
        {red + "Shape { geometry " + line + " }", 2, 0xFFFFFF},
        {"Shape { appearance Appearance { } geometry " + line + " }", 2, 0xFFFFFF},
        {"Shape { appearance Appearance { material Material { emissiveColor 0 0 1 } } geometry " + line + " }", 2,
         0xFF0000},
        // A surface without a material has no colour of an earlier Shape.
        {red + "Shape { geometry Box { } }", 2, 0},
        // VRML 1.0 lines take the material in force, none being black.
        {"Separator { Coordinate3 { point [ 0 0 0, 1 0 0 ] } IndexedLineSet { coordIndex [ 0 1 ] } }", 1, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Import(c.text, c.version), 1) << c.text << ": " << reason;
        const Layer& last = L(LayerCount() - 1);
        ASSERT_GT(last.edgeCount, 0) << c.text;
        EXPECT_EQ(last.edges[0].colour, c.colour) << c.text;
    }
}

// The polygon's area (a face in a plane through the origin spanned by u
// and w, in those coordinates) and whether a point of the plane lies
// inside it (even-odd crossings).
struct PlaneFace {
    std::vector<double> a, b;  // coordinates along u and w
    double Area() const {
        double twice = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            const size_t j = (i + 1) % a.size();
            twice += a[i] * b[j] - a[j] * b[i];
        }
        return std::fabs(twice) / 2;
    }
    bool Inside(double pa, double pb) const {
        bool in = false;
        for (size_t i = 0, j = a.size() - 1; i < a.size(); j = i++)
            if ((b[i] > pb) != (b[j] > pb) && pa < (a[j] - a[i]) * (pb - b[i]) / (b[j] - b[i]) + a[i]) in = !in;
        return in;
    }
};

TEST_F(BrenvoSceneRulesTest, ConcaveFacesAreCutWithoutCoveringTheirNotches) {
    // Corners in the plane, each face's first corner chosen so that a fan
    // from it would cover a notch. The star stands in the plane x = z, so
    // that it is laid flat before it is cut.
    std::vector<double> lA = {2, 1, 1, 0, 0, 2}, lB = {1, 1, 2, 2, 0, 0};
    std::vector<double> starA, starB;
    for (int k = 0; k < 10; ++k) {
        const double r = k % 2 ? 2.0 : 0.8, angle = 3.14159265358979 * k / 5;
        starA.push_back(r * std::cos(angle));
        starB.push_back(r * std::sin(angle));
    }
    const Vec s = {1 / std::sqrt(2.0), 0, 1 / std::sqrt(2.0)};
    struct Case {
        const char* name;
        PlaneFace face;
        Vec u, w;
        bool closedAgain;  // the first corner's position repeated last, under an index of its own
    } cases[] = {
        {"L", {lA, lB}, {1, 0, 0}, {0, 1, 0}, false},
        {"star", {starA, starB}, s, {0, 1, 0}, false},
        {"L closed again", {lA, lB}, {1, 0, 0}, {0, 1, 0}, true},
        {"star closed again", {starA, starB}, s, {0, 1, 0}, true},
    };
    for (const Case& c : cases) {
        std::string points, indices;
        const size_t corners = c.face.a.size();
        for (size_t i = 0; i < corners + (c.closedAgain ? 1 : 0); ++i) {
            const size_t k = i % corners;
            const Vec p = Plus(Vec{c.u.x * c.face.a[k], c.u.y * c.face.a[k], c.u.z * c.face.a[k]},
                               Vec{c.w.x * c.face.b[k], c.w.y * c.face.b[k], c.w.z * c.face.b[k]});
            points += std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + ", ";
            indices += std::to_string(i) + " ";
        }
        ASSERT_EQ(Import("Shape { geometry IndexedFaceSet { coord Coordinate { point [ " + points +
                         "] } coordIndex [ " + indices + "] } }"),
                  1)
            << reason;
        const Layer& layer = L(1);
        const int32_t n = int32_t(c.face.a.size());
        ASSERT_EQ(layer.triangleCount, n - 2) << c.name;
        double area = 0;
        for (int32_t t = 0; t < layer.triangleCount; ++t) {
            const MeshTriangle& tri = layer.triangles[t];
            Vec p[3];
            const uint32_t corners[3] = {tri.corner0, tri.corner1, tri.corner2};
            for (int k = 0; k < 3; ++k) {
                const MeshVertex& v = layer.vertices[corners[k]];
                p[k] = {v.x, v.y, v.z};
            }
            const Vec normal = Cross(Minus(p[1], p[0]), Minus(p[2], p[0]));
            area += std::sqrt(Dot(normal, normal)) / 2;
            const Vec centre = {(p[0].x + p[1].x + p[2].x) / 3, (p[0].y + p[1].y + p[2].y) / 3,
                                (p[0].z + p[1].z + p[2].z) / 3};
            EXPECT_TRUE(c.face.Inside(Dot(centre, c.u), Dot(centre, c.w))) << c.name << " triangle " << t;
        }
        EXPECT_NEAR(area, c.face.Area(), 1e-4) << c.name;
    }
}

}  // namespace
