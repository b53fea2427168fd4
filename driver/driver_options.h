// The twelve options the driver publishes in the framework's option tables,
// and the reads and writes it makes of them at establish.
#pragma once

#include <cstdint>

#include "ht_option.h"

inline constexpr const char* kOptionDisable3d = "Disable 3d";
inline constexpr const char* kOptionDisableNormalize = "Disable Normalize";
inline constexpr const char* kOptionLocalViewpoint = "Local Viewpoint";
inline constexpr const char* kOptionStereoRequested = "Stereo Requested";
inline constexpr const char* kOptionValidBackingStore = "Valid Backing Store";
inline constexpr const char* kOptionFastBufferCopy = "Fast Buffer Copy";
inline constexpr const char* kOptionSoftwareEmulation = "Software Emulation";
inline constexpr const char* kOptionUseDisplayLists = "Use Display Lists";
inline constexpr const char* kOptionUseTextureLists = "Use Texture Lists";
inline constexpr const char* kOptionUseVertexArrays = "Use Vertex Arrays";
inline constexpr const char* kOptionZBufferWrite = "ZBuffer Write";
inline constexpr const char* kOptionAlphaTest = "Alpha Test";

// Adds the twelve options with their defaults, in order, scope 0.
void AddDriverOptions(HT_Option_Table& table);

// The option with one more reference (taken under the framework's count
// lock), or null; the caller releases it after reading.
HT_Option* FindOption(HT_Option_Table& table, const char* name);

// The bool value of the option; the fallback when it is absent.
bool ReadBoolOption(HT_Option_Table& table, const char* name, bool fallback);

// Writes a value: a value record held once takes a new id and changes in
// place, a shared one is replaced by its copy first. False when the option
// is absent, of the other kind, or the copy cannot be made.
bool WriteBoolOption(HT_Option_Table& table, const char* name, bool value);
bool WritePointerOption(HT_Option_Table& table, const char* name, void* value);

// The GL comparison of an alpha-test function code: 0 never, 1 less,
// 2 less or equal, 3 equal, 4 not equal, 5 greater, 6 greater or equal,
// anything else always.
uint32_t AlphaFunctionFor(int32_t code);
