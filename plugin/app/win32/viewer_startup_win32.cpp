/*
 * Brings up the viewer's state once its windows exist: it builds the small widget document, sets
 * the preferences, reads the stored settings, creates the tabs and menu bar, and paints both
 * windows. The widget's scene comes from a resource of the module, with simple layers in its place
 * when it cannot be read. The result stays in Viewer().HouseDocument, which the viewer thread
 * deletes after its message loop.
 */
#include "viewer_startup_win32.h"

#include <windows.h>

#include "layer.h"
#include "layer_list.h"
#include "scene_file.h"
#include "scene_reader.h"
#include "view_document.h"
#include "viewer_app_state.h"
#include "viewer_shell.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"

namespace {

constexpr int HouseSize = 75;
constexpr WORD HouseSceneType = 120, HouseSceneId = 119;

// The widget's scene bytes from the module's resources; false without them.
bool HouseSceneBytes(const uint8_t** bytes, size_t* size) {
    // The bytes belong to the loaded module, so they are read in place and not freed.
    HMODULE module = ViewerWin().module;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(HouseSceneId), MAKEINTRESOURCEA(HouseSceneType));
    if (!found) return false;
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded) return false;
    *bytes = static_cast<const uint8_t*>(LockResource(loaded));
    *size = SizeofResource(module, found);
    return *bytes != nullptr;
}

// Four stand-in layers when the widget's scene cannot be read.
void StandInHouse(ViewDocument* house) {
    // Each layer holds three points in the plane z = 0. SetDrawing switches layers 1 and 2, so
    // fewer than three layers would leave it nothing to switch.
    for (int i = 0; i < 4; ++i) {
        Layer* layer = house->layers->AddLayer("house");
        if (!layer) return;
        layer->AddVertex(0, 0, 0, 0);
        layer->AddVertex(1, 0, 0, 0);
        layer->AddVertex(1, 1, 0, 0);
        layer->hasGeometry = 1;
    }
    house->UpdateVisibleBounds();
}

void BuildHouse() {
    ViewerState& v = Viewer();
    delete v.HouseDocument;
    auto* house = new ViewDocument(HouseSize, HouseSize, 0, 1, DocumentKindWidget);
    house->layers = new LayerList();
    // Clears bit 0 and keeps the others: 5 would become 4.
    house->loadFlags &= ~1u;
    v.HouseDocument = house;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    bool present = HouseSceneBytes(&bytes, &size);
    bool read = false;
    if (present) {
        const uint8_t* cursor = bytes;
        SceneReader reader = SceneReader::OnMemory(&cursor, bytes + size);
        read = LoadScene(reader, *house, false) == SceneLoaded;
    }
    // Both cameras are given the layers, so this comes after the load has filled them.
    house->camera.Init(house->layers, HouseSize, HouseSize);
    house->savedCamera.Init(house->layers, HouseSize, HouseSize);
    if (present && !read) {
        StandInHouse(house);
        house->camera.FitScene(house->Projection(), 1126);
        house->savedCamera.FitScene(house->Projection(), 1126);
    }
    house->frameFocusCheck = 0;
    house->ProjectAll();
}

}  // namespace

bool ViewerStartup(const char*) {
    BuildHouse();
    ViewerState& v = Viewer();
    v.ShowHouse = 1;
    v.ShowPattern = 0;
    v.WireframeToggle = 1;
    v.StepByStepRendering = 0;
    v.TooltipsOn = 1;
    v.AutoRefresh = 1;
    // Comes after the values set above, so that a stored setting can replace them.
    ReadStoredSettings();
    Shell().CreateViewChrome();
    InvalidateRect(ViewerWin().mainWindow, nullptr, FALSE);
    // Paints at once; otherwise the windows would wait for the message loop, which starts only
    // after this function returns.
    UpdateWindow(ViewerWin().mainWindow);
    InvalidateRect(ViewerWin().drawWindow, nullptr, FALSE);
    UpdateWindow(ViewerWin().drawWindow);
    // A scene appended to the module is a package's; the plug-in module
    // carries none and looks for none.
    return true;
}
