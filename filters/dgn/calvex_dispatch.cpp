// The design-file filter's entry: Dispatch with the contract's operations,
// and the reason for the last failed import. What the module keeps between
// calls lives here: the host callback, the format being listed and that
// reason.
#include <cstring>

#include "dgn_importer.h"
#include "filter_entry.h"

namespace {

struct CalvexModule : FilterModuleState {
    int32_t formatIndex = 0;
};

CalvexModule& Module() {
    static CalvexModule module;
    return module;
}

const FilterDescriptor descriptor = {FilterTag("Dgn_"), FilterKindImport};

struct Format {
    const char* description;
    const char* pattern;
};
constexpr Format formats[] = {{"MicroStation (*.DGN;*.RDS)", "*.DGN;*.RDS"}, {"Design Review (*.DR)", "*.DR"}};
constexpr int32_t FormatCount = 2;

int32_t Import(const FilterImportRequest* request) {
    CalvexModule& m = Module();
    return RunFilterImport<DgnImporter>(m, request);
}

// The extended import: the design found in the fallback folder when its
// path fails, the caller's layer names read and rewritten.
int32_t ImportEx(const FilterImportExRequest* request) {
    return RunFilterImporter<DgnImporter>(Module(), request ? request->document : nullptr, [request](DgnImporter& i) {
        return i.RunEx(request->path, request->fallbackDir, request->layerNames);
    });
}

// The current format's text; an empty one past the last format.
int32_t CopyText(void* buffer, bool pattern) {
    const int32_t i = Module().formatIndex;
    const char* text = i >= 0 && i < FormatCount ? (pattern ? formats[i].pattern : formats[i].description) : "";
    std::strcpy(static_cast<char*>(buffer), text);
    return 1;
}

}  // namespace

HV_FILTER_EXPORT intptr_t HV_FILTER_CALL Dispatch(int32_t op, void* arg, int32_t) {
    switch (op) {
    case FilterOpDescriptor: return reinterpret_cast<intptr_t>(&descriptor);
    case FilterOpDescription: return CopyText(arg, false);
    case FilterOpPattern: {
        CopyText(arg, true);
        if (Module().formatIndex < FormatCount) ++Module().formatIndex;
        return 1;
    }
    case FilterOpImport: return Import(static_cast<const FilterImportRequest*>(arg));
    case FilterOpImportEx: return ImportEx(static_cast<const FilterImportExRequest*>(arg));
    case FilterOpSetCallback: Module().host = reinterpret_cast<FilterHostCallback>(arg); return 0;
    case FilterOpFormatCount:
        Module().formatIndex = 0;
        *static_cast<int32_t*>(arg) = FormatCount;
        return 1;
    default: return 0;
    }
}

HV_FILTER_EXPORT const char* HV_FILTER_CALL FilterFailureText() { return Module().lastFailure.c_str(); }
