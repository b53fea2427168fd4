// What every filter module does the same way: read the file to import
// whole, and run one import with its importer, turning a missing callback
// or document and a failed allocation into a failure with its reason.
#pragma once

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "filter_contract.h"

// The whole file in memory; false when it cannot be opened or measured.
inline bool ReadWholeFile(const char* path, std::vector<uint8_t>* data) {
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        data->resize(size_t(size));
        ok = std::fread(data->data(), 1, data->size(), file) == data->size();
    }
    std::fclose(file);
    return ok;
}

// Importer(document, host).Run(path) for the request: its status, and its
// Reason() in lastFailure when it failed.
template <class Importer>
int32_t RunFilterImport(FilterHostCallback host, const FilterImportRequest* request, std::string* lastFailure) {
    lastFailure->clear();
    // A host that gave no callback, or no document, gets a failure rather
    // than a call through null.
    if (!host || !request || !request->document) {
        *lastFailure = "the host gave no callback or no document";
        return 0;
    }
    try {
        Importer importer(request->document, host);
        int32_t result = importer.Run(request->path);
        if (result != 1) *lastFailure = importer.Reason();
        return result;
    } catch (const std::bad_alloc&) {
        *lastFailure = "out of memory";
        return 0;
    }
}
