// The viewer's filter table filled from the filter modules beside the
// program: a 3DS file opens through it, a damaged one and a scene that the
// validator refuses leave the shown scene as it was and say why.
#include <gtest/gtest.h>

#include <cstdio>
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

TEST_F(ViewerFiltersTest, RefusedImportsKeepTheShownSceneAndSayWhy) {
    const std::string damaged = Corpus("damaged/3ds_empty.3ds");
    // The test module's "fail" import answers failure with its reason; its
    // "nan" import hands a vertex that is not a number, which only the
    // scene validator stops.
    const struct {
        std::string path;
        const char* reason;  // shown below the message; null: the filter's own words
    } cases[] = {
        {damaged, nullptr},
        {"C:\\in\\fail.probe", "the probe failed on purpose"},
        {"C:\\in\\nan.probe", "the imported scene is not valid: layer 0: vertex 4 not finite"},
    };
    for (const auto& c : cases) {
        if (c.path.empty()) continue;
        shell.messages.clear();
        shell.reasons.clear();
        EXPECT_FALSE(OpenScene(c.path.c_str(), nullptr)) << c.path;
        EXPECT_EQ(shell.messages, std::vector<uint32_t>{StringImportCorrupted}) << c.path;
        ASSERT_EQ(shell.reasons.size(), 1u) << c.path;
        if (c.reason) EXPECT_EQ(shell.reasons[0], c.reason);
        else EXPECT_FALSE(shell.reasons[0].empty());
        EXPECT_EQ(Viewer().CurrentDocument, &shown.document);
        EXPECT_STREQ(ViewerApp().currentPath, "C:\\shown.jov");
    }
}

// A file the filter reads in part is shown, and the user is told what was
// left out: here a VRML node with a field no Box has, beside a good one.
TEST_F(ViewerFiltersTest, AFileReadInPartOpensAndSaysWhatWasLeftOut) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "hv_partial_import.wrl";
    {
        FILE* file = std::fopen(path.string().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(
            "#VRML V2.0 utf8\nShape { geometry Box { colour 1 } }\n"
            "Shape { geometry Box { size 2 2 2 } }\n",
            file);
        std::fclose(file);
    }
    ASSERT_TRUE(OpenScene(path.string().c_str(), nullptr));
    std::filesystem::remove(path);
    EXPECT_EQ(shell.messages, std::vector<uint32_t>{StringImportPartial});
    ASSERT_EQ(shell.reasons.size(), 1u);
    EXPECT_NE(shell.reasons[0].find("left out"), std::string::npos) << shell.reasons[0];
    EXPECT_NE(shell.reasons[0].find("colour"), std::string::npos) << shell.reasons[0];
    int64_t triangles = 0;
    const LayerList* list = Viewer().CurrentDocument->layers;
    for (int i = 0; i < list->layerCount; ++i) triangles += list->layers[i]->triangleCount;
    EXPECT_EQ(triangles, 12);  // the good box
}

// A plan of lines imported through its filter opens with its layers of
// lines kept in wireframe, so that the starting OpenGL mode shows them; a
// layer with faces keeps its rule.
TEST_F(ViewerFiltersTest, ImportedLayersOfLinesAreKeptInWireframe) {
    for (const char* file : {"dxf/r2000plus/librecad_a3.dxf", "3ds/fels.3ds"}) {
        const std::string path = Corpus(file);
        if (path.empty()) GTEST_SKIP() << "the corpus (HV_TESTDATA or ../shared/testdata) is absent";
        ASSERT_TRUE(OpenScene(path.c_str(), nullptr)) << file;
        const LayerList* list = Viewer().CurrentDocument->layers;
        int lineLayers = 0;
        for (int i = 0; i < list->layerCount; ++i) {
            const Layer* layer = list->layers[i];
            bool lines = layer->edgeCount > 0 && layer->triangleCount == 0;
            lineLayers += lines ? 1 : 0;
            EXPECT_EQ(layer->alwaysWireframe, lines ? 1 : 0) << file << ": " << layer->name;
        }
        EXPECT_EQ(lineLayers > 0, std::string(file).find(".dxf") != std::string::npos) << file;
    }
}

}  // namespace
