// Under Wine: the viewer's settings in the real registry with their value
// types, and a filter plug-in loaded from its DLL and called through the
// filters' calling side.
#include <gtest/gtest.h>

#include <windows.h>
#include <cstring>

#include "filter_calls.h"
#include "viewer_settings.h"

namespace {

// A handle on the settings key apart from the one the viewer's functions open, so a test can see a
// value's stored type and plant values that the viewer's own writers would not produce.
struct Key {
    HKEY key = nullptr;
    Key() {
        RegCreateKeyExA(HKEY_CURRENT_USER, ViewerSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    }
    ~Key() { RegCloseKey(key); }
    DWORD TypeOf(const char* name) {
        DWORD type = 0;
        // With no data buffer the call gives only the type; 0 stands for a value that could not be
        // queried.
        return RegQueryValueExA(key, name, nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS ? type : 0;
    }
};

TEST(RegistrySettings, ValuesKeepTheirTypesAndStringsTheirBounds) {
    Key key;
    ASSERT_NE(key.key, nullptr);
    uint32_t state = 0x1F;
    WriteSettingDword("Toolbar State", &state);
    EXPECT_EQ(key.TypeOf("Toolbar State"), DWORD(REG_BINARY));
    WriteSettingString("Author", "Ann Example");
    EXPECT_EQ(key.TypeOf("Author"), DWORD(REG_SZ));
    uint32_t read = 0;
    ASSERT_TRUE(ReadSettingDword("Toolbar State", &read));
    EXPECT_EQ(read, 0x1Fu);
    // A number value of the same name is read too.
    DWORD four = 4;
    RegSetValueExA(key.key, "Toolbar State", 0, REG_DWORD, reinterpret_cast<BYTE*>(&four), sizeof four);
    ASSERT_TRUE(ReadSettingDword("Toolbar State", &read));
    EXPECT_EQ(read, 4u);
    // A text stored without its terminator, and one longer than the buffer.
    RegSetValueExA(key.key, "Last File Open1", 0, REG_SZ, reinterpret_cast<const BYTE*>("C:\\b.jov"), 8);
    // The path is 8 characters stored without a terminator, so 12 bytes leave room for one; the
    // fill of x makes a terminator that was not added show up in the comparison.
    char buffer[12];
    std::memset(buffer, 'x', sizeof buffer);
    ASSERT_TRUE(ReadSettingString("Last File Open1", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "C:\\b.jov");
    std::strcpy(buffer, "kept");
    // "Ann Example" needs 12 bytes with its terminator. The size passed is 8, so the read must
    // fail and leave the text already in the buffer.
    EXPECT_FALSE(ReadSettingString("Author", buffer, 8));
    EXPECT_STREQ(buffer, "kept");
    RegDeleteValueA(key.key, "Last File Open1");
}

TEST(FilterPlugIn, IsFoundByExtensionAndCalledThroughItsDispatch) {
    HMODULE module = LoadLibraryA("hv_test_filter.dll");
    ASSERT_NE(module, nullptr);
    auto dispatch = reinterpret_cast<FilterDispatch>(reinterpret_cast<void*>(GetProcAddress(module, "Dispatch")));
    ASSERT_NE(dispatch, nullptr);
    LoadedFilter filter{dispatch, 3, FilterKindImport | FilterKindExport};
    ClearLoadedFilters();
    AddLoadedFilter(&filter);
    // The extension is matched whatever its case, and the answer is the index 3 given to the
    // filter above.
    EXPECT_EQ(FindImportFilter(".TST"), 3);
    EXPECT_EQ(FindExportFilter(".tst"), 3);
    EXPECT_EQ(ImportWithFilterFor(nullptr, "C:\\scenes\\house.tst"), 1);
    char last[260];
    // The plug-in answers this call with the path it was last given, which shows that the import
    // reached it.
    ASSERT_EQ(CallFilter(3, 100, last, 0), 1);
    EXPECT_STREQ(last, "C:\\scenes\\house.tst");
    ExportWithFilterFor(nullptr, "C:\\out\\copy.tst");
    CallFilter(3, 100, last, 0);
    EXPECT_STREQ(last, "C:\\out\\copy.tst");
    char list[2 * FilterTextSize + 1];
    BuildExportFilterString(list);
    // The description and its pattern lie one after the other, each with its own terminator, so
    // the second starts one past the first's end.
    EXPECT_STREQ(list, "Test scenes (*.tst)");
    EXPECT_STREQ(list + std::strlen(list) + 1, "*.tst");
    EXPECT_EQ(CallFilter(-1, FilterOpDescription, list, 107), 1);
    // The filter calls into the DLL, so it leaves the list before the module is freed.
    ClearLoadedFilters();
    FreeLibrary(module);
}

}  // namespace
