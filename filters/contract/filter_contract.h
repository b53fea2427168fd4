// The contract between the viewer and its import filters: one exported
// entry, Dispatch, called with the platform's standard calling convention,
// the operations it answers and the records they pass.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define HV_FILTER_CALL __stdcall
#else
#define HV_FILTER_CALL
#endif

class ViewDocument;

// Dispatch (op, arg, extra): an operation a filter does not know answers 0.
using FilterDispatch = int32_t(HV_FILTER_CALL*)(int32_t op, void* arg, int32_t extra);

enum FilterOp : int32_t {
    FilterOpDescriptor = 1,    // answers the address of the filter's FilterDescriptor
    FilterOpDescription = 5,   // the current format's description into a 256-character buffer
    FilterOpPattern = 6,       // the current format's pattern; moves on to the next format
    FilterOpImport = 7,        // arg: FilterImportRequest; 1 success
    FilterOpExport = 8,        // arg: FilterImportRequest
    FilterOpSetCallback = 13,  // the host callback
    FilterOpFormatCount = 15,  // arg: i32 preset to 0; the format count, the list restarted
};

enum FilterKind : int32_t { FilterKindImport = 2, FilterKindExport = 4 };

struct FilterDescriptor {
    uint32_t tag;   // four characters naming the format family
    int32_t kinds;  // FilterKind bits
};

struct FilterImportRequest {
    ViewDocument* document;
    const char* path;
};

constexpr int FilterTextSize = 256;  // description and pattern buffers

// The host's callback, given to a module with FilterOpSetCallback:
// (code, the code's record, 0).
using FilterHostCallback = int32_t(HV_FILTER_CALL*)(int32_t code, void* data, int32_t zero);

enum HostCallbackCode : int32_t {
    HostCbProgress = 102,  // ProgressArgs
};

struct ProgressArgs {
    int32_t percent;  // 0 to 100
};
