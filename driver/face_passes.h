// The passes that draw faces with the rendition's face pattern: the
// contrast colour behind an opaque pattern, then the foreground through
// the pattern's mask. Shared by the 2D, device-coordinate and 3D face
// actions, which differ only in how they draw the faces' points.
#pragma once

#include <windows.h>
#include <GL/gl.h>

#include "counted_helpers.h"
#include "opengl_device.h"

inline void EnsurePolygonStipple(OpenGLDevice& device, int32_t index) {
    if (device.shadow.polygon_stipple != index) device.set_polygon_stipple(index);
}

// plain() draws the faces in the current colour; foreground() sets its
// colours and draws them. A pattern mode above 3 draws nothing.
template <typename Plain, typename Foreground>
void DrawFacePasses(OpenGLDevice& device, const HT_Rendition& r, Plain plain, Foreground foreground) {
    const int32_t pattern = r.data->face->pattern;
    if (pattern == kSolidStippleIndex) {
        EnsurePolygonStipple(device, kSolidStippleIndex);
        foreground();
        return;
    }
    const int32_t pattern_mode = r.data->mode->pattern_mode;
    if (pattern_mode < 0 || pattern_mode > 3) return;
    if (pattern_mode & 1) {
        device.set_color(RenditionContrastColor(r));
        EnsurePolygonStipple(device, kSolidStippleIndex);
        plain();
    }
    EnsurePolygonStipple(device, (pattern_mode & 2) ? ~pattern : pattern);
    glEnable(GL_POLYGON_STIPPLE);
    foreground();
    glDisable(GL_POLYGON_STIPPLE);
}
