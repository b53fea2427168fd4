// What the design-file import adds to the host's scene: the records it
// hands over, counted at what the viewer holds for each once it shows them.
// The records sent and the elements costed before they are built are
// counted by the same figures.
#pragma once

#include <cstdint>

struct DgnOutput {
    uint64_t vertices = 0, edges = 0, triangles = 0;
    // Records counted in bytes of their own: texts.
    uint64_t bytes = 0;

    DgnOutput& operator+=(const DgnOutput& o);
};

// The sum, held at the largest number rather than wrapping.
uint64_t DgnSum(uint64_t a, uint64_t b);
// count records of the given size each, held the same way.
uint64_t DgnTimes(uint64_t count, uint64_t bytes);
// What the output adds to the scene.
uint64_t DgnShownBytes(const DgnOutput& output);
