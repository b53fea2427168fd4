// The OpenGL frame of a document (RenderMode 1108): camera, light, section
// plane, the render cache's filled, wireframe and outline passes, the line
// passes of transparent and wireframe layers, and the result shown in the
// draw window or copied into a device context.
//
// The whole viewing transform sits on the projection matrix and the
// model-view matrix stays the identity, so arrays, light and clip plane
// are all given in model coordinates.
#pragma once

#include <windows.h>
#include <cstdint>

class LayerList;
class ViewDocument;
struct LayerRenderCache;
struct RenderCache;

// Process-wide state of the frames and the selection pass.
struct GLFrameState {
    uint8_t picking = 0;
    int32_t pickX = 0, pickY = 0;  // buffer pixels
    HDC frameDC = nullptr;
    uint8_t toBitmap = 0;
    // The viewport of the last frame: the view for the window, the
    // buffer for a bitmap.
    int32_t targetWidth = 0, targetHeight = 0;
    // The previous bitmap frame's double resolution and buffer size.
    uint8_t previousAntiAliasing = 0;
    int32_t previousWidth = 0, previousHeight = 0;
};

GLFrameState& GLFrame();

// Renders one frame: into the draw window's context (dc is the window's
// paint DC) or, with toBitmap, through a bitmap context and copied to dc at
// (0, 0), bufferWidth x bufferHeight. 1 when drawn; 0 when no context
// could be made (a window frame then shows the bare background).
int RenderOpenGLFrame(ViewDocument* document, HDC dc, bool toBitmap);

// Viewport and projection, with near and far planes around the scene.
void SetupGLProjection(const ViewDocument* document);
// The near and far planes of that projection, in camera depth.
void GLDepthRange(const ViewDocument* document, double* nearPlane, double* farPlane);
// Light 0: the sun, or a headlight from the camera without the sun.
void SetupGLLights(const ViewDocument* document);

// The document's layers that the render cache covers: all of them but the
// base layer that a frame appends for its own duration.
int32_t CachedLayerCount(const LayerList* list);
// Builds (or rebuilds, when the layer count changed) the document's cache,
// then draws it with the frame's base layer, if any, from a cache entry of
// its own that lives for this draw only.
void DrawCachedDocument(ViewDocument* document);
void DrawCachedScene(const ViewDocument* document, const RenderCache* cache, const LayerRenderCache* baseEntry);
// Frees the document's cache and its GPU buffers; for the document's end.
void FreeDocumentRenderCache(ViewDocument* document);

// Renders the document through a bitmap context into a 32-bit image of
// bufferWidth x bufferHeight and copies it to pixels (top row first,
// 0x00RRGGBB, bufferWidth x bufferHeight values). 1 on success.
int RenderDocumentPixels(ViewDocument* document, uint32_t* pixels);
