// The library's Dispatch entry, with the filters' signature: operation 1
// answers the library's descriptor (tag "Pemd"), operation 13 keeps the
// host callback that hears the DXF writer's progress; any other operation
// answers 0 and does nothing.
#pragma once

#include <cstdint>

#include "filter_contract.h"
#include "pemdra_api.h"

extern "C" PEMDRA_API intptr_t HV_FILTER_CALL Dispatch(int32_t op, void* arg, int32_t extra);
