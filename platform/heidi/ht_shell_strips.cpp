// A shell's faces cut into triangle strips: each face, with its holes
// bridged into its outline, is cut into triangles by clipping ears in the
// face's own plane, and the triangles are chained into strips that a GL
// triangle strip draws with the winding of the face's points.
#include <algorithm>
#include <cmath>

#include "ht_primitives.h"

namespace {

struct Point2 {
    double u, v;
};

struct Face {
    std::vector<int32_t> outline;
    std::vector<std::vector<int32_t>> holes;
};

double Cross(const Point2& a, const Point2& b, const Point2& c) {
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

double Area(const std::vector<int32_t>& loop, const std::vector<Point2>& p) {
    double area = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Point2& a = p[static_cast<size_t>(loop[i])];
        const Point2& b = p[static_cast<size_t>(loop[(i + 1) % loop.size()])];
        area += a.u * b.v - b.u * a.v;
    }
    return area / 2;
}

bool Same(const Point2& a, const Point2& b) { return a.u == b.u && a.v == b.v; }

// Whether the segments ab and cd cross at a point inside both.
bool Cross(const Point2& a, const Point2& b, const Point2& c, const Point2& d) {
    if (Same(a, c) || Same(a, d) || Same(b, c) || Same(b, d)) return false;
    const double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool CrossesLoop(const Point2& a, const Point2& b, const std::vector<int32_t>& loop, const std::vector<Point2>& p) {
    for (size_t i = 0; i < loop.size(); ++i) {
        if (Cross(a, b, p[static_cast<size_t>(loop[i])], p[static_cast<size_t>(loop[(i + 1) % loop.size()])]))
            return true;
    }
    return false;
}

// Joins each hole to the outline by a cut from the hole's rightmost point
// to the nearest outline point the cut reaches without crossing an edge.
std::vector<int32_t> Bridge(Face face, const std::vector<Point2>& p) {
    std::vector<int32_t> ring = face.outline;
    auto rightmost = [&](const std::vector<int32_t>& loop) {
        size_t best = 0;
        for (size_t i = 1; i < loop.size(); ++i)
            if (p[static_cast<size_t>(loop[i])].u > p[static_cast<size_t>(loop[best])].u) best = i;
        return best;
    };
    std::sort(face.holes.begin(), face.holes.end(), [&](const auto& a, const auto& b) {
        return p[static_cast<size_t>(a[rightmost(a)])].u > p[static_cast<size_t>(b[rightmost(b)])].u;
    });
    for (size_t h = 0; h < face.holes.size(); ++h) {
        const std::vector<int32_t>& hole = face.holes[h];
        const size_t m = rightmost(hole);
        const Point2& pm = p[static_cast<size_t>(hole[m])];
        size_t best = ring.size();
        double best_distance = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            const Point2& pv = p[static_cast<size_t>(ring[i])];
            const double d = (pv.u - pm.u) * (pv.u - pm.u) + (pv.v - pm.v) * (pv.v - pm.v);
            if (best != ring.size() && d >= best_distance) continue;
            bool clear = !CrossesLoop(pm, pv, ring, p);
            for (size_t k = h; clear && k < face.holes.size(); ++k) clear = !CrossesLoop(pm, pv, face.holes[k], p);
            if (clear) best = i, best_distance = d;
        }
        if (best == ring.size()) continue;  // no clear cut: the hole is left out
        std::vector<int32_t> joined(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(best) + 1);
        for (size_t k = 0; k <= hole.size(); ++k) joined.push_back(hole[(m + k) % hole.size()]);
        joined.insert(joined.end(), ring.begin() + static_cast<std::ptrdiff_t>(best), ring.end());
        ring = std::move(joined);
    }
    return ring;
}

bool InsideOrOn(const Point2& q, const Point2& a, const Point2& b, const Point2& c) {
    return Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0;
}

// Ear clipping of a counter-clockwise ring; a ring with no ear left (its
// points in a line) has its first corner clipped, so the cut always ends.
void ClipEars(std::vector<int32_t> ring, const std::vector<Point2>& p, std::vector<int32_t>& triangles) {
    while (ring.size() >= 3) {
        const size_t n = ring.size();
        size_t ear = 0;
        bool found = false;
        for (size_t i = 0; i < n && !found; ++i) {
            const Point2& a = p[static_cast<size_t>(ring[(i + n - 1) % n])];
            const Point2& b = p[static_cast<size_t>(ring[i])];
            const Point2& c = p[static_cast<size_t>(ring[(i + 1) % n])];
            if (Cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                const Point2& q = p[static_cast<size_t>(ring[k])];
                if (Same(q, a) || Same(q, b) || Same(q, c)) continue;
                empty = !InsideOrOn(q, a, b, c);
            }
            if (empty) ear = i, found = true;
        }
        triangles.insert(triangles.end(), {ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
    }
}

// The face's points in its own plane, the outline counter-clockwise. Only
// the entries of the face's own points (outline and holes) are written into
// p, which holds one entry per point of the shell and is reused from face
// to face, so that a shell of many small faces is cut in linear time.
void Plane(const HT_Shell_Data& shell, const Face& face, std::vector<Point2>& p) {
    auto point = [&](int32_t i, int32_t k) {
        return shell.double_points.empty() ? static_cast<double>((&shell.points[static_cast<size_t>(i)].x)[k])
                                           : shell.double_points[static_cast<size_t>(i) * 3 + static_cast<size_t>(k)];
    };
    double normal[3] = {0, 0, 0};
    const std::vector<int32_t>& o = face.outline;
    for (size_t i = 0; i < o.size(); ++i) {
        const int32_t a = o[i], b = o[(i + 1) % o.size()];
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t k1 = (k + 1) % 3, k2 = (k + 2) % 3;
            normal[k] += (point(a, k1) - point(b, k1)) * (point(a, k2) + point(b, k2));
        }
    }
    int32_t axis = 2;
    if (std::fabs(normal[0]) > std::fabs(normal[axis])) axis = 0;
    if (std::fabs(normal[1]) > std::fabs(normal[axis])) axis = 1;
    const double mirror = normal[axis] < 0 ? -1 : 1;
    auto project = [&](const std::vector<int32_t>& loop) {
        for (int32_t i : loop)
            p[static_cast<size_t>(i)] = {mirror * point(i, (axis + 1) % 3), point(i, (axis + 2) % 3)};
    };
    project(face.outline);
    for (const std::vector<int32_t>& hole : face.holes) project(hole);
}

// A strip of the shell: its points and, for each point, the face of the
// triangle that point completes (the first two take the first triangle's).
struct Strip {
    std::vector<int32_t> points;
    std::vector<int32_t> faces;
};

// Chains the triangles of the whole shell into strips: a strip grows while
// an unused triangle continues it with the winding a GL strip gives its
// next triangle, from whichever face it comes; each strip starts from
// whichever turn of its first triangle grows it longest. Triangles are
// found by their directed edges in a sorted table, and a strip tried and
// dropped is undone through its own list, so the chaining takes n log n.
void Chain(const std::vector<int32_t>& t, const std::vector<int32_t>& face_of, std::vector<Strip>& strips) {
    const size_t count = t.size() / 3;
    struct Edge {
        int32_t from, to;
        uint32_t triangle;
        int32_t turn;
    };
    std::vector<Edge> edges;
    edges.reserve(t.size());
    for (size_t k = 0; k < count; ++k)
        for (int32_t r = 0; r < 3; ++r)
            edges.push_back({t[3 * k + static_cast<size_t>(r)], t[3 * k + static_cast<size_t>((r + 1) % 3)],
                             static_cast<uint32_t>(k), r});
    auto order = [](const Edge& a, const Edge& b) {
        return a.from != b.from ? a.from < b.from : a.to != b.to ? a.to < b.to : a.triangle < b.triangle;
    };
    std::sort(edges.begin(), edges.end(), order);
    std::vector<bool> used(count, false);
    std::vector<uint32_t> tried(count, 0);
    uint32_t attempt = 0;
    auto grow = [&](Strip& strip, std::vector<uint32_t>& taken) {
        for (;;) {
            const int32_t x = strip.points[strip.points.size() - 2], y = strip.points.back();
            // The next triangle of a GL strip, (x, y, z), turns round every
            // second time: the face's winding wants (y, x, z) then.
            const bool odd = strip.points.size() % 2 == 1;
            const int32_t first = odd ? y : x, second = odd ? x : y;
            auto it = std::lower_bound(edges.begin(), edges.end(), Edge{first, second, 0, 0}, order);
            for (; it != edges.end() && it->from == first && it->to == second; ++it)
                if (!used[it->triangle] && tried[it->triangle] != attempt) break;
            if (it == edges.end() || it->from != first || it->to != second) return;
            const size_t k = it->triangle;
            strip.points.push_back(t[3 * k + static_cast<size_t>((it->turn + 2) % 3)]);
            strip.faces.push_back(face_of[k]);
            tried[k] = attempt;
            taken.push_back(static_cast<uint32_t>(k));
        }
    };
    for (size_t k = 0; k < count; ++k) {
        if (used[k]) continue;
        Strip best;
        std::vector<uint32_t> best_taken;
        for (int32_t r = 0; r < 3; ++r) {
            ++attempt;
            tried[k] = attempt;
            std::vector<uint32_t> taken = {static_cast<uint32_t>(k)};
            Strip strip;
            for (int32_t c = 0; c < 3; ++c) {
                strip.points.push_back(t[3 * k + static_cast<size_t>((r + c) % 3)]);
                strip.faces.push_back(face_of[k]);
            }
            grow(strip, taken);
            if (strip.points.size() > best.points.size()) best = std::move(strip), best_taken = std::move(taken);
        }
        for (uint32_t taken : best_taken) used[taken] = true;
        strips.push_back(std::move(best));
    }
}

void FillRGBA(const std::vector<HT_RGB32>& packed, std::vector<float>& rgba) {
    rgba.clear();
    for (const HT_RGB32& c : packed) rgba.insert(rgba.end(), {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
}

}  // namespace

int32_t HT_Shell_Data::face_count() const {
    int32_t faces = 0;
    for (size_t i = 0; i < face_list.size();) {
        const int32_t n = face_list[i];
        if (n == 0) break;
        i += static_cast<size_t>(n < 0 ? -static_cast<int64_t>(n) : n) + 1;
        if (i > face_list.size()) break;
        if (n > 0) ++faces;
    }
    return faces;
}

void HT_Shell_Data::set_natural_connectivity() {
    if (!corner_points.empty()) return;
    strip_lengths.clear();
    // The faces with their holes; a face with a point out of range is
    // left out (its number kept, so that face colours and normals stay in
    // step), as is a hole before any face.
    std::vector<Face> faces;
    std::vector<bool> valid;
    const int32_t points = point_count();
    for (size_t i = 0; i < face_list.size();) {
        const int32_t n = face_list[i];
        const int64_t length = n < 0 ? -static_cast<int64_t>(n) : n;
        if (n == 0 || static_cast<int64_t>(face_list.size() - i - 1) < length) break;
        std::vector<int32_t> loop(face_list.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                  face_list.begin() + static_cast<std::ptrdiff_t>(i + 1 + static_cast<size_t>(length)));
        i += static_cast<size_t>(length) + 1;
        const bool in_range = std::all_of(loop.begin(), loop.end(), [&](int32_t p) { return p >= 0 && p < points; });
        if (n > 0) {
            faces.push_back({loop, {}});
            valid.push_back(in_range && length >= 3);
        } else if (!faces.empty() && in_range && length >= 3) {
            faces.back().holes.push_back(loop);
        }
    }
    // Every face's triangles, with the face each comes from, chained at the
    // end across the faces that share edges.
    std::vector<int32_t> triangles, face_of;
    std::vector<Point2> p(static_cast<size_t>(point_count()));
    for (size_t f = 0; f < faces.size(); ++f) {
        if (!valid[f]) continue;
        // In the plane the outline as given runs counter-clockwise, and so
        // do the triangles cut from it; the holes run the other way.
        Plane(*this, faces[f], p);
        if (Area(faces[f].outline, p) < 0) std::reverse(faces[f].outline.begin(), faces[f].outline.end());
        for (std::vector<int32_t>& hole : faces[f].holes)
            if (Area(hole, p) > 0) std::reverse(hole.begin(), hole.end());
        const size_t before = triangles.size();
        ClipEars(Bridge(faces[f], p), p, triangles);
        face_of.insert(face_of.end(), (triangles.size() - before) / 3, static_cast<int32_t>(f));
    }
    std::vector<Strip> strips;
    Chain(triangles, face_of, strips);
    for (const Strip& strip : strips) {
        strip_lengths.push_back(static_cast<int32_t>(strip.points.size()));
        for (size_t c = 0; c < strip.points.size(); ++c) {
            for (std::vector<int32_t>* list :
                 {&corner_points, &corner_vertex_colors, &corner_vertex_normals, &corner_parameters})
                list->push_back(strip.points[c]);
            corner_face_colors.push_back(strip.faces[c]);
            corner_face_normals.push_back(strip.faces[c]);
        }
    }
}

void HT_Shell_Data::validate_vertex_rgba() {
    if (vertex_rgba.empty() && static_cast<int32_t>(vertex_colors.size()) >= point_count())
        FillRGBA(vertex_colors, vertex_rgba);
}

void HT_Shell_Data::validate_face_rgba() {
    if (face_rgba.empty() && !face_colors.empty() && static_cast<int32_t>(face_colors.size()) >= face_count())
        FillRGBA(face_colors, face_rgba);
}
