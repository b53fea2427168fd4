// Pictures of the OpenGL frame checked against answers known on their own:
// a ground seen from close by against a ray test from the eye, at every
// model scale; transparent layers and the base seen from below blended over
// what lies behind them; outlines on their own edges with hidden edges
// hidden; the bounding box hidden where the model lies in front of it; and
// a lit scene whose faces turn to and from the sun shaded as the software
// renderer shades it. With HV_TEST_IMAGES set the pictures are saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "command_ids.h"
#include "frame_services_win32.h"
#include "gl_frame_win32.h"
#include "gl_test_scene.h"
#include "render_frame.h"
#include "software_scene.h"
#include "test_image.h"
#include "view_projection.h"

namespace {

constexpr int Width = 160, Height = 120;
constexpr uint32_t ToolPixel = 0xFFD00E;

struct Point {
    float x, y;
};

Point ScreenOf(const ViewDocument& document, const float p[3]) {
    MeshVertex v = {};
    SetPosition(v, p);
    ProjectVertex(v, document.camera, true);
    return {v.screenX, v.screenY};
}

// The ray from the eye through the centre of pixel (x, y).
void PixelRay(const ViewCamera& camera, int x, int y, float origin[3], float direction[3]) {
    MeshVertex m = {};
    m.screenX = float(x) + 0.5f;
    m.screenY = float(y) + 0.5f;
    UnprojectAtDepth(m, camera, camera.distance);
    float through[3];
    GetPosition(m, through);
    GetPosition(camera.eye, origin);
    for (int i = 0; i < 3; ++i) direction[i] = through[i] - origin[i];
}

// Whether the ray meets the axis-aligned box lo..hi in front of its origin.
bool RayHitsBox(const float o[3], const float d[3], const float lo[3], const float hi[3]) {
    double enter = 0.0, leave = 1e300;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        double a = (double(lo[i]) - o[i]) / d[i], b = (double(hi[i]) - o[i]) / d[i];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    return enter <= leave;
}

// Pixels of one class whose 3 x 3 neighbourhood holds only that class.
bool Interior(const std::vector<int>& classes, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            int nx = std::clamp(x + dx, 0, Width - 1), ny = std::clamp(y + dy, 0, Height - 1);
            if (classes[size_t(ny) * Width + size_t(nx)] != classes[size_t(y) * Width + size_t(x)]) return false;
        }
    }
    return true;
}

// The distance of p from the segment a-b.
float SegmentDistance(Point p, Point a, Point b) {
    float ex = b.x - a.x, ey = b.y - a.y, l = ex * ex + ey * ey;
    float t = l > 0.0f ? std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / l, 0.0f, 1.0f) : 0.0f;
    return std::hypot(p.x - a.x - t * ex, p.y - a.y - t * ey);
}

// The twelve edges of the cube -s..s, each with whether one of its two
// faces is turned to the eye.
struct CubeEdge {
    float a[3], b[3];
    bool visible;
};

std::vector<CubeEdge> CubeEdges(float s, const float eye[3], const float target[3], bool parallel) {
    float facing[6];  // face k: -X, +X, -Y, +Y, -Z, +Z
    for (int k = 0; k < 6; ++k) {
        float centre[3] = {0, 0, 0};
        centre[k / 2] = k % 2 ? s : -s;
        float toEye = 0.0f;
        for (int i = 0; i < 3; ++i) toEye += centre[i] / s * (parallel ? eye[i] - target[i] : eye[i] - centre[i]);
        facing[k] = toEye;
    }
    std::vector<CubeEdge> edges;
    for (int a = 0; a < 8; ++a) {
        for (int axis = 0; axis < 3; ++axis) {
            if (a & (1 << axis)) continue;
            int b = a | (1 << axis);
            CubeEdge e = {};
            for (int i = 0; i < 3; ++i) {
                e.a[i] = a & (1 << i) ? s : -s;
                e.b[i] = b & (1 << i) ? s : -s;
            }
            for (int other : {(axis + 1) % 3, (axis + 2) % 3}) {
                if (facing[other * 2 + ((a >> other) & 1)] > 0.0f) e.visible = true;
            }
            edges.push_back(e);
        }
    }
    return edges;
}

// Points along the middle of each hidden edge, away from every visible
// edge on the screen (where a hidden edge passes behind a visible one, the
// visible one is rightly drawn).
std::vector<Point> HiddenEdgeSamples(const ViewDocument& document, const std::vector<CubeEdge>& edges) {
    std::vector<Point> samples;
    for (const CubeEdge& e : edges) {
        if (e.visible) continue;
        for (int i = 2; i <= 8; ++i) {
            float p[3];
            for (int k = 0; k < 3; ++k) p[k] = e.a[k] + (e.b[k] - e.a[k]) * float(i) / 10.0f;
            Point q = ScreenOf(document, p);
            bool clear = true;
            for (const CubeEdge& v : edges) {
                if (v.visible && SegmentDistance(q, ScreenOf(document, v.a), ScreenOf(document, v.b)) < 3.0f)
                    clear = false;
            }
            if (clear) samples.push_back(q);
        }
    }
    return samples;
}

// A ground of 10 x 10 with a post on it, in units of the given scale, seen
// in perspective from 0.3 units above the ground: every pixel whose ray
// meets the ground or the post shows them, up to the bottom row, and every
// other pixel the background, whatever the scale.
class GroundSeenFromClose : public ::testing::TestWithParam<float> {};

TEST_P(GroundSeenFromClose, CoverageFollowsARayTest) {
    const float s = GetParam();
    GLTestWindow view(Width, Height);
    GLTestDocument scene(Width, Height);
    const float ground[4][3] = {{-5 * s, -5 * s, 0}, {5 * s, -5 * s, 0}, {5 * s, 5 * s, 0}, {-5 * s, 5 * s, 0}};
    AddQuad(scene.list, ground, 0x208020);
    const float postLo[3] = {-0.2f * s, 1.8f * s, 0}, postHi[3] = {0.2f * s, 2.2f * s, 0.8f * s};
    const uint32_t postColours[6] = {0x2020C0, 0x2020C0, 0x2020C0, 0x2020C0, 0x2020C0, 0x2020C0};
    AddBox(scene.list, postLo, postHi, postColours);
    scene.document.lightVisible = 0;
    scene.Prepare();
    const float eye[3] = {0.3f * s, -4.5f * s, 0.3f * s}, target[3] = {0, 2 * s, 0.1f * s};
    scene.Look(eye, target, 150.0f, false);
    std::vector<uint32_t> image = scene.Render();
    SaveTestImage(("gl_ground_" + std::to_string(s)).c_str(), image, Width, Height);

    const float groundLo[3] = {-5 * s, -5 * s, 0}, groundHi[3] = {5 * s, 5 * s, 0};
    std::vector<int> expected(size_t(Width) * Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            float o[3], d[3];
            PixelRay(scene.document.camera, x, y, o, d);
            expected[size_t(y) * Width + size_t(x)] =
                RayHitsBox(o, d, groundLo, groundHi) || RayHitsBox(o, d, postLo, postHi) ? 1 : 0;
        }
    }
    int checked = 0, wrong = 0, bottomRowDrawn = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            bool drawn = scene.At(image, x, y) != BackgroundPixel;
            if (y == Height - 1 && drawn) ++bottomRowDrawn;
            if (!Interior(expected, x, y)) continue;
            ++checked;
            if (drawn != (expected[size_t(y) * Width + size_t(x)] == 1)) ++wrong;
        }
    }
    EXPECT_GT(checked, Width * Height * 9 / 10);
    EXPECT_EQ(wrong, 0) << "scale " << s;
    EXPECT_EQ(bottomRowDrawn, Width) << "scale " << s;
}

INSTANTIATE_TEST_SUITE_P(Scales, GroundSeenFromClose, ::testing::Values(0.01f, 1.0f, 1000.0f),
                         [](const auto& info) { return "Scale" + std::to_string(int(info.index)); });

// The frame drawn by the render frame in a render mode, with the viewer's
// services (the box's labels left out on request).
std::vector<uint32_t> FrameInMode(ViewDocument& document, uint32_t mode, bool labels = true) {
    // The background the viewer paints before each frame.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) *document.canvas.Pixel(x, y) = BackgroundPixel;
    FrameServices services;
    InstallFrameServices(services);
    if (!labels) services.labels = nullptr;
    document.renderMode = mode;
    RenderSoftware(&document, services);
    GdiFlush();
    std::vector<uint32_t> image;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) image.push_back(*document.canvas.Pixel(x, y) & 0xFFFFFF);
    return image;
}

int Channel(uint32_t pixel, int shift) { return int(pixel >> shift & 0xFF); }

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
    return true;
}

// A half-transparent blue square over an opaque red one, whichever comes
// first in the list, and a half-transparent green one behind the blue one
// and after it: each overlap shows every square there, as the software
// renderer blends them.
TEST(GLFramePictures, TransparentLayersBlendOverTheOpaqueOnes) {
    for (bool transparentFirst : {true, false}) {
        GLTestWindow view(Width, Height);
        GLTestDocument scene(Width, Height);
        ViewDocument& d = scene.document;
        if (transparentFirst) AddSquareAt(scene.list, 0.5f, 0.0f, 1.0f, 1.0f, 0xFF0000)->opacity = 0.5f;
        AddSquareAt(scene.list, -0.5f, 0.0f, 0.0f, 1.0f, 0x0000FF);
        if (!transparentFirst) AddSquareAt(scene.list, 0.5f, 0.0f, 1.0f, 1.0f, 0xFF0000)->opacity = 0.5f;
        AddSquareAt(scene.list, 0.5f, 1.2f, 0.5f, 0.5f, 0x00FF00)->opacity = 0.5f;
        d.lightVisible = 0;
        d.light.ambiance = 0.3f;
        d.light.intensity = 0.5f;
        d.baseVisible = 0;
        d.outlines = 0;
        scene.Prepare();
        const float eye[3] = {0, 0, 10}, target[3] = {0, 0, 0};
        scene.Look(eye, target, 300.0f, true);
        std::vector<uint32_t> software = FrameInMode(d, RenderModeSolid);
        std::vector<uint32_t> gl = FrameInMode(d, RenderModeOpenGL);
        SaveTestImage(transparentFirst ? "gl_transparent_first" : "gl_transparent_last", gl, Width, Height);
        const float overlap[3] = {0, 0, 1}, alone[3] = {1.2f, 0, 1}, twoTransparent[3] = {0.8f, 0.85f, 1};
        for (const float* p : {overlap, alone, twoTransparent}) {
            Point q = ScreenOf(d, p);
            uint32_t a = scene.At(software, int(q.x), int(q.y)), b = scene.At(gl, int(q.x), int(q.y));
            EXPECT_TRUE(Near(a, b, 3)) << std::hex << a << " " << b << " first " << transparentFirst;
            EXPECT_GT(Channel(b, 0), 30);  // the blue layer's own share
        }
        Point q = ScreenOf(d, overlap);
        EXPECT_GT(Channel(scene.At(gl, int(q.x), int(q.y)), 16), 80);  // the red square behind shows
        q = ScreenOf(d, twoTransparent);
        EXPECT_GT(Channel(scene.At(gl, int(q.x), int(q.y)), 8), 40);  // the green one behind the blue one
    }
}

// The base appended for a frame, as the render frame does.
Layer* AddBase(LayerList& list) {
    Layer* base = AddSquareAt(list, 0.0f, 0.0f, -1.0f, 30.0f, 0x102030);
    base->ignoreSection = 1;
    return base;
}

// Seen from below, the base is half transparent and the scene above shows
// through it; seen from eye level (a horizontal view) it is opaque.
TEST(GLFramePictures, BaseIsBlendedSeenFromBelowAndOpaqueFromEyeLevel) {
    GLTestWindow view(Width, Height);
    GLTestDocument scene(Width, Height);
    AddSquareAt(scene.list, 0.0f, 0.0f, 0.0f, 1.0f, 0x0000FF);
    AddBase(scene.list);
    scene.document.lightVisible = 0;
    scene.document.light.ambiance = 1.0f;
    scene.document.light.intensity = 0.0f;
    scene.Prepare();
    const float target[3] = {0, 0, 0};
    const float below[3] = {0.5f, -1.0f, -6.0f};
    scene.Look(below, target, 150.0f, false);
    std::vector<uint32_t> fromBelow = scene.Render();
    SaveTestImage("gl_base_below", fromBelow, Width, Height);
    uint32_t centre = scene.At(fromBelow, Width / 2, Height / 2);
    EXPECT_TRUE(Near(centre, 0x971008, 2)) << std::hex << centre;  // half the red square, half the base

    const float level[3] = {0.0f, -6.0f, 0.0f};
    scene.Look(level, target, 150.0f, false);
    std::vector<uint32_t> fromLevel = scene.Render();
    SaveTestImage("gl_base_level", fromLevel, Width, Height);
    EXPECT_EQ(scene.At(fromLevel, Width / 2, Height - 2), 0x302010u);  // the unlit base, unblended
}

struct OutlineCase {
    float scale;
    bool parallel;
};

class OutlinesOnTheirEdges : public ::testing::TestWithParam<OutlineCase> {};

// A cube with its outlines: each visible edge is drawn where it lies, and
// no hidden edge shows through the faces in front of it, in both camera
// kinds and at every scale.
TEST_P(OutlinesOnTheirEdges, VisibleEdgesDrawnHiddenEdgesHidden) {
    const OutlineCase& c = GetParam();
    const float s = c.scale;
    GLTestWindow view(Width, Height);
    GLTestDocument scene(Width, Height);
    const float lo[3] = {-s, -s, -s}, hi[3] = {s, s, s};
    const uint32_t colours[6] = {0xC0C0C0, 0xA0E0E0, 0xE0A0E0, 0xE0E0A0, 0xB0B0F0, 0xF0B0B0};
    AddBox(scene.list, lo, hi, colours);
    ViewDocument& d = scene.document;
    d.outlines = 1;
    d.outlineStyle = CmdOutlineRealistic;
    d.lightVisible = 0;
    d.light.ambiance = 1.0f;
    d.light.intensity = 0.0f;
    scene.Prepare();
    const float eye[3] = {2.6f * s, -3.4f * s, 2.9f * s}, target[3] = {0, 0, 0};
    scene.Look(eye, target, c.parallel ? 160.0f : 110.0f, c.parallel);
    std::vector<uint32_t> image = scene.Render();
    SaveTestImage(("gl_outlines_" + std::to_string(int(std::log10(s))) + (c.parallel ? "_par" : "_per")).c_str(), image,
                  Width, Height);

    std::vector<CubeEdge> edges = CubeEdges(s, eye, target, c.parallel);
    auto blackNear = [&](Point q) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (scene.At(image, int(q.x) + dx, int(q.y) + dy) == 0) return true;
        return false;
    };
    int visibleSamples = 0, visibleBlack = 0, hiddenEdges = 0;
    for (const CubeEdge& e : edges) {
        hiddenEdges += e.visible ? 0 : 1;
        if (!e.visible) continue;
        Point qa = ScreenOf(d, e.a), qb = ScreenOf(d, e.b);
        for (int i = 3; i <= 7; ++i) {
            ++visibleSamples;
            visibleBlack +=
                blackNear({qa.x + (qb.x - qa.x) * float(i) / 10.0f, qa.y + (qb.y - qa.y) * float(i) / 10.0f});
        }
    }
    std::vector<Point> hidden = HiddenEdgeSamples(d, edges);
    int hiddenBlack = 0;
    for (Point q : hidden) hiddenBlack += blackNear(q) ? 1 : 0;
    EXPECT_EQ(hiddenEdges, 3);
    EXPECT_GT(hidden.size(), 12u);
    EXPECT_EQ(visibleBlack, visibleSamples) << "scale " << s;
    EXPECT_EQ(hiddenBlack, 0) << "scale " << s;
}

INSTANTIATE_TEST_SUITE_P(CamerasAndScales, OutlinesOnTheirEdges,
                         ::testing::Values(OutlineCase{0.01f, false}, OutlineCase{1.0f, false},
                                           OutlineCase{1000.0f, false}, OutlineCase{0.01f, true},
                                           OutlineCase{1.0f, true}, OutlineCase{1000.0f, true}));

// In the OpenGL mode the bounding box drawn over the frame is hidden where
// the model lies in front of it: the cube's own bounds, whose three back
// edges lie behind the cube.
TEST(GLFramePictures, BoundingBoxIsHiddenBehindTheModel) {
    for (bool parallel : {false, true}) {
        GLTestWindow view(Width, Height);
        GLTestDocument scene(Width, Height);
        const float lo[3] = {-1, -1, -1}, hi[3] = {1, 1, 1};
        const uint32_t colours[6] = {0x808080, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080};
        AddBox(scene.list, lo, hi, colours);
        ViewDocument& d = scene.document;
        d.boundingBoxVisible = 1;
        d.baseVisible = 0;
        d.outlines = 0;
        scene.Prepare();
        const float eye[3] = {2.6f, -3.4f, 2.9f}, target[3] = {0, 0, 0};
        scene.Look(eye, target, parallel ? 160.0f : 110.0f, parallel);
        const float bounds[6] = {-1, 1, -1, 1, -1, 1};
        std::copy(bounds, bounds + 6, d.visibleBounds);
        std::vector<uint32_t> image = FrameInMode(d, RenderModeOpenGL, false);
        SaveTestImage(parallel ? "gl_box_parallel" : "gl_box_perspective", image, Width, Height);
        // The box's hidden edges are the cube's, behind its faces.
        std::vector<Point> hidden = HiddenEdgeSamples(d, CubeEdges(1.0f, eye, target, parallel));
        EXPECT_GT(hidden.size(), 12u);
        int tool = 0;
        for (Point q : hidden) tool += scene.At(image, int(q.x), int(q.y)) == ToolPixel ? 1 : 0;
        EXPECT_EQ(tool, 0) << (parallel ? "parallel" : "perspective");
        // The box itself is drawn: its silhouette shows the tool colour.
        EXPECT_GT(std::count(image.begin(), image.end(), ToolPixel), 100);
    }
}

// Faces turned to the sun and from it, seen from their front and from
// their back, are shaded by both renderers alike: lit from either side for
// auto-oriented faces, from the front only otherwise.
TEST(GLFramePictures, LitFacesAgreeWithTheSoftwareRenderer) {
    for (uint8_t autoOriented : {uint8_t(1), uint8_t(0)}) {
        GLTestWindow view(Width, Height);
        GLTestDocument scene(Width, Height);
        ViewDocument& d = scene.document;
        // Four tilted panels in a row, the second and fourth wound the
        // other way round.
        for (int k = 0; k < 4; ++k) {
            float x = -2.4f + 1.6f * float(k), tilt = k < 2 ? 1.2f : -1.2f;
            float quad[4][3] = {
                {x - 0.6f, -0.6f, -tilt}, {x + 0.6f, -0.6f, -tilt}, {x + 0.6f, 0.6f, tilt}, {x - 0.6f, 0.6f, tilt}};
            if (k % 2) std::swap(quad[1], quad[3]);
            AddQuad(scene.list, quad, 0x40A0E0);
        }
        d.lightVisible = 1;
        d.light.azimuth = 1.2f;
        d.light.elevation = 0.9f;
        d.light.ambiance = 0.2f;
        d.light.intensity = 0.6f;
        d.light.glossiness = 0;
        d.light.UpdateDirection();
        d.autoOrientedFaces = autoOriented;
        d.shadows = 0;
        d.outlines = 0;
        d.baseVisible = 0;
        scene.Prepare();
        const float eye[3] = {0.5f, -6.0f, 3.0f}, target[3] = {0, 0, 0};
        scene.Look(eye, target, 110.0f, false);
        std::vector<uint32_t> software = FrameInMode(d, RenderModeSolid);
        std::vector<uint32_t> gl = FrameInMode(d, RenderModeOpenGL);
        SaveTestImage(autoOriented ? "gl_lit_auto" : "gl_lit_front", gl, Width, Height);
        SaveTestImage(autoOriented ? "sw_lit_auto" : "sw_lit_front", software, Width, Height);
        std::vector<int> classes(gl.size());
        for (size_t i = 0; i < gl.size(); ++i) classes[i] = software[i] == BackgroundPixel ? 0 : 1;
        int compared = 0, differing = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                if (!Interior(classes, x, y) || classes[size_t(y) * Width + size_t(x)] == 0) continue;
                ++compared;
                uint32_t a = scene.At(software, x, y), b = scene.At(gl, x, y);
                if (!Near(a, b, 4)) {
                    if (++differing <= 3) std::printf("(%d, %d): software %06x, OpenGL %06x\n", x, y, a, b);
                }
            }
        }
        EXPECT_GT(compared, 2000);
        EXPECT_EQ(differing, 0) << "autoOriented " << int(autoOriented);
    }
}

}  // namespace
