#include "frame_services_win32.h"

#include "gl_frame_win32.h"
#include "layer_text_draw_win32.h"

void PaintOpenGLFrame(ViewDocument* document, HDC__* canvasDC) { RenderOpenGLFrame(document, canvasDC, true); }

void GdiLayerTextPainter::Begin(HDC__* dc) { previousMode = SetBkMode(dc, TRANSPARENT); }

void GdiLayerTextPainter::Draw(HDC__* dc, const LayerText& text, const ViewCamera& camera) {
    DrawLayerText(text, dc, camera, 0, 0, 1.0f);
}

void GdiLayerTextPainter::End(HDC__* dc) { SetBkMode(dc, previousMode); }

void InstallFrameServices(FrameServices& services) {
    static GdiLayerTextPainter texts;
    services.openGL = PaintOpenGLFrame;
    services.texts = &texts;
}
