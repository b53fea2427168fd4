// The shell's facet path, with a recorder standing in for the facet
// extensions' entry points: with facet arrays, the face normals and face
// colours of the corners handed to the facet array pointers and the
// framework's strips drawn as they stand; without them, the emitters'
// facet strips, one facet normal a face, drawing the picture of the
// framework's strips wherever it does not hang on how the extension
// lights a facet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "facet_recorder.h"
#include "shell_action.h"
#include "shell_cache.h"
#include "shell_test_shells.h"

namespace {

using C = ShellColors;
using N = ShellNormals;

// The face normal of every face a strip completes, strip after strip.
std::vector<float> FaceNormalsInStripOrder(const HT_Shell_Data& d) {
    std::vector<float> normals;
    int32_t first = 0;
    for (int32_t length : d.strip_lengths) {
        for (int32_t c = first + 2; c < first + length; ++c) {
            const HT_Vector& n = d.face_normals[static_cast<size_t>(d.corner_face_normals[static_cast<size_t>(c)])];
            normals.insert(normals.end(), {n.x, n.y, n.z});
        }
        first += length;
    }
    return normals;
}

using ShellFacetTest = FacetRecorderTest;

TEST_F(ShellFacetTest, FacetArraysCarryTheCornersFaceNormalsAndColoursOverTheStripsAsTheyStand) {
    struct Case {
        ShellVariant v;
        uint32_t tag;
        bool normal_array;
        bool color_array;
        bool facet_colors;
        uint32_t shade;
    };
    const Case cases[] = {
        {{C::kPlain, N::kFace, true, false, false, false, false}, 0x24, false, false, false, GL_FLAT},
        {{C::kFace, N::kBoth, true, false, false, false, true}, 0x32, true, false, true, GL_SMOOTH},
        {{C::kVertex, N::kBoth, true, true, false, true, false}, 0x21, false, true, false, GL_SMOOTH},
        {{C::kFace, N::kFace, false, false, false, false, false}, 0x62, false, false, true, GL_FLAT},
    };
    for (const Case& c : cases) {
        FacetRecorder recorder;
        OfferFacets(recorder, true);
        Scene3D scene;
        scene.Light(c.v.lit);
        scene.rendition.data->mode->shading = c.v.flat ? 1 : 0;
        device->use_display_lists = c.v.compile;
        HT_Shell shell = {MakeTestShell(c.v)};
        HD_OpenGL_Draw_3D_Shell(device, &scene.rendition, &shell);
        const std::string where = Describe(c.v);
        const ShellCache* cache = dynamic_cast<const ShellCache*>(shell.data->cached_data());
        ASSERT_NE(cache, nullptr) << where;
        EXPECT_EQ(cache->layout_tag, c.v.compile ? c.tag : 0u) << where;
        EXPECT_EQ(recorder.normal_pointer, cache->face_normals.data()) << where;
        EXPECT_EQ(recorder.color_pointer, c.facet_colors ? cache->face_rgba.data() : nullptr) << where;
        if (c.facet_colors) {
            EXPECT_EQ(recorder.color_size, 4) << where;
        }
        EXPECT_TRUE(recorder.facet_normals.empty()) << where;
        EXPECT_EQ(device->shadow.normal_array, c.normal_array) << where;
        EXPECT_EQ(device->shadow.color_array, c.color_array) << where;
        EXPECT_EQ(device->shadow.shade_model, c.shade) << where;
        EXPECT_EQ(device->shadow.front_face, kFacetFrontFace) << where;
        // One GL strip a framework strip, its corners in order.
        const HT_Shell_Data& d = *shell.data;
        ASSERT_EQ(cache->strips.strip_starts.size(), d.strip_lengths.size()) << where;
        std::vector<uint32_t> corners;
        for (int32_t i = 0; i < d.corner_count(); ++i) corners.push_back(static_cast<uint32_t>(i));
        EXPECT_EQ(cache->strips.indices, corners) << where;
        // Nothing of the shell's facet arrays reaches the next primitive.
        EXPECT_FALSE(GLExtensions().facet_normal_array_on) << where;
        EXPECT_FALSE(GLExtensions().facet_color_array_on) << where;
        ExpectShadowMatchesGL(*device, where.c_str());
        shell.data->release();
    }

    // A shell without face normals after it, with the projection
    // unchanged, has the ordinary front face back.
    Scene3D scene;
    HT_Shell plain = {MakeTestShell({C::kPlain, N::kVertex, false, false, false, false, false})};
    HD_OpenGL_Draw_3D_Shell(device, &scene.rendition, &plain);
    EXPECT_EQ(device->shadow.front_face, device->shadow.ordinary_front_face);
    EXPECT_NE(device->shadow.front_face, kFacetFrontFace);
    plain.data->release();
}

TEST_F(ShellFacetTest, WithoutFacetArraysEveryVariantSendsAFacetNormalAFace) {
    struct Case {
        ShellVariant v;
        uint32_t tag;
        // The picture is that of the framework's strips unless a smooth
        // face carries a per-face normal or colour that a GL strip gives
        // its last corner only: how the extension lights such a facet
        // decides that picture.
        bool same_picture;
    };
    const Case cases[] = {
        {{C::kPlain, N::kBoth, true, false, true, false, true}, 0x134, true},
        {{C::kPlain, N::kFace, true, false, true, true, false}, 0x124, true},
        {{C::kFace, N::kFace, false, false, true, false, false}, 0x164, true},
        {{C::kVertex, N::kBoth, true, false, false, false, true}, 0x31, true},
        {{C::kVertex, N::kFace, true, false, false, true, false}, 0x21, false},
        {{C::kBoth, N::kFace, false, false, false, false, true}, 0x61, true},
        {{C::kFace, N::kBoth, true, false, false, true, false}, 0x32, false},
        {{C::kFace, N::kBoth, true, true, false, false, true}, 0x22, true},
        {{C::kFace, N::kFace, false, false, false, false, false}, 0x62, true},
        {{C::kPlain, N::kBoth, true, false, false, false, true}, 0x34, true},
        {{C::kPlain, N::kFace, true, false, false, true, false}, 0x24, true},
        {{C::kPlain, N::kBoth, false, true, false, false, true}, 0x64, true},
    };
    // Mesa has no facet front face: GL keeps the front face it had. The
    // faces' facet normals point at the eye, so they would be front faces:
    // GL is given the ordinary front face that makes them so, learnt from
    // a shell drawn the ordinary way.
    uint32_t front_face = 0;
    {
        Scene3D scene;
        HT_Shell plain = {MakeTestShell({C::kPlain, N::kNone, false, false, false, false, false})};
        HD_OpenGL_Draw_3D_Shell(device, &scene.rendition, &plain);
        front_face = device->shadow.ordinary_front_face;
        plain.data->release();
    }
    HT_Texture_Data* texture = nullptr;
    for (const Case& c : cases) {
        FacetRecorder recorder;
        OfferFacets(recorder, false);
        glFrontFace(front_face);
        Scene3D scene;
        scene.Light(c.v.lit);
        scene.rendition.data->mode->shading = c.v.flat ? 1 : 0;
        if (c.v.textured) {
            if (!texture) texture = MakeTestTexture();
            scene.material->kind = 3;
            scene.material->set_texture(texture);
            scene.rendition.data->color->set_material(scene.material);
        }
        device->use_display_lists = c.v.compile;
        HT_Shell shell = {MakeTestShell(c.v)};
        const std::string where = Describe(c.v);
        ClearBuffers();
        HD_OpenGL_Draw_3D_Shell(device, &scene.rendition, &shell);
        const std::vector<uint32_t> drawn = BackBuffer();
        ExpectShadowMatchesGL(*device, where.c_str());
        const ShellCache* cache = dynamic_cast<const ShellCache*>(shell.data->cached_data());
        ASSERT_NE(cache, nullptr) << where;
        EXPECT_EQ(cache->layout_tag, c.v.compile ? c.tag : 0u) << where;
        EXPECT_EQ(recorder.facet_normals, FaceNormalsInStripOrder(*shell.data)) << where;
        EXPECT_EQ(recorder.normal_pointer, nullptr) << where;
        EXPECT_FALSE(device->shadow.vertex_array) << where;
        EXPECT_FALSE(device->shadow.texcoord_array) << where;
        EXPECT_GT(LitPixels(drawn), 600) << where;
        if (c.same_picture) {
            ClearBuffers();
            DrawReferenceShell(c.v, *shell.data);
            const std::vector<uint32_t> reference = BackBuffer();
            EXPECT_TRUE(drawn == reference) << where << Difference(drawn, reference);
        }
        device->shadow.color = {0, 0, 0, 0};
        device->ensure_shade_model(GL_FLAT);
        glShadeModel(GL_FLAT);
        shell.data->release();
    }
    if (texture) texture->release();
}

TEST_F(ShellFacetTest, TheContrastPassSendsTheFacetNormalsToo) {
    FacetRecorder recorder;
    OfferFacets(recorder, false);
    Scene3D scene;
    scene.rendition.data->face->pattern = 20;
    scene.rendition.data->mode->pattern_mode = 1;
    HT_Shell shell = {MakeTestShell({C::kPlain, N::kFace, false, false, false, false, false})};
    ClearBuffers();
    HD_OpenGL_Draw_3D_Shell(device, &scene.rendition, &shell);
    const std::vector<float> once = FaceNormalsInStripOrder(*shell.data);
    std::vector<float> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(recorder.facet_normals, twice);
    // The contrast colour shows where the pattern leaves the faces.
    const HT_RGB32 k = scene.rendition.data->color->contrast;
    int32_t contrast = 0;
    for (uint32_t p : BackBuffer()) contrast += (p & 0xFFFFFF) == static_cast<uint32_t>(k.r | k.g << 8 | k.b << 16);
    EXPECT_GT(contrast, 100);
    shell.data->release();
}

}  // namespace
