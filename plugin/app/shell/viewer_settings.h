// The viewer's settings of the current user, under
// "Software\HastrelTechnologies\VadEri": the main window's placement, the
// recent files, the toolbar state, the author and colour of annotations.
// Each call opens the key (creating it when missing), reads or writes one
// value and closes it. Four-byte values are written as raw bytes and read
// whatever their type.
#pragma once

#include <cstdint>

constexpr char ViewerSettingsKey[] = "Software\\HastrelTechnologies\\VadEri";

// A text value into buffer (size bytes), always terminated within it; false
// and the buffer as it was when the value is missing or does not fit.
bool ReadSettingString(const char* name, char* buffer, uint32_t size);
bool ReadSettingDword(const char* name, void* value);
void WriteSettingString(const char* name, const char* text);
void WriteSettingDword(const char* name, const void* value);
// A raw-bytes value of exactly size bytes (a window placement).
bool ReadSettingBytes(const char* name, void* buffer, uint32_t size);
void WriteSettingBytes(const char* name, const void* bytes, uint32_t size);
