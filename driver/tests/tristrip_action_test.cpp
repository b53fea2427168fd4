// The 3D tristrip action on a real window: each way of drawing it chooses
// by texture, colours, normals, lighting and shading draws what plain GL
// draws of the same faces; what it does not draw goes to the framework;
// lit strips of one colour join one pending triangle batch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device_fixture.h"
#include "gl_extension_table.h"
#include "hd_standard_draw.h"
#include "primitive_batch.h"
#include "strip_cache.h"
#include "tristrip_action.h"
#include "tristrip_fixture.h"
#include "tristrip_test_support.h"

namespace {

// One row per way of drawing: what the strip carries, how the scene is lit and shaded, and which
// attributes plain GL must use to get the same picture. The tag is looked for in the strip's cache
// only when display lists are on; uncompiled drawing must leave it at 0.
struct WayCase {
    const char* what;
    TristripAttributes attributes;
    bool lit;
    bool flat;
    uint32_t tag;  // of the layout that draws it; 0: the batch path
    ReferenceFaces reference;
};

// Turns a word list such as "vn fc" into flags by substring search, so the order of the words is
// free and an unknown word is silently ignored. Without listed the strip comes with no
// connectivity, a natural strip; doubles gives it double-precision points, which keeps it off the
// batch path.
TristripAttributes With(const char* which, bool doubles = false, bool listed = true) {
    TristripAttributes a;
    const std::string w = which;
    a.vertex_colors = w.find("vc") != std::string::npos;
    a.face_colors = w.find("fc") != std::string::npos;
    a.vertex_normals = w.find("vn") != std::string::npos;
    a.face_normals = w.find("fn") != std::string::npos;
    a.parameters = w.find("tx") != std::string::npos;
    a.doubles = doubles;
    a.listed = listed;
    return a;
}

std::string Describe(const WayCase& c, bool compile, int32_t pattern_mode) {
    return std::string(c.what) + (compile ? " compiled" : "") + " pattern mode " + std::to_string(pattern_mode);
}

class TristripActionTest : public DeviceOnWindow {
protected:
    // The base class comes first because it makes the window and device the tests draw with. The
    // extension table is global and is changed here, so a copy is kept; with facet_normal off, the
    // face normal rows run the same way whatever the machine offers.
    void SetUp() override {
        DeviceOnWindow::SetUp();
        saved_extensions_ = GLExtensions();
        GLExtensions().facet_normal = false;
        // Modulated, so that the lighting and the material show through.
        texture_ = FourTexels();
        texture_->modulate = true;
    }
    // The texture goes while the device still exists, since releasing it may delete a GL texture
    // object. The base class is torn down last, the reverse of SetUp.
    void TearDown() override {
        texture_->release();
        GLExtensions() = saved_extensions_;
        DeviceOnWindow::TearDown();
    }

    // The picture of the action (its pending batch drawn) against plain
    // GL's: with a pattern, the faces in the contrast colour first where the
    // pattern mode asks for them, then through the pattern's mask.
    void ExpectSameAsReference(const WayCase& c, bool compile, int32_t pattern, int32_t pattern_mode) {
        const std::string where = Describe(c, compile, pattern_mode);
        Scene3D scene;
        DressScene(scene, c.lit, c.attributes.parameters ? texture_ : nullptr);
        scene.rendition.data->mode->shading = c.flat ? 1 : 0;
        scene.rendition.data->face->pattern = pattern;
        scene.rendition.data->mode->pattern_mode = pattern_mode;
        // With display lists on, the same strip is drawn twice: the first pass makes its cache,
        // the second must draw the same picture from what the first left there. One pass is enough
        // otherwise.
        device->use_display_lists = compile;
        HT_Tristrip strip = {MakeTestTristrip(c.attributes)};
        for (int32_t pass = 0; pass < (compile ? 2 : 1); ++pass) {
            ClearBuffers();
            HD_OpenGL_Draw_3D_Tristrip(device, &scene.rendition, &strip);
            // A batched strip has put nothing in the back buffer yet, so the flush must come
            // before the pixels are read. For the other ways there is nothing pending and it
            // changes nothing.
            device->flush_batches();
            const std::vector<uint32_t> drawn = BackBuffer();
            ExpectShadowMatchesGL(*device, where.c_str());
            EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE)) << where;
            // The colours drawn become the material of a lit strip; a
            // texture's strip ignores them.
            const bool colored = c.reference.vertex_colors || c.reference.face_colors;
            EXPECT_EQ(glIsEnabled(GL_COLOR_MATERIAL) == GL_TRUE, c.lit && colored) << where;
            const StripCache* cache = dynamic_cast<const StripCache*>(strip.data->cached_data());
            ASSERT_NE(cache, nullptr) << where;
            EXPECT_EQ(cache->layout_tag, compile ? c.tag : 0u) << where;
            // Tag 0 alone does not prove batching, as uncompiled drawing has it too. The batcher's
            // triangle list tells them apart: it must be there for the batched rows, compiled or
            // not, and absent for all others.
            EXPECT_EQ(cache->HasIndexLists(kBatchTriangleList), c.tag == 0) << where;

            // Nothing from here on turns lighting or texturing on for the reference: it relies on
            // the state the action has just left in GL. Resetting that state in between would make
            // the two pictures differ for lit and textured rows.
            ClearBuffers();
            // Bit 0 of the pattern mode asks for the contrast faces: modes 1 and 3 draw them, mode
            // 0 does not. They are plain filled faces, so light and texture are switched off
            // around them, and the pushed enable and current bits bring both back for the
            // patterned pass.
            if (pattern != kSolidStippleIndex && (pattern_mode & 1)) {
                glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
                glDisable(GL_LIGHTING);
                glDisable(GL_TEXTURE_2D);
                const HT_RGB32 k = scene.rendition.data->color->contrast;
                glColor4ub(k.r, k.g, k.b, k.a);
                DrawReferenceFaces(*strip.data, {});
                glPopAttrib();
            }
            // Only the switch is set, not the mask: the stipple bits are still those the action
            // loaded, and the action was checked above to have left the switch off.
            if (pattern != kSolidStippleIndex) glEnable(GL_POLYGON_STIPPLE);
            const HT_RGB32 k = scene.rendition.data->color->drawing;
            // Set after the contrast pass, which used another current colour. A lit strip takes
            // its colour from the material instead, and colours in the strip replace this one
            // vertex by vertex or face by face.
            if (!c.lit) glColor4ub(k.r, k.g, k.b, k.a);
            DrawReferenceFaces(*strip.data, c.reference);
            glDisable(GL_POLYGON_STIPPLE);
            const std::vector<uint32_t> reference = BackBuffer();
            // Two empty pictures would compare equal, so a minimum of lit pixels is asked for
            // first. A mask without contrast faces leaves gaps, hence the lower bound: pattern 72
            // in mode 0 needs more than 200, in mode 3 more than 1000.
            EXPECT_GT(LitPixels(drawn), pattern == kSolidStippleIndex || (pattern_mode & 1) ? 1000 : 200) << where;
            EXPECT_TRUE(drawn == reference) << where << " pass " << pass << Difference(drawn, reference);
        }
        strip.data->release();
    }

    GLExtensionState saved_extensions_;
    HT_Texture_Data* texture_ = nullptr;
};

// Reference faces: normals (vertex, face), colours (vertex, face), texture.
const ReferenceFaces kUnlit = {}, kVertexLit = {true, false, false, false, false},
                     kFaceLit = {false, true, false, false, false};

// The tags read by hex digit: the last is 1 for vertex colours, 2 for face colours, 4 for none;
// the middle one says the same of normals; 0x100 is added for a texture. So 0x114 is textured, lit
// by vertex normals, its colours ignored. Tag 0 rows are all smooth, lit by vertex normals, from
// single points, without colours or texture. The pattern test picks rows by index, so a row
// inserted in the middle shifts its choice.
const WayCase kWays[] = {
    {"plain, natural strip", With("", false, false), false, false, 0x44, kUnlit},
    {"plain", With(""), false, false, 0x44, kUnlit},
    {"vertex colours, doubles", With("vc", true), false, false, 0x41, {false, false, true, false, false}},
    {"face colours", With("fc"), false, false, 0x42, {false, false, false, true, false}},
    {"both colours: the vertex ones", With("vc fc"), false, false, 0x41, {false, false, true, false, false}},
    {"normals, no lights", With("vn fn"), false, false, 0x44, kUnlit},
    {"vertex normals: batched", With("vn"), true, false, 0, kVertexLit},
    {"vertex normals, natural strip: batched", With("vn", false, false), true, false, 0, kVertexLit},
    {"vertex normals, doubles", With("vn", true), true, false, 0x14, kVertexLit},
    {"face normals", With("fn"), true, false, 0x24, kFaceLit},
    {"both normals, smooth: the vertex ones", With("vn fn"), true, false, 0, kVertexLit},
    {"both normals, flat: the face ones", With("vn fn", true), true, true, 0x24, kFaceLit},
    {"vertex normals only, flat: lit by them", With("vn", true), true, true, 0x14, kVertexLit},
    {"vertex normals, vertex colours", With("vn vc"), true, false, 0x11, {true, false, true, false, false}},
    {"face normals, vertex colours", With("fn vc", true), true, false, 0x21, {false, true, true, false, false}},
    {"vertex normals, face colours", With("vn fc"), true, false, 0x12, {true, false, false, true, false}},
    {"face normals, face colours", With("fn fc"), true, false, 0x22, {false, true, false, true, false}},
    {"textured, colours ignored", With("tx vc fc"), false, false, 0x144, {false, false, false, false, true}},
    {"textured, vertex normals", With("tx vn vc"), true, false, 0x114, {true, false, false, false, true}},
    {"textured, face normals", With("tx fn fc", true), true, false, 0x124, {false, true, false, false, true}},
};

TEST_F(TristripActionTest, EveryWayDrawsWhatPlainTrianglesDraw) {
    for (const WayCase& c : kWays) {
        for (bool compile : {false, true}) ExpectSameAsReference(c, compile, kSolidStippleIndex, 0);
    }
}

TEST_F(TristripActionTest, PatternsDrawThroughTheirMaskOverTheContrastColour) {
    // In order: plain, face colours, the batched vertex normals, face normals, flat shading with
    // vertex normals only, and an unlit texture. That puts the mask through both the batch and the
    // direct paths.
    const WayCase cases[] = {kWays[1], kWays[3], kWays[6], kWays[9], kWays[12], kWays[17]};
    for (const WayCase& c : cases) {
        for (int32_t pattern_mode : {0, 1, 3}) ExpectSameAsReference(c, false, 72, pattern_mode);
    }
}

// Three outcomes are told apart: drawn by the driver, handed on with one standard call, or dropped
// with neither. Patterns 72 and 73 lie on either side of the limit. A cache may appear only in the
// drawn case, so a refused strip must be turned away before one is attached.
TEST_F(TristripActionTest, WhatTheDriverDoesNotDrawGoesToTheFrameworkOrNowhere) {
    struct Case {
        const char* what;
        int32_t points;
        std::vector<int32_t> list;
        int32_t pattern;
        int32_t parameters_per_vertex;
        int64_t standard_calls;
        bool drawn;
    };
    const Case cases[] = {
        {"two points", 2, {}, 64, 0, 0, false},
        {"pattern 72", 9, {}, 72, 0, 0, true},
        {"pattern 73", 9, {}, 73, 0, 1, false},
        {"a negative pattern", 9, {}, -1, 0, 1, false},
        {"texture coordinates two a vertex", 9, {}, 64, 2, 1, false},
        {"a list naming a point it does not have", 9, {0, 1, 2, 0, ~9, ~1}, 64, 0, 0, false},
        {"a list that breaks off", 9, {0, 1, 2, 0}, 64, 0, 0, false},
    };
    for (const Case& c : cases) {
        Scene3D scene;
        scene.rendition.data->face->pattern = c.pattern;
        HT_Tristrip_Data* d = MakeTestTristrip(With("", false, false));
        d->points.resize(static_cast<size_t>(c.points), {0.5f, 0.5f, 0});
        // An empty list means the natural strip. With nine points the valid vertices are 0 to 8,
        // so ~9, which closes a strip at vertex 9, is one too far; {0, 1, 2, 0} stops after a face
        // with no complemented vertex to close the strip.
        d->connectivity = c.list;
        // Two a vertex for nine points makes 18 values; zero a vertex empties the array, so the
        // strip counts as having no texture coordinates.
        d->vertex_parameters.assign(static_cast<size_t>(c.points * c.parameters_per_vertex), 0.5f);
        HT_Tristrip strip = {d};
        HD_Standard_Draw_Reset_Counts();
        ClearBuffers();
        HD_OpenGL_Draw_3D_Tristrip(device, &scene.rendition, &strip);
        EXPECT_EQ(HD_Standard_Draw_Count(HD_KIND_3D_Tristrip).calls, c.standard_calls) << c.what;
        EXPECT_EQ(LitPixels(BackBuffer()) > 100, c.drawn) << c.what;
        EXPECT_EQ(strip.data->cached_data() != nullptr, c.drawn) << c.what;
        strip.data->release();
    }
}

TEST_F(TristripActionTest, LitStripsOfOneColourJoinOnePendingBatch) {
    Scene3D scene;
    DressScene(scene, true, nullptr);
    device->use_display_lists = true;
    HT_Tristrip first = {MakeTestTristrip(With("vn"))}, second = {MakeTestTristrip(With("vn"))};
    // Halving y and moving z gives the second strip a picture of its own, so a member lost from
    // the batch would show. The points are changed before the first drawing, when no cache has
    // been made from them.
    for (HT_Point& p : second.data->points) p.y *= 0.5f, p.z = -0.5f;
    ClearBuffers();
    HD_OpenGL_Draw_3D_Tristrip(device, &scene.rendition, &first);
    ASSERT_NE(device->triangle_batch, nullptr);
    const PrimitiveBatch* batch = device->triangle_batch;
    HD_OpenGL_Draw_3D_Tristrip(device, &scene.rendition, &second);
    EXPECT_EQ(device->triangle_batch, batch);
    // Both strips must be members of the very batch the first one opened; an equal pointer with a
    // count of 1 would mean the second went elsewhere.
    EXPECT_EQ(batch->member_count(), 2);
    // Nothing is drawn yet; a strip of too few points flushes nothing.
    EXPECT_EQ(LitPixels(BackBuffer()), 0);
    HT_Tristrip two_points = {MakeTestTristrip(With("vn"))};
    // The normals shrink with the points to stay one a vertex, and the list is cleared because it
    // would name points that are gone. Too few points is then the only reason to refuse the strip.
    two_points.data->points.resize(2);
    two_points.data->vertex_normals.resize(2);
    two_points.data->connectivity.clear();
    HD_OpenGL_Draw_3D_Tristrip(device, &scene.rendition, &two_points);
    EXPECT_EQ(device->triangle_batch, batch);
    device->flush_batches();
    const std::vector<uint32_t> batched = BackBuffer();

    ClearBuffers();
    // The same order as in the batch, under the lighting the flush left on, so that the comparison
    // can be exact to the pixel.
    DrawReferenceFaces(*first.data, kVertexLit);
    DrawReferenceFaces(*second.data, kVertexLit);
    EXPECT_TRUE(batched == BackBuffer()) << Difference(batched, BackBuffer());

    // The same strip from double points is drawn at once.
    HT_Tristrip doubles = {MakeTestTristrip(With("vn", true))};
    // The batch was flushed above, so a null batch afterwards shows that this strip did not open a
    // new one.
    HD_OpenGL_Draw_3D_Tristrip(device, &scene.rendition, &doubles);
    EXPECT_EQ(device->triangle_batch, nullptr);
    for (HT_Tristrip* s : {&first, &second, &two_points, &doubles}) s->data->release();
}

// The mode only asks for culling; it takes effect when the strip has vertex or face normals to
// tell front from back. Without them it must stay off, in GL and in the shadow alike, or faces
// could vanish by winding alone.
TEST_F(TristripActionTest, CullingNeedsNormalsAndTurnsTheStripsAlongThem) {
    struct Case {
        const char* attributes;
        bool culled;
    };
    for (const Case c : {Case{"", false}, Case{"vn", true}, Case{"fn", true}}) {
        Scene3D scene;
        DressScene(scene, true, nullptr);
        scene.rendition.data->mode->cull_back_faces = true;
        scene.rendition.data->face->pattern = 20;
        scene.rendition.data->mode->pattern_mode = 1;
        // Double points and no list: the strip stays off the batch path, and index strips are
        // found in its cache only if the culled drawing had to build them.
        HT_Tristrip strip = {MakeTestTristrip(With(c.attributes, true, false))};
        HD_OpenGL_Draw_3D_Tristrip(device, &scene.rendition, &strip);
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE) == GL_TRUE, c.culled) << c.attributes;
        EXPECT_EQ(device->shadow.cull_face, c.culled) << c.attributes;
        GLint mode = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &mode);
        EXPECT_EQ(mode, GL_BACK) << c.attributes;
        // Not culled, the contrast pass draws the natural strip's points as
        // one run, with no index strips.
        const StripCache* cache = dynamic_cast<const StripCache*>(strip.data->cached_data());
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(cache->HasIndexLists(kTristripLists), c.culled) << c.attributes;
        strip.data->release();
    }
}

TEST_F(TristripActionTest, AStripWithoutAListKeepsTheCacheMadeAtItsFirstDrawing) {
    Scene3D scene;
    device->use_display_lists = true;
    HT_Tristrip strip = {MakeTestTristrip(With("vc", false, false))};
    HD_OpenGL_Draw_3D_Tristrip(device, &scene.rendition, &strip);
    const StripCache* cache = dynamic_cast<const StripCache*>(strip.data->cached_data());
    ASSERT_NE(cache, nullptr);
    // The first drawing writes a natural list into the data, and changing the data gives it a new
    // id. The cache must carry the id from after that change; with the earlier one it would look
    // stale at the next drawing and be rebuilt.
    EXPECT_EQ(cache->geometry_id, strip.data->id());
    EXPECT_FALSE(strip.data->connectivity.empty());
    // GL's colour came from the strip: the next colour is sent whatever
    // it is.
    EXPECT_TRUE(IsZeroColor(device->shadow.color));
    HD_OpenGL_Draw_3D_Tristrip(device, &scene.rendition, &strip);
    // The same pointer shows that the second drawing reused the cache. Its tag is 0x41, vertex
    // colours without normals, as in the table of ways.
    EXPECT_EQ(strip.data->cached_data(), cache);
    EXPECT_EQ(cache->layout_tag, 0x41u);
    strip.data->release();
}

// Each kind has its own array: index strips live in lists.indices, the batcher's triangles in
// indices. A kind counts as held only if it is the one recorded and its own array has entries, so
// with kTristripLists an empty lists.indices gives false even when indices holds {0, 1, 2}.
TEST_F(TristripActionTest, ACacheHoldsIndexListsOfAKindOnlyWhileTheyAreNotEmpty) {
    HT_Tristrip strip = {MakeTestTristrip(With("vn"))};
    struct Case {
        const char* what;
        int32_t kind;
        std::vector<uint32_t> strip_indices;  // the index strips'
        std::vector<uint32_t> triangles;      // the batcher's
        bool strips, batch;
    };
    const Case cases[] = {
        {"none yet", kNoLists, {}, {}, false, false},
        {"index strips", kTristripLists, {0, 1, 2}, {}, true, false},
        {"index strips emptied", kTristripLists, {}, {0, 1, 2}, false, false},
        {"the batcher's triangles", kBatchTriangleList, {0, 1, 2}, {0, 1, 2}, false, true},
        {"the batcher's triangles emptied", kBatchTriangleList, {0, 1, 2}, {}, false, false},
        {"linestrip lists", kLinestripLists, {0, 1, 2}, {0, 1, 2}, false, false},
    };
    for (const Case& c : cases) {
        // A cache on the stack, filled by hand and never attached to the strip, so the rule is
        // tested without drawing.
        StripCache cache(strip.data->id());
        cache.lists.kind = c.kind;
        cache.lists.indices = c.strip_indices;
        cache.indices = c.triangles;
        EXPECT_EQ(cache.HasIndexLists(kTristripLists), c.strips) << c.what;
        EXPECT_EQ(cache.HasIndexLists(kBatchTriangleList), c.batch) << c.what;
    }
    // As the batch path builds them.
    StripCache built(strip.data->id());
    // The real builder must set both the kind and the triangles; either one missing would make the
    // first check below fail.
    built.PrepareBatchTriangles(*device, strip);
    EXPECT_TRUE(built.HasIndexLists(kBatchTriangleList));
    EXPECT_FALSE(built.HasIndexLists(kTristripLists));
    strip.data->release();
}

}  // namespace
