// The drawing's active view as the scene's camera: the "*ACTIVE" viewport
// record of a drawing shown in model space, sent to the host as a view.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "dxf_importer.h"
#include "dxf_table_view.h"
#include "dxf_view_window.h"
#include "layer.h"
#include "layer_list.h"
#include "view_document.h"

namespace {

// The fixed angles of the standard views along an axis.
bool FixedAngles(uint32_t view, double* azimuth, double* elevation) {
    switch (view) {
    case 1: *azimuth = -DxfPi / 2, *elevation = 0; return true;
    case 2: *azimuth = 0, *elevation = DxfPi / 2; return true;
    case 3: *azimuth = -DxfPi / 2, *elevation = DxfPi / 2; return true;
    case 6: *azimuth = DxfPi / 2, *elevation = DxfPi; return true;
    case 7: *azimuth = DxfPi, *elevation = DxfPi / 2; return true;
    case 8: *azimuth = DxfPi / 2, *elevation = DxfPi / 2; return true;
    default: return false;
    }
}

bool Finite(const DxfVec& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

void DxfImporter::ApplyActiveViewport(ViewCamera& camera) {
    DxfTableVport* active = nullptr;
    for (int32_t i = 0; i < document.tableVport.count && !active; ++i) {
        auto* v = static_cast<DxfTableVport*>(document.tableVport.GetAt(i));
        if (v->name.buffer && v->name.CompareNoCase("*ACTIVE") == 0) active = v;
    }
    if (!active) return;
    // A view without a height, or with values that are not numbers, shows
    // nothing: the fitted camera stays.
    const double h = active->viewHeight, twist = active->twistAngle;
    DxfVec d = ToVec(active->viewDirection);
    if (!(h > 0) || !std::isfinite(h) || !std::isfinite(twist) || !Finite(d) || !Finite(ToVec(active->viewTarget)))
        return;
    // A direction of no length looks down, as a new drawing does.
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(length > 0) || !std::isfinite(length)) d = DxfVec{0, 0, 1};

    // The window the view shows, as the host opens the drawing with it: its
    // centre is held in display coordinates, about the target in the plane
    // of the view; it is fitted to the drawing when it leaves part of what
    // it shows out, or shows little of it.
    double width = 0, height = 0;
    const double pictureAspect = PictureSize(&width, &height) ? width / height : 4.0 / 3.0;
    const DxfViewWindow window =
        FittedToScene(SavedViewWindow(ToVec(active->viewTarget), d, twist, active->viewCenter.x, active->viewCenter.y,
                                      h, active->aspectRatio, pictureAspect));
    if (!FitsScene(window.centre) || !(window.height > 0) || !std::isfinite(window.width)) return;
    const uint32_t view = StandardViewOf(d);
    double azimuth = 0, elevation = 0;
    StandardViewAngles(view, d, &azimuth, &elevation);
    // Looking straight down or up, the twist turns the screen about the
    // direction: the azimuth puts the screen's right axis where the twist
    // turned it. The camera has no roll, so a view along any other
    // direction is shown upright, as the host shows it.
    if (d.x == 0 && d.y == 0) azimuth = Atan2Of(window.right.y, -window.right.x);

    std::memset(camera.name, 0, sizeof camera.name);
    std::strncpy(camera.name, active->name.buffer, sizeof camera.name - 1);
    PlaceCamera(camera, view, window.centre, azimuth, elevation, window.height, window.width / window.height);
    AddViewArgs args{&camera, 7};
    Send(HostCbAddView, &args);
}

DxfViewWindow DxfImporter::FittedToScene(const DxfViewWindow& window) const {
    DxfWindowFit fit(window);
    const LayerList& list = *scene->layers;
    for (int32_t i = 0; i < list.layerCount; ++i) {
        const Layer& layer = *list.layers[i];
        for (int32_t k = 0; k < layer.vertexCount; ++k)
            fit.Add({layer.vertices[k].x, layer.vertices[k].y, layer.vertices[k].z});
    }
    return fit.Fitted();
}

void DxfImporter::StandardViewAngles(uint32_t view, const DxfVec& direction, double* azimuth, double* elevation) {
    if (!FixedAngles(view, azimuth, elevation)) ViewAnglesOf(direction, azimuth, elevation);
}

void DxfImporter::PlaceCamera(ViewCamera& camera, uint32_t view, const DxfVec& target, double azimuth, double elevation,
                              double h, double aspect) const {
    camera.viewKind = view;
    camera.target.x = float(target.x);
    camera.target.y = float(target.y);
    camera.target.z = float(target.z);
    // The eye stands the view height away from the target, in the direction
    // that the angles give (the viewer places it so as well).
    camera.eye.x = float(target.x + h * std::sin(elevation) * std::cos(azimuth));
    camera.eye.y = float(target.y + h * std::sin(elevation) * std::sin(azimuth));
    camera.eye.z = float(target.z + h * std::cos(elevation));
    camera.distance = float(h);
    camera.azimuth = float(azimuth);
    camera.elevation = float(elevation);
    camera.cameraValue = 0;
    camera.parallel = 1;
    // The window, widened to the picture's shape, fills the picture. A host
    // with no picture size keeps the zoom it fitted, rather than a zoom of 0
    // that would draw the whole drawing in one point.
    double width = 0, height = 0;
    if (PictureSize(&width, &height)) camera.focal = float(WindowFocal(width, height, aspect));
}

bool DxfImporter::PictureSize(double* width, double* height) const {
    // A host that has not sized its rendering buffer yet gives its view's
    // size.
    int32_t w = scene->bufferWidth, v = scene->bufferHeight;
    if (w <= 0 || v <= 0) w = scene->viewWidth, v = scene->viewHeight;
    if (w <= 0 || v <= 0) return false;
    *width = w, *height = v;
    return true;
}

double DxfImporter::WindowFocal(double width, double height, double aspect) {
    // With the eye the window's height away, the zoom is the picture's
    // height that the window's height takes.
    if (!(aspect > 0) || !std::isfinite(aspect)) return height;
    return std::min(height, width / aspect);
}
