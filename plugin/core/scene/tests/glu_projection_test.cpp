// The viewer's own projection checked against GLU's gluProject, given the
// same camera as an OpenGL look-at model-view matrix and a projection
// matrix that maps the camera's focal length, centre and pan.
#include <gtest/gtest.h>

#include <windows.h>
#include <GL/glu.h>
#include <cmath>

#include "test_scene.h"
#include "view_projection.h"

namespace {

// v must have a length above zero, since each part is divided by it. LookAt meets this as long as
// eye and target differ and the line between them is not vertical.
void Normalise(double v[3]) {
    double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i) v[i] /= length;
}

void Cross(double r[3], const double a[3], const double b[3]) {
    r[0] = a[1] * b[2] - a[2] * b[1];
    r[1] = a[2] * b[0] - a[0] * b[2];
    r[2] = a[0] * b[1] - a[1] * b[0];
}

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// gluLookAt's matrix with +Z up, column-major.
void LookAt(double m[16], const float eyeF[3], const float targetF[3]) {
    double eye[3] = {eyeF[0], eyeF[1], eyeF[2]};
    double f[3] = {targetF[0] - eye[0], targetF[1] - eye[1], targetF[2] - eye[2]};
    const double up[3] = {0, 0, 1};
    double s[3], u[3];
    Normalise(f);
    // The view direction crossed with up points to the viewer's right. It would be zero for a
    // camera looking straight along z, so no test camera may stand right above or below its
    // target.
    Cross(s, f, up);
    Normalise(s);
    // s and f are perpendicular unit vectors, so u has unit length already and needs no Normalise.
    Cross(u, s, f);
    // OpenGL's eye looks down its negative z axis, so the third row is minus f and a point ahead
    // gets a negative eye z.
    const double rows[3][3] = {{s[0], s[1], s[2]}, {u[0], u[1], u[2]}, {-f[0], -f[1], -f[2]}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m[c * 4 + r] = rows[r][c];
        // This column carries the eye to the origin: for the eye itself, each row gives Dot(row,
        // eye) - Dot(row, eye) = 0.
        m[12 + r] = -Dot(rows[r], eye);
        m[r * 4 + 3] = 0;
    }
    m[15] = 1;
}

// Projection onto a width x height viewport whose window y runs upwards:
// window x equals the viewer's screen x, and height minus window y its
// screen y.
void Projection(double p[16], const ViewCamera& camera, int width, int height) {
    for (int i = 0; i < 16; ++i) p[i] = 0;
    // The panned centre in normalised device coordinates, -1 at pixel 0 and 1 at pixel width. A
    // panned centre at 425 of 800 gives 850 / 800 - 1 = 0.0625.
    double ox = 2.0 * (camera.centreX + camera.panX) / width - 1.0;
    double oy = 1.0 - 2.0 * (camera.centreY + camera.panY) / height;
    // The two planes enter only the depth wz, which the test does not compare.
    const double nearPlane = 0.1, farPlane = 1000.0;
    if (camera.parallel) {
        // In parallel view one model unit spans focal / distance pixels at any depth, 20 for a
        // focal length of 500 and a distance of 25; 2 / width turns pixels into device units.
        p[0] = 2.0 * camera.focal / (width * camera.distance);
        p[5] = 2.0 * camera.focal / (height * camera.distance);
        p[10] = -2.0 / (farPlane - nearPlane);
        p[12] = ox;
        p[13] = oy;
        p[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
        p[15] = 1;
    } else {
        p[0] = 2.0 * camera.focal / width;
        p[5] = 2.0 * camera.focal / height;
        // The clip w is minus the eye z, so -ox * z divided by w leaves +ox. In the parallel
        // branch w is 1 and ox is simply added through p[12].
        p[8] = -ox;
        p[9] = -oy;
        p[10] = -(farPlane + nearPlane) / (farPlane - nearPlane);
        p[11] = -1;
        p[14] = -2.0 * farPlane * nearPlane / (farPlane - nearPlane);
    }
}

struct GluCase {
    float eye[3], target[3];
    float focal, panX, panY;
    int width, height;
    bool parallel;
};

class GluProjection : public ::testing::TestWithParam<GluCase> {};

TEST_P(GluProjection, AgreesWithGluProject) {
    const GluCase& c = GetParam();
    ViewCamera camera = MakeCamera(c.eye, c.target, c.focal, c.width, c.height, c.parallel);
    camera.panX = c.panX;
    camera.panY = c.panY;
    double model[16], projection[16];
    LookAt(model, c.eye, c.target);
    Projection(projection, camera, c.width, c.height);
    const GLint viewport[4] = {0, 0, c.width, c.height};
    const float points[][3] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 2}, {3, -3, -1}, {0.25f, 7, 1.5f}};
    for (const auto& p : points) {
        MeshVertex v = {};
        SetPosition(v, p);
        ProjectVertex(v, camera, true);
        double wx, wy, wz;
        ASSERT_EQ(gluProject(p[0], p[1], p[2], model, projection, viewport, &wx, &wy, &wz), GL_TRUE);
        EXPECT_NEAR(v.screenX, wx, 2e-3) << p[0] << ", " << p[1] << ", " << p[2];
        EXPECT_NEAR(v.screenY, c.height - wy, 2e-3) << p[0] << ", " << p[1] << ", " << p[2];
    }
}

// The last two cameras repeat the first two in parallel view. The third looks up from below its
// target, and three of the five have a pan.
INSTANTIATE_TEST_SUITE_P(Cameras, GluProjection,
                         ::testing::Values(GluCase{{20, -15, 12}, {0, 0, 0}, 500, 0, 0, 640, 480, false},
                                           GluCase{{-12, -20, 6}, {1, 1, 1}, 800, 25, -40, 800, 600, false},
                                           GluCase{{5, 30, -10}, {0, 2, 1}, 350, -10, 15, 320, 200, false},
                                           GluCase{{20, -15, 12}, {0, 0, 0}, 500, 0, 0, 640, 480, true},
                                           GluCase{{-12, -20, 6}, {1, 1, 1}, 800, 25, -40, 800, 600, true}));

}  // namespace
