/*
 * Brings up one filter module and asks it questions through its Dispatch function. Load opens the
 * library, binds the exports, reads the descriptor, registers the host callback and, for import
 * modules, lists the formats; Takes later matches file names against those formats. A failure on
 * the way returns null and drops the half-built module.
 */
#include "filter_module.h"

#include "file_pattern.h"

namespace {

// Formats a module may list; more would be a module out of its mind.
constexpr int32_t MaxFormats = 64;

// The module's answer to op 5 or 6, terminated whatever it wrote.
std::string AskText(FilterDispatch dispatch, int32_t op) {
    char buffer[FilterTextSize] = {};
    dispatch(op, buffer, 0);
    buffer[FilterTextSize - 1] = '\0';
    return buffer;
}

}  // namespace

std::unique_ptr<FilterModule> FilterModule::Load(const char* path, FilterHostCallback callback, std::string* reason) {
    auto module = std::make_unique<FilterModule>();
    module->path = path ? path : "";
    std::string why;
    if (!module->library.Open(module->path.c_str(), &why)) {
        if (reason) *reason = module->path + ": " + why;
        return nullptr;
    }
    module->dispatch = reinterpret_cast<FilterDispatch>(module->library.Symbol("Dispatch"));
    if (!module->dispatch) {
        if (reason) *reason = module->path + ": the module exports no Dispatch";
        return nullptr;
    }
    // This export is optional: without it the pointer is null and FailureText answers empty.
    module->failureText = reinterpret_cast<FilterFailureTextFunction>(module->library.Symbol(FilterFailureTextExport));
    const auto* descriptor =
        reinterpret_cast<const FilterDescriptor*>(module->dispatch(FilterOpDescriptor, nullptr, 0));
    if (!descriptor) {
        if (reason) *reason = module->path + ": the module answers no descriptor";
        return nullptr;
    }
    module->tag = descriptor->tag;
    module->kinds = descriptor->kinds;
    module->dispatch(FilterOpSetCallback, reinterpret_cast<void*>(callback), 0);
    if (module->Imports()) {
        int32_t count = 0;
        module->dispatch(FilterOpFormatCount, &count, 0);
        // A module that leaves the count at 0 is still asked for one format; a count of 200 is cut
        // to 64.
        if (count <= 0) count = 1;
        if (count > MaxFormats) count = MaxFormats;
        for (int32_t i = 0; i < count; ++i) {
            FilterFormat format;
            // Neither call carries a format number, so which format is answered depends on the
            // sequence of calls alone: each turn asks for the description, then the pattern, once.
            format.description = AskText(module->dispatch, FilterOpDescription);
            format.pattern = AskText(module->dispatch, FilterOpPattern);
            module->formats.push_back(std::move(format));
        }
    }
    return module;
}

bool FilterModule::Takes(const char* file) const {
    for (const FilterFormat& f : formats)
        if (MatchesFilePattern(f.pattern.c_str(), file)) return true;
    return false;
}

std::string FilterModule::FailureText() const {
    const char* why = failureText ? failureText() : nullptr;
    return why ? std::string(why) : std::string();
}
