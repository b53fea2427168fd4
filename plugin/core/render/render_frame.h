// The software frame of a document: one picture of its scene in the
// document's canvas, drawn by the renderer its render mode chooses (the
// wireframe edge pass; the solid renderer followed by the depth-tested edge
// pass; or OpenGL drawing into the canvas), with the ground grid under the
// scene for the frame, the layer texts, the bounding box with its labels,
// and the two post-processes: 3 x 3 smoothing and the reduction of a
// double-resolution buffer.
//
// The frame itself is portable. What only the platform can do (text
// through GDI, the OpenGL renderer, the cursor and the keyboard during a
// long solid frame) comes in through FrameServices; the Windows side
// (render_frame_win32.h) plugs in the viewer's.
#pragma once

struct HDC__;  // the platform's device context (HDC on Windows)
class LabelPainter;
class LayerText;
class SolidFrameEvents;
class ViewDocument;
struct ViewCamera;

// The layer texts as the platform writes them on a device context. Begin
// and End bracket the texts of one frame (the background mode made
// transparent, then put back); Draw writes one text as the camera shows
// it, at origin (0, 0) and zoom 1.
class LayerTextPainter {
public:
    virtual ~LayerTextPainter() = default;
    virtual void Begin(HDC__* dc) = 0;
    virtual void Draw(HDC__* dc, const LayerText& text, const ViewCamera& camera) = 0;
    virtual void End(HDC__* dc) = 0;
};

// The OpenGL frame of the document copied into the canvas's device context
// (a frame to a bitmap).
using OpenGLFramePainter = void (*)(ViewDocument* document, HDC__* canvasDC);

// What a frame asks of the viewer and the platform beyond pixel memory.
// Each may be null: the frame then leaves that part out.
struct FrameServices {
    SolidFrameEvents* events = nullptr;   // wait cursor, Esc and step-by-step display
    LabelPainter* labels = nullptr;       // the bounding box's dimension labels
    LayerTextPainter* texts = nullptr;    // the layer texts
    OpenGLFramePainter openGL = nullptr;  // render mode 1108
    // Completes the platform's pending drawing on the canvas (GDI batches
    // its calls): run before the frame's own code writes or reads the
    // pixels after the caller's background, the OpenGL frame, the texts and
    // the box.
    void (*finishDrawing)() = nullptr;
};

// The viewer's services, filled at its start-up by the code that provides
// them; a frame of the viewer starts from a copy.
FrameServices& ViewerFrameServices();

// Renders one frame of the document into its canvas and sets frameValue
// (milliseconds of the renderer, texts and box). Nothing is drawn without a
// layer list or when the canvas has no surface of the buffer's size (its
// bitmap was refused). The layer list has the same layers afterwards
// whatever happened in between, Esc included.
void RenderSoftware(ViewDocument* document, const FrameServices& services);

// The texts of the shown layers, in list order, on dc.
void DrawLayerTexts(ViewDocument* document, HDC__* dc, LayerTextPainter& painter);
