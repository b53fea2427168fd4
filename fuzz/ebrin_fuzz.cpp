// The XGL/ZGL filter as a host meets it, through the filter host (see
// filter_fuzz_host.h). An input that starts as a zlib stream does (0x78)
// is imported as ZGL, any other as XGL text.
#include "filter_fuzz_host.h"

namespace {

FilterFuzzHost* host = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    host = new FilterFuzzHost("Ebrin");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host->Import(data, size, size > 0 && data[0] == 0x78 ? ".zgl" : ".xgl");
    return 0;
}
