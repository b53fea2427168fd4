// The host's graphics views: one per viewport, with its camera (position,
// target, up vector, field size, projection), render mode and lens length;
// view changes can be recorded for undo. The host program reads the
// records to know what the plug-in did.
#pragma once

#include <vector>

#include "acge.h"

class AcGsView {
public:
    enum Projection { kParallel = 0, kPerspective = 1 };
    enum RenderMode { k2DOptimized = 0, kWireframe = 1, kHiddenLine = 2, kFlatShaded = 3 };

    AcGePoint3d position() const { return position_; }
    AcGePoint3d target() const { return target_; }
    AcGeVector3d upVector() const { return up_; }
    bool isPerspective() const { return projection_ == kPerspective; }
    double fieldWidth() const { return width_; }
    double fieldHeight() const { return height_; }
    RenderMode mode() const { return mode_; }
    bool setMode(RenderMode mode) {
        mode_ = mode;
        return true;
    }
    void setView(const AcGePoint3d& position, const AcGePoint3d& target, const AcGeVector3d& up, double fieldWidth,
                 double fieldHeight, Projection projection = kParallel);

private:
    AcGePoint3d position_{0, 0, 1}, target_{0, 0, 0};
    AcGeVector3d up_{0, 1, 0};
    double width_ = 10.0, height_ = 10.0;
    Projection projection_ = kParallel;
    RenderMode mode_ = k2DOptimized;
};

AcGsView* acgsGetGsView(int viewport, bool create);
bool acgsGetLensLength(int viewport, double& length);
bool acgsSetLensLength(int viewport, const double& length);
bool acgsSetViewParameters(int viewport, const AcGsView* view, bool regenerate, bool rescale);
bool acgsWriteViewToUndoController(int viewport);
bool acgsGetViewportInfo(int viewport, int& left, int& bottom, int& right, int& top);

// The host program's side: what was recorded.
struct HostViewRecord {
    int viewport;
    AcGePoint3d position, target;
    AcGeVector3d up;
    double fieldWidth, fieldHeight, lens;
    bool perspective;
};
std::vector<HostViewRecord>& HostUndoRecords();
int HostViewParameterSets();  // how many times the parameters were set
void SetHostViewportInfo(int viewport, int left, int bottom, int right, int top);
