// The DXF filter's entry: Dispatch with the contract's operations for its
// one format, and the reason for the last failed import. The host callback
// and that reason are the module's only state between calls.
#include "dxf_importer.h"
#include "filter_entry.h"

namespace {

FilterModuleState& Module() {
    static FilterModuleState module;
    return module;
}

const FilterDescriptor descriptor = {FilterTag("Acad"), FilterKindImport};
const FilterFormat format = {&descriptor, "Drawing eXchange Format (*.DXF)", "*.DXF"};

}  // namespace

HV_FILTER_EXPORT intptr_t HV_FILTER_CALL Dispatch(int32_t op, void* arg, int32_t) {
    return DispatchOneFormat<DxfImporter>(Module(), format, op, arg);
}

HV_FILTER_EXPORT const char* HV_FILTER_CALL FilterFailureText() { return Module().lastFailure.c_str(); }
