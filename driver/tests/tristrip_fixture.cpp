/*
 * Builds small tristrips with a chosen set of attributes and draws the same faces through plain
 * immediate-mode GL as a reference picture. MakeTestTristrip fills the data; DrawReferenceFaces
 * has FacesOf unpack the connectivity into single triangles, orients each and sends the attributes
 * asked for. Both depend on the same fixed points and list, and on every normal having a negative
 * z.
 */
#include "tristrip_fixture.h"

#include <windows.h>
#include <GL/gl.h>

namespace {

const std::vector<HT_Point> kPoints = {{-0.9f, -0.9f, 0}, {-0.9f, 0.9f, 0},  {-0.5f, -0.9f, 0},
                                       {-0.5f, 0.9f, 0},  {-0.1f, -0.7f, 0}, {0.1f, -0.9f, 0},
                                       {0.1f, 0.9f, 0},   {0.9f, -0.9f, 0},  {0.9f, 0.6f, 0}};
// Two strips, points 0 to 4 with faces 0 to 2 and points 5 to 8 with faces 3 and 4. Complementing
// rather than negating lets index 0 be marked too, as ~0 is -1.
const std::vector<int32_t> kList = {0, 1, 2, 0, 3, 1, ~4, 2, 5, 6, 7, 3, ~8, ~4};

HT_Vector Unit(float x, float y, float z) {
    HT_Vector v = {x, y, z};
    v.normalize();
    return v;
}

// Each face of the list: its three vertices in list order.
struct Face {
    int32_t a, b, c, face;
};

// Does no bounds check: a list that is not empty must end in a complemented vertex and face, or
// the loops run past it. The triangles keep list order, with no turning of every second one.
std::vector<Face> FacesOf(const HT_Tristrip_Data& d) {
    std::vector<Face> faces;
    const std::vector<int32_t>& l = d.connectivity;
    if (l.empty()) {
        for (int32_t i = 2; i < d.point_count(); ++i) faces.push_back({i - 2, i - 1, i, i - 2});
        return faces;
    }
    size_t p = 0;
    for (;;) {
        int32_t a = l[p++], b = l[p++];
        for (;;) {
            const int32_t v = l[p++], f = l[p++];
            const int32_t c = v < 0 ? ~v : v;
            faces.push_back({a, b, c, f < 0 ? ~f : f});
            // Slides the window by one vertex: after 0, 1, 2 the pair is 1, 2, and entry 3 makes
            // face 1 out of 1, 2, 3.
            a = b, b = c;
            if (v >= 0) continue;
            if (f < 0) return faces;
            break;
        }
    }
}

void Rgba(HT_RGB32 c) { glColor4f(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); }

}  // namespace

// The caller owns the result and calls release on it. Only one of points and double_points is
// filled, and DrawReferenceFaces chooses by which.
HT_Tristrip_Data* MakeTestTristrip(const TristripAttributes& a) {
    HT_Tristrip_Data* d = new HT_Tristrip_Data();
    const size_t n = a.listed ? kPoints.size() : 5;
    for (size_t i = 0; i < n; ++i) {
        const HT_Point& p = kPoints[i];
        if (a.doubles) {
            d->double_points.insert(d->double_points.end(), {p.x, p.y, p.z});
        } else {
            d->points.push_back(p);
        }
        const float t = static_cast<float>(i) / static_cast<float>(n);
        if (a.vertex_normals) d->vertex_normals.push_back(Unit(0.6f * t - 0.3f, 0.4f - 0.5f * t, -1));
        if (a.vertex_colors)
            d->vertex_colors.push_back(
                {static_cast<uint8_t>(250 - 200 * t), 120, static_cast<uint8_t>(30 + 200 * t), 255});
        if (a.parameters) d->vertex_parameters.insert(d->vertex_parameters.end(), {t, 1 - t, 0.5f});
    }
    if (a.listed) d->connectivity = kList;
    // Each strip has two faces fewer than points: 9 - 2 - 2 = 5 for the listed pair, 5 - 2 = 3 for
    // the single strip.
    const int32_t faces = static_cast<int32_t>(n) - 2 + (a.listed ? -2 : 0);
    for (int32_t f = 0; f < faces; ++f) {
        const float t = static_cast<float>(f) / static_cast<float>(faces);
        if (a.face_normals) d->face_normals.push_back(Unit(0.5f - t, 0.7f * t - 0.2f, -1));
        if (a.face_colors)
            d->face_colors.push_back(
                {static_cast<uint8_t>(40 + 200 * t), static_cast<uint8_t>(220 - 150 * t), 90, 255});
    }
    return d;
}

void DrawReferenceFaces(const HT_Tristrip_Data& d, const ReferenceFaces& r) {
    glPushAttrib(GL_CURRENT_BIT | GL_LIGHTING_BIT);
    glShadeModel(r.vertex_normals || r.vertex_colors ? GL_SMOOTH : GL_FLAT);
    auto point = [&](int32_t v) {
        if (d.double_points.empty()) {
            glVertex3fv(&d.points[static_cast<size_t>(v)].x);
        } else {
            glVertex3dv(&d.double_points[static_cast<size_t>(3 * v)]);
        }
    };
    auto xy = [&](int32_t v, int32_t k) {
        const size_t i = static_cast<size_t>(v);
        return d.double_points.empty() ? (&d.points[i].x)[k] : static_cast<float>(d.double_points[3 * i + k]);
    };
    glBegin(GL_TRIANGLES);
    for (const Face& f : FacesOf(d)) {
        // Every normal of the fixture leans towards -z: each face is drawn
        // turned that way, as the driver turns a lit face along its normal
        // (lit from the side it faces, both sides being lit).
        const float turn = (xy(f.b, 0) - xy(f.a, 0)) * (xy(f.c, 1) - xy(f.b, 1)) -
                           (xy(f.b, 1) - xy(f.a, 1)) * (xy(f.c, 0) - xy(f.b, 0));
        // Swaps only the first two vertices, so the completing one stays last, where flat shading
        // takes its values. Face 1 gives 0.4 * 1.8 = 0.72 and is swapped; face 0 gives -0.72 and
        // is not.
        const int32_t first = turn > 0 ? f.b : f.a, second = turn > 0 ? f.a : f.b;
        for (int32_t v : {first, second, f.c}) {
            const size_t i = static_cast<size_t>(v), k = static_cast<size_t>(f.face);
            if (r.vertex_normals) glNormal3fv(&d.vertex_normals[i].x);
            if (r.face_normals) glNormal3fv(&d.face_normals[k].x);
            if (r.vertex_colors) Rgba(d.vertex_colors[i]);
            if (r.face_colors) Rgba(d.face_colors[k]);
            if (r.texture) glTexCoord2fv(&d.vertex_parameters[3 * i]);
            point(v);
        }
    }
    glEnd();
    glPopAttrib();
}
