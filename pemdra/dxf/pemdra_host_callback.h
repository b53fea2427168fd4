// The host callback that the library's Dispatch keeps (operation 13),
// read by the DXF writer when a save starts. Internal to the library.
#pragma once

#include "filter_contract.h"

// Null until a host gives one, and after it takes it back.
FilterHostCallback PemdraHostCallback();
