// The contract between a host and its import filters: one exported entry,
// Dispatch, called with the platform's standard calling convention, the
// operations it answers and the records they pass. The host callback and
// its records are in host_callback.h.
//
// The records keep their 32-bit layout in the 32-bit build (checked at the
// end of this file); in the 64-bit build pointer fields and the results
// that carry an address are pointer-sized.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define HV_FILTER_CALL __stdcall
#define HV_FILTER_EXPORT extern "C" __declspec(dllexport)
#else
#define HV_FILTER_CALL
#define HV_FILTER_EXPORT extern "C" __attribute__((visibility("default")))
#endif

class ViewDocument;
class Layer;
class OCObjectList;

// Dispatch (op, arg, extra): an operation a filter does not know answers 0.
// Operation 1 answers an address, so the result is pointer-sized.
using FilterDispatch = intptr_t(HV_FILTER_CALL*)(int32_t op, void* arg, int32_t extra);

// An optional export beside Dispatch: a one-line reason for the module's
// last failed import (null or empty when it has none). The contract's
// import answers only a status; a host that finds this export can say why.
// After an import that succeeded, a text here says what the import left
// out of the file (one cut by the import's memory budget); it is empty
// when the import holds the whole file.
using FilterFailureTextFunction = const char*(HV_FILTER_CALL*)();
constexpr const char* FilterFailureTextExport = "FilterFailureText";

enum FilterOp : int32_t {
    FilterOpDescriptor = 1,    // answers the address of the filter's FilterDescriptor
    FilterOpDescription = 5,   // the current format's description into a 256-character buffer
    FilterOpPattern = 6,       // the current format's pattern; moves on to the next format
    FilterOpImport = 7,        // arg: FilterImportRequest; 1 success
    FilterOpExport = 8,        // arg: FilterImportRequest
    FilterOpConvertSat = 9,    // arg: SatConvertArgs; non-zero when converted
    FilterOpSetCallback = 13,  // the host callback
    FilterOpImportEx = 14,     // arg: FilterImportExRequest; 1 success
    FilterOpFormatCount = 15,  // arg: i32 preset to 0; the format count, the list restarted
};

enum FilterKind : int32_t { FilterKindImport = 2, FilterKindExport = 4 };

// A format tag from its characters, the first in the most significant byte
// ("3ds_" gives 0x3364735F).
constexpr uint32_t FilterTag(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 | uint32_t(uint8_t(text[2])) << 8 |
           uint32_t(uint8_t(text[3]));
}

struct FilterDescriptor {
    uint32_t tag;   // four characters naming the format family
    int32_t kinds;  // FilterKind bits
};

struct FilterImportRequest {
    ViewDocument* document;
    const char* path;
};

struct FilterImportExRequest {
    ViewDocument* document;
    const char* path;
    const char* fallbackDir;   // ends with a backslash
    OCObjectList* layerNames;  // the caller's list of LayerNameItem
};

struct SatConvertArgs {
    ViewDocument* document;
    const char* satText;
    int32_t satLength;
    Layer* layer;
    int32_t colour;  // 0x00BBGGRR
};

constexpr int FilterTextSize = 256;  // description and pattern buffers

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(FilterDescriptor) == 8 && offsetof(FilterDescriptor, kinds) == 4);
static_assert(sizeof(FilterImportRequest) == 8 && offsetof(FilterImportRequest, path) == 4);
static_assert(sizeof(FilterImportExRequest) == 16 && offsetof(FilterImportExRequest, fallbackDir) == 8);
static_assert(offsetof(FilterImportExRequest, layerNames) == 12);
static_assert(sizeof(SatConvertArgs) == 20 && offsetof(SatConvertArgs, satText) == 4);
static_assert(offsetof(SatConvertArgs, satLength) == 8 && offsetof(SatConvertArgs, layer) == 12);
static_assert(offsetof(SatConvertArgs, colour) == 16);
#endif

#include "host_callback.h"
