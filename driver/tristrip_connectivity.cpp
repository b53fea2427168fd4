/*
 * Readies a connectivity list for walkers that read it without bounds checks: one function gives a
 * strip the natural list on writable data, the other follows a given list strip by strip and
 * rejects it before it can lead outside the points.
 */
#include "tristrip_connectivity.h"

#include <cstdint>

bool MakeNaturalConnectivity(HT_Tristrip* tristrip) {
    if (!tristrip || !tristrip->data) return false;
    if (!HT_Make_Writable(tristrip->data)) return false;
    tristrip->data->set_natural_connectivity(HT_TRISTRIP_CONNECTIVITY);
    return true;
}

int32_t TristripFaceCount(const std::vector<int32_t>& list, int32_t point_count) {
    const size_t size = list.size();
    auto inside = [point_count](int32_t vertex) { return vertex >= 0 && vertex < point_count; };
    int32_t faces = 0;
    size_t p = 0;
    for (;;) {
        if (p + 2 > size || !inside(list[p]) || !inside(list[p + 1])) return -1;
        p += 2;
        for (;;) {
            if (p + 2 > size) return -1;
            const int32_t vertex = list[p], face = list[p + 1];
            p += 2;
            // Complementing, unlike negating, can mark vertex 0 too: ~0 is -1.
            const bool last = vertex < 0;
            if (!inside(last ? ~vertex : vertex)) return -1;
            if (face < 0 && !last) return -1;
            const int32_t f = face < 0 ? ~face : face;
            // The largest index is refused because f + 1 would overflow.
            if (f == INT32_MAX) return -1;
            if (f >= faces) faces = f + 1;
            if (!last) continue;
            if (face < 0) return faces;
            break;
        }
    }
}
