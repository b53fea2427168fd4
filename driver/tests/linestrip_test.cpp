// The 3D linestrip on a real window: every drawing variant (colours per
// vertex, per segment or none; vertex or segment normals, lit or unlit;
// line styles; single or double points; compiled or drawn directly) draws
// the picture that plain vertex arrays draw from the same attributes given
// per vertex, and the facet path, through a recorder standing in for the
// facet extensions' entry points, makes the calls and arrays it should.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device_fixture.h"
#include "facet_recorder.h"
#include "gl_extension_table.h"
#include "hd_standard_draw.h"
#include "ht_camera.h"
#include "ht_lighting.h"
#include "linestrip_action.h"
#include "linestrip_emitters.h"
#include "strip_cache.h"

namespace {

// Two strips, 0-1-2 and 3-4, over segments 0, 1 and 2.
const std::vector<int32_t> kTwoStrips = {0, 1, 0, ~2, 1, 3, ~4, ~2};
// The strips do not cross, so the order in which they are drawn shows in no
// pixel.
const std::vector<HT_Point> kPoints = {
    {-0.8f, -0.7f, 0}, {0.1f, 0.6f, 0}, {0.8f, -0.5f, 0}, {-0.7f, 0.9f, 0}, {0.75f, 0.85f, 0}};
const std::vector<HT_Vector> kVertexNormals = {
    {0, 0, -1}, {0.6f, 0, -0.8f}, {0, 0.6f, -0.8f}, {-0.6f, 0, -0.8f}, {0, -0.8f, -0.6f}};
const std::vector<HT_Vector> kSegmentNormals = {{0.8f, 0, -0.6f}, {0, 0, -1}, {0, 0.8f, -0.6f}};
const std::vector<HT_RGB32> kVertexColors = {
    {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}};
const std::vector<HT_RGB32> kSegmentColors = {{255, 0, 255, 255}, {0, 200, 200, 255}, {60, 160, 255, 255}};

enum Colors { kVertexColored, kSegmentColored, kPlain };
enum Normals { kNoNormals, kVertexOnly, kSegmentOnly, kBoth };

struct Variant {
    Colors colors;
    Normals normals;
    bool lit;
    bool flat;  // the mode record's shading
    int32_t style;
    bool doubles;
    bool compile;
};

std::string Describe(const Variant& v) {
    return "colours " + std::to_string(v.colors) + " normals " + std::to_string(v.normals) + " lit " +
           std::to_string(v.lit) + " flat " + std::to_string(v.flat) + " style " + std::to_string(v.style) +
           " doubles " + std::to_string(v.doubles) + " compile " + std::to_string(v.compile);
}

HT_Segment_Set_Data* MakeStrip(const Variant& v) {
    HT_Segment_Set_Data* d = new HT_Segment_Set_Data();
    if (v.doubles) {
        for (const HT_Point& p : kPoints) d->double_points.insert(d->double_points.end(), {p.x, p.y, p.z});
    } else {
        d->points = kPoints;
    }
    d->connectivity = kTwoStrips;
    if (v.normals == kVertexOnly || v.normals == kBoth) d->vertex_normals = kVertexNormals;
    if (v.normals == kSegmentOnly || v.normals == kBoth) d->segment_normals = kSegmentNormals;
    if (v.colors == kVertexColored) d->vertex_colors = kVertexColors;
    if (v.colors == kSegmentColored) d->segment_colors = kSegmentColors;
    return d;
}

HT_RGB32 Segment(const std::vector<HT_RGB32>& c, int32_t i) { return c[static_cast<size_t>(i)]; }

// The reference: each strip drawn with glDrawArrays from arrays that give
// every vertex the attributes the variant means it to have: a strip's first
// point takes its first segment's attributes, every further point those of
// the segment that ends at it, or its own vertex attributes.
void DrawReference(const Variant& v, const Scene3D& scene, bool vertex_normals) {
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    const bool lit_normals = v.lit && v.normals != kNoNormals;
    const bool colors = v.colors != kPlain;
    if (lit_normals) glEnableClientState(GL_NORMAL_ARRAY);
    if (colors) glEnableClientState(GL_COLOR_ARRAY);
    if (!colors) {
        const HT_RGB32 c = scene.rendition.data->color->drawing;
        glColor4ub(c.r, c.g, c.b, c.a);
    }
    if (v.style != 0) glEnable(GL_LINE_STIPPLE);
    const std::vector<std::vector<int32_t>> strips = {{0, 1, 2}, {3, 4}};
    const std::vector<std::vector<int32_t>> segments = {{0, 0, 1}, {2, 2}};
    for (size_t k = 0; k < strips.size(); ++k) {
        std::vector<float> p, n, c;
        for (size_t i = 0; i < strips[k].size(); ++i) {
            const int32_t vi = strips[k][i], si = segments[k][i];
            const HT_Point& q = kPoints[static_cast<size_t>(vi)];
            p.insert(p.end(), {q.x, q.y, q.z});
            const HT_Vector& nv =
                vertex_normals ? kVertexNormals[static_cast<size_t>(vi)] : kSegmentNormals[static_cast<size_t>(si)];
            n.insert(n.end(), {nv.x, nv.y, nv.z});
            const HT_RGB32 col = v.colors == kVertexColored ? Segment(kVertexColors, vi) : Segment(kSegmentColors, si);
            c.insert(c.end(), {col.r / 255.0f, col.g / 255.0f, col.b / 255.0f, col.a / 255.0f});
        }
        glVertexPointer(3, GL_FLOAT, 0, p.data());
        glNormalPointer(GL_FLOAT, 0, n.data());
        glColorPointer(4, GL_FLOAT, 0, c.data());
        glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(strips[k].size()));
    }
    if (v.style != 0) glDisable(GL_LINE_STIPPLE);
    glPopClientAttrib();
}

// Draws the elements as the extension would: each vertex from the client
// arrays, and from the facet arrays the attributes the client arrays do not
// give, those of the segment ending at it (the first point takes its
// strip's first segment's).
void SARVOK_GLAPI RecordDrawFacetElements(uint32_t mode, int32_t count, uint32_t type, const void* vertices,
                                          const void* facets) {
    EXPECT_EQ(type, static_cast<uint32_t>(GL_UNSIGNED_INT));
    const uint32_t* v = static_cast<const uint32_t*>(vertices);
    const int32_t* f = static_cast<const int32_t*>(facets);
    CurrentFacetRecorder().RecordElements(count, v, f);
    const float* normals = static_cast<const float*>(CurrentFacetRecorder().normal_pointer);
    const float* colors = static_cast<const float*>(CurrentFacetRecorder().color_pointer);
    const bool facet_colors = GLExtensions().facet_color_array_on && colors;
    const bool vertex_normals = glIsEnabled(GL_NORMAL_ARRAY) == GL_TRUE;
    const bool vertex_colors = glIsEnabled(GL_COLOR_ARRAY) == GL_TRUE;
    glBegin(mode);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t facet = f[i == 0 && count > 1 ? 1 : i];
        if (facet_colors && !vertex_colors) glColor4fv(colors + 4 * facet);
        if (!vertex_normals && normals) glNormal3fv(normals + 3 * facet);
        glArrayElement(static_cast<GLint>(v[i]));
    }
    glEnd();
}

// The solid line in the contrast colour under a styled one.
void DrawContrastReference(const Scene3D& scene) {
    const HT_RGB32 c = scene.rendition.data->color->contrast;
    glDisable(GL_LIGHTING);
    glColor4ub(c.r, c.g, c.b, c.a);
    glPushAttrib(GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    for (const std::vector<int32_t>& strip : std::vector<std::vector<int32_t>>{{0, 1, 2}, {3, 4}}) {
        std::vector<float> p;
        for (int32_t i : strip) p.insert(p.end(), {kPoints[i].x, kPoints[i].y, kPoints[i].z});
        glVertexPointer(3, GL_FLOAT, 0, p.data());
        glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(strip.size()));
    }
    glPopClientAttrib();
    glPopAttrib();
}

class LinestripTest : public FacetRecorderTest {
protected:
    void OfferFacets(FacetRecorder& recorder, bool arrays) {
        FacetRecorderTest::OfferFacets(recorder, arrays, RecordDrawFacetElements);
    }

    // Draws the variant through the action (twice when it compiles: the
    // second draw replays the list) and compares each with the reference.
    void ExpectSameAsReference(const Variant& v, int32_t pattern_mode = 0) {
        Scene3D scene;
        scene.Light(v.lit);
        scene.rendition.data->line->style = v.style;
        scene.rendition.data->mode->shading = v.flat ? 1 : 0;
        scene.rendition.data->mode->pattern_mode = pattern_mode;
        device->use_display_lists = v.compile;
        HT_Linestrip strip = {MakeStrip(v)};
        for (int32_t pass = 0; pass < (v.compile ? 2 : 1); ++pass) {
            ClearBuffers();
            HD_OpenGL_Draw_3D_Linestrip(device, &scene.rendition, &strip);
            const std::vector<uint32_t> drawn = BackBuffer();
            ExpectShadowMatchesGL(*device, Describe(v).c_str());
            ClearBuffers();
            // Vertex normals light the strip when they are used: shading
            // not flat, or no segment normals to take instead.
            const bool vertex_normals = v.normals == kVertexOnly || (v.normals == kBoth && !v.flat);
            if (pattern_mode == 1 && v.style != 0) DrawContrastReference(scene);
            DrawReference(v, scene, vertex_normals);
            const std::vector<uint32_t> reference = BackBuffer();
            EXPECT_GT(LitPixels(drawn), 40) << Describe(v) << " pass " << pass;
            EXPECT_TRUE(drawn == reference) << Describe(v) << " pass " << pass << Difference(drawn, reference);
        }
        const StripCache* cache = dynamic_cast<const StripCache*>(strip.data->cached_data());
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(cache->layout_tag != 0, v.compile) << Describe(v);
        strip.data->release();
    }
};

TEST_F(LinestripTest, EveryVariantDrawsWhatPlainArraysDraw) {
    const Variant variants[] = {
        {kPlain, kNoNormals, false, false, 0, false, false},
        {kVertexColored, kNoNormals, false, false, 0, false, true},
        {kSegmentColored, kNoNormals, false, false, 0, true, true},
        {kPlain, kVertexOnly, true, false, 0, false, true},
        {kVertexColored, kVertexOnly, true, false, 0, true, false},
        {kSegmentColored, kVertexOnly, true, false, 0, false, true},
        {kPlain, kSegmentOnly, true, false, 0, true, true},
        {kVertexColored, kSegmentOnly, true, false, 0, false, true},
        {kSegmentColored, kSegmentOnly, true, false, 0, false, false},
        {kSegmentColored, kBoth, true, true, 0, true, true},
        // Flat shading with vertex normals only: lit by them.
        {kPlain, kVertexOnly, true, true, 0, false, true},
        {kSegmentColored, kVertexOnly, true, true, 0, true, false},
        // Normals on an unlit strip are not used.
        {kVertexColored, kBoth, false, false, 0, false, true},
        // Styles: the stipple runs on along each strip.
        // (Drawn directly: Mesa replays a compiled strip as separate lines,
        // starting the stipple again at each.)
        {kPlain, kNoNormals, false, false, 3, false, false},
        {kSegmentColored, kSegmentOnly, true, false, 2, true, false},
    };
    for (const Variant& v : variants) ExpectSameAsReference(v);
}

TEST_F(LinestripTest, FacetArraysCarryTheSegmentNormalsAndColoursAndAreSwitchedOffAfter) {
    FacetRecorder recorder;
    OfferFacets(recorder, true);
    const Variant v = {kSegmentColored, kSegmentOnly, true, false, 0, false, true};
    ExpectSameAsReference(v);

    HT_Linestrip strip = {MakeStrip(v)};
    Scene3D scene;
    scene.Light(true);
    device->use_display_lists = false;
    recorder = FacetRecorder();
    HD_OpenGL_Draw_3D_Linestrip(device, &scene.rendition, &strip);
    const StripCache* cache = dynamic_cast<const StripCache*>(strip.data->cached_data());
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(recorder.normal_pointer, strip.data->segment_normals.data());
    EXPECT_EQ(recorder.color_pointer, cache->segment_rgba.data());
    EXPECT_EQ(recorder.color_size, 4);
    // The strips last first, each with the segment ending at each vertex.
    ASSERT_EQ(recorder.elements.size(), 2u);
    EXPECT_EQ(recorder.elements[0].vertices, (std::vector<uint32_t>{3, 4}));
    EXPECT_EQ(recorder.elements[0].facets[1], 2);
    EXPECT_EQ(recorder.elements[1].vertices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(recorder.elements[1].facets[1], 0);
    EXPECT_EQ(recorder.elements[1].facets[2], 1);
    EXPECT_TRUE(recorder.facet_normals.empty());
    // Nothing of the strip's facet arrays reaches the next primitive.
    EXPECT_FALSE(GLExtensions().facet_normal_array_on);
    EXPECT_FALSE(GLExtensions().facet_color_array_on);
    EXPECT_EQ(device->shadow.front_face, kFacetFrontFace);

    // An ordinary strip after it, with the projection unchanged, has the
    // ordinary front face back.
    HT_Linestrip plain = {MakeStrip({kPlain, kNoNormals, false, false, 0, false, false})};
    HD_OpenGL_Draw_3D_Linestrip(device, &scene.rendition, &plain);
    EXPECT_EQ(device->shadow.front_face, device->shadow.ordinary_front_face);
    EXPECT_NE(device->shadow.front_face, kFacetFrontFace);
    plain.data->release();
    strip.data->release();
}

TEST_F(LinestripTest, FacetEmittersGiveEachFurtherPointItsSegmentNormal) {
    std::vector<float> once;
    for (const HT_Vector& n : kSegmentNormals) once.insert(once.end(), {n.x, n.y, n.z});
    std::vector<float> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    struct Case {
        Variant v;
        int32_t pattern_mode;
        const std::vector<float>* facet_normals;
    };
    const Case cases[] = {
        {{kVertexColored, kBoth, true, false, 0, false, false}, 0, &once},
        {{kVertexColored, kSegmentOnly, true, false, 0, true, false}, 0, &once},
        {{kSegmentColored, kBoth, true, false, 0, false, false}, 0, &once},
        {{kSegmentColored, kSegmentOnly, true, true, 0, true, false}, 0, &once},
        {{kSegmentColored, kSegmentOnly, false, false, 0, false, false}, 0, &once},
        {{kPlain, kBoth, true, false, 0, true, false}, 0, &once},
        {{kPlain, kSegmentOnly, false, false, 0, false, false}, 0, &once},
        // The contrast pass under a styled line sends them too.
        {{kPlain, kSegmentOnly, false, false, 1, false, false}, 1, &twice},
    };
    for (const Case& c : cases) {
        FacetRecorder recorder;
        OfferFacets(recorder, false);
        ExpectSameAsReference(c.v, c.pattern_mode);
        EXPECT_EQ(recorder.facet_normals, *c.facet_normals) << Describe(c.v);
        EXPECT_TRUE(recorder.elements.empty()) << Describe(c.v);
    }
}

TEST_F(LinestripTest, WhatTheDriverDoesNotDrawGoesToTheFramework) {
    struct Case {
        const char* what;
        int32_t points;
        int32_t style;
        int32_t weight;
        int32_t wide_option;
        bool parameters;
        int64_t standard_calls;
    };
    const Case cases[] = {
        {"one point", 1, 0, 1, 0, false, 0},
        {"style 3", 5, 3, 1, 0, false, 0},
        {"style 4", 5, 4, 1, 0, false, 1},
        {"wide with plain ends", 5, 0, 2, 0, false, 0},
        {"wide with a join option", 5, 0, 2, 1, false, 1},
        {"thin with a join option", 5, 0, 1, 1, false, 0},
        {"texture coordinates", 5, 0, 1, 0, true, 1},
    };
    for (const Case& c : cases) {
        Scene3D scene;
        scene.rendition.data->line->style = c.style;
        scene.rendition.data->line->weight = c.weight;
        scene.rendition.data->line->wide_options[2] = c.wide_option;
        device->use_display_lists = true;
        HT_Segment_Set_Data* d = new HT_Segment_Set_Data();
        d->points.assign(kPoints.begin(), kPoints.begin() + c.points);
        if (c.parameters) d->vertex_parameters.assign(static_cast<size_t>(c.points) * 2, 0.5f);
        HT_Linestrip strip = {d};
        HD_Standard_Draw_Reset_Counts();
        ClearBuffers();
        HD_OpenGL_Draw_3D_Linestrip(device, &scene.rendition, &strip);
        EXPECT_EQ(HD_Standard_Draw_Count(HD_KIND_3D_Linestrip).calls, c.standard_calls) << c.what;
        const bool drawn = c.points >= 2 && c.standard_calls == 0;
        EXPECT_EQ(LitPixels(BackBuffer()) > 20, drawn) << c.what;
        if (drawn) {
            EXPECT_EQ(device->shadow.line_width, c.weight) << c.what;
        }
        const StripCache* cache = dynamic_cast<const StripCache*>(strip.data->cached_data());
        if (c.parameters) {
            EXPECT_TRUE(cache && cache->layout_tag == 0) << c.what;
        }
        strip.data->release();
    }
}

TEST_F(LinestripTest, ChangedGeometryIsCompiledAfreshAndASecondDrawOnlyReplays) {
    Scene3D scene;
    device->use_display_lists = true;
    HT_Linestrip strip = {MakeStrip({kVertexColored, kNoNormals, false, false, 0, false, true})};
    HD_OpenGL_Draw_3D_Linestrip(device, &scene.rendition, &strip);
    const StripCache* first = dynamic_cast<const StripCache*>(strip.data->cached_data());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->layout_tag, 0x41u);
    HD_OpenGL_Draw_3D_Linestrip(device, &scene.rendition, &strip);
    EXPECT_EQ(strip.data->cached_data(), first);
    // A strip drawn with vertex colours leaves GL's colour unknown.
    EXPECT_TRUE(IsZeroColor(device->shadow.color));

    // New content, new id: a new cache, compiled for the new variant.
    HT_Make_Writable(strip.data)->vertex_colors.clear();
    ClearBuffers();
    HD_OpenGL_Draw_3D_Linestrip(device, &scene.rendition, &strip);
    const StripCache* second = dynamic_cast<const StripCache*>(strip.data->cached_data());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->layout_tag, 0x44u);
    EXPECT_GT(LitPixels(BackBuffer()), 40);
    strip.data->release();
}

TEST_F(LinestripTest, LayoutTagsFollowColoursNormalsAndLighting) {
    struct Case {
        LinestripTraits traits;
        uint32_t tag;
        uint32_t shade;
    };
    const Case cases[] = {
        {{true, false, true, true, true, false, false}, 0x11, GL_SMOOTH},
        {{true, true, false, true, true, false, false}, 0x21, GL_SMOOTH},
        {{false, true, true, false, true, false, false}, 0x12, GL_SMOOTH},
        {{false, true, false, true, true, false, false}, 0x22, GL_FLAT},
        {{false, true, true, true, false, false, false}, 0x42, GL_FLAT},
        {{false, false, true, true, true, true, false}, 0x24, GL_FLAT},
        {{false, false, true, false, true, true, false}, 0x14, GL_SMOOTH},
        {{false, false, false, false, false, false, false}, 0x44, GL_FLAT},
        {{true, false, true, true, true, false, true}, 0x31, GL_SMOOTH},
        {{false, true, true, true, true, true, true}, 0x22, GL_FLAT},
        {{false, true, false, true, false, false, true}, 0x62, GL_FLAT},
        {{false, false, true, true, true, false, true}, 0x34, GL_SMOOTH},
        {{false, false, false, true, false, false, true}, 0x64, GL_FLAT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinestripLayoutTag(c.traits), c.tag) << std::hex << c.tag;
        EXPECT_EQ(LinestripShadeModel(c.tag), c.shade) << std::hex << c.tag;
    }
}

}  // namespace
