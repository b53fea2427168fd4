// The 3DS filter's entry: Dispatch with the contract's operations, and the
// reason for the last failed import. What the module keeps between calls
// lives here: the host callback and that reason.
#include "filter_entry.h"
#include "importer_3ds.h"

namespace {

FilterModuleState& Module() {
    static FilterModuleState module;
    return module;
}

const FilterDescriptor descriptor = {FilterTag("3ds_"), FilterKindImport};

}  // namespace

HV_FILTER_EXPORT intptr_t HV_FILTER_CALL Dispatch(int32_t op, void* arg, int32_t) {
    return DispatchOneFormat<Importer3ds>(Module(), {&descriptor, "3D Studio (*.3DS)", "*.3DS"}, op, arg);
}

HV_FILTER_EXPORT const char* HV_FILTER_CALL FilterFailureText() { return Module().lastFailure.c_str(); }
