// The tests' way into the DWG entity readers, called directly: one object
// of a file being read into a new record, or a hand-made object's data
// read as if a file of that version held it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "dwg_read_context.h"
#include "dxf_entity.h"

class DwgEntityProbe {
public:
    // One object of the read's map: DwgGetEntityObject's answer, the
    // record in *entity when it is 1.
    static int Read(DwgReadContext& read, const DwgObjectEntry& entry, std::unique_ptr<DxfEntity>* entity);
    // data: an object's data from its type on, for a file of that version
    // whose classes have these record names (types 500 and up).
    static int ReadData(int version, std::span<const unsigned char> data, std::unique_ptr<DxfEntity>* entity,
                        const std::vector<std::string>& classes = {});
    // Where DwgGetEntityObject left the reader of the last ReadData.
    static uint64_t lastPosition;
};
