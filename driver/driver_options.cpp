/*
 * Fills an option table with the driver's options and their starting values, then reads and
 * changes them by name. Lookups go through FindOption, which hands out a reference that each
 * reader or writer here releases again. Writes go through WritableValue, which refuses an option
 * of another kind. The mapping of alpha test codes to GL functions stands apart and touches no
 * table.
 */
#include "driver_options.h"

namespace {

// `value` counts only for the bool options; a pointer option starts as null whatever its row says.
struct OptionDefault {
    const char* name;
    HT_Option_Kind kind;
    bool value;
};

constexpr OptionDefault kDefaults[] = {
    {kOptionDisable3d, HT_OPTION_BOOL, false},
    {kOptionDisableNormalize, HT_OPTION_BOOL, false},
    {kOptionLocalViewpoint, HT_OPTION_BOOL, false},
    {kOptionStereoRequested, HT_OPTION_BOOL, false},
    {kOptionValidBackingStore, HT_OPTION_POINTER, false},
    {kOptionFastBufferCopy, HT_OPTION_BOOL, false},
    {kOptionSoftwareEmulation, HT_OPTION_BOOL, false},
    {kOptionUseDisplayLists, HT_OPTION_BOOL, false},
    {kOptionUseTextureLists, HT_OPTION_BOOL, true},
    {kOptionUseVertexArrays, HT_OPTION_BOOL, true},
    {kOptionZBufferWrite, HT_OPTION_POINTER, false},
    {kOptionAlphaTest, HT_OPTION_POINTER, false},
};

// The option's value record made safe to change, or null.
HT_Option_Value* WritableValue(HT_Option_Table& table, const char* name, HT_Option_Kind kind) {
    HT_Option* option = FindOption(table, name);
    if (!option) return nullptr;
    HT_Option_Value* value = nullptr;
    // The kind is checked before the record is made writable, so a bool is never written into a
    // pointer option or the reverse.
    if (option->value() && option->value()->kind() == kind) value = HT_Make_Writable(option->value_slot());
    option->release();
    return value;
}

}  // namespace

void AddDriverOptions(HT_Option_Table& table) {
    for (const OptionDefault& d : kDefaults) {
        HT_Option_Value* value =
            d.kind == HT_OPTION_BOOL ? new HT_Option_Value(d.value) : new HT_Option_Value(static_cast<void*>(nullptr));
        if (value) table.add(d.name, 0, value);
    }
}

// Adds a reference that the caller has to release; null when the table has no such option.
HT_Option* FindOption(HT_Option_Table& table, const char* name) {
    HT_Option* option = table.find(name);
    if (option) option->retain();
    return option;
}

bool ReadBoolOption(HT_Option_Table& table, const char* name, bool fallback) {
    HT_Option* option = FindOption(table, name);
    if (!option) return fallback;
    // Read before the release, after which the option may no longer be used. The fallback serves
    // both a missing option and one without a value.
    const bool value = option->value() ? option->value()->as_bool() : fallback;
    option->release();
    return value;
}

// Returns false, with nothing written, when the option is missing, is not a bool or cannot be made
// writable.
bool WriteBoolOption(HT_Option_Table& table, const char* name, bool value) {
    HT_Option_Value* record = WritableValue(table, name, HT_OPTION_BOOL);
    if (!record) return false;
    *record->bool_value() = value;
    return true;
}

bool WritePointerOption(HT_Option_Table& table, const char* name, void* value) {
    HT_Option_Value* record = WritableValue(table, name, HT_OPTION_POINTER);
    if (!record) return false;
    *record->pointer_value() = value;
    return true;
}

// The codes do not follow GL's numbering: 2 gives GL_LEQUAL (0x0203) and 3 gives GL_EQUAL
// (0x0202). A code outside 0 to 6, such as -1 or 7, gives GL_ALWAYS, which lets every fragment
// pass.
uint32_t AlphaFunctionFor(int32_t code) {
    // GL_NEVER, GL_LESS, GL_LEQUAL, GL_EQUAL, GL_NOTEQUAL, GL_GREATER, GL_GEQUAL.
    constexpr uint32_t kFunctions[7] = {0x0200, 0x0201, 0x0203, 0x0202, 0x0205, 0x0204, 0x0206};
    constexpr uint32_t kAlways = 0x0207;
    return code >= 0 && code <= 6 ? kFunctions[code] : kAlways;
}
