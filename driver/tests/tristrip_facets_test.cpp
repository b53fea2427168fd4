// The tristrip's facet path on a real window, through a recorder standing
// in for the facet extensions' entry points: what it hands them (facet
// normals, facet arrays, facet elements of each strip, the last first),
// and the picture, the recorder drawing the facet elements as plain GL
// would, against plain GL's picture of the same faces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device_fixture.h"
#include "facet_recorder.h"
#include "gl_extension_table.h"
#include "strip_cache.h"
#include "tristrip_action.h"
#include "tristrip_fixture.h"
#include "tristrip_test_support.h"

namespace {

// Draws the elements as the extension would: each triangle of the strip
// from the client arrays, with the normal and colour the client arrays do
// not give taken from the facet arrays, those of its face (the face its
// third vertex completes).
void SARVOK_GLAPI RecordDrawFacetElements(uint32_t mode, int32_t count, uint32_t type, const void* vertices,
                                          const void* facets) {
    EXPECT_EQ(mode, static_cast<uint32_t>(GL_TRIANGLE_STRIP));
    EXPECT_EQ(type, static_cast<uint32_t>(GL_UNSIGNED_INT));
    const uint32_t* v = static_cast<const uint32_t*>(vertices);
    const int32_t* f = static_cast<const int32_t*>(facets);
    const bool facet_colors = GLExtensions().facet_color_array_on;
    FacetRecorder& recorder = CurrentFacetRecorder();
    recorder.RecordElements(count, v, f);
    const float* normals = static_cast<const float*>(recorder.normal_pointer);
    const float* colors = static_cast<const float*>(recorder.color_pointer);
    const bool vertex_normals = glIsEnabled(GL_NORMAL_ARRAY) == GL_TRUE;
    const bool vertex_colors = glIsEnabled(GL_COLOR_ARRAY) == GL_TRUE;
    glBegin(GL_TRIANGLES);
    for (int32_t i = 2; i < count; ++i) {
        for (int32_t k = i - 2; k <= i; ++k) {
            if (facet_colors && !vertex_colors) glColor4fv(colors + 4 * f[i]);
            if (GLExtensions().facet_normal_array_on && !vertex_normals) glNormal3fv(normals + 3 * f[i]);
            glArrayElement(static_cast<GLint>(v[k]));
        }
    }
    glEnd();
}

struct FacetCase {
    const char* what;
    const char* attributes;  // vc fc vn fn tx, as the action test writes them
    bool lit;
    bool flat;
    uint32_t tag;
    ReferenceFaces reference;
    // Drawn in immediate mode as the extension would draw it, here where
    // GL knows no facet normals: not the layout that lights a smooth strip
    // by face normals, whose faces take their normals from the facet
    // normals alone.
    bool plain_gl_immediate = true;
};

TristripAttributes Attributes(const std::string& w, bool doubles) {
    TristripAttributes a;
    a.vertex_colors = w.find("vc") != std::string::npos;
    a.face_colors = w.find("fc") != std::string::npos;
    a.vertex_normals = w.find("vn") != std::string::npos;
    a.face_normals = true;
    a.parameters = w.find("tx") != std::string::npos;
    a.doubles = doubles;
    return a;
}

// Every facet layout; the normals of the reference: the face ones unless
// vertex normals light it.
const FacetCase kLayouts[] = {
    {"textured, vertex normals", "tx vn fc", true, false, 0x134, {true, false, false, false, true}},
    {"textured, face normals", "tx vn", true, true, 0x124, {false, true, false, false, true}},
    {"textured, unlit", "tx", false, false, 0x164, {false, false, false, false, true}},
    {"vertex colours, vertex normals", "vc vn", true, false, 0x31, {true, false, true, false, false}},
    {"vertex colours, face normals", "vc", true, false, 0x21, {false, true, true, false, false}, false},
    {"vertex colours, unlit", "vc fc", false, false, 0x61, {false, false, true, false, false}},
    {"face colours, vertex normals", "fc vn", true, false, 0x32, {true, false, false, true, false}},
    {"face colours, face normals", "fc vn", true, true, 0x22, {false, true, false, true, false}},
    {"face colours, unlit", "fc", false, false, 0x62, {false, false, false, true, false}},
    {"vertex normals", "vn", true, false, 0x34, {true, false, false, false, false}},
    {"face normals", "", true, false, 0x24, {false, true, false, false, false}},
    {"unlit", "vn", false, false, 0x64, {}},
};

class TristripFacetTest : public FacetRecorderTest {
protected:
    void SetUp() override {
        FacetRecorderTest::SetUp();
        texture_ = FourTexels();
        // With the facet-normal front face a face's front is the side its
        // facet normal points to, whatever its winding: Mesa knows no such
        // mode, so here lighting takes the normals as they are given.
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    }
    void TearDown() override {
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
        texture_->release();
        FacetRecorderTest::TearDown();
    }

    void OfferFacets(FacetRecorder& recorder, bool arrays) {
        FacetRecorderTest::OfferFacets(recorder, arrays, RecordDrawFacetElements);
    }

    // Draws through the action (twice when compiling: the second replays)
    // and compares each picture with plain GL's.
    void ExpectSameAsReference(const FacetCase& c, bool doubles, bool compile, int32_t pattern_mode = 0) {
        const std::string where = std::string(c.what) + (doubles ? " doubles" : "") + (compile ? " compiled" : "");
        Scene3D scene;
        DressScene(scene, c.lit, std::string(c.attributes).find("tx") != std::string::npos ? texture_ : nullptr);
        scene.rendition.data->mode->shading = c.flat ? 1 : 0;
        if (pattern_mode) scene.rendition.data->face->pattern = 30;
        scene.rendition.data->mode->pattern_mode = pattern_mode;
        device->use_display_lists = compile;
        HT_Tristrip strip = {MakeTestTristrip(Attributes(c.attributes, doubles))};
        for (int32_t pass = 0; pass < (compile ? 2 : 1); ++pass) {
            ClearBuffers();
            HD_OpenGL_Draw_3D_Tristrip(device, &scene.rendition, &strip);
            const std::vector<uint32_t> drawn = BackBuffer();
            ExpectShadowMatchesGL(*device, where.c_str());
            EXPECT_EQ(device->shadow.front_face, kFacetFrontFace) << where;
            EXPECT_FALSE(GLExtensions().facet_normal_array_on) << where;
            EXPECT_FALSE(GLExtensions().facet_color_array_on) << where;
            const StripCache* cache = dynamic_cast<const StripCache*>(strip.data->cached_data());
            ASSERT_NE(cache, nullptr) << where;
            EXPECT_EQ(cache->layout_tag, compile ? c.tag : 0u) << where;
            ClearBuffers();
            if (pattern_mode & 1) {
                glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
                glDisable(GL_LIGHTING);
                glDisable(GL_TEXTURE_2D);
                const HT_RGB32 k = scene.rendition.data->color->contrast;
                glColor4ub(k.r, k.g, k.b, k.a);
                DrawReferenceFaces(*strip.data, {});
                glPopAttrib();
            }
            if (pattern_mode) glEnable(GL_POLYGON_STIPPLE);
            const HT_RGB32 k = scene.rendition.data->color->drawing;
            if (!c.lit) glColor4ub(k.r, k.g, k.b, k.a);
            DrawReferenceFaces(*strip.data, c.reference);
            glDisable(GL_POLYGON_STIPPLE);
            const std::vector<uint32_t> reference = BackBuffer();
            EXPECT_GT(LitPixels(drawn), pattern_mode ? 200 : 1000) << where;
            if (!GLExtensions().facet_arrays && !c.plain_gl_immediate) continue;
            EXPECT_TRUE(drawn == reference) << where << " pass " << pass << Difference(drawn, reference);
        }
        strip.data->release();
    }

    HT_Texture_Data* texture_ = nullptr;
};

// The faces of the test strip, one a vertex of each strip: strip 0 (0 to
// 4) completes faces 0 to 2, strip 1 (5 to 8) faces 3 and 4.
const std::vector<int32_t> kSecondStripFaces = {0, 0, 3, 4}, kFirstStripFaces = {0, 0, 0, 1, 2};

TEST_F(TristripFacetTest, FacetArraysCarryTheFaceNormalsAndColoursOfEveryLayout) {
    for (const FacetCase& c : kLayouts) {
        for (bool compile : {false, true}) {
            FacetRecorder recorder;
            OfferFacets(recorder, true);
            ExpectSameAsReference(c, !compile, compile);
            // The strips last first, each vertex with the face it completes.
            ASSERT_GE(recorder.elements.size(), 2u) << c.what;
            EXPECT_EQ(recorder.elements[0].vertices, (std::vector<uint32_t>{5, 6, 7, 8})) << c.what;
            EXPECT_EQ(recorder.elements[1].vertices, (std::vector<uint32_t>{0, 1, 2, 3, 4})) << c.what;
            EXPECT_EQ(std::vector<int32_t>(recorder.elements[0].facets.begin() + 2, recorder.elements[0].facets.end()),
                      (std::vector<int32_t>{3, 4}))
                << c.what;
            EXPECT_EQ(std::vector<int32_t>(recorder.elements[1].facets.begin() + 2, recorder.elements[1].facets.end()),
                      (std::vector<int32_t>{0, 1, 2}))
                << c.what;
            const bool face_colors = (c.tag & 0x10F) == 0x2;
            EXPECT_EQ(recorder.elements[0].facet_colors, face_colors) << c.what;
            EXPECT_TRUE(recorder.facet_normals.empty()) << c.what;
        }
    }
    // The pointers handed over: the face normals as the framework holds
    // them, the face colours as 4 floats.
    FacetRecorder recorder;
    OfferFacets(recorder, true);
    Scene3D scene;
    DressScene(scene, true, nullptr);
    HT_Tristrip strip = {MakeTestTristrip(Attributes("fc", false))};
    HD_OpenGL_Draw_3D_Tristrip(device, &scene.rendition, &strip);
    const StripCache* cache = dynamic_cast<const StripCache*>(strip.data->cached_data());
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(recorder.normal_pointer, strip.data->face_normals.data());
    EXPECT_EQ(recorder.color_pointer, cache->segment_rgba.data());
    EXPECT_EQ(recorder.color_size, 4);
    strip.data->release();
}

TEST_F(TristripFacetTest, WithoutFacetArraysEachFaceGetsItsFacetNormalInTurn) {
    std::vector<float> once;
    HT_Tristrip_Data* probe = MakeTestTristrip(Attributes("", false));
    for (const HT_Vector& n : probe->face_normals) once.insert(once.end(), {n.x, n.y, n.z});
    probe->release();
    std::vector<float> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    for (const FacetCase& c : kLayouts) {
        for (bool doubles : {false, true}) {
            FacetRecorder recorder;
            OfferFacets(recorder, false);
            ExpectSameAsReference(c, doubles, false);
            EXPECT_EQ(recorder.facet_normals, once) << c.what;
            EXPECT_TRUE(recorder.elements.empty()) << c.what;
        }
    }
    // The contrast pass under a pattern sends them too.
    FacetRecorder recorder;
    OfferFacets(recorder, false);
    ExpectSameAsReference(kLayouts[10], false, false, 1);
    EXPECT_EQ(recorder.facet_normals, twice);
}

TEST_F(TristripFacetTest, PatternsDrawOverTheContrastColourThroughFacetArrays) {
    for (const FacetCase& c : {kLayouts[7], kLayouts[8], kLayouts[10]}) {
        for (int32_t pattern_mode : {0, 1, 3}) {
            FacetRecorder recorder;
            OfferFacets(recorder, true);
            ExpectSameAsReference(c, false, false, pattern_mode);
            // The contrast pass draws the strips as well.
            EXPECT_EQ(recorder.elements.size(), (pattern_mode & 1) ? 4u : 2u) << c.what;
        }
    }
}

TEST_F(TristripFacetTest, OnlyStripsWithFaceNormalsTakeTheFacetPath) {
    FacetRecorder recorder;
    OfferFacets(recorder, true);
    Scene3D scene;
    DressScene(scene, true, nullptr);
    device->use_display_lists = true;
    TristripAttributes vertex_normals_only;
    vertex_normals_only.vertex_normals = true;
    vertex_normals_only.doubles = true;
    HT_Tristrip plain = {MakeTestTristrip(vertex_normals_only)};
    HD_OpenGL_Draw_3D_Tristrip(device, &scene.rendition, &plain);
    EXPECT_TRUE(recorder.elements.empty());
    EXPECT_NE(device->shadow.front_face, kFacetFrontFace);
    EXPECT_EQ(dynamic_cast<const StripCache*>(plain.data->cached_data())->layout_tag, 0x14u);

    HT_Tristrip faceted = {MakeTestTristrip(Attributes("vn", true))};
    HD_OpenGL_Draw_3D_Tristrip(device, &scene.rendition, &faceted);
    EXPECT_EQ(recorder.elements.size(), 2u);
    EXPECT_EQ(device->shadow.front_face, kFacetFrontFace);
    EXPECT_EQ(dynamic_cast<const StripCache*>(faceted.data->cached_data())->layout_tag, 0x34u);
    plain.data->release();
    faceted.data->release();
}

TEST_F(TristripFacetTest, ASingleStripIsDrawnAtOnceEvenWhenCulled) {
    FacetRecorder recorder;
    OfferFacets(recorder, true);
    Scene3D scene;
    DressScene(scene, true, nullptr);
    scene.rendition.data->mode->cull_back_faces = true;
    TristripAttributes a = Attributes("", false);
    a.listed = false;
    HT_Tristrip strip = {MakeTestTristrip(a)};
    HD_OpenGL_Draw_3D_Tristrip(device, &scene.rendition, &strip);
    EXPECT_TRUE(recorder.elements.empty());
    EXPECT_EQ(recorder.normal_pointer, strip.data->face_normals.data());
    EXPECT_TRUE(device->shadow.cull_face);
    const StripCache* cache = dynamic_cast<const StripCache*>(strip.data->cached_data());
    ASSERT_NE(cache, nullptr);
    EXPECT_FALSE(cache->HasIndexLists(kTristripLists));
    strip.data->release();
}

}  // namespace
