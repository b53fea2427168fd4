/*
 * Writes the current scene to a file chosen in a dialog or made up for a mail. Each command
 * returns early without a current document, asks the shell for its choices, then calls SaveScene
 * or an export filter. SaveScene takes no passwords as arguments, so typed ones travel through the
 * document's own password fields, which TakePasswords fills. Saving leaves them there, while
 * packaging puts the former ones back.
 */
#include "file_commands.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "file_paths.h"
#include "filter_calls.h"
#include "layer_list.h"
#include "recent_files.h"
#include "scene_file.h"
#include "scene_open.h"
#include "scene_package.h"
#include "scene_passwords.h"
#include "view_document.h"
#include "viewer_app_state.h"
#include "viewer_shell.h"
#include "viewer_state.h"

namespace {

constexpr char ProductName[] = "QEB|JOV";

// "QEB|JOV (*.ext)", "*.ext", then the export filters' pairs when asked,
// and the closing zero.
std::vector<char> FilterList(const char* extension, bool withExports) {
    // The %c writes a zero inside the text and counts it: for ".jov" n is 15 + 1 + 5 = 21.
    char first[64];
    int n = std::snprintf(first, sizeof first, "%s (*%s)%c*%s", ProductName, extension, '\0', extension);
    // The 2 covers the last text's terminator and the closing zero, which the vector's zero
    // filling supplies when no exports follow. Each filter adds at most two texts of
    // FilterTextSize, terminators included.
    std::vector<char> list(size_t(n) + 2 + (withExports ? size_t(LoadedFilterCount()) * 2 * FilterTextSize : 0));
    std::memcpy(list.data(), first, size_t(n) + 1);
    if (withExports) BuildExportFilterString(list.data() + n + 1);
    return list;
}

// The current path without its extension, the name the dialog proposes.
void ProposedPath(char (&path)[RunFilePathSize]) {
    // If the current path does not fit, the proposal is empty, and an empty path has no extension
    // to cut.
    CopyBounded(path, sizeof path, ViewerApp().currentPath);
    if (char* extension = const_cast<char*>(ExtensionOf(path))) *extension = '\0';
}

// The address of the field itself, so what is stored through it lands in the document with no
// copying back; null without layers.
uint32_t* Precision(ViewDocument& d) { return d.layers ? &d.layers->geometryPrecision : nullptr; }

// The typed passwords become the scene's, in their stored form.
void TakePasswords(ViewDocument& d, char* open, char* write) {
    // Scrambling works in place, so the caller's buffers hold the stored form afterwards.
    ScramblePassword(open);
    ScramblePassword(write);
    std::memcpy(d.openPassword, open, PasswordSize);
    std::memcpy(d.writePassword, write, PasswordSize);
}

void BecomeCurrentPath(const char* path) {
    CopyBounded(ViewerApp().currentPath, CurrentPathSize, path);
    AddRecentFile(path);
}

}  // namespace

void SaveSceneAs() {
    ViewDocument* d = Viewer().CurrentDocument;
    if (!d) return;
    ViewerShell& shell = Shell();
    char path[RunFilePathSize];
    ProposedPath(path);
    std::vector<char> filter = FilterList(".jov", true);
    char open[PasswordSize] = {}, write[PasswordSize] = {};
    int32_t type = shell.RunFileDialog(path, filter.data(), true, open, write, Precision(*d));
    shell.InvalidateMainWindow();
    shell.RequestRedraw(false, true, false);
    // Type 1 is the first pair of the filter list, the scene format; higher types are exports,
    // whose filter is found by the path's extension, not by the type number.
    if (type == 1) {
        TakePasswords(*d, open, write);
        // A scene that could not be written keeps its path and stays
        // modified.
        if (SaveScene(*d, path, 0)) BecomeCurrentPath(path);
        shell.InvalidateMainWindow();
    } else if (type > 1 && FindExportFilter(ExtensionOf(path)) != -1) {
        ExportWithFilterFor(d, path);
        BecomeCurrentPath(path);
        shell.InvalidateMainWindow();
    }
    WipeText(open, sizeof open);
    WipeText(write, sizeof write);
}

void PackageScene() {
    ViewDocument* d = Viewer().CurrentDocument;
    if (!d) return;
    ViewerShell& shell = Shell();
    int32_t kind = shell.PackageDialog();
    if (kind != int32_t(BasicPackage) && kind != int32_t(ExtendedPackage)) return;
    std::vector<char> filter = FilterList(".exe", false);
    char path[RunFilePathSize];
    ProposedPath(path);
    // Kept before the dialog runs, because the copy back below happens on a cancelled dialog too.
    char keptOpen[PasswordSize], keptWrite[PasswordSize];
    std::memcpy(keptOpen, d->openPassword, PasswordSize);
    std::memcpy(keptWrite, d->writePassword, PasswordSize);
    char open[PasswordSize] = {}, write[PasswordSize] = {};
    if (shell.RunFileDialog(path, filter.data(), true, open, write, Precision(*d)) != 0) {
        TakePasswords(*d, open, write);
        shell.RequestRedraw(true, true, true);
        shell.InvalidateMainWindow();
        SaveScene(*d, path, uint32_t(kind));
        shell.InvalidateMainWindow();
    }
    // The passwords typed for the package are not the scene's own.
    std::memcpy(d->openPassword, keptOpen, PasswordSize);
    std::memcpy(d->writePassword, keptWrite, PasswordSize);
    WipeText(open, sizeof open);
    WipeText(write, sizeof write);
}

void SendSceneByMail() {
    ViewDocument* d = Viewer().CurrentDocument;
    if (!d) return;
    ViewerShell& shell = Shell();
    int32_t kind = shell.SendDialog();
    if (kind != 0 && kind != int32_t(BasicPackage) && kind != int32_t(ExtendedPackage)) return;
    char folder[RunFilePathSize], target[RunFilePathSize];
    char* current = ViewerApp().currentPath;
    // The target is built only once the folder is known; either failure ends the command before
    // anything is written.
    if (!shell.TemporaryFolder(folder, sizeof folder) || !MailFilePath(target, sizeof target, folder, current, kind)) {
        shell.ShowMessage(StringPathTooLong, true);
        return;
    }
    // Writes into the viewer's current path itself, with the same name MailFilePath uses for an
    // empty path.
    if (!*current) CopyBounded(current, CurrentPathSize, "3D_model.jov");
    bool written = SaveScene(*d, target, uint32_t(kind));
    shell.InvalidateMainWindow();
    // Only a file that was written is handed to the mail client.
    if (written) shell.MailFile(target, FileNameOf(target));
    // Runs after a failed write as well, so no partial file stays behind; MailFile must not need
    // the file once it has returned.
    std::remove(target);
}
