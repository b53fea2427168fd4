// The host callback that every loaded filter module receives: each code of
// the contract written into the document's records (layers, vertices,
// edges, triangles, texts, instances, primitives, linetypes, bounds), the
// rest into the ImportRecord of the import under way. Records with indices
// outside their layer are refused and counted.
//
// The callback takes no context of its own, so what it needs beyond its
// records lives here, in one place: the host whose modules codes 100 and
// 101 reach, and the record of the running import (none outside an import:
// what only the record would keep is then dropped).
#pragma once

#include <cstdint>

#include "filter_contract.h"

class FilterHost;
struct ImportRecord;

struct HostCallbackState {
    FilterHost* host = nullptr;
    ImportRecord* record = nullptr;
    int32_t relayDepth = 0;  // codes 101 nested inside one another
};

HostCallbackState& CallbackState();

intptr_t HV_FILTER_CALL FilterHostEntry(int32_t code, void* data, int32_t zero);
