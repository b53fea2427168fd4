// The corpus's VRML files read through to their ends: node counts and
// nesting against the facts of an independent lexical count, the escapes of
// a VRML 1.0 Info string, and the gzip-compressed file refused with its
// reason; and the circle precision from the user's settings.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "scanner_text.h"
#include "user_settings.h"
#include "vrml_import_context.h"
#include "vrml_outline.h"
#include "vrml_single_fields.h"
#include "vrml_test_data.h"

namespace {

// The number after "key": in the facts object of path; -1 when absent.
int FactOf(const std::string& facts, const std::string& path, const char* key) {
    // Plain text search, not a JSON parser: the object's path has to come before its other keys,
    // with one space after each colon. A key found beyond the next "path": belongs to another file
    // and counts as absent. For the last object next is npos, which no position exceeds.
    size_t at = facts.find("\"path\": \"" + path + "\"");
    if (at == std::string::npos) return -1;
    size_t next = facts.find("\"path\":", at + 1);
    size_t k = facts.find(std::string("\"") + key + "\": ", at);
    if (k == std::string::npos || k > next) return -1;
    // The 4 covers the two quotes, the colon and the space around the key.
    return std::atoi(facts.c_str() + k + std::strlen(key) + 4);
}

intptr_t HV_FILTER_CALL IgnoreCallback(int32_t, void*, int32_t) { return 0; }

bool LoadFile(const std::string& path, VrmlSourceText* text, std::string* reason) {
    return LoadVrmlText(path.c_str(), text, reason);
}

TEST(BrenvoCorpusTest, EveryFileReadsToItsEnd) {
    std::string root = VrmlTestData();
    if (root.empty()) GTEST_SKIP() << "no test corpus (set HV_TESTDATA)";
    std::ifstream in(root + "/facts.json");
    std::stringstream facts;
    facts << in.rdbuf();
    int files = 0;
    for (const char* folder : {"v1", "v2", "bad"}) {
        for (const auto& entry : std::filesystem::directory_iterator(root + "/vrml/" + folder)) {
            std::string name = std::string("vrml/") + folder + "/" + entry.path().filename().string();
            VrmlSourceText text;
            std::string reason;
            bool loaded = LoadFile(entry.path().string(), &text, &reason);
            // A compressed file has to be refused at loading; it is left out of files, which
            // counts texts read to their ends.
            if (entry.path().extension() == ".gz") {
                EXPECT_FALSE(loaded) << name;
                EXPECT_NE(reason.find("gzip-compressed"), std::string::npos) << reason;
                continue;
            }
            ASSERT_TRUE(loaded) << name << ": " << reason;
            // The second letter of the folder decides: '1' in v1 expects version 1, while v2 and
            // bad both expect 2.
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
    // Without this, empty folders would pass with nothing checked.
    EXPECT_GT(files, 0);
}

TEST(BrenvoCorpusTest, InfoStringKeepsItsEscapedQuotesAndBackslashes) {
    std::string root = VrmlTestData();
    if (root.empty()) GTEST_SKIP() << "no test corpus (set HV_TESTDATA)";
    VrmlSourceText text;
    std::string reason;
    ASSERT_TRUE(LoadFile(root + "/vrml/v1/cones.wrl", &text, &reason)) << reason;
    const char* info = std::strstr(text.text.data(), "Info {");
    ASSERT_NE(info, nullptr);
    // The skipped text ends just before the opening quote, so the field parses the string as it
    // would inside the node.
    ScannerText t(info + std::strlen("Info { string "), 1);
    SFString value;
    ASSERT_TRUE(value.Parse(t.scanner)) << t.scanner.Reason();
    std::string s = value.value.buffer;
    EXPECT_NE(s.find("enclosed by \" chars, like : \"I'm a string\"."), std::string::npos) << s;
    // The value keeps a backslash before a quote, so the file has to escape both characters there.
    EXPECT_NE(s.find("like \"This is a quote : \\\"\" (this string means This is a quote : \")."), std::string::npos)
        << s;
    EXPECT_NE(s.find("\"c:\\\\myfiles\\\\whatever.wrl\""), std::string::npos) << s;
    EXPECT_EQ(s.substr(s.size() - 30), "in paths, Windows allows this.");
    EXPECT_EQ(t.Rest(), "} } ");
}

TEST(BrenvoSettingsTest, PrecisionGivesTheCircleSegments) {
    // The cases fit 3 * precision + 5 held to 3..360: 3 gives 14 and 6 gives 23, while -5 would
    // give -10 and is raised to 3. The two extremes check that the arithmetic does not wrap before
    // the limits apply.
    struct Case {
        int32_t precision, segments;
    } cases[] = {{5, 20}, {0, 5}, {1, 8}, {3, 14}, {6, 23}, {-5, 3}, {INT32_MAX, 360}, {INT32_MIN, 3}};
    for (const Case& c : cases) EXPECT_EQ(VrmlImportContext::SegmentsFor(c.precision), c.segments) << c.precision;

    UserSettingsKey key("Software\\HastrelTechnologies\\Common");
    ASSERT_TRUE(key.IsOpen());
    // The value is stored outside the test, so one left from earlier would hide the default of 20
    // segments, the same as for precision 5.
    key.DeleteValue("precision");
    VrmlImportContext absent(nullptr, IgnoreCallback);
    // The path names no file to import; the result of Run is ignored and only the segment count it
    // leaves is checked.
    absent.Run("/nonexistent.wrl");
    EXPECT_EQ(absent.Segments(), 20);
    key.WriteDword("precision", 3);
    VrmlImportContext three(nullptr, IgnoreCallback);
    three.Run("/nonexistent.wrl");
    EXPECT_EQ(three.Segments(), 14);
    // Removed again so that the 3 does not carry over into later runs.
    key.DeleteValue("precision");
}

}  // namespace
