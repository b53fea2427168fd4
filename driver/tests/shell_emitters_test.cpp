// The shell's immediate-mode emitters on a real context: what they hand
// GL, read back through feedback mode (window positions, colours and
// texture coordinates of every triangle drawn), and the facet normals they
// give the facet-normal entry point, through a recorder standing in for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "device_fixture.h"
#include "feedback_triangles.h"
#include "gl_extension_table.h"
#include "shell_emitters.h"

namespace {

// By default three strips: a zigzag of four corners whose second face a GL
// strip would turn round, and whose face normal says it faces away (-z); a
// single face given clockwise but facing the viewer (+z); a face edge-on.
struct TestShell {
    HT_Shell_Data* data = new HT_Shell_Data();
    HT_Shell shell = {data};
    std::vector<float> positions = {-0.8f, -0.8f, 0, 0.0f, -0.8f, 0, -0.8f, 0.0f,  0, 0.0f, 0.0f,  0, 0.1f, 0.1f,  0,
                                    0.1f,  0.8f,  0, 0.8f, 0.1f,  0, 0.2f,  -0.5f, 0, 0.4f, -0.5f, 0, 0.6f, -0.5f, 0};
    // The normal of the face each corner completes (the first two of a
    // strip complete none); used as vertex normals too.
    std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 1,
                                  0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1,  0, 0, 1};
    std::vector<float> rgba;
    std::vector<float> texture;

    TestShell() : TestShell({4, 3, 3}) {}
    TestShell(const std::vector<int32_t>& strip_lengths, std::vector<float> corner_positions,
              std::vector<float> corner_normals)
        : positions(std::move(corner_positions)), normals(std::move(corner_normals)) {
        Fill(strip_lengths);
    }
    ~TestShell() { delete data; }
    int32_t Corners() const { return static_cast<int32_t>(positions.size() / 3); }

private:
    explicit TestShell(const std::vector<int32_t>& strip_lengths) { Fill(strip_lengths); }
    void Fill(const std::vector<int32_t>& strip_lengths) {
        data->strip_lengths = strip_lengths;
        for (int32_t c = 0; c < Corners(); ++c) {
            rgba.insert(rgba.end(), {0.1f * static_cast<float>(c), 0.5f, 1.0f - 0.1f * static_cast<float>(c), 1.0f});
            texture.insert(texture.end(), {0.05f * static_cast<float>(c), 0.9f - 0.05f * static_cast<float>(c), 7.0f});
        }
    }
};

// The corner drawn at a window position (the shell's corners are apart).
int32_t CornerAt(const TestShell& s, const FedVertex& v) {
    for (int32_t c = 0; c < s.Corners(); ++c) {
        const float x = (s.positions[3 * c] + 1.0f) * 32.0f, y = (s.positions[3 * c + 1] + 1.0f) * 32.0f;
        if (std::fabs(x - v.x) < 0.01f && std::fabs(y - v.y) < 0.01f) return c;
    }
    return -1;
}

enum class Colours { kNone, kVertex, kFace };

struct EmitterCase {
    const char* name;
    Colours colours;
    bool textured;
    bool facet;    // what the emitter is asked for
    bool rebuilt;  // triangle mode rebuilds GL strips rather than sending separate triangles
    std::function<void(const TestShell&, bool)> emit;
};

std::vector<EmitterCase> Emitters(bool with_face_normals) {
    auto fn = [with_face_normals](const TestShell& s) { return with_face_normals ? s.normals.data() : nullptr; };
    return {
        {"FaceNormalsVertexColors", Colours::kVertex, false, true, false,
         [](const TestShell& s, bool f) {
             EmitShellFaceNormalsVertexColors(&s.shell, s.normals.data(), s.positions.data(), s.rgba.data(), f);
         }},
        {"VertexNormalsFaceColors", Colours::kFace, false, with_face_normals, false,
         [fn](const TestShell& s, bool f) {
             EmitShellVertexNormalsFaceColors(&s.shell, fn(s), s.rgba.data(), s.positions.data(), s.normals.data(), f);
         }},
        {"FaceNormalsFaceColors", Colours::kFace, false, true, true,
         [](const TestShell& s, bool f) {
             EmitShellFaceNormalsFaceColors(&s.shell, s.normals.data(), s.rgba.data(), s.positions.data(), f);
         }},
        {"FaceNormals", Colours::kNone, false, true, true,
         [](const TestShell& s, bool f) { EmitShellFaceNormals(&s.shell, s.normals.data(), s.positions.data(), f); }},
        {"FaceNormalsTextured", Colours::kNone, true, true, true,
         [](const TestShell& s, bool f) {
             EmitShellFaceNormalsTextured(&s.shell, s.texture.data(), s.normals.data(), s.positions.data(), f);
         }},
        {"VertexNormals", Colours::kNone, false, with_face_normals, true,
         [fn](const TestShell& s, bool f) {
             EmitShellVertexNormals(&s.shell, fn(s), s.positions.data(), s.normals.data(), f);
         }},
    };
}

std::vector<float> g_facet_normals;
void SARVOK_GLAPI RecordFacetNormal(const float* n) {
    g_facet_normals.insert(g_facet_normals.end(), {n[0], n[1], n[2]});
}

class ShellEmitterTest : public DeviceOnWindow {
protected:
    void SetUp() override {
        DeviceOnWindow::SetUp();
        saved_extensions_ = GLExtensions();
        GLExtensions().facet_normal = true;
        GLExtensions().table.glFacetNormal3fv = RecordFacetNormal;
        g_facet_normals.clear();
    }
    void TearDown() override {
        GLExtensions() = saved_extensions_;
        DeviceOnWindow::TearDown();
    }

    // The colour and texture coordinates every drawn corner carries. In a
    // GL strip a face colour holds at the face's own corner only (the one
    // that flat shading takes); the corners before keep their faces'.
    void ExpectAttributes(const TestShell& s, const EmitterCase& e, const std::vector<FedVertex>& t, bool strip,
                          const std::string& where) {
        const int32_t face = std::max(CornerAt(s, t[0]), std::max(CornerAt(s, t[1]), CornerAt(s, t[2])));
        for (const FedVertex& v : t) {
            const int32_t c = CornerAt(s, v);
            const int32_t source = e.colours == Colours::kFace ? face : c;
            if (e.colours != Colours::kNone && !(strip && e.colours == Colours::kFace && c != face)) {
                for (int32_t k = 0; k < 4; ++k) {
                    EXPECT_NEAR(v.rgba[k], s.rgba[4 * source + k], 0.01f) << where << " corner " << c;
                }
            }
            if (e.textured) {
                EXPECT_NEAR(v.st[0], s.texture[3 * c], 1e-5f) << where << " corner " << c;
                EXPECT_NEAR(v.st[1], s.texture[3 * c + 1], 1e-5f) << where << " corner " << c;
            }
        }
    }

    GLExtensionState saved_extensions_;
};

// The third corner of every face: the face's number.
const std::vector<int32_t> kDrawnFaces = {2, 3, 6};

TEST_F(ShellEmitterTest, TriangleModeKeepsEveryFacesOrientationAndAttributes) {
    TestShell s;
    for (bool with_face_normals : {true, false}) {
        for (const EmitterCase& e : Emitters(with_face_normals)) {
            // Emitters whose facet strips need face normals fall back to
            // triangle mode without them, whatever the flag says.
            const bool flag = !with_face_normals;
            if (with_face_normals == false && e.facet) continue;
            const std::string where = std::string(e.name) + (flag ? " (flag set, no face normals)" : "");
            g_facet_normals.clear();
            const auto triangles = FeedbackTriangles([&] { e.emit(s, flag); });
            EXPECT_TRUE(g_facet_normals.empty()) << where;
            std::vector<int32_t> faces;
            for (const auto& t : triangles) {
                ASSERT_EQ(t.size(), 3u) << where;
                const int32_t a = CornerAt(s, t[0]), b = CornerAt(s, t[1]), c = CornerAt(s, t[2]);
                ASSERT_TRUE(a >= 0 && b >= 0 && c >= 0) << where;
                const int32_t face = std::max(a, std::max(b, c));
                faces.push_back(face);
                // Front side towards the viewer exactly when the face's
                // normal points at it.
                EXPECT_EQ(Winding(t) > 0, s.normals[3 * face + 2] > 0) << where << " face " << face;
                ExpectAttributes(s, e, t, false, where);
            }
            EXPECT_EQ(faces, kDrawnFaces) << where;
        }
    }
}

TEST_F(ShellEmitterTest, FacetStripsDrawTheStripsAsTheyStandWithAFacetNormalPerFace) {
    TestShell s;
    std::vector<EmitterCase> cases = Emitters(true);
    cases.push_back({"VertexNormalsVertexColors", Colours::kVertex, false, true, false, [](const TestShell& t, bool) {
                         EmitShellVertexNormalsVertexColors(&t.shell, t.normals.data(), t.positions.data(),
                                                            t.normals.data(), t.rgba.data());
                     }});
    cases.push_back({"FaceColors", Colours::kFace, false, true, false, [](const TestShell& t, bool) {
                         EmitShellFaceColors(&t.shell, t.rgba.data(), t.positions.data(), t.normals.data());
                     }});
    cases.push_back({"FaceColorsNoNormals", Colours::kFace, false, false, false, [](const TestShell& t, bool) {
                         EmitShellFaceColorsNoNormals(&t.shell, t.rgba.data(), t.positions.data());
                     }});
    // Every face, the edge-on one included, in strip order.
    std::vector<float> every_face;
    for (int32_t c : {2, 3, 6, 9}) every_face.insert(every_face.end(), &s.normals[3 * c], &s.normals[3 * c + 3]);

    for (const EmitterCase& e : cases) {
        g_facet_normals.clear();
        const auto triangles = FeedbackTriangles([&] { e.emit(s, true); });
        EXPECT_EQ(g_facet_normals, e.facet ? every_face : std::vector<float>()) << e.name;
        std::vector<int32_t> faces;
        for (const auto& t : triangles) {
            ASSERT_EQ(t.size(), 3u) << e.name;
            const int32_t face = std::max(CornerAt(s, t[0]), std::max(CornerAt(s, t[1]), CornerAt(s, t[2])));
            faces.push_back(face);
            // As GL draws a strip, the edge-on face too (every second face turned round, so the
            // zigzag faces the viewer) whatever the face normal says: the
            // lone clockwise face stays clockwise.
            if (face != 9) {
                EXPECT_EQ(Winding(t) > 0, face != 6) << e.name << " face " << face;
            }
            ExpectAttributes(s, e, t, true, e.name);
        }
        EXPECT_EQ(faces, (std::vector<int32_t>{2, 3, 6, 9})) << e.name;
    }
}

TEST_F(ShellEmitterTest, RebuiltStripsJoinFacesWhileTheStripsWindingAgrees) {
    // One strip whose three faces all face the viewer as a GL strip turns
    // them, their normals tilted apart: one GL strip, each corner sent once,
    // so that a corner carries the normal of the face it completes (the
    // first two, that of the first face), where separate triangles would
    // give every corner its face's normal. A light along +z shows a
    // corner's normal's z in its red.
    TestShell s({5}, {-0.8f, -0.8f, 0, 0, -0.8f, 0, -0.8f, 0, 0, 0, 0, 0, -0.8f, 0.8f, 0},
                {0, 0, 1, 0, 0, 1, 0, 0, 1, 0.6f, 0, 0.8f, 0.8f, 0, 0.6f});
    const auto lit_along_z = [] {
        const GLfloat direction[] = {0, 0, 1, 0}, white[] = {1, 1, 1, 1}, black[] = {0, 0, 0, 1};
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glDisable(GL_COLOR_MATERIAL);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
        glLightfv(GL_LIGHT0, GL_POSITION, direction);
        glLightfv(GL_LIGHT0, GL_AMBIENT, black);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        glLightfv(GL_LIGHT0, GL_SPECULAR, black);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
    };
    for (const EmitterCase& e : Emitters(true)) {
        if (!e.rebuilt) continue;
        const auto triangles = FeedbackTriangles([&] { e.emit(s, false); }, lit_along_z);
        std::vector<int32_t> faces;
        for (const auto& t : triangles) {
            ASSERT_EQ(t.size(), 3u) << e.name;
            faces.push_back(std::max(CornerAt(s, t[0]), std::max(CornerAt(s, t[1]), CornerAt(s, t[2]))));
            EXPECT_GT(Winding(t), 0) << e.name << " face " << faces.back();
            for (const FedVertex& v : t) {
                const int32_t c = CornerAt(s, v);
                EXPECT_NEAR(v.rgba[0], s.normals[3 * std::max(c, 2) + 2], 0.01f)
                    << e.name << " face " << faces.back() << " corner " << c;
            }
        }
        EXPECT_EQ(faces, (std::vector<int32_t>{2, 3, 4})) << e.name;
    }
}

}  // namespace
