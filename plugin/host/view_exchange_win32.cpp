// The view carried between the host's current viewport and the viewer's
// camera, both ways. The viewer's camera has no roll: reading a rolled host
// view straightens the host view too, with an undo record.
#include <windows.h>
#include <cmath>

#include "aced.h"
#include "acgs.h"
#include "acut.h"
#include "angles.h"
#include "host_link_win32.h"
#include "view_camera.h"
#include "view_document.h"
#include "view_projection.h"
#include "viewer_state.h"

namespace {

// This lens length stands in wherever a real one is unavailable: it presets the value before the
// host is asked, and it is used when the field width comes out as zero.
constexpr double DefaultLens = 50.0;
constexpr double FilmConstant = 36.80025100708008;
// The reciprocal of FilmConstant (1 / 36.80025 = 0.0271737), so reading and setting the view scale
// by the same ratio. Change both together, or a view carried across and back changes its zoom.
constexpr double LensToFocal = 0.027173728779014143;
constexpr double Threshold = 9.999999974752427e-07;

// Paper space is current: the message, and true.
bool InPaperSpace(const char* verb) {
    short tileMode = HostVariable("TILEMODE"), viewport = HostVariable("CVPORT");
    HostVariable("UCSFOLLOW");
    // With TILEMODE 0, viewport 1 is the paper sheet itself. A floating model viewport on a layout
    // has a higher number and passes.
    if (!(tileMode == 0 && viewport == 1)) return false;
    acutPrintf("Cannot %s viewing parameters in paper space.\n", verb);
    acutPrintf("Please switch to model space.\n");
    return true;
}

// Turns a pixel into the world point behind it, at the camera's own distance, by way of a scratch
// vertex. The result has only float precision, although it is returned in doubles.
AcGePoint3d Unprojected(const ViewDocument& d, float x, float y) {
    MeshVertex v = {};
    v.screenX = x;
    v.screenY = y;
    UnprojectAtDepth(v, d.camera, d.camera.distance);
    return {double(v.x), double(v.y), double(v.z)};
}

}  // namespace

// Each early return comes before the first write to the camera, so a false result leaves the
// caller's camera as it was. The current document supplies only the buffer width.
bool ReadHostView(ViewCamera* camera) {
    if (InPaperSpace("read")) return false;
    int viewport = HostVariable("CVPORT");
    AcGsView* view = acgsGetGsView(viewport, true);
    const ViewDocument* scene = Viewer().CurrentDocument;
    if (!view || !scene) return false;
    double lens = DefaultLens;
    acgsGetLensLength(viewport, lens);
    AcGePoint3d position = view->position(), target = view->target();
    camera->parallel = view->isPerspective() ? 0 : 1;
    camera->eye.x = float(position.x);
    camera->eye.y = float(position.y);
    camera->eye.z = float(position.z);
    camera->target.x = float(target.x);
    camera->target.y = float(target.y);
    camera->target.z = float(target.z);
    // Converts the lens to a focal length in buffer pixels: a buffer 800 wide and a 50 lens give
    // 800 * 50 * 0.0271737, about 1087.
    camera->focal = float(double(scene->bufferWidth) * lens * LensToFocal);
    camera->Update(CameraFromEyeTarget);
    const AcGeVector3d z(0, 0, 1);
    AcGeVector3d v = position - target, u = view->upVector();
    // z x v is horizontal and square to the line of sight, so an up vector without roll has no
    // part along it. With v = (0, -10, 0) the axis is (10, 0, 0): up (0, 0, 1) gives 0, up (0.6,
    // 0, 0.8) gives 6. Looking along Z the axis vanishes, so a twisted plan view counts as
    // unrolled.
    double tilt = u.dotProduct(z.crossProduct(v));
    AcGeVector3d up(0, 0, 1);
    if (u.dotProduct(z) < 0.0) {  // upside down
        camera->elevation = -camera->elevation;
        camera->azimuth = float(WrapAngle(camera->azimuth + Pi));
        camera->Update(CameraMoveEye);
        camera->Update(CameraAzimuthChanged | CameraElevationChanged);
        up = AcGeVector3d(0, 0, -1);
    }
    if (std::fabs(v.x) < Threshold && std::fabs(v.y) < Threshold) {
        // Looking along Z the direction gives no azimuth: the host's right
        // axis, up x V, does. The camera's right axis is (-sin, cos, 0) of
        // its azimuth, down and up alike.
        const AcGeVector3d right = u.crossProduct(v);
        // Inverts right = (-sin a, cos a), whatever its length. A plan view with up (0, 1, 0) and
        // v (0, 0, 10) has right (10, 0, 0), hence an azimuth of -Pi/2.
        camera->azimuth = float(std::atan2(-right.x, right.y));
        camera->Update(CameraAzimuthChanged);
    }
    camera->viewKind = 4;
    if (std::fabs(tilt) > Threshold) {
        // Only the up vector changes here. Position, target, field and projection are handed back
        // as the host had them, and an upside-down view stays upside down.
        view->setView(position, target, up, view->fieldWidth(), view->fieldHeight(),
                      view->isPerspective() ? AcGsView::kPerspective : AcGsView::kParallel);
        acgsSetViewParameters(viewport, view, true, true);
        acgsWriteViewToUndoController(viewport);
    } else {
        acgsSetViewParameters(viewport, view, false, false);
    }
    return true;
}

void HostCmdSetView() {
    const ViewDocument* scene = Viewer().CurrentDocument;
    if (!scene) return;
    if (InPaperSpace("set")) return;
    int viewport = HostVariable("CVPORT");
    int left = 0, bottom = 0, right = 0, top = 0;
    acgsGetViewportInfo(viewport, left, bottom, right, top);
    // A viewport of zero height would divide by zero, so it counts as square.
    double aspect = top != bottom ? double(right - left) / double(top - bottom) : 1.0;
    const ViewCamera& camera = scene->camera;
    float w = float(scene->bufferWidth), h = float(scene->bufferHeight);
    // The centre, the middle of the top edge and the middle of the right edge, all at the same
    // depth. Their differences give the view's up direction and half its width, which is why the
    // width is doubled below.
    AcGePoint3d p0 = Unprojected(*scene, w * 0.5f, h * 0.5f), p1 = Unprojected(*scene, w * 0.5f, 0.0f),
                p2 = Unprojected(*scene, w, h * 0.5f);
    AcGeVector3d up = p1 - p0, rightward = p2 - p0;
    AcGePoint3d eye(camera.eye.x, camera.eye.y, camera.eye.z),
        target(camera.target.x, camera.target.y, camera.target.z);
    AcGeVector3d d = eye - target;
    float fieldWidth = float(2.0 * rightward.length());
    // At distance 100 a field 73.6 wide gives 100 * 36.8 / 73.6 = 50.
    float lens = fieldWidth > 0.0f ? float(d.length() * FilmConstant / fieldWidth) : float(DefaultLens);
    AcGsView* view = acgsGetGsView(viewport, true);
    if (!view) return;
    if (view->mode() == AcGsView::kFlatShaded) view->setMode(AcGsView::k2DOptimized);
    acgsWriteViewToUndoController(viewport);
    // The height follows the host viewport's proportions, not the buffer's: the width seen is
    // kept, and the height seen may differ from the viewer's.
    view->setView(eye, target, up, fieldWidth, fieldWidth / aspect,
                  camera.parallel == 1 ? AcGsView::kParallel : AcGsView::kPerspective);
    double lensLength = lens;
    acgsSetLensLength(viewport, lensLength);
    acgsSetViewParameters(viewport, view, true, true);
    acgsWriteViewToUndoController(viewport);
    if (HWND frame = reinterpret_cast<HWND>(acedGetAcadDockCmdLine())) {
        SetForegroundWindow(frame);
        if (IsIconic(frame)) ShowWindow(frame, SW_RESTORE);
    }
}
