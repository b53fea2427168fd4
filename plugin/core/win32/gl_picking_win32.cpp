/*
 * Finds the layer under a buffer pixel by drawing the cached scene in OpenGL's selection mode and
 * taking the hit with the smallest minimum depth. PickLayerGL needs a context made earlier, and
 * its picking flag makes SetupGLProjection narrow the view to 5 by 5 pixels around the point.
 */
#include "gl_picking_win32.h"

#include "gl_context_win32.h"
#include "gl_frame_win32.h"

namespace {
constexpr int32_t SelectBufferSize = 1024;
}

int NearestHitLayer(const GLuint* buffer, int32_t size, int32_t hits) {
    int32_t position = 0;
    GLuint best = 0;
    GLuint bestName = 0;
    for (int32_t h = 0; h < hits; ++h) {
        // A record: name count, minimum depth, maximum depth, the names.
        if (position + 3 > size) break;
        GLuint names = buffer[position];
        GLuint minimum = buffer[position + 1];
        // A record that would run past the buffer ends the walk, and the best hit so far stands.
        if (names > GLuint(size - position - 3)) break;
        GLuint first = names > 0 ? buffer[position + 3] : 0;
        // Name 0 is the one PickLayerGL pushes at the start and stands for no layer; the others
        // are the layer index plus one. A hit named 3 at depth 500 beats a hit named 0 at depth
        // 200, and the result is 2.
        if (first != 0 && (bestName == 0 || minimum < best)) {
            best = minimum;
            bestName = first;
        }
        position += 3 + int32_t(names);
    }
    return bestName == 0 ? -1 : int(bestName) - 1;
}

int PickLayerGL(ViewDocument* document, int x, int y) {
    if (GLContext().kind == GLContextNone) return -1;
    GLFrameState& frame = GLFrame();
    frame.pickX = x;
    frame.pickY = y;
    frame.picking = 1;
    GLuint buffer[SelectBufferSize] = {};
    glSelectBuffer(SelectBufferSize, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    SetupGLProjection(document);
    DrawCachedDocument(document);
    // The count is negative when the records overflowed the buffer; NearestHitLayer then reads
    // none and answers -1.
    GLint hits = glRenderMode(GL_RENDER);
    frame.picking = 0;
    return NearestHitLayer(buffer, SelectBufferSize, hits);
}
