// The viewer's calling side of the import filters: the table of loaded
// filters, a call to one filter or to all of them, the lookup of a filter
// by file extension, the type list of the export dialog, and the import
// and export calls. Nothing in the viewer loads a filter, so the table is
// empty unless a loader (or a test) adds to it.
#pragma once

#include <cstdint>
#include <string>

#include "filter_contract.h"

class ViewDocument;

struct LoadedFilter {
    FilterDispatch dispatch = nullptr;
    int32_t filterId = 0;
    int32_t kinds = 0;  // FilterKind bits of the filter's descriptor
    // The module's one-line reason for its last failed import; null when
    // it exports none.
    FilterFailureTextFunction failureText = nullptr;
};

// The table; entries are the caller's and must outlive their place in it.
void AddLoadedFilter(LoadedFilter* filter);
void ClearLoadedFilters();
int32_t LoadedFilterCount();

// filterId -1: every filter, in table order; 1 unless one answered 0.
// Otherwise the first filter of that id; 0 when there is none.
int32_t CallFilter(int32_t filterId, int32_t op, void* arg, int32_t extra);
// The id of the first import (export) filter one of whose patterns
// contains the extension (".dgn"), letters compared without case; -1.
int32_t FindImportFilter(const char* extension);
int32_t FindExportFilter(const char* extension);
// Appends "description\0pattern\0" for each export filter at `at`, then
// the closing zero; room for the pairs is the caller's (FilterTextSize
// characters each for description and pattern, and one).
void BuildExportFilterString(char* at);
bool ContainsNoCase(const char* text, const char* part);

// FilterOpImport of the file into the document: the filter's answer, or 0
// when no filter takes the file's extension. When the filter answers
// failure, reason (if given) gets its own reason, or stays empty; when it
// answers success, what it says it left out of the file (its budget cut
// it, a part it could not read), or empty.
int32_t ImportWithFilterFor(ViewDocument* document, const char* path, std::string* reason = nullptr);
// FilterOpExport of the document to path through the filter of its
// extension; nothing without one.
void ExportWithFilterFor(ViewDocument* document, const char* path);
