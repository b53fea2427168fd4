#include "picture_check.h"

#include <unordered_map>

PictureLook LookAtPicture(const std::vector<uint32_t>& pixels, int width, int height, int corner) {
    PictureLook look;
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
            ++look.drawn;
            if (onEdge(x, y)) ++look.onEdge;
        }
    }
    return look;
}

std::string PictureFault(const PictureLook& look, bool wholeDrawing) {
    if (look.drawn == 0) return "the picture shows nothing of the drawing (every pixel is the background)";
    if (wholeDrawing && look.onEdge > 0)
        return "the drawing runs off the picture's edge (" + std::to_string(look.onEdge) + " pixels)";
    return "";
}
