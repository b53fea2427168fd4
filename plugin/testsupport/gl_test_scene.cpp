/*
 * Ties test windows and documents to the viewer's global state, so that the viewer's own OpenGL
 * code draws them and the pixels come back as vectors. A GLTestWindow registers its window as the
 * draw window, a GLTestDocument its document as the current one, and each clears its entry when
 * destroyed. Prepare works on the layers as they stand, so it belongs after the quads are added.
 */
#include "gl_test_scene.h"

#include "gl_context_win32.h"
#include "gl_frame_win32.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"

GLTestWindow::GLTestWindow(int width, int height) {
    Open(width, height);
    ViewerWin().drawWindow = window;
}

// The viewer's context goes before the window, which the base then
// destroys.
GLTestWindow::~GLTestWindow() {
    DestroyGLContext();
    ViewerWin().drawWindow = nullptr;
}

GLTestDocument::GLTestDocument(int width, int height) : TestDocument(width, height) {
    Viewer().CurrentDocument = &document;
}

GLTestDocument::~GLTestDocument() {
    // Done while the document still exists; the base destroys it after this body.
    FreeDocumentRenderCache(&document);
    Viewer().CurrentDocument = nullptr;
}

void GLTestDocument::Look(const float eye[3], const float target[3], float focal, bool parallel) {
    document.camera = MakeCamera(eye, target, focal, document.bufferWidth, document.bufferHeight, parallel);
    document.ProjectAll();
}

void GLTestDocument::Prepare() {
    list.UpdateBounds();
    document.ComputeNormals();
    document.ComputeSmoothing(false);
    document.ProjectAll();
}

std::vector<uint32_t> GLTestDocument::Render() {
    std::vector<uint32_t> image(size_t(document.bufferWidth) * size_t(document.bufferHeight), 0);
    RenderDocumentPixels(&document, image.data());
    return image;
}

std::vector<uint32_t> GLTestDocument::RenderToCanvas() {
    Canvas& canvas = document.canvas;
    RenderOpenGLFrame(&document, canvas.dc, true);
    // GDI may batch its calls, so they are finished before the canvas memory is read directly.
    GdiFlush();
    std::vector<uint32_t> image;
    for (int y = 0; y < canvas.height; ++y) {
        // The mask drops the top byte, leaving 0x00RRGGBB.
        for (int x = 0; x < canvas.width; ++x) image.push_back(*canvas.Pixel(x, y) & 0xFFFFFF);
    }
    return image;
}

uint32_t GLTestDocument::At(const std::vector<uint32_t>& image, int x, int y) const {
    return image[size_t(y) * size_t(document.bufferWidth) + size_t(x)];
}

Layer* AddQuad(LayerList& list, const float corners[4][3], uint32_t colour) {
    Layer* layer = list.AddLayer("quad");
    for (int i = 0; i < 4; ++i) layer->AddVertex(corners[i][0], corners[i][1], corners[i][2], 0);
    layer->AddTriangle(0, 1, 2, colour, 0);
    layer->AddTriangle(0, 2, 3, colour, 0);
    // The diagonal 0-2, common to both triangles, gets no edge.
    const uint32_t sides[4][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};
    for (const auto& s : sides) layer->AddEdge(s[0], s[1], 0, 0xFFFF, 0, 1.0f);
    layer->hasGeometry = 1;
    return layer;
}

Layer* AddSquareAt(LayerList& list, float x, float y, float z, float h, uint32_t colour) {
    // Counterclockwise seen from above (+z).
    const float corners[4][3] = {{x - h, y - h, z}, {x + h, y - h, z}, {x + h, y + h, z}, {x - h, y + h, z}};
    return AddQuad(list, corners, colour);
}
