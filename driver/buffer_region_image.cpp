/*
 * Keeps a captured window rectangle in a GL buffer region and copies it back on demand. Capture
 * reuses or replaces the image in the caller's handle, then reads into its region; Draw copies
 * that region out at the recorded size. The device reference taken in the constructor is given
 * back last in the destructor, after the region is deleted.
 */
#include "buffer_region_image.h"

#include <windows.h>

#include "counted_helpers.h"
#include "gl_extension_table.h"
#include "opengl_device.h"

// The 1 by 1 size is only a start: Capture sets the real extent after its read.
BufferRegionImage::BufferRegionImage(OpenGLDevice& owner, int32_t region_kind)
    : HT_Image_Data(1, 1, HT_IMAGE_BUFFER_REGION), kind(region_kind), device(&owner) {
    AddCountedRef(device);
    region = GLExtensions().table.glNewBufferRegion(static_cast<uint32_t>(kind));
}

BufferRegionImage::~BufferRegionImage() {
    // May run on any thread, inside or outside a picture: the device's lock
    // and, when the thread has none, its context for the deletion.
    device->device_lock.Enter();
    const bool make_current = wglGetCurrentContext() == nullptr;
    if (make_current) wglMakeCurrent(device->window_dc, device->gl_context);
    GLExtensions().table.glDeleteBufferRegion(region);
    if (make_current) wglMakeCurrent(nullptr, nullptr);
    // The lock is left before the reference is dropped, because the last reference may destroy the
    // device that holds the lock.
    device->device_lock.Leave();
    ReleaseCounted(device);
}

void BufferRegionImage::Capture(OpenGLDevice& device, int32_t kind, const HT_DCI_Point& start, const HT_DCI_Point& end,
                                HT_Shared_Image** result) {
    // Both corners are included and y grows upward: start (10, 50) and end (19, 31) give 10 by 20
    // pixels.
    const int32_t width = end.x - start.x + 1, height = start.y - end.y + 1;
    BufferRegionImage* image = nullptr;
    if (*result && (*result)->image && (*result)->image->format() == HT_IMAGE_BUFFER_REGION) {
        auto* held = static_cast<BufferRegionImage*>((*result)->image);
        if (held->width() == width && held->height() == height && held->kind == kind && held->device == &device)
            image = held;
    }
    if (!image) {
        if (*result) (*result)->release();
        *result = nullptr;
        image = new BufferRegionImage(device, kind);
        if (!image) return;
        *result = new HT_Shared_Image(image);
        if (!*result) {
            delete image;
            return;
        }
    }
    // The region is read from its lower-left corner, hence start.x with end.y.
    GLExtensions().table.glReadBufferRegion(image->region, start.x, end.y, width, height);
    image->set_extent(width, height);
}

void BufferRegionImage::Draw(int32_t x, int32_t y) const {
    GLExtensions().table.glDrawBufferRegion(region, 0, 0, width(), height(), x, y);
}
