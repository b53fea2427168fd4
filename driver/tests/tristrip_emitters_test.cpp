// The tristrip's immediate-mode emitters on a real context: what they hand
// GL, read back through feedback mode, and the facet normals they give the
// facet-normal entry point, through a recorder standing in for it. In
// triangle mode every face drawn faces along its reference normal; in
// facet-strip mode every face is drawn as the strips stand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "feedback_triangles.h"
#include "gl_extension_table.h"
#include "tristrip_emitters.h"

namespace {

// Three strips. A: a zigzag of five points whose faces 0, 1, 2 face -z,
// +z, -z in list order; B: face 3 alone; C: face 4 edge-on to its normal,
// then face 5.
const std::vector<int32_t> kList = {0, 1, 2, 0, 3, 1, ~4, 2, 5, 6, ~7, 3, 8, 9, 10, 4, ~11, ~5};
// All points lie in the plane z = 0, so the way a face looks is the sign of its area in x and y.
// Face 0 runs (-0.8, -0.8), (-0.8, 0), (-0.4, -0.8): 0 * -0.8 - 0.8 * 0.4 = -0.32, clockwise,
// hence towards -z. No two points coincide, which VertexAt needs to tell them apart.
const std::vector<float> kPoints = {-0.8f, -0.8f, 0, -0.8f, 0,     0, -0.4f, -0.8f, 0, -0.4f, 0,     0,
                                    0,     -0.8f, 0, 0.2f,  -0.8f, 0, 0.8f,  -0.8f, 0, 0.5f,  -0.2f, 0,
                                    -0.8f, 0.2f,  0, -0.8f, 0.8f,  0, -0.2f, 0.2f,  0, -0.2f, 0.8f,  0};
// Has to stay a third of the size of kPoints: VertexAt indexes the points up to it and Fixture
// fills one entry per vertex.
constexpr int32_t kVertices = 12;
// Face 0 faces along its list order; 1 against it (as a GL strip turns
// it); 2 and 3 against; 4 edge-on; 5 along.
const std::vector<float> kFaceNormals = {0, 0, -1, 0, 0, -1, 0, 0, 1, 0, 0, -1, 1, 0, 0, 0, 0, 1};
// The vertex that completes each face, and the face it completes.
const std::map<int32_t, int32_t> kFaceOfVertex = {{2, 0}, {3, 1}, {4, 2}, {7, 3}, {10, 4}, {11, 5}};

// The attribute arrays the emitters read. Neighbouring vertex colours differ by 1/12 and face
// colours by 0.15, well beyond the 0.01 that ExpectAttributes tolerates, so an attribute taken
// from the wrong index shows up.
struct Fixture {
    std::vector<double> double_points;
    std::vector<float> vertex_normals;  // each vertex: its face's normal
    std::vector<float> vertex_rgba, face_rgba, parameters;
    Fixture() {
        // The doubles are the floats widened, so the _D emitters can be held to the same
        // expectations.
        double_points.assign(kPoints.begin(), kPoints.end());
        for (int32_t v = 0; v < kVertices; ++v) {
            const auto face = kFaceOfVertex.find(v);
            if (face == kFaceOfVertex.end()) {
                // Vertices 0, 1, 5, 6, 8 and 9 only open a strip and complete no face; they get +z
                // whatever the faces next to them do.
                vertex_normals.insert(vertex_normals.end(), {0, 0, 1});
            } else {
                // A completing vertex repeats its face's normal, vertex 10 for instance the (1, 0,
                // 0) of face 4. The test that passes no face normals relies on this to expect the
                // same orientation from the vertex normals alone.
                const float* n = &kFaceNormals[static_cast<size_t>(3 * face->second)];
                vertex_normals.insert(vertex_normals.end(), n, n + 3);
            }
            // Vertex 3 gives t = 0.25, so its colour is (0.25, 0.5, 0.75, 1) and its parameters
            // are (0.25, 0.875, 9). Parameters come three to a vertex; only the first two are
            // compared with what GL returns.
            const float t = static_cast<float>(v) / kVertices;
            vertex_rgba.insert(vertex_rgba.end(), {t, 0.5f, 1 - t, 1});
            parameters.insert(parameters.end(), {t, 1 - t * 0.5f, 9});
        }
        for (int32_t f = 0; f < 6; ++f) face_rgba.insert(face_rgba.end(), {0.15f * f, 1 - 0.15f * f, 0.3f, 1});
    }
};

// Finds the vertex behind a feedback position by mapping each point from -1..1 to a window 64
// pixels wide and high: vertex 7 at (0.5, -0.2) is looked for at (48, 25.6). The closest points
// are 6.4 pixels apart, so the 0.01 tolerance cannot confuse two of them. Gives -1 when no point
// matches.
int32_t VertexAt(const FedVertex& v) {
    for (int32_t i = 0; i < kVertices; ++i) {
        const float x = (kPoints[3 * i] + 1) * 32, y = (kPoints[3 * i + 1] + 1) * 32;
        if (std::fabs(x - v.x) < 0.01f && std::fabs(y - v.y) < 0.01f) return i;
    }
    return -1;
}

enum class Colours { kNone, kVertex, kFace };
// Decides which tests an emitter takes part in and where its face colour is checked. kSeparate
// expects the colour at all three vertices in triangle mode, kRebuilt only at the completing one.
// The last two kinds run only in the facet test, where kFacetTriangles alone is expected to keep
// the listed winding and to colour all three vertices.
enum class Triangles { kSeparate, kRebuilt, kFacetOnly, kFacetTriangles };

struct EmitterCase {
    const char* name;
    Colours colours;
    bool textured;
    Triangles triangles;
    // Draws with the flag, from the float or the double points.
    std::function<void(const Fixture&, bool facet, bool doubles)> emit;
};

// The lambdas copy the pointers l and fn, which point into file-level constants and so outlive the
// returned vector; the fixture comes in with each call. A new emitter added here is picked up by
// both the triangle-mode and the facet-strip test.
std::vector<EmitterCase> Emitters() {
    const int32_t* l = kList.data();
    const float* fn = kFaceNormals.data();
    return {
        {"FaceNormalsVertexColors", Colours::kVertex, false, Triangles::kSeparate,
         [=](const Fixture& x, bool f, bool d) {
             d ? EmitTristripFaceNormalsVertexColors_D(l, fn, x.double_points.data(), x.vertex_rgba.data(), f)
               : EmitTristripFaceNormalsVertexColors(l, fn, kPoints.data(), x.vertex_rgba.data(), f);
         }},
        {"VertexNormalsFaceColors", Colours::kFace, false, Triangles::kSeparate,
         [=](const Fixture& x, bool f, bool d) {
             d ? EmitTristripVertexNormalsFaceColors_D(l, fn, x.face_rgba.data(), x.double_points.data(),
                                                       x.vertex_normals.data(), f)
               : EmitTristripVertexNormalsFaceColors(l, fn, x.face_rgba.data(), kPoints.data(), x.vertex_normals.data(),
                                                     f);
         }},
        {"FaceNormalsFaceColors", Colours::kFace, false, Triangles::kRebuilt,
         [=](const Fixture& x, bool f, bool d) {
             d ? EmitTristripFaceNormalsFaceColors_D(l, fn, x.face_rgba.data(), x.double_points.data(), f)
               : EmitTristripFaceNormalsFaceColors(l, fn, x.face_rgba.data(), kPoints.data(), f);
         }},
        {"VertexNormals", Colours::kNone, false, Triangles::kRebuilt,
         [=](const Fixture& x, bool f, bool d) {
             d ? EmitTristripVertexNormals_D(l, fn, x.double_points.data(), x.vertex_normals.data(), f)
               : EmitTristripVertexNormals(l, fn, kPoints.data(), x.vertex_normals.data(), f);
         }},
        {"FaceNormals", Colours::kNone, false, Triangles::kRebuilt,
         [=](const Fixture& x, bool f, bool d) {
             d ? EmitTristripFaceNormals_D(l, fn, x.double_points.data(), f)
               : EmitTristripFaceNormals(l, fn, kPoints.data(), f);
         }},
        {"FaceNormalsTextured", Colours::kNone, true, Triangles::kRebuilt,
         [=](const Fixture& x, bool f, bool d) {
             // The order of the array arguments differs between emitters: the parameters lead here
             // but close the list in the textured facet emitter below. Several of the arrays are
             // float pointers, so the compiler would not catch two of them swapped.
             d ? EmitTristripFaceNormalsTextured_D(l, x.parameters.data(), fn, x.double_points.data(), f)
               : EmitTristripFaceNormalsTextured(l, x.parameters.data(), fn, kPoints.data(), f);
         }},
        {"FaceColors", Colours::kFace, false, Triangles::kFacetOnly,
         [=](const Fixture& x, bool, bool d) {
             // From here on the emitters have no facet flag, so the lambdas ignore theirs; the
             // triangle-mode test must skip these cases.
             d ? EmitTristripFaceColors_D(l, x.face_rgba.data(), x.double_points.data(), fn)
               : EmitTristripFaceColors(l, x.face_rgba.data(), kPoints.data(), fn);
         }},
        {"VertexNormalsFaceColorsFacets", Colours::kFace, false, Triangles::kFacetTriangles,
         [=](const Fixture& x, bool, bool d) {
             d ? EmitTristripVertexNormalsFaceColorsFacets_D(l, fn, x.face_rgba.data(), x.double_points.data(),
                                                             x.vertex_normals.data())
               : EmitTristripVertexNormalsFaceColorsFacets(l, fn, x.face_rgba.data(), kPoints.data(),
                                                           x.vertex_normals.data());
         }},
        {"VertexNormalsTexturedFacets", Colours::kNone, true, Triangles::kFacetOnly,
         [=](const Fixture& x, bool, bool d) {
             d ? EmitTristripVertexNormalsTexturedFacets_D(l, fn, x.double_points.data(), x.vertex_normals.data(),
                                                           x.parameters.data())
               : EmitTristripVertexNormalsTexturedFacets(l, fn, kPoints.data(), x.vertex_normals.data(),
                                                         x.parameters.data());
         }},
        {"VertexNormalsVertexColorsFacets", Colours::kVertex, false, Triangles::kFacetOnly,
         [=](const Fixture& x, bool, bool d) {
             d ? EmitTristripVertexNormalsVertexColorsFacets_D(l, fn, x.double_points.data(), x.vertex_normals.data(),
                                                               x.vertex_rgba.data())
               : EmitTristripVertexNormalsVertexColorsFacets(l, fn, kPoints.data(), x.vertex_normals.data(),
                                                             x.vertex_rgba.data());
         }},
    };
}

// File-level because the GL entry point is a plain function without a context argument to carry a
// recorder. It grows by three floats a call and is not emptied by the fixture, so each test clears
// it before drawing.
std::vector<float> g_facet_normals;
void SARVOK_GLAPI RecordFacetNormal(const float* n) {
    g_facet_normals.insert(g_facet_normals.end(), {n[0], n[1], n[2]});
}

class TristripEmitterTest : public DeviceOnWindow {
protected:
    void SetUp() override {
        DeviceOnWindow::SetUp();
        // Copied before the two overrides below, so that TearDown can put back the whole state and
        // the recorder does not stay installed for later tests.
        saved_extensions_ = GLExtensions();
        GLExtensions().facet_normal = true;
        GLExtensions().table.glFacetNormal3fv = RecordFacetNormal;
    }
    void TearDown() override {
        GLExtensions() = saved_extensions_;
        DeviceOnWindow::TearDown();
    }
    GLExtensionState saved_extensions_;
};

// Each vertex's colour and texture coordinates. A face colour holds at the
// vertex that completes the face (the one flat shading takes) and, for
// separate triangles, at all three.
void ExpectAttributes(const Fixture& x, const EmitterCase& e, const FedTriangle& t, int32_t face, bool strips,
                      const std::string& where) {
    for (const FedVertex& fed : t) {
        const int32_t v = VertexAt(fed);
        // True for the one vertex that closes this face: in triangle 2, 3, 4 of face 2 that is
        // vertex 4, while vertex 3 completes face 1 and vertex 2 face 0.
        const bool completes = kFaceOfVertex.count(v) && kFaceOfVertex.at(v) == face;
        const float* rgba = nullptr;
        if (e.colours == Colours::kVertex) rgba = &x.vertex_rgba[static_cast<size_t>(4 * v)];
        // In a strip the other two vertices may still carry an earlier face's colour, which flat
        // shading never shows, so they go unchecked there. With rgba left null the colour loop
        // does not run at all.
        if (e.colours == Colours::kFace && (completes || !strips)) rgba = &x.face_rgba[static_cast<size_t>(4 * face)];
        for (int32_t k = 0; rgba && k < 4; ++k) EXPECT_NEAR(fed.rgba[k], rgba[k], 0.01f) << where << " vertex " << v;
        if (!e.textured) continue;
        EXPECT_NEAR(fed.st[0], x.parameters[static_cast<size_t>(3 * v)], 1e-5f) << where << " vertex " << v;
        EXPECT_NEAR(fed.st[1], x.parameters[static_cast<size_t>(3 * v + 1)], 1e-5f) << where << " vertex " << v;
    }
}

// The face a triangle is: the one its last vertex in list order completes.
int32_t FaceOf(const FedTriangle& t) {
    // The highest vertex number stands for the last in list order because the numbers rise along
    // each strip of kList. Triangle 1, 2, 3 gives 3, hence face 1, in whatever order the emitter
    // sent the three. A list with falling numbers would break this.
    int32_t last = -1;
    for (const FedVertex& v : t) last = std::max(last, VertexAt(v));
    const auto face = kFaceOfVertex.find(last);
    return face == kFaceOfVertex.end() ? -1 : face->second;
}

TEST_F(TristripEmitterTest, TriangleModeTurnsEveryFaceAlongItsNormalAndLeavesEdgeOnFacesOut) {
    const Fixture x;
    for (const EmitterCase& e : Emitters()) {
        if (e.triangles == Triangles::kFacetOnly || e.triangles == Triangles::kFacetTriangles) continue;
        for (bool doubles : {false, true}) {
            const std::string where = std::string(e.name) + (doubles ? "_D" : "");
            g_facet_normals.clear();
            const std::vector<FedTriangle> triangles = FeedbackTriangles([&] { e.emit(x, false, doubles); });
            // Triangle mode must not touch the facet-normal entry point, even though the fixture
            // offers it.
            EXPECT_TRUE(g_facet_normals.empty()) << where;
            std::vector<int32_t> faces;
            for (const FedTriangle& t : triangles) {
                ASSERT_EQ(t.size(), 3u) << where;
                const int32_t face = FaceOf(t);
                ASSERT_GE(face, 0) << where;
                faces.push_back(face);
                // Face 1 is listed as 1, 2, 3, counterclockwise, but its normal has z = -1, so the
                // emitter has to reverse it to pass. Face 0 already agrees with its normal and
                // must be left as it is.
                EXPECT_EQ(Winding(t) > 0, kFaceNormals[static_cast<size_t>(3 * face + 2)] > 0)
                    << where << " face " << face;
                ExpectAttributes(x, e, t, face, e.triangles == Triangles::kRebuilt, where);
            }
            // Compares order as well as content: faces come out in list order, each once, without
            // face 4, whose normal (1, 0, 0) is at right angles to its plane.
            EXPECT_EQ(faces, (std::vector<int32_t>{0, 1, 2, 3, 5})) << where;
        }
    }
}

// Passes null face normals together with a true facet flag: without normals to hand to the entry
// point, the flag must have no effect. Only the vertex normals are left to orient the faces by.
TEST_F(TristripEmitterTest, VertexNormalEmittersWithoutFaceNormalsKeepToTriangleMode) {
    const Fixture x;
    for (bool doubles : {false, true}) {
        g_facet_normals.clear();
        auto faces_drawn = [&](const std::function<void()>& draw) {
            std::vector<int32_t> faces;
            for (const FedTriangle& t : FeedbackTriangles(draw)) {
                faces.push_back(FaceOf(t));
                EXPECT_EQ(Winding(t) > 0, kFaceNormals[static_cast<size_t>(3 * faces.back() + 2)] > 0);
            }
            return faces;
        };
        // Face 4 is missing here too, as vertex 10, which completes it, carries the edge-on
        // normal.
        const std::vector<int32_t> oriented = {0, 1, 2, 3, 5};
        EXPECT_EQ(faces_drawn([&] {
                      doubles ? EmitTristripVertexNormals_D(kList.data(), nullptr, x.double_points.data(),
                                                            x.vertex_normals.data(), true)
                              : EmitTristripVertexNormals(kList.data(), nullptr, kPoints.data(),
                                                          x.vertex_normals.data(), true);
                  }),
                  oriented);
        EXPECT_EQ(faces_drawn([&] {
                      doubles
                          ? EmitTristripVertexNormalsFaceColors_D(kList.data(), nullptr, x.face_rgba.data(),
                                                                  x.double_points.data(), x.vertex_normals.data(), true)
                          : EmitTristripVertexNormalsFaceColors(kList.data(), nullptr, x.face_rgba.data(),
                                                                kPoints.data(), x.vertex_normals.data(), true);
                  }),
                  oriented);
        EXPECT_TRUE(g_facet_normals.empty());
    }
}

TEST_F(TristripEmitterTest, FacetStripsDrawEveryFaceAsTheStripsStandWithItsFacetNormal) {
    const Fixture x;
    // As GL draws the strips: every second face of a strip turned round;
    // separate triangles as the list gives them.
    const std::vector<bool> strip_front = {false, false, false, true, false, false};
    // Differs from strip_front at faces 1 and 5, the second faces of their strips: listed as 1, 2,
    // 3 and 9, 10, 11 they run counterclockwise, and GL's strip rule swaps two vertices and turns
    // them clockwise.
    const std::vector<bool> listed_front = {false, true, false, true, false, true};
    for (const EmitterCase& e : Emitters()) {
        for (bool doubles : {false, true}) {
            const std::string where = std::string(e.name) + (doubles ? "_D" : "");
            g_facet_normals.clear();
            const std::vector<FedTriangle> triangles = FeedbackTriangles([&] { e.emit(x, true, doubles); });
            // One normal for each face in face order, the edge-on one included; a repeated,
            // skipped or reordered call fails the comparison.
            EXPECT_EQ(g_facet_normals, kFaceNormals) << where;
            std::vector<int32_t> faces;
            for (const FedTriangle& t : triangles) {
                ASSERT_EQ(t.size(), 3u) << where;
                const int32_t face = FaceOf(t);
                ASSERT_GE(face, 0) << where;
                faces.push_back(face);
                const bool separate = e.triangles == Triangles::kFacetTriangles;
                // The reference normals play no part in the winding here: face 5 has z = +1 but is
                // expected clockwise in a strip.
                EXPECT_EQ(Winding(t) > 0, (separate ? listed_front : strip_front)[static_cast<size_t>(face)])
                    << where << " face " << face;
                ExpectAttributes(x, e, t, face, !separate, where);
            }
            EXPECT_EQ(faces, (std::vector<int32_t>{0, 1, 2, 3, 4, 5})) << where;
        }
    }
}

// A complemented vertex closes a strip, and a complemented face number beside it closes the list.
// The first case puts well-formed entries after that end, so an emitter that reads on would draw
// extra faces.
TEST_F(TristripEmitterTest, TheListEndsAtItsComplementedFaceEntry) {
    const Fixture x;
    struct Case {
        const char* what;
        std::vector<int32_t> list;
        std::vector<int32_t> faces;
    };
    const Case cases[] = {
        {"one triangle, then what lies beyond in memory", {5, 6, ~7, ~3, 8, 9, 10, 4, ~11, ~5}, {3}},
        {"two strips, the second ending the list", {5, 6, ~7, 3, 8, 9, 10, 4, ~11, ~5}, {3, 5}},
    };
    for (const Case& c : cases) {
        for (bool facet : {false, true}) {
            std::vector<int32_t> faces;
            for (const FedTriangle& t : FeedbackTriangles(
                     [&] { EmitTristripFaceNormals(c.list.data(), kFaceNormals.data(), kPoints.data(), facet); }))
                faces.push_back(FaceOf(t));
            std::vector<int32_t> wanted = c.faces;
            // Two wanted faces identify the second case, the only one whose list holds face 4.
            if (facet && wanted.size() == 2) wanted = {3, 4, 5};  // facet strips draw the edge-on face too
            EXPECT_EQ(faces, wanted) << c.what << (facet ? " facet" : "");
        }
    }
}

}  // namespace
