// The VRML filter as a host meets it: the contract's answers, and imports
// that fail with their reasons and leave the document as it was.
// (Conversions of whole scenes: brenvo_convert_test.cpp.)
#include <cstring>

#include "brenvo_import_fixture.h"
#include "process_load_budget.h"

namespace {

using BrenvoTest = BrenvoImportFixture;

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
    // The budgets of the import: past the file alone, past the file and the
    // nodes read from it, and past those with the scene they make.
    struct Case {
        std::string content;
        uint64_t budget;  // 0: the machine's
        const char* why;
    } cases[] = {
        {std::string("\x1F\x8B\x08\x00\x00\x00", 6), 0, "gzip-compressed"},
        {"#VRML V3.0 utf8\n", 0, "no VRML V1.0 ascii or V2.0 utf8 header"},
        {"#VRML V2.0 utf8\nShape { geometry Box { } }", 16, "the file is larger than the import's memory budget"},
        {"#VRML V2.0 utf8\nShape { geometry Box { } }", 512, "the file's nodes take more than the import's memory"},
        {"#VRML V2.0 utf8\nShape { geometry Box { } }", 2048, "the scene expands past the import's memory budget"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ProcessLoadBudget> budget;
        if (c.budget != 0) budget = std::make_unique<ProcessLoadBudget>(c.budget);
        EXPECT_EQ(ImportText(c.content), 0) << c.content;
        EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
        EXPECT_EQ(LayerCount(), 0);
        ASSERT_FALSE(record.progress.empty());
        EXPECT_EQ(record.progress.front(), 0);
    }
}

}  // namespace
