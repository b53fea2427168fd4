/*
 * Copies settings out of the viewer and back through one list of field pairs, so a value missing
 * from that list travels in neither direction.
 */
#include "scene_viewer_settings.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "viewer_state.h"

namespace {

// Each value of the settings beside the viewer's field it stands for:
// Current and Apply copy along this one list, in opposite directions.
template <typename Settings, typename State, typename Copy>
void PairFields(Settings& s, State& viewer, Copy copy) {
    copy(s.colourScheme, viewer.ColourScheme);
    copy(s.customColours, viewer.CustomColours);
    copy(s.showHouse, viewer.ShowHouse);
    copy(s.showPattern, viewer.ShowPattern);
    copy(s.wireframeToggle, viewer.WireframeToggle);
    copy(s.stepByStepRendering, viewer.StepByStepRendering);
    copy(s.tooltipsOn, viewer.TooltipsOn);
    copy(s.autoRefresh, viewer.AutoRefresh);
    copy(s.rotateObjectMode, viewer.RotateObjectMode);
    copy(s.author, viewer.Author);
}

// C arrays cannot be assigned, so they are copied element by element. Both sides share one T, so a
// pair that differs in type or array length does not compile.
template <typename T>
void Assign(T& to, const T& from) {
    if constexpr (std::is_array_v<T>) {
        std::copy(std::begin(from), std::end(from), std::begin(to));
    } else {
        to = from;
    }
}

}  // namespace

SceneViewerSettings SceneViewerSettings::Current() {
    SceneViewerSettings s = {};
    PairFields(s, Viewer(), [](auto& setting, const auto& value) { Assign(setting, value); });
    return s;
}

void SceneViewerSettings::Apply() const {
    PairFields(*this, Viewer(), [](const auto& setting, auto& value) { Assign(value, setting); });
    // The copied author may fill its whole array without a terminator; the last byte is forced to
    // zero because SceneAuthor hands the buffer out as C text.
    Viewer().Author[SceneAuthorSize - 1] = '\0';
}

const char* SceneAuthor() { return Viewer().Author; }
