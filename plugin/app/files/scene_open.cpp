#include "scene_open.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "file_paths.h"
#include "filter_calls.h"
#include "host_callback_entry.h"
#include "import_record.h"
#include "layer.h"
#include "layer_list.h"
#include "recent_files.h"
#include "render_cache.h"
#include "scene_file.h"
#include "scene_passwords.h"
#include "scene_reader.h"
#include "scene_validator.h"
#include "scheme_colours.h"
#include "view_document.h"
#include "view_state.h"
#include "viewer_app_state.h"
#include "viewer_shell.h"
#include "viewer_state.h"

namespace {

constexpr uint32_t DefaultTriangleColour = 15377542;  // RGB(134, 165, 234) as 0x00BBGGRR

std::unique_ptr<ViewDocument> openedScene;

std::unique_ptr<ViewDocument> NewSceneDocument() {
    int32_t width = 0, height = 0;
    Shell().ViewSize(&width, &height);
    auto d = std::make_unique<ViewDocument>(width, height, 0, 0, DocumentKindScene);
    d->layers = new LayerList();
    d->cameraLoaded = 0;
    d->loadScratch[0] = d->loadScratch[1] = 0;
    d->loadFlags = (d->loadFlags & ~2u) | 1u;
    return d;
}

// ViewDocument::Load of a scene file: the load's message on failure.
bool ReadSceneFile(FILE* file, ViewDocument& d) {
    SceneReader reader = SceneReader::OnFile(file);
    uint32_t result = LoadScene(reader, d, true);
    if (result == SceneLoaded) return true;
    static const uint32_t Messages[] = {StringSceneNewer, StringSceneIncompatible, StringSceneDamaged,
                                        StringOutOfMemory};
    Shell().ShowMessage(result <= SceneTooLarge ? Messages[result - 1] : StringSceneDamaged, true);
    return false;
}

bool ImportFile(const char* path, ViewDocument& d) {
    if (FindImportFilter(ExtensionOf(path)) == -1) return false;
    // What the filter hands over beside the scene's records is kept for
    // the import: the background it sets is taken with the scene.
    ImportRecord record;
    HostCallbackState& state = CallbackState();
    ImportRecord* outer = state.record;
    state.record = &record;
    std::string reason;
    int32_t result = ImportWithFilterFor(&d, path, &reason);
    state.record = outer;
    // What a filter built is checked before it is shown; a scene that
    // breaks a rule is refused as a damaged file.
    SceneFault fault;
    if (result == 1 && ValidateScene(d, &fault)) {
        d.layers->KeepLineLayersInWireframe();
        if (record.hasBackground && record.backgroundScheme == SchemeCustom) {
            SetCustomBackgroundColour(record.background);
            Viewer().ColourScheme = SchemeCustom;
        }
        // A file read in part is shown, and the user told what is missing.
        if (!reason.empty()) Shell().ShowMessageWithReason(StringImportPartial, reason.c_str(), false);
        return true;
    }
    // The user is told why: the filter's own reason, or the rule the
    // scene broke.
    if (result == 1) reason = std::string("the imported scene is not valid: ") + fault.text;
    Shell().ShowMessageWithReason(result == 2   ? StringImportNewerDwg
                                  : result == 3 ? StringImportUnsupportedDwg
                                                : StringImportCorrupted,
                                  reason.c_str(), true);
    return false;
}

// Asks for the stored passwords: false when the open password is stored
// and was not given; a wrong write password only forbids saving. What was
// typed is wiped before returning.
bool CheckScenePasswords(const ViewDocument& d, bool* writeAllowed) {
    *writeAllowed = true;
    bool hasOpen = d.openPassword[0] != '\0', hasWrite = d.writePassword[0] != '\0';
    if (!hasOpen && !hasWrite) return true;
    char open[PasswordSize] = {}, write[PasswordSize] = {};
    int32_t answer = Shell().PromptPasswords(hasOpen ? open : nullptr, hasWrite ? write : nullptr);
    if (answer != 1) open[0] = write[0] = '\0';
    bool opens = !hasOpen || PasswordMatches(open, d.openPassword);
    if (hasWrite && !PasswordMatches(write, d.writePassword)) *writeAllowed = false;
    WipeText(open, sizeof open);
    WipeText(write, sizeof write);
    return opens;
}

void PaintUncolouredScene(LayerList* layers) {
    if (!layers) return;
    for (int i = 0; i < layers->layerCount; ++i) {
        const Layer* layer = layers->layers[i];
        for (int t = 0; layer && t < layer->triangleCount; ++t)
            if (layer->triangles[t].colour != 0) return;
    }
    for (int i = 0; i < layers->layerCount; ++i) {
        Layer* layer = layers->layers[i];
        for (int t = 0; layer && t < layer->triangleCount; ++t) layer->triangles[t].colour = DefaultTriangleColour;
    }
}

void PrepareViewer() {
    ViewerState& v = Viewer();
    v.NavigationMode = 1;
    v.NavigationSubMode = CmdOrbit;
    v.ActiveTool = ToolNone;
    v.PanelPage = PanelClosed;
}

void FinishOpenScene(ViewDocument& d) {
    ViewerState& v = Viewer();
    if (d.loadFlags & 2u) {
        d.loadFlags &= ~2u;
        const SavedOptions& o = d.savedOptions;
        d.antiAliasing = o.antiAliasing;
        d.shadows = o.shadows;
        d.baseVisible = o.baseVisible;
        d.outlines = o.outlines;
        d.outlineStyle = o.outlineStyle;
        v.StepByStepRendering = o.stepByStepRendering;
    }
    if (d.layers) d.layers->UpdateBounds();
    d.UpdateVisibleBounds();
    d.ComputeNormals();
    d.ComputeSmoothing(false);
    d.light.UpdateDirection();
    PaintUncolouredScene(d.layers);
    d.camera.Init(d.layers, d.bufferWidth, d.bufferHeight);
    d.savedCamera.Init(d.layers, d.bufferWidth, d.bufferHeight);
    if (d.antiAliasing == 1) {
        d.antiAliasing = 0;
        d.SetDoubleResolution(1);
    }
    SyncHouseCamera(d.camera);
    if (ViewDocument* house = v.HouseDocument) house->PlaceSunMarker(d.light.azimuth, d.light.elevation);
    d.ProjectAll();
    if (d.layers) d.layers->SetOutlineStyle(d.outlineStyle);
    v.NavigationMode = d.camera.viewKind == 4 ? 1 : 2;
}

// The opened scene becomes the current one; the scene it replaces is let
// go of, and freed when the viewer had opened it.
void ShowOpenedScene(std::unique_ptr<ViewDocument> scene, const char* path) {
    ViewerState& v = Viewer();
    ViewerShell& shell = Shell();
    if (v.CurrentDocument && v.CurrentDocument->renderCache) ReleaseRenderBuffers(v.CurrentDocument->renderCache);
    v.CurrentDocument = scene.get();
    openedScene.swap(scene);
    scene.reset();
    std::memcpy(ViewerApp().currentPath, path, std::strlen(path) + 1);
    ViewDocument& d = *v.CurrentDocument;
    ViewDocument* house = v.HouseDocument;
    if (house && house->layers && house->layers->layerCount >= 3) {
        house->layers->layers[1]->visible = d.lightVisible;
        house->layers->layers[2]->visible = d.lightVisible;
        house->ProjectAll();
    }
    shell.RebuildPanelTrees();
    shell.InvalidateMainWindow();
    shell.RequestRedraw(true, false, false);
    shell.RepaintToolbarButtons();
    shell.SceneOpened();
}

bool OpenSceneSteps(const char* path, FILE* openFile) {
    ViewerShell& shell = Shell();
    if (std::strlen(path) >= size_t(CurrentPathSize)) {
        shell.ShowMessage(StringPathTooLong, true);
        return false;
    }
    const char* extension = ExtensionOf(path);
    if (!extension) return false;
    bool packaged = EqualsNoCase(extension, ".exe"), sceneFile = EqualsNoCase(extension, ".jov");
    if (packaged && !openFile) return false;
    std::unique_ptr<ViewDocument> scene = NewSceneDocument();
    bool read = false;
    if (packaged) {
        read = ReadSceneFile(openFile, *scene);
    } else if (sceneFile) {
        FILE* file = std::fopen(path, "rb");
        if (!file) return false;
        read = ReadSceneFile(file, *scene);
        std::fclose(file);
    } else {
        read = ImportFile(path, *scene);
    }
    if (!read) return false;
    bool writeAllowed = true;
    if ((packaged || sceneFile) && !CheckScenePasswords(*scene, &writeAllowed)) return false;
    PrepareViewer();
    FinishOpenScene(*scene);
    ViewerApp().sceneSavable = writeAllowed ? 1 : 0;
    ShowOpenedScene(std::move(scene), path);
    return true;
}

}  // namespace

ViewDocument* OpenedScene() { return openedScene.get(); }

bool OpenScene(const char* path, FILE* openFile) {
    if (!path) return false;
    // What a scene file brings of the viewer's state (colours, author,
    // preferences) stays only when the scene opens.
    const ViewerState before = Viewer();
    bool opened = false;
    try {
        opened = OpenSceneSteps(path, openFile);
    } catch (const std::bad_alloc&) {
        // The host's process and drawing stay; the viewer keeps its scene.
        Shell().ShowMessage(StringOutOfMemory, true);
    }
    if (!opened) Viewer() = before;
    return opened;
}

bool OpenDroppedFile(const char* path) {
    if (!OpenScene(path, nullptr)) return false;
    AddRecentFile(ViewerApp().currentPath);
    PushViewHistory();
    ViewDocument* d = Viewer().CurrentDocument;
    // The groups kept for the next start are shown; what is kept stays.
    Shell().UpdateToolbarLayout((d && d->layerMode == 1051 ? 16u : 32u) | ViewerApp().toolbarState, false);
    return true;
}
