// DwgSections: the container of a DWG drawing of versions AC1012 to AC1015
// (R13 to R2000), read before any object: the whole file in memory, the
// file header with its section locators, the classes, the object map and
// the frame of every object it lists. Every locator, size and offset the
// file gives is checked against the file before it is used, and the check
// values the format carries are compared: a file that fails either is
// reported as damaged. The objects themselves are read by the object walk
// (dwg_object_walk.h) through OpenObject. Internal to the library.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "dwg_bit_reader.h"
#include "oc_string.h"
#include "pemdra_api.h"

class DxfHeader;

// One locator record of the file header: 0 the header variables, 1 the
// classes, 2 the object map; others are kept and not read.
struct DwgSectionLocator {
    int number;
    int32_t seeker;  // offset in the file
    int32_t size;    // length in bytes
};

// One object the object map lists: its handle, where it starts in the
// file, its type, and the extent of its data (after its size, before its
// check value).
struct DwgObjectEntry {
    uint32_t handle;
    int32_t offset;
    int32_t dataStart;
    int32_t dataSize;
    int16_t type;
};

// One class of the classes section; objects of type 500 + n are of the
// class at index n.
struct DwgClassEntry {
    OCString applicationName;
    OCString className;
    OCString recordName;
    int wasProxy;
    int itemClass;  // 0x1F2 for a class of entities, 0x1F3 of other objects
};

class PEMDRA_API DwgSections {
public:
    int version;  // 12 (AC1012, AC1013), 14 (AC1014), 15 (AC1015); 0 before reading
    std::vector<DwgSectionLocator> locators;
    std::vector<DwgClassEntry> classes;
    // The objects in map order; a handle listed twice is kept once, at its
    // first place.
    std::vector<DwgObjectEntry> objects;

    DwgSections();
    DwgSections(const DwgSections&) = delete;
    DwgSections& operator=(const DwgSections&) = delete;

    // The whole file into memory; false when it cannot be opened or read.
    bool Open(const char* path);
    bool OpenMemory(std::span<const unsigned char> data);

    // The file header: its version text into header's $ACADVER (and the
    // maintenance version and code page), its locators checked. 1 read, 0
    // short or damaged, 3 a version not read here.
    int GetFileHeader(DxfHeader& header);
    // The reader over a section's checked data: 1, 0 when the section is
    // damaged, 2 when the file has no section of that number.
    int OpenSection(int number, DwgBitReader* in) const;
    // The classes section (none is no fault); false when it is damaged.
    bool GetClasses();
    // The object map, each offset checked against the file; then each
    // object's frame: its size against the file, its check value, and
    // its type read within its own data.
    bool GetObjectMap();
    // A reader over an object's own data, its type read: false when even
    // the type does not read.
    bool OpenObject(const DwgObjectEntry& entry, DwgBitReader* in) const;

private:
    // The first locator of that number, or null.
    const DwgSectionLocator* FindSection(int number) const;
    // A section framed as sentinel, size, data, check value: its data,
    // checked against the locator's extent and its check value; false
    // when the frame does not fit or the check value differs.
    bool SectionData(const DwgSectionLocator& locator, std::span<const unsigned char>* data) const;
    bool GetObjectFrame(DwgObjectEntry* entry) const;

    std::vector<unsigned char> image_;
    bool open_;
};
