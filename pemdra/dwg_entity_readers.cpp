// The entity objects of a DWG file read into the library's entity records.
#include "dwg_file.h"

int DwgFile::GetEntityObject(DwgBitReader& in, const DwgObjectEntry& entry, DxfEntity** entity) {
    (void)in;
    (void)entry;
    *entity = nullptr;
    return 2;
}
