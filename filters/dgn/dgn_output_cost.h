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
// What the output adds to the scene.
uint64_t DgnShownBytes(const DgnOutput& output);
