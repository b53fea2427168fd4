/*
 * Moves rectangles of colour and depth between memory and the window, a row at a time from the
 * top, or as whole buffer regions. The draw actions first flush the device's pending batches, so
 * that earlier primitives reach the buffers before the pixels do, and what they draw themselves
 * goes under the 2D projection with the scissor test off. The two read-backs share StartReadBack,
 * which either finishes the job itself or returns an image for them to fill. Depth and colour mask
 * settings changed behind the shadow's back are put back before an action returns, mostly from
 * what the shadow holds.
 */
#include "pixel_actions.h"

#include <GL/gl.h>
#include <vector>

#include "buffer_region_image.h"
#include "gl_extension_table.h"
#include "hd_standard_draw.h"
#include "ht_image.h"
#include "opengl_device.h"

namespace {

// Records the change in the shadow, so that later setters do not take the scissor test for still
// on. It does not flush: the draw actions have done so before they call it.
void ScissorOff(OpenGLDevice& device) {
    if (!device.shadow.scissor_test) return;
    device.shadow.scissor_test = false;
    glDisable(GL_SCISSOR_TEST);
}

void SetProjection(OpenGLDevice& device, const HT_Rendition& r) {
    // The 2D projection is keyed by the negated window id, kept to 32 bits: id 5 gives 4294967291.
    // While the shadow holds that key, the matrices are left alone. Widening to 64 bits first
    // keeps the negation from overflowing.
    const uint32_t key = static_cast<uint32_t>(-static_cast<int64_t>(r.data->window->id()));
    if (device.shadow.keys[kProjectionKey] != key) device.set_2d_projection(r, true);
}

// Puts the raster position at window pixel (x, y) under the 2D projection.
// A position left of the window would make GL drop the whole row: the
// position is taken at the window's left edge and moved from there, so
// the row is clipped instead. False for a row above or below the window.
bool RasterAt(const OpenGLDevice& device, int32_t x, int32_t y) {
    // GL marks a raster position outside the view volume invalid and ignores what is drawn from
    // it, so such rows are refused here.
    if (y < 0 || y >= device.window_height) return false;
    glRasterPos2i(0, y);
    // An empty bitmap moves the raster position without a new clip test. For x = -3 the row starts
    // three pixels left of the window and loses just those three.
    if (x != 0) glBitmap(0, 0, 0, 0, static_cast<GLfloat>(x), 0, nullptr);
    return true;
}

// One row of a rectangle at a time, from the top row (start.y) down.
template <typename Row>
void ForEachRow(const HT_DCI_Point& start, const HT_DCI_Point& end, Row row) {
    // Here k counts rows from 0 and finds the row in memory, while y falls: start.y 9 and end.y 7
    // give (9, 0), (8, 1), (7, 2). With end.y above start.y nothing is called.
    for (int32_t y = start.y, k = 0; y >= end.y; --y, ++k) row(y, k);
}

// A single row with a depth ramp: each pixel a point of its own depth.
void DrawDepthSpan(OpenGLDevice& device, const HT_DCI_Point& start, const HT_DCI_Point& end, const HT_RGB32* px) {
    const int32_t n = end.x - start.x;
    glBegin(GL_POINTS);
    // A span of one pixel has no slope, and dividing by n would divide by zero.
    if (n <= 0) {
        glColor4ub(px[0].r, px[0].g, px[0].b, px[0].a);
        glVertex3i(start.x, start.y, start.z);
    } else {
        const float dz = static_cast<float>(end.z - start.z) / static_cast<float>(n);
        // The half makes the later truncation round to nearest. Depths 100 to 200 over n = 4 step
        // by 25 from 100.5, so the points get 100, 125, 150, 175 and 200.
        float z = static_cast<float>(start.z) + 0.5f;
        for (int32_t k = 0; k <= n; ++k) {
            glColor4ub(px[k].r, px[k].g, px[k].b, px[k].a);
            glVertex3i(start.x + k, start.y, k == 0 ? start.z : static_cast<int32_t>(z));
            z += dz;
        }
    }
    glEnd();
    // The glColor4ub calls went past set_color, so the colour the shadow held before no longer
    // describes GL.
    device.shadow.color = {0, 0, 0, 0};
}

// Shared by the 16- and 32-bit depth actions, which differ in Value and the matching GL type. The
// changes to depth test, depth function and masks are not recorded in the shadow, so each must be
// undone at the end; the early return comes before the first of them.
template <typename Value>
void DrawDepthRectangle(const HT_Renderer_Data* renderer, const HT_Rendition* rendition, const HT_DCI_Point* start,
                        const HT_DCI_Point* end, int32_t row_bytes, const Value* values, GLenum type) {
    OpenGLDevice& device = DeviceOf(renderer);
    device.flush_batches();
    if (!start || !end || !values) return;
    SetProjection(device, *rendition);
    // GL writes depth only with the depth test on; ALWAYS, so that every
    // value is written whatever the buffer holds.
    if (!device.shadow.depth_test) glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    ScissorOff(device);
    // Depth pixels become fragments that also carry the current raster colour, which would paint
    // over the picture if colour writes stayed on.
    glColorMask(0, 0, 0, 0);
    glDepthMask(GL_TRUE);
    const int32_t width = end->x - start->x + 1;
    // A row_bytes below 1 means tightly packed rows: 10 values of 16 bits give a step of 20 bytes.
    const int32_t step = row_bytes >= 1 ? row_bytes : width * static_cast<int32_t>(sizeof(Value));
    const uint8_t* row = reinterpret_cast<const uint8_t*>(values);
    ForEachRow(*start, *end, [&](int32_t y, int32_t k) {
        if (width > 0 && RasterAt(device, start->x, y))
            glDrawPixels(width, 1, GL_DEPTH_COMPONENT, type, row + static_cast<size_t>(k) * step);
    });
    glColorMask(1, 1, 1, 1);
    glDepthMask(device.shadow.depth_writes ? GL_TRUE : GL_FALSE);
    // GL_LEQUAL is restored as a fixed value, not from the shadow, so the rest of the driver has
    // to count on it as the standing depth function.
    glDepthFunc(GL_LEQUAL);
    if (!device.shadow.depth_test) glDisable(GL_DEPTH_TEST);
}

// Makes the handle hold a new memory image (the old one released).
HT_Image_Data* NewResult(HT_Shared_Image** result, int32_t width, int32_t height, HT_Image_Format format) {
    // The old image is released before the new one is made, so a failure leaves the handle empty,
    // not holding stale pixels. The returned pointer is for filling the image; the handle keeps
    // it.
    if (*result) (*result)->release();
    *result = nullptr;
    HT_Image_Data* image = new HT_Image_Data(width, height, format);
    if (!image) return nullptr;
    *result = new HT_Shared_Image(image);
    if (!*result) {
        delete image;
        return nullptr;
    }
    return image;
}

void EmptyResult(HT_Shared_Image** result) {
    if (*result) (*result)->release();
    *result = nullptr;
}

// The common start of a read-back: into a buffer region when the extension
// is there and the caller lets the driver choose (done then, null), else
// into a new memory image of the plain format (null, and the handle empty,
// for a format the driver does not produce).
HT_Image_Data* StartReadBack(OpenGLDevice& device, const HT_DCI_Point* start, const HT_DCI_Point* end,
                             HT_Image_Format wanted, HT_Image_Format plain, int32_t region_kind,
                             HT_Shared_Image** result) {
    // Missing arguments leave the caller's handle as it was, whereas an empty rectangle below
    // clears it.
    if (!result || !start || !end) return nullptr;
    // Both corners are inclusive, start being top left: (10, 20) to (13, 18) is 4 wide and 3 high.
    const int32_t width = end->x - start->x + 1, height = start->y - end->y + 1;
    if (width < 1 || height < 1) {
        EmptyResult(result);
        return nullptr;
    }
    ScissorOff(device);
    if (GLExtensions().buffer_regions && (wanted == HT_IMAGE_BUFFER_REGION || wanted == HT_IMAGE_DRIVER_CHOICE)) {
        // Null is returned here too, as the capture has dealt with the handle and the caller has
        // no rows to read.
        BufferRegionImage::Capture(device, region_kind, *start, *end, result);
        return nullptr;
    }
    if (wanted != plain && wanted != HT_IMAGE_DRIVER_CHOICE) {
        EmptyResult(result);
        return nullptr;
    }
    HT_Image_Data* image = NewResult(result, width, height, plain);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return image;
}

}  // namespace

extern "C" {

void HD_OpenGL_Draw_DCI_Image(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                              const HT_DCI_Point* position, const HT_Image_Data* image) {
    OpenGLDevice& device = DeviceOf(renderer);
    device.flush_batches();
    // Only buffer regions are drawn here; other images, and missing arguments, go to the
    // framework's standard action. The format check is also what makes the cast below valid.
    if (!image || image->format() != HT_IMAGE_BUFFER_REGION || !position)
        return HD_Standard_Draw_DCI_Image(renderer, rendition, position, image);
    const auto* region = static_cast<const BufferRegionImage*>(image);
    SetProjection(device, *rendition);
    // The test is switched on for a depth region only if the shadow says it is off, and off again
    // after drawing, so GL and the shadow agree afterwards.
    const bool depth = region->kind == kDepthRegion && !device.shadow.depth_test;
    if (depth) glEnable(GL_DEPTH_TEST);
    ScissorOff(device);
    // Turns a y counted from the bottom into one counted from the top: in a window 600 high, y =
    // 599 becomes 0.
    region->Draw(position->x, device.window_height - position->y - 1);
    if (depth) glDisable(GL_DEPTH_TEST);
}

void HD_OpenGL_Draw_DCI_Pixel_Rectangle(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                        const HT_DCI_Point* start, const HT_DCI_Point* end, int32_t row_bytes,
                                        const HT_RGB32* pixels) {
    OpenGLDevice& device = DeviceOf(renderer);
    device.flush_batches();
    if (!start || !end || !pixels) return;
    device.ensure_shade_model(GL_FLAT);
    ScissorOff(device);
    SetProjection(device, *rendition);
    // A raster position has a single depth, so glDrawPixels cannot draw a ramp along the row. Such
    // a row is drawn as points, provided the window buffers depth.
    if (start->y == end->y && start->z != end->z && rendition->data->window->depth_buffering) {
        DrawDepthSpan(device, *start, *end, pixels);
        return;
    }
    const int32_t width = end->x - start->x + 1;
    const uint8_t* row = reinterpret_cast<const uint8_t*>(pixels);
    // Other rectangles change colour alone, so depth writes are held off and then set back to what
    // the shadow records.
    glDepthMask(GL_FALSE);
    // Here row_bytes is used as given, with no packed default, so a rectangle of several rows
    // needs its true stride.
    ForEachRow(*start, *end, [&](int32_t y, int32_t k) {
        if (width > 0 && RasterAt(device, start->x, y))
            glDrawPixels(width, 1, GL_BGRA_EXT, GL_UNSIGNED_BYTE, row + static_cast<size_t>(k) * row_bytes);
    });
    glDepthMask(device.shadow.depth_writes ? GL_TRUE : GL_FALSE);
}

void HD_OpenGL_Draw_DCI_Depth16_Rectangle(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                          const HT_DCI_Point* start, const HT_DCI_Point* end, int32_t row_bytes,
                                          const uint16_t* values) {
    DrawDepthRectangle(renderer, rendition, start, end, row_bytes, values, GL_UNSIGNED_SHORT);
}

void HD_OpenGL_Draw_DCI_Depth32_Rectangle(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                          const HT_DCI_Point* start, const HT_DCI_Point* end, int32_t row_bytes,
                                          const uint32_t* values) {
    DrawDepthRectangle(renderer, rendition, start, end, row_bytes, values, GL_UNSIGNED_INT);
}

void HD_OpenGL_Read_DCI_Color_Rectangle(const HT_Renderer_Data* renderer, const HT_Rendition*,
                                        const HT_DCI_Point* start, const HT_DCI_Point* end, HT_Image_Format wanted,
                                        HT_Shared_Image** result) {
    OpenGLDevice& device = DeviceOf(renderer);
    GLint draw_buffer = 0;
    // A captured region is taken from the buffer now being drawn to: front if that is GL_FRONT,
    // back otherwise.
    glGetIntegerv(GL_DRAW_BUFFER, &draw_buffer);
    HT_Image_Data* image = StartReadBack(device, start, end, wanted, HT_IMAGE_RGB32,
                                         draw_buffer == GL_FRONT ? kFrontRegion : kBackRegion, result);
    if (!image) return;
    ForEachRow(*start, *end, [&](int32_t y, int32_t k) {
        uint8_t* row = image->row(k);
        glReadPixels(start->x, y, image->width(), 1, GL_RGBA, GL_UNSIGNED_BYTE, row);
        // Swapping bytes 0 and 2 turns a pixel read as 10, 20, 30, 255 into 30, 20, 10, 255; green
        // and alpha stay.
        for (int32_t x = 0; x < image->width(); ++x) std::swap(row[x * 4], row[x * 4 + 2]);  // to blue, green, red
    });
}

void HD_OpenGL_Read_DCI_Depth_Rectangle(const HT_Renderer_Data* renderer, const HT_Rendition*,
                                        const HT_DCI_Point* start, const HT_DCI_Point* end, HT_Image_Format wanted,
                                        HT_Shared_Image** result) {
    OpenGLDevice& device = DeviceOf(renderer);
    HT_Image_Data* image = StartReadBack(device, start, end, wanted, HT_IMAGE_DEPTH16, kDepthRegion, result);
    if (!image) return;
    ForEachRow(*start, *end, [&](int32_t y, int32_t k) {
        // GL scales depth to the full 16-bit range whatever the buffer's own precision, so 65535
        // is the far end.
        glReadPixels(start->x, y, image->width(), 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, image->row(k));
    });
}
}

// Each number picks the action slot that a function replaces. The casts hide the parameter lists
// from the compiler, so a function's signature has to match what callers of its slot pass.
void InstallPixelActions(HT_Renderer_Data& r) {
    r.action_at(1332).set(&r, reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_DCI_Image), 0);
    r.action_at(1428).set(&r, reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_DCI_Pixel_Rectangle), 0);
    r.action_at(1588).set(&r, reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_DCI_Depth16_Rectangle), 0);
    r.action_at(1620).set(&r, reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_DCI_Depth32_Rectangle), 0);
    r.action_at(1652).set(&r, reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Read_DCI_Color_Rectangle), 0);
    r.action_at(1684).set(&r, reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Read_DCI_Depth_Rectangle), 0);
}
