// The choice of the window's pixel format: which formats can serve the
// driver, how they score, and the order in which to try them.
//
// Kept free of Win32 types so that the scoring runs in the native build;
// the flag values are those of the PIXELFORMATDESCRIPTOR.
#pragma once

#include <cstdint>
#include <vector>

struct PixelFormatInfo {
    uint32_t flags = 0;
    uint8_t pixel_type = 0;  // 0 RGBA, 1 colour index
    uint8_t color_bits = 0;
    uint8_t alpha_bits = 0;
    uint8_t depth_bits = 0;
    uint8_t stencil_bits = 0;
    int8_t layer_type = 0;  // 0 main plane
    uint8_t reserved = 0;   // overlay and underlay plane counts
};

inline constexpr uint32_t kPfdDoubleBuffer = 0x1;
inline constexpr uint32_t kPfdStereo = 0x2;
inline constexpr uint32_t kPfdDrawToWindow = 0x4;
inline constexpr uint32_t kPfdSupportOpenGL = 0x20;
inline constexpr uint32_t kPfdGenericFormat = 0x40;
inline constexpr uint32_t kPfdSwapCopy = 0x400;
inline constexpr uint32_t kPfdGenericAccelerated = 0x1000;

// The score a format must beat to replace the first one.
inline constexpr int32_t kPixelFormatFloor = -32;

// Whether the format can serve the driver: a double-buffered RGBA window
// format for OpenGL with at least 1 stencil bit, 15 depth and 15 colour bits.
bool IsCandidateFormat(const PixelFormatInfo& format);
int32_t ScorePixelFormat(const PixelFormatInfo& format);

// The indices (1-based) to try, best first: candidates scoring above the
// floor by falling score, ties by index; index 1 when none does (it is
// then the only one). formats[i] describes index i + 1.
std::vector<int32_t> RankPixelFormats(const std::vector<PixelFormatInfo>& formats);
