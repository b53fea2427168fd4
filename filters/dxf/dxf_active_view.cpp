// The drawing's active view as the scene's camera: the "*ACTIVE" viewport
// record of a drawing shown in model space, sent to the host as a view.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "dxf_header.h"
#include "dxf_importer.h"
#include "dxf_table_view.h"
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

    const DxfHeader* header = document.header;
    const DxfTableUcs* ucs = nullptr;
    if (active->ucsVp != 0) ucs = active->ucs;
    else if (header && header->UCSNAME.buffer && header->UCSNAME.buffer[0])
        ucs = document.FindTableUcs(header->UCSNAME);
    else if (header && header->UCSNAMEHANDLE != 0) ucs = document.FindTableUcs(unsigned(header->UCSNAMEHANDLE));

    const uint32_t view = StandardViewOf(d);
    DxfVec target = ToVec(active->viewTarget);
    target.x += active->viewCenter.x;
    target.y += active->viewCenter.y;
    double azimuth = 0, elevation = 0;
    StandardViewAngles(view, d, &azimuth, &elevation);
    if (ucs) {
        OCMatrice m;
        m.Scale(1, -1, 1);
        m.Rotate(0, 0, twist);
        m.Scale(1, -1, 1);
        target = Apply(m, target);
    }
    azimuth = NormalizeAngle(azimuth - twist);
    if (!Finite(target)) return;
    // A saved view that shows none of the drawing (as some programs save a
    // sheet's default view whatever the drawing holds) would leave the
    // picture empty: the fitted camera stays.
    // The window the zoom below gives: the smaller side spans h / 0.6.
    const double w = scene->viewWidth, v = scene->viewHeight;
    const double half = h / 1.2, across = w > 0 && v > 0 ? std::max(w, v) / std::min(w, v) * half : half;
    if (!ViewShowsBox(target, azimuth, elevation, w >= v ? across : half, w >= v ? half : across,
                      scene->layers->bounds))
        return;

    std::memset(camera.name, 0, sizeof camera.name);
    std::strncpy(camera.name, active->name.buffer, sizeof camera.name - 1);
    PlaceCamera(camera, view, target, azimuth, elevation, h, active->aspectRatio);
    AddViewArgs args{&camera, 7};
    Send(HostCbAddView, &args);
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
    // The zoom fills 0.6 of the smaller side of the rendering buffer; a
    // host that has not sized its buffer yet gives its view's size, and
    // one with neither keeps the zoom it fitted, rather than a zoom of 0
    // that would draw the whole drawing in one point.
    int32_t width = scene->bufferWidth, height = scene->bufferHeight;
    if (width <= 0 || height <= 0) width = scene->viewWidth, height = scene->viewHeight;
    if (width <= 0 || height <= 0) return;
    double focal = std::min(width, height) * 0.6;
    // A window wider than the buffer takes at that zoom (a wide screen's
    // saved view) is shown whole: the zoom shrinks to fit its width.
    if (aspect > 0 && std::isfinite(aspect)) focal = std::min(focal, 0.95 * width / aspect);
    camera.focal = float(focal);
}
