#include "vrml_import_context.h"

#include <cmath>

#include "user_settings.h"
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
    reason = "the VRML " + std::string(text.version == 1 ? "1.0" : "2.0") + " file reads to its end (" +
             std::to_string(parser.Counts().nodesMade) +
             " nodes), but this filter cannot yet turn its nodes into layers";
    (void)document;
    return 0;
}
