// Named options through which a host and a driver exchange settings.
//
// An option has a name, a scope and a value record; the value record is a
// counted object (so a driver sees by its id whether it changed) holding a
// bool or a pointer behind its value pointer. HT_Option_Table keeps the
// options of one renderer in the order they were added.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "heidi_api.h"
#include "ht_object.h"

class HT_API HT_String {
public:
    HT_String() = default;
    HT_String(const char* text);
    const char* text() const { return text_.c_str(); }
    bool operator==(const HT_String& other) const { return text_ == other.text_; }

private:
    std::string text_;
};

enum HT_Option_Kind : int32_t { HT_OPTION_BOOL = 0, HT_OPTION_POINTER = 1 };

// The value of one option. `value` points at the storage of the kind.
class HT_API HT_Option_Value : public HT_Counted {
public:
    explicit HT_Option_Value(bool value);
    explicit HT_Option_Value(void* value);
    HT_Option_Value(const HT_Option_Value& other);
    HT_Counted* copy() const override;

    HT_Option_Kind kind() const { return kind_; }
    bool* bool_value() { return kind_ == HT_OPTION_BOOL ? &bool_ : nullptr; }
    void** pointer_value() { return kind_ == HT_OPTION_POINTER ? &pointer_ : nullptr; }
    bool as_bool() const { return kind_ == HT_OPTION_BOOL && bool_; }
    void* as_pointer() const { return kind_ == HT_OPTION_POINTER ? pointer_ : nullptr; }

private:
    HT_Option_Kind kind_;
    bool bool_ = false;
    void* pointer_ = nullptr;
};

// One named option; it holds one reference on its value record.
class HT_API HT_Option : public HT_Counted {
public:
    HT_Option(const HT_String& name, int32_t scope, HT_Option_Value* value);
    ~HT_Option() override;

    const HT_String& name() const { return name_; }
    int32_t scope() const { return scope_; }
    // The value record; changed through HT_Make_Writable(value_slot()).
    HT_Option_Value* value() const { return value_; }
    HT_Option_Value*& value_slot() { return value_; }

private:
    HT_String name_;
    int32_t scope_;
    HT_Option_Value* value_;
};

class HT_API HT_Option_Table {
public:
    HT_Option_Table() = default;
    HT_Option_Table(const HT_Option_Table&) = delete;
    HT_Option_Table& operator=(const HT_Option_Table&) = delete;
    ~HT_Option_Table();

    // Adds an option taking over the given value record (one reference);
    // false when the name is already there (the record is then released).
    bool add(const HT_String& name, int32_t scope, HT_Option_Value* value);
    // The option of that name (not retained), or null.
    HT_Option* find(const HT_String& name) const;
    int32_t count() const { return static_cast<int32_t>(options_.size()); }
    HT_Option* at(int32_t index) const { return options_[static_cast<size_t>(index)]; }

private:
    std::vector<HT_Option*> options_;
};
