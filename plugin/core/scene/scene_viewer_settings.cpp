#include "scene_viewer_settings.h"

#include <cstring>

#include "viewer_state.h"

namespace {

// The author of the scene last read: kept beside the viewer's state, which
// has no field of its own for it.
char sceneAuthor[SceneAuthorSize];

}  // namespace

SceneViewerSettings SceneViewerSettings::Current() {
    const ViewerState& viewer = Viewer();
    SceneViewerSettings s = {};
    s.colourScheme = viewer.ColourScheme;
    std::memcpy(s.customColours, viewer.CustomColours, sizeof(s.customColours));
    std::memcpy(s.author, sceneAuthor, sizeof(s.author));
    s.showHouse = viewer.ShowHouse;
    s.showPattern = viewer.ShowPattern;
    s.wireframeToggle = viewer.WireframeToggle;
    s.stepByStepRendering = viewer.StepByStepRendering;
    s.tooltipsOn = viewer.TooltipsOn;
    s.autoRefresh = viewer.AutoRefresh;
    s.rotateObjectMode = viewer.RotateObjectMode;
    return s;
}

void SceneViewerSettings::Apply() const {
    ViewerState& viewer = Viewer();
    viewer.ColourScheme = colourScheme;
    std::memcpy(viewer.CustomColours, customColours, sizeof(customColours));
    std::memcpy(sceneAuthor, author, sizeof(sceneAuthor));
    sceneAuthor[SceneAuthorSize - 1] = '\0';
    viewer.ShowHouse = showHouse;
    viewer.ShowPattern = showPattern;
    viewer.WireframeToggle = wireframeToggle;
    viewer.StepByStepRendering = stepByStepRendering;
    viewer.TooltipsOn = tooltipsOn;
    viewer.AutoRefresh = autoRefresh;
    viewer.RotateObjectMode = rotateObjectMode;
}

const char* SceneAuthor() { return sceneAuthor; }
