/*
 * Finds the running program's import slot for one opengl32 function and overwrites the pointer in
 * it, so calls made through that slot reach the replacement until the destructor writes the old
 * pointer back. Calls from other modules go through their own import tables and are not
 * redirected. Hooks on the same function must be destroyed in reverse order of creation.
 */
#include "gl_import_hook.h"

#include <cstring>

namespace {

// The program's import slot of an opengl32 function, found by name in its
// import directory; null when there is none.
void** ImportSlot(const char* name) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return nullptr;
    for (auto* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); module->Name;
         ++module) {
        if (_stricmp(reinterpret_cast<const char*>(base + module->Name), "opengl32.dll") != 0) continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
        // The loader overwrites the slots with addresses, so the names come from the parallel
        // list; both advance together to stay matched.
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* by_name = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), name) == 0) {
                return reinterpret_cast<void**>(&slots->u1.Function);
            }
        }
    }
    return nullptr;
}

void Store(void** slot, void* value) {
    DWORD was = 0;
    // Import pages may be read-only, so the protection is lifted for the write and then restored.
    if (!VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &was)) return;
    *slot = value;
    VirtualProtect(slot, sizeof(void*), was, &was);
}

}  // namespace

GLImportHook::GLImportHook(const char* name, void* replacement) : slot_(ImportSlot(name)) {
    if (!slot_) return;
    original_ = *slot_;
    Store(slot_, replacement);
}

GLImportHook::~GLImportHook() {
    if (slot_) Store(slot_, original_);
}
