// The XGL/ZGL filter's entry: Dispatch with the contract's operations, and
// the reason for the last failed import. What the module keeps between
// calls lives here: the host callback and that reason.
#include "filter_entry.h"
#include "importer_xgl.h"

namespace {

FilterModuleState& Module() {
    static FilterModuleState module;
    return module;
}

// A tag of three characters: its most significant byte is 0.
const FilterDescriptor descriptor = {FilterTag("\0Xgl"), FilterKindImport};

}  // namespace

HV_FILTER_EXPORT intptr_t HV_FILTER_CALL Dispatch(int32_t op, void* arg, int32_t) {
    return DispatchOneFormat<ImporterXgl>(Module(), {&descriptor, "Xgl/Zgl (*.xgl, *.zgl)", "*.xgl;*.zgl"}, op, arg);
}

HV_FILTER_EXPORT const char* HV_FILTER_CALL FilterFailureText() { return Module().lastFailure.c_str(); }
