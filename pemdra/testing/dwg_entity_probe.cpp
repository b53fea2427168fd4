/*
 * Both ways in end in DwgGetEntityObject and hand the record it makes to the caller's unique_ptr;
 * ReadData first builds a document, sections and context that last just for the call.
 */
#include "dwg_entity_probe.h"

#include "dwg_entity_readers.h"
#include "pemdra_document.h"

uint64_t DwgEntityProbe::lastPosition = 0;

int DwgEntityProbe::Read(DwgReadContext& read, const DwgObjectEntry& entry, std::unique_ptr<DxfEntity>* entity) {
    DwgBitReader in;
    // An object that cannot be opened leaves *entity as it was.
    if (!read.sections.OpenObject(entry, &in)) return 0;
    DxfEntity* record = nullptr;
    const int result = DwgGetEntityObject(read, in, entry, &record);
    entity->reset(record);
    return result;
}

int DwgEntityProbe::ReadData(int version, std::span<const unsigned char> data, std::unique_ptr<DxfEntity>* entity,
                             const std::vector<std::string>& classes) {
    DwgSections sections;
    sections.version = version;
    for (const std::string& name : classes) {
        DwgClassEntry entry{};
        entry.recordName = name.c_str();
        sections.classes.push_back(entry);
    }
    PemdraAPI document;
    DwgReadContext read(document, sections, nullptr);
    read.version = version;
    DwgBitReader in(data);
    in.version = version;
    DwgObjectEntry entry{};
    // This consumes the type, so the entity reader starts at the bit after it.
    if (!in.GetBS(&entry.type)) return 0;
    entry.dataSize = int32_t(data.size());
    DxfEntity* record = nullptr;
    const int result = DwgGetEntityObject(read, in, entry, &record);
    // Static: a call that fails at the type leaves the previous position here.
    lastPosition = in.Position();
    entity->reset(record);
    return result;
}
