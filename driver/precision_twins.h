// Immediate-mode code comes in twins, one for single-precision points and
// one for double (its name ends in _D): the one for the points in hand.
#pragma once

template <typename P, typename Single, typename Double>
auto PrecisionTwin(Single single, Double twin) {
    if constexpr (sizeof(P) == sizeof(double)) {
        return twin;
    } else {
        return single;
    }
}
