// Layer texts drawn with GDI land where their projected insertion and
// alignment points and their justification say.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "angles.h"
#include "gdi_test_bitmap.h"
#include "layer_text.h"
#include "layer_text_draw_win32.h"
#include "test_scene.h"

namespace {

constexpr COLORREF Ink = 0x0000FF;

// Looking north and down at 20 pixels per unit: texts run along screen x.
ViewCamera NorthCamera() {
    const float eye[3] = {0.0f, -10.0f, 10.0f}, target[3] = {0.0f, 0.0f, 0.0f};
    return MakeCamera(eye, target, 20.0f * std::sqrt(200.0f), 240, 160, true);
}

struct Drawn {
    RECT box;
    bool any;
};

// Draws the text and returns the box of its pixels.
Drawn DrawText(LayerText& text, const ViewCamera& camera, const char* s) {
    text.SetText(s);
    text.colour = Ink;
    text.UpdateScreen(camera);
    TestBitmap b(240, 160);
    SetBkMode(b.dc, TRANSPARENT);
    SetTextColor(b.dc, 0x123456);
    DrawLayerText(text, b.dc, camera, 0, 0, 1.0f);
    EXPECT_EQ(GetTextColor(b.dc), 0x123456u);
    Drawn d = {};
    d.any = b.Box(Ink, &d.box);
    return d;
}

TEST(LayerTextDraw, TextLandsOnItsProjectedPoints) {
    ViewCamera camera = NorthCamera();
    LayerText text;
    text.height = 1.0f;
    text.x = -3.0f;
    text.alignX = 2.0f;
    Drawn base = DrawText(text, camera, "EEE");
    ASSERT_TRUE(base.any);
    const float* ins = text.insertionScreen;
    const float* align = text.alignScreen;
    // Left and baseline justified at the insertion point: capitals end on
    // the baseline.
    EXPECT_NEAR(base.box.left, ins[0], 3.0);
    EXPECT_NEAR(base.box.bottom + 1, ins[1], 2.0);
    int width = base.box.right - base.box.left;

    const struct {
        const char* name;
        uint8_t horizontal, vertical;
        float left;  // where the box's left edge belongs
    } cases[] = {
        {"right", 2, 0, align[0] - width},
        {"centre", 1, 0, align[0] - width / 2.0f},
        {"between", 5, 0, (ins[0] + align[0]) / 2.0f - width / 2.0f},
    };
    for (const auto& c : cases) {
        text.horizontalJustify = c.horizontal;
        text.verticalJustify = c.vertical;
        Drawn d = DrawText(text, camera, "EEE");
        EXPECT_NEAR(d.box.left, c.left, 4.0) << c.name;
        EXPECT_EQ(d.box.bottom, base.box.bottom) << c.name;
    }
}

TEST(LayerTextDraw, LinesFollowOneAnotherDownTheTurnedDirection) {
    ViewCamera camera = NorthCamera();
    LayerText text;
    text.height = 1.0f;
    text.verticalJustify = 3;  // top at the alignment point
    Drawn one = DrawText(text, camera, "E");
    Drawn two = DrawText(text, camera, "E\r\nE");
    ASSERT_TRUE(one.any && two.any);
    EXPECT_NEAR(one.box.top, text.alignScreen[1], 6.0);
    int height = one.box.bottom - one.box.top;
    EXPECT_GT(two.box.bottom - two.box.top, 2 * height);
    EXPECT_EQ(two.box.left, one.box.left);
    EXPECT_EQ(two.box.right, one.box.right);  // no carriage return drawn
}

TEST(LayerTextDraw, RotationTurnsTheText) {
    ViewCamera camera = NorthCamera();
    LayerText text;
    text.height = 1.0f;
    Drawn flat = DrawText(text, camera, "EEEEE");
    text.rotation = HalfPi;
    Drawn turned = DrawText(text, camera, "EEEEE");
    ASSERT_TRUE(flat.any && turned.any);
    EXPECT_GT(flat.box.right - flat.box.left, 2 * (flat.box.bottom - flat.box.top));
    EXPECT_GT(turned.box.bottom - turned.box.top, 2 * (turned.box.right - turned.box.left));
}

TEST(LayerTextDraw, TextBelowOnePixelIsNotDrawn) {
    ViewCamera camera = NorthCamera();
    LayerText text;
    text.height = 0.03f;  // 0.6 pixels, 0.84 with the factor 1.4
    EXPECT_FALSE(DrawText(text, camera, "EEE").any);
}

}  // namespace
