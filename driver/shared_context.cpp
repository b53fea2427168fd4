/*
 * Deletes one display list or texture by borrowing the calling thread's GL binding, saving the
 * current DC and context before the switch and restoring them after.
 */
#include "shared_context.h"

#include <windows.h>
#include <GL/gl.h>

void DeleteOnSharedContext(SharedGLRegistry& registry, SharedObjectKind kind, uint32_t name) {
    if (!registry.shared_context || !registry.first_dc) return;
    HDC saved_dc = wglGetCurrentDC();
    HGLRC saved_context = wglGetCurrentContext();
    if (wglMakeCurrent(static_cast<HDC>(registry.first_dc), static_cast<HGLRC>(registry.shared_context))) {
        if (kind == kSharedDisplayList) {
            glDeleteLists(name, 1);
        } else {
            const GLuint texture = name;
            glDeleteTextures(1, &texture);
        }
    }
    // Reached after a failed switch too, so both outcomes end alike.
    if (saved_context) {
        wglMakeCurrent(saved_dc, saved_context);
    } else {
        wglMakeCurrent(nullptr, nullptr);
    }
}
