// The 3DS filter's entry: Dispatch with the contract's operations, and the
// reason for the last failed import. What the module keeps between calls
// lives here: the host callback and that reason.
#include <cstring>
#include <string>

#include "filter_contract.h"
#include "filter_module_support.h"
#include "importer_3ds.h"

namespace {

struct FaskoModule {
    FilterHostCallback host = nullptr;
    std::string lastFailure;
};

FaskoModule& Module() {
    static FaskoModule module;
    return module;
}

const FilterDescriptor descriptor = {FilterTag("3ds_"), FilterKindImport};

int32_t Import(const FilterImportRequest* request) {
    FaskoModule& m = Module();
    return RunFilterImport<Importer3ds>(m.host, request, &m.lastFailure);
}

}  // namespace

HV_FILTER_EXPORT intptr_t HV_FILTER_CALL Dispatch(int32_t op, void* arg, int32_t) {
    switch (op) {
    case FilterOpDescriptor: return reinterpret_cast<intptr_t>(&descriptor);
    case FilterOpDescription: std::strcpy(static_cast<char*>(arg), "3D Studio (*.3DS)"); return 1;
    case FilterOpPattern: std::strcpy(static_cast<char*>(arg), "*.3DS"); return 1;
    case FilterOpImport: return Import(static_cast<const FilterImportRequest*>(arg));
    case FilterOpSetCallback: Module().host = reinterpret_cast<FilterHostCallback>(arg); return 0;
    default: return 0;
    }
}

HV_FILTER_EXPORT const char* HV_FILTER_CALL FilterFailureText() { return Module().lastFailure.c_str(); }
