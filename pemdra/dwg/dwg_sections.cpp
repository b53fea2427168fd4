/*
 * Takes a whole drawing into memory and proves its framing before an object is decoded. Open or
 * OpenMemory fills image_; GetFileHeader then sets the version and the locators, which the section
 * and object-map reads depend on, so it has to come first. GetClasses goes through OpenSection,
 * while GetObjectMap walks its chunks directly and has GetObjectFrame check each object it keeps.
 * OpenObject relies on the extents found there and checks none again. The spans made here point
 * into image_, so opening another drawing leaves them dangling.
 */
#include "dwg_sections.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_set>

#include "dwg_crc.h"
#include "dxf_header.h"

namespace {

constexpr int VersionTextSize = 6;
constexpr int LocatorRecordSize = 9;
// The bytes ahead of the first locator: 6 of version text, 7 passed over or holding the
// maintenance version, 4 of image seeker, 2 skipped, 2 of code page and 4 of count, 25 in all. It
// must change with the reads in GetFileHeader, since the check value is computed over this length.
constexpr int LocatorsOffset = 25;
constexpr int SentinelSize = 16;

// The file header's check value is its CRC made different for each
// number of locators the format defines.
uint16_t LocatorCountMask(int32_t count) {
    switch (count) {
    case 3: return 0xA598;
    case 4: return 0x8101;
    case 5: return 0x3CC4;
    case 6: return 0x8461;
    default: return 0;
    }
}

}  // namespace

DwgSections::DwgSections() : version(0), open_(false) {}

bool DwgSections::Open(const char* path) {
    image_.clear();
    open_ = false;
    if (!path) return false;
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    // Offsets and sizes are held as int32_t, so a larger file is refused here, as in OpenMemory.
    ok = ok && size >= 0 && size <= 0x7FFFFFFF && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        try {
            image_.resize(static_cast<size_t>(size));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    ok = ok && (image_.empty() || std::fread(image_.data(), 1, image_.size(), file) == image_.size());
    std::fclose(file);
    if (!ok) image_.clear();
    // An empty file still counts as opened, so open_ is kept apart from image_.empty(); such a
    // file fails later, when its version text is read.
    open_ = ok;
    return ok;
}

bool DwgSections::OpenMemory(std::span<const unsigned char> data) {
    image_.clear();
    open_ = false;
    if (data.size() > 0x7FFFFFFF) return false;
    try {
        image_.assign(data.begin(), data.end());
    } catch (const std::bad_alloc&) {
        return false;
    }
    open_ = true;
    return true;
}

const DwgSectionLocator* DwgSections::FindSection(int number) const {
    for (const DwgSectionLocator& locator : locators) {
        if (locator.number == number) return &locator;
    }
    return nullptr;
}

int DwgSections::GetFileHeader(DxfHeader& header) {
    if (!open_) return 0;
    DwgBitReader in(image_);
    char text[VersionTextSize + 1] = {};
    if (!in.GetBytes(reinterpret_cast<unsigned char*>(text), VersionTextSize)) return 0;
    // Stored before the version is judged, so a caller that gets 3 can still tell which version
    // the file names.
    header.ACADVER = text;
    if (!std::strcmp(text, "AC1012") || !std::strcmp(text, "AC1013")) {
        version = 12;
    } else if (!std::strcmp(text, "AC1014")) {
        version = 14;
    } else if (!std::strcmp(text, "AC1015")) {
        version = 15;
    } else {
        return 3;
    }
    in.version = version;
    if (version == 14) {
        unsigned char maintenance = 0;
        // Only AC1014 has its maintenance version read: 5 bytes passed, 1 read, 1 passed, the same
        // 7 bytes the other versions skip whole.
        in.Skip(5 * 8);
        if (in.GetRC(&maintenance)) header.ACADMAINTVER = maintenance;
        in.Skip(8);
    } else {
        in.Skip(7 * 8);
    }
    int32_t imageSeeker = 0;
    int16_t codePage = 0;
    int32_t count = 0;
    in.GetRL(&imageSeeker);
    in.Skip(2 * 8);
    if (!in.GetRS(&codePage)) return 0;
    char number[16];
    std::snprintf(number, sizeof(number), "%i", codePage);
    header.DWGCODEPAGE = number;
    // The count decides an allocation: it must fit the bytes left, with
    // the check value after the records.
    if (!in.GetRL(&count) || !DwgCountsFit(in, {{count, LocatorRecordSize * 8}, {1, 16}})) return 0;
    locators.reserve(locators.size() + static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        unsigned char n = 0;
        DwgSectionLocator locator{};
        in.GetRC(&n);
        in.GetRL(&locator.seeker);
        in.GetRL(&locator.size);
        locator.number = n;
        if (in.Failed()) return 0;
        // A section must lie inside the file.
        if (locator.seeker < 0 || locator.size < 0 ||
            int64_t(locator.seeker) + int64_t(locator.size) > int64_t(image_.size())) {
            return 0;
        }
        // SectionData and GetObjectMap cut their spans from these numbers with no further check,
        // so only a locator that passed the tests above may be kept.
        locators.push_back(locator);
    }
    int16_t stored = 0;
    if (!in.GetRS(&stored)) return 0;
    // With 3 locators the check covers 25 + 3 * 9 = 52 bytes, and the stored value is the two
    // bytes after them.
    const size_t covered = LocatorsOffset + size_t(count) * LocatorRecordSize;
    const uint16_t computed =
        DwgCrc(std::span<const unsigned char>(image_).first(covered), 0) ^ LocatorCountMask(count);
    return uint16_t(stored) == computed ? 1 : 0;
}

bool DwgSections::SectionData(const DwgSectionLocator& locator, std::span<const unsigned char>* data) const {
    const std::span<const unsigned char> section =
        std::span<const unsigned char>(image_).subspan(size_t(locator.seeker), size_t(locator.size));
    DwgBitReader in(section);
    int32_t size = 0;
    if (!in.Skip(SentinelSize * 8) || !in.GetRL(&size)) return false;
    // The data and its check value after the size, inside the section.
    if (!DwgCountsFit(in, {{size, 8}, {2 + SentinelSize, 8}})) return false;
    // Data begins at byte 20, after the sentinel and the size. The check value covers the size
    // field too but not the sentinel: for a size of 100 it runs over bytes 16 to 119 and is
    // stored, low byte first, in bytes 120 and 121.
    const size_t start = SentinelSize + 4;
    const std::span<const unsigned char> checked = section.subspan(SentinelSize, 4 + size_t(size));
    const uint16_t stored = uint16_t(section[start + size_t(size)] | (section[start + size_t(size) + 1] << 8));
    if (DwgCrc(checked, 0xC0C1) != stored) return false;
    *data = section.subspan(start, size_t(size));
    return true;
}

int DwgSections::OpenSection(int number, DwgBitReader* in) const {
    const DwgSectionLocator* locator = FindSection(number);
    if (!locator) return 2;
    std::span<const unsigned char> data;
    if (!SectionData(*locator, &data)) return 0;
    *in = DwgBitReader(data);
    // The assignment replaced the whole reader, so the version has to be set after it.
    in->version = version;
    return 1;
}

bool DwgSections::GetClasses() {
    DwgBitReader in;
    const int opened = OpenSection(1, &in);
    if (opened != 1) return opened == 2;
    // Each class takes at least 8 bits of codes: the count of classes is
    // bounded by the section's data.
    while (in.BitsLeft() >= 8 && !in.Failed()) {
        DwgClassEntry entry{};
        // The number and flags are read only to get past them; a class is found later by its place
        // in the vector, so entries must stay in file order.
        int16_t number = 0;
        int16_t flags = 0;
        int16_t itemClass = 0;
        unsigned char proxy = 0;
        in.GetBS(&number);
        in.GetBS(&flags);
        in.GetT(&entry.applicationName);
        in.GetT(&entry.className);
        in.GetT(&entry.recordName);
        in.GetB(&proxy);
        in.GetBS(&itemClass);
        if (in.Failed()) return false;
        entry.wasProxy = proxy;
        entry.itemClass = itemClass;
        classes.push_back(entry);
    }
    return true;
}

bool DwgSections::GetObjectMap() {
    const DwgSectionLocator* locator = FindSection(2);
    if (!locator) return true;
    const std::span<const unsigned char> map =
        std::span<const unsigned char>(image_).subspan(size_t(locator->seeker), size_t(locator->size));
    std::unordered_set<uint32_t> seen;
    size_t at = 0;
    for (;;) {
        // A chunk: its size (big-endian, counting itself), its pairs of
        // handle and offset deltas, and its check value (big-endian).
        if (map.size() - at < 2) return false;
        // A size of 10 means 2 size bytes and 8 bytes of pairs, with the 2 check bytes on top, so
        // the walk moves on by 12.
        const size_t size = size_t(map[at] << 8 | map[at + 1]);
        if (size < 2 || size + 2 > map.size() - at) return false;
        const std::span<const unsigned char> chunk = map.subspan(at, size);
        const uint16_t stored = uint16_t(map[at + size] << 8 | map[at + size + 1]);
        if (DwgCrc(chunk, 0xC0C1) != stored) return false;
        at += size + 2;
        // A chunk with no pairs ends the map. Without one the loop runs out of bytes and the map
        // is refused.
        if (size == 2) break;
        DwgBitReader in(chunk.subspan(2));
        // Both sums start again at zero in each chunk, so its first pair is absolute. Pairs (5,
        // 100) and (1, -20) give handle 5 at offset 100 and handle 6 at offset 80. They are 64
        // bits wide so that a sum out of range is caught before it is narrowed.
        int64_t handle = 0;
        int64_t offset = 0;
        while (in.BitsLeft() > 0) {
            // Handles rise through the map; offsets may step back.
            uint32_t handleDelta = 0;
            int32_t offsetDelta = 0;
            if (!in.GetUMC(&handleDelta) || !in.GetMC(&offsetDelta)) return false;
            handle += handleDelta;
            offset += offsetDelta;
            if (handle <= 0 || handle > 0xFFFFFFFF || offset < 0 || offset >= int64_t(image_.size())) return false;
            DwgObjectEntry entry{uint32_t(handle), int32_t(offset), 0, 0, 0};
            // A repeated handle is passed over before its frame is looked at, so damage at the
            // second place does not fail the map.
            if (seen.count(entry.handle)) continue;
            if (!GetObjectFrame(&entry)) return false;
            seen.insert(entry.handle);
            objects.push_back(entry);
        }
    }
    return true;
}

bool DwgSections::GetObjectFrame(DwgObjectEntry* entry) const {
    const std::span<const unsigned char> rest = std::span<const unsigned char>(image_).subspan(size_t(entry->offset));
    DwgBitReader in(rest);
    int32_t size = 0;
    if (!in.GetMS(&size)) return false;
    // The size field varies in length, so the data's start is taken from where the reader stopped.
    const size_t start = size_t(in.Position() / 8);
    if (uint64_t(size) + 2 > rest.size() - start) return false;
    const uint16_t stored = uint16_t(rest[start + size_t(size)] | rest[start + size_t(size) + 1] << 8);
    if (DwgCrc(rest.first(start + size_t(size)), 0xC0C1) != stored) return false;
    // This reader ends with the object's data, so a type cannot be read out of the check value or
    // the next object.
    DwgBitReader data(rest.subspan(start, size_t(size)));
    if (!data.GetBS(&entry->type)) return false;
    if (version == 15) {
        // The size in bits of the object's data before its handles.
        int32_t bits = 0;
        // The value is only tested here, against 320 bits for an object of 40 bytes;
        // DwgGetObjectStart reads it again to find the handles.
        if (!data.GetRL(&bits) || bits < 0 || int64_t(bits) > int64_t(size) * 8) return false;
    }
    // Made relative to the file rather than to the object: offset 1000 with a 2-byte size field
    // gives 1002.
    entry->dataStart = int32_t(entry->offset + int32_t(start));
    entry->dataSize = size;
    return true;
}

bool DwgSections::OpenObject(const DwgObjectEntry& entry, DwgBitReader* in) const {
    *in = DwgBitReader(std::span<const unsigned char>(image_).subspan(size_t(entry.dataStart), size_t(entry.dataSize)));
    in->version = version;
    int16_t type = 0;
    // The type is already in the entry; reading it again leaves the reader just past it, where
    // DwgGetObjectStart expects to begin.
    return in->GetBS(&type);
}
