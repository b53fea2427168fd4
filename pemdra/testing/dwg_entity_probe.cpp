#include "dwg_entity_probe.h"

uint64_t DwgEntityProbe::lastPosition = 0;

int DwgEntityProbe::Read(DwgFile& file, const DwgObjectEntry& entry, std::unique_ptr<DxfEntity>* entity) {
    DwgBitReader in;
    if (!file.OpenObject(entry, &in)) return 0;
    DxfEntity* record = nullptr;
    const int result = file.GetEntityObject(in, entry, &record);
    entity->reset(record);
    return result;
}

int DwgEntityProbe::ReadData(int version, std::span<const unsigned char> data, std::unique_ptr<DxfEntity>* entity,
                             const std::vector<std::string>& classes) {
    DwgFile file;
    file.version = version;
    for (const std::string& name : classes) {
        DwgClassEntry entry{};
        entry.recordName = name.c_str();
        file.classes.push_back(entry);
    }
    DwgBitReader in(data);
    in.version = version;
    DwgObjectEntry entry{};
    if (!in.GetBS(&entry.type)) return 0;
    entry.dataSize = int32_t(data.size());
    DxfEntity* record = nullptr;
    const int result = file.GetEntityObject(in, entry, &record);
    lastPosition = in.Position();
    entity->reset(record);
    return result;
}
