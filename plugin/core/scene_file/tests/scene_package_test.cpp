// Self-running packages, the portable part: the paths and the packaging
// tool's command line, and the scene appended to a copy of the base.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scene_file_fixture.h"
#include "scene_package.h"

namespace {

TEST(ScenePackage, PathsAndCommandLine) {
    PackagePaths paths;
    // The module's extension is replaced to name the runtime, while .pak is added after the
    // runtime's full name. The tool and the help files are taken from the module's folder, the
    // package kind choosing p1 or p2.
    ASSERT_TRUE(paths.Derive("C:\\viewer\\Plexund.arx", "C:\\out\\demo.exe", BasicPackage));
    EXPECT_EQ(paths.runtime, "C:\\viewer\\Plexund.exe");
    EXPECT_EQ(paths.packageBase, "C:\\viewer\\Plexund.exe.pak");
    EXPECT_EQ(paths.intermediate, "C:\\out\\demo.ex_");
    EXPECT_EQ(paths.tool, "C:\\viewer\\wendle.exe");
    EXPECT_EQ(paths.commandLine,
              "C:\\viewer\\wendle.exe \"C:\\out\\demo.exe\" \"C:\\out\\demo.ex_\" "
              "\"C:\\viewer\\p1\\help.htm\" \"C:\\viewer\\p1\\help.gif\"");

    // Dots in folder names must survive, so just the extension after the last separator may
    // change. The target's own extension need not be .exe: scene.jov gives scene.exe for the tool
    // to build and scene.ex_ as the intermediate.
    ASSERT_TRUE(paths.Derive("D:\\a.b\\v.dll", "D:\\my.folder\\scene.jov", ExtendedPackage));
    EXPECT_EQ(paths.runtime, "D:\\a.b\\v.exe");
    EXPECT_EQ(paths.intermediate, "D:\\my.folder\\scene.ex_");
    EXPECT_EQ(paths.commandLine,
              "D:\\a.b\\wendle.exe \"D:\\my.folder\\scene.exe\" \"D:\\my.folder\\scene.ex_\" "
              "\"D:\\a.b\\p2\\help.htm\" \"D:\\a.b\\p2\\help.gif\"");

    // Both paths need a folder and an extension of their own, and the kind must be a known one;
    // each row breaks one of these rules.
    const struct {
        const char* module;
        const char* target;
        uint32_t kind;
    } refused[] = {
        {"C:\\viewer\\Plexund.arx", "C:\\my.folder\\demo", BasicPackage},  // the dot is the folder's
        {"C:\\viewer\\Plexund.arx", "demo", BasicPackage},
        {"Plexund.arx", "C:\\out\\demo.exe", BasicPackage},  // no folder
        {"C:\\view.er\\Plexund", "C:\\out\\demo.exe", BasicPackage},
        {"C:\\viewer\\Plexund.arx", "C:\\out\\demo.exe", 0},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(paths.Derive(c.module, c.target, c.kind)) << c.module << " " << c.target;
    }
}

TEST(ScenePackage, SceneAndTrailerFollowTheBase) {
    ScratchPath scratch("demo.ex_");
    const std::vector<uint8_t> base = {'M', 'Z', 1, 2, 3, 4, 5};
    WriteWholeFile(scratch.path, base);
    ASSERT_TRUE(AppendPackageScene(scratch.path.c_str(), ExtendedPackage, WriteMinimalScene));

    std::vector<uint8_t> bytes = ReadWholeFile(scratch.path);
    // With a base of 7 bytes, N is 36 and the file 7 + 4 + 36 = 47 bytes long; the 4 are the
    // package kind, stored between base and scene.
    const size_t B = base.size(), N = 24 + 8 + 4;  // header chunk, end chunk, size word
    ASSERT_EQ(bytes.size(), B + 4 + N);
    EXPECT_TRUE(std::equal(base.begin(), base.end(), bytes.begin()));
    EXPECT_EQ(U32At(bytes, B), ExtendedPackage);
    // The trailer: end chunk tag, 0 length, the scene bytes before the size.
    EXPECT_EQ(U32At(bytes, bytes.size() - 12), 0xFFFFFF01u);
    EXPECT_EQ(U32At(bytes, bytes.size() - 8), 0u);
    // The runtime works back from the end of the file: the size is 36 - 4 = 32, as it does not
    // count its own word, and 47 - 4 - 32 = 11 is the scene's first byte, just after the kind.
    uint32_t size = U32At(bytes, bytes.size() - 4);
    EXPECT_EQ(size, N - 4);
    EXPECT_EQ(bytes.size() - 4 - size, B + 4);  // where the runtime finds the scene
    EXPECT_EQ(U32At(bytes, B + 4), 0xFFFF0009u);

    // A scene writer that reports failure makes the whole call fail, and so does a base file that
    // does not exist.
    EXPECT_FALSE(AppendPackageScene(scratch.path.c_str(), BasicPackage, [](FILE*) { return false; }));
    EXPECT_FALSE(AppendPackageScene((scratch.path + ".missing").c_str(), BasicPackage, WriteMinimalScene));
}

}  // namespace
