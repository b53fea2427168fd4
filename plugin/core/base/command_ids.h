// Viewer command identifiers that the viewer core's operations take as
// arguments (navigation modes, keyboard steps, fit modes, layer modes,
// outline styles).
#pragma once

#include <cstdint>

enum ViewerCommand : uint32_t {
    CmdOrbit = 1024,
    CmdRotate = 1025,
    CmdStepRight = 1026,
    CmdStepLeft = 1027,
    CmdStepUp = 1028,
    CmdStepDown = 1029,
    CmdLayerModeAll = 1049,
    CmdLayerModeActive = 1050,
    CmdLayerModeCurrent = 1051,
    CmdDolly = 1060,
    CmdOutlineOptimised = 1062,
    CmdOutlineRealistic = 1063,
    CmdOutlineStandard = 1064,
    CmdFitMode1125 = 1125,
    CmdFitMode1126 = 1126,
    CmdFitMode1127 = 1127,
};
