// The VRML filter as a host meets it, and the corpus's VRML files read
// through to their ends: node counts and nesting against the facts of an
// independent lexical count, the escapes of a VRML 1.0 Info string, and the
// gzip-compressed file refused with its reason.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "filter_host.h"
#include "layer_list.h"
#include "scanner_text.h"
#include "user_settings.h"
#include "view_document.h"
#include "vrml_import_context.h"
#include "vrml_single_fields.h"

namespace {

std::string TestData() {
    const char* env = std::getenv("HV_TESTDATA");
    std::string root = env && *env ? env : "../shared/testdata";
    std::error_code error;
    return std::filesystem::is_directory(root + "/vrml", error) ? root : std::string();
}

// The number after "key": in the facts object of path; -1 when absent.
int FactOf(const std::string& facts, const std::string& path, const char* key) {
    size_t at = facts.find("\"path\": \"" + path + "\"");
    if (at == std::string::npos) return -1;
    size_t next = facts.find("\"path\":", at + 1);
    size_t k = facts.find(std::string("\"") + key + "\": ", at);
    if (k == std::string::npos || k > next) return -1;
    return std::atoi(facts.c_str() + k + std::strlen(key) + 4);
}

bool LoadFile(const std::string& path, VrmlText* text, std::string* reason) {
    return LoadVrmlText(path.c_str(), text, reason);
}

TEST(BrenvoCorpusTest, EveryFileReadsToItsEnd) {
    std::string root = TestData();
    if (root.empty()) GTEST_SKIP() << "no test corpus (set HV_TESTDATA)";
    std::ifstream in(root + "/facts.json");
    std::stringstream facts;
    facts << in.rdbuf();
    int files = 0;
    for (const char* folder : {"v1", "v2", "bad"}) {
        for (const auto& entry : std::filesystem::directory_iterator(root + "/vrml/" + folder)) {
            std::string name = std::string("vrml/") + folder + "/" + entry.path().filename().string();
            VrmlText text;
            std::string reason;
            bool loaded = LoadFile(entry.path().string(), &text, &reason);
            if (entry.path().extension() == ".gz") {
                EXPECT_FALSE(loaded) << name;
                EXPECT_NE(reason.find("gzip-compressed"), std::string::npos) << reason;
                continue;
            }
            ASSERT_TRUE(loaded) << name << ": " << reason;
            EXPECT_EQ(text.version, folder[1] == '1' ? 1 : 2) << name;
            VrmlScanner scanner(text.text.data(), text.Length(), text.version);
            VrmlOutline outline;
            EXPECT_TRUE(ReadVrmlOutline(scanner, &outline)) << name << ": " << scanner.Reason();
            EXPECT_TRUE(scanner.AtEnd()) << name;
            EXPECT_EQ(outline.nodeCount, FactOf(facts.str(), name, "lexical_node_total")) << name;
            EXPECT_EQ(outline.maxDepth, FactOf(facts.str(), name, "max_brace_depth")) << name;
            ++files;
        }
    }
    EXPECT_GT(files, 0);
}

TEST(BrenvoCorpusTest, InfoStringKeepsItsEscapedQuotesAndBackslashes) {
    std::string root = TestData();
    if (root.empty()) GTEST_SKIP() << "no test corpus (set HV_TESTDATA)";
    VrmlText text;
    std::string reason;
    ASSERT_TRUE(LoadFile(root + "/vrml/v1/cones.wrl", &text, &reason)) << reason;
    const char* info = std::strstr(text.text.data(), "Info {");
    ASSERT_NE(info, nullptr);
    ScannerText t(info + std::strlen("Info { string "), 1);
    SFString value;
    ASSERT_TRUE(value.Parse(t.scanner)) << t.scanner.Reason();
    std::string s = value.value.buffer;
    EXPECT_NE(s.find("enclosed by \" chars, like : \"I'm a string\"."), std::string::npos) << s;
    EXPECT_NE(s.find("like \"This is a quote : \\\"\" (this string means This is a quote : \")."), std::string::npos)
        << s;
    EXPECT_NE(s.find("\"c:\\\\myfiles\\\\whatever.wrl\""), std::string::npos) << s;
    EXPECT_EQ(s.substr(s.size() - 30), "in paths, Windows allows this.");
    EXPECT_EQ(t.Rest(), "} } ");
}

TEST(BrenvoSettingsTest, PrecisionGivesTheCircleSegments) {
    struct Case {
        int32_t precision, segments;
    } cases[] = {{5, 20}, {0, 5}, {1, 8}, {3, 14}, {6, 23}, {-5, 3}, {INT32_MAX, 360}, {INT32_MIN, 3}};
    for (const Case& c : cases) EXPECT_EQ(VrmlImportContext::SegmentsFor(c.precision), c.segments) << c.precision;

    UserSettingsKey key("Software\\HastrelTechnologies\\Common");
    ASSERT_TRUE(key.IsOpen());
    key.DeleteValue("precision");
    auto host = [](int32_t, void*, int32_t) -> intptr_t { return 0; };
    ViewDocument document;
    VrmlImportContext absent(&document, host);
    absent.Run("/nonexistent.wrl");
    EXPECT_EQ(absent.Segments(), 20);
    key.WriteDword("precision", 3);
    VrmlImportContext three(&document, host);
    three.Run("/nonexistent.wrl");
    EXPECT_EQ(three.Segments(), 14);
    key.DeleteValue("precision");
}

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
        {"#VRML V2.0 utf8\nShape { geometry Box { } }", "cannot yet turn its nodes into layers"},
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
