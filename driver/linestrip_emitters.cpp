/*
 * Turns a connectivity list and its attribute arrays into glBegin/glEnd calls. WalkLinestrips
 * decodes the list and calls back with a strip's first two points together, then with each further
 * point; WalkFacets builds on it and splits that first pair. The templates supply callbacks that
 * send attributes ahead of the vertex they belong to, and the exported functions settle the point
 * type. GL keeps an attribute until it is given again, so the call order inside a callback decides
 * what each point gets.
 */
#include "linestrip_emitters.h"

#include <windows.h>
#include <GL/gl.h>

#include "gl_extension_table.h"

namespace {

// The two overloads let one template serve both point types: P is deduced from the points pointer
// and selects glVertex3fv or glVertex3dv. Normals and colours are float either way.
void Vertex(const float* points, int32_t i) { glVertex3fv(points + 3 * i); }
void Vertex(const double* points, int32_t i) { glVertex3dv(points + 3 * i); }
void Normal(const float* normals, int32_t i) { glNormal3fv(normals + 3 * i); }
void Color(const float* rgba, int32_t i) { glColor4fv(rgba + 4 * i); }
// The function comes straight from the extension table that OpenGLDevice::establish fills, so
// facet drawing may only be chosen when GL offers it.
void Facet(const float* normals, int32_t i) { GLExtensions().table.glFacetNormal3fv(normals + 3 * i); }

// Walks the list strip by strip inside glBegin/glEnd: start(a, b, t) for
// the strip's first point a and second point b with its segment t, then
// each(v, s) for every further point.
template <typename Start, typename Each>
void WalkLinestrips(const int32_t* p, Start start, Each each) {
    // Take the list 0 1 0 -3 1 3 -5 -3. Point 0 is joined to 1 by segment 0, then to the last
    // point ~-3 = 2 by segment 1; that 1 is not negative, so another strip follows. Point 3 is
    // joined to ~-5 = 4 by segment ~-3 = 2, whose sign ends the walk. Complements can mark index 0
    // too, since ~0 is -1.
    for (;;) {
        glBegin(GL_LINE_STRIP);
        // Read before any end test, so the list must hold at least one strip of two points.
        const int32_t a = *p++;
        bool first = true;
        for (;;) {
            const int32_t entry = *p++;
            const bool last = entry < 0;
            const int32_t v = last ? ~entry : entry;
            // After a strip's last point the segment entry is only looked
            // at here: it also says whether another strip follows.
            const int32_t raw = last ? *p : *p++;
            const int32_t s = raw < 0 ? ~raw : raw;
            // The first point waits until now because its attributes may come from the first
            // segment, whose number stands after the second point in the list.
            if (first) {
                start(a, v, s);
                first = false;
            } else {
                each(v, s);
            }
            if (last) break;
        }
        glEnd();
        // Steps over the segment entry that was only peeked at for the last point, leaving p on
        // the next strip's first point.
        if (*p++ < 0) return;
    }
}

// The facet-mode walk: first(a, t) gives the strip's first point the
// attributes it is drawn with (t its first segment), then every further
// point is drawn as each(v, s) says.
template <typename P, typename First, typename Each>
void WalkFacets(const int32_t* list, const P* points, First first, Each each) {
    WalkLinestrips(
        list,
        [&](int32_t a, int32_t b, int32_t t) {
            // Only the first point is drawn here; the second goes through each like all later
            // ones, so it gets the facet normal of segment t. In a two-point strip this is the
            // only call of each.
            first(a, t);
            Vertex(points, a);
            each(b, t);
        },
        each);
}

template <typename P>
void SegmentNormalsVertexColors(const int32_t* list, const float* n, const P* points, const float* c, bool facet) {
    if (facet) {
        WalkFacets(
            list, points,
            [&](int32_t a, int32_t t) {
                Normal(n, t);
                Color(c, a);
            },
            [&](int32_t v, int32_t s) {
                Facet(n, s);
                Normal(n, s);
                Color(c, v);
                Vertex(points, v);
            });
        return;
    }
    WalkLinestrips(
        list,
        [&](int32_t a, int32_t b, int32_t t) {
            // Segment t joins a and b, so its normal is given once and stays current for both,
            // while the colour changes between them.
            Normal(n, t);
            Color(c, a);
            Vertex(points, a);
            Color(c, b);
            Vertex(points, b);
        },
        [&](int32_t v, int32_t s) {
            Normal(n, s);
            Color(c, v);
            Vertex(points, v);
        });
}

// The segment normals n are read only in the facet branch. A point shared by two segments is drawn
// in the colour of the segment that ends at it.
template <typename P>
void VertexNormalsSegmentColors(const int32_t* list, const float* n, const float* c, const P* points, const float* vn,
                                bool facet) {
    if (facet) {
        WalkFacets(
            list, points,
            [&](int32_t a, int32_t t) {
                Color(c, t);
                Normal(vn, a);
            },
            [&](int32_t v, int32_t s) {
                Facet(n, s);
                Color(c, s);
                Normal(vn, v);
                Vertex(points, v);
            });
        return;
    }
    WalkLinestrips(
        list,
        [&](int32_t a, int32_t b, int32_t t) {
            Color(c, t);
            Normal(vn, a);
            Vertex(points, a);
            Normal(vn, b);
            Vertex(points, b);
        },
        [&](int32_t v, int32_t s) {
            Color(c, s);
            Normal(vn, v);
            Vertex(points, v);
        });
}

template <typename P>
void SegmentNormalsSegmentColors(const int32_t* list, const float* n, const float* c, const P* points, bool facet) {
    if (facet) {
        WalkFacets(
            list, points,
            [&](int32_t, int32_t t) {
                Normal(n, t);
                Color(c, t);
            },
            [&](int32_t v, int32_t s) {
                Facet(n, s);
                Normal(n, s);
                Color(c, s);
                Vertex(points, v);
            });
        return;
    }
    WalkLinestrips(
        list,
        [&](int32_t a, int32_t b, int32_t t) {
            // Nothing here depends on the point, so one normal and one colour serve both vertices
            // of the first segment.
            Normal(n, t);
            Color(c, t);
            Vertex(points, a);
            Vertex(points, b);
        },
        [&](int32_t v, int32_t s) {
            Normal(n, s);
            Color(c, s);
            Vertex(points, v);
        });
}

template <typename P>
void SegmentNormals(const int32_t* list, const float* n, const P* points, bool facet) {
    if (facet) {
        WalkFacets(
            list, points, [&](int32_t, int32_t t) { Normal(n, t); },
            [&](int32_t v, int32_t s) {
                Facet(n, s);
                Normal(n, s);
                Vertex(points, v);
            });
        return;
    }
    WalkLinestrips(
        list,
        [&](int32_t a, int32_t b, int32_t t) {
            Normal(n, t);
            Vertex(points, a);
            Vertex(points, b);
        },
        [&](int32_t v, int32_t s) {
            Normal(n, s);
            Vertex(points, v);
        });
}

template <typename P>
void SegmentColors(const int32_t* list, const float* c, const P* points, const float* n) {
    // There is no plain branch because the only normals sent are facet normals; the ordinary
    // current normal stays as it was.
    WalkFacets(
        list, points, [&](int32_t, int32_t t) { Color(c, t); },
        [&](int32_t v, int32_t s) {
            Facet(n, s);
            Color(c, s);
            Vertex(points, v);
        });
}

template <typename P>
void VertexNormals(const int32_t* list, const float* n, const P* points, const float* vn) {
    WalkFacets(
        list, points, [&](int32_t a, int32_t) { Normal(vn, a); },
        [&](int32_t v, int32_t s) {
            Facet(n, s);
            Normal(vn, v);
            Vertex(points, v);
        });
}

template <typename P>
void FacetNormalsOnly(const int32_t* list, const P* points, const float* n) {
    WalkFacets(
        list, points, [](int32_t, int32_t) {},
        [&](int32_t v, int32_t s) {
            Facet(n, s);
            Vertex(points, v);
        });
}

template <typename P>
void UnlitSegmentColors(const int32_t* list, const float* c, const P* points) {
    // Only the walk order is used here; no facet normal is sent. For points 0, 1, 2 colour 0 goes
    // before point 1 and colour 1 before point 2. Point 0 carries whatever colour was current,
    // which GL_FLAT does not show but GL_SMOOTH would blend into the first segment.
    WalkFacets(
        list, points, [](int32_t, int32_t) {},
        [&](int32_t v, int32_t s) {
            Color(c, s);
            Vertex(points, v);
        });
}

}  // namespace

// In the float forms every array is a const float*, so swapped arguments still compile; in the _D
// twins the type at least sets the points apart. The argument order differs between emitters.
void EmitLinestripSegmentNormalsVertexColors(const int32_t* list, const float* n, const float* p, const float* c,
                                             bool facet) {
    SegmentNormalsVertexColors(list, n, p, c, facet);
}
void EmitLinestripSegmentNormalsVertexColors_D(const int32_t* list, const float* n, const double* p, const float* c,
                                               bool facet) {
    SegmentNormalsVertexColors(list, n, p, c, facet);
}
void EmitLinestripVertexNormalsSegmentColors(const int32_t* list, const float* n, const float* c, const float* p,
                                             const float* vn, bool facet) {
    VertexNormalsSegmentColors(list, n, c, p, vn, facet);
}
void EmitLinestripVertexNormalsSegmentColors_D(const int32_t* list, const float* n, const float* c, const double* p,
                                               const float* vn, bool facet) {
    VertexNormalsSegmentColors(list, n, c, p, vn, facet);
}
void EmitLinestripSegmentNormalsSegmentColors(const int32_t* list, const float* n, const float* c, const float* p,
                                              bool facet) {
    SegmentNormalsSegmentColors(list, n, c, p, facet);
}
void EmitLinestripSegmentNormalsSegmentColors_D(const int32_t* list, const float* n, const float* c, const double* p,
                                                bool facet) {
    SegmentNormalsSegmentColors(list, n, c, p, facet);
}
void EmitLinestripSegmentNormals(const int32_t* list, const float* n, const float* p, bool facet) {
    SegmentNormals(list, n, p, facet);
}
void EmitLinestripSegmentNormals_D(const int32_t* list, const float* n, const double* p, bool facet) {
    SegmentNormals(list, n, p, facet);
}
void EmitLinestripSegmentColors(const int32_t* list, const float* c, const float* p, const float* n) {
    SegmentColors(list, c, p, n);
}
void EmitLinestripSegmentColors_D(const int32_t* list, const float* c, const double* p, const float* n) {
    SegmentColors(list, c, p, n);
}
void EmitLinestripVertexNormals(const int32_t* list, const float* n, const float* p, const float* vn) {
    VertexNormals(list, n, p, vn);
}
void EmitLinestripVertexNormals_D(const int32_t* list, const float* n, const double* p, const float* vn) {
    VertexNormals(list, n, p, vn);
}
void EmitLinestripFacetNormalsOnly(const int32_t* list, const float* p, const float* n) {
    FacetNormalsOnly(list, p, n);
}
void EmitLinestripFacetNormalsOnly_D(const int32_t* list, const double* p, const float* n) {
    FacetNormalsOnly(list, p, n);
}
void EmitLinestripUnlitSegmentColors(const int32_t* list, const float* c, const float* p) {
    UnlitSegmentColors(list, c, p);
}
void EmitLinestripUnlitSegmentColors_D(const int32_t* list, const float* c, const double* p) {
    UnlitSegmentColors(list, c, p);
}
