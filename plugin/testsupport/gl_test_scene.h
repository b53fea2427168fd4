// Scenes and a view for the OpenGL tests: a draw window registered as the
// viewer's, a current document, quads built in code and the frame read
// back as pixels.
#pragma once

#include <windows.h>
#include <cstdint>
#include <vector>

#include "hidden_test_window.h"
#include "test_scene.h"
#include "viewer_windows_win32.h"

// A hidden test window of the given client size, made the viewer's draw
// window for the life of the record: the viewer gives it its own pixel
// format and context, and the context is destroyed with it.
struct GLTestWindow : HiddenTestWindow {
    GLTestWindow(int width, int height);
    ~GLTestWindow();
};

// A document of width x height pixels made the viewer's current one; its
// render cache is freed with it.
struct GLTestDocument : TestDocument {
    GLTestDocument(int width, int height);
    ~GLTestDocument();
    // The camera looking from eye at target, and every layer projected.
    void Look(const float eye[3], const float target[3], float focal, bool parallel);
    // Bounds, normals, smoothing and projection of every layer.
    void Prepare();
    // The frame through a bitmap context of its own: top row first,
    // 0x00RRGGBB.
    std::vector<uint32_t> Render();
    // The frame into the document's canvas, as the software frame asks
    // for it: one bitmap context serves frame after frame.
    std::vector<uint32_t> RenderToCanvas();
    uint32_t At(const std::vector<uint32_t>& image, int x, int y) const;
};

// A layer of one flat quad (two triangles, corners in order) of one colour.
Layer* AddQuad(LayerList& list, const float corners[4][3], uint32_t colour);
// A horizontal square of side 2 h centred at (x, y) at height z.
Layer* AddSquareAt(LayerList& list, float x, float y, float z, float h, uint32_t colour);

// The medium scheme's background as a pixel.
constexpr uint32_t BackgroundPixel = 0x4E6EB9;
