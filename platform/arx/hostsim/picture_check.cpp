#include "picture_check.h"

#include <algorithm>
#include <unordered_map>

PictureLook LookAtPicture(const std::vector<uint32_t>& pixels, int width, int height) {
    PictureLook look;
    look.width = width;
    look.height = height;
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height)) return look;
    const auto onEdge = [&](int x, int y) { return x == 0 || y == 0 || x == width - 1 || y == height - 1; };
    const auto at = [&](int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; };
    // The background is what most of the picture's edge shows: a drawing
    // may cover most of the picture, rarely all of its edge.
    std::unordered_map<uint32_t, int64_t> counts;
    int64_t most = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; x += (y == 0 || y == height - 1) ? 1 : width - 1) {
            const uint32_t p = at(x, y);
            if (++counts[p] > most) {
                most = counts[p];
                look.background = p;
            }
            if (width == 1) break;
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y) == look.background) continue;
            if (look.drawn++ == 0) {
                look.left = look.right = x;
                look.top = look.bottom = y;
            }
            look.left = std::min(look.left, x);
            look.right = std::max(look.right, x);
            look.bottom = y;  // rows come in order
            if (onEdge(x, y)) ++look.onEdge;
        }
    }
    return look;
}

int FlatSizes(double sizeX, double sizeY, double sizeZ) {
    const double largest = std::max({sizeX, sizeY, sizeZ});
    int flat = 0;
    for (const double size : {sizeX, sizeY, sizeZ})
        if (!(size > largest * 1e-3)) ++flat;
    return flat;
}

std::string PictureFault(const PictureLook& look, bool wholeDrawing, int flatSizes) {
    if (look.drawn == 0) return "the picture shows nothing of the drawing (every pixel is the background)";
    if (wholeDrawing && look.onEdge > 0)
        return "the drawing runs off the picture's edge (" + std::to_string(look.onEdge) + " pixels)";
    // A model that is a line shows as one, or as a dot seen along it.
    if (!wholeDrawing || flatSizes >= 2) return "";
    const std::string span = std::to_string(look.SpanX()) + " x " + std::to_string(look.SpanY()) + " pixels of its " +
                             std::to_string(look.width) + " x " + std::to_string(look.height);
    if (look.SpanX() * 4 < look.width && look.SpanY() * 4 < look.height)
        return "the drawing is only a dot in the picture (it spans " + span +
               ", less than a quarter of its width and of its height)";
    // A flat model seen edge-on, or nearly, shows as a line: a few pixels
    // across, or a sliver far longer than thick and thinner than a
    // twentieth of the picture.
    const auto sliver = [](int thin, int size, int along) {
        return thin <= 3 || (thin * 20 < size && along >= 8 * thin);
    };
    if (sliver(look.SpanX(), look.width, look.SpanY()) || sliver(look.SpanY(), look.height, look.SpanX()))
        return "the drawing shows as a line, a flat model seen edge-on (it spans " + span + ")";
    return "";
}

int64_t BackgroundOverDrawing(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& bare,
                              uint32_t background) {
    int64_t covered = 0;
    const size_t n = std::min(shown.size(), bare.size());
    for (size_t i = 0; i < n; ++i)
        if ((shown[i] & 0xFFFFFF) == background && (bare[i] & 0xFFFFFF) != background) ++covered;
    return covered;
}
