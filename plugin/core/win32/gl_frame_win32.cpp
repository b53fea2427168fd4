// One OpenGL frame of a document.
#include "gl_frame_win32.h"

#include <GL/gl.h>
#include <cfloat>
#include <vector>

#include "base_grid.h"
#include "gl_context_win32.h"
#include "layer.h"
#include "layer_list.h"
#include "resize_or_fail.h"
#include "scheme_colours.h"
#include "view_document.h"
#include "view_projection.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"

namespace {

// Shared through GLFrame with the projection code and the picking pass: SetupGLProjection takes
// its viewport from the target size that MakeContext stores here.
GLFrameState frame;

// The wait cursor shows during a frame that no drag or animation drives.
bool WantsWaitCursor(const ViewDocument* document) {
    uint32_t tool = Viewer().ActiveTool;
    // The null test matters when there is no draw window: without it, no capture and no window
    // would compare equal and count as a drag.
    bool dragging = GetCapture() != nullptr && GetCapture() == ViewerWin().drawWindow;
    return document->frameFocusCheck == 1 && !dragging && tool != ToolAutoMotion && tool != ToolAnimationPlayback;
}

// A bitmap frame needs a new bitmap context when the double resolution or
// the size changed, or when the context renders straight into a device
// context other than this frame's.
bool BitmapContextOutdated(const ViewDocument* document, HDC dc) {
    const GLContextState& context = GLContext();
    if (context.kind != GLContextBitmap) return false;
    // With a private memory bitmap, a different dc alone does not outdate the context, because
    // Present copies the result to whichever dc the frame was given.
    return frame.previousAntiAliasing != document->antiAliasing || frame.previousWidth != document->bufferWidth ||
           frame.previousHeight != document->bufferHeight || (!context.memoryDC && context.dc != dc);
}

bool MakeContext(const ViewDocument* document, HDC dc, bool toBitmap) {
    GLContextState& context = GLContext();
    // The comparison has to run before the previous values are overwritten below, or a change of
    // size would go unnoticed. Window frames leave those values alone, so the next bitmap frame
    // still compares itself with the last bitmap frame.
    if (toBitmap && BitmapContextOutdated(document, dc)) DestroyGLContext();
    frame.toBitmap = toBitmap ? 1 : 0;
    frame.frameDC = dc;
    frame.targetWidth = toBitmap ? document->bufferWidth : document->viewWidth;
    frame.targetHeight = toBitmap ? document->bufferHeight : document->viewHeight;
    // CreateGLContext receives no size or target as arguments; they are placed in the context
    // state before the call.
    context.frameWidth = frame.targetWidth;
    context.frameHeight = frame.targetHeight;
    context.frameDC = dc;
    if (toBitmap) {
        frame.previousAntiAliasing = document->antiAliasing;
        frame.previousWidth = document->bufferWidth;
        frame.previousHeight = document->bufferHeight;
    }
    return CreateGLContext(ViewerWin().drawWindow, toBitmap);
}

bool IsBaseLayer(const Layer* layer) { return layer->ignoreSection == 1; }

bool ReachesBuffer(const Layer* layer, const ViewDocument* document) {
    // The bounds are ordered minimum x, maximum x, minimum y, maximum y, with one pixel of slack
    // on each side. In a buffer 800 wide, a layer starting at x = 800.5 still counts and one
    // starting at 801.5 does not.
    const float* s = layer->screenBounds;
    return !(s[0] > float(document->bufferWidth) + 1.0f || s[1] < -1.0f ||
             s[2] > float(document->bufferHeight) + 1.0f || s[3] < -1.0f);
}

void ClearToBackground() {
    uint32_t background = 0;
    GetSchemeColours(&background, nullptr, nullptr);
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128 / 255 (about 0.5) and blue 1.
    glClearColor(GLfloat(background & 0xFF) / 255.0f, GLfloat(background >> 8 & 0xFF) / 255.0f,
                 GLfloat(background >> 16 & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SetClipPlane(const ViewDocument* document) {
    if (document->sectionCut != 1) {
        glDisable(GL_CLIP_PLANE0);
        return;
    }
    // OpenGL keeps the points where a*x + b*y + c*z + d is at least zero, so the plane (0, 0, -1,
    // 5) keeps z up to 5. It transforms the plane by the model-view matrix of the moment, which
    // has to be the identity here for model coordinates to hold.
    const GLdouble plane[4] = {document->clipPlane[0], document->clipPlane[1], document->clipPlane[2],
                               document->clipPlane[3]};
    glClipPlane(GL_CLIP_PLANE0, plane);
    glEnable(GL_CLIP_PLANE0);
}

void Vertex(const MeshVertex& v) { glVertex3f(v.x, v.y, v.z); }

// The outlines of the shown transparent layers, edge by edge.
void TransparentOutlines(const ViewDocument* document) {
    const LayerList* list = document->layers;
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glColor3ub(0, 0, 0);
    SetClipPlane(document);
    glBegin(GL_LINES);
    for (int i = 0; i < list->layerCount; ++i) {
        const Layer* layer = list->layers[i];
        if (!layer->IsShown(document->layerMode, i == document->currentLayer) || layer->alwaysWireframe ||
            IsBaseLayer(layer) || layer->triangleCount == 0 || !ReachesBuffer(layer, document) ||
            layer->opacity == 1.0f) {
            continue;
        }
        for (int t = 0; t < layer->triangleCount; ++t) {
            const MeshTriangle& triangle = layer->triangles[t];
            for (int k = 0; k < 3; ++k) {
                uint32_t a = triangle.VertexOf(k), b = triangle.VertexOf((k + 1) % 3);
                // Edge k runs from corner k to the next one, and the modulo closes the triangle: k
                // = 2 joins corner 2 to corner 0. An index outside the vertex array drops only the
                // edges that use it, before any vertex is read.
                if ((triangle.Corner(k) & CornerEdgeHidden) || a >= uint32_t(layer->vertexCount) ||
                    b >= uint32_t(layer->vertexCount)) {
                    continue;
                }
                Vertex(layer->vertices[a]);
                Vertex(layer->vertices[b]);
            }
        }
    }
    glEnd();
}

// One wire edge: whole, or from its visible end to the section plane, in
// its colour where that stands out from the background.
void WireEdge(const ViewDocument* document, const Layer* layer, const MeshEdge& edge, uint32_t background) {
    // Runs between the glBegin and glEnd of WireEdges, so it must give either two vertices or
    // none; a single one would pair up with the next edge's first vertex. That is why every early
    // return comes before the first vertex.
    if (edge.vertexA >= uint32_t(layer->vertexCount) || edge.vertexB >= uint32_t(layer->vertexCount)) return;
    const MeshVertex& p = layer->vertices[edge.vertexA];
    const MeshVertex& q = layer->vertices[edge.vertexB];
    if (document->camera.viewKind == ViewKindPerspective && (p.depth < 0.0f || q.depth < 0.0f)) return;
    bool pHidden = (p.flags & VertexHidden) != 0, qHidden = (q.flags & VertexHidden) != 0;
    if (pHidden && qHidden) return;
    uint32_t colour = LineColourOn(edge.colour, background);
    glColor3ub(GLubyte(colour), GLubyte(colour >> 8), GLubyte(colour >> 16));
    if (!pHidden && !qHidden) {
        Vertex(p);
        Vertex(q);
        return;
    }
    float a[3], b[3], cut[3];
    GetPosition(p, a);
    GetPosition(q, b);
    // Exactly one end is hidden at this point, so the line from p to q is cut at the section plane
    // and the piece from the visible end to the cut is drawn.
    IntersectLinePlane(cut, document->clipPlane, a, b);
    Vertex(pHidden ? q : p);
    glVertex3fv(cut);
}

// Edges of wireframe layers, and of hidden layers when those are drawn in
// wireframe.
void WireEdges(const ViewDocument* document) {
    const LayerList* list = document->layers;
    glDisable(GL_LIGHTING);
    // The lines write depth as well, so ReadFrameDepths finds them in a bitmap frame.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    uint32_t background = 0;
    GetSchemeColours(&background, nullptr, nullptr);
    glBegin(GL_LINES);
    for (int i = 0; i < list->layerCount; ++i) {
        const Layer* layer = list->layers[i];
        if (layer->edgeCount == 0 || IsBaseLayer(layer)) continue;
        bool shown = layer->IsShown(document->layerMode, i == document->currentLayer);
        // A shown layer is drawn here only if it is always wireframe. A hidden one depends on
        // layersOffInWireframe alone, whatever its own wireframe setting.
        if (shown ? !layer->alwaysWireframe : !document->layersOffInWireframe) continue;
        for (int e = 0; e < layer->edgeCount; ++e) WireEdge(document, layer, layer->edges[e], background);
    }
    glEnd();
}

// The frame's depths into the document's depth buffer, in the software
// renderer's terms (camera depth with a parallel camera, its reciprocal in
// perspective; "nothing near" where nothing was drawn), so that the
// overlays drawn on the frame afterwards are hidden where the model lies
// in front of them.
void ReadFrameDepths(ViewDocument* document) {
    int32_t width = document->bufferWidth, height = document->bufferHeight;
    if (!document->depthBuffer || width <= 0 || height <= 0) return;
    std::vector<GLfloat> window;
    // If the memory cannot be had, the document's depth buffer keeps its earlier contents.
    if (!ResizeOrFail(window, size_t(width) * size_t(height))) return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, window.data());
    double n = 0.0, f = 0.0;
    // The same planes that SetupGLProjection used, without which the window depths could not be
    // turned back. In perspective the near plane is above zero, so the division below is defined.
    GLDepthRange(document, &n, &f);
    bool parallel = document->camera.parallel == 1;
    for (int32_t row = 0; row < height; ++row) {
        // OpenGL returns the bottom row first and the document's buffer starts at the top, so the
        // rows are taken in reverse.
        const GLfloat* from = &window[size_t(height - 1 - row) * size_t(width)];
        float* to = document->depthBuffer + size_t(row) * size_t(width);
        for (int32_t x = 0; x < width; ++x) {
            double z = from[x];
            // A depth of 1 is the cleared value, meaning nothing was drawn; it becomes the
            // farthest depth, or the reciprocal of an infinite one. With n = 1 and f = 101, z =
            // 0.5 gives depth 51 in a parallel view, and in perspective (101 - 50) / 101, about
            // 0.505, which is a depth of about 1.98.
            if (z >= 1.0) to[x] = parallel ? FLT_MAX : 0.0f;
            else if (parallel) to[x] = float(n + z * (f - n));
            else to[x] = float((f - z * (f - n)) / (n * f));
        }
    }
}

void Present(const ViewDocument* document, HDC dc) {
    const GLContextState& context = GLContext();
    if (!frame.toBitmap) {
        glFlush();
        SwapBuffers(context.dc);
        glFinish();
        return;
    }
    // GDI may read the bitmap only once OpenGL has finished drawing into it. When the context
    // renders straight into dc the pixels are already in place and no copy is made.
    glFinish();
    if (context.dc != dc) BitBlt(dc, 0, 0, document->bufferWidth, document->bufferHeight, context.dc, 0, 0, SRCCOPY);
}

// Without a context the window shows the bare background.
void FillBackground(const ViewDocument* document, HDC dc) {
    uint32_t background = 0;
    GetSchemeColours(&background, nullptr, nullptr);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all = {0, 0, document->viewWidth, document->viewHeight};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
}

// The projection comes first because it also resets the model-view matrix, which OpenGL applies to
// the light positions and the clip plane as they are set. The base's opacity is written into the
// layer before the cached draw, and it stays there after the frame.
void DrawScene(ViewDocument* document) {
    SetupGLProjection(document);
    SetupGLLights(document);
    // The base is half transparent seen from below.
    LayerList* list = document->layers;
    for (int i = 0; i < list->layerCount; ++i) {
        if (IsBaseLayer(list->layers[i])) list->layers[i]->opacity = BaseSeenFromBelow(document->camera) ? 0.5f : 1.0f;
    }
    ClearToBackground();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    SetClipPlane(document);
    DrawCachedDocument(document);
    if (document->outlines == 1) TransparentOutlines(document);
    WireEdges(document);
}

}  // namespace

GLFrameState& GLFrame() { return frame; }

// A document without layers returns 0 and paints nothing, not even the background. Depths are read
// back for bitmap frames only, whose target has the size of the document's buffer; a window frame
// leaves the depth buffer as it was.
int RenderOpenGLFrame(ViewDocument* document, HDC dc, bool toBitmap) {
    bool waiting = WantsWaitCursor(document);
    HCURSOR previous = waiting ? SetCursor(LoadCursor(nullptr, IDC_WAIT)) : nullptr;
    int drawn = 0;
    if (document->layers && MakeContext(document, dc, toBitmap)) {
        DrawScene(document);
        if (toBitmap) ReadFrameDepths(document);
        Present(document, dc);
        drawn = 1;
    } else if (document->layers && !toBitmap) {
        FillBackground(document, dc);
    }
    if (waiting) SetCursor(previous);
    return drawn;
}
