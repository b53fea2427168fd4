// One OpenGL frame of a document.
#include "gl_frame_win32.h"

#include <GL/gl.h>

#include "gl_context_win32.h"
#include "layer.h"
#include "layer_list.h"
#include "scheme_colours.h"
#include "view_document.h"
#include "view_projection.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"

namespace {

GLFrameState frame;

// The wait cursor shows during a frame that no drag or animation drives.
bool WantsWaitCursor(const ViewDocument* document) {
    uint32_t tool = Viewer().ActiveTool;
    bool dragging = GetCapture() != nullptr && GetCapture() == ViewerWin().drawWindow;
    return document->frameFocusCheck == 1 && !dragging && tool != ToolAutoMotion && tool != ToolAnimationPlayback;
}

// A bitmap frame needs a new bitmap context when the double resolution or
// the size changed, or when the context renders straight into a device
// context other than this frame's.
bool BitmapContextOutdated(const ViewDocument* document, HDC dc) {
    const GLContextState& context = GLContext();
    if (context.kind != GLContextBitmap) return false;
    return frame.previousAntiAliasing != document->antiAliasing || frame.previousWidth != document->bufferWidth ||
           frame.previousHeight != document->bufferHeight || (!context.memoryDC && context.dc != dc);
}

bool MakeContext(const ViewDocument* document, HDC dc, bool toBitmap) {
    GLContextState& context = GLContext();
    if (toBitmap && BitmapContextOutdated(document, dc)) DestroyGLContext();
    frame.toBitmap = toBitmap ? 1 : 0;
    frame.frameDC = dc;
    frame.targetWidth = toBitmap ? document->bufferWidth : document->viewWidth;
    frame.targetHeight = toBitmap ? document->bufferHeight : document->viewHeight;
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
    const float* s = layer->screenBounds;
    return !(s[0] > float(document->bufferWidth) + 1.0f || s[1] < -1.0f ||
             s[2] > float(document->bufferHeight) + 1.0f || s[3] < -1.0f);
}

void ClearToBackground() {
    uint32_t background = 0;
    GetSchemeColours(&background, nullptr, nullptr);
    glClearColor(GLfloat(background & 0xFF) / 255.0f, GLfloat(background >> 8 & 0xFF) / 255.0f,
                 GLfloat(background >> 16 & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SetClipPlane(const ViewDocument* document) {
    if (document->sectionCut != 1) {
        glDisable(GL_CLIP_PLANE0);
        return;
    }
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

// One wire edge: whole, or from its visible end to the section plane.
void WireEdge(const ViewDocument* document, const Layer* layer, const MeshEdge& edge) {
    if (edge.vertexA >= uint32_t(layer->vertexCount) || edge.vertexB >= uint32_t(layer->vertexCount)) return;
    const MeshVertex& p = layer->vertices[edge.vertexA];
    const MeshVertex& q = layer->vertices[edge.vertexB];
    if (document->camera.viewKind == ViewKindPerspective && (p.depth < 0.0f || q.depth < 0.0f)) return;
    bool pHidden = (p.flags & VertexHidden) != 0, qHidden = (q.flags & VertexHidden) != 0;
    if (pHidden && qHidden) return;
    glColor3ub(GLubyte(edge.colour), GLubyte(edge.colour >> 8), GLubyte(edge.colour >> 16));
    if (!pHidden && !qHidden) {
        Vertex(p);
        Vertex(q);
        return;
    }
    float a[3], b[3], cut[3];
    GetPosition(p, a);
    GetPosition(q, b);
    IntersectLinePlane(cut, document->clipPlane, a, b);
    Vertex(pHidden ? q : p);
    glVertex3fv(cut);
}

// Edges of wireframe layers, and of hidden layers when those are drawn in
// wireframe.
void WireEdges(const ViewDocument* document) {
    const LayerList* list = document->layers;
    glDisable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBegin(GL_LINES);
    for (int i = 0; i < list->layerCount; ++i) {
        const Layer* layer = list->layers[i];
        if (layer->edgeCount == 0 || IsBaseLayer(layer)) continue;
        bool shown = layer->IsShown(document->layerMode, i == document->currentLayer);
        if (shown ? !layer->alwaysWireframe : !document->layersOffInWireframe) continue;
        for (int e = 0; e < layer->edgeCount; ++e) WireEdge(document, layer, layer->edges[e]);
    }
    glEnd();
}

void Present(const ViewDocument* document, HDC dc) {
    const GLContextState& context = GLContext();
    if (!frame.toBitmap) {
        glFlush();
        SwapBuffers(context.dc);
        glFinish();
        return;
    }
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

void DrawScene(ViewDocument* document) {
    SetupGLProjection(document, 0);
    SetupGLLights(document);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The base is half transparent seen from below.
    LayerList* list = document->layers;
    for (int i = 0; i < list->layerCount; ++i) {
        if (IsBaseLayer(list->layers[i])) list->layers[i]->opacity = document->camera.cosElevation < 0.0f ? 0.5f : 1.0f;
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

int RenderOpenGLFrame(ViewDocument* document, HDC dc, bool toBitmap) {
    bool waiting = WantsWaitCursor(document);
    HCURSOR previous = waiting ? SetCursor(LoadCursor(nullptr, IDC_WAIT)) : nullptr;
    int drawn = 0;
    if (document->layers && MakeContext(document, dc, toBitmap)) {
        DrawScene(document);
        Present(document, dc);
        drawn = 1;
    } else if (document->layers && !toBitmap) {
        FillBackground(document, dc);
    }
    if (waiting) SetCursor(previous);
    return drawn;
}
