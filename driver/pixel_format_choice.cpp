/*
 * Turns a list of format descriptions into an order of trial: unfit formats are dropped, the rest
 * scored and sorted, with no state kept between calls.
 */
#include "pixel_format_choice.h"

#include <algorithm>

bool IsCandidateFormat(const PixelFormatInfo& f) {
    const uint32_t needed = kPfdDrawToWindow | kPfdSupportOpenGL | kPfdDoubleBuffer;
    return (f.flags & needed) == needed && f.pixel_type == 0 && f.stencil_bits >= 1 && f.depth_bits >= 15 &&
           f.color_bits >= 15;
}

int32_t ScorePixelFormat(const PixelFormatInfo& f) {
    int32_t score = 0;
    if (f.color_bits > 15) score += 1;
    if (f.color_bits > 16) score += 2;
    if (f.depth_bits > 16) score += 4;
    if (f.depth_bits > 24) score += 8;
    if (f.stencil_bits == 1) score += 16;
    if (f.alpha_bits == 0) score += 32;
    if (f.reserved == 0) score += 64;
    if (f.layer_type == 0) score += 128;
    if (f.flags & kPfdSwapCopy) score += 256;
    // The other bonuses add up to 511, so an unaccelerated generic format ends at -1 at best, and
    // needs at least 481 of them to pass the floor of -32. With the accelerated flag the two 512s
    // cancel.
    if (f.flags & kPfdGenericFormat) score -= 512;
    if (f.flags & kPfdGenericAccelerated) score += 512;
    return score;
}

std::vector<int32_t> RankPixelFormats(const std::vector<PixelFormatInfo>& formats) {
    struct Scored {
        int32_t index;
        int32_t score;
    };
    std::vector<Scored> scored;
    for (size_t i = 0; i < formats.size(); ++i) {
        if (!IsCandidateFormat(formats[i])) continue;
        const int32_t score = ScorePixelFormat(formats[i]);
        if (score > kPixelFormatFloor) scored.push_back({static_cast<int32_t>(i + 1), score});
    }
    // Stability keeps equal scores in index order.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
    std::vector<int32_t> order;
    for (const Scored& s : scored) order.push_back(s.index);
    // Callers thus get at least one index, even for an empty list.
    if (order.empty()) order.push_back(1);
    return order;
}
