// The VRML filter as a host meets it: the contract's answers, and imports
// that fail with their reasons and leave the document as it was.
// (Conversions of whole scenes: brenvo_convert_test.cpp.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "filter_host.h"
#include "layer_list.h"
#include "view_document.h"

namespace {

class BrenvoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        std::string module = ModuleLibrary::ProgramDirectory() + "Brenvo" + ModuleLibrary::Suffix();
        ASSERT_TRUE(host.LoadModule(module.c_str(), &why)) << why;
        document.layers = new LayerList();
    }
    void TearDown() override {
        for (const std::string& f : written) std::remove(f.c_str());
    }
    int32_t ImportText(const std::string& content, const char* suffix = ".wrl") {
        std::string path =
            (std::filesystem::temp_directory_path() / ("brenvo_test_" + std::to_string(written.size()) + suffix))
                .string();
        std::ofstream(path, std::ios::binary) << content;
        written.push_back(path);
        return host.Import(document, path.c_str(), record, &reason);
    }

    FilterHost host;
    ViewDocument document;
    ImportRecord record;
    std::string reason;
    std::vector<std::string> written;
};

TEST_F(BrenvoTest, AnswersTheContract) {
    const FilterModule& m = *host.Modules()[0];
    EXPECT_EQ(m.tag, FilterTag("Vrml"));
    const char bytes[4] = {'l', 'm', 'r', 'V'};
    EXPECT_EQ(std::memcmp(&m.tag, bytes, 4), 0);
    EXPECT_EQ(m.kinds, FilterKindImport);
    ASSERT_EQ(m.formats.size(), 1u);
    EXPECT_EQ(m.formats[0].description, "Vrml (*.WRL; *.VRML)");
    EXPECT_NE(host.ModuleFor("C:\\Models\\scene.wrl"), nullptr);
    EXPECT_NE(host.ModuleFor("C:\\Models\\SCENE.VRML"), nullptr);
    char pattern[FilterTextSize] = "";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m.Call(FilterOpPattern, pattern, 0), 1);
        EXPECT_STREQ(pattern, "*.WRL; *.VRML");
    }
    for (int32_t op : {2, 3, 4, 8, 9, 10, 11, 12, 14, 15}) {
        int32_t count = 0;
        EXPECT_EQ(m.Call(op, &count, 0), 0) << op;
        EXPECT_EQ(count, 0) << op;
    }
}

TEST_F(BrenvoTest, AnImportThatCannotConvertSaysSoAndAddsNothing) {
    struct Case {
        std::string content;
        const char* why;
    } cases[] = {
        {"#VRML V2.0 utf8\nShape { geometry USE Nothing }", "which no node before it defines"},
        {"#VRML V1.0 ascii\nSeparator { Cube { }", "the text ends inside a node body"},
        {std::string("\x1F\x8B\x08\x00\x00\x00", 6), "gzip-compressed"},
        {"#VRML V3.0 utf8\n", "no VRML V1.0 ascii or V2.0 utf8 header"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImportText(c.content), 0) << c.content;
        EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
        EXPECT_EQ(document.layers->layerCount, 0);
        ASSERT_FALSE(record.progress.empty());
        EXPECT_EQ(record.progress.front(), 0);
    }
}

}  // namespace
