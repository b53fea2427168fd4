// DwgReadContext: one read of a DWG drawing into a document, and what the
// readers of its objects share: the sections, the version, the progress
// told, the handle of the "ACAD" application and the extended data of the
// object being read, the viewport-entity headers, and where a failed read
// stopped. A read makes one on its stack and lets it go; nothing of it is
// held by the document or the library. Internal to the library.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "dwg_sections.h"
#include "oc_object_list.h"
#include "pemdra_api.h"
#include "pemdra_progress.h"

class DxfEntity;
class PemdraAPI;

// What the object walk gives an entity object to: DwgGetEntityObject.
using DwgEntityObjectReader =
    std::function<int(struct DwgReadContext& read, DwgBitReader& in, const DwgObjectEntry& entry, DxfEntity** entity)>;

struct PEMDRA_API DwgReadContext {
    PemdraAPI& document;
    DwgSections& sections;
    int version;
    ProgressFunction progress;
    // The entity readers as the object walk calls them: DwgGetEntityObject
    // unless a test walks over records built in code.
    DwgEntityObjectReader readEntity;
    uint32_t acadApplication;  // the handle of the APPID "ACAD"; 0 before it is found
    // The extended data of the table object being read: the block of the
    // "ACAD" application (none when the object has none), or its last
    // block when the drawing lists no APPID "ACAD".
    std::vector<unsigned char> xdata;
    // The viewport-entity headers (owned DxfTable records): a VIEWPORT
    // entity names its header, whose name gives the viewport's status.
    OCObjectList viewportHeaders;
    // Where a read that failed stopped: the part of the file it was
    // reading ("the object map"), and in the objects, the index in map
    // order of the object that could not be read (-1 elsewhere). Null
    // after a read that succeeded.
    const char* stoppedIn;
    int32_t stoppedAtObject;

    DwgReadContext(PemdraAPI& document, DwgSections& sections, ProgressFunction progress);
    ~DwgReadContext();
    DwgReadContext(const DwgReadContext&) = delete;
    DwgReadContext& operator=(const DwgReadContext&) = delete;
};
