// A read-back kept on the graphics board: an image of the framework whose
// pixels stay in a GL buffer region of the device that read them, drawn
// back with one call. The image holds a counted reference to its device,
// so the region's device and context outlive every image that names them.
#pragma once

#include <cstdint>

#include "ht_geometry.h"
#include "ht_image.h"

class OpenGLDevice;

enum RegionKind : int32_t { kFrontRegion = 0, kBackRegion = 1, kDepthRegion = 2 };

class BufferRegionImage : public HT_Image_Data {
public:
    BufferRegionImage(OpenGLDevice& device, int32_t kind);
    ~BufferRegionImage() override;
    BufferRegionImage(const BufferRegionImage&) = delete;
    BufferRegionImage& operator=(const BufferRegionImage&) = delete;

    // Reads the rectangle (start top-left, end bottom-right) into the
    // handle's region image, reusing it when it has that size and kind.
    static void Capture(OpenGLDevice& device, int32_t kind, const HT_DCI_Point& start, const HT_DCI_Point& end,
                        HT_Shared_Image** result);
    // Copies the region to the window with its bottom-left pixel at (x, y).
    void Draw(int32_t x, int32_t y) const;

    uint32_t region = 0;
    int32_t kind;
    OpenGLDevice* device;  // one counted reference held
};
