/*
 * Draws in GL's feedback mode and decodes the float buffer that GL fills into polygons. The
 * attribute stack does not hold matrices, so both matrix stacks are pushed apart from it, and
 * glPopAttrib comes last to bring back the caller's matrix mode.
 */
#include "feedback_triangles.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <GL/gl.h>

std::vector<FedTriangle> FeedbackTriangles(const std::function<void()>& draw, const std::function<void()>& set_up) {
    std::vector<GLfloat> buffer(8192);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    set_up();
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();

    std::vector<FedTriangle> triangles;
    EXPECT_GE(used, 0) << "feedback buffer overflow";
    for (GLint i = 0; i < used;) {
        const GLint token = static_cast<GLint>(buffer[i++]);
        if (token != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        const GLint n = static_cast<GLint>(buffer[i++]);
        FedTriangle polygon;
        // A vertex takes 11 floats: x, y, z, four colour and four texture values. Depth and the
        // last two texture values are skipped.
        for (GLint v = 0; v < n; ++v, i += 11) {
            const GLfloat* f = &buffer[i];
            polygon.push_back({f[0], f[1], {f[3], f[4], f[5], f[6]}, {f[7], f[8]}});
        }
        triangles.push_back(polygon);
    }
    return triangles;
}

float Winding(const FedTriangle& t) {
    // For (0,0), (1,0), (0,1) this gives 1 * 1 - 0 * -1 = 1, twice the area of 0.5.
    return (t[1].x - t[0].x) * (t[2].y - t[1].y) - (t[1].y - t[0].y) * (t[2].x - t[1].x);
}
