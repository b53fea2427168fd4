#include "gl_state_shadow.h"

double DepthScaleFor(int32_t bits) {
    if (bits >= 32) return 4294967295.0;
    if (bits <= 0) return 0.0;
    return static_cast<double>((uint64_t{1} << bits) - 1);
}

int32_t DepthBitsInUse(int32_t wanted, int32_t gl_bits) { return gl_bits < wanted ? gl_bits : wanted; }
