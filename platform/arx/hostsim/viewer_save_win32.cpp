#include "viewer_save_win32.h"

#include <windows.h>
#include <commdlg.h>
#include <cstdio>
#include <dlgs.h>

#include "layer_list.h"
#include "scene_file.h"
#include "scene_reader.h"
#include "view_document.h"
#include "window_picture_win32.h"

namespace {

// The viewer's Save As command and the title of its save dialog.
constexpr WPARAM ViewerSaveAs = 1104;
constexpr char SaveDialogTitle[] = "Save as...";
// How long the dialog may take to come or to go, and the viewer to write
// a scene: a large drawing's scene takes seconds on a busy machine.
constexpr int DialogWaitMs = 30000;
constexpr UINT WriteWaitMs = 600000;

// Looks every few milliseconds, the host's loop running between looks,
// until the condition holds (true) or limitMs have passed (false).
bool AwaitWhileIdle(const HostIdle& idle, int limitMs, const std::function<bool()>& condition) {
    for (int waited = 0; !condition(); waited += 20) {
        if (waited >= limitMs) return false;
        idle(20);
    }
    return true;
}

}  // namespace

bool SaveViewerScene(const std::string& path, const HostIdle& idle) {
    HWND main = FindProcessWindow("HastrelViewerMainWindowClass");
    if (!main) {
        std::printf("No viewer to save the scene of.\n");
        return false;
    }
    // The dialog takes the path with the system's separators; a file there
    // would first be offered for replacing.
    std::string typed = path;
    for (char& c : typed)
        if (c == '/') c = '\\';
    DeleteFileA(typed.c_str());
    // Posted: the dialog runs on the viewer's thread until it is answered.
    PostMessageA(main, WM_COMMAND, ViewerSaveAs, 0);
    HWND dialog = nullptr;
    if (!AwaitWhileIdle(idle, DialogWaitMs,
                        [&] { return (dialog = FindProcessWindow("#32770", SaveDialogTitle)) != nullptr; })) {
        std::printf("The viewer's save dialog did not come.\n");
        return false;
    }
    // The name field: a combo box in the newer dialogs, an edit in the older.
    SendMessageA(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(typed.c_str()));
    SendMessageA(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(typed.c_str()));
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    if (!AwaitWhileIdle(idle, DialogWaitMs, [&] { return !IsWindow(dialog); })) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        std::printf("The viewer's save dialog did not close.\n");
        return false;
    }
    // The viewer writes the scene in the command that showed the dialog; it
    // answers a message only once that command is over.
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, WriteWaitMs, &ignored)) {
        std::printf("The viewer did not finish writing %s.\n", path.c_str());
        return false;
    }
    if (GetFileAttributesA(typed.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::printf("The viewer wrote no scene file %s.\n", path.c_str());
        return false;
    }
    return true;
}

std::unique_ptr<ViewDocument> LoadSceneFile(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        std::printf("Cannot open the scene file %s.\n", path.c_str());
        return nullptr;
    }
    auto scene = std::make_unique<ViewDocument>(64, 64);
    scene->layers = new LayerList();
    SceneReader reader = SceneReader::OnFile(file);
    const uint32_t result = LoadScene(reader, *scene, false);
    std::fclose(file);
    if (result != SceneLoaded) {
        std::printf("The scene file %s cannot be read back (load result %u).\n", path.c_str(), unsigned(result));
        return nullptr;
    }
    return scene;
}
