// installer.exe run as the setup program runs it, in a Wine prefix of its
// own holding stand-in AutoCAD installations: registry subkeys with their
// "AcadLocation" and folders with their start-up list. The test answers the
// installer's error box as a person would, after reading it.
#include <gtest/gtest.h>

#include <windows.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bundle_files.h"
#include "test_wait.h"

namespace fs = std::filesystem;

namespace {

constexpr char kAcadKey[] = "SOFTWARE\\Zerizidu\\AutoCAD\\R15.0";
constexpr char kCaption[] = "QEB|JOV AutoCAD Plugin Installer";

// A folder's files, by path relative to the folder, with their bytes.
using Files = std::map<std::string, std::string>;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

Files Contents(const fs::path& folder) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadBytes(entry.path());
    }
    return files;
}

Files Merged(Files a, const Files& b) {
    a.insert(b.begin(), b.end());
    return a;
}

fs::path TestProgramFolder() {
    char path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    return fs::path(std::string(path, length)).parent_path();
}

// A folder of this machine given by the runner script, as Wine shows it.
std::optional<fs::path> FolderFromEnvironment(const char* name) {
    const char* unixPath = std::getenv(name);
    if (!unixPath || !*unixPath) return std::nullopt;
    std::string path = std::string("Z:") + unixPath;
    for (char& c : path) c = c == '/' ? '\\' : c;
    return fs::path(path);
}

// Every key and value under the key, one line each, for comparing the
// registry before and after a run.
void ListRegistryTree(HKEY root, const std::string& path, std::vector<std::string>& lines) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    lines.push_back(path);
    char name[512];
    BYTE data[4096];
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = sizeof name, type = 0, dataLength = sizeof data;
        if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data, &dataLength) != ERROR_SUCCESS) break;
        lines.push_back(path + " " + name + "=" + std::string(reinterpret_cast<char*>(data), dataLength));
    }
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = sizeof name;
        if (RegEnumKeyExA(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        ListRegistryTree(root, path + "\\" + name, lines);
    }
    RegCloseKey(key);
}

std::vector<std::string> HostRegistry() {
    std::vector<std::string> lines;
    ListRegistryTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zerizidu", lines);
    return lines;
}

struct BoxSearch {
    DWORD processId;
    HWND box;
};

BOOL CALLBACK FindBox(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<BoxSearch*>(data);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    char caption[128] = {};
    GetWindowTextA(window, caption, sizeof caption);
    if (processId == search->processId && IsWindowVisible(window) && std::string(caption) == kCaption) {
        search->box = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindLongestText(HWND child, LPARAM data) {
    auto* text = reinterpret_cast<std::string*>(data);
    char buffer[8192] = {};
    GetWindowTextA(child, buffer, sizeof buffer);
    if (std::string(buffer).size() > text->size()) *text = buffer;
    return TRUE;
}

struct InstallerRun {
    DWORD exitCode = 0xFFFFFFFF;
    std::string boxText;  // the error box's message; empty when none showed
};

// Runs the installer with the command line's arguments; an error box it
// shows is read and closed with OK.
InstallerRun RunInstallerProgram(const fs::path& program, const std::string& arguments) {
    InstallerRun run;
    std::string commandLine = "\"" + program.string() + "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        ADD_FAILURE() << "cannot start " << commandLine;
        return run;
    }
    const bool ended = WaitUntil([&] {
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) return true;
        BoxSearch search = {process.dwProcessId, nullptr};
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
        if (search.box) {
            std::string text;
            EnumChildWindows(search.box, FindLongestText, reinterpret_cast<LPARAM>(&text));
            if (!text.empty()) {
                run.boxText = text;
                PostMessageA(search.box, WM_COMMAND, IDOK, 0);
            }
        }
        return false;
    });
    EXPECT_TRUE(ended) << "the installer did not end: " << commandLine;
    if (!ended) TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

class InstallerProgramTest : public ::testing::Test {
protected:
    fs::path root;
    fs::path bundle;  // the installation files, as the setup program leaves them
    fs::path plugin;  // the plug-in's directory named on the command line
    Files modules;
    Files bitmaps;

    void SetUp() override {
        root = fs::temp_directory_path() / "installer_test";
        fs::remove_all(root);
        bundle = root / "bundle";
        plugin = root / "plugin";
        fs::create_directories(bundle);
        fs::create_directories(plugin);
        const fs::path built = TestProgramFolder();
        fs::copy_file(built / "installer.exe", bundle / "installer.exe");
        for (const BundleFile& file : BundleFiles()) {
            if (file.kind == BundleFileKind::Module) {
                ASSERT_TRUE(fs::exists(built / file.name))
                    << file.name << " is in the bundle but the build did not make it";
                fs::copy_file(built / file.name, bundle / file.name);
                modules[file.name] = ReadBytes(built / file.name);
            } else {
                bitmaps[file.name] = std::string("BM stand-in ") + file.name;
                WriteBytes(bundle / file.name, bitmaps[file.name]);
            }
        }
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zerizidu");
    }

    void TearDown() override { RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zerizidu"); }

    static void AddInstallation(const std::string& name, const std::optional<fs::path>& location) {
        HKEY key = nullptr;
        const std::string path = std::string(kAcadKey) + "\\" + name;
        ASSERT_EQ(
            RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        if (location) {
            const std::string value = location->string();
            RegSetValueExA(key, "AcadLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1));
        }
        RegCloseKey(key);
    }

    std::string Arguments(const std::string& verb) const {
        return verb + " \"Plexund.arx\" \"" + plugin.string() + "\"";
    }

    InstallerRun Run(const std::string& arguments) const {
        return RunInstallerProgram(bundle / "installer.exe", arguments);
    }

    // An AutoCAD folder holding the start-up list, registered under the name.
    fs::path AddInstallationWithList(const std::string& name, const std::string& list) const {
        const fs::path folder = root / ("acad" + name);
        fs::create_directories(folder);
        WriteBytes(folder / "acad.rx", list);
        AddInstallation(name, folder);
        return folder;
    }

    // The run ends with the exit code and, when the fragment is not empty,
    // the error box naming it (none otherwise), and leaves the folders' files
    // as they were.
    void ExpectRunLeavesUnchanged(const std::string& arguments, DWORD exitCode, const std::string& fragment,
                                  const std::vector<fs::path>& folders) const {
        std::vector<Files> before;
        for (const fs::path& folder : folders) before.push_back(Contents(folder));
        const InstallerRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, exitCode) << arguments;
        if (fragment.empty()) {
            EXPECT_EQ(run.boxText, "") << arguments;
        } else {
            EXPECT_NE(run.boxText.find(fragment), std::string::npos) << run.boxText;
            EXPECT_NE(run.boxText.find("willnot start up automatically"), std::string::npos) << run.boxText;
        }
        for (size_t i = 0; i < folders.size(); ++i) EXPECT_EQ(Contents(folders[i]), before[i]) << folders[i];
    }
};

TEST_F(InstallerProgramTest, InstallInstallAgainAndUninstallLeaveExactlyTheirFiles) {
    const fs::path a = root / "acadA", b = root / "acadB", d = root / "acadD";
    for (const fs::path& folder : {a, b, d}) fs::create_directories(folder);
    const std::string keptA = "C:\\ACAD\\acadapp.arx\r\nC:\\x\\MyPlexund.arx\r\n";
    WriteBytes(a / "acad.rx", "C:\\ACAD\\acadapp.arx\r\nc:\\old place\\PLEXUND.ARX\r\nC:\\x\\MyPlexund.arx\r\n");
    WriteBytes(a / "readme.txt", "not ours");
    WriteBytes(b / "acad.rx", "/opt/a.arx\nB.arx");
    AddInstallation("A", a);
    AddInstallation("B", b);
    AddInstallation("WithoutLocation", std::nullopt);
    AddInstallation("D", d);

    const std::string entry = plugin.string() + "\\Plexund.arx";
    const Files installedA = Merged(bitmaps, {{"acad.rx", keptA + entry + "\r\n"}, {"readme.txt", "not ours"}});
    const Files installedB = Merged(bitmaps, {{"acad.rx", "/opt/a.arx\nB.arx\n" + entry + "\n"}});
    const Files installedD = Merged(bitmaps, {{"acad.rx", entry + "\r\n"}});
    const Files bundleFiles = Contents(bundle);
    const std::vector<std::string> registry = HostRegistry();
    // The verb in capitals is the same verb.
    for (const char* verb : {"install", "INSTALL"}) {
        SCOPED_TRACE(verb);
        const InstallerRun run = Run(Arguments(verb));
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.boxText, "");
        EXPECT_EQ(Contents(a), installedA);
        EXPECT_EQ(Contents(b), installedB);
        EXPECT_EQ(Contents(d), installedD);
        EXPECT_EQ(Contents(plugin), modules);
        EXPECT_EQ(HostRegistry(), registry);
    }

    // An installation whose folder is gone has nothing to remove.
    AddInstallation("Gone", root / "acadGone");
    const std::vector<std::string> registryBeforeUninstall = HostRegistry();
    const InstallerRun run = Run(Arguments("uninstall"));
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.boxText, "");
    EXPECT_EQ(Contents(a), (Files{{"acad.rx", keptA}, {"readme.txt", "not ours"}}));
    EXPECT_EQ(Contents(b), (Files{{"acad.rx", "/opt/a.arx\nB.arx\n"}}));
    EXPECT_EQ(Contents(d), (Files{{"acad.rx", ""}}));
    EXPECT_EQ(Contents(plugin), Files{});
    EXPECT_EQ(Contents(bundle), bundleFiles);
    EXPECT_EQ(HostRegistry(), registryBeforeUninstall);
}

TEST_F(InstallerProgramTest, CommandLinesItDoesNotTakeChangeNothingAndShowNothing) {
    AddInstallationWithList("A", "C:\\ACAD\\acadapp.arx\r\n");
    const std::string folder = "\"" + plugin.string() + "\"";
    for (const std::string& arguments :
         {"installfoo \"Plexund.arx\" " + folder, "install Plexund.arx " + folder, "install \"\" " + folder,
          std::string("uninstall \"Plexund.arx\""), "setup " + folder}) {
        ExpectRunLeavesUnchanged(arguments, 1, "", {root});
    }
}

TEST_F(InstallerProgramTest, WithoutAutoCadAnInstallIsReportedAndAnUninstallHasNothingToDo) {
    ExpectRunLeavesUnchanged(Arguments("install"), 1, "No AutoCAD R15 installation was found", {root});
    ExpectRunLeavesUnchanged(Arguments("uninstall"), 0, "", {root});
}

TEST_F(InstallerProgramTest, AModuleMissingBesideTheInstallerIsReportedBeforeAnythingChanges) {
    const fs::path a = AddInstallationWithList("A", "C:\\ACAD\\acadapp.arx\r\n");
    fs::remove(bundle / "Pemdra.dll");
    ExpectRunLeavesUnchanged(Arguments("install"), 1, "Pemdra.dll", {a, plugin});
}

TEST_F(InstallerProgramTest, AReadOnlyAutoCadFolderIsReportedAndKeptAsItWas) {
    const std::optional<fs::path> readOnly = FolderFromEnvironment("INSTALLER_TEST_READONLY_DIR");
    if (!readOnly) GTEST_SKIP() << "no read-only folder: the runner script could not mount one (needs root)";
    AddInstallation("ReadOnly", *readOnly);
    for (const char* verb : {"install", "uninstall"}) {
        ExpectRunLeavesUnchanged(Arguments(verb), 1, "Unable to write in AutoCAD's directory", {*readOnly});
    }
}

TEST_F(InstallerProgramTest, AFullDiskIsReportedAndKeepsTheOldFiles) {
    const std::optional<fs::path> full = FolderFromEnvironment("INSTALLER_TEST_FULL_DIR");
    if (!full) GTEST_SKIP() << "no small disk: the runner script could not mount one (needs root)";
    for (const auto& entry : fs::directory_iterator(*full)) fs::remove_all(entry.path());
    const fs::path acad = *full / "acad";
    fs::create_directories(acad);
    WriteBytes(acad / "acad.rx", "C:\\ACAD\\acadapp.arx\r\n");
    WriteBytes(acad / "vaderi_show_big.bmp", "an older bitmap");
    // Fill the disk to its last byte.
    HANDLE filler = CreateFileA((*full / "filler").string().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(filler, INVALID_HANDLE_VALUE);
    const std::string block(4096, 'f');
    DWORD written = 0;
    while (WriteFile(filler, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) && written > 0) {}
    while (WriteFile(filler, block.data(), 1, &written, nullptr) && written > 0) {}
    CloseHandle(filler);
    AddInstallation("Full", acad);
    // First the bitmaps cannot be written, then, without bitmaps to copy,
    // the start-up list.
    ExpectRunLeavesUnchanged(Arguments("install"), 1, "vaderi_setview_small.bmp", {acad});
    for (const auto& [name, bytes] : bitmaps) fs::remove(bundle / name);
    ExpectRunLeavesUnchanged(Arguments("install"), 1, "acad_vaderi_installer_work.rx", {acad});
}

}  // namespace
