#include "vrml_import_context.h"

#include <cmath>
#include <memory>

#include "layer.h"
#include "layer_list.h"
#include "user_settings.h"
#include "view_update.h"
#include "vrml_scanner.h"
#include "vrml_scene_parser.h"

namespace {

constexpr const char* SettingsKey = "Software\\HastrelTechnologies\\Common";
constexpr int32_t DefaultPrecision = 5;

}  // namespace

VrmlImportContext::VrmlImportContext(ViewDocument* document_, FilterHostCallback host_)
    : document(document_), host(host_) {}

void VrmlImportContext::Progress(int32_t percent) {
    ProgressArgs args{percent};
    host(HostCbProgress, &args, 0);
}

int32_t VrmlImportContext::SegmentsFor(int32_t precision) {
    // Worked in double and held to a sensible range, so that a stray
    // setting can neither overflow the conversion nor ask for no circle.
    double s = 5.0 - std::trunc(-3.1 * double(precision));
    if (s < MinSegments) return MinSegments;
    if (s > MaxSegments) return MaxSegments;
    return int32_t(s);
}

void VrmlImportContext::ReadSettings() {
    uint32_t precision = DefaultPrecision;
    UserSettingsKey key(SettingsKey);
    key.ReadDword("precision", &precision);
    segments = SegmentsFor(int32_t(precision));
}

int32_t VrmlImportContext::Run(const char* path) {
    Progress(0);
    ReadSettings();
    VrmlSourceText text;
    if (!LoadVrmlText(path, &text, &reason)) return 0;
    VrmlScanner scanner(text.text.data(), text.Length(), text.version);
    outline = VrmlOutline();
    if (!ReadVrmlOutline(scanner, &outline)) {
        reason = scanner.Reason();
        return 0;
    }
    VrmlScanner sceneScanner(text.text.data(), text.Length(), text.version);
    VrmlSceneParser parser(sceneScanner);
    parser.progress = [this](int32_t percent) { Progress(percent); };
    if (!parser.ParseRoot()) {
        reason = sceneScanner.Reason();
        return 0;
    }
    Progress(50);
    // The tree holds all it read: the text goes before the scene is built.
    text = VrmlSourceText();

    version = sceneScanner.Version();
    states = VrmlStateStack(version);
    nodeCount = parser.Counts().nodesMade;
    progressStep = nodeCount / 1000 > 1 ? nodeCount / 1000 : 1;
    convertedCount = 0;
    layerNameCounter = 0;
    currentLayer = nullptr;
    std::unique_ptr<VrmlSeparator> root = parser.ReleaseRoot();
    if (!ConvertNode(*root)) return 0;
    root.reset();
    Progress(95);

    LayerList* list = document->layers;
    int64_t vertices = 0;
    for (int32_t i = 0; list && i < list->layerCount; ++i) vertices += list->layers[i]->vertexCount;
    if (vertices != 0) {
        CleanLayersArgs clean{list, 1e-6f};
        Send(HostCbCleanLayers, &clean);
    }
    Progress(100);
    if (vertices != 0) {
        UpdateLayersArgs update{list};
        Send(HostCbUpdateLayers, &update);
        SendViewUpdate(document, host);
    }
    return 1;
}
