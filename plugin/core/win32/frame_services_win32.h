// The viewer core's Windows services of the software frame: the OpenGL
// frame drawn into the canvas, and the layer texts written with GDI.
#pragma once

#include <windows.h>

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

// Puts both into the services (the viewer's, at start-up).
void InstallFrameServices(FrameServices& services);
