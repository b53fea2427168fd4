// What a document's last open found of its file, beyond the records: the
// form of a DXF file, the version and object count of a DWG file, and
// where a DWG read that failed stopped.
#pragma once

#include <cstdint>

struct PemdraReadReport {
    bool binary = false;              // a binary DXF file
    int32_t pairCount = 0;            // pairs read from a text DXF file
    int32_t dwgVersion = 0;           // 12 (AC1012, AC1013), 14 (AC1014), 15 (AC1015); 0 for DXF
    int32_t dwgObjects = 0;           // objects the DWG's object map lists
    const char* stoppedIn = nullptr;  // the part of a DWG a failed read was reading ("the object map")
    int32_t stoppedAtObject = -1;     // there, the index in map order of the object that failed
};
