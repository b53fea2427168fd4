// What a filter module of one format keeps and answers, shared by the
// filters: the host callback and the reason for its last failed import,
// kept in one place per module; the contract's operations for one format;
// and the import run through the filter's importer, which never lets an
// exception out to the host.
#pragma once

#include <cstring>
#include <new>
#include <string>

#include "filter_contract.h"

struct FilterModuleState {
    FilterHostCallback host = nullptr;
    std::string lastFailure;
};

struct FilterFormat {
    const FilterDescriptor* descriptor;
    const char* description;
    const char* pattern;
};

// Runs work(importer) on an Importer(document, host) made for the call:
// its status (1 success), the importer's Reason() kept on failure; after a
// success, what an importer that tells it (LeftOut()) left out of the file.
template <class Importer, class Work>
int32_t RunFilterImporter(FilterModuleState& m, ViewDocument* document, Work work) {
    m.lastFailure.clear();
    // A host that gave no callback, or no document, gets a failure rather
    // than a call through null.
    if (!m.host || !document) {
        m.lastFailure = "the host gave no callback or no document";
        return 0;
    }
    try {
        Importer importer(document, m.host);
        int32_t result = work(importer);
        if (result != 1) m.lastFailure = importer.Reason();
        else if constexpr (requires { importer.LeftOut(); }) m.lastFailure = importer.LeftOut();
        return result;
    } catch (const std::bad_alloc&) {
        m.lastFailure = "out of memory";
        return 0;
    }
}

// Importer(document, host) with Run(path) answering 1 or 0 and Reason().
template <class Importer>
int32_t RunFilterImport(FilterModuleState& m, const FilterImportRequest* request) {
    return RunFilterImporter<Importer>(m, request ? request->document : nullptr,
                                       [request](Importer& importer) { return importer.Run(request->path); });
}

template <class Importer>
intptr_t DispatchOneFormat(FilterModuleState& m, const FilterFormat& format, int32_t op, void* arg) {
    switch (op) {
    case FilterOpDescriptor: return reinterpret_cast<intptr_t>(format.descriptor);
    case FilterOpDescription: std::strcpy(static_cast<char*>(arg), format.description); return 1;
    case FilterOpPattern: std::strcpy(static_cast<char*>(arg), format.pattern); return 1;
    case FilterOpImport: return RunFilterImport<Importer>(m, static_cast<const FilterImportRequest*>(arg));
    case FilterOpSetCallback: m.host = reinterpret_cast<FilterHostCallback>(arg); return 0;
    default: return 0;
    }
}
