// The VRML filter as a host meets it, through the filter host (see
// filter_fuzz_host.h): the whole import, the parse and the conversion of
// the scene into layers. Inputs without a VRML header get one, so that the
// reader meets them. The import's memory budget is 64 MB (HV_LOAD_BUDGET,
// which the module reads from the process), so that a scene that expands
// is refused long before the fuzzer's own memory limit.
#include <cstdlib>
#include <string>

#include "filter_fuzz_host.h"

namespace {

FilterFuzzHost* host = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("HV_LOAD_BUDGET", "67108864", 1);
    host = new FilterFuzzHost("Brenvo");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string file(reinterpret_cast<const char*>(data), size);
    if (file.compare(0, 5, "#VRML") != 0) file.insert(0, size % 2 ? "#VRML V1.0 ascii\n" : "#VRML V2.0 utf8\n");
    host->Import(reinterpret_cast<const uint8_t*>(file.data()), file.size(), ".wrl");
    return 0;
}
