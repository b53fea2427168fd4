// The triangle mode shared by the immediate-mode emitters of the tristrip
// and the shell: every face is tested against a reference normal and drawn
// so that it faces along it, either as separate triangles or as GL strips
// rebuilt wherever a strip's alternating winding disagrees with the
// normals. A face within the tolerance of edge-on is not drawn, though its
// per-face calls are made.
//
// The emitters hand over their walk: walk(begin_strip, each, end_strip)
// calls begin_strip(a, b) with the two vertices that open each of their
// strips, each(triangle) for every face of it in order, then end_strip().
#pragma once

#include <windows.h>
#include <GL/gl.h>
#include <cstdint>

#include "ht_geometry.h"
#include "point_conversions.h"

namespace oriented_triangles {

constexpr float kTolerance = 0.001f;

// One face of a strip: its vertices in strip order, the index of its
// per-face data, and where it stands in its strip.
struct Triangle {
    int32_t a, b, c, face;
    bool first, last;
};

// The two differences of the orientation test in the points' precision.
inline void Differences(const float* points, int32_t a, int32_t b, int32_t c, float u[3], float w[3]) {
    const float *pa = points + 3 * a, *pb = points + 3 * b, *pc = points + 3 * c;
    for (int32_t k = 0; k < 3; ++k) u[k] = pb[k] - pa[k], w[k] = pc[k] - pb[k];
}

inline void Differences(const double* points, int32_t a, int32_t b, int32_t c, float u[3], float w[3]) {
    double du[3], dw[3];
    PointToSingle(u, PointDifference_D(points + 3 * b, du, points + 3 * a));
    PointToSingle(w, PointDifference_D(points + 3 * c, dw, points + 3 * b));
}

// The normalised (P[b] - P[a]) x (P[c] - P[b]), crossed in single
// precision, against the reference normal.
template <typename P>
float Facing(const P* points, int32_t a, int32_t b, int32_t c, const float* reference) {
    float u[3], w[3];
    Differences(points, a, b, c, u, w);
    HT_Vector n = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    n.normalize();
    return n.x * reference[0] + n.y * reference[1] + n.z * reference[2];
}

// +1 along the reference, -1 against it, 0 within the tolerance.
inline int32_t Sign(float s) { return s > kTolerance ? 1 : s < -kTolerance ? -1 : 0; }

// One GL_TRIANGLES a strip: per_face(f) before each face's test, then the
// face with vertex(v) as it stands or turned round (b, a, c).
template <typename Walk, typename P, typename PerFace, typename PerVertex, typename Reference>
void SeparateTriangles(Walk walk, const P* points, PerFace per_face, PerVertex vertex, Reference reference) {
    walk([](int32_t, int32_t) { glBegin(GL_TRIANGLES); },
         [&](const Triangle& t) {
             per_face(t.face);
             const int32_t facing = Sign(Facing(points, t.a, t.b, t.c, reference(t)));
             if (facing == 0) return;
             vertex(facing > 0 ? t.a : t.b);
             vertex(facing > 0 ? t.b : t.a);
             vertex(t.c);
         },
         [] { glEnd(); });
}

// GL strips rebuilt so that every triangle faces along its reference: a
// triangle continues the open GL strip while the strip's alternating
// winding gives it the right side, and is cut out on its own otherwise.
// `open`: the GL strip holds vertices a next one can extend; `odd`: the
// next triangle of that strip is one GL turns round.
template <typename Walk, typename P, typename PerFace, typename PerVertex, typename Reference>
void RebuiltStrips(Walk walk, const P* points, PerFace per_face, PerVertex vertex, Reference reference) {
    bool open = false, odd = false;
    auto restart = [] {
        glEnd();
        glBegin(GL_TRIANGLE_STRIP);
    };
    auto send = [&](int32_t x, int32_t y, int32_t z) {
        vertex(x);
        vertex(y);
        vertex(z);
    };
    walk(
        [&](int32_t, int32_t) {
            glBegin(GL_TRIANGLE_STRIP);
            open = true;
            odd = false;
        },
        [&](const Triangle& t) {
            const bool p = t.first ? false : odd;
            per_face(t.face);
            float s = Facing(points, t.a, t.b, t.c, reference(t));
            if (p) s = -s;
            const int32_t facing = Sign(s);
            if (t.first && t.last) {
                if (facing < 0) send(t.b, t.a, t.c);
                if (facing > 0) send(t.a, t.b, t.c);
                return;
            }
            if (t.first) {
                if (facing < 0) {
                    send(t.b, t.a, t.c);
                    restart();
                    open = false;
                } else if (facing > 0) {
                    send(t.a, t.b, t.c);
                } else {
                    open = false;
                }
                odd = open;
                return;
            }
            if (t.last) {
                if (facing < 0) {
                    if (open) restart();
                    p ? send(t.a, t.b, t.c) : send(t.b, t.a, t.c);
                } else if (facing > 0) {
                    open ? vertex(t.c) : send(t.a, t.b, t.c);
                }
                return;
            }
            odd = !odd;
            if (facing < 0) {
                if (open) restart();
                open = false;
                p ? send(t.a, t.b, t.c) : send(t.b, t.a, t.c);
                restart();
                odd = false;
            } else if (facing > 0 && !open) {
                send(t.a, t.b, t.c);
                open = odd = true;
            } else if (facing > 0) {
                vertex(t.c);
            } else {
                if (open) restart();
                open = odd = false;
            }
        },
        [] { glEnd(); });
}

}  // namespace oriented_triangles
