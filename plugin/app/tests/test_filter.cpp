// A filter plug-in for the tests: one import-and-export format ".tst",
// exported by name as Dispatch with the standard calling convention. Its
// last import or export path is kept for the test to ask (operation 100).
// An import of a file whose name holds "unsupported" answers 3, as a
// filter does for a format version it cannot read.
#include <cstring>

#include "filter_contract.h"

namespace {
char lastPath[260] = "";
}  // namespace

extern "C" __declspec(dllexport) intptr_t __stdcall Dispatch(int32_t op, void* arg, int32_t extra) {
    (void)extra;
    switch (op) {
    case FilterOpDescription: std::strcpy(static_cast<char*>(arg), "Test scenes (*.tst)"); return 1;
    case FilterOpPattern: std::strcpy(static_cast<char*>(arg), "*.tst"); return 1;
    case FilterOpImport:
    case FilterOpExport: {
        const char* path = static_cast<FilterImportRequest*>(arg)->path;
        std::strncpy(lastPath, path ? path : "", sizeof lastPath - 1);
        if (op == FilterOpExport) return 0;
        return std::strstr(lastPath, "unsupported") ? 3 : 1;
    }
    case 100: std::strcpy(static_cast<char*>(arg), lastPath); return 1;
    default: return 0;
    }
}
