/*
 * Keeps a table of filters and reaches them through their dispatch functions. Import and export
 * first turn the path's extension into a filter id with FindFilter, then send the request through
 * CallFilter. Table order decides when several filters fit, and entries without a dispatch
 * function are skipped or answer 0. The table holds bare pointers, so clearing it frees no filter.
 */
#include "filter_calls.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "command_table.h"

namespace {

// The longest reason of a filter that is shown.
constexpr size_t FilterReasonSize = 512;

std::vector<LoadedFilter*>& Table() {
    static std::vector<LoadedFilter*> table;
    return table;
}

void Lower(char* text) {
    for (; *text; ++text) *text = char(std::tolower(static_cast<unsigned char>(*text)));
}

// A filter's answer into a buffer of FilterTextSize, terminated whatever
// the filter wrote.
void AskText(const LoadedFilter* f, int32_t op, char (&buffer)[FilterTextSize], int32_t extra) {
    // Emptied first, so a filter that writes nothing yields an empty text and not leftover stack
    // bytes.
    buffer[0] = '\0';
    f->dispatch(op, buffer, extra);
    buffer[FilterTextSize - 1] = '\0';
}

int32_t FindFilter(const char* extension, int32_t kind, bool countFormats) {
    if (!extension) return -1;
    char wanted[FilterTextSize];
    std::strncpy(wanted, extension, FilterTextSize - 1);
    wanted[FilterTextSize - 1] = '\0';
    Lower(wanted);
    for (LoadedFilter* f : Table()) {
        if (!f->dispatch || (f->kinds & kind) == 0) continue;
        int32_t formats = 0;
        if (countFormats) f->dispatch(FilterOpFormatCount, &formats, int32_t(PluginMode));
        // A filter that leaves the count at zero, or is not asked for it, still has its pattern
        // read once.
        if (formats <= 0) formats = 1;
        for (int32_t i = 0; i < formats; ++i) {
            char pattern[FilterTextSize];
            AskText(f, FilterOpPattern, pattern, int32_t(PluginMode));
            Lower(pattern);
            // A search inside the pattern, since one pattern can name several extensions: ".dgn"
            // is found in "*.dwg;*.dgn".
            if (ContainsNoCase(pattern, wanted)) return f->filterId;
        }
    }
    return -1;
}

const char* Extension(const char* path) { return path ? std::strrchr(path, '.') : nullptr; }

}  // namespace

void AddLoadedFilter(LoadedFilter* filter) {
    if (filter) Table().push_back(filter);
}

void ClearLoadedFilters() { Table().clear(); }

int32_t LoadedFilterCount() { return int32_t(Table().size()); }

int32_t CallFilter(int32_t filterId, int32_t op, void* arg, int32_t extra) {
    // A 0 does not stop the round: the remaining filters are still called, all with the same arg.
    // An empty table answers 1.
    if (filterId == -1) {
        int32_t all = 1;
        for (LoadedFilter* f : Table())
            if (f->dispatch && f->dispatch(op, arg, extra) == 0) all = 0;
        return all;
    }
    for (LoadedFilter* f : Table()) {
        if (f->filterId == filterId) return f->dispatch ? int32_t(f->dispatch(op, arg, extra)) : 0;
    }
    return 0;
}

int32_t FindImportFilter(const char* extension) { return FindFilter(extension, FilterKindImport, true); }

int32_t FindExportFilter(const char* extension) { return FindFilter(extension, FilterKindExport, false); }

// Each text is copied with its terminator: "DXF" and "*.dxf" move the position on by 4 + 6 = 10,
// where the next pair or the closing zero goes.
void BuildExportFilterString(char* at) {
    for (LoadedFilter* f : Table()) {
        if (!f->dispatch || (f->kinds & FilterKindExport) == 0) continue;
        char text[FilterTextSize];
        AskText(f, FilterOpDescription, text, int32_t(PluginMode));
        size_t n = std::strlen(text) + 1;
        std::memcpy(at, text, n);
        at += n;
        AskText(f, FilterOpPattern, text, int32_t(PluginMode));
        n = std::strlen(text) + 1;
        std::memcpy(at, text, n);
        at += n;
    }
    *at = '\0';
}

// An empty text or part never matches; otherwise every start position in text is tried, and the
// check of p[i] keeps the comparison from running past its end.
bool ContainsNoCase(const char* text, const char* part) {
    if (!text || !part || !*text || !*part) return false;
    size_t n = std::strlen(part);
    for (const char* p = text; *p; ++p) {
        size_t i = 0;
        while (i < n && p[i] &&
               std::tolower(static_cast<unsigned char>(p[i])) == std::tolower(static_cast<unsigned char>(part[i])))
            ++i;
        if (i == n) return true;
    }
    return false;
}

int32_t ImportWithFilterFor(ViewDocument* document, const char* path, std::string* reason) {
    // Cleared before the lookup, so the caller sees no old reason even when no filter fits.
    if (reason) reason->clear();
    int32_t id = FindImportFilter(Extension(path));
    if (id == -1) return 0;
    FilterImportRequest request = {document, path};
    int32_t result = CallFilter(id, FilterOpImport, &request, 0);
    if (!reason) return result;
    // CallFilter returns only the answer, so the entry is looked up again by id for its
    // failureText, which is asked after success too.
    for (LoadedFilter* f : Table()) {
        if (f->filterId != id) continue;
        // A line of some length, however much the module wrote.
        const char* why = f->failureText ? f->failureText() : nullptr;
        // Counting stops at 512 characters or at the terminator, so a text without an end is not
        // read beyond that limit.
        size_t n = 0;
        while (why && n < FilterReasonSize && why[n]) ++n;
        if (why) reason->assign(why, n);
        break;
    }
    return result;
}

void ExportWithFilterFor(ViewDocument* document, const char* path) {
    int32_t id = FindExportFilter(Extension(path));
    if (id == -1) return;
    FilterImportRequest request = {document, path};
    CallFilter(id, FilterOpExport, &request, 0);
}
