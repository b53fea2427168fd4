/*
 * Runs a VRML import as stages that each must succeed before the next: load the text, parse it
 * into a node tree, weigh what the scene will build, walk the tree, then have the host tidy and
 * redraw. Run drives the stages and leaves a sentence in reason where it refuses a file. One
 * memory budget spans them all: the text is taken from it first, the tree is charged through the
 * scanner, and the geometry gets the rest. LeftOut words its line from counters a run has filled,
 * so it is meaningful only afterwards.
 */
#include "vrml_import_context.h"

#include <cmath>
#include <memory>

#include "filter_memory_budget.h"
#include "layer.h"
#include "layer_list.h"
#include "user_settings.h"
#include "view_update.h"
#include "vrml_scanner.h"
#include "vrml_scene_cost.h"
#include "vrml_scene_parser.h"

namespace {

constexpr const char* SettingsKey = "Software\\HastrelTechnologies\\Common";
constexpr int32_t DefaultPrecision = 5;

}  // namespace

VrmlImportContext::VrmlImportContext(ViewDocument* document_, FilterHostCallback host_)
    : document(document_), host(host_) {}

void VrmlImportContext::Progress(int32_t percent) {
    // The record lives on this stack frame, so the pointer the host receives is valid only during
    // the call.
    ProgressArgs args{percent};
    host(HostCbProgress, &args, 0);
}

int32_t VrmlImportContext::SegmentsFor(int32_t precision) {
    // Worked in double and held to a sensible range, so that a stray
    // setting can neither overflow the conversion nor ask for no circle.
    double s = 5.0 - std::trunc(-3.1 * double(precision));
    // Precision 5 gives 5 + 15 = 20 segments; -1 gives 2, raised to 3; 115 gives 361, lowered to
    // 360.
    if (s < MinSegments) return MinSegments;
    if (s > MaxSegments) return MaxSegments;
    return int32_t(s);
}

void VrmlImportContext::ReadSettings() {
    // Set beforehand so that an absent setting leaves the default. A stored value past the int32_t
    // range turns negative in the cast below and ends at MinSegments.
    uint32_t precision = DefaultPrecision;
    UserSettingsKey key(SettingsKey);
    key.ReadDword("precision", &precision);
    segments = SegmentsFor(int32_t(precision));
}

namespace {

// A size as a person reads it: bytes, kilobytes or megabytes, rounded up.
std::string SizeText(uint64_t bytes) {
    if (bytes < 10000) return std::to_string(bytes) + " bytes";
    if (bytes < (uint64_t(10) << 20)) return std::to_string((bytes + 1023) >> 10) + " KB";
    return std::to_string(BudgetMegabytes(bytes)) + " MB";
}

// The files a scene refers to that the import did not open, each named,
// up to MaxNamed of them.
std::string NotOpenedText(const std::vector<std::string>& urls) {
    constexpr size_t MaxNamed = 20;
    std::string said = std::to_string(urls.size()) + (urls.size() == 1 ? " file" : " files") +
                       " it refers to not opened (the import reads this file alone):";
    for (size_t i = 0; i < urls.size() && i < MaxNamed; ++i) said += (i == 0 ? " \"" : ", \"") + urls[i] + "\"";
    // With 23 files, twenty are quoted and the line ends in "and 3 more".
    if (urls.size() > MaxNamed) said += " and " + std::to_string(urls.size() - MaxNamed) + " more";
    return said;
}

}  // namespace

// Returns 0 so that Run can return the call itself; budget must be set before, as the sentence
// quotes it.
int32_t VrmlImportContext::RefuseByBudget(const char* what, uint64_t need) {
    reason = std::string(what) + " the import's memory budget of " + SizeText(budget);
    if (need != UINT64_MAX) reason += ": it would take " + SizeText(need);
    return 0;
}

std::string VrmlImportContext::LeftOut() const {
    std::string said;
    if (drops.count > 0)
        said = std::to_string(drops.count) + (drops.count == 1 ? " part" : " parts") +
               " of the file left out; the first: " + drops.first;
    auto add = [&said](const std::string& part) { said += (said.empty() ? "" : "; ") + part; };
    if (readUpTo < textLength)
        add("the text from byte " + std::to_string(readUpTo) + " on was not read: a '}' there closes nothing");
    if (!drops.unopened.empty()) add(NotOpenedText(drops.unopened));
    if (unfilledFaces > 0)
        add(std::to_string(unfilledFaces) + (unfilledFaces == 1 ? " face" : " faces") +
            " too intricate to fill drawn as an outline alone");
    return said;
}

int32_t VrmlImportContext::Run(const char* path) {
    Progress(0);
    ReadSettings();
    budget = FilterMemoryBudget();
    drops = VrmlDropLog();
    VrmlSourceText text;
    if (!LoadVrmlText(path, &text, &reason)) return 0;
    // The text is held while the tree is read from it.
    const uint64_t textBytes = text.text.size();
    // Must come before the subtraction below: the sizes are unsigned, and a text larger than the
    // budget would wrap to a huge allowance.
    if (textBytes > budget) return RefuseByBudget("the file is larger than", textBytes);
    VrmlScanner sceneScanner(text.text.data(), text.Length(), text.version);
    sceneScanner.SetMemoryBudget(budget - textBytes);
    VrmlSceneParser parser(sceneScanner);
    parser.progress = [this](int32_t percent) { Progress(percent); };
    if (!parser.ParseRoot()) {
        reason = sceneScanner.Reason() + "; the budget is " + SizeText(budget);
        return 0;
    }
    drops = parser.Drops();
    readUpTo = parser.ReadUpTo();
    textLength = text.Length();
    Progress(50);
    // The tree holds all it read: the text goes before the scene is built.
    text = VrmlSourceText();

    // The scanner was built over the text just released, so from here on it may be asked for its
    // version and memory count but must not read.
    version = sceneScanner.Version();
    states = VrmlStateStack(version);
    nodeCount = parser.Counts().nodesMade;
    // Whole-number division: up to 1999 nodes the step is 1, and 250000 nodes give 250.
    progressStep = nodeCount / 1000 > 1 ? nodeCount / 1000 : 1;
    convertedCount = 0;
    layerNameCounter = 0;
    currentLayer = nullptr;
    std::unique_ptr<VrmlSeparator> root = parser.ReleaseRoot();
    // What the conversion builds is weighed before any of it is built.
    geometryLeft = sceneScanner.MemoryLeft() + textBytes;
    // The released text's bytes count as free again: with a budget of 100 MB, a text of 10 and a
    // tree charged 30, the scanner has 60 left and the geometry may take 70.
    const uint64_t need = VrmlSceneCost(version, segments, MaxConversionDepth).Of(*root);
    if (need > geometryLeft) return RefuseByBudget("the scene expands past", need);
    if (!ConvertNode(*root)) return 0;
    root.reset();
    Progress(95);

    LayerList* list = document->layers;
    int64_t vertices = 0;
    // Sums every layer of the document, including any there before the import. A null list leaves
    // the sum at 0, which also skips both callbacks that would pass it on.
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
