/*
 * Makes a fixed scene of four faces as a shell for the driver's tests, and draws with plain GL
 * triangles the picture such a shell should give. The shell maker fills the attributes from the
 * same formulas for every variant and then clears what the variant lacks, so the variants share
 * their values. It leaves the strips, corners and float colours unset, and the reference drawing
 * reads them, so they must be made in between; the facet test gets there by drawing the shell with
 * the driver first.
 */
#include "shell_test_shells.h"

#include <windows.h>
#include <GL/gl.h>
#include <algorithm>
#include <cmath>

#include "ht_image.h"

namespace {

struct Face {
    std::vector<HT_Point> outline;  // counter-clockwise in x, y
    std::vector<HT_Point> hole;     // clockwise, or none
};

// A hexagon, a square with a square hole, a triangle and a concave
// pentagon, one in each quarter of the window.
std::vector<Face> Faces() {
    std::vector<Face> faces;
    Face hexagon;
    for (int32_t i = 0; i < 6; ++i) {
        const float a = 3.14159265f / 3 * static_cast<float>(i) + 0.2f;
        hexagon.outline.push_back({-0.5f + 0.38f * std::cos(a), -0.5f + 0.38f * std::sin(a), 0.1f});
    }
    faces.push_back(hexagon);
    faces.push_back({{{0.1f, -0.9f, 0}, {0.9f, -0.9f, 0}, {0.9f, -0.1f, 0}, {0.1f, -0.1f, 0}},
                     {{0.35f, -0.65f, 0}, {0.35f, -0.35f, 0}, {0.65f, -0.35f, 0}, {0.65f, -0.65f, 0}}});
    faces.push_back({{{-0.9f, 0.1f, 0}, {-0.1f, 0.15f, 0}, {-0.45f, 0.9f, 0}}, {}});
    faces.push_back(
        {{{0.1f, 0.1f, 0.2f}, {0.9f, 0.1f, 0.2f}, {0.9f, 0.9f, 0.2f}, {0.5f, 0.4f, 0.2f}, {0.1f, 0.9f, 0.2f}}, {}});
    return faces;
}

HT_Vector Unit(float x, float y, float z) {
    HT_Vector n = {x, y, z};
    n.normalize();
    return n;
}

// For an i and step of zero or more, red stays in 40 to 239, green in 51 to 230 and blue in 90 to
// 249, so no colour is black. Rgb(2, 53) gives 146, 198, 248.
HT_RGB32 Rgb(int32_t i, int32_t step) {
    return {static_cast<uint8_t>(40 + (i * step) % 200), static_cast<uint8_t>(230 - (i * 2 * step) % 180),
            static_cast<uint8_t>(90 + (i * 3 * step) % 160), 255};
}

}  // namespace

std::string Describe(const ShellVariant& v) {
    return "colours " + std::to_string(static_cast<int32_t>(v.colors)) + " normals " +
           std::to_string(static_cast<int32_t>(v.normals)) + " lit " + std::to_string(v.lit) + " flat " +
           std::to_string(v.flat) + " textured " + std::to_string(v.textured) + " doubles " +
           std::to_string(v.doubles) + " compile " + std::to_string(v.compile);
}

// The caller releases the record. Each loop gets points of its own, so faces share no point or
// vertex normal; the two lists number the faces from 0 in the order of Faces().
HT_Shell_Data* MakeTestShell(const ShellVariant& v, const std::vector<int32_t>& facing_away,
                             const std::vector<int32_t>& points_reversed) {
    HT_Shell_Data* d = new HT_Shell_Data();
    const std::vector<Face> faces = Faces();
    std::vector<HT_Point> points;
    for (int32_t f = 0; f < static_cast<int32_t>(faces.size()); ++f) {
        const bool away = std::find(facing_away.begin(), facing_away.end(), f) != facing_away.end();
        const bool reversed = std::find(points_reversed.begin(), points_reversed.end(), f) != points_reversed.end();
        // The eye looks along +z: seen from it, points running clockwise
        // in x, y run counter-clockwise.
        for (const std::vector<HT_Point>* loop : {&faces[f].outline, &faces[f].hole}) {
            if (loop->empty()) continue;
            const int32_t n = static_cast<int32_t>(loop->size());
            // A loop is its length and then its point indices, a hole's length negated: the
            // hexagon gives 6, 0 to 5, the square 4, 6 to 9, and its hole -4, 10 to 13.
            d->face_list.push_back(loop == &faces[f].outline ? n : -n);
            for (int32_t i = 0; i < n; ++i) {
                d->face_list.push_back(static_cast<int32_t>(points.size()));
                // With both flags equal the loop is copied backwards, which makes it
                // counter-clockwise for the eye; either flag alone copies it as listed. A face in
                // both lists therefore has its normals turned away but its points as in an
                // ordinary face.
                points.push_back((*loop)[static_cast<size_t>(away != reversed ? i : n - 1 - i)]);
                const HT_Point& p = points.back();
                const float side = away ? 1.0f : -1.0f;
                // The lean grows with the distance from the centre, so the corners of one face
                // light differently and smooth shading can be told from flat.
                d->vertex_normals.push_back(Unit(0.5f * p.x, 0.4f * p.y, side));
            }
        }
        const float side = away ? 1.0f : -1.0f;
        d->face_normals.push_back(
            Unit(0.3f * static_cast<float>(f % 2) - 0.1f, 0.2f - 0.1f * static_cast<float>(f), side));
        d->face_colors.push_back(Rgb(f + 1, 53));
    }
    for (int32_t i = 0; i < static_cast<int32_t>(points.size()); ++i) {
        d->vertex_colors.push_back(Rgb(i, 37));
        const HT_Point& p = points[static_cast<size_t>(i)];
        d->vertex_parameters.insert(d->vertex_parameters.end(), {(p.x + 1) / 2, (p.y + 1) / 2});
    }
    if (v.doubles) {
        for (const HT_Point& p : points) d->double_points.insert(d->double_points.end(), {p.x, p.y, p.z});
    } else {
        d->points = points;
    }
    if (v.normals == ShellNormals::kNone || v.normals == ShellNormals::kFace) d->vertex_normals.clear();
    if (v.normals == ShellNormals::kNone || v.normals == ShellNormals::kVertex) d->face_normals.clear();
    if (v.colors == ShellColors::kPlain || v.colors == ShellColors::kFace) d->vertex_colors.clear();
    if (v.colors == ShellColors::kPlain || v.colors == ShellColors::kVertex) d->face_colors.clear();
    if (!v.textured) d->vertex_parameters.clear();
    return d;
}

void DrawReferenceShell(const ShellVariant& v, const HT_Shell_Data& d) {
    const bool vertex_colors = !v.textured && (v.colors == ShellColors::kVertex || v.colors == ShellColors::kBoth);
    const bool face_colors = !v.textured && v.colors == ShellColors::kFace;
    const bool vertex_normals = !d.vertex_normals.empty() && (!v.flat || d.face_normals.empty());
    // Where face normals light the shell, the three corners of a triangle share one normal, so
    // smooth shading already lights the face evenly.
    const bool flat = v.lit && v.flat && !d.vertex_normals.empty() && d.face_normals.empty();
    glShadeModel(flat ? GL_FLAT : GL_SMOOTH);
    glBegin(GL_TRIANGLES);
    int32_t first = 0;
    for (int32_t length : d.strip_lengths) {
        for (int32_t i = 2; i < length; ++i) {
            const int32_t c = first + i;
            // Odd triangles swap their first two corners: strip 0 1 2 3 gives 0 1 2 and then 2 1
            // 3. Corner c stays last, the corner GL takes a flat triangle's colour from.
            const int32_t a = i % 2 == 0 ? c - 2 : c - 1, b = i % 2 == 0 ? c - 1 : c - 2;
            const size_t face = static_cast<size_t>(d.corner_face_normals[static_cast<size_t>(c)]);
            for (int32_t corner : {a, b, c}) {
                const size_t p = static_cast<size_t>(d.corner_points[static_cast<size_t>(corner)]);
                if (v.lit) {
                    // A lit variant needs normals of at least one kind, as this reads a face
                    // normal when there are no vertex normals.
                    const HT_Vector& n = vertex_normals ? d.vertex_normals[p] : d.face_normals[face];
                    glNormal3f(n.x, n.y, n.z);
                }
                if (vertex_colors) glColor4fv(&d.vertex_rgba[p * 4]);
                if (face_colors) glColor4fv(&d.face_rgba[face * 4]);
                if (v.textured) glTexCoord2f(d.vertex_parameters[p * 2], d.vertex_parameters[p * 2 + 1]);
                if (d.double_points.empty()) {
                    glVertex3fv(&d.points[p].x);
                } else {
                    glVertex3dv(&d.double_points[p * 3]);
                }
            }
        }
        first += length;
    }
    glEnd();
}

// A 2 x 2 texture: red over blue beside green over white.
HT_Texture_Data* MakeTestTexture() {
    HT_Image_Data* image = new HT_Image_Data(2, 2, HT_IMAGE_RGB32);
    const uint32_t rgb[4] = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
    for (int32_t i = 0; i < 4; ++i) {
        // Bytes go in blue, green, red, alpha order: 0xff0000 becomes 0, 0, 255, 255.
        uint8_t* px = image->row(i / 2) + (i % 2) * 4;
        px[0] = rgb[i] & 0xff, px[1] = (rgb[i] >> 8) & 0xff, px[2] = (rgb[i] >> 16) & 0xff, px[3] = 0xff;
    }
    HT_Shared_Image* shared = new HT_Shared_Image(image);
    HT_Texture_Data* texture = new HT_Texture_Data(shared);
    shared->release();
    return texture;
}
