/*
 * Passes an entity's traits on to the sink and answers the host from the shared draw state. The
 * colour index and layer are kept here as well, because color() and layerId() answer from them,
 * while thickness is held by the sink alone.
 */
#include "capture_draws.h"

#include "capture_geometry.h"
#include "capture_sink.h"

void CaptureTraits::setColor(uint16_t index) {
    colourIndex = index;
    sink->SetColorIndex(index);
}

void CaptureTraits::setLayer(const AcDbObjectId& id) {
    layer = id;
    sink->SetLayer(id);
}

void CaptureTraits::setThickness(double thickness) { sink->SetThickness(thickness); }

double CaptureTraits::thickness() const { return sink->Thickness(); }

// Before traits are wired the answer is false.
bool CaptureWorldDraw::regenAbort() const { return state.traits && state.traits->sink->Stopped(); }
bool CaptureViewportDraw::regenAbort() const { return state.traits && state.traits->sink->Stopped(); }

AcGiGeometry* CaptureWorldDraw::rawGeometry() const { return static_cast<AcGiWorldGeometry*>(state.geometry); }
AcGiWorldGeometry& CaptureWorldDraw::geometry() const { return *state.geometry; }
AcGiGeometry* CaptureViewportDraw::rawGeometry() const { return static_cast<AcGiViewportGeometry*>(state.geometry); }
AcGiViewportGeometry& CaptureViewportDraw::geometry() const { return *state.geometry; }
