/*
 * Manages pixel storage and the ownership chain above it: a shared image owns its pixels outright,
 * while a texture holds one counted reference on the shared image. Replacing a texture's image
 * also drops the cache built from the old one.
 */
#include "ht_image.h"

HT_Image_Data::HT_Image_Data(int32_t width, int32_t height, HT_Image_Format format)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0), format_(format) {
    // Negative sizes are already clamped to 0 here. A 3-pixel row of 16-bit depth takes 6 bytes,
    // padded to 8.
    pixels_.assign(static_cast<size_t>(row_bytes()) * height_, 0);
}

HT_Image_Data::~HT_Image_Data() = default;

HT_Image_Data* HT_Image_Data::copy() const {
    // A driver's image of pixels kept elsewhere has nothing to copy here.
    if (format_ == HT_IMAGE_BUFFER_REGION) return nullptr;
    return new HT_Image_Data(*this);
}

HT_Shared_Image::HT_Shared_Image(HT_Image_Data* shared) : image(shared) {}

HT_Shared_Image::~HT_Shared_Image() { delete image; }

HT_Counted* HT_Shared_Image::copy() const {
    HT_Image_Data* pixels = image ? image->copy() : nullptr;
    // Pixels that cannot be copied fail the whole copy, whereas a record without an image copies
    // to an empty one.
    if (image && !pixels) return nullptr;
    return new HT_Shared_Image(pixels);
}

HT_Texture_Data::HT_Texture_Data(HT_Shared_Image* shared) : image(shared) {
    if (image) image->retain();
}

HT_Texture_Data::~HT_Texture_Data() {
    delete cached_;
    if (image) image->release();
}

void HT_Texture_Data::set_cached_data(HT_Cached_Data* data) {
    if (cached_ == data) return;
    delete cached_;
    cached_ = data;
}

void HT_Texture_Data::invalidate_cached_data() {
    delete cached_;
    cached_ = nullptr;
}

void HT_Texture_Data::set_image(HT_Shared_Image* new_image) {
    // Retained before the old one is released, so setting the same image again cannot destroy it.
    if (new_image) new_image->retain();
    if (image) image->release();
    image = new_image;
    invalidate_cached_data();
    renew_id();
}
