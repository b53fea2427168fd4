#include <windows.h>

#include "bundle_files.h"
#include "command_line.h"
#include "host_installations_win32.h"
#include "install_files_win32.h"
#include "installer_run.h"
#include "startup_list.h"

namespace {

constexpr char kStartupList[] = "acad.rx";
constexpr char kStartupListWork[] = "acad_vaderi_installer_work.rx";
// Suffix of the work file beside a copied module or bitmap.
constexpr char kCopyWorkSuffix[] = ".vaderi_installer_work";

constexpr char kCannotWriteAcadFolder[] =
    "Unable to write in AutoCAD's directory.\nPlease allow writing in AutoCAD's main directory or switch to "
    "Administrator user.";
constexpr char kCannotWriteStartupList[] =
    "Unable to write 'acad.rx' in AutoCAD's directory.\nPlease check write permissions for his file or switch to "
    "Administrator user.";
constexpr char kCannotWritePluginFolder[] =
    "Unable to write in the plug-in's directory.\nPlease allow writing in that directory or switch to Administrator "
    "user.";
constexpr char kNoHostInstallation[] =
    "No AutoCAD R15 installation was found.\nPlease install AutoCAD before the plug-in.";
constexpr char kBundleFileMissing[] =
    "A file of the plug-in is missing beside the installer.\nPlease run the installation again from a complete copy "
    "of the installation files.";

std::string InFolder(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

// The message for a failed write: what the user can do, then the file and
// the system's reason.
InstallerOutcome Failure(const char* advice, const std::string& path, uint32_t error) {
    return {1, std::string(advice) + "\n\n" + path + ":\n" + SystemErrorText(error)};
}

bool CopyWhole(const std::string& from, const std::string& to, InstallerOutcome& failure, const char* advice) {
    std::string bytes;
    uint32_t error = 0;
    if (!ReadWholeFile(from, bytes, error)) {
        failure = Failure(kBundleFileMissing, from, error);
        return false;
    }
    FileFailure written;
    if (!WriteFileThenReplace(to + kCopyWorkSuffix, to, bytes, written)) {
        failure = Failure(advice, written.path, written.error);
        return false;
    }
    return true;
}

bool HasUsableInstallation(const std::vector<HostInstallation>& installations) {
    for (const HostInstallation& installation : installations) {
        if (installation.location) return true;
    }
    return false;
}

// The start-up list rewritten by edit, through its work file; nothing is
// written when the list stays the same.
template <typename Edit>
bool RewriteStartupList(const std::string& folder, bool createWhenMissing, Edit edit, InstallerOutcome& failure) {
    const std::string path = InFolder(folder, kStartupList);
    std::string list;
    uint32_t error = 0;
    bool exists = ReadWholeFile(path, list, error);
    if (!exists) {
        // A list that is not there, or whose folder is gone, has nothing
        // to remove; an install then writes a new one (and reports a
        // missing folder when it cannot).
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            failure = Failure(kCannotWriteStartupList, path, error);
            return false;
        }
        if (!createWhenMissing) return true;
    }
    const std::string edited = edit(list);
    if (exists && edited == list) return true;
    FileFailure written;
    if (!WriteFileThenReplace(InFolder(folder, kStartupListWork), path, edited, written)) {
        const char* advice =
            written.stage == FileFailure::WritingWorkFile ? kCannotWriteAcadFolder : kCannotWriteStartupList;
        failure = Failure(advice, written.path, written.error);
        return false;
    }
    return true;
}

// The toolbar bitmaps first, the start-up list last: AutoCAD loads the
// plug-in only once everything it needs is in place.
bool InstallInto(const std::string& folder, const InstallerArguments& arguments, const std::string& bundleFolder,
                 InstallerOutcome& failure) {
    for (const BundleFile& file : BundleFiles()) {
        if (file.kind != BundleFileKind::ToolbarBitmap) continue;
        const std::string source = InFolder(bundleFolder, file.name);
        if (!FileExists(source)) continue;
        if (!CopyWhole(source, InFolder(folder, file.name), failure, kCannotWriteAcadFolder)) return false;
    }
    const std::string entry = arguments.pluginDirectory + "\\" + arguments.pluginFileName;
    return RewriteStartupList(
        folder, true,
        [&](const std::string& list) {
            return AppendPluginLine(RemovePluginLines(list, arguments.pluginFileName), entry);
        },
        failure);
}

bool UninstallFrom(const std::string& folder, const InstallerArguments& arguments, InstallerOutcome& failure) {
    if (!RewriteStartupList(
            folder, false, [&](const std::string& list) { return RemovePluginLines(list, arguments.pluginFileName); },
            failure)) {
        return false;
    }
    for (const BundleFile& file : BundleFiles()) {
        if (file.kind == BundleFileKind::ToolbarBitmap) DeleteFileA(InFolder(folder, file.name).c_str());
    }
    return true;
}

// Every module is checked before anything is written, so a broken copy of
// the installation files changes nothing.
bool BundleIsComplete(const std::string& bundleFolder, InstallerOutcome& failure) {
    for (const BundleFile& file : BundleFiles()) {
        const std::string path = InFolder(bundleFolder, file.name);
        if (file.kind == BundleFileKind::Module && !FileExists(path)) {
            failure = Failure(kBundleFileMissing, path, ERROR_FILE_NOT_FOUND);
            return false;
        }
    }
    return true;
}

bool CopyModules(const std::string& bundleFolder, const std::string& pluginFolder, InstallerOutcome& failure) {
    if (SameFolder(bundleFolder, pluginFolder)) return true;
    for (const BundleFile& file : BundleFiles()) {
        if (file.kind != BundleFileKind::Module) continue;
        if (!CopyWhole(InFolder(bundleFolder, file.name), InFolder(pluginFolder, file.name), failure,
                       kCannotWritePluginFolder)) {
            return false;
        }
    }
    return true;
}

void DeleteModules(const std::string& bundleFolder, const std::string& pluginFolder) {
    // The installer never deletes the files it runs from.
    if (SameFolder(bundleFolder, pluginFolder)) return;
    for (const BundleFile& file : BundleFiles()) {
        if (file.kind == BundleFileKind::Module) DeleteFileA(InFolder(pluginFolder, file.name).c_str());
    }
}

}  // namespace

InstallerOutcome RunInstaller(std::string_view commandLine, const std::string& bundleFolder) {
    InstallerArguments arguments;
    if (!ParseInstallerCommandLine(commandLine, arguments)) return {1, {}};
    const std::vector<HostInstallation> installations = FindHostInstallations();
    InstallerOutcome failure;
    if (arguments.verb == InstallVerb::Install) {
        if (!BundleIsComplete(bundleFolder, failure)) return failure;
        if (!HasUsableInstallation(installations)) return {1, kNoHostInstallation};
        if (!CopyModules(bundleFolder, arguments.pluginDirectory, failure)) return failure;
    }
    for (const HostInstallation& installation : installations) {
        if (!installation.location) continue;
        const bool done = arguments.verb == InstallVerb::Install
                              ? InstallInto(*installation.location, arguments, bundleFolder, failure)
                              : UninstallFrom(*installation.location, arguments, failure);
        if (!done) return failure;
    }
    if (arguments.verb == InstallVerb::Uninstall) DeleteModules(bundleFolder, arguments.pluginDirectory);
    return {0, {}};
}
