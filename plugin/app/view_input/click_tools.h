// The click tools of the view: the three-click point of view (Lorvane),
// the distance between two vertices, the three-click section cut (Mektic)
// and the placing of an annotation. Each collects points in the document's
// path list; the point following the cursor is kept here, beside the list.
// Their geometry is exposed so that the overlays and the tests use the
// same rules.
#pragma once

#include <cstdint>

#include "mesh_records.h"
#include "viewer_shell.h"

class ViewDocument;
struct ViewCamera;

// Lorvane's half opening is limited to 3 pi / 8, and kept above a small
// angle so that its focal length (half width / tan) stays finite.
constexpr float LorvaneMaxHalfAngle = 1.1780972f;
constexpr float LorvaneMinHalfAngle = 0.0174533f;  // one degree

struct ClickToolState {
    MeshVertex floating = {};  // the point that follows the cursor
    uint8_t hasFloating = 0;
    float halfAngle = 0.0f;        // Lorvane's half opening, radians
    uint32_t coneRegion = 0;       // Lorvane's height drag: HitTestViewCone's region
    int32_t annotationSlide = -1;  // the slide that receives the annotation
};

ClickToolState& ClickTools();

// The active tool's press, hover and (Lorvane) height drag.
void ToolClick(ViewDocument* d, WindowHandle window, bool doubleClick, int32_t x, int32_t y);
void ToolHover(ViewDocument* d, int32_t x, int32_t y);
void LorvaneHeightDrag(ViewDocument* d, int32_t x, int32_t y);

// |wrap(a2 - a1)| limited to [LorvaneMinHalfAngle, LorvaneMaxHalfAngle],
// a1 the screen angle from p0 to p1 and a2 from p0 to p2.
float LorvaneHalfAngle(float x0, float y0, float x1, float y1, float x2, float y2);
// The screen corners of a cone with its apex at the eye, its axis through
// the target and half angle h: apex first.
void ConeCorners(float ex, float ey, float tx, float ty, float h, float corners[3][2]);
// The cone of the three path points projected with the current camera;
// false without three points.
bool GetViewConeTriangle(ViewDocument* d, float corners[3][2]);
// 0 outside the triangle, 1 near its apex, 3 near the middle of its base
// (mx, my), 2 elsewhere inside.
int32_t HitTestViewCone(const float corners[3][2], float mx, float my, int32_t x, int32_t y);
// The section plane of Mektic's three points (p0, p1 the cut line, p2 the
// side that is kept): vertical to the screen through the line, p2 on its
// negative side.
void MekticPlane(const MeshVertex& p0, const MeshVertex& p1, const MeshVertex& p2, const ViewCamera& camera,
                 float plane[4]);
// The direction of the side arrows of a cut line from (x0, y0) to (x1, y1)
// for a cursor at (cx, cy): the normal of the line away from the cursor,
// towards the side that stays.
float MekticArrowAngle(float x0, float y0, float x1, float y1, float cx, float cy);
// "%.3f" of the distance of two vertices, and the model unit's name for
// units 1 .. 20.
void FormatDistanceLabel(const MeshVertex& a, const MeshVertex& b, uint32_t unit, char* text, int size);
