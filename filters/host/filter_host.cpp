/*
 * Keeps the loaded filter modules and runs a file through one of them, as a transaction on the
 * document. Import and ImportEx pack their arguments into a request and hand it to Run, which
 * takes a snapshot, points the shared callback state at the caller's record, calls the module and
 * then either keeps the scene or restores the snapshot. While the module runs, its calls come back
 * through FilterHostEntry and find the record in that state.
 */
#include "filter_host.h"

#include <algorithm>
#include <filesystem>
#include <new>

#include "document_snapshot.h"
#include "host_callback_entry.h"
#include "layer_list.h"
#include "layer_name_item.h"
#include "oc_object_list.h"
#include "scene_validator.h"
#include "view_document.h"

namespace {

std::string FileName(const char* path) {
    std::string p = path ? path : "";
    size_t slash = p.find_last_of("/\\");
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string TagText(uint32_t tag) {
    std::string text;
    // Highest byte first, zero bytes dropped: 0x41420000 gives "AB".
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = char(tag >> shift);
        if (c) text += c;
    }
    return text;
}

}  // namespace

FilterHost::FilterHost() {
    // The first host alive holds the shared state; one built while it lives leaves the state
    // alone, and the destructor clears only its own entry.
    if (!CallbackState().host) CallbackState().host = this;
}

FilterHost::~FilterHost() {
    if (CallbackState().host == this) CallbackState().host = nullptr;
}

bool FilterHost::LoadModule(const char* path, std::string* reason) {
    std::unique_ptr<FilterModule> module = FilterModule::Load(path, FilterHostEntry, reason);
    if (!module) return false;
    // Held by pointer, so the addresses that ModuleFor and ModuleByTag hand out survive growth of
    // the vector.
    modules.push_back(std::move(module));
    return true;
}

int FilterHost::LoadModulesIn(const char* dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    std::error_code error;
    for (fs::directory_iterator it(dir ? dir : "", error), end; !error && it != end; it.increment(error)) {
        const fs::path& p = it->path();
        if (p.extension().string() == ModuleLibrary::Suffix()) paths.push_back(p.string());
    }
    // Directory order is unspecified; sorting makes the load order, and with it ModuleFor's choice
    // between overlapping patterns, repeatable.
    std::sort(paths.begin(), paths.end());
    int loaded = 0;
    for (const std::string& p : paths) {
        // Only modules that export Dispatch are filters; the others are
        // passed by without loading them for good.
        ModuleLibrary probe;
        std::string ignored;
        if (!probe.Open(p.c_str(), &ignored) || !probe.Symbol("Dispatch")) continue;
        probe.Close();
        if (LoadModule(p.c_str(), nullptr)) ++loaded;
    }
    return loaded;
}

const FilterModule* FilterHost::ModuleFor(const char* path) const {
    for (const auto& m : modules)
        if (m->Imports() && m->Takes(path)) return m.get();
    return nullptr;
}

const FilterModule* FilterHost::ModuleByTag(uint32_t tag) const {
    for (const auto& m : modules)
        if (m->tag == tag) return m.get();
    return nullptr;
}

int32_t FilterHost::Import(ViewDocument& document, const char* path, ImportRecord& record, std::string* reason,
                           const FilterModule* module) {
    FilterImportRequest request{&document, path};
    return Run(document, path, FilterOpImport, &request, record, reason, module);
}

int32_t FilterHost::ImportEx(ViewDocument& document, const char* path, const char* fallbackDir,
                             OCObjectList* layerNames, ImportRecord& record, std::string* reason) {
    FilterImportExRequest request{&document, path, fallbackDir, layerNames};
    const int32_t result = Run(document, path, FilterOpImportEx, &request, record, reason, nullptr);
    if (result == 1 || !layerNames) return result;
    // An import undone after the module rewrote the list (its scene was
    // refused) leaves no name for a layer that went with it.
    for (int32_t i = layerNames->GetCount() - 1; i >= 0; --i) {
        auto* item = static_cast<LayerNameItem*>(layerNames->GetAt(i));
        bool kept = false;
        for (int32_t l = 0; item && l < document.layers->layerCount; ++l)
            if (document.layers->layers[l] == item->layer) kept = true;
        if (kept) continue;
        layerNames->RemoveAt(&layerNames->items[i]);
        delete item;
    }
    return result;
}

int32_t FilterHost::Run(ViewDocument& document, const char* path, int32_t op, void* request, ImportRecord& record,
                        std::string* reason, const FilterModule* module) {
    const std::string file = FileName(path);
    if (!module) module = ModuleFor(path);
    if (!module) {
        if (reason) *reason = "no filter reads " + file;
        return 0;
    }
    // Taken only once a module is found, so a file that no filter reads leaves the document
    // untouched. It also creates a missing layer list before the module is called.
    DocumentSnapshot snapshot(document);
    HostCallbackState& state = CallbackState();
    // Kept because an import may start inside another; the outer record is put back after the
    // call, whether it threw or not.
    ImportRecord* outer = state.record;
    state.record = &record;
    intptr_t result = 0;
    bool threw = false;
    try {
        result = module->Call(op, request, 0);
    } catch (...) {
        threw = true;
    }
    state.record = outer;
    std::string why;
    SceneFault fault;
    // The first cause wins, from exception through memory to status; the scene is validated only
    // after a status of 1 with neither of the first two.
    if (threw) why = "the " + TagText(module->tag) + " filter failed";
    else if (record.outOfMemory) why = "out of memory";
    else if (result != 1) {
        why = module->FailureText();
        if (why.empty()) why = "the " + TagText(module->tag) + " filter cannot read it";
    } else if (!ValidateScene(document, &fault)) {
        why = std::string("the imported scene is not valid: ") + fault.text;
    }
    if (why.empty()) {
        record.leftOut = module->FailureText();
        return 1;
    }
    snapshot.Restore();
    if (reason) *reason = file + ": " + why;
    // A status of 1 that ended in an undo becomes 0; a failure status such as -3 is passed on as
    // it is.
    return result == 1 ? 0 : int32_t(result);
}
