// Canvas: the off-screen 32-bit drawing surface of the software renderers.
//
// On Windows the pixels are a bottom-up DIB section selected into a memory
// device context, so that GDI can draw texts and rectangles on the same
// surface the renderers write into; natively they are plain memory and the
// context is null. Either way pixel (x, y), y counted from the top, lies at
// bits + (rows - 1 - y) * stride + x * 4, and reads as the little-endian u32
// 0x00RRGGBB. Scene colours are 0x00BBGGRR: red and blue change places on
// the way in.
//
// The depth buffer that DepthLineTo tests against is borrowed and addressed
// top-down (element y * depthRowWidth + x). With a parallel camera it holds
// camera depth, smaller is nearer; with a perspective camera the reciprocal
// of the camera depth, larger is nearer.
//
// The record is embedded in the scene document at a fixed place, so its
// 32-bit layout is fixed (checked below).
#pragma once

#include <cstddef>
#include <cstdint>

struct HDC__;  // the platform's device context (HDC on Windows)
struct MeshVertex;

struct Canvas {
    uint32_t penColour = 0;      // 0x00RRGGBB
    int32_t penX = 0, penY = 0;  // pixels, y downwards from the top row
    float penDepth = 0.0f;       // camera depth at the pen
    HDC__* dc = nullptr;         // memory device context holding the bitmap
    uint8_t* bits = nullptr;     // pixel memory; null without a surface
    int32_t width = 0, height = 0;
    void* oldBitmap = nullptr;       // what dc held before the canvas bitmap
    int32_t bytesPerPixel = 0;       // 4
    int32_t stride = 0;              // bytes per row
    int32_t rows = 0;                // equal to height
    uint32_t* saveBuffer = nullptr;  // width * height pixels when kept; first one all ones until used
    uint8_t keepSaveBuffer = 0;      // Create allocates saveBuffer
    float* depthBuffer = nullptr;    // borrowed
    int32_t depthRowWidth = 0;       // floats per depth-buffer row
    float edgeDensity = 1.0f;        // share of edges the wireframe pass draws

    Canvas() = default;
    ~Canvas() { Free(); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Frees any previous surface and builds one of width x height. 1 on
    // success; 0 when the size is not positive, too large for 32-bit row
    // arithmetic, or the platform refuses the bitmap: the canvas is then
    // empty (bits null) and every drawing call leaves memory alone.
    int Create(int width, int height);
    void Free();

    // Clipped lines from the pen to (x, y); the end pixel is not drawn, so
    // the corners of a polyline are drawn once. The pen moves to (x, y)
    // even when nothing is drawn.
    void LineTo(int x, int y);
    // The same, each pixel written only when it is nearer than the depth
    // buffer (strictly), which then takes its depth. parallel is the
    // camera's: 1 camera depth, 0 reciprocal depth, anything else draws
    // nothing. penDepth becomes depth.
    void DepthLineTo(int x, int y, float depth, uint8_t parallel);
    void MoveToF(float x, float y);
    void LineToF(float x, float y);
    void DepthMoveToF(float x, float y, float depth);
    void DepthLineToF(float x, float y, float depth, uint8_t parallel);

    // Blends colour (0x00BBGGRR) with the given opacity into the polygon
    // whose corners are the screenX, screenY of count consecutive vertices.
    void FillPolygon(int count, const MeshVertex* points, uint32_t colour, float opacity);

    // Pixel (x, y); the caller keeps x and y inside the canvas.
    uint32_t* Pixel(int x, int y) const {
        return reinterpret_cast<uint32_t*>(bits + ptrdiff_t(rows - 1 - y) * stride + ptrdiff_t(x) * 4);
    }
};

// Float to pixel coordinate, toward zero. Values beyond a billion pixels
// are held at a billion (they lie far off any canvas), and NaN gives 0, so
// the conversion is always defined.
inline int32_t TruncatePixel(float v) {
    constexpr float Limit = 1.0e9f;
    if (v >= Limit) return 1000000000;
    if (v <= -Limit) return -1000000000;
    if (!(v == v)) return 0;
    return int32_t(v);
}

// A colour component as a byte: truncated, held within 0..255.
inline uint8_t ToColourByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return uint8_t(v);
}

// One blended colour byte: c * opacity + old * (1 - opacity), truncated and
// held within 0..255 whatever the opacity.
inline uint8_t BlendByte(float c, uint8_t old, float opacity) {
    return ToColourByte(c * opacity + float(old) * (1.0f - opacity));
}

// Exchanges red and blue: a scene colour to a pixel value and back.
inline uint32_t SwapRedBlue(uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(Canvas) == 68);
static_assert(offsetof(Canvas, dc) == 16 && offsetof(Canvas, bits) == 20);
static_assert(offsetof(Canvas, oldBitmap) == 32 && offsetof(Canvas, stride) == 40);
static_assert(offsetof(Canvas, saveBuffer) == 48 && offsetof(Canvas, keepSaveBuffer) == 52);
static_assert(offsetof(Canvas, depthBuffer) == 56 && offsetof(Canvas, edgeDensity) == 64);
#endif
