// The bounding-box overlay of the software frame: the box around the
// visible scene in the tool colour, with its three dimensions written
// beside it, each on a small filled label placed at the edge midpoint
// nearest the eye and kept inside the buffer.
#pragma once

#include <cstdint>

struct HDC__;  // the platform's device context (HDC on Windows)
class ViewDocument;
struct SoftwareFrame;

// Where the labels' texts are measured and written: GDI text on the
// canvas's device context (dc) on Windows, black on the tool colour, in the
// viewer's small font or, in double resolution (large), its 18-point font.
// Write must have finished with the pixels when it returns.
class LabelPainter {
public:
    virtual ~LabelPainter() = default;
    virtual void Measure(HDC__* dc, const char* text, uint8_t large, int32_t* width, int32_t* height) = 0;
    virtual void Write(HDC__* dc, const char* text, uint8_t large, int32_t x, int32_t y) = 0;
};

// Room for "X : " and the "%.3f" form of any float, infinities included.
constexpr int BoxLabelSize = 64;
void FormatBoxLabel(char (&text)[BoxLabelSize], char axis, float extent);

// Draws the box of frame.visibleBounds (nothing when it is empty): plain
// lines in the wireframe mode, depth-tested ones otherwise. Without a
// painter the labels are left out.
void DrawBoundingBox(ViewDocument* document, const SoftwareFrame& frame, LabelPainter* labels);
