/*
 * Stores named settings as counted records: the table owns a reference on each option, and each
 * option one on its value. Destroying the table releases the options, which in turn release their
 * values.
 */
#include "ht_option.h"

HT_String::HT_String(const char* text) : text_(text ? text : "") {}

HT_Option_Value::HT_Option_Value(bool value) : kind_(HT_OPTION_BOOL), bool_(value) {}

HT_Option_Value::HT_Option_Value(void* value) : kind_(HT_OPTION_POINTER), pointer_(value) {}

// Copies the pointer itself, not what it points at, so both records then refer to the same target.
HT_Option_Value::HT_Option_Value(const HT_Option_Value& other)
    : HT_Counted(other), kind_(other.kind_), bool_(other.bool_), pointer_(other.pointer_) {}

HT_Counted* HT_Option_Value::copy() const { return new HT_Option_Value(*this); }

HT_Option::HT_Option(const HT_String& name, int32_t scope, HT_Option_Value* value)
    : name_(name), scope_(scope), value_(value) {}

HT_Option::~HT_Option() {
    if (value_) value_->release();
}

HT_Option_Table::~HT_Option_Table() {
    for (HT_Option* option : options_) option->release();
}

bool HT_Option_Table::add(const HT_String& name, int32_t scope, HT_Option_Value* value) {
    if (!value) return false;
    // The value's reference is consumed on failure as well, so a caller must not release it after
    // add answers false.
    if (find(name)) {
        value->release();
        return false;
    }
    HT_Option* option = new HT_Option(name, scope, value);
    if (!option) {
        value->release();
        return false;
    }
    options_.push_back(option);
    return true;
}

HT_Option* HT_Option_Table::find(const HT_String& name) const {
    for (HT_Option* option : options_) {
        if (option->name() == name) return option;
    }
    return nullptr;
}
