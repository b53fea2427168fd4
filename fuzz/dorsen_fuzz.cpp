// The DXF filter as a host meets it, through the filter host (see
// filter_fuzz_host.h): an input that starts as a DWG file does ("AC10") is
// imported under a .dwg name, which the filter reads as DWG; any other
// under a .dxf name. An input may stand for a drawing and the drawing it
// refers to as "ref.dxf" (reference_pair.h). The import's memory budget is
// 1 MB (HV_LOAD_BUDGET, which the module reads from the process), so that
// a drawing whose blocks or arrays run away costs milliseconds.
#include <cstdlib>
#include <cstring>

#include "filter_fuzz_host.h"

namespace {

FilterFuzzHost* host = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("HV_LOAD_BUDGET", "1048576", 1);
    host = new FilterFuzzHost("Dorsen");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool dwg = size >= 4 && std::memcmp(data, "AC10", 4) == 0;
    host->ImportWithReference(data, size, dwg ? ".dwg" : ".dxf", "ref.dxf");
    return 0;
}
