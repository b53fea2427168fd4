// The viewer's filter table filled from the filter modules beside the
// program: a 3DS file opens through it, a damaged one and a scene that the
// validator refuses leave the shown scene as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "files_test_shell.h"
#include "filter_calls.h"
#include "layer.h"
#include "layer_list.h"
#include "module_library.h"
#include "scene_open.h"
#include "test_scene.h"
#include "viewer_app_state.h"
#include "viewer_filters.h"
#include "viewer_state.h"

namespace {

std::string Corpus(const char* file) {
    const char* env = std::getenv("HV_TESTDATA");
    std::string path = std::string(env && *env ? env : "../shared/testdata") + "/" + file;
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

struct ViewerFiltersTest : ::testing::Test {
    FilesTestShell shell;
    TestDocument shown;

    void SetUp() override {
        Viewer().CurrentDocument = &shown.document;
        std::strcpy(ViewerApp().currentPath, "C:\\shown.jov");
        ASSERT_GE(LoadViewerFilters(ModuleLibrary::ProgramDirectory().c_str()), 1);
    }
    void TearDown() override {
        Viewer().CurrentDocument = nullptr;
        UnloadViewerFilters();
    }
};

TEST_F(ViewerFiltersTest, FilterModulesBesideTheProgramOpenTheirFiles) {
    EXPECT_NE(FindImportFilter(".3ds"), -1);
    EXPECT_NE(FindImportFilter(".3DS"), -1);
    // A module that only answers its descriptor, the DXF library's, is no
    // row of the import table.
    EXPECT_EQ(FindImportFilter(".dwg"), -1);
    const std::string fels = Corpus("3ds/fels.3ds");
    if (fels.empty()) GTEST_SKIP() << "the 3DS corpus (HV_TESTDATA or ../shared/testdata) is absent";
    ASSERT_TRUE(OpenScene(fels.c_str(), nullptr));
    const LayerList* list = Viewer().CurrentDocument->layers;
    ASSERT_EQ(list->layerCount, 1);
    EXPECT_EQ(list->layers[0]->triangleCount, 768);
    EXPECT_STREQ(ViewerApp().currentPath, fels.c_str());
}

TEST_F(ViewerFiltersTest, RefusedImportsKeepTheShownScene) {
    const std::string damaged = Corpus("damaged/3ds_truncated.3ds");
    // The test module's "nan" import hands a vertex that is not a number,
    // which only the scene validator stops.
    for (const std::string& path : {damaged, std::string("C:\\in\\nan.probe")}) {
        if (path.empty()) continue;
        shell.messages.clear();
        EXPECT_FALSE(OpenScene(path.c_str(), nullptr)) << path;
        EXPECT_EQ(shell.messages, std::vector<uint32_t>{StringImportCorrupted}) << path;
        EXPECT_EQ(Viewer().CurrentDocument, &shown.document);
        EXPECT_STREQ(ViewerApp().currentPath, "C:\\shown.jov");
    }
}

}  // namespace
