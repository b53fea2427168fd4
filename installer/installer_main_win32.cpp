// installer.exe: run once by the bundle's setup program with a command line;
// shows nothing unless a write fails.
#include <windows.h>
#include <string>

#include "installer_run.h"

namespace {

[[noreturn]] void ShowInstallErrorAndExit(const char* message) {
    const std::string text = std::string(message) +
                             "\n\nThe plug-in will be installed anyway but willnot start up automatically. The "
                             "toolbar won't be neither available.\n\nPlease  restart installation and refer to the "
                             "installation notes shown at the beginning at the installation process.";
    MessageBoxA(nullptr, text.c_str(), "QEB|JOV AutoCAD Plugin Installer", MB_ICONERROR);
    ExitProcess(1);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    const InstallerOutcome outcome = RunInstaller(commandLine ? commandLine : "");
    if (outcome.message) ShowInstallErrorAndExit(outcome.message);
    return outcome.exitCode;
}
