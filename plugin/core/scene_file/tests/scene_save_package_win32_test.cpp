// Saving a scene as a self-running package: the whole path through
// SaveScene, with the packaging tool's stand-in (wendle.exe,
// built beside this program, which is the runtime the package copies).
#include <gtest/gtest.h>

#include <windows.h>
#include <string>

#include "file_position.h"
#include "scene_file.h"
#include "scene_file_fixture.h"
#include "scene_package.h"
#include "scene_reader.h"
#include "scene_sample.h"

namespace {

class ScenePackageSave : public ::testing::Test {
protected:
    ScratchPath record{"record.txt"};
    std::string target;
    std::unique_ptr<ViewDocument> document = NewSceneDocument();

    void SetUp() override {
        target = record.path.substr(0, record.path.find_last_of("\\/") + 1) + "demo.exe";
        SetEnvironmentVariableA("WENDLE_RECORD", record.path.c_str());
        FillSampleScene(*document, 16);
        document->modified = 1;
    }
    void TearDown() override {
        SetEnvironmentVariableA("WENDLE_RECORD", nullptr);
        SetEnvironmentVariableA("WENDLE_FAIL", nullptr);
    }
};

TEST_F(ScenePackageSave, TheProgramCarriesTheSceneAtItsEnd) {
    ASSERT_TRUE(SaveScene(*document, target.c_str(), ExtendedPackage));
    EXPECT_EQ(document->modified, 0);
    const std::vector<uint8_t> program = ReadWholeFile(target);
    ASSERT_GT(program.size(), 16u);
    const size_t start = program.size() - 4 - U32At(program, program.size() - 4);
    EXPECT_EQ(U32At(program, start - 4), ExtendedPackage);
    const std::vector<uint8_t> told = ReadWholeFile(record.path);
    EXPECT_NE(std::string(told.begin(), told.end()).find("p2\\help.htm"), std::string::npos);

    // The runtime finds the scene from the trailer and reads it.
    FILE* file = std::fopen(target.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(FileSeek(file, int64_t(start)));
    SceneReader reader = SceneReader::OnFile(file);
    auto loaded = NewSceneDocument();
    EXPECT_EQ(LoadScene(reader, *loaded, false), 0u);
    std::fclose(file);
    ExpectSameScene(*document, *loaded, 16);
}

TEST_F(ScenePackageSave, AFailedPackageIsReported) {
    SetEnvironmentVariableA("WENDLE_FAIL", "2");
    EXPECT_FALSE(SaveScene(*document, target.c_str(), BasicPackage));
    EXPECT_EQ(document->modified, 1);
    EXPECT_FALSE(SaveScene(*document, target.c_str(), 102));
}

}  // namespace
