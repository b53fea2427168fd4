#include <windows.h>

#include "command_line.h"
#include "host_installations_win32.h"
#include "install_files_win32.h"
#include "installer_run.h"
#include "startup_list.h"
#include "toolbar_bitmaps.h"

namespace {

constexpr char kStartupList[] = "acad.rx";
constexpr char kStartupListWork[] = "acad_vaderi_installer_work.rx";

constexpr char kCannotWriteAcadFolder[] =
    "Unable to write in AutoCAD's directory.\nPlease allow writing in AutoCAD's main directory or switch to "
    "Administrator user.";
constexpr char kCannotWriteStartupList[] =
    "Unable to write 'acad.rx' in AutoCAD's directory.\nPlease check write permissions for his file or switch to "
    "Administrator user.";

std::string InFolder(const std::string& folder, const char* name) { return folder + "\\" + name; }

// Takes every line naming the plug-in out of the folder's start-up list,
// through the work file. A list that is missing or cannot be read has
// nothing to remove. The message when the work file cannot be written; a
// list the work file cannot replace stays as it was, unreported.
const char* RemovePluginFromAcadRx(const std::string& folder, const std::string& pluginFileName) {
    const std::string path = InFolder(folder, kStartupList);
    std::string list;
    if (!ReadWholeFile(path, list)) return nullptr;
    const ReplaceResult result =
        WriteFileThenReplace(InFolder(folder, kStartupListWork), path, RemovePluginLines(list, pluginFileName));
    return result == ReplaceResult::WorkFileNotWritten ? kCannotWriteAcadFolder : nullptr;
}

// Adds the plug-in's entry at the end of the folder's start-up list, which is
// created when missing. The message when the list cannot be written.
const char* AppendPluginToAcadRx(const std::string& folder, const InstallerArguments& arguments) {
    const std::string entry = PluginEntry(arguments.pluginDirectory, arguments.pluginFileName);
    return AppendToFile(InFolder(folder, kStartupList), entry) ? nullptr : kCannotWriteStartupList;
}

// The bitmaps are taken from the current directory, where the setup program
// unpacked them; one that is missing or cannot be copied is left out.
void CopyToolbarBitmaps(const std::string& folder) {
    for (const char* name : kToolbarBitmaps) CopyFileA(name, InFolder(folder, name).c_str(), FALSE);
}

void DeleteToolbarBitmaps(const std::string& folder) {
    for (const char* name : kToolbarBitmaps) DeleteFileA(InFolder(folder, name).c_str());
}

}  // namespace

InstallerOutcome RunInstaller(std::string_view commandLine) {
    InstallerArguments arguments;
    if (!ParseInstallerCommandLine(commandLine, arguments)) return {1, nullptr};
    // No installation at all is nothing to do. A failure ends the run: the
    // installations after it are left as they are.
    for (const HostInstallation& installation : FindHostInstallations()) {
        if (!installation.location) continue;
        const std::string& folder = *installation.location;
        const char* failure = RemovePluginFromAcadRx(folder, arguments.pluginFileName);
        if (arguments.verb == InstallVerb::Install) {
            if (!failure) failure = AppendPluginToAcadRx(folder, arguments);
            if (failure) return {1, failure};
            CopyToolbarBitmaps(folder);
        } else {
            if (failure) return {1, failure};
            DeleteToolbarBitmaps(folder);
        }
    }
    return {0, nullptr};
}
