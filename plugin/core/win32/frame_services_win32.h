// The viewer core's Windows services of the software frame: the OpenGL
// frame drawn into the canvas, and the layer texts and the bounding box's
// labels written with GDI.
#pragma once

#include <windows.h>

#include "bounding_box_overlay.h"
#include "render_frame.h"

// The OpenGL frame of the document through a bitmap context, copied into
// the canvas's device context.
void PaintOpenGLFrame(ViewDocument* document, HDC__* canvasDC);

// The layer texts as DrawLayerText writes them, with a transparent
// background for the frame's texts.
class GdiLayerTextPainter : public LayerTextPainter {
public:
    void Begin(HDC__* dc) override;
    void Draw(HDC__* dc, const LayerText& text, const ViewCamera& camera) override;
    void End(HDC__* dc) override;

private:
    int previousMode = OPAQUE;
};

// The bounding box's labels written with GDI: black on the tool colour, in
// the viewer's small font, or its 18-point font for double resolution.
// Until the viewer has made its fonts, the painter uses fonts of the same
// kind made once for the process.
class GdiLabelPainter : public LabelPainter {
public:
    void Measure(HDC__* dc, const char* text, uint8_t large, int32_t* width, int32_t* height) override;
    void Write(HDC__* dc, const char* text, uint8_t large, int32_t x, int32_t y) override;
};

// Puts the three into the services (the viewer's, at start-up).
void InstallFrameServices(FrameServices& services);
