// The linking passes over a read document, shared by the DXF and the DWG
// reader. Internal to the library.
#pragma once

#include "oc_object_list.h"
#include "pemdra_api.h"

class PemdraAPI;

// The tables' references: the dimension styles' text styles and blocks,
// the linetypes' shape styles, the layers' linetypes, the UCS records of
// UCSs, views and viewports.
PEMDRA_API void LinkTableRecords(PemdraAPI& document);
// Every block's and entity's references. viewportHeaders, the viewport-
// entity headers of a DWG read (null for DXF), also selects the DWG's
// rules for layers.
PEMDRA_API void LinkEntityRecords(PemdraAPI& document, const OCObjectList* viewportHeaders);
