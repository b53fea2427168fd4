#include "hd_standard_render.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "hd_standard_draw.h"
#include "ht_camera.h"
#include "ht_lighting.h"
#include "ht_renderer.h"
#include "ht_rendition.h"

namespace {

std::atomic<bool> g_drawing{false};

// Faces go to the colorized polytriangle action in runs of this many.
constexpr size_t kTrianglesPerCall = 4096;

HT_Point PointOf(const HT_Point_Set_Data& d, int32_t i) {
    if (d.double_points.empty()) return d.points[static_cast<size_t>(i)];
    const double* p = &d.double_points[static_cast<size_t>(i) * 3];
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

// The depth scale of the buffer depth the renderer draws with: the depth it
// was asked for, lowered to the one it offers when that is less.
double DepthScaleOf(const HT_Renderer_Data& renderer) {
    const HT_Renderer_Options* offered = renderer.renderer_options();
    int32_t bits = renderer.header.current_options ? renderer.header.current_options->buffer_depth : 0;
    if (offered && offered->buffer_depth > 0 && (bits <= 0 || offered->buffer_depth < bits))
        bits = offered->buffer_depth;
    if (bits <= 0) bits = 24;
    return bits >= 32 ? 4294967295.0 : std::ldexp(1.0, bits) - 1.0;
}

HT_Vector Cross(const HT_Point& a, const HT_Point& b, const HT_Point& c) {
    const double u[3] = {double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
    const double v[3] = {double(c.x) - a.x, double(c.y) - a.y, double(c.z) - a.z};
    return {static_cast<float>(u[1] * v[2] - u[2] * v[1]), static_cast<float>(u[2] * v[0] - u[0] * v[2]),
            static_cast<float>(u[0] * v[1] - u[1] * v[0])};
}

// What the senders below share: the renderer and rendition they draw
// for, and where the rendition puts points on the device.
class Sender {
public:
    Sender(const HT_Renderer_Data* renderer, const HT_Rendition* rendition)
        : renderer_(renderer), rendition_(rendition), mapping_(*renderer, *rendition) {}
    bool usable() const { return mapping_.usable(); }

protected:
    const HT_Renderer_Data* renderer_;
    const HT_Rendition* rendition_;
    HT_Device_Mapping mapping_;
};

// Triangles as one colorized strip: each triangle (a, b, c) goes out as
// a, a, b, c, c, so that the triangles between two of them have no area;
// the colour of a triangle sits at the strip face it makes.
class FaceSender : public Sender {
public:
    using Sender::Sender;
    ~FaceSender() { Flush(); }

    void Add(const HT_Point& a, const HT_Point& b, const HT_Point& c) {
        HT_Point wa = mapping_.world(a), wb = mapping_.world(b), wc = mapping_.world(c);
        HT_Point da, db, dc;
        if (!mapping_.device(wa, &da) || !mapping_.device(wb, &db) || !mapping_.device(wc, &dc)) return;
        HT_Vector n = Cross(wa, wb, wc);
        if (n.normalize() == 0.0f) return;
        const HT_RGB32 colour = HD_Standard_Face_Color(*rendition_, n);
        points_.insert(points_.end(), {da, da, db, dc, dc});
        // Faces of the strip: the one ending at the first a, at b, at c
        // (the triangle itself), at the second c, and the joint to the next.
        colors_.insert(colors_.end(), {colour, colour, colour, colour, colour});
        if (points_.size() / 5 >= kTrianglesPerCall) Flush();
    }

    void Flush() {
        if (points_.size() < 3) return;
        const int32_t count = static_cast<int32_t>(points_.size());
        HT_Call_Action<HD_Colorized_Action<HT_Point>>(*renderer_, HD_Standard_Slot(HD_KIND_DC_Colorized_Polytriangle),
                                                      rendition_, count, points_.data(), colors_.data(), false);
        points_.clear();
        colors_.clear();
    }

private:
    std::vector<HT_Point> points_;
    std::vector<HT_RGB32> colors_;
};

// A line through world points, sent to the polyline action in pieces
// that lie before the eye.
class LineSender : public Sender {
public:
    using Sender::Sender;

    void Add(const HT_Point& p) {
        HT_Point d;
        if (mapping_.device(mapping_.world(p), &d)) {
            points_.push_back(d);
        } else {
            End();
        }
    }

    void End() {
        if (points_.size() >= 2)
            HT_Call_Action<HD_Points_Action<HT_Point>>(*renderer_, HD_Standard_Slot(HD_KIND_DC_Polyline), rendition_,
                                                       static_cast<int32_t>(points_.size()), points_.data());
        points_.clear();
    }

private:
    std::vector<HT_Point> points_;
};

bool ValidIndex(int32_t i, int32_t count) { return i >= 0 && i < count; }

}  // namespace

void HD_Standard_Draw_Set_Drawing(bool on) { g_drawing = on; }
bool HD_Standard_Draw_Is_Drawing() { return g_drawing; }

HT_Device_Mapping::HT_Device_Mapping(const HT_Renderer_Data& renderer, const HT_Rendition& rendition) {
    const HT_Rendition_Data& r = *rendition.data;
    const HT_Window_Record& w = *r.window;
    const HT_Camera* camera = r.camera;
    if (!camera) return;
    if (w.view) {
        std::copy(&w.view->elements[0][0], &w.view->elements[0][0] + 16, &view_[0][0]);
    } else {
        camera->view_matrix(view_);
    }
    if (w.modelling) modelling_ = w.modelling->elements;
    perspective_ = camera->perspective;
    distance_ = camera->distance();
    near_factor_ = camera->near_factor;
    depth_factor_ = camera->depth_factor;
    depth_scale_ = DepthScaleOf(renderer);

    // The field fitted to the viewport's shape, whole, unless it stretches.
    const double sx = w.viewport_x1 - w.viewport_x0, sy = w.viewport_y1 - w.viewport_y0;
    if (sx <= 0 || sy <= 0 || camera->field_width <= 0 || camera->field_height <= 0 || distance_ <= 0) return;
    double kx = 1, ky = 1;
    if (!camera->stretch) {
        const double camera_aspect = camera->field_height / camera->field_width, viewport_aspect = sy / sx;
        if (camera_aspect > viewport_aspect) {
            kx = viewport_aspect / camera_aspect;
        } else {
            ky = camera_aspect / viewport_aspect;
        }
    }
    if (w.handedness == 1) kx = -kx;
    scale_x_ = 2 * kx / camera->field_width;
    scale_y_ = 2 * ky / camera->field_height;
    origin_x_ = w.viewport_x0;
    origin_y_ = w.viewport_y0;
    half_width_ = sx / 2;
    half_height_ = sy / 2;
    usable_ = true;
}

HT_Point HT_Device_Mapping::world(const HT_Point& p) const {
    if (!modelling_) return p;
    const float(*m)[4] = modelling_;
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

bool HT_Device_Mapping::device(const HT_Point& p, HT_Point* out) const {
    double v[3];
    for (int32_t c = 0; c < 3; ++c)
        v[c] = double(p.x) * view_[0][c] + double(p.y) * view_[1][c] + double(p.z) * view_[2][c] + view_[3][c];
    double x, y, z;
    if (perspective_) {
        // v[2] is the depth from the target's plane, away from the eye.
        const double eye = v[2] + distance_;
        if (eye <= near_factor_ * distance_) return false;
        x = v[0] * distance_ / eye * scale_x_;
        y = v[1] * distance_ / eye * scale_y_;
        z = 1 - 2 * near_factor_ * distance_ / eye;
    } else {
        x = v[0] * scale_x_;
        y = v[1] * scale_y_;
        z = v[2] / (depth_factor_ * distance_);
    }
    out->x = static_cast<float>(origin_x_ + (x + 1) * half_width_);
    out->y = static_cast<float>(origin_y_ + (y + 1) * half_height_);
    out->z = static_cast<float>((z + 1) / 2 * depth_scale_);
    return true;
}

HT_RGB32 HD_Standard_Face_Color(const HT_Rendition& rendition, const HT_Vector& normal) {
    const HT_Color_Record& colour = *rendition.data->color;
    const HT_Light_Set* lights = colour.lights;
    if (!lights || lights->lights.empty()) return colour.drawing;
    double light[3] = {0, 0, 0};
    for (const HT_Light& l : lights->lights) {
        double amount = 0;
        if (l.kind == HT_AMBIENT_LIGHT) {
            amount = 1;
        } else if (l.kind == HT_DISTANT_LIGHT) {
            HT_Vector d = {l.direction[0], l.direction[1], l.direction[2]};
            d.normalize();
            amount = std::fabs(double(normal.x) * d.x + double(normal.y) * d.y + double(normal.z) * d.z);
        }
        for (int32_t c = 0; c < 3; ++c) light[c] += amount * l.color[c];
    }
    auto lit = [&](uint8_t channel, double amount) {
        return static_cast<uint8_t>(std::clamp(channel * amount + 0.5, 0.0, 255.0));
    };
    const HT_RGB32& d = colour.drawing;
    return {lit(d.b, light[2]), lit(d.g, light[1]), lit(d.r, light[0]), d.a};
}

void HD_Render_Shell(const HT_Renderer_Data* renderer, const HT_Rendition* rendition, const HT_Shell_Data& shell) {
    FaceSender faces(renderer, rendition);
    if (!faces.usable()) return;
    const int32_t count = shell.point_count();
    const std::vector<int32_t>& list = shell.face_list;
    // Each face fanned from its first point; a hole (negative count) is
    // passed over, and a face that names a point the shell lacks is not
    // drawn.
    for (size_t i = 0; i < list.size();) {
        const int32_t n = list[i];
        const size_t corners = static_cast<size_t>(n < 0 ? -static_cast<int64_t>(n) : n);
        if (n == 0 || corners > list.size() - i - 1) break;
        const int32_t* f = &list[i + 1];
        i += corners + 1;
        if (n < 3 || !std::all_of(f, f + corners, [&](int32_t v) { return ValidIndex(v, count); })) continue;
        for (size_t k = 1; k + 1 < corners; ++k)
            faces.Add(PointOf(shell, f[0]), PointOf(shell, f[k]), PointOf(shell, f[k + 1]));
    }
}

void HD_Render_Tristrip(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                        const HT_Tristrip_Data& strip) {
    FaceSender faces(renderer, rendition);
    if (!faces.usable()) return;
    const int32_t count = strip.point_count();
    auto face = [&](int32_t a, int32_t b, int32_t c, bool odd) {
        if (!ValidIndex(a, count) || !ValidIndex(b, count) || !ValidIndex(c, count)) return;
        if (odd) std::swap(a, b);
        faces.Add(PointOf(strip, a), PointOf(strip, b), PointOf(strip, c));
    };
    const std::vector<int32_t>& c = strip.connectivity;
    if (c.empty()) {
        for (int32_t i = 2; i < count; ++i) face(i - 2, i - 1, i, i % 2 == 1);
        return;
    }
    // Strips of two leading points and then (point, face) pairs; a
    // complemented point ends a strip, and a complemented face with it the
    // list.
    for (size_t p = 0; p + 1 < c.size();) {
        int32_t a = c[p], b = c[p + 1];
        p += 2;
        bool last = true;
        for (int32_t k = 0; p + 1 < c.size(); ++k) {
            const int32_t v = c[p], f = c[p + 1];
            p += 2;
            const int32_t point = v < 0 ? ~v : v;
            face(a, b, point, k % 2 == 1);
            a = b;
            b = point;
            if (v < 0) {
                last = f < 0;
                break;
            }
        }
        if (last) break;
    }
}

void HD_Render_Linestrip(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                         const HT_Vertex_Set_Data& strip) {
    LineSender line(renderer, rendition);
    if (!line.usable()) return;
    const int32_t count = strip.point_count();
    const std::vector<int32_t>& c = strip.connectivity;
    if (c.empty()) {
        for (int32_t i = 0; i < count; ++i) line.Add(PointOf(strip, i));
        line.End();
        return;
    }
    // Strips of a leading point and then (point, segment) pairs, ended as
    // a tristrip's are.
    for (size_t p = 0; p < c.size();) {
        const int32_t first = c[p++];
        if (ValidIndex(first, count)) line.Add(PointOf(strip, first));
        bool last = true;
        while (p + 1 < c.size()) {
            const int32_t v = c[p], s = c[p + 1];
            p += 2;
            const int32_t point = v < 0 ? ~v : v;
            if (ValidIndex(point, count)) line.Add(PointOf(strip, point));
            if (v < 0) {
                last = s < 0;
                break;
            }
        }
        line.End();
        if (last) break;
    }
}

void HD_Render_Polyline(const HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                        const HT_Point_Set_Data& line_points) {
    LineSender line(renderer, rendition);
    if (!line.usable()) return;
    for (int32_t i = 0; i < line_points.point_count(); ++i) line.Add(PointOf(line_points, i));
    line.End();
}
