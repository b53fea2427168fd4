#include "picture_check.h"

#include <algorithm>
#include <unordered_map>

PictureLook LookAtPicture(const std::vector<uint32_t>& pixels, int width, int height, int corner) {
    PictureLook look;
    look.width = width;
    look.height = height;
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height)) return look;
    const auto inCorner = [&](int x, int y) { return x >= width - corner && y >= height - corner; };
    const auto onEdge = [&](int x, int y) { return x == 0 || y == 0 || x == width - 1 || y == height - 1; };
    const auto at = [&](int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; };
    // The background is what most of the picture's edge shows: a drawing
    // may cover most of the picture, rarely all of its edge.
    std::unordered_map<uint32_t, int64_t> counts;
    int64_t most = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; x += (y == 0 || y == height - 1) ? 1 : width - 1) {
            if (inCorner(x, y)) continue;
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
            if (inCorner(x, y) || at(x, y) == look.background) continue;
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

std::string PictureFault(const PictureLook& look, bool wholeDrawing) {
    if (look.drawn == 0) return "the picture shows nothing of the drawing (every pixel is the background)";
    if (wholeDrawing && look.onEdge > 0)
        return "the drawing runs off the picture's edge (" + std::to_string(look.onEdge) + " pixels)";
    if (!wholeDrawing) return "";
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
