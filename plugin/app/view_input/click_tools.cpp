/*
 * Turns clicks and cursor moves in the view into the actions of the click tools: a camera set by
 * eye, target and opening, a distance between vertices, a section plane and slide annotations.
 * ToolClick and ToolHover choose the handler by the viewer's ActiveTool. Fixed clicks collect as
 * path points in the document, and their count tells a tool which step it is at; the point under
 * the cursor stays apart in ClickTools(). A tool that ends through EndClickTool needs the render
 * mode and double resolution saved in the document beforehand. The geometry at the end serves
 * these handlers.
 */
#include "click_tools.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "angles.h"
#include "annotation.h"
#include "app_state.h"
#include "camera_animation.h"
#include "command_dispatcher.h"
#include "dates.h"
#include "layer.h"
#include "layer_list.h"
#include "slide.h"
#include "string_resources.h"
#include "vector_math.h"
#include "view_camera.h"
#include "view_document.h"
#include "view_input.h"
#include "view_projection.h"
#include "view_state.h"
#include "viewer_app_state.h"
#include "viewer_state.h"

namespace {

// String number of the first unit name: unit 1 is 12200 and unit 20 is 12219.
constexpr uint32_t UnitNames = 12200;

// A path point at the click, with its world position on the plane through
// the camera's target.
void AppendClickPoint(ViewDocument* d, float x, float y) {
    MeshVertex* p = d->AddPathPoint();
    p->screenX = x;
    p->screenY = y;
    // Works from the screen position just set and the camera as it stands, so a click has to be
    // appended before the view changes.
    UnprojectVertex(*p, d->camera, false);
}

// Moves the loose end that follows the cursor. It is not a path point, so it never advances the
// tool's step.
void FollowCursor(ViewDocument* d, float x, float y) {
    ClickToolState& tools = ClickTools();
    tools.floating = MeshVertex{};
    tools.floating.screenX = x;
    tools.floating.screenY = y;
    UnprojectVertex(tools.floating, d->camera, false);
    tools.hasFloating = 1;
}

// Ends a tool that put a camera of its own: the saved render mode and
// double resolution back, the capture released, the path cleared.
void EndClickTool(ViewDocument* d, WindowHandle window) {
    d->renderMode = d->cutSavedRenderMode;
    d->SetDoubleResolution(d->cutSavedAntiAliasing);
    Shell().ReleaseCapture(window);
    Viewer().ActiveTool = ToolNone;
    d->ClearPath();
    ClickTools().hasFloating = 0;
}

// The camera looking from the eye to the target with the cone's opening.
void LookThroughCone(ViewDocument* d) {
    // Expects at least two path points, the eye first and the target second, and a half angle
    // already limited away from zero.
    ViewCamera& c = d->camera;
    c.eye = d->pathPoints[0];
    c.target = d->pathPoints[1];
    // Half the buffer's width over the tangent makes the cone's opening fill the width: a buffer
    // 800 wide and a half angle of 45 degrees give a focal length of 400.
    c.focal = float(d->bufferWidth / 2) / std::tan(ClickTools().halfAngle);
    c.Update(CameraFromEyeTarget);
}

// Clicks one and two fix the eye and the target, and the third the opening, after which the view
// turns to show the cone from the side. From then on a click on the cone starts a height drag, and
// a click outside it accepts the camera and ends the tool.
void LorvaneClick(ViewDocument* d, WindowHandle window, int32_t x, int32_t y) {
    ClickToolState& tools = ClickTools();
    if (d->pathPointCount < 2) {
        AppendClickPoint(d, float(x), float(y));
        return;
    }
    if (d->pathPointCount == 2) {
        AppendClickPoint(d, float(x), float(y));
        const MeshVertex* p = d->pathPoints;
        // Measured now, while the three screen positions still belong to the same view;
        // GetViewConeTriangle later overwrites them with positions in the side view.
        tools.halfAngle =
            LorvaneHalfAngle(p[0].screenX, p[0].screenY, p[1].screenX, p[1].screenY, p[2].screenX, p[2].screenY);
        tools.hasFloating = 0;
        d->SetStandardView(ViewKindPerspective, false);
        SyncHouseCamera(d->camera);
        LookThroughCone(d);
        // A side view of the eye, the target and the cone.
        d->camera.azimuth = float(WrapAngle(d->camera.azimuth - HalfPi));
        d->camera.Update(CameraAzimuthChanged | CameraMoveEye);
        d->camera.parallel = 1;
        SyncHouseCamera(d->camera);
        d->ProjectAll();
        d->UpdateVisibleBounds();
        d->ZoomExtents();
        Redraw(true, true, false);
        return;
    }
    float corners[3][2];
    if (!GetViewConeTriangle(d, corners)) return;
    const MeshVertex& target = d->pathPoints[1];
    tools.coneRegion = uint32_t(HitTestViewCone(corners, target.screenX, target.screenY, x, y));
    if (tools.coneRegion != 0) return;  // a height drag follows
    // The camera still holds the side view, and drags may have changed the heights of eye and
    // target, so it is built again from the path points.
    LookThroughCone(d);
    d->camera.parallel = 0;
    d->ProjectAll();
    SyncHouseCamera(d->camera);
    EndClickTool(d, window);
    d->UpdateVisibleBounds();
    Redraw(true, false, false);
    PushViewHistory();
}

void DistanceClick(ViewDocument* d, WindowHandle window, bool doubleClick, int32_t x, int32_t y) {
    if (doubleClick) {
        Shell().PostCommand(window, CmdCancelTool, 0);
        return;
    }
    int layer = -1, vertex = -1;
    // FLT_MAX is the answer when no vertex is near enough. The test comes before the one for an
    // existing point, so a click on empty space beeps and leaves a shown measurement alone.
    if (d->PickNearest(x, y, &layer, &vertex) == FLT_MAX || layer < 0 || vertex < 0) {
        Shell().Beep();
        return;
    }
    // The second end is never stored: ToolHover keeps it as the floating point. A click on a
    // vertex while a first end exists therefore clears the measurement, and the next click starts
    // a new one.
    if (d->pathPointCount > 0) {
        d->ClearPath();
        ClickTools().hasFloating = 0;
        Redraw(false, false, false);
        return;
    }
    *d->AddPathPoint() = d->layers->layers[layer]->vertices[vertex];
}

void MekticClick(ViewDocument* d, WindowHandle window, int32_t x, int32_t y) {
    // With double resolution the camera projects into a buffer of twice the view's size, so a
    // click at 100 lies at 200 there.
    float k = d->antiAliasing == 1 ? 2.0f : 1.0f;
    AppendClickPoint(d, float(x) * k, float(y) * k);
    if (d->pathPointCount < 3) return;
    const MeshVertex* p = d->pathPoints;
    // The plane depends on the camera the points were clicked in, so it is computed before the
    // saved camera returns, and before EndClickTool clears the path that p points into.
    MekticPlane(p[0], p[1], p[2], d->camera, d->clipPlane);
    d->sectionCut = 1;
    d->camera = d->toolSavedCamera;
    SyncHouseCamera(d->camera);
    d->ProjectAll();
    d->UpdateVisibleBounds();
    EndClickTool(d, window);
    Redraw(true, false, false);
}

void AnnotationClick(ViewDocument* d, WindowHandle window, int32_t x, int32_t y) {
    float k = d->antiAliasing == 1 ? 2.0f : 1.0f;
    MeshVertex* p = d->AddPathPoint();
    p->screenX = float(x) * k;
    p->screenY = float(y) * k;
    if (d->pathPointCount < 2) return;
    ViewerShell& shell = Shell();
    const ViewCamera& c = d->camera;
    // Annotation points are kept relative to the view's centre with its pan: with a centre of 400
    // and a pan of 20, a click at 500 is stored as 80.
    float ox = c.centreX + c.panX, oy = c.centreY + c.panY;
    const MeshVertex* q = d->pathPoints;
    Annotation note = {};
    note.Set(d->toolStage, q[0].screenX - ox, q[0].screenY - oy, q[1].screenX - ox, q[1].screenY - oy, nullptr,
             ViewerApp().annotationAuthor, ViewerApp().annotationColour, CurrentDatePacked(), CurrentTimePacked(), 0);
    bool keep = true;
    // Only a text annotation asks for input; cancelling the editor or leaving the text empty drops
    // it.
    if (note.type == AnnotationText) keep = shell.EditAnnotationText(note) && note.text && note.text[0];
    int32_t slide = ClickTools().annotationSlide;
    if (keep && slide >= 0 && slide < d->slideCount) {
        d->slides[slide].AddAnnotation(note);  // the slide takes over the texts
        d->modified = 1;
        shell.SlidesChanged(slide);
        shell.SelectAnnotation(slide, d->slides[slide].annotationCount - 1);
    } else {
        // No slide took the note, so its texts are still owned here and must be freed.
        note.FreeText();
    }
    shell.ReleaseCapture(window);
    Viewer().ActiveTool = ToolNone;
    d->ClearPath();
    ClickTools().hasFloating = 0;
    Redraw(false, false, false);
    shell.RepaintToolbarButtons();
}

}  // namespace

ClickToolState& ClickTools() { return App().clickTools; }

// Only the distance and animation path tools are told of a double click; the others treat it as a
// plain click.
void ToolClick(ViewDocument* d, WindowHandle window, bool doubleClick, int32_t x, int32_t y) {
    switch (Viewer().ActiveTool) {
    case ToolLorvane: LorvaneClick(d, window, x, y); return;
    case ToolDistance: DistanceClick(d, window, doubleClick, x, y); return;
    case ToolMektic: MekticClick(d, window, x, y); return;
    case ToolAnnotation: AnnotationClick(d, window, x, y); return;
    case ToolAnimationPath: AnimationPathClick(d, window, doubleClick, x, y); return;
    default: return;
    }
}

void ToolHover(ViewDocument* d, int32_t x, int32_t y) {
    int32_t n = d->pathPointCount;
    switch (Viewer().ActiveTool) {
    case ToolLorvane:
        // Nothing follows the cursor before the eye is set, nor after the third click has fixed
        // the opening.
        if (n < 1 || n > 2) return;
        FollowCursor(d, float(x), float(y));
        break;
    case ToolMektic:
    case ToolAnnotation: {
        if (n < 1) return;
        float k = d->antiAliasing == 1 ? 2.0f : 1.0f;
        FollowCursor(d, float(x) * k, float(y) * k);
        break;
    }
    case ToolDistance: {
        int layer = -1, vertex = -1;
        if (n != 1) return;
        // Away from any vertex the last floating end stays, so the measurement does not vanish
        // between vertices.
        if (d->PickNearest(x, y, &layer, &vertex) == FLT_MAX || layer < 0 || vertex < 0) return;
        ClickTools().floating = d->layers->layers[layer]->vertices[vertex];
        ClickTools().hasFloating = 1;
        break;
    }
    case ToolAnimationPath: AnimationPathHover(d, x, y); return;
    default: return;
    }
    Redraw(false, true, false);
}

// Raises or lowers the part of the cone that the last click hit: region 1 moves the eye, 3 the
// target and 2 both by the same amount, which keeps the line of sight's slope.
void LorvaneHeightDrag(ViewDocument* d, int32_t x, int32_t y) {
    ViewInputState& input = ViewInput();
    uint32_t region = ClickTools().coneRegion;
    if (d->pathPointCount < 3 || region == 0) return;
    MeshVertex from = {}, to = {};
    from.screenX = float(input.lastX);
    from.screenY = float(input.lastY);
    to.screenX = float(x);
    to.screenY = float(y);
    UnprojectVertex(from, d->camera, false);
    UnprojectVertex(to, d->camera, false);
    float dz = to.z - from.z;
    if (region == 1 || region == 2) d->pathPoints[0].z += dz;
    if (region == 2 || region == 3) d->pathPoints[1].z += dz;
    // Each move adds only the step since the previous one, so the last position must advance with
    // it.
    input.lastX = x;
    input.lastY = y;
    Redraw(false, true, false);
}

float LorvaneHalfAngle(float x0, float y0, float x1, float y1, float x2, float y2) {
    float a1 = SegmentAngle(x0, y0, x1, y1), a2 = SegmentAngle(x0, y0, x2, y2);
    float h = float(std::fabs(WrapAngle(a2 - a1)));
    // The opening is the smaller angle between the two rays.
    if (h > Pi) h = float(TwoPiDouble - h);
    // A third click on the line of sight gives an angle of zero, whose tangent LookThroughCone
    // would divide by; near 90 degrees the cosine in ConeCorners would vanish.
    if (h > LorvaneMaxHalfAngle) h = LorvaneMaxHalfAngle;
    if (h < LorvaneMinHalfAngle) h = LorvaneMinHalfAngle;
    return h;
}

void ConeCorners(float ex, float ey, float tx, float ty, float h, float corners[3][2]) {
    float a = SegmentAngle(ex, ey, tx, ty);
    // Dividing by the cosine puts the target on the middle of the base. Eye (0, 0), target (100,
    // 0) and 45 degrees give r = 141.4 and corners (100, -100) and (100, 100).
    float r = std::hypot(tx - ex, ty - ey) / std::cos(h);
    corners[0][0] = ex;
    corners[0][1] = ey;
    corners[1][0] = ex + r * std::cos(a - h);
    corners[1][1] = ey + r * std::sin(a - h);
    corners[2][0] = ex + r * std::cos(a + h);
    corners[2][1] = ey + r * std::sin(a + h);
}

// Projects the path points through the current camera, replacing their stored screen positions,
// and is false until all three clicks are made.
bool GetViewConeTriangle(ViewDocument* d, float corners[3][2]) {
    if (d->pathPointCount < 3 || !d->pathPoints) return false;
    for (int i = 0; i < 3; ++i) ProjectVertex(d->pathPoints[i], d->camera, true);
    const MeshVertex* p = d->pathPoints;
    float h = ClickTools().halfAngle;
    if (h < LorvaneMinHalfAngle) h = LorvaneMinHalfAngle;
    if (h > LorvaneMaxHalfAngle) h = LorvaneMaxHalfAngle;
    ConeCorners(p[0].screenX, p[0].screenY, p[1].screenX, p[1].screenY, h, corners);
    return true;
}

// Answers 0 outside the cone, 1 near the eye, 3 near the target (mx, my) and 2 between them.
int32_t HitTestViewCone(const float corners[3][2], float mx, float my, int32_t x, int32_t y) {
    int64_t cx[3], cy[3];
    for (int i = 0; i < 3; ++i) {
        cx[i] = int64_t(corners[i][0]);
        cy[i] = int64_t(corners[i][1]);
    }
    // Inside when the point lies on the same side of the three edges.
    int positive = 0, negative = 0;
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3;
        int64_t cross = (cx[j] - cx[i]) * (y - cy[i]) - (cy[j] - cy[i]) * (x - cx[i]);
        positive += cross > 0 ? 1 : 0;
        negative += cross < 0 ? 1 : 0;
    }
    // A zero product means the point is on an edge's line and counts for neither side, so the
    // border belongs to the cone.
    if (positive > 0 && negative > 0) return 0;
    int64_t bx = int64_t(mx), by = int64_t(my);
    int64_t l2 = (bx - cx[0]) * (bx - cx[0]) + (by - cy[0]) * (by - cy[0]);
    // The distances are squared, so a tenth means a radius of about 0.316 of the length. With the
    // target 100 from the eye the limit is 1000: 30 along the axis gives 900 and region 1, 50
    // gives region 2, and 80 gives region 3.
    int64_t t = l2 / 10;
    int64_t toApex = (x - cx[0]) * (x - cx[0]) + (y - cy[0]) * (y - cy[0]);
    int64_t toBase = (x - bx) * (x - bx) + (y - by) * (y - by);
    if (toApex < t) return 1;
    if (toBase < t) return 3;
    return 2;
}

void MekticPlane(const MeshVertex& p0, const MeshVertex& p1, const MeshVertex& p2, const ViewCamera& camera,
                 float plane[4]) {
    MeshVertex r = p1;
    ProjectVertex(r, camera, true);
    // A copy of p1 pushed one unit deeper at the same screen position gives a third point along
    // the line of sight, so the plane is seen edge on, as the line drawn from p0 to p1.
    r.depth += 1.0f;
    UnprojectVertex(r, camera, true);
    const float a[3] = {p1.x, p1.y, p1.z}, b[3] = {p0.x, p0.y, p0.z}, c[3] = {r.x, r.y, r.z};
    PlaneFromPoints(plane, a, b, c);
    const float kept[3] = {p2.x, p2.y, p2.z};
    // The plane's direction follows from the order of the first two clicks; flipping it puts the
    // third click on the side of negative distance in either order.
    if (PlaneDistance(plane, kept) > 0.0f) FlipPlane(plane);
}

float MekticArrowAngle(float x0, float y0, float x1, float y1, float cx, float cy) {
    float a = SegmentAngle(x0, y0, x1, y1);
    // The side of the cursor against the side of the normal at a + 90
    // degrees, by the cross product with the line's direction: right for
    // a line of any slope, vertical ones included.
    double dx = double(x1) - x0, dy = double(y1) - y0;
    // For a line from (0, 0) to (10, 0) and a cursor at (5, 5) this is 50 and the normal's side is
    // 10; the same sign turns the arrow to -90 degrees. A cursor exactly on the line gets +90.
    double cursorSide = dx * (double(cy) - y0) - dy * (double(cx) - x0);
    double normalSide = dx * std::sin(a + HalfPi) - dy * std::cos(a + HalfPi);
    // Pointing away from the cursor, to the side that stays.
    float s = cursorSide * normalSide > 0.0 ? -1.0f : 1.0f;
    return a + s * HalfPi;
}

// The unit only selects the name after the number and does not convert the distance. Points (0, 0,
// 0) and (3, 4, 0) give 5.000, and a unit outside 1 to 20 leaves the number alone.
void FormatDistanceLabel(const MeshVertex& a, const MeshVertex& b, uint32_t unit, char* text, int size) {
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y, dz = double(b.z) - a.z;
    double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (unit >= 1 && unit <= 20)
        std::snprintf(text, size_t(size), "%.3f %s", distance, LoadResString(UnitNames + unit - 1));
    else std::snprintf(text, size_t(size), "%.3f", distance);
}
