/*
 * Reads floats off the front of the text one after another without copying; a fault's token is a
 * view into the caller's text and is valid only as long as that is.
 */
#include "xgl_numbers.h"

#include <charconv>
#include <cmath>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether a number whose value is out of a float's range is too small
// rather than too large: its exponent is negative.
bool Underflows(const char* begin, const char* end) {
    for (const char* p = begin; p < end; ++p)
        if (*p == 'e' || *p == 'E') return p + 1 < end && p[1] == '-';
    return false;
}

}  // namespace

int ReadXglNumbers(std::string_view text, float* v, int n, XglNumberFault* fault) {
    const char* p = text.data();
    const char* end = p + text.size();
    int count = 0;
    while (count < n && p < end) {
        // from_chars accepts no leading '+', so it is stepped over here.
        if (*p == '+') ++p;
        float value = 0;
        auto [next, error] = std::from_chars(p, end, value);
        bool good = error == std::errc();
        // from_chars reports too small and too large alike: 1e-60 becomes a good 0, 1e60 stays a
        // fault.
        if (error == std::errc::result_out_of_range && Underflows(p, next)) {
            value = 0;
            good = true;
        } else if (error != std::errc() && error != std::errc::result_out_of_range) {
            break;
        }
        if (good && std::isfinite(value)) {
            v[count] = value;
        } else if (fault && fault->token.empty()) {
            fault->token = std::string_view(p, size_t(next - p));
            fault->outOfRange = !good;
        }
        // Bad numbers count too, so that later ones keep their places: "1, 1e60, 3" returns 3 with
        // v[1] untouched.
        ++count;
        p = next;
        while (p < end && IsBlank(*p)) ++p;
        // Only a comma leads on to another number: "1 2" returns 1.
        if (p == end || *p != ',') break;
        ++p;
        while (p < end && IsBlank(*p)) ++p;
    }
    return count;
}
