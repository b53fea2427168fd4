// The viewer's settings over the platform's user settings, and the filters'
// calling side over an empty table and over filters answering in process.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "filter_calls.h"
#include "user_settings.h"
#include "viewer_settings.h"

namespace {

TEST(ViewerSettings, StringsAreTerminatedWithinTheirBuffersOrRefused) {
    WriteSettingString("Author", "Ann Example");
    char buffer[50] = "unchanged";
    ASSERT_TRUE(ReadSettingString("Author", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Ann Example");
    // A value stored without its terminator is terminated here.
    UserSettingsKey key(ViewerSettingsKey);
    key.WriteBinary("Last File Open0", "C:\\a.jov", 8);
    ASSERT_TRUE(ReadSettingString("Last File Open0", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "C:\\a.jov");
    // One too long for the buffer is refused and the buffer left alone.
    std::strcpy(buffer, "before");
    EXPECT_FALSE(ReadSettingString("Author", buffer, 11));
    EXPECT_STREQ(buffer, "before");
    EXPECT_TRUE(ReadSettingString("Author", buffer, 12));
    EXPECT_FALSE(ReadSettingString("Missing", buffer, sizeof buffer));
}

TEST(ViewerSettings, FourByteValuesAreReadWhateverTheirType) {
    UserSettingsKey(ViewerSettingsKey).DeleteValue("Toolbar State");  // the registry outlives a run
    uint32_t state = 3;
    EXPECT_FALSE(ReadSettingDword("Toolbar State", &state));
    EXPECT_EQ(state, 3u);
    uint32_t colour = 0x0000FF;
    WriteSettingDword("Annotation Color", &colour);
    uint32_t read = 0;
    ASSERT_TRUE(ReadSettingDword("Annotation Color", &read));
    EXPECT_EQ(read, 0x0000FFu);
    UserSettingsKey(ViewerSettingsKey).WriteDword("Toolbar State", 4);
    ASSERT_TRUE(ReadSettingDword("Toolbar State", &state));
    EXPECT_EQ(state, 4u);
}

// A filter of two formats that exports, and records the last import.
std::string lastImport;
int formatIndex = 0;

intptr_t HV_FILTER_CALL TwoFormats(int32_t op, void* arg, int32_t) {
    static const char* const patterns[2] = {"*.DGN;*.RDS", "*.CEL"};
    switch (op) {
    case FilterOpFormatCount:
        *static_cast<int32_t*>(arg) = 2;
        formatIndex = 0;
        return 1;
    case FilterOpPattern:
        std::strcpy(static_cast<char*>(arg), patterns[formatIndex]);
        formatIndex = (formatIndex + 1) % 2;
        return 1;
    case FilterOpDescription: std::strcpy(static_cast<char*>(arg), "MicroStation (*.DGN;*.RDS)"); return 1;
    case FilterOpImport: lastImport = static_cast<FilterImportRequest*>(arg)->path; return 1;
    default: return 0;
    }
}

// One format, no format count, import only.
intptr_t HV_FILTER_CALL OneFormat(int32_t op, void* arg, int32_t) {
    if (op == FilterOpPattern) {
        std::strcpy(static_cast<char*>(arg), "*.3ds");
        return 1;
    }
    return 0;
}

TEST(FilterCalls, AnEmptyTableFindsAndCallsNothing) {
    ClearLoadedFilters();
    EXPECT_EQ(FindImportFilter(".dgn"), -1);
    EXPECT_EQ(FindExportFilter(".dgn"), -1);
    EXPECT_EQ(CallFilter(-1, FilterOpDescription, nullptr, 107), 1);
    EXPECT_EQ(CallFilter(5, FilterOpDescription, nullptr, 107), 0);
    char list[4] = {'x', 'x', 'x', 'x'};
    BuildExportFilterString(list);
    EXPECT_EQ(list[0], '\0');
    EXPECT_EQ(ImportWithFilterFor(nullptr, "C:\\plan.dgn"), 0);
}

TEST(FilterCalls, ExtensionsAreFoundInEveryFormatsPattern) {
    ClearLoadedFilters();
    LoadedFilter dgn{TwoFormats, 7, FilterKindImport | FilterKindExport}, threeDs{OneFormat, 9, FilterKindImport};
    AddLoadedFilter(&dgn);
    AddLoadedFilter(&threeDs);
    const struct {
        const char* extension;
        int32_t importer, exporter;
    } cases[] = {{".dgn", 7, 7}, {".RDS", 7, 7}, {".dg", 7, 7}, {".cel", 7, -1}, {".3DS", 9, -1}, {".dxf", -1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(FindImportFilter(c.extension), c.importer) << c.extension;
        // The export lookup asks each filter one pattern, from the format
        // where the filter stands: here its first.
        formatIndex = 0;
        EXPECT_EQ(FindExportFilter(c.extension), c.exporter) << c.extension;
    }
    EXPECT_EQ(ImportWithFilterFor(nullptr, "C:\\work\\plan.v2.DGN"), 1);
    EXPECT_EQ(lastImport, "C:\\work\\plan.v2.DGN");
    char list[2 * FilterTextSize + 1];
    formatIndex = 0;
    BuildExportFilterString(list);
    EXPECT_STREQ(list, "MicroStation (*.DGN;*.RDS)");
    const char* pattern = list + std::strlen(list) + 1;
    EXPECT_STREQ(pattern, "*.DGN;*.RDS");
    EXPECT_EQ(pattern[std::strlen(pattern) + 1], '\0');
    EXPECT_TRUE(ContainsNoCase("*.DGN;*.RDS", ".rds"));
    EXPECT_FALSE(ContainsNoCase("", ".rds"));
    EXPECT_FALSE(ContainsNoCase("*.dgn", ""));
    ClearLoadedFilters();
}

}  // namespace
