// The 3D shell on a real window: every drawing variant (colours per
// vertex, per face or none; vertex or face normals, lit or unlit, flat or
// smooth; textured; single or double points; compiled or drawn directly)
// draws the picture of the framework's strips drawn as separate triangles
// with the same attributes; every triangle drawn keeps its face's
// orientation (read back through feedback mode); culling, patterns and
// what goes to the framework.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "facet_recorder.h"
#include "hd_standard_draw.h"
#include "ht_image.h"
#include "ht_lighting.h"
#include "shell_action.h"
#include "shell_cache.h"
#include "shell_test_shells.h"

namespace {

using C = ShellColors;
using N = ShellNormals;

// Pixels where some channel differs by more than the rounding of the
// interpolation from other vertex orders.
int32_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int32_t count = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int32_t k = 0; k < 24; k += 8) {
            const int32_t x = static_cast<int32_t>((a[i] >> k) & 0xff), y = static_cast<int32_t>((b[i] >> k) & 0xff);
            if (std::abs(x - y) > 2) {
                ++count;
                break;
            }
        }
    }
    return count;
}

class ShellTest : public FacetRecorderTest {
protected:
    void TearDown() override {
        if (texture_) texture_->release();
        FacetRecorderTest::TearDown();
    }

    void Prepare(Scene3D& scene, const ShellVariant& v) {
        scene.Light(v.lit);
        scene.rendition.data->mode->shading = v.flat ? 1 : 0;
        if (v.textured) {
            if (!texture_) texture_ = MakeTestTexture();
            scene.material->kind = 3;
            scene.material->set_texture(texture_);
            scene.rendition.data->color->set_material(scene.material);
        }
        device->use_display_lists = v.compile;
    }

    // Draws the variant through the action (twice when it compiles: the
    // second draw replays the list) and compares each with the reference.
    void ExpectSameAsReference(const ShellVariant& v, const std::function<void(Scene3D&)>& adjust = {}) {
        Scene3D scene;
        Prepare(scene, v);
        if (adjust) adjust(scene);
        HT_Shell shell = {MakeTestShell(v)};
        for (int32_t pass = 0; pass < (v.compile ? 2 : 1); ++pass) {
            ClearBuffers();
            HD_OpenGL_Draw_3D_Shell(device, &scene.rendition, &shell);
            const std::vector<uint32_t> drawn = BackBuffer();
            ExpectShadowMatchesGL(*device, Describe(v).c_str());
            ClearBuffers();
            DrawReferenceShell(v, *shell.data);
            const std::vector<uint32_t> reference = BackBuffer();
            EXPECT_GT(LitPixels(drawn), 600) << Describe(v) << " pass " << pass;
            EXPECT_EQ(Differing(drawn, reference), 0)
                << Describe(v) << " pass " << pass << Difference(drawn, reference);
            // The reference changed GL behind the shadow.
            device->shadow.color = {0, 0, 0, 0};
            device->ensure_shade_model(GL_FLAT);
            glShadeModel(GL_FLAT);
        }
        const ShellCache* cache = dynamic_cast<const ShellCache*>(shell.data->cached_data());
        ASSERT_NE(cache, nullptr) << Describe(v);
        EXPECT_EQ(cache->layout_tag != 0, v.compile) << Describe(v);
        shell.data->release();
    }

    HT_Texture_Data* texture_ = nullptr;
};

TEST_F(ShellTest, EveryVariantDrawsTheFrameworksStripsPicture) {
    const ShellVariant variants[] = {
        // Unlit: one colour, vertex colours, face colours (vertex colours win).
        {C::kPlain, N::kNone, false, false, false, false, false},
        {C::kBoth, N::kVertex, false, false, false, true, true},
        {C::kFace, N::kNone, false, false, false, false, true},
        // Lit and smooth by vertex normals: arrays, and the face colours
        // through the emitters.
        {C::kPlain, N::kVertex, true, false, false, false, true},
        {C::kVertex, N::kBoth, true, false, false, true, false},
        {C::kFace, N::kBoth, true, false, false, false, true},
        // Lit by face normals: the emitters.
        {C::kPlain, N::kFace, true, false, false, true, true},
        {C::kVertex, N::kFace, true, true, false, false, false},
        {C::kFace, N::kBoth, true, true, false, false, true},
        // Flat shading wanted with vertex normals only: lit by them, flat.
        {C::kPlain, N::kVertex, true, true, false, false, false},
        {C::kVertex, N::kVertex, true, true, false, true, true},
        {C::kFace, N::kVertex, true, true, false, false, true},
        // Textured: the colours left out.
        {C::kVertex, N::kVertex, true, false, true, false, true},
        {C::kFace, N::kFace, true, false, true, true, false},
        {C::kPlain, N::kNone, false, false, true, false, true},
    };
    for (const ShellVariant& v : variants) ExpectSameAsReference(v);
}

TEST_F(ShellTest, LayoutTagsFollowTextureColoursNormalsAndLighting) {
    struct Case {
        ShellTraits traits;
        uint32_t tag;
        uint32_t shade;
    };
    const Case cases[] = {
        {{true, true, false, true, false, true, false, false}, 0x114, GL_SMOOTH},
        {{true, false, true, false, true, true, false, false}, 0x124, GL_SMOOTH},
        {{true, true, false, true, true, false, false, false}, 0x144, GL_FLAT},
        {{false, true, true, true, true, true, false, false}, 0x11, GL_SMOOTH},
        {{false, true, false, true, true, true, true, false}, 0x21, GL_SMOOTH},
        {{false, true, false, false, false, false, false, false}, 0x41, GL_SMOOTH},
        {{false, false, true, true, false, true, false, false}, 0x12, GL_SMOOTH},
        {{false, false, true, false, true, true, false, false}, 0x22, GL_FLAT},
        {{false, false, true, false, false, false, false, false}, 0x42, GL_FLAT},
        {{false, false, false, true, true, true, false, false}, 0x14, GL_SMOOTH},
        {{false, false, false, true, true, true, true, false}, 0x24, GL_FLAT},
        {{false, false, false, false, false, false, false, false}, 0x44, GL_FLAT},
        // Lit, flat wanted, vertex normals only: drawn by them, flat.
        {{false, false, false, true, false, true, true, false}, 0x14, GL_FLAT},
        {{false, true, false, true, false, true, true, false}, 0x11, GL_FLAT},
        // The facet path.
        {{true, false, false, true, true, true, false, true}, 0x134, GL_SMOOTH},
        {{true, false, false, true, true, true, true, true}, 0x124, GL_FLAT},
        {{true, false, false, false, true, false, false, true}, 0x164, GL_FLAT},
        {{false, true, false, true, true, true, false, true}, 0x31, GL_SMOOTH},
        {{false, true, false, false, true, true, false, true}, 0x21, GL_SMOOTH},
        {{false, false, true, true, true, true, false, true}, 0x32, GL_SMOOTH},
        {{false, false, true, true, true, true, true, true}, 0x22, GL_FLAT},
        {{false, false, true, false, true, false, false, true}, 0x62, GL_FLAT},
        {{false, false, false, true, true, true, false, true}, 0x34, GL_SMOOTH},
        {{false, false, false, false, true, true, false, true}, 0x24, GL_FLAT},
        {{false, false, false, true, true, false, false, true}, 0x64, GL_FLAT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShellLayoutTag(c.traits), c.tag) << std::hex << c.tag;
        EXPECT_EQ(ShellShadeModel(c.tag, c.traits), c.shade) << std::hex << c.tag;
    }
}

// The triangles drawn by draw(), as feedback mode reports them: window x
// and y of each corner.
std::vector<std::vector<float>> FeedbackTriangles(const std::function<void()>& draw) {
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<std::vector<float>> triangles;
    EXPECT_GE(used, 0) << "feedback buffer overflow";
    for (GLint i = 0; i < used;) {
        const GLint token = static_cast<GLint>(buffer[static_cast<size_t>(i++)]);
        if (token != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        const GLint n = static_cast<GLint>(buffer[static_cast<size_t>(i++)]);
        triangles.emplace_back(buffer.begin() + i, buffer.begin() + i + 2 * n);
        i += 2 * n;
    }
    return triangles;
}

// Twice the signed window area: positive when counter-clockwise.
float Winding(const std::vector<float>& t) { return (t[2] - t[0]) * (t[5] - t[3]) - (t[3] - t[1]) * (t[4] - t[2]); }

TEST_F(ShellTest, EveryTriangleDrawnKeepsItsFacesOrientation) {
    // Faces 0 and 2 (the hexagon, 4 triangles, and the triangle) face away
    // from the eye; face 3 (the pentagon, 3 triangles) faces it, its
    // points given the other way round. Culling is off, so every face is
    // drawn: where normals light it, as its normals say, else (and on the
    // facet path, where the facet normal says which side is in front) as
    // its points run.
    struct Case {
        ShellVariant v;
        bool facet;
        int32_t away;
    };
    const Case cases[] = {
        {{C::kVertex, N::kVertex, true, false, false, false, true}, false, 5},  // arrays over oriented strips
        {{C::kPlain, N::kFace, true, false, false, false, true}, false, 5},     // emitters, face normals
        {{C::kFace, N::kVertex, true, false, false, true, false}, false, 5},    // emitters, vertex normals
        {{C::kPlain, N::kVertex, false, false, false, false, true}, false, 5},  // unlit strips facing their normals
        {{C::kFace, N::kNone, false, false, false, false, false}, false, 8},    // strips as they stand
        {{C::kVertex, N::kBoth, true, false, false, false, true}, true, 8},     // facet strips
    };
    for (const Case& c : cases) {
        FacetRecorder recorder;
        if (c.facet) OfferFacets(recorder, false);
        Scene3D scene;
        Prepare(scene, c.v);
        HT_Shell shell = {MakeTestShell(c.v, {0, 2}, {3})};
        // A compiled variant is compiled and drawn at once, so feedback
        // sees what the list holds. (Mesa's replay of lists into feedback
        // mode is not to be relied on: the replays' pictures are compared
        // in the tests above.)
        {
            const std::string where = Describe(c.v);
            const auto triangles =
                FeedbackTriangles([&] { HD_OpenGL_Draw_3D_Shell(device, &scene.rendition, &shell); });
            // A face towards the eye winds in the window as the front face
            // the projection chose.
            const float front = device->shadow.ordinary_front_face == GL_CW ? -1.0f : 1.0f;
            int32_t expected = 0;
            for (int32_t length : shell.data->strip_lengths) expected += length - 2;
            EXPECT_EQ(static_cast<int32_t>(triangles.size()), expected) << where;
            int32_t away = 0;
            for (const auto& t : triangles) {
                ASSERT_EQ(t.size(), 6u) << where;
                away += front * Winding(t) < 0;
            }
            EXPECT_EQ(away, c.away) << where;
        }
        shell.data->release();
    }
}

TEST_F(ShellTest, BackFacesAreCulledWhenAskedAndTheShellHasNormals) {
    struct Case {
        ShellNormals normals;
        bool cull;
        bool away_drawn;
    };
    const Case cases[] = {
        {N::kVertex, true, false}, {N::kFace, true, false}, {N::kVertex, false, true}, {N::kNone, true, true}};
    // The hexagon's centre (-0.5, -0.5), which faces away; a point of the
    // pentagon, which faces the eye, at (48, 40).
    const int32_t x = 16, y = 16;
    for (const Case& c : cases) {
        const ShellVariant v = {C::kPlain, c.normals, false, false, false, false, false};
        Scene3D scene;
        Prepare(scene, v);
        scene.rendition.data->mode->cull_back_faces = c.cull;
        HT_Shell shell = {MakeTestShell(v, {0})};
        ClearBuffers();
        HD_OpenGL_Draw_3D_Shell(device, &scene.rendition, &shell);
        EXPECT_EQ(PixelAt(x, y) != 0, c.away_drawn) << static_cast<int32_t>(c.normals) << " cull " << c.cull;
        EXPECT_NE(PixelAt(48, 40), 0u);
        ExpectShadowMatchesGL(*device, "culling");
        shell.data->release();
    }
}

TEST_F(ShellTest, APatternIsFilledInTheContrastColourFirstAndOnlyThen) {
    struct Case {
        int32_t pattern;
        int32_t pattern_mode;
    };
    for (const Case c : {Case{72, 1}, Case{30, 0}, Case{30, 3}, Case{64, 1}}) {
        const ShellVariant v = {C::kVertex, N::kVertex, true, false, false, false, false};
        Scene3D scene;
        Prepare(scene, v);
        scene.rendition.data->face->pattern = c.pattern;
        scene.rendition.data->mode->pattern_mode = c.pattern_mode;
        HT_Shell shell = {MakeTestShell(v)};
        ClearBuffers();
        HD_OpenGL_Draw_3D_Shell(device, &scene.rendition, &shell);
        const std::vector<uint32_t> drawn = BackBuffer();
        const std::string where = "pattern " + std::to_string(c.pattern) + " mode " + std::to_string(c.pattern_mode);
        EXPECT_EQ(glIsEnabled(GL_POLYGON_STIPPLE), GL_FALSE) << where;
        ExpectShadowMatchesGL(*device, where.c_str());

        // The reference: the contrast fill, unlit and flat, then the faces
        // through the mask the driver loaded.
        ClearBuffers();
        const bool patterned = c.pattern != 64;
        if (patterned && (c.pattern_mode & 1)) {
            const HT_RGB32 k = scene.rendition.data->color->contrast;
            glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
            glDisable(GL_LIGHTING);
            glColor4ub(k.r, k.g, k.b, k.a);
            DrawReferenceShell({C::kPlain, N::kNone, false, false, false, false, false}, *shell.data);
            glPopAttrib();
        }
        if (patterned) glEnable(GL_POLYGON_STIPPLE);
        DrawReferenceShell(v, *shell.data);
        glDisable(GL_POLYGON_STIPPLE);
        const std::vector<uint32_t> reference = BackBuffer();
        EXPECT_EQ(Differing(drawn, reference), 0) << where << Difference(drawn, reference);
        EXPECT_GT(LitPixels(drawn), 300) << where;
        device->shadow.color = {0, 0, 0, 0};
        device->ensure_shade_model(GL_FLAT);
        glShadeModel(GL_FLAT);
        shell.data->release();
    }
}

TEST_F(ShellTest, WhatTheDriverDoesNotDrawGoesToTheFramework) {
    struct Case {
        const char* what;
        int32_t points;
        int32_t pattern;
        int64_t standard_calls;
    };
    const Case cases[] = {
        {"two points", 2, 64, 0},
        {"pattern 72", 4, 72, 0},
        {"pattern 73", 4, 73, 1},
    };
    for (const Case& c : cases) {
        Scene3D scene;
        scene.rendition.data->face->pattern = c.pattern;
        HT_Shell_Data* d = new HT_Shell_Data();
        const std::vector<HT_Point> square = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
        d->points.assign(square.begin(), square.begin() + c.points);
        d->face_list = {c.points};
        for (int32_t i = 0; i < c.points; ++i) d->face_list.push_back(i);
        HT_Shell shell = {d};
        HD_Standard_Draw_Reset_Counts();
        ClearBuffers();
        HD_OpenGL_Draw_3D_Shell(device, &scene.rendition, &shell);
        EXPECT_EQ(HD_Standard_Draw_Count(HD_KIND_3D_Shell).calls, c.standard_calls) << c.what;
        const bool drawn = c.points >= 3 && c.standard_calls == 0;
        EXPECT_EQ(LitPixels(BackBuffer()) > 100, drawn) << c.what;
        // Nothing was prepared for what was not drawn.
        EXPECT_EQ(d->cached_data() != nullptr, drawn) << c.what;
        shell.data->release();
    }
}

}  // namespace
