// Images and textures of the framework.
#pragma once

#include <cstdint>
#include <vector>

#include "heidi_api.h"
#include "ht_geometry.h"
#include "ht_object.h"

// Image formats: 32-bit colours (blue, green, red, alpha), 8-bit mapped,
// 16-bit depth values; a reader's "whatever suits the driver"; and a
// driver's own image whose pixels it keeps elsewhere (a buffer region).
enum HT_Image_Format : int32_t {
    HT_IMAGE_MAPPED8 = 1,
    HT_IMAGE_RGB32 = 2,
    HT_IMAGE_DEPTH16 = 3,
    HT_IMAGE_DRIVER_CHOICE = 7,
    HT_IMAGE_BUFFER_REGION = 8,
};

class HT_API HT_Image_Data {
public:
    HT_Image_Data(int32_t width, int32_t height, HT_Image_Format format);
    virtual ~HT_Image_Data();
    // A deep copy (null when it cannot be made).
    virtual HT_Image_Data* copy() const;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    HT_Image_Format format() const { return format_; }
    int32_t bytes_per_pixel() const { return format_ == HT_IMAGE_RGB32 ? 4 : format_ == HT_IMAGE_DEPTH16 ? 2 : 1; }
    // Bytes from one row to the next: rows start on 4-byte boundaries.
    int32_t row_bytes() const { return (width_ * bytes_per_pixel() + 3) / 4 * 4; }
    // Row r (0 at the top).
    uint8_t* row(int32_t r) { return pixels_.data() + static_cast<size_t>(r) * row_bytes(); }

protected:
    // A driver's image of pixels kept elsewhere: its size without pixels.
    void set_extent(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
    }

private:
    int32_t width_;
    int32_t height_;
    HT_Image_Format format_;
    std::vector<uint8_t> pixels_;
};

// A counted image several records may hold.
class HT_API HT_Shared_Image : public HT_Counted {
public:
    explicit HT_Shared_Image(HT_Image_Data* image);  // takes it over
    ~HT_Shared_Image() override;
    HT_Counted* copy() const override;
    HT_Image_Data* image;
};

// A texture: its image (texels blue, green, red, alpha, top row first) and
// how it is to be sampled.
class HT_API HT_Texture_Data : public HT_Counted {
public:
    explicit HT_Texture_Data(HT_Shared_Image* image);  // takes one reference
    ~HT_Texture_Data() override;

    HT_Shared_Image* image;
    int32_t kind = 1;                      // 1 plain, 2 filtered with mipmaps
    int32_t wrap[3] = {2, 2, 2};           // S, T, R: 0 and 1 clamp, 2 repeat
    int32_t filter = 0;                    // kind 2: 0..3
    int32_t image_format = 0;              // kind 2: 0, 1, 2 usable; 4, 8 not
    int32_t parameters[4] = {0, 0, 0, 0};  // kind 2: none may be -1
    bool modulate = false;                 // environment: modulate
    bool decal = false;                    // environment: decal (wins)

    // A new image: the texture takes a new id and loses its cached data.
    void set_image(HT_Shared_Image* new_image);
    HT_Cached_Data* cached_data() const { return cached_; }
    void set_cached_data(HT_Cached_Data* data);
    void invalidate_cached_data();

private:
    HT_Cached_Data* cached_ = nullptr;
};
