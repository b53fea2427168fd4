#include "importer_xgl.h"

#include "filter_memory_budget.h"
#include "layer.h"
#include "xgl_emitter.h"
#include "xgl_parser.h"
#include "xgl_scene_cost.h"
#include "zgl_stream.h"

namespace {

// The scene's bytes against the budget's, in the largest unit the budget
// holds once: the scene's rounded up and the budget's down, so that the
// scene reads as the more.
std::string OverBudget(uint64_t scene, uint64_t budget) {
    static const char* const units[] = {"bytes", "KB", "MB", "GB"};
    int k = 0;
    while (k < 3 && budget >> (10 * (k + 1)) != 0) ++k;
    const uint64_t unit = uint64_t(1) << (10 * k);
    const std::string name = std::string(" ") + units[k];
    return "the scene would take " + std::to_string(scene / unit + (scene % unit != 0)) + name + ", more than the " +
           std::to_string(budget / unit) + name + " of memory an import may use";
}

}  // namespace

ImporterXgl::ImporterXgl(ViewDocument* document_, FilterHostCallback host_) : document(document_), host(host_) {}

// The percentage only grows.
void ImporterXgl::Progress(int32_t percent) {
    if (percent <= lastPercent) return;
    lastPercent = percent;
    ProgressArgs args{percent};
    host(HostCbProgress, &args, 0);
}

int32_t ImporterXgl::Run(const char* path) {
    Progress(0);
    XglText text;
    ZglStream stream;
    // Reading the file is the first tenth of the read, parsing the rest.
    if (!stream.ReadFile(path, &text, [this](double share) { Progress(int32_t(share * 10)); })) {
        reason = stream.Reason();
        return 0;
    }
    return RunOnText(text.View());
}

int32_t ImporterXgl::RunOnText(std::string_view text) {
    Progress(0);
    const uint64_t budget = FilterMemoryBudget();
    // A text that draws no mesh twice is charged as it is read; one that
    // may copy meshes is costed whole before the host receives any of it.
    if (XglMayCopyMeshes(text) && !SceneFits(text, budget)) return 0;
    XglTree tree;
    XglParser parser;
    // The text is held while the scene is made from it.
    XglEmitter emitter(document, host, &tree, text, budget, text.size());
    // The scene reaches the host as the text is read.
    const bool parsed = parser.Parse(
        text, &tree, [this](double share) { Progress(40 + int32_t(share * 59)); }, &emitter);
    if (emitter.HostFailed()) {
        reason = emitter.FirstError();
        return 0;
    }
    if (!parsed) {
        reason = parser.Reason();
        return 0;
    }
    if (!RootIsWorld(tree)) return 0;
    Progress(100);
    leftOut = emitter.LeftOut();
    if (emitter.ErrorCount() == 0) return 1;
    reason = "the file has generated " + std::to_string(emitter.ErrorCount()) + " parse error" +
             (emitter.ErrorCount() == 1 ? "" : "s") + "; the first: " + emitter.FirstError();
    return 0;
}

bool ImporterXgl::RootIsWorld(const XglTree& tree) {
    if (tree.root->tag == XglWorld) return true;
    reason = std::string("the root element is <") + XglTagName(tree.root->tag) + ">, not <WORLD>";
    return false;
}

// A first read of the text that keeps no geometry: the scene it describes,
// with the text held, against the budget, before the host receives any
// of it.
bool ImporterXgl::SceneFits(std::string_view text, uint64_t budget) {
    XglTree tree;
    XglParser parser;
    XglSceneCost cost(&tree);
    if (!parser.Parse(
            text, &tree, [this](double share) { Progress(10 + int32_t(share * 30)); }, &cost)) {
        reason = parser.Reason();
        return false;
    }
    if (!RootIsWorld(tree)) return false;
    const uint64_t scene = SaturatingAdd(cost.Bytes(), text.size());
    if (scene <= budget) return true;
    reason = OverBudget(scene, budget);
    return false;
}
