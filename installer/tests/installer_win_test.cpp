// installer.exe run as the setup program runs it, in a Wine prefix of its
// own holding stand-in AutoCAD installations: registry subkeys with their
// "AcadLocation" and folders with their start-up list. The test answers the
// installer's error box as a person would, after reading it.
#include <gtest/gtest.h>

#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "test_wait.h"
#include "toolbar_bitmaps.h"

namespace fs = std::filesystem;

namespace {

constexpr char kAcadKey[] = "SOFTWARE\\Zerizidu\\AutoCAD\\R15.0";
constexpr char kCaption[] = "QEB|JOV AutoCAD Plugin Installer";
constexpr char kCannotWriteAcadFolder[] =
    "Unable to write in AutoCAD's directory.\nPlease allow writing in AutoCAD's main directory or switch to "
    "Administrator user.";
constexpr char kCannotWriteStartupList[] =
    "Unable to write 'acad.rx' in AutoCAD's directory.\nPlease check write permissions for his file or switch to "
    "Administrator user.";
constexpr char kBoxTail[] =
    "\n\nThe plug-in will be installed anyway but willnot start up automatically. The toolbar won't be neither "
    "available.\n\nPlease  restart installation and refer to the installation notes shown at the beginning at the "
    "installation process.";
// The start-up list that the runner script leaves in its read-only folder.
constexpr char kReadOnlyList[] = "C:\\ACAD\\acadapp.arx\r\nC:\\Tools\\Plexund.arx\r\n";

// A folder's files, by path relative to the folder, with their bytes.
using Files = std::map<std::string, std::string>;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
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

// The files that the installer leaves alone: all but the start-up list and
// the toolbar bitmaps.
Files NotTheInstallers(Files files) {
    files.erase("acad.rx");
    for (const char* name : kToolbarBitmaps) files.erase(name);
    return files;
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

// The file's bytes; none when it is missing.
std::optional<std::string> BytesIfAny(const fs::path& path) {
    if (!fs::exists(path)) return std::nullopt;
    return ReadBytes(path);
}

std::vector<std::string> HostRegistry() {
    std::vector<std::string> lines;
    ListRegistryTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zerizidu", lines);
    return lines;
}

// A file held open for writing, as an editor holds it, sharing reading and
// writing with other programs.
struct HeldFile {
    HANDLE handle;
    explicit HeldFile(const fs::path& path)
        : handle(CreateFileA(path.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
        EXPECT_NE(handle, INVALID_HANDLE_VALUE) << path;
    }
    HeldFile(HeldFile&& other) noexcept : handle(other.handle) { other.handle = INVALID_HANDLE_VALUE; }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};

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

// Runs the installer in the current directory with the command line's
// arguments; an error box it shows is read and closed with OK.
InstallerRun RunInstallerProgram(const fs::path& program, const std::string& arguments,
                                 const fs::path& currentDirectory) {
    InstallerRun run;
    std::string commandLine = "\"" + program.string() + "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        currentDirectory.string().c_str(), &startup, &process)) {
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

std::string NewBitmap(const char* name) { return std::string("BM from the setup: ") + name; }
std::string OlderBitmap(const char* name) { return std::string("BM older: ") + name; }

// The text of the table, "$P" standing for the plug-in's directory.
std::string Expand(const std::string& text, const std::string& pluginDirectory) {
    std::string expanded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "$P") == 0) {
            expanded += pluginDirectory;
            ++i;
        } else {
            expanded += text[i];
        }
    }
    return expanded;
}

enum class Place {
    Folder,               // a folder of its own, writable
    ReadOnly,             // the runner script's read-only folder, holding kReadOnlyList
    ReadOnlyWithoutList,  // a read-only folder without a start-up list
    NoLocation,           // a subkey without "AcadLocation"
    EmptyLocation,        // a subkey whose "AcadLocation" is empty
};

enum class Bitmaps { None, Older, New };

struct Installation {
    const char* subkey;
    Place place;
    const char* list = nullptr;  // Folder: its acad.rx; none when null
    Bitmaps bitmaps = Bitmaps::None;
    // Another program holds its acad.rx open for writing through the runs,
    // sharing reading and writing.
    bool listHeldOpen = false;
};

// An installation after a run; installations without a location have
// nothing to show.
struct After {
    std::optional<std::string> list;  // its acad.rx; none when missing
    Bitmaps bitmaps = Bitmaps::None;
};

struct Step {
    const char* arguments;
    DWORD exitCode;
    const char* box;  // the message in the error box; none shows when null
    std::vector<After> after;
};

struct Scenario {
    const char* name;
    bool key;  // the AutoCAD R15 key is in the registry
    std::vector<Installation> installations;
    std::vector<Step> runs;  // one after the other
};

// The installation's start-up list and bitmaps are what the run should have
// left.
void ExpectInstallation(const fs::path& folder, const After& after, const std::string& pluginDirectory) {
    SCOPED_TRACE(folder.string());
    EXPECT_EQ(fs::exists(folder / "acad.rx"), after.list.has_value());
    if (after.list) {
        EXPECT_EQ(ReadBytes(folder / "acad.rx"), Expand(*after.list, pluginDirectory));
    }
    for (const char* name : kToolbarBitmaps) {
        const bool there = fs::exists(folder / name);
        EXPECT_EQ(there, after.bitmaps != Bitmaps::None) << name;
        if (there) {
            EXPECT_EQ(ReadBytes(folder / name), after.bitmaps == Bitmaps::New ? NewBitmap(name) : OlderBitmap(name));
        }
    }
}

class InstallerProgramTest : public ::testing::Test {
protected:
    fs::path root;
    fs::path program;  // installer.exe, beside the bundle's own program files
    fs::path setup;    // the current directory the setup program runs it in, holding the toolbar bitmaps
    fs::path plugin;   // the plug-in's directory named on the command line, holding the user's files

    void SetUp() override {
        root = fs::temp_directory_path() / "installer_test";
        fs::remove_all(root);
        program = root / "bin" / "installer.exe";
        setup = root / "setup";
        plugin = root / "plugin";
        fs::create_directories(program.parent_path());
        fs::copy_file(TestProgramFolder() / "installer.exe", program);
        WriteBytes(root / "bin" / "Gorlan.dll", "the bundle's Gorlan.dll");
        for (const char* name : kToolbarBitmaps) WriteBytes(setup / name, NewBitmap(name));
        WriteBytes(plugin / "Plexund.arx", "the user's plug-in");
        WriteBytes(plugin / "Gorlan.dll", "the user's own Gorlan.dll");
        WriteBytes(plugin / "notes" / "readme.txt", "the user's notes");
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zerizidu");
    }

    void TearDown() override { RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zerizidu"); }

    // Registers the installation; its "AcadLocation" is the location, left
    // out when there is none.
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

    InstallerRun Run(const std::string& arguments) const { return RunInstallerProgram(program, arguments, setup); }

    // Registers the installation with its folder, made under the name when
    // it is a folder of its own. No folder for one without a location (or
    // an empty one), or when the runner script could not give a read-only
    // one.
    std::optional<fs::path> MakeInstallation(const Installation& installation, const std::string& name,
                                             const std::optional<fs::path>& readOnly) const {
        std::optional<fs::path> folder;
        switch (installation.place) {
        case Place::Folder:
            folder = root / name;
            fs::remove_all(*folder);
            WriteBytes(*folder / "acad.exe", "AutoCAD");
            WriteBytes(*folder / "support" / "acad.mnu", "the menu");
            if (installation.list) WriteBytes(*folder / "acad.rx", installation.list);
            if (installation.bitmaps == Bitmaps::Older) {
                for (const char* bitmap : kToolbarBitmaps) WriteBytes(*folder / bitmap, OlderBitmap(bitmap));
            }
            break;
        case Place::ReadOnly: folder = readOnly; break;
        case Place::ReadOnlyWithoutList:
            if (readOnly) folder = *readOnly / "nolist";
            break;
        case Place::NoLocation: break;
        case Place::EmptyLocation: AddInstallation(installation.subkey, fs::path()); return std::nullopt;
        }
        AddInstallation(installation.subkey, folder);
        return folder;
    }
};

TEST_F(InstallerProgramTest, EditsEachInstallationsListAndBitmapsAndNothingElse) {
    constexpr char kInstall[] = "install \"Plexund.arx\" \"$P\"";
    constexpr char kUninstall[] = "uninstall \"Plexund.arx\" \"$P\"";
    constexpr char kList[] =
        "C:\\ACAD\\acadapp.arx\r\nC:\\Old\\Plexund.arx\r\nc:\\other\\plexund.arx\r\nC:\\x\\MyPlexund.arx\r\nlast.arx";
    constexpr char kKept[] = "C:\\ACAD\\acadapp.arx\r\nc:\\other\\plexund.arx\r\nC:\\x\\MyPlexund.arx\r\nlast.arx";
    const std::string kept = kKept;
    const std::string entry = "\r\n$P\\Plexund.arx\r\n";
    const std::string once = kept + entry, twice = kept + "\r\n" + entry, gone = kept + "\r\n\r\n";
    const Scenario scenarios[] = {
        {"two installations, installed twice (in capitals the second time), then uninstalled",
         true,
         {{"A", Place::Folder, kList, Bitmaps::Older}, {"B", Place::Folder}},
         {{kInstall, 0, nullptr, {{once, Bitmaps::New}, {entry, Bitmaps::New}}},
          {"INSTALL \"Plexund.arx\" \"$P\"", 0, nullptr, {{twice, Bitmaps::New}, {"\r\n" + entry, Bitmaps::New}}},
          {kUninstall, 0, nullptr, {{gone, Bitmaps::None}, {"\r\n\r\n", Bitmaps::None}}}}},
        {"command lines it does not take",
         true,
         {{"A", Place::Folder, kList, Bitmaps::Older}},
         {{"install Plexund.arx $P", 1, nullptr, {{kList, Bitmaps::Older}}},
          {"uninstall Plexund.arx $P", 1, nullptr, {{kList, Bitmaps::Older}}},
          {"please uninstall \"Plexund.arx\" \"$P\"", 1, nullptr, {{kList, Bitmaps::Older}}},
          {"uninstall \"Plexund.arx\"", 1, nullptr, {{kList, Bitmaps::Older}}},
          {"uninstall \"\" \"$P\"", 1, nullptr, {{kList, Bitmaps::Older}}}}},
        {"no AutoCAD R15 key", false, {}, {{kInstall, 0, nullptr, {}}, {kUninstall, 0, nullptr, {}}}},
        {"the key without installations", true, {}, {{kInstall, 0, nullptr, {}}, {kUninstall, 0, nullptr, {}}}},
        {"an installation without a location, or with an empty one, is passed over",
         true,
         {{"A", Place::NoLocation}, {"B", Place::Folder, "x.arx\r\n"}, {"C", Place::EmptyLocation}},
         {{kInstall, 0, nullptr, {{}, {"x.arx\r\n" + entry, Bitmaps::New}, {}}},
          {kUninstall, 0, nullptr, {{}, {"x.arx\r\n\r\n", Bitmaps::None}, {}}}}},
        // Its holder keeps the list from being replaced, unreported: the
        // line is added to it, and nothing is taken out.
        {"a list that another program holds open for writing is read and added to",
         true,
         {{"A", Place::Folder, kList, Bitmaps::Older, true}},
         {{kInstall, 0, nullptr, {{kList + entry, Bitmaps::New}}},
          {kUninstall, 0, nullptr, {{kList + entry, Bitmaps::None}}}}},
        {"a read-only folder with a list ends the run before the next installation",
         true,
         {{"A", Place::ReadOnly}, {"B", Place::Folder, "x.arx\r\n", Bitmaps::Older}},
         {{kInstall, 1, kCannotWriteAcadFolder, {{kReadOnlyList, Bitmaps::None}, {"x.arx\r\n", Bitmaps::Older}}},
          {kUninstall, 1, kCannotWriteAcadFolder, {{kReadOnlyList, Bitmaps::None}, {"x.arx\r\n", Bitmaps::Older}}}}},
        {"a read-only folder without a list",
         true,
         {{"A", Place::ReadOnlyWithoutList}},
         {{kInstall, 1, kCannotWriteStartupList, {{std::nullopt, Bitmaps::None}}},
          {kUninstall, 0, nullptr, {{std::nullopt, Bitmaps::None}}}}},
    };

    const std::optional<fs::path> readOnly = FolderFromEnvironment("INSTALLER_TEST_READONLY_DIR");
    const std::string pluginDirectory = plugin.string();
    for (size_t number = 0; number < std::size(scenarios); ++number) {
        const Scenario& scenario = scenarios[number];
        SCOPED_TRACE(scenario.name);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zerizidu");
        if (scenario.key) {
            HKEY key = nullptr;
            ASSERT_EQ(
                RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAcadKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                ERROR_SUCCESS);
            RegCloseKey(key);
        }
        // Each installation's folder, none for one without a location.
        std::vector<std::optional<fs::path>> folders;
        bool placed = true;
        for (const Installation& installation : scenario.installations) {
            folders.push_back(
                MakeInstallation(installation, "acad" + std::to_string(number) + installation.subkey, readOnly));
            const bool located = installation.place != Place::NoLocation && installation.place != Place::EmptyLocation;
            placed = placed && (folders.back() || !located);
        }
        if (!placed) {
            std::printf("[ SKIPPED  ] %s: no read-only folder (the runner script mounts one as root)\n", scenario.name);
            continue;
        }

        // The installer's own folder, the current directory and the
        // plug-in's directory whole; the installations but for their lists
        // and bitmaps.
        const std::vector<fs::path> whole = {root / "bin", setup, plugin};
        std::vector<fs::path> others = whole;
        for (const std::optional<fs::path>& folder : folders) {
            if (folder) others.push_back(*folder);
        }
        const auto snapshot = [&](size_t i) {
            return i < whole.size() ? Contents(others[i]) : NotTheInstallers(Contents(others[i]));
        };
        std::vector<Files> before;
        for (size_t i = 0; i < others.size(); ++i) before.push_back(snapshot(i));
        const std::vector<std::string> registry = HostRegistry();
        // An empty location would name the root of the current drive.
        const fs::path rootList = setup.root_path() / "acad.rx";
        const std::optional<std::string> rootListBefore = BytesIfAny(rootList);
        std::vector<HeldFile> held;
        for (size_t i = 0; i < folders.size(); ++i) {
            if (scenario.installations[i].listHeldOpen) held.emplace_back(*folders[i] / "acad.rx");
        }

        for (const Step& step : scenario.runs) {
            const std::string arguments = Expand(step.arguments, pluginDirectory);
            SCOPED_TRACE(arguments);
            const InstallerRun run = Run(arguments);
            EXPECT_EQ(run.exitCode, step.exitCode);
            EXPECT_EQ(run.boxText, step.box ? std::string(step.box) + kBoxTail : "");
            for (size_t i = 0; i < folders.size(); ++i) {
                if (folders[i]) ExpectInstallation(*folders[i], step.after.at(i), pluginDirectory);
            }
            // Every other file, the work file's absence included, and the
            // registry are as they were.
            for (size_t i = 0; i < others.size(); ++i) {
                EXPECT_EQ(snapshot(i), before[i]) << others[i];
            }
            EXPECT_EQ(HostRegistry(), registry);
            EXPECT_EQ(BytesIfAny(rootList), rootListBefore) << rootList;
        }
    }
}

// Writes into the file until the disk it is on is full to its last byte.
void FillDisk(const fs::path& path) {
    HANDLE filler =
        CreateFileA(path.string().c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(filler, INVALID_HANDLE_VALUE);
    const std::string block(4096, 'f');
    DWORD written = 0;
    while (WriteFile(filler, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) && written > 0) {}
    while (WriteFile(filler, block.data(), 1, &written, nullptr) && written > 0) {}
    CloseHandle(filler);
}

TEST_F(InstallerProgramTest, AFullDiskIsReportedAndKeepsTheOldFiles) {
    const std::optional<fs::path> full = FolderFromEnvironment("INSTALLER_TEST_FULL_DIR");
    if (!full) GTEST_SKIP() << "no small disk: the runner script could not mount one (needs root)";
    for (const auto& entry : fs::directory_iterator(*full)) fs::remove_all(entry.path());
    const fs::path acad = *full / "acad";
    WriteBytes(acad / "acad.rx", "C:\\ACAD\\acadapp.arx\r\nC:\\Old\\Plexund.arx\r\n");
    WriteBytes(acad / "vaderi_show_big.bmp", "an older bitmap");
    AddInstallation("Full", acad);
    const std::string arguments = "install \"Plexund.arx\" \"" + plugin.string() + "\"";

    // The list cannot be rewritten through its work file, and then, without
    // a list, not be appended to.
    FillDisk(*full / "filler");
    Files before = Contents(acad);
    InstallerRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.boxText, std::string(kCannotWriteAcadFolder) + kBoxTail);
    EXPECT_EQ(Contents(acad), before);

    fs::remove(acad / "acad.rx");
    FillDisk(*full / "filler");
    before = Contents(acad);
    run = Run(arguments);
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.boxText, std::string(kCannotWriteStartupList) + kBoxTail);
    EXPECT_EQ(Contents(acad), before);
}

}  // namespace
