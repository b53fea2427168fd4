// Projection and light of the OpenGL frame.
#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>

#include "angles.h"
#include "bounding_box.h"
#include "gl_frame_win32.h"
#include "layer_list.h"
#include "view_document.h"

namespace {

// A perspective frustum's far plane lies at most this many times as far as
// its near plane: a 24-bit depth buffer then still tells apart surfaces a
// few thousandths of their distance apart at the far end.
constexpr double NearFarRatio = 10000.0;

// The scene's extent along the line of sight, from the eye: its bounds
// (with room for the base, three times the largest side, when it is shown)
// projected on the view direction.
void SceneDepths(const ViewDocument* document, double* nearPlane, double* farPlane) {
    const ViewCamera& camera = document->camera;
    double dir[3] = {camera.target.x - camera.eye.x, camera.target.y - camera.eye.y, camera.target.z - camera.eye.z};
    double length = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    for (double& d : dir) d = length > 0.0 ? d / length : 0.0;
    const float* bounds = document->layers->bounds;
    float centre[3];
    BoundingBox::Centre(bounds, centre);
    double m =
        dir[0] * (centre[0] - camera.eye.x) + dir[1] * (centre[1] - camera.eye.y) + dir[2] * (centre[2] - camera.eye.z);
    double h =
        document->baseVisible == 1 ? 3.0 * BoundingBox::LargestSide(bounds) : 0.5 * BoundingBox::Diagonal(bounds);
    *nearPlane = m - h;
    *farPlane = m + h;
}

// Near and far planes that hold the whole scene. A parallel view takes the
// scene's extent as it is (either plane may lie behind the eye). A
// perspective view needs both in front of it: the near plane comes as
// close as the scene does, but no closer than the ratio allows, so a scene
// in metres seen from a few centimetres keeps its near surfaces and the
// depth buffer keeps its precision; the planes scale with the scene.
}  // namespace

void GLDepthRange(const ViewDocument* document, double* nearPlane, double* farPlane) {
    SceneDepths(document, nearPlane, farPlane);
    bool finite = std::isfinite(*nearPlane) && std::isfinite(*farPlane);
    if (!finite || !(*farPlane > *nearPlane)) {  // an empty scene
        *nearPlane = finite ? *nearPlane : 1.0;
        *farPlane = *nearPlane + 1.0;
    }
    if (document->camera.parallel) return;
    if (!(*farPlane > 0.0)) {  // the whole scene behind the eye: nothing to see
        *nearPlane = 1.0;
        *farPlane = 2.0;
        return;
    }
    *nearPlane = std::max(*nearPlane, *farPlane / NearFarRatio);
}

namespace {

// The target's size and the buffer's, in pixels, never below one.
void Sizes(const ViewDocument* document, double target[2], double buffer[2]) {
    const GLFrameState& frame = GLFrame();
    target[0] = frame.targetWidth > 0 ? frame.targetWidth : 1;
    target[1] = frame.targetHeight > 0 ? frame.targetHeight : 1;
    buffer[0] = document->bufferWidth > 0 ? document->bufferWidth : 1;
    buffer[1] = document->bufferHeight > 0 ? document->bufferHeight : 1;
}

void PickMatrix(const double target[2], const double buffer[2]) {
    const GLFrameState& frame = GLFrame();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    double x = frame.pickX * target[0] / buffer[0], y = frame.pickY * target[1] / buffer[1];
    gluPickMatrix(x, viewport[3] - y, 5.0, 5.0, viewport);
}

// The camera's up: +Z, -Z seen from below, and in a view straight down the
// direction the azimuth gives.
void LookAt(const ViewCamera& camera) {
    double up[3] = {0.0, 0.0, camera.sinElevation >= 0.0f ? 1.0 : -1.0};
    if (std::fabs(camera.elevation) < 1e-6f) {
        up[0] = -camera.cosAzimuth;
        up[1] = -camera.sinAzimuth;
        up[2] = 0.0;
    }
    gluLookAt(camera.eye.x, camera.eye.y, camera.eye.z, camera.target.x, camera.target.y, camera.target.z, up[0], up[1],
              up[2]);
}

}  // namespace

// The camera's focal length is in buffer pixels, so the frustum spans the
// buffer; the viewport is the target (the view for a window, the buffer
// for a bitmap), and the pan is scaled to it. Screen y runs down, OpenGL's
// window y up: a positive panY moves the viewport down.
void SetupGLProjection(const ViewDocument* document) {
    const ViewCamera& camera = document->camera;
    double target[2], buffer[2];
    Sizes(document, target, buffer);
    glViewport(GLint(camera.panX * target[0] / buffer[0]), GLint(-camera.panY * target[1] / buffer[1]),
               GLsizei(target[0]), GLsizei(target[1]));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (GLFrame().picking) PickMatrix(target, buffer);
    double nearPlane, farPlane;
    GLDepthRange(document, &nearPlane, &farPlane);
    int halfWidth = int(buffer[0]) / 2, halfHeight = int(buffer[1]) / 2;
    if (!camera.parallel) {
        double fovy = std::atan(halfHeight / double(camera.focal)) * 114.59156;
        gluPerspective(fovy, buffer[0] / buffer[1], nearPlane, farPlane);
    } else {
        double k = camera.distance / camera.focal;
        glOrtho(-halfWidth * k, halfWidth * k, -halfHeight * k, halfHeight * k, nearPlane, farPlane);
    }
    LookAt(camera);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void SetupGLLights(const ViewDocument* document) {
    const SceneLight& light = document->light;
    const GLfloat a = light.ambiance;
    const GLfloat ambient[4] = {a, a, a, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // Lit as the software renderer lights: by the cosine between the
    // normal and the light, whichever way the polygon winds on screen.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    // The sun's angles, or the camera's for a headlight.
    bool sun = document->lightVisible == 1;
    float azimuth = sun ? light.azimuth : document->camera.azimuth;
    float elevation = sun ? light.elevation : document->camera.elevation;
    float turn = elevation - HalfPi;
    const GLfloat towards[4] = {std::cos(azimuth) * std::cos(turn), std::sin(azimuth) * std::cos(turn), -std::sin(turn),
                                0.0f};
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, towards);
    // A directional light (w = 0) lights the normals turned to its position
    // vector, wherever the model lies. The scene's normals point away from
    // the side a face shows to the light (as to the viewer: a face seen from
    // its front has its normal along the line of sight), so the position is
    // the way the light travels, as the software renderer lights a face
    // whose normal runs with the light.
    const GLfloat travels[4] = {-towards[0], -towards[1], -towards[2], 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, travels);
    const GLfloat d = light.intensity * 1.25f;
    const GLfloat diffuse[4] = {d, d, d, 1.0f}, dark[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, light.glossiness ? diffuse : dark);
    glEnable(GL_LIGHT0);
    // Auto-oriented faces (a drawing's faces have no reliable winding) are
    // lit from either side: a second light from the opposite direction
    // lights the side turned from the first, so a face takes the absolute
    // cosine.
    if (document->autoOrientedFaces == 1) {
        glLightfv(GL_LIGHT1, GL_POSITION, towards);
        glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
        glLightfv(GL_LIGHT1, GL_SPECULAR, dark);
        glLightfv(GL_LIGHT1, GL_AMBIENT, dark);
        glEnable(GL_LIGHT1);
    } else {
        glDisable(GL_LIGHT1);
    }
}
