// Clears the import precision settings before and after each test, so that
// every test starts from the defaults (natively the in-memory store, in the
// Windows builds the test prefix's registry).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "tessellation_settings.h"
#include "user_settings.h"

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    static void Set(const char* name, uint32_t value) {
        UserSettingsKey key(CommonSettingsKey);
        ASSERT_TRUE(key.IsOpen());
        ASSERT_EQ(key.WriteDword(name, value), 1);
    }

    static void SetPrecision(int32_t precision) { Set(PrecisionValue, uint32_t(precision)); }

private:
    static void Clear() {
        UserSettingsKey key(CommonSettingsKey);
        const char* names[] = {PrecisionValue, UseProgressiveValue, ProgressiveSlicesValue, UsePrimitivesValue};
        for (const char* name : names) key.DeleteValue(name);
    }
};
