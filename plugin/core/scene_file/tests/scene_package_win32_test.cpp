// Self-running packages on Windows: the whole path with our packaging tool
// stand-in (wendle.exe, built beside this program), which records its
// command line and can be told to fail.
#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>

#include "scene_file_fixture.h"
#include "scene_package.h"

namespace {

std::string ProgramFolder() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string program(path, length);
    return program.substr(0, program.find_last_of("\\/") + 1);
}

std::string ReadText(const std::string& path) {
    std::vector<uint8_t> bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// A viewer folder (with a dot in its name) holding a stand-in runtime, the
// tool, and optionally a ".exe.pak" base; the target in a dotted folder.
class PackageTest : public ::testing::Test {
protected:
    ScratchPath scratch{"record.txt"};
    std::string root, viewer, module, target;
    const std::vector<uint8_t> runtime = {'M', 'Z', 'r', 'u', 'n'};
    const std::vector<uint8_t> pak = {'M', 'Z', 'p', 'a', 'k', '!'};

    void SetUp() override {
        root = scratch.path.substr(0, scratch.path.find_last_of("\\/") + 1);
        viewer = root + "viewer.v2\\";
        module = viewer + "Plexund.arx";
        target = root + "out.d\\demo.exe";
        WriteWholeFile(viewer + "Plexund.exe", runtime);
        WriteWholeFile(root + "out.d\\keep", {});
        ASSERT_TRUE(CopyFileA((ProgramFolder() + "wendle.exe").c_str(), (viewer + "wendle.exe").c_str(), FALSE));
        SetEnvironmentVariableA("WENDLE_RECORD", scratch.path.c_str());
        SetEnvironmentVariableA("WENDLE_FAIL", nullptr);
    }
    void TearDown() override {
        SetEnvironmentVariableA("WENDLE_RECORD", nullptr);
        SetEnvironmentVariableA("WENDLE_FAIL", nullptr);
    }
};

TEST_F(PackageTest, ToolBuildsTheProgram) {
    const struct {
        uint32_t kind;
        bool withPak;
        const char* help;
    } cases[] = {{BasicPackage, false, "p1"}, {ExtendedPackage, true, "p2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        if (c.withPak) WriteWholeFile(viewer + "Plexund.exe.pak", pak);
        DeleteFileA(scratch.path.c_str());
        ASSERT_TRUE(BuildPackage(module.c_str(), target.c_str(), c.kind, WriteMinimalScene));

        std::string base = root + "out.d\\demo";
        std::string expected = viewer + "wendle.exe \"" + base + ".exe\" \"" + base + ".ex_\" \"" + viewer + c.help +
                               "\\help.htm\" \"" + viewer + c.help + "\\help.gif\"\n";
        EXPECT_EQ(ReadText(scratch.path), expected);
        EXPECT_FALSE(FileExists(base + ".ex_"));  // deleted once the tool has ended

        std::vector<uint8_t> program = ReadWholeFile(target);
        const std::vector<uint8_t>& copied = c.withPak ? pak : runtime;
        ASSERT_GT(program.size(), copied.size() + 4 + 12);
        EXPECT_TRUE(std::equal(copied.begin(), copied.end(), program.begin()));
        EXPECT_EQ(U32At(program, copied.size()), c.kind);
        EXPECT_EQ(U32At(program, program.size() - 12), 0xFFFFFF01u);
        EXPECT_EQ(U32At(program, program.size() - 8), 0u);
        uint32_t size = U32At(program, program.size() - 4);
        EXPECT_EQ(program.size() - 4 - size, copied.size() + 4);  // where the runtime finds the scene
        EXPECT_EQ(U32At(program, copied.size() + 4), 0xFFFF0009u);
    }
}

TEST_F(PackageTest, FailuresAreReported) {
    const std::string intermediate = root + "out.d\\demo.ex_";
    // The tool ends with a failure code: nothing built, the intermediate stays.
    SetEnvironmentVariableA("WENDLE_FAIL", "3");
    EXPECT_FALSE(BuildPackage(module.c_str(), target.c_str(), BasicPackage, WriteMinimalScene));
    EXPECT_FALSE(FileExists(target));
    EXPECT_TRUE(FileExists(intermediate));
    EXPECT_FALSE(ReadText(scratch.path).empty());  // it did run
    SetEnvironmentVariableA("WENDLE_FAIL", nullptr);

    // The tool cannot be started.
    DeleteFileA((viewer + "wendle.exe").c_str());
    EXPECT_FALSE(BuildPackage(module.c_str(), target.c_str(), BasicPackage, WriteMinimalScene));
    EXPECT_TRUE(FileExists(intermediate));

    // No base to copy: the intermediate left by an earlier attempt is not
    // extended.
    DeleteFileA((viewer + "Plexund.exe").c_str());
    std::vector<uint8_t> before = ReadWholeFile(intermediate);
    EXPECT_FALSE(BuildPackage(module.c_str(), target.c_str(), BasicPackage, WriteMinimalScene));
    EXPECT_EQ(ReadWholeFile(intermediate), before);

    // A target without an extension, in a folder with a dot in its name.
    EXPECT_FALSE(BuildPackage(module.c_str(), (root + "out.d\\demo").c_str(), BasicPackage, WriteMinimalScene));
}

TEST_F(PackageTest, PluginModuleIsTheBase) {
    // Linked into this program, the package code finds this program's own
    // path: its runtime is this program, and the tool lies beside it.
    ASSERT_TRUE(WriteScenePackage(target.c_str(), BasicPackage, WriteMinimalScene));
    std::string record = ReadText(scratch.path);
    EXPECT_EQ(record.rfind(ProgramFolder() + "wendle.exe \"", 0), 0u) << record;
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    EXPECT_EQ(ReadWholeFile(target).size(), ReadWholeFile(self).size() + 4 + 36);
}

}  // namespace
