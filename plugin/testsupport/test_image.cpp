/*
 * Writes a picture for viewing only when the environment asks for it, and returns silently
 * otherwise, so a failed write never fails a test.
 */
#include "test_image.h"

#include <cstdio>
#include <cstdlib>
#include <string>

void SaveTestImage(const char* name, const std::vector<uint32_t>& pixels, int width, int height) {
    const char* folder = std::getenv("HV_TEST_IMAGES");
    // The size check keeps the loop below within the vector; surplus pixels are ignored.
    if (!folder || !*folder || pixels.size() < size_t(width) * size_t(height)) return;
    std::string path = std::string(folder) + "/" + name + ".ppm";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        // PPM wants red first: 0x00123456 is written as 12 34 56.
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixels[i] >> 16),
                                      static_cast<unsigned char>(pixels[i] >> 8),
                                      static_cast<unsigned char>(pixels[i])};
        std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
}
