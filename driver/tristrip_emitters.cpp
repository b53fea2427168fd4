/*
 * Sends triangle strips to the current GL context one vertex at a time. A single walker decodes
 * the connectivity list into triangles, and each emitter supplies the per-face and per-vertex GL
 * calls to make for them. These go either to the drawers here, which keep the list's order, or to
 * oriented_triangles, which also receives a reference normal for each triangle. GL takes the
 * current normal, colour and texture coordinates at the moment of each glVertex call, so
 * attributes must always precede the vertex they belong to. The macro at the end generates the
 * public functions for float and double points.
 */
#include "tristrip_emitters.h"

#include <windows.h>
#include <GL/gl.h>

#include "gl_extension_table.h"
#include "oriented_triangles.h"

namespace {

using oriented_triangles::Triangle;

// The type of the points picks the overload, which is all that lets one template serve both
// precisions; the other attributes are floats in either case.
void Vertex(const float* points, int32_t i) { glVertex3fv(points + 3 * i); }
void Vertex(const double* points, int32_t i) { glVertex3dv(points + 3 * i); }
void Normal(const float* normals, int32_t i) { glNormal3fv(normals + 3 * i); }
void Color(const float* rgba, int32_t i) { glColor4fv(rgba + 4 * i); }
// Parameters lie three floats apart though only two are sent: entry 4 starts at float 12, and
// float 14 is skipped.
void Texture(const float* parameters, int32_t i) { glTexCoord2fv(parameters + 3 * i); }
// Called through the extension table, so the paths that reach it need a context that offers facet
// normals, and a face normal array that is not null.
void Facet(const float* normals, int32_t i) { GLExtensions().table.glFacetNormal3fv(normals + 3 * i); }

// Calls begin_strip() and end_strip() around each strip of the list and
// each(triangle) for every triangle in order. The face of a strip's last
// triangle is taken complemented when negative; that entry ends the list.
template <typename BeginStrip, typename Each, typename EndStrip>
void WalkList(const int32_t* list, BeginStrip begin_strip, Each each, EndStrip end_strip) {
    // Nothing here checks a bound, so the list must already have passed TristripFaceCount.
    // Example: 0, 1, 2, 0, ~3, ~1 gives begin_strip(0, 1), then triangle 0 1 2 with face 0
    // (first), triangle 1 2 3 with face 1 (last), then end_strip, and the negative final entry
    // ends the walk.
    const int32_t* p = list;
    for (;;) {
        // The two reads happen in order, a before b, because each declarator is completed before
        // the next one starts.
        int32_t a = *p++, b = *p++;
        begin_strip(a, b);
        for (bool first = true;; first = false) {
            const int32_t entry = *p++, face = *p++;
            const bool last = entry < 0;
            const int32_t c = last ? ~entry : entry;
            // The vertices stay in list order, so the winding alternates along a strip: 0 1 2,
            // then 1 2 3, where a GL strip would count the second as 2 1 3. Whoever needs a
            // consistent front side has to allow for that.
            each(Triangle{a, b, c, face < 0 ? ~face : face, first, last});
            // The next triangle shares this one's last two vertices, so only one new vertex is
            // read for it.
            a = b;
            b = c;
            if (!last) continue;
            end_strip();
            // The sign of the face entry counts only after a strip's last vertex. When it is not
            // negative, the break returns to the outer loop, which reads two fresh starting
            // vertices and sets first again.
            if (face < 0) return;
            break;
        }
    }
}

// The calls of one layout: per_face(f) once a triangle, before its
// vertices; vertex(v) the per-vertex calls and the vertex; reference(t)
// the normal a triangle must face along in triangle mode.
template <typename P, typename PerFace, typename PerVertex>
void FacetStrips(const int32_t* list, const float* face_normals, PerFace per_face, PerVertex vertex) {
    // A strip of n triangles costs n + 2 vertices. The face's calls come just before vertex c
    // because that vertex completes the triangle, and flat shading takes a strip triangle's colour
    // from its last vertex. The two starting vertices are therefore sent with no per-face call of
    // their own. The callbacks run between glBegin and glEnd, so they must keep to attribute and
    // vertex calls.
    WalkList(
        list,
        [&](int32_t a, int32_t b) {
            glBegin(GL_TRIANGLE_STRIP);
            vertex(a);
            vertex(b);
        },
        [&](const Triangle& t) {
            Facet(face_normals, t.face);
            per_face(t.face);
            vertex(t.c);
        },
        [] { glEnd(); });
}

// Separate triangles as the list gives them, each with its facet normal:
// per-face attributes that a smooth-shaded GL strip would blend into the
// next face stay with their own.
template <typename PerFace, typename PerVertex>
void FacetTriangles(const int32_t* list, const float* face_normals, PerFace per_face, PerVertex vertex) {
    // The starting pair is ignored because each triangle sends all three of its vertices again:
    // four triangles take 12 vertices instead of a strip's 6. The per-face call comes before the
    // first of them, so all three corners carry the same face attributes and smooth shading has
    // nothing to blend. The order is the list's own, with no turning of every second triangle.
    WalkList(
        list, [](int32_t, int32_t) { glBegin(GL_TRIANGLES); },
        [&](const Triangle& t) {
            Facet(face_normals, t.face);
            per_face(t.face);
            vertex(t.a);
            vertex(t.b);
            vertex(t.c);
        },
        [] { glEnd(); });
}

// The list's walk, for the triangle mode's rebuilt strips and separate
// triangles.
auto ListWalk(const int32_t* list) {
    // Wraps the walk in an object that can be handed over as an argument, which the WalkList
    // template itself cannot be. The list format thus stays known to WalkList alone. Only the
    // pointer is copied, so the list must outlive the walk.
    return [list](auto begin_strip, auto each, auto end_strip) { WalkList(list, begin_strip, each, end_strip); };
}

// The emitters, once for both precisions.

template <typename P>
void FaceNormalsVertexColors(const int32_t* list, const float* fn, const P* points, const float* rgba, bool facet) {
    // The colour goes first: sent after the vertex, it would colour the next one.
    auto vertex = [&](int32_t v) {
        Color(rgba, v);
        Vertex(points, v);
    };
    // The face normal is sent twice in this mode, by FacetStrips as the facet normal and here as
    // the ordinary GL normal that lighting uses.
    if (facet)
        return FacetStrips<P>(
            list, fn, [&](int32_t f) { Normal(fn, f); }, vertex);
    // Neighbouring faces share vertices but not normals. In one running strip a shared vertex
    // could carry only one face's normal, which smooth shading would spread into the other face;
    // separate triangles avoid the sharing. The reference is the face's own normal: face 2 reads
    // floats 6 to 8.
    oriented_triangles::SeparateTriangles(
        ListWalk(list), points, [&](int32_t f) { Normal(fn, f); }, vertex,
        [&](const Triangle& t) { return fn + 3 * t.face; });
}

template <typename P>
void VertexNormalsFaceColors(const int32_t* list, const float* fn, const float* rgba, const P* points, const float* vn,
                             bool facet) {
    auto vertex = [&](int32_t v) {
        Normal(vn, v);
        Vertex(points, v);
    };
    auto color = [&](int32_t f) { Color(rgba, f); };
    // The face normals may be null here, since lighting uses the vertex normals. Without them the
    // flag alone is not enough, and the strip is drawn in triangle mode.
    if (facet && fn) return FacetStrips<P>(list, fn, color, vertex);
    // The reference comes from the third vertex because that normal is there even when face
    // normals are not. The triangles are separate so that a shared vertex need not serve two face
    // colours.
    oriented_triangles::SeparateTriangles(ListWalk(list), points, color, vertex,
                                          [&](const Triangle& t) { return vn + 3 * t.c; });
}

template <typename P>
void VertexNormalsFaceColorsFacets(const int32_t* list, const float* fn, const float* rgba, const P* points,
                                   const float* vn) {
    // There is no flag and no fallback: face normals must be present, because each triangle sends
    // one as its facet normal. The ordinary GL normal still comes from each vertex.
    FacetTriangles(
        list, fn, [&](int32_t f) { Color(rgba, f); },
        [&](int32_t v) {
            Normal(vn, v);
            Vertex(points, v);
        });
}

template <typename P>
void FaceNormalsFaceColors(const int32_t* list, const float* fn, const float* rgba, const P* points, bool facet) {
    // Both attributes are constant over a face, so they are sent once per triangle and the vertex
    // function is left with the position alone.
    auto face = [&](int32_t f) {
        Normal(fn, f);
        Color(rgba, f);
    };
    auto vertex = [&](int32_t v) { Vertex(points, v); };
    if (facet) return FacetStrips<P>(list, fn, face, vertex);
    // A running strip will do here, unlike with per-vertex colours or normals: under flat shading
    // the vertex that completes a triangle supplies its whole colour, so nothing needs to be
    // repeated for the two shared ones.
    oriented_triangles::RebuiltStrips(ListWalk(list), points, face, vertex,
                                      [&](const Triangle& t) { return fn + 3 * t.face; });
}

template <typename P>
void FaceColors(const int32_t* list, const float* rgba, const P* points, const float* fn) {
    // The face normals reach only the facet normal call, so they must not be null. No glNormal is
    // sent, and the current GL normal stays as it was.
    FacetStrips<P>(
        list, fn, [&](int32_t f) { Color(rgba, f); }, [&](int32_t v) { Vertex(points, v); });
}

template <typename P>
void FaceColorsNoNormals(const int32_t* list, const float* rgba, const P* points) {
    // FacetStrips cannot be used, since it sends a facet normal for each face. With no normal to
    // compare against, no triangle is turned either. Example: 0, 1, 2, 5, ~3, ~6 sends vertices 0
    // and 1, colour 5, vertex 2, colour 6, vertex 3, so under flat shading each face shows its own
    // colour.
    WalkList(
        list,
        [&](int32_t a, int32_t b) {
            glBegin(GL_TRIANGLE_STRIP);
            Vertex(points, a);
            Vertex(points, b);
        },
        [&](const Triangle& t) {
            Color(rgba, t.face);
            Vertex(points, t.c);
        },
        [] { glEnd(); });
}

template <typename P>
void VertexNormals(const int32_t* list, const float* fn, const P* points, const float* vn, bool facet) {
    auto vertex = [&](int32_t v) {
        Normal(vn, v);
        Vertex(points, v);
    };
    // Nothing varies by face in this layout, but both drawers expect a per-face function.
    auto none = [](int32_t) {};
    if (facet && fn) return FacetStrips<P>(list, fn, none, vertex);
    // Every attribute belongs to a vertex, so triangles can share vertices in a strip without
    // losing anything. The third vertex's normal decides the facing: for c = 7 it is floats 21 to
    // 23.
    oriented_triangles::RebuiltStrips(ListWalk(list), points, none, vertex,
                                      [&](const Triangle& t) { return vn + 3 * t.c; });
}

// Shared by the plain and the textured layout, which differ only in what they send per vertex.
// Face normals are required in both modes: as the GL normal, and as either the facet normal or the
// reference.
template <typename P, typename PerVertex>
void FaceNormalsWith(const int32_t* list, const float* fn, const P* points, bool facet, PerVertex vertex) {
    auto normal = [&](int32_t f) { Normal(fn, f); };
    if (facet) return FacetStrips<P>(list, fn, normal, vertex);
    oriented_triangles::RebuiltStrips(ListWalk(list), points, normal, vertex,
                                      [&](const Triangle& t) { return fn + 3 * t.face; });
}

}  // namespace

// P is the type of the points and SUFFIX the ending of the public name. Most of the functions
// forward to the templates above, which are local to this translation unit and so cannot be called
// from elsewhere. The two facet-only layouts with vertex normals and texture coordinates or vertex
// colours are written out in place: they have no triangle mode, need face normals, and pass an
// empty per-face function. A change to a signature here must be matched in both declarations of
// the header.
#define SARVOK_TRISTRIP_TWINS(P, SUFFIX)                                                                              \
    void EmitTristripFaceNormalsVertexColors##SUFFIX(const int32_t* list, const float* face_normals, const P* points, \
                                                     const float* vertex_rgba, bool facet) {                          \
        FaceNormalsVertexColors(list, face_normals, points, vertex_rgba, facet);                                      \
    }                                                                                                                 \
    void EmitTristripVertexNormalsFaceColors##SUFFIX(const int32_t* list, const float* face_normals,                  \
                                                     const float* face_rgba, const P* points,                         \
                                                     const float* vertex_normals, bool facet) {                       \
        VertexNormalsFaceColors(list, face_normals, face_rgba, points, vertex_normals, facet);                        \
    }                                                                                                                 \
    void EmitTristripVertexNormalsFaceColorsFacets##SUFFIX(const int32_t* list, const float* face_normals,            \
                                                           const float* face_rgba, const P* points,                   \
                                                           const float* vertex_normals) {                             \
        VertexNormalsFaceColorsFacets(list, face_normals, face_rgba, points, vertex_normals);                         \
    }                                                                                                                 \
    void EmitTristripFaceNormalsFaceColors##SUFFIX(const int32_t* list, const float* face_normals,                    \
                                                   const float* face_rgba, const P* points, bool facet) {             \
        FaceNormalsFaceColors(list, face_normals, face_rgba, points, facet);                                          \
    }                                                                                                                 \
    void EmitTristripFaceColors##SUFFIX(const int32_t* list, const float* face_rgba, const P* points,                 \
                                        const float* face_normals) {                                                  \
        FaceColors(list, face_rgba, points, face_normals);                                                            \
    }                                                                                                                 \
    void EmitTristripVertexNormalsTexturedFacets##SUFFIX(const int32_t* list, const float* face_normals,              \
                                                         const P* points, const float* vertex_normals,                \
                                                         const float* parameters) {                                   \
        FacetStrips<P>(                                                                                               \
            list, face_normals, [](int32_t) {},                                                                       \
            [&](int32_t v) {                                                                                          \
                Normal(vertex_normals, v);                                                                            \
                Texture(parameters, v);                                                                               \
                Vertex(points, v);                                                                                    \
            });                                                                                                       \
    }                                                                                                                 \
    void EmitTristripVertexNormalsVertexColorsFacets##SUFFIX(const int32_t* list, const float* face_normals,          \
                                                             const P* points, const float* vertex_normals,            \
                                                             const float* vertex_rgba) {                              \
        FacetStrips<P>(                                                                                               \
            list, face_normals, [](int32_t) {},                                                                       \
            [&](int32_t v) {                                                                                          \
                Color(vertex_rgba, v);                                                                                \
                Normal(vertex_normals, v);                                                                            \
                Vertex(points, v);                                                                                    \
            });                                                                                                       \
    }                                                                                                                 \
    void EmitTristripFaceColorsNoNormals##SUFFIX(const int32_t* list, const float* face_rgba, const P* points) {      \
        FaceColorsNoNormals(list, face_rgba, points);                                                                 \
    }                                                                                                                 \
    void EmitTristripVertexNormals##SUFFIX(const int32_t* list, const float* face_normals, const P* points,           \
                                           const float* vertex_normals, bool facet) {                                 \
        VertexNormals(list, face_normals, points, vertex_normals, facet);                                             \
    }                                                                                                                 \
    void EmitTristripFaceNormals##SUFFIX(const int32_t* list, const float* face_normals, const P* points,             \
                                         bool facet) {                                                                \
        FaceNormalsWith(list, face_normals, points, facet, [&](int32_t v) { Vertex(points, v); });                    \
    }                                                                                                                 \
    void EmitTristripFaceNormalsTextured##SUFFIX(const int32_t* list, const float* parameters,                        \
                                                 const float* face_normals, const P* points, bool facet) {            \
        FaceNormalsWith(list, face_normals, points, facet, [&](int32_t v) {                                           \
            Texture(parameters, v);                                                                                   \
            Vertex(points, v);                                                                                        \
        });                                                                                                           \
    }

// The empty second argument is intended: pasting nothing leaves the plain name for float points,
// while double points get _D.
SARVOK_TRISTRIP_TWINS(float, )
SARVOK_TRISTRIP_TWINS(double, _D)
#undef SARVOK_TRISTRIP_TWINS
