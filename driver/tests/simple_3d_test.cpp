// The simpler 3D actions on a real window: polygons, polytriangles and
// polymarkers in one colour with face patterns, polylines merged by the
// batcher or drawn at once, markerstrips cached in a display list, and
// what they hand to the framework instead.
#include <gtest/gtest.h>

#include <vector>

#include "device_fixture.h"
#include "hd_standard_draw.h"
#include "linestrip_action.h"
#include "primitive_batch.h"
#include "simple_3d_actions.h"
#include "strip_cache.h"

namespace {

using Simple3DTest = DeviceOnWindow;

// Convex and counter-clockwise in x, y at z = 0; cases that need fewer points take them from the
// front.
const std::vector<HT_Point> kFan = {{-0.8f, -0.8f, 0}, {0.7f, -0.6f, 0}, {0.5f, 0.7f, 0}, {-0.6f, 0.5f, 0}};

// Fills either the float or the double array, never both. The caller releases the record.
HT_Point_Set_Data* PointSet(const std::vector<HT_Point>& points, bool doubles) {
    HT_Point_Set_Data* d = new HT_Point_Set_Data();
    if (doubles) {
        for (const HT_Point& p : points) d->double_points.insert(d->double_points.end(), {p.x, p.y, p.z});
    } else {
        d->points = points;
    }
    return d;
}

// The points drawn by plain GL in the drawing colour, under the state the
// action left.
void DrawPlain(GLenum mode, const std::vector<HT_Point>& points, HT_RGB32 color) {
    // These calls go past the device's shadow, so its idea of GL's colour is stale afterwards; a
    // test that draws on with the device zeroes shadow.color so that the old value is not relied
    // on.
    glColor4ub(color.r, color.g, color.b, color.a);
    glBegin(mode);
    for (const HT_Point& p : points) glVertex3f(p.x, p.y, p.z);
    glEnd();
}

// The picture of each action must match, pixel for pixel, the same points sent through plain GL.
// The reference comes second because it relies on the state the action left, and the shadow is
// checked in between, before DrawPlain changes GL's colour.
TEST_F(Simple3DTest, FacesAndMarkersDrawInTheDrawingColourWherePlainGLDoes) {
    using Action =
        void (*)(const HT_Renderer_Data*, const HT_Rendition*, const HT_Primitive_Handle<HT_Point_Set_Data>*);
    struct Case {
        const char* what;
        Action action;
        GLenum mode;
        bool doubles;
    };
    const Case cases[] = {
        {"polygon", &HD_OpenGL_Draw_3D_Polygon, GL_POLYGON, false},
        {"polygon of doubles", &HD_OpenGL_Draw_3D_Polygon, GL_POLYGON, true},
        {"polytriangle", &HD_OpenGL_Draw_3D_Polytriangle, GL_TRIANGLE_STRIP, false},
        {"polymarker", &HD_OpenGL_Draw_3D_Polymarker, GL_POINTS, true},
        {"polyline", &HD_OpenGL_Draw_3D_Polyline, GL_LINE_STRIP, false},
        {"polyline of doubles", &HD_OpenGL_Draw_3D_Polyline, GL_LINE_STRIP, true},
    };
    for (const Case& c : cases) {
        Scene3D scene;
        HT_Primitive_Handle<HT_Point_Set_Data> handle = {PointSet(kFan, c.doubles)};
        ClearBuffers();
        c.action(device, &scene.rendition, &handle);
        // A float polyline only joins a batch; without the flush it would be missing from the
        // picture read next.
        device->flush_batches();
        const std::vector<uint32_t> drawn = BackBuffer();
        ExpectShadowMatchesGL(*device, c.what);
        ClearBuffers();
        DrawPlain(c.mode, kFan, scene.rendition.data->color->drawing);
        const std::vector<uint32_t> reference = BackBuffer();
        // Two empty pictures would also be equal, so a least number of lit pixels is asked for:
        // one for each of the four markers, 40 for lines and faces.
        EXPECT_GE(LitPixels(drawn), c.mode == GL_POINTS ? 4 : 40) << c.what;
        EXPECT_TRUE(drawn == reference) << c.what << Difference(drawn, reference);
        device->shadow.color = {0, 0, 0, 0};  // the reference changed GL's colour
        handle.data->release();
    }
}

// Counts the pixels of both colours instead of comparing with a reference picture: the pattern
// shows in the drawing colour, the contrast colour fills what it leaves, and no third colour may
// appear.
TEST_F(Simple3DTest, PatternedFacesShowTheContrastColourBehindInModeOne) {
    Scene3D scene;
    scene.rendition.data->face->pattern = 20;
    scene.rendition.data->mode->pattern_mode = 1;
    HT_Polygon polygon = {PointSet(kFan, false)};
    ClearBuffers();
    HD_OpenGL_Draw_3D_Polygon(device, &scene.rendition, &polygon);
    const std::vector<uint32_t> drawn = BackBuffer();
    const HT_RGB32 fg = scene.rendition.data->color->drawing, bg = scene.rendition.data->color->contrast;
    // Packs the colour as the back buffer is read, red in the low byte: 40, 220, 90 becomes
    // 0xFF5ADC28.
    const uint32_t fg_pixel = 0xFF000000u | fg.b << 16 | fg.g << 8 | fg.r;
    const uint32_t bg_pixel = 0xFF000000u | bg.b << 16 | bg.g << 8 | bg.r;
    int32_t foreground = 0, background = 0, other = 0;
    for (uint32_t p : drawn) {
        if ((p & 0xFFFFFF) == 0) continue;
        foreground += p == fg_pixel;
        background += p == bg_pixel;
        other += p != fg_pixel && p != bg_pixel;
    }
    EXPECT_GT(foreground, 100);
    EXPECT_GT(background, 100);
    EXPECT_EQ(other, 0);
    // The shadow must end on the face's own pattern even though the contrast colour was drawn as
    // well.
    EXPECT_EQ(device->shadow.polygon_stipple, 20);
    polygon.data->release();
}

// Primitives with too few points are dropped with no framework call; a pattern, symbol or line
// style the driver does not handle is passed on exactly once. Either way the window stays empty,
// as the counted framework calls put no pixels in it here.
TEST_F(Simple3DTest, WhatTheDriverDoesNotDrawGoesToTheFramework) {
    struct Case {
        const char* what;
        int32_t points;
        int32_t pattern;
        int32_t symbol;
        int32_t style;
        HD_Standard_Kind kind;
        int64_t standard_calls;
    };
    const Case cases[] = {
        {"polygon of 2 points", 2, 64, 0, 0, HD_KIND_3D_Polygon, 0},
        {"polygon with pattern 73", 4, 73, 0, 0, HD_KIND_3D_Polygon, 1},
        {"polytriangle of 1 point", 1, 64, 0, 0, HD_KIND_3D_Polytriangle, 0},
        {"polytriangle with pattern 73", 3, 73, 0, 0, HD_KIND_3D_Polytriangle, 1},
        {"polymarker with a symbol", 3, 64, 1, 0, HD_KIND_3D_Polymarker, 1},
        {"polyline of style 4", 3, 64, 0, 4, HD_KIND_3D_Polyline, 1},
        {"markerstrip with a symbol", 3, 64, 1, 0, HD_KIND_3D_Markerstrip, 1},
    };
    for (const Case& c : cases) {
        Scene3D scene;
        // Pattern 64 and style 0 are values the driver draws itself, as the stereo test shows, so
        // each row strays only in what its name tells.
        scene.rendition.data->face->pattern = c.pattern;
        scene.rendition.data->marker->symbol = c.symbol;
        scene.rendition.data->line->style = c.style;
        HD_Standard_Draw_Reset_Counts();
        ClearBuffers();
        if (c.kind == HD_KIND_3D_Markerstrip) {
            HT_Markerstrip strip = {new HT_Vertex_Set_Data()};
            strip.data->points.assign(kFan.begin(), kFan.begin() + c.points);
            HD_OpenGL_Draw_3D_Markerstrip(device, &scene.rendition, &strip);
            strip.data->release();
        } else {
            HT_Polygon handle = {PointSet({kFan.begin(), kFan.begin() + c.points}, false)};
            if (c.kind == HD_KIND_3D_Polygon) HD_OpenGL_Draw_3D_Polygon(device, &scene.rendition, &handle);
            if (c.kind == HD_KIND_3D_Polytriangle) HD_OpenGL_Draw_3D_Polytriangle(device, &scene.rendition, &handle);
            if (c.kind == HD_KIND_3D_Polymarker) HD_OpenGL_Draw_3D_Polymarker(device, &scene.rendition, &handle);
            if (c.kind == HD_KIND_3D_Polyline) HD_OpenGL_Draw_3D_Polyline(device, &scene.rendition, &handle);
            handle.data->release();
        }
        // Draws any line wrongly left in a batch, so that it would show in the pixel count below.
        device->flush_batches();
        EXPECT_EQ(HD_Standard_Draw_Count(c.kind).calls, c.standard_calls) << c.what;
        EXPECT_EQ(LitPixels(BackBuffer()), 0) << c.what;
    }
}

// Checks both halves of batching: float polylines with the same state gather without touching the
// window, and a line in another colour forces them out before it is drawn itself.
TEST_F(Simple3DTest, SolidPolylinesWaitInOneBatchUntilTheStateChanges) {
    Scene3D scene;
    std::vector<HT_Polyline> lines;
    for (int32_t i = 0; i < 3; ++i) {
        const float y = -0.6f + 0.5f * static_cast<float>(i);
        lines.push_back({PointSet({{-0.9f, y, 0}, {0.0f, y + 0.2f, 0}, {0.9f, y, 0}}, false)});
    }
    ClearBuffers();
    for (HT_Polyline& line : lines) HD_OpenGL_Draw_3D_Polyline(device, &scene.rendition, &line);
    ASSERT_NE(device->line_batch, nullptr);
    EXPECT_EQ(device->line_batch->member_count(), 3);
    EXPECT_EQ(LitPixels(BackBuffer()), 0);

    // Another colour draws the pending batch first.
    Scene3D red;
    red.rendition.data->color->drawing = {255, 0, 0, 255};
    HT_Polyline last = {PointSet({{-0.9f, 0.9f, 0}, {0.9f, 0.9f, 0}}, true)};
    HD_OpenGL_Draw_3D_Polyline(device, &red.rendition, &last);
    // Double-precision points are drawn at once, not queued.
    EXPECT_EQ(device->line_batch, nullptr);
    const std::vector<uint32_t> drawn = BackBuffer();
    ClearBuffers();
    // The literal is the drawing colour of a fresh Scene3D, and the order is the one the driver
    // must keep: batch first, red line last. The lines' records are read again here, so they are
    // released only after this.
    for (const HT_Polyline& line : lines) DrawPlain(GL_LINE_STRIP, line.data->points, {40, 220, 90, 255});
    DrawPlain(GL_LINE_STRIP, {{-0.9f, 0.9f, 0}, {0.9f, 0.9f, 0}}, {255, 0, 0, 255});
    const std::vector<uint32_t> reference = BackBuffer();
    EXPECT_GT(LitPixels(drawn), 100);
    EXPECT_TRUE(drawn == reference) << Difference(drawn, reference);
    device->shadow.color = {0, 0, 0, 0};
    for (HT_Polyline& line : lines) line.data->release();
    last.data->release();
}

// Each strip is drawn twice with display lists on, and the second pass must show what the first
// did, now that the cache exists. Texture coordinates make the driver leave the strip to the
// framework, which shows as tag 0 and one call a pass.
TEST_F(Simple3DTest, MarkerstripsCompileOnceAndReplay) {
    struct Case {
        const char* what;
        bool colors;
        bool normals;
        bool lit;
        bool parameters;
        uint32_t tag;
    };
    const Case cases[] = {
        {"plain", false, false, false, false, 0x44},
        {"coloured", true, false, false, false, 0x41},
        {"lit", false, true, true, false, 0x14},
        {"coloured and lit", true, true, true, false, 0x11},
        {"with texture coordinates", false, false, false, true, 0},
    };
    for (const Case& c : cases) {
        Scene3D scene;
        scene.Light(c.lit);
        device->use_display_lists = true;
        HT_Markerstrip strip = {new HT_Vertex_Set_Data()};
        HT_Vertex_Set_Data& d = *strip.data;
        d.points = kFan;
        if (c.colors) d.vertex_colors.assign(kFan.size(), {255, 255, 255, 255});
        if (c.normals) d.vertex_normals.assign(kFan.size(), {0, 0, -1});
        if (c.parameters) d.vertex_parameters.assign(kFan.size() * 2, 0.0f);
        // ~3 closes the run and still names point 3, so all four points are in one run.
        d.connectivity = {0, 1, 2, ~3};
        HD_Standard_Draw_Reset_Counts();
        for (int32_t pass = 0; pass < 2; ++pass) {
            ClearBuffers();
            HD_OpenGL_Draw_3D_Markerstrip(device, &scene.rendition, &strip);
            // Both sides are booleans: markers must show exactly when there are no texture
            // coordinates.
            EXPECT_EQ(LitPixels(BackBuffer()) >= 4, !c.parameters) << c.what << " pass " << pass;
        }
        const StripCache* cache = dynamic_cast<const StripCache*>(d.cached_data());
        ASSERT_NE(cache, nullptr) << c.what;
        EXPECT_EQ(cache->layout_tag, c.tag) << c.what;
        EXPECT_EQ(HD_Standard_Draw_Count(HD_KIND_3D_Markerstrip).calls, c.parameters ? 2 : 0) << c.what;
        // Colours sent with the vertices change GL's current colour, so the shadow must hold zero
        // and not the colour it knew before.
        if (c.colors) {
            EXPECT_TRUE(IsZeroColor(device->shadow.color)) << c.what;
        }
        strip.data->release();
    }
}

// A stereo primitive is drawn once for each eye and ends on the other eye than it began with, so
// the current eye is read anew before each draw. What the driver draws itself makes no framework
// call, what it hands over makes two.
TEST_F(Simple3DTest, StereoDrawsBothEyesAndHandsTheFrameworkEachEye) {
    // The window's pixel format has no right buffer: what is drawn for the
    // right eye is lost, the left eye's shows in the back buffer.
    device->stereo_available = true;
    device->use_display_lists = false;
    Scene3D scene;
    scene.rendition.data->mode->flags = HT_MODE_STEREO;
    struct Case {
        const char* what;
        int32_t pattern;
        int32_t style;
        bool markers;
        HD_Standard_Kind kind;
        int64_t standard_calls;
    };
    const Case cases[] = {
        {"polygon", 64, 0, false, HD_KIND_3D_Polygon, 0},
        {"polygon with pattern 73", 73, 0, false, HD_KIND_3D_Polygon, 2},
        {"markerstrip", 64, 0, true, HD_KIND_3D_Markerstrip, 0},
    };
    for (const Case& c : cases) {
        scene.rendition.data->face->pattern = c.pattern;
        const bool left = device->current_eye_left;
        HD_Standard_Draw_Reset_Counts();
        if (c.markers) {
            HT_Markerstrip strip = {new HT_Vertex_Set_Data()};
            strip.data->points = kFan;
            HD_OpenGL_Draw_3D_Markerstrip(device, &scene.rendition, &strip);
            // Compiled although display lists are off: the other eye replays it.
            const StripCache* cache = dynamic_cast<const StripCache*>(strip.data->cached_data());
            // The null test comes first so that a missing cache fails the check instead of
            // crashing.
            EXPECT_TRUE(cache && cache->layout_tag == 0x44u) << c.what;
            strip.data->release();
        } else {
            HT_Polygon polygon = {PointSet(kFan, false)};
            HD_OpenGL_Draw_3D_Polygon(device, &scene.rendition, &polygon);
            polygon.data->release();
        }
        EXPECT_EQ(HD_Standard_Draw_Count(c.kind).calls, c.standard_calls) << c.what;
        EXPECT_NE(device->current_eye_left, left) << c.what;
        EXPECT_FALSE(device->stereo_in_progress) << c.what;
        // An eye's own buffer is still selected; the next primitive without stereo has to choose
        // the back buffer again.
        EXPECT_FALSE(device->shadow.draw_buffer_back) << c.what;
    }
    // Linestrips: compiled so that the other eye replays them, and handed
    // to the framework once per eye.
    scene.rendition.data->face->pattern = 64;
    for (int32_t style : {0, 4}) {
        scene.rendition.data->line->style = style;
        const bool left = device->current_eye_left;
        HD_Standard_Draw_Reset_Counts();
        HT_Linestrip strip = {new HT_Segment_Set_Data()};
        strip.data->points = kFan;
        HD_OpenGL_Draw_3D_Linestrip(device, &scene.rendition, &strip);
        const StripCache* cache = dynamic_cast<const StripCache*>(strip.data->cached_data());
        EXPECT_EQ(HD_Standard_Draw_Count(HD_KIND_3D_Linestrip).calls, style == 4 ? 2 : 0);
        // Both sides are booleans: a compiled cache must exist for style 0 and must not for style
        // 4.
        EXPECT_EQ(cache && cache->layout_tag == 0x44u, style == 0) << style;
        EXPECT_NE(device->current_eye_left, left) << style;
        EXPECT_FALSE(device->stereo_in_progress) << style;
        strip.data->release();
    }
    scene.rendition.data->line->style = 0;

    // A primitive without stereo draws into the plain back buffer again.
    scene.rendition.data->mode->flags = 0;
    scene.rendition.data->face->pattern = 64;
    HT_Polygon polygon = {PointSet(kFan, false)};
    ClearBuffers();
    HD_OpenGL_Draw_3D_Polygon(device, &scene.rendition, &polygon);
    // Stereo is still available on the device here, so it is the cleared flag in the mode record
    // alone that brings the plain back buffer back.
    EXPECT_TRUE(device->shadow.draw_buffer_back);
    EXPECT_GT(LitPixels(BackBuffer()), 100);
    polygon.data->release();
    device->stereo_available = false;
}

}  // namespace
