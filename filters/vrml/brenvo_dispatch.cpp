// The VRML filter's entry: Dispatch with the contract's operations, and the
// reason for the last failed import. What the module keeps between calls
// lives here: the host callback and that reason; everything an import
// reads lives in its own context.
#include "filter_entry.h"
#include "vrml_import_context.h"

namespace {

FilterModuleState& Module() {
    static FilterModuleState module;
    return module;
}

const FilterDescriptor descriptor = {FilterTag("Vrml"), FilterKindImport};

}  // namespace

HV_FILTER_EXPORT intptr_t HV_FILTER_CALL Dispatch(int32_t op, void* arg, int32_t) {
    return DispatchOneFormat<VrmlImportContext>(Module(), {&descriptor, "Vrml (*.WRL; *.VRML)", "*.WRL; *.VRML"}, op,
                                                arg);
}

HV_FILTER_EXPORT const char* HV_FILTER_CALL FilterFailureText() { return Module().lastFailure.c_str(); }
