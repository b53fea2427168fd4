// The 2D and device-coordinate actions and the clears, called through the
// device's action table as the framework calls them, with the pixels read
// back and compared with what a rasteriser of the test's own gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "hd_standard_draw.h"
#include "heidi_global.h"
#include "stipple_tables.h"

namespace {

using ActionsTest = DeviceOnWindow;

// HT_RGB32 lists its bytes blue first, so kRed has its 255 in third place and kBlue in first.
constexpr HT_RGB32 kBlack = {0, 0, 0, 255};
constexpr HT_RGB32 kRed = {0, 0, 255, 255};
constexpr HT_RGB32 kGreen = {0, 255, 0, 255};
constexpr HT_RGB32 kBlue = {255, 0, 0, 255};
constexpr HT_RGB32 kWhite = {255, 255, 255, 255};

// Packs a colour as 0xRRGGBB without alpha, the same form Picture::Read gives, so the two compare
// directly: kRed becomes 0xff0000 and kBlue 0x0000ff.
uint32_t Rgb(HT_RGB32 c) { return static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b); }

// Slot positions of the families, 2D first; DC, 2DI and DCI follow by 16.
constexpr int32_t kPolytriangleSlot = 196, kColorizedPolytriangleSlot = 260, kGouraudPolytriangleSlot = 324;
constexpr int32_t kPolylineSlot = 516, kColorizedPolylineSlot = 580, kGouraudPolylineSlot = 644;
constexpr int32_t kPolygonSlot = 1028, kDotSlot = 1220;
// Added to a 2D slot to reach the same primitive in another coordinate space: kPolygonSlot + kDCI
// is 1028 + 48 = 1076. The DC and DCI variants ignore the clip rectangle, as the dot test shows.
constexpr int32_t kDC = 16, kDCI = 48;

// Clears and reads back the back buffer for one rendition at a time. It keeps only a reference to
// the device, so the device must outlive it, and Read assumes the width and height given here are
// those of the window.
class Picture {
public:
    Picture(OpenGLDevice& device, int32_t width, int32_t height) : device_(device), width_(width), height_(height) {}

    // Writes the background into the rendition's own colour record, so the caller's rendition
    // keeps it afterwards. Slot 1700 clears the colour and slot 1716 the depth; both run, so that
    // depth left by an earlier draw has no say in the next picture.
    void Clear(HT_RGB32 background, const HT_Rendition& r) {
        r.data->color->background = background;
        HT_Call_Action<void (*)(const HT_Renderer_Data*, const HT_Rendition*)>(device_, 1700, &r);
        HT_Call_Action<void (*)(const HT_Renderer_Data*, const HT_Rendition*)>(device_, 1716, &r);
    }

    // Gives one 0xRRGGBB value a pixel, row 0 at the bottom as GL counts, so pixel (x, y) is at y
    // * width + x. Rows are packed without padding, which the index arithmetic below relies on.
    std::vector<uint32_t> Read() const {
        glFinish();
        std::vector<unsigned char> rgba(static_cast<size_t>(width_ * height_ * 4));
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<uint32_t> pixels(static_cast<size_t>(width_ * height_));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint32_t>(rgba[i * 4] << 16 | rgba[i * 4 + 1] << 8 | rgba[i * 4 + 2]);
        return pixels;
    }

private:
    OpenGLDevice& device_;
    int32_t width_, height_;
};

// Names the first pixel that differs, or gives an empty string for equal pictures. Both must have
// the same length, since want is read at got's indices. The colours print in decimal: pure red
// shows as 16711680.
std::string Describe(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want, int32_t width) {
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i])
            return "first difference at (" + std::to_string(i % width) + ", " + std::to_string(i / width) +
                   "): " + std::to_string(got[i]) + " instead of " + std::to_string(want[i]);
    return "";
}

// Draws one horizontal line for each style and width and rebuilds the expected picture from the
// device's stipple table. Comparing whole pictures also catches pixels lit outside the line.
TEST_F(ActionsTest, LinesOfEveryStyleAndWidthMatchTheTestsRasteriser) {
    const LineStipple* table = device->line_stipples;
    Picture picture(*device, kWidth, kHeight);
    // Both ends lie on pixel centres of row 20. GL leaves out the last pixel of a line, so columns
    // 2 to 61 are drawn, 60 in all.
    const HT_Point line[2] = {{2.5f, 20.5f, 0}, {62.5f, 20.5f, 0}};
    for (int32_t width : {1, 3}) {
        for (int32_t style = 0; style < kLineStippleCount; ++style) {
            HT_Rendition r = WindowRendition(kWidth, kHeight);
            r.data->line->style = style;
            r.data->line->weight = width;
            picture.Clear(kBlack, r);
            // Plain polylines draw styles 0 to 3; the colorized ones every style.
            if (style <= 3) {
                r.data->color->drawing = kGreen;
                HT_Call_Action<HD_Points_Action<HT_Point>>(*device, kPolylineSlot, &r, 2, line);
            } else {
                // The final true makes the call take the first colour for the whole line, so an
                // array of one colour is enough.
                const HT_RGB32 colors[1] = {kGreen};
                HT_Call_Action<HD_Colorized_Action<HT_Point>>(*device, kColorizedPolylineSlot, &r, 2, line, colors,
                                                              true);
            }
            ExpectShadowMatchesGL(*device, ("style " + std::to_string(style)).c_str());
            const std::vector<uint32_t> got = picture.Read();
            // Starts as all black, the colour the picture was cleared to, so the gaps of a stipple
            // and everything off the line need no further work.
            std::vector<uint32_t> want(got.size(), 0);
            const LineStipple& s = table[style];
            const int32_t factor = s.factor < 1 ? 1 : s.factor;  // as GL clamps it
            int32_t lit = 0;
            for (int32_t x = 2; x < 62; ++x) {
                // GL uses each pattern bit for factor pixels, lowest bit first, and starts again
                // after 16 bits. With factor 2, columns 2 and 3 take bit 0, column 4 takes bit 1,
                // and column 34 reaches step 16, which is bit 0 again.
                const int32_t step = (x - 2) / factor;
                if (!((s.pattern >> (step % 16)) & 1)) continue;
                // The rows a wide line covers around row 20: width 1 gives 21 - 1 = 20 alone,
                // width 3 gives 21 - 2 = 19 up to 21.
                for (int32_t y = 21 - (width + 1) / 2; y < 21 - (width + 1) / 2 + width; ++y)
                    want[static_cast<size_t>(y * kWidth + x)] = Rgb(kGreen);
                ++lit;
            }
            // Every style shows a line, and only style 0 a solid one.
            EXPECT_GT(lit, 0) << "style " << style;
            // lit counts columns, not pixels, so the full 60 is the same for both widths. It comes
            // from the table alone; the comparison after it is what ties the table to the pixels.
            EXPECT_EQ(lit == 60, style == 0) << "style " << style;
            EXPECT_EQ(got, want) << "style " << style << " width " << width << ": " << Describe(got, want, kWidth);
        }
    }
}

// Tells who drew a primitive by the counters of the framework's standard draw: one call with all
// three points when the driver hands it on, none when it draws it itself. The pixels are not
// looked at here.
TEST_F(ActionsTest, WhatTheDriverDoesNotDrawGoesToTheFrameworkUnchanged) {
    const HT_Point points[3] = {{5, 5, 0}, {30, 5, 0}, {5, 30, 0}};
    const HT_RGB32 colors[3] = {kRed, kGreen, kBlue};
    // One call to make: set changes a fresh rendition, slot is the action called, kind is the
    // counter that would record it. Slot and kind must name the same primitive, because kind also
    // picks the function signature below.
    struct Case {
        const char* what;
        std::function<void(HT_Rendition&)> set;
        int32_t slot;
        HD_Standard_Kind kind;
        bool fallback;
    };
    const Case cases[] = {
        {"plain polyline of style 4", [](HT_Rendition& r) { r.data->line->style = 4; }, kPolylineSlot,
         HD_KIND_2D_Polyline, true},
        {"colorized polyline of style 17", [](HT_Rendition& r) { r.data->line->style = 17; }, kColorizedPolylineSlot,
         HD_KIND_2D_Colorized_Polyline, false},
        {"colorized polyline of style 18", [](HT_Rendition& r) { r.data->line->style = 18; }, kColorizedPolylineSlot,
         HD_KIND_2D_Colorized_Polyline, true},
        {"wide line with a join option",
         [](HT_Rendition& r) {
             // The join option matters only together with the weight: at weight 3 the line goes to
             // the framework, while the next case sets the same option at the default weight and
             // stays with the driver.
             r.data->line->weight = 3;
             r.data->line->wide_options[2] = 1;
         },
         kPolylineSlot, HD_KIND_2D_Polyline, true},
        {"thin line with a join option", [](HT_Rendition& r) { r.data->line->wide_options[2] = 1; }, kPolylineSlot,
         HD_KIND_2D_Polyline, false},
        {"polygon of pattern 73", [](HT_Rendition& r) { r.data->face->pattern = 73; }, kPolygonSlot + kDCI,
         HD_KIND_DCI_Polygon, true},
        {"polytriangle of pattern 74", [](HT_Rendition& r) { r.data->face->pattern = 74; },
         kGouraudPolytriangleSlot + kDC, HD_KIND_DC_Gouraud_Polytriangle, true},
        {"polygon of pattern 10 in mode 4",
         [](HT_Rendition& r) {
             r.data->face->pattern = 10;
             r.data->mode->pattern_mode = 4;
         },
         kPolygonSlot, HD_KIND_2D_Polygon, false},
    };
    for (const Case& c : cases) {
        HT_Rendition r = WindowRendition(kWidth, kHeight);
        c.set(r);
        // The counters add up over calls, so they are reset for each case; otherwise a fallback in
        // an earlier case would be counted again in a later one of the same kind.
        HD_Standard_Draw_Reset_Counts();
        const HT_DCI_Point int_points[3] = {{5, 5, 0}, {30, 5, 0}, {5, 30, 0}};
        // The action table holds untyped entries, so each kind must be called with its own
        // argument list; a new case of another primitive needs a branch here, or it would be
        // called as a plain point list.
        if (c.kind == HD_KIND_DCI_Polygon) {
            HT_Call_Action<HD_Polygon_Action<HT_DCI_Point>>(*device, c.slot, &r, 3, int_points, nullptr);
        } else if (c.kind == HD_KIND_2D_Polygon) {
            HT_Call_Action<HD_Polygon_Action<HT_Point>>(*device, c.slot, &r, 3, points, nullptr);
        } else if (c.kind == HD_KIND_2D_Colorized_Polyline) {
            HT_Call_Action<HD_Colorized_Action<HT_Point>>(*device, c.slot, &r, 3, points, colors, false);
        } else if (c.kind == HD_KIND_DC_Gouraud_Polytriangle) {
            HT_Call_Action<HD_Gouraud_Action<HT_Point>>(*device, c.slot, &r, 3, points, colors);
        } else {
            HT_Call_Action<HD_Points_Action<HT_Point>>(*device, c.slot, &r, 3, points);
        }
        const HD_Standard_Count count = HD_Standard_Draw_Count(c.kind);
        // The point count is checked as well as the call count, so a primitive passed on with
        // points dropped or in several pieces fails too.
        EXPECT_EQ(count.calls, c.fallback ? 1 : 0) << c.what;
        EXPECT_EQ(count.points, c.fallback ? 3 : 0) << c.what;
    }
}

// Whether the face pattern's mask (direct or complemented) covers a pixel.
bool PatternCovers(int32_t pattern, bool direct, int32_t x, int32_t y) {
    // The highest bit of a row's byte is its leftmost pixel, and the 8 by 8 pattern repeats over
    // the window: x = 10 gives column 2, so the byte is shifted by 5. Rows count from the bottom
    // of the window.
    const bool bit = (HEIDI.face_patterns[pattern][y % 8] >> (7 - x % 8)) & 1;
    return direct ? bit : !bit;
}

// Fills the window through each pattern and mode and compares every pixel with PatternCovers. In
// the mode, bit 2 takes the mask as it is instead of complemented, and bit 1 paints the uncovered
// pixels in the contrast colour instead of leaving the background.
TEST_F(ActionsTest, FacesWithPatternsAndModes) {
    Picture picture(*device, kWidth, kHeight);
    // A rectangle over the whole window, as a polygon.
    const HT_DCI_Point quad[4] = {{0, 0, 0}, {kWidth, 0, 0}, {kWidth, kHeight, 0}, {0, kHeight, 0}};
    struct Case {
        int32_t pattern, mode;
        // The colour handed to the action, or null to have it use the rendition's drawing colour.
        const HT_RGB32* given;
    };
    const Case cases[] = {{64, 0, &kBlue},  {64, 0, nullptr}, {10, 0, nullptr},
                          {10, 1, nullptr}, {10, 2, &kBlue},  {10, 3, nullptr}};
    for (const Case& c : cases) {
        HT_Rendition r = WindowRendition(kWidth, kHeight);
        r.data->face->pattern = c.pattern;
        r.data->mode->pattern_mode = c.mode;
        r.data->color->drawing = kGreen;
        r.data->color->contrast = kWhite;
        picture.Clear(kBlack, r);
        HT_Call_Action<HD_Polygon_Action<HT_DCI_Point>>(*device, kPolygonSlot + kDCI, &r, 4, quad, c.given);
        ExpectShadowMatchesGL(*device, "polygon");
        const std::vector<uint32_t> got = picture.Read();
        const uint32_t foreground = Rgb(c.given ? *c.given : kGreen);
        std::vector<uint32_t> want(got.size());
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                // Pattern 64 is solid and ignores the mask. For pattern 10, mode 3 uses the direct
                // mask and fills the gaps with white, while mode 0 uses the complement and leaves
                // the gaps black.
                const bool solid = c.pattern == 64 || PatternCovers(c.pattern, (c.mode & 2) != 0, x, y);
                want[static_cast<size_t>(y * kWidth + x)] = solid ? foreground : (c.mode & 1) ? Rgb(kWhite) : 0;
            }
        }
        EXPECT_EQ(got, want) << "pattern " << c.pattern << " mode " << c.mode << ": " << Describe(got, want, kWidth);
    }
}

// Draws strips with a colour per face, per segment and per vertex and samples pixels well inside
// each part, where the rules for shared edges cannot change the answer.
TEST_F(ActionsTest, ColoursPerFacePerSegmentAndPerVertex) {
    Picture picture(*device, kWidth, kHeight);
    HT_Rendition r = WindowRendition(kWidth, kHeight);
    picture.Clear(kBlack, r);
    // A strip of three triangles side by side: 0-1-2, 1-2-3, 2-3-4.
    const HT_Point strip[5] = {{0, 0, 0}, {0, 60, 0}, {20, 0, 0}, {20, 60, 0}, {40, 0, 0}};
    const HT_RGB32 faces[3] = {kRed, kGreen, kBlue};
    HT_Call_Action<HD_Colorized_Action<HT_Point>>(*device, kColorizedPolytriangleSlot + kDC, &r, 5, strip, faces,
                                                  false);
    // After a draw with several colours the shadow holds the zero colour, its mark for a current
    // colour that is not known. ExpectShadowMatchesGL then skips the colour comparison.
    EXPECT_TRUE(IsZeroColor(device->shadow.color));
    ExpectShadowMatchesGL(*device, "colorized strip");
    std::vector<uint32_t> got = picture.Read();
    // The diagonal from (0, 60) to (20, 0) parts the first two triangles: (3, 5) gives 3/20 +
    // 5/60, about 0.23, below 1 and so in triangle 0, while (17, 50) gives about 1.68 and is in
    // triangle 1.
    EXPECT_EQ(got[static_cast<size_t>(5 * kWidth + 3)], Rgb(kRed));      // triangle 0
    EXPECT_EQ(got[static_cast<size_t>(50 * kWidth + 17)], Rgb(kGreen));  // triangle 1
    EXPECT_EQ(got[static_cast<size_t>(5 * kWidth + 25)], Rgb(kBlue));    // triangle 2

    // The single-colour flag: every triangle in the first colour.
    picture.Clear(kBlack, r);
    HT_Call_Action<HD_Colorized_Action<HT_Point>>(*device, kColorizedPolytriangleSlot, &r, 5, strip, faces, true);
    got = picture.Read();
    // The same two pixels were green and blue with the flag off, so red here can only come from
    // the flag.
    EXPECT_EQ(got[static_cast<size_t>(50 * kWidth + 17)], Rgb(kRed));
    EXPECT_EQ(got[static_cast<size_t>(5 * kWidth + 25)], Rgb(kRed));

    // A line strip of three segments, one colour each.
    picture.Clear(kBlack, r);
    const HT_DCI_Point path[4] = {{2, 10, 0}, {20, 10, 0}, {40, 10, 0}, {60, 10, 0}};
    HT_Call_Action<HD_Colorized_Action<HT_DCI_Point>>(*device, kColorizedPolylineSlot + kDCI, &r, 4, path, faces,
                                                      false);
    got = picture.Read();
    // Gives 0 when neither row was drawn. The choice between the rows works because the background
    // is 0 and none of the colours is. It reads got by reference, so it sees the latest picture
    // read.
    auto on_line = [&](int32_t x) {
        // An integer line lies between two rows: take whichever was drawn.
        const uint32_t above = got[static_cast<size_t>(10 * kWidth + x)];
        return above ? above : got[static_cast<size_t>(9 * kWidth + x)];
    };
    EXPECT_EQ(on_line(10), Rgb(kRed));
    EXPECT_EQ(on_line(30), Rgb(kGreen));
    EXPECT_EQ(on_line(50), Rgb(kBlue));

    // Gouraud: the colours blend from vertex to vertex.
    picture.Clear(kBlack, r);
    // Three red corners must blend to plain red. The line drawn next crosses row 40, where its
    // middle pixel at column 32 lies outside this triangle, so that sample shows the line alone.
    const HT_Point triangle[3] = {{0, 0, 0}, {64, 0, 0}, {0, 64, 0}};
    const HT_RGB32 corners[3] = {kRed, kRed, kRed};
    HT_Call_Action<HD_Gouraud_Action<HT_Point>>(*device, kGouraudPolytriangleSlot, &r, 3, triangle, corners);
    const HT_RGB32 ramp[2] = {kRed, kBlue};
    const HT_Point across[2] = {{0.5f, 40.5f, 0}, {63.5f, 40.5f, 0}};
    HT_Call_Action<HD_Gouraud_Action<HT_Point>>(*device, kGouraudPolylineSlot, &r, 2, across, ramp);
    EXPECT_EQ(device->shadow.shade_model, GLenum(GL_SMOOTH));
    ExpectShadowMatchesGL(*device, "gouraud");
    got = picture.Read();
    EXPECT_EQ(got[static_cast<size_t>(10 * kWidth + 10)], Rgb(kRed));
    const uint32_t middle = got[static_cast<size_t>(40 * kWidth + 32)];
    // Halfway along the line red and blue each stand near half of 255. Pixel 32 is 32/63 of the
    // way, so about 125 red and 130 blue, within the tolerance of 8.
    EXPECT_NEAR(static_cast<int32_t>(middle >> 16), 128, 8);
    EXPECT_NEAR(static_cast<int32_t>(middle & 0xff), 128, 8);
}

// The clip rectangle includes its edges: a 2DI dot at x = 20 is drawn and one at 21 is not. A DCI
// dot far outside it is drawn all the same.
TEST_F(ActionsTest, DotsKeepToTheClipRectangleInWindowCoordinatesOnly) {
    Picture picture(*device, kWidth, kHeight);
    HT_Rendition r = WindowRendition(kWidth, kHeight);
    HT_Window_Record* w = r.data->window;
    w->clip_left = 10, w->clip_right = 20, w->clip_bottom = 10, w->clip_top = 20;
    picture.Clear(kBlack, r);
    struct Case {
        int32_t slot;
        HT_DCI_Point point;
        bool drawn;
    };
    const Case cases[] = {
        {kDotSlot + 32, {20, 15, 0}, true},    // 2DI on the right edge
        {kDotSlot + 32, {21, 15, 0}, false},   // 2DI a unit beyond
        {kDotSlot + kDCI, {40, 40, 0}, true},  // DCI anywhere
    };
    for (const Case& c : cases) {
        // The dot action takes a single point and a single colour, with no count.
        HT_Call_Action<void (*)(const HT_Renderer_Data*, const HT_Rendition*, const HT_DCI_Point*, const HT_RGB32*)>(
            *device, c.slot, &r, &c.point, &kRed);
        const std::vector<uint32_t> got = picture.Read();
        EXPECT_EQ(got[static_cast<size_t>(c.point.y * kWidth + c.point.x)] == Rgb(kRed), c.drawn)
            << c.point.x << "," << c.point.y;
    }
    // Pixel (20, 20) is itself inside the rectangle, so the scissor alone would let this dot
    // through; it has to be refused by comparing its coordinates with the edge. A refused dot also
    // leaves the scissor as the DCI dot before it set it.
    const HT_Point on_edge = {20.5f, 20.5f, 0};
    HT_Call_Action<void (*)(const HT_Renderer_Data*, const HT_Rendition*, const HT_Point*, const HT_RGB32*)>(
        *device, kDotSlot, &r, &on_edge, &kGreen);
    EXPECT_NE(picture.Read()[static_cast<size_t>(20 * kWidth + 20)], Rgb(kGreen)) << "20.5 lies beyond 20";

    // A DC primitive turns the scissor off; the next 2D one on again.
    EXPECT_FALSE(device->shadow.scissor_test);
    const HT_Point tri[3] = {{0, 0, 0}, {64, 0, 0}, {0, 64, 0}};
    HT_Call_Action<HD_Points_Action<HT_Point>>(*device, kPolytriangleSlot, &r, 3, tri);
    EXPECT_TRUE(device->shadow.scissor_test);
    ExpectShadowMatchesGL(*device, "after the dots");
    const std::vector<uint32_t> got = picture.Read();
    EXPECT_EQ(got[static_cast<size_t>(12 * kWidth + 12)], 0u);  // drawing colour black by default
    EXPECT_EQ(got[static_cast<size_t>(30 * kWidth + 5)], 0u);
}

// Overwrites colour and depth with known values before each clear, then checks that the clear
// changes what it should and leaves the other buffer alone.
TEST_F(ActionsTest, ClearsOfColourAndDepthAloneAndTogether) {
    HT_Rendition r = WindowRendition(kWidth, kHeight);
    auto clear_window = [&] {
        HT_Call_Action<void (*)(const HT_Renderer_Data*, const HT_Rendition*)>(*device, 1700, &r);
    };
    auto clear_depth = [&] {
        HT_Call_Action<void (*)(const HT_Renderer_Data*, const HT_Rendition*)>(*device, 1716, &r);
    };
    // Starts from -1, which is no valid depth, so a read that fails cannot pass for a real value.
    auto depth_at = [](int32_t x, int32_t y) {
        GLfloat z = -1;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &z);
        return z;
    };
    // Fill colour and depth with something else first.
    auto dirty = [&] {
        // glClear obeys the scissor, so it is opened to the whole window first; a narrower one
        // from the clear before would leave old pixels standing. Setting it through the device
        // keeps the shadow in step with GL.
        device->set_scissor({0, kWidth - 1, 0, kHeight - 1});
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClearDepth(0.25);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearDepth(1.0);
    };
    r.data->color->background = {0x00, 0x80, 0xff, 0xff};  // orange
    struct Case {
        // color and depth say which clears are called; depth_writes is the state of depth writing
        // at that moment. The last case expects the depth to be cleared even with writing off.
        bool color, depth, depth_writes;
    };
    const Case cases[] = {{true, false, true}, {false, true, true}, {true, true, true}, {false, true, false}};
    for (const Case& c : cases) {
        dirty();
        // Has to follow dirty, since GL's own clear writes no depth while depth writing is off.
        ZBufferWriteCallback(device, c.depth_writes);
        if (c.color) clear_window();
        if (c.depth) clear_depth();
        ExpectShadowMatchesGL(*device, "clear");
        EXPECT_EQ(PixelAt(5, 5), c.color ? 0xff8000u : 0x808080u);
        EXPECT_NEAR(depth_at(5, 5), c.depth ? 1.0f : 0.25f, 1e-3) << "depth writes " << c.depth_writes;
    }
    // The last case left depth writing off; without this the next dirty could not fill the depth
    // buffer with 0.25.
    ZBufferWriteCallback(device, true);

    // Only the clip rectangle is cleared.
    dirty();
    // The edge is inclusive, so columns 0 to 31 are cleared and column 40 keeps the grey and the
    // depth of 0.25.
    r.data->window->clip_right = 31;
    clear_window();
    clear_depth();
    EXPECT_EQ(PixelAt(5, 5), 0xff8000u);
    EXPECT_EQ(PixelAt(40, 5), 0x808080u);
    EXPECT_NEAR(depth_at(40, 5), 0.25f, 1e-3);

    // A complex region is painted through the stencil.
    HT_Contour_Set_Data* region = new HT_Contour_Set_Data();
    region->points = {{0, 0, 0}, {16, 0, 0}, {16, 64, 0}, {0, 64, 0}};
    region->contour_lengths = {4};
    r.data->window->set_clip_region(region);
    dirty();
    clear_window();
    EXPECT_EQ(PixelAt(5, 5), 0xff8000u);
    EXPECT_EQ(PixelAt(20, 5), 0x808080u);
    ExpectShadowMatchesGL(*device, "region clear");
    region->release();
}

}  // namespace
