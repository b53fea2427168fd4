// The framework's own drawing of given-up 3D primitives: where a rendition
// puts points on the device, the flat colour of a face, and what the
// shell, tristrip, linestrip and text routines hand the renderer's
// device-coordinate and linestrip actions (recorded here in their place).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "hd_standard_draw.h"
#include "hd_standard_render.h"
#include "hd_standard_text.h"
#include "ht_camera.h"
#include "ht_lighting.h"
#include "ht_rendition.h"

namespace {

// Puts recorders into the renderer's face, polyline and linestrip slots, runs the standard
// routines and compares what reaches those slots. The fixture builds a new device, camera and
// rendition for each test and empties the shared call lists, which outlive it. Faces and polylines
// arrive in device coordinates, while text arrives as a linestrip still in world coordinates.
// Routines draw only while the global drawing switch is on, so the fixture turns it on and off
// again.
struct Call {
    std::vector<HT_Point> points;
    std::vector<HT_RGB32> colors;
    std::vector<int32_t> connectivity;
};
std::vector<Call> g_faces, g_lines, g_strips;

// Copies the arrays, so that a test can read them after the drawing routine has returned. There is
// one colour for each point, both arrays being count long.
void RecordFaces(const HT_Renderer_Data*, const HT_Rendition*, int32_t count, const HT_Point* points,
                 const HT_RGB32* colors, bool) {
    g_faces.push_back({{points, points + count}, {colors, colors + count}, {}});
}
void RecordLine(const HT_Renderer_Data*, const HT_Rendition*, int32_t count, const HT_Point* points) {
    g_lines.push_back({{points, points + count}, {}, {}});
}
void RecordStrip(const HT_Renderer_Data*, const HT_Rendition*, const HT_Linestrip* strip) {
    g_strips.push_back({strip->data->points, {}, strip->data->connectivity});
}

// A 64 x 64 window seen by a camera at (0, 0, -5) looking at the origin,
// its field 2 x 2, with the recorders in the renderer's slots and the
// framework's drawing on.
struct Fixture : ::testing::Test {
    HT_Device_Data* renderer = new HT_Device_Data();
    HT_Camera* camera = HT_Camera::allocate();
    HT_Rendition rendition;

    Fixture() {
        g_faces.clear(), g_lines.clear(), g_strips.clear();
        renderer->current_options().buffer_depth = 24;
        // The cast drops the recorder's type, so the compiler no longer checks it: each recorder's
        // parameters must match the action of the kind it is set for.
        auto set = [&](HD_Standard_Kind kind, auto function) {
            renderer->action_at(HD_Standard_Slot(kind))
                .set(renderer, reinterpret_cast<HT_Action_Function>(function), 0);
        };
        set(HD_KIND_DC_Colorized_Polytriangle, &RecordFaces);
        set(HD_KIND_DC_Polyline, &RecordLine);
        set(HD_KIND_3D_Linestrip, &RecordStrip);
        HT_Window_Record* w = rendition.data->window;
        w->viewport_x1 = 64, w->viewport_y1 = 64;
        rendition.set_view(camera);
        // The fields run blue, green, red, alpha, so the tests below expect r = 200, g = 100 and b
        // = 40.
        rendition.data->color->drawing = {40, 100, 200, 255};
        HD_Standard_Draw_Set_Drawing(true);
    }
    ~Fixture() override {
        // The switch is global, so leaving it on would make standard routines draw in later tests
        // that expect them only to count.
        HD_Standard_Draw_Set_Drawing(false);
        camera->release();
        renderer->release();
    }
    // Built anew on each call, so that changes a test has just made to the camera, window or
    // options are taken in.
    HT_Device_Mapping Mapping() const { return HT_Device_Mapping(*renderer, rendition); }
};

using StandardRender = Fixture;

TEST_F(StandardRender, MapsWorldPointsOntoTheViewportWithDepthFromNearToFar) {
    struct Case {
        const char* what;
        bool perspective;
        int32_t handedness;
        HT_Point point;
        bool placed;
        float x, y;
    } cases[] = {
        {"the target at the centre", false, 0, {0, 0, 0}, true, 32, 32},
        {"a field's half to the right at the right edge", false, 0, {1, 0.5f, 0}, true, 64, 48},
        {"mirrored: the same point at the left edge", false, 1, {1, 0.5f, 0}, true, 0, 48},
        {"perspective: at the target's distance as parallel", true, 0, {1, 0, 0}, true, 64, 32},
        {"perspective: twice as far, half as far out", true, 0, {1, 0, 5}, true, 48, 32},
        {"perspective: behind the eye", true, 0, {0, 0, -6}, false, 0, 0},
    };
    // Half the field is 1 and half the window 32 pixels, so x = 1 lands at 32 + 1 x 32 = 64 and y
    // = 0.5 at 32 + 0.5 x 32 = 48. In perspective the eye is 5 from the target; a point at z = 5
    // is 10 away, so its x shrinks to 1 x 5 / 10 = 0.5 and lands at 48.
    for (const Case& c : cases) {
        camera->perspective = c.perspective;
        rendition.data->window->handedness = c.handedness;
        HT_Point d = {};
        EXPECT_EQ(Mapping().device(c.point, &d), c.placed) << c.what;
        // A point behind the eye has no place on the device, so its coordinates are not compared.
        if (!c.placed) continue;
        EXPECT_NEAR(d.x, c.x, 1e-3) << c.what;
        EXPECT_NEAR(d.y, c.y, 1e-3) << c.what;
    }
    // The last case leaves perspective on; the depth checks want the parallel view again.
    camera->perspective = false;
    HT_Point near = {}, middle = {}, far = {};
    const HT_Device_Mapping m = Mapping();
    m.device({0, 0, -1}, &near), m.device({0, 0, 0}, &middle), m.device({0, 0, 1}, &far);
    // With 24 bits depth runs up to 2^24 - 1 = 16777215, and the target lies halfway.
    EXPECT_NEAR(middle.z, 16777215.0 / 2, 1);
    EXPECT_LT(near.z, middle.z);
    EXPECT_GT(far.z, middle.z);
    // A renderer that offers less depth than was asked draws with that.
    renderer->offered_options.buffer_depth = 16;
    // The largest 16-bit depth, 2^16 - 1, although the fixture asked for 24 bits.
    EXPECT_EQ(Mapping().depth_scale(), 65535.0);
}

TEST_F(StandardRender, FacesAreLitFlatFromEitherSide) {
    const HT_Vector facing = {0, 0, -1}, away = {0, 0, 1}, edge_on = {1, 0, 0};
    const HT_RGB32 drawing = rendition.data->color->drawing;
    auto same = [](HT_RGB32 a, HT_RGB32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    // Has to come before any light is added, since the lights set below change the result.
    EXPECT_TRUE(same(HD_Standard_Face_Color(rendition, edge_on), drawing)) << "no lights: the drawing colour";

    HT_Light_Set* lights = new HT_Light_Set();
    lights->lights.push_back({HT_AMBIENT_LIGHT, {0.25f, 0.25f, 0.25f}, {}, {}, 0, 0, 0});
    // The direction has length 3, yet the light adds just its 0.5 to a face square to it: the
    // length does not scale the brightness.
    lights->lights.push_back({HT_DISTANT_LIGHT, {0.5f, 0.5f, 0.5f}, {}, {0, 0, -3}, 0, 0, 0});
    rendition.data->color->set_lights(lights);
    for (const HT_Vector& n : {facing, away}) {
        const HT_RGB32 lit = HD_Standard_Face_Color(rendition, n);
        EXPECT_EQ(lit.r, 150);  // 200 x (0.25 + 0.5)
        EXPECT_EQ(lit.g, 75);
        EXPECT_EQ(lit.b, 30);
    }
    // The normal is at right angles to the distant light, which adds nothing, leaving 200 x 0.25 =
    // 50.
    EXPECT_EQ(HD_Standard_Face_Color(rendition, edge_on).r, 50) << "edge-on: the ambient light alone";
    lights->release();
}

TEST_F(StandardRender, AShellIsFannedIntoTrianglesWithoutItsHolesAndBadFaces) {
    HT_Shell_Data* data = new HT_Shell_Data();
    data->points = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 0}};
    // A quad, a hole in it, and a face naming a point the shell lacks.
    data->face_list = {4, 0, 1, 2, 3, -3, 4, 0, 1, 3, 1, 2, 9};
    HT_Shell shell = {data};
    HT_Call_Action<HD_3D_Shell_Action>(*renderer, HD_Standard_Slot(HD_KIND_3D_Shell), &rendition, &shell);
    // Both triangles arrive in a single call rather than one call each.
    ASSERT_EQ(g_faces.size(), 1u);
    const Call& call = g_faces[0];
    // The quad alone gives the fan (0, 1, 2) and (0, 2, 3). The hole and the face naming point 9
    // add nothing, so 2 x 5 = 10 points arrive.
    ASSERT_EQ(call.points.size(), 10u) << "two triangles, five points each";
    // The second triangle is the fan's (0, 2, 3): at (0, 0), (64, 64), (0, 64).
    const HT_Point* t = &call.points[5 + 1];
    const float want[3][2] = {{0, 0}, {64, 64}, {0, 64}};
    // Entries 6 to 8 are the second triangle's corners: its group of five starts at 5 and the
    // corners follow that group's first entry.
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(t[k].x, want[k][0], 1e-3) << k;
        EXPECT_NEAR(t[k].y, want[k][1], 1e-3) << k;
    }
    EXPECT_EQ(call.colors[6].r, 200);

    HD_Standard_Draw_Set_Drawing(false);
    HT_Call_Action<HD_3D_Shell_Action>(*renderer, HD_Standard_Slot(HD_KIND_3D_Shell), &rendition, &shell);
    EXPECT_EQ(g_faces.size(), 1u) << "with the drawing off the shell is only counted";
    data->release();
}

TEST_F(StandardRender, TristripsAndLinestripsFollowTheirConnectivity) {
    HT_Tristrip_Data* strip = new HT_Tristrip_Data();
    strip->points = {{-1, -1, 0}, {-1, 1, 0}, {0, -1, 0}, {0, 1, 0}, {1, -1, 0}, {1, 1, 0}};
    // Two strips: (0, 1, 2, 3), then (3, 4, 5) ending the list.
    strip->connectivity = {0, 1, 2, 0, ~3, 1, 3, 4, ~5, ~2};
    HT_Tristrip tristrip = {strip};
    HT_Call_Action<HD_3D_Tristrip_Action>(*renderer, HD_Standard_Slot(HD_KIND_3D_Tristrip), &rendition, &tristrip);
    ASSERT_EQ(g_faces.size(), 1u);
    // Four points make two triangles and three points make one; at five points each that is 15.
    EXPECT_EQ(g_faces[0].points.size(), 15u) << "three triangles";
    strip->connectivity.clear();  // natural: one strip of all six points
    HT_Call_Action<HD_3D_Tristrip_Action>(*renderer, HD_Standard_Slot(HD_KIND_3D_Tristrip), &rendition, &tristrip);
    ASSERT_EQ(g_faces.size(), 2u);
    // One strip of six points makes 6 - 2 = 4 triangles, so 20 points.
    EXPECT_EQ(g_faces[1].points.size(), 20u) << "four triangles";
    strip->release();

    // The linestrip recorder is out of the way here: the standard routine
    // itself draws, into the polyline action.
    renderer->action_at(HD_Standard_Slot(HD_KIND_3D_Linestrip))
        .set(renderer, reinterpret_cast<HT_Action_Function>(&HD_Standard_Draw_3D_Linestrip), 0);
    HT_Segment_Set_Data* lines = new HT_Segment_Set_Data();
    lines->points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}};
    // A complemented point ends its strip and a complemented segment number ends the list: 0-1 is
    // segment 0, and 2-3-4 is segments 1 and 2.
    lines->connectivity = {0, ~1, 0, 2, 3, 1, ~4, ~2};
    HT_Linestrip linestrip = {lines};
    HT_Call_Action<HD_3D_Linestrip_Action>(*renderer, HD_Standard_Slot(HD_KIND_3D_Linestrip), &rendition, &linestrip);
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_EQ(g_lines[0].points.size(), 2u);
    EXPECT_EQ(g_lines[1].points.size(), 3u);
    // Point 4 has x = 0.5, which maps to 32 + 0.5 x 32 = 48.
    EXPECT_NEAR(g_lines[1].points[2].x, 48, 1e-3);
    lines->release();
}

TEST_F(StandardRender, TextIsStrokedIntoOneLinestripOfItsGlyphsSegments) {
    // A segment is four floats, the x and y of its start and then of its end.
    EXPECT_EQ(HD_Text_Glyph('H').size(), 6u * 4);
    EXPECT_EQ(HD_Text_Glyph('h'), HD_Text_Glyph('H'));
    EXPECT_TRUE(HD_Text_Glyph(' ').empty());
    EXPECT_TRUE(HD_Text_Glyph('~').empty());
    // 'O' is the cell's outer ring: its segments join up end to end.
    const std::vector<float> o = HD_Text_Glyph('O');
    ASSERT_EQ(o.size(), 8u * 4);
    // The remainder brings segment 7 back to segment 0, so the ring is checked to close.
    for (size_t s = 0; s < 8; ++s) {
        EXPECT_EQ(o[s * 4 + 2], o[(s + 1) % 8 * 4]) << s;
        EXPECT_EQ(o[s * 4 + 3], o[(s + 1) % 8 * 4 + 1]) << s;
    }

    // The text starts at x = 10, each cell is 2 wide and the letters 3 high. The space draws
    // nothing but still takes a cell.
    HD_Standard_Draw_Text(renderer, &rendition, {10, 0, 0}, {2, 0, 0}, {0, 3, 0}, "H I");
    ASSERT_EQ(g_strips.size(), 1u);
    const Call& call = g_strips[0];
    ASSERT_EQ(call.points.size(), 24u) << "six segments of H and six of I";
    // Twelve strips of (first point, last point complemented, segment);
    // only the last segment complemented, ending the list.
    ASSERT_EQ(call.connectivity.size(), 36u);
    // Segments share no points, so segment s owns points 2s and 2s + 1: segment 1 reads 2, ~3, 1.
    for (size_t s = 0; s < 12; ++s) {
        EXPECT_EQ(call.connectivity[s * 3], int32_t(s * 2));
        EXPECT_EQ(call.connectivity[s * 3 + 1], ~int32_t(s * 2 + 1));
        EXPECT_EQ(call.connectivity[s * 3 + 2] < 0, s == 11);
    }
    float lowest = 1e9f, highest = -1e9f;
    for (size_t i = 12; i < 24; ++i) {
        lowest = std::min(lowest, call.points[i].x);
        highest = std::max(highest, call.points[i].y);
    }
    EXPECT_FLOAT_EQ(lowest, 10 + 2 * 2) << "the I in the third cell";
    EXPECT_FLOAT_EQ(highest, 3);
}

}  // namespace
