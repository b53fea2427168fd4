// Annotation: a note drawn over the view of a slide: a framed text, an
// arrow or an ellipse, with its author, colour and creation date and time.
//
// The two points are view pixels at zoom 1, relative to the projection
// centre of the document's camera (screen centre plus pan): the corners of
// the drag that made it (for an arrow its tail, then its head), not
// normalised. A slide holds its annotations in a plain array and frees
// them with FreeText.
#pragma once

#include <cstdint>

#include "screen_rect.h"

class ViewDocument;
struct HDC__;    // the platform's device context (HDC on Windows)
struct HICON__;  // the platform's cursor (HCURSOR on Windows)

// The kinds: the ids of the three annotation tools.
enum AnnotationType : uint32_t { AnnotationText = 1166, AnnotationArrow = 1167, AnnotationEllipse = 1168 };

constexpr uint32_t AnnotationOpaque = 0x01;  // a text drawn on a white box

struct Annotation {
    uint32_t type;    // AnnotationType
    float x1, y1;     // first point
    float x2, y2;     // second point
    char* text;       // malloc-allocated, owned; null for none
    char* author;     // malloc-allocated, owned; null for none
    uint32_t colour;  // 0x00BBGGRR
    uint32_t date;    // packed date of creation
    uint32_t time;    // packed time of creation
    uint32_t flags;   // AnnotationOpaque

    // Stores every field; the old strings are freed and the new ones copied
    // (none for null).
    void Set(uint32_t type, float x1, float y1, float x2, float y2, const char* text, const char* author,
             uint32_t colour, uint32_t date, uint32_t time, uint32_t flags);
    void FreeText();

    // Screen rectangles at the given origin and zoom (handles are
    // truncate(5 x zoom) pixels from their point): the body around both
    // points, each point's handle and the rectangle of the two points as
    // they are. Double resolution halves the positions, not the handles.
    // Any of the last three may be null. Returns bounds.
    ScreenRect* GetScreenRects(ScreenRect* bounds, const ViewDocument* document, ScreenRect* handle1,
                               ScreenRect* handle2, ScreenRect* pointRect, int originX, int originY, float zoom) const;
    // The inverse for a body rectangle at zoom 1 and origin 0.
    void SetFromScreenRect(const ScreenRect& rect, const ViewDocument* document);
    // Handle 0 moves both points, 1 the first, 2 the second; others nothing.
    void Move(float dx, float dy, int handle);
    // Whether the resize cursor runs north-west to south-east (else
    // north-east to south-west).
    bool ResizesAlongMainDiagonal() const;
    // on = 1 sets the mask bits, anything else clears them.
    void SetFlag(uint32_t mask, uint8_t on);

    // Texts in module-wide buffers; callers copy what they keep.
    const char* DateText() const;
    const char* TimeText() const;
    // "Text", "Arrow" or "Ellipse" from the string table; for another type
    // the text of the previous call.
    const char* TypeName() const;

    // Windows only. Draws the note on a screen or printer device context at
    // the origin and zoom; selected = 1 adds the dotted frame and the
    // handles; scaleFont = 1 scales the 11-point font by the zoom.
    void Draw(HDC__* dc, const ViewDocument* document, uint8_t selected, int originX, int originY, float zoom,
              uint8_t scaleFont) const;
    // The sizing cursor along the diagonal of ResizesAlongMainDiagonal.
    HICON__* GetResizeCursor() const;
    // Edits the text in place in an edit window over the note, running a
    // nested message loop on the viewer thread. 1 when the edit was
    // committed (by a click outside or a double-click), 0 when it was left
    // (Escape, or the thread's quit message, which stays posted).
    int EditText(const ViewDocument* document);
};
