// Fuzz target: one DWG entity object read by the entity readers. The first
// byte picks the version (R13, R14 or R2000, by its value modulo 3); the
// rest is the object's data from its type on, read as a file whose classes
// are IMAGE and LWPOLYLINE (types 500 and 501) would hold it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "dwg_entity_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const int versions[] = {12, 14, 15};
    std::unique_ptr<DxfEntity> entity;
    DwgEntityProbe::ReadData(versions[data[0] % 3], std::span<const unsigned char>(data + 1, size - 1), &entity,
                             {"IMAGE", "LWPOLYLINE"});
    return 0;
}
