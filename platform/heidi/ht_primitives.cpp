#include "ht_primitives.h"

HT_Counted* HT_Shell_Data::copy() const { return new HT_Shell_Data(*this); }

int32_t HT_Shell_Data::face_count() const {
    int32_t faces = 0;
    for (size_t i = 0; i < face_list.size();) {
        const int32_t n = face_list[i];
        if (n <= 0) break;
        i += static_cast<size_t>(n) + 1;
        if (i > face_list.size()) break;
        ++faces;
    }
    return faces;
}

HT_Counted* HT_Tristrip_Data::copy() const { return new HT_Tristrip_Data(*this); }
