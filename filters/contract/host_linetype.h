// A linetype that a filter handed to the host (code 123): kept in the
// layer list's list of host objects, in the order the codes came, its name
// where the filters look it up.
#pragma once

#include <cstdint>
#include <vector>

#include "oc_object.h"
#include "oc_string.h"

class HostLinetype : public OCObject {
public:
    OCString name;
    int32_t index = -1;  // position in the drawing's linetype table; -1 without dashes
    std::vector<double> dashLengths;
};
