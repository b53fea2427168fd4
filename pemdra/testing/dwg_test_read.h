// A DWG read that the tests can look into: its sections and its read
// context are kept after the read, for the locators, the object map and
// the readers to be checked or called again.
#pragma once

#include <span>

#include "dwg_document_reader.h"
#include "dwg_read_context.h"
#include "dwg_sections.h"

struct DwgTestRead {
    DwgSections sections;
    DwgReadContext read;

    explicit DwgTestRead(PemdraAPI& document, ProgressFunction progress = nullptr)
        : read(document, sections, progress) {}

    // DwgReadDocument's answer, 0 when the bytes or the file cannot be had.
    int Open(std::span<const unsigned char> bytes, bool full = true) {
        return sections.OpenMemory(bytes) ? DwgReadDocument(read, full) : 0;
    }
    int OpenPath(const char* path) { return sections.Open(path) ? DwgReadDocument(read, true) : 0; }
};
