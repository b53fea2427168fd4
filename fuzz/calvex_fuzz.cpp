// The design-file filter as a host meets it, through the filter host (see
// filter_fuzz_host.h): an input may stand for a design and the design it
// attaches as "ref.dgn" (reference_pair.h).
#include "filter_fuzz_host.h"

namespace {

FilterFuzzHost* host = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    host = new FilterFuzzHost("Calvex");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host->ImportWithReference(data, size, ".dgn", "ref.dgn");
    return 0;
}
