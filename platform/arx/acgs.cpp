/*
 * Keeps a record for each viewport number, with its view, lens length and window corners, in one
 * process-wide store built on first use. Looking up a number creates its record with default
 * values, so the lens and corner getters answer even for a viewport that was never set up. A view
 * exists only once acgsGetGsView has been asked to create it, and an undo record can be written
 * only after that.
 */
#include "acgs.h"

#include <map>
#include <memory>

namespace {

struct Viewport {
    std::unique_ptr<AcGsView> view;
    double lens = 50.0;
    int info[4] = {0, 0, 800, 600};
};

struct Graphics {
    std::map<int, Viewport> viewports;
    std::vector<HostViewRecord> undo;
    int sets = 0;
};

Graphics& TheGraphics() {
    static Graphics graphics;
    return graphics;
}

}  // namespace

void AcGsView::setView(const AcGePoint3d& position, const AcGePoint3d& target, const AcGeVector3d& up,
                       double fieldWidth, double fieldHeight, Projection projection) {
    position_ = position;
    target_ = target;
    up_ = up;
    width_ = fieldWidth;
    height_ = fieldHeight;
    projection_ = projection;
}

AcGsView* acgsGetGsView(int viewport, bool create) {
    Viewport& v = TheGraphics().viewports[viewport];
    // Made once and then kept, so later calls give the same view with its camera. The record owns
    // it; callers must not delete the pointer.
    if (!v.view && create) v.view = std::make_unique<AcGsView>();
    return v.view.get();
}

bool acgsGetLensLength(int viewport, double& length) {
    length = TheGraphics().viewports[viewport].lens;
    return true;
}

bool acgsSetLensLength(int viewport, const double& length) {
    TheGraphics().viewports[viewport].lens = length;
    return true;
}

bool acgsSetViewParameters(int, const AcGsView* view, bool, bool) {
    // Counted before the view is looked at, so a call with a null view counts too.
    ++TheGraphics().sets;
    return view != nullptr;
}

bool acgsWriteViewToUndoController(int viewport) {
    Viewport& v = TheGraphics().viewports[viewport];
    if (!v.view) return false;
    const AcGsView& view = *v.view;
    TheGraphics().undo.push_back({viewport, view.position(), view.target(), view.upVector(), view.fieldWidth(),
                                  view.fieldHeight(), v.lens, view.isPerspective()});
    return true;
}

bool acgsGetViewportInfo(int viewport, int& left, int& bottom, int& right, int& top) {
    const int* info = TheGraphics().viewports[viewport].info;
    left = info[0];
    bottom = info[1];
    right = info[2];
    top = info[3];
    return true;
}

std::vector<HostViewRecord>& HostUndoRecords() { return TheGraphics().undo; }
int HostViewParameterSets() { return TheGraphics().sets; }

void SetHostViewportInfo(int viewport, int left, int bottom, int right, int top) {
    int* info = TheGraphics().viewports[viewport].info;
    info[0] = left;
    info[1] = bottom;
    info[2] = right;
    info[3] = top;
}
