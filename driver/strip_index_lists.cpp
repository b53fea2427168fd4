/*
 * Turns encoded strip connectivity, or a shell's consecutive corners, into flat index lists with
 * the start of each strip. ParseStrips first decodes and checks the whole list into the scratch
 * vectors, so that the output is filled only from valid indices. When normals are given and the
 * strips need not stay whole, RunBuilder then cuts each triangle strip into runs whose triangles
 * face along their normals, judged by TriangleFacing. Otherwise the strips are copied in their
 * order, with face entries beside the vertices in the facet form.
 */
#include "strip_index_lists.h"

#include <cmath>

namespace {

// Facings between -0.001 and 0.001 count as neither front nor back, and RunBuilder drops such
// triangles.
constexpr float kTolerance = 0.001f;

struct Strip {
    int32_t first;  // offset of its vertices in the scratch lists
    int32_t count;
};

// Splits the list into strips of vertices and their face entries; false
// when an index is out of range or the list breaks off inside a strip.
bool ParseStrips(const StripSource& source, int32_t leading, StripScratch& scratch, std::vector<Strip>& strips) {
    // After the leading vertices come pairs of vertex and face. A complemented vertex ends its
    // strip, and a complemented face beside it ends the list. With two leading vertices, 0 1 2 5
    // ~3 ~6 decodes to vertices 0 1 2 3 and faces 0 0 5 6.
    const std::vector<int32_t>& c = *source.connectivity;
    const size_t n = c.size();
    size_t pos = 0;
    auto valid = [&](int32_t v) { return v >= 0 && v < source.point_count; };
    while (pos < n) {
        Strip strip = {static_cast<int32_t>(scratch.vertices.size()), 0};
        for (int32_t i = 0; i < leading; ++i, ++pos) {
            if (pos >= n || !valid(c[pos])) return false;
            scratch.vertices.push_back(c[pos]);
            // Leading vertices complete no face; the 0 keeps `faces` the same length as
            // `vertices`.
            scratch.faces.push_back(0);
        }
        bool end_of_list = false;
        for (;;) {
            if (pos + 1 >= n) return false;
            const int32_t v = c[pos], f = c[pos + 1];
            pos += 2;
            const bool last = v < 0;
            if (!valid(last ? ~v : v)) return false;
            scratch.vertices.push_back(last ? ~v : v);
            scratch.faces.push_back(f < 0 ? ~f : f);
            if (last) {
                // The face's sign matters only beside a strip's last vertex; elsewhere a
                // complemented face is simply decoded.
                end_of_list = f < 0;
                break;
            }
        }
        strip.count = static_cast<int32_t>(scratch.vertices.size()) - strip.first;
        strips.push_back(strip);
        if (end_of_list) break;
    }
    return !strips.empty();
}

void Point(const StripSource& s, int32_t i, double out[3]) {
    for (int32_t k = 0; k < 3; ++k) out[k] = s.double_points ? s.double_points[i * 3 + k] : (&s.points[i].x)[k];
}

// The rebuilt runs of one triangle strip, appended to the output.
class RunBuilder {
public:
    RunBuilder(const StripSource& source, StripIndexLists& out) : source_(source), out_(out) {}

    // Walks the strip and keeps one run open while the triangles face along their normals. A
    // triangle facing the other way gets a run of its own with its winding turned, and one that
    // faces neither way is dropped. Fewer than three vertices give no output.
    void Strip(const int32_t* v, int32_t count) {
        const int32_t triangles = count - 2;
        if (triangles < 1) return;
        if (triangles == 1) {
            const float s = TriangleFacing(source_, v[0], v[1], v[2]);
            if (s > kTolerance) OwnRun(v[0], v[1], v[2]);
            if (s < -kTolerance) OwnRun(v[1], v[0], v[2]);
            return;
        }
        bool open = false, odd = false;
        const float first = TriangleFacing(source_, v[0], v[1], v[2]);
        if (first > kTolerance) {
            Open(v[0], v[1], v[2]);
            open = true;
        } else if (first < -kTolerance) {
            OwnRun(v[1], v[0], v[2]);
        }
        // `odd` tells whether the next triangle would fall on an odd position of the open run. It
        // is false whenever no run is open.
        odd = open;
        for (int32_t t = 1; t < triangles; ++t) {
            const int32_t a = v[t], b = v[t + 1], c = v[t + 2];
            const bool p = odd;
            float s = TriangleFacing(source_, a, b, c);
            // GL reverses the winding at odd positions of a strip, so the sign is turned to tell
            // how the triangle would face inside the run. For 0 1 2 3 with both triangles facing
            // well, 1 2 3 measures negative, turns positive and adds only vertex 3.
            if (p) s = -s;
            odd = !odd;
            if (s < -kTolerance) {
                // The open run is closed first, since OwnRun overwrites run_start_.
                if (open) Close();
                // At an odd position the sign was turned, so a negative value means that a b c
                // already faces along the normal. At an even position the first two vertices must
                // be swapped.
                if (p) {
                    OwnRun(a, b, c);
                } else {
                    OwnRun(b, a, c);
                }
                odd = false;
                open = false;
            } else if (s > kTolerance && !open) {
                // A new run begins at an even position, so its first triangle goes in unswapped
                // and the next is odd.
                Open(a, b, c);
                open = true;
                odd = true;
            } else if (s > kTolerance) {
                out_.indices.push_back(static_cast<uint32_t>(c));
            } else {
                if (open) Close();
                open = false;
                odd = false;
            }
        }
        if (open) Close();
    }

private:
    void Open(int32_t a, int32_t b, int32_t c) {
        run_start_ = static_cast<int32_t>(out_.indices.size());
        Append(a, b, c);
    }
    // A run's start is recorded only on closing. As one run is open at a time, the starts still
    // come out in ascending order.
    void Close() { out_.strip_starts.push_back(run_start_); }
    void OwnRun(int32_t a, int32_t b, int32_t c) {
        Open(a, b, c);
        Close();
    }
    void Append(int32_t a, int32_t b, int32_t c) {
        for (int32_t i : {a, b, c}) out_.indices.push_back(static_cast<uint32_t>(i));
    }

    const StripSource& source_;
    StripIndexLists& out_;
    int32_t run_start_ = 0;
};

}  // namespace

// Gives the cosine between the triangle's unit normal and the normal at its middle vertex b. For
// (0,0,0), (1,0,0), (0,1,0) the cross product points along +z, so a normal of (0,0,1) at b gives
// 1; the opposite winding gives -1. The source must have normals, and the indices must be in
// range.
float TriangleFacing(const StripSource& s, int32_t a, int32_t b, int32_t c) {
    double pa[3], pb[3], pc[3];
    Point(s, a, pa);
    Point(s, b, pb);
    Point(s, c, pc);
    const double u[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    const double w[3] = {pc[0] - pb[0], pc[1] - pb[1], pc[2] - pb[2]};
    HT_Vector n = {static_cast<float>(u[1] * w[2] - u[2] * w[1]), static_cast<float>(u[2] * w[0] - u[0] * w[2]),
                   static_cast<float>(u[0] * w[1] - u[1] * w[0])};
    n.normalize();
    const HT_Vector& nb = s.normals[b];
    return n.x * nb.x + n.y * nb.y + n.z * nb.z;
}

bool BuildStripIndexLists(const StripSource& source, int32_t kind, bool facet, StripScratch& scratch,
                          StripIndexLists& out) {
    // Cleared before any test, so a failed call leaves none of the earlier lists behind.
    out = StripIndexLists();
    scratch.vertices.clear();
    scratch.faces.clear();
    scratch.starts.clear();
    if (!source.connectivity || (!source.points && !source.double_points)) return false;
    const std::vector<int32_t>& c = *source.connectivity;

    if (kind == kPointRun) {
        for (int32_t entry : c) {
            // The last entry is complemented: 4 7 ~2 gives the points 4 7 2. An index out of
            // range, or a list without such an entry, fails with no indices.
            const int32_t v = entry < 0 ? ~entry : entry;
            if (v >= source.point_count) break;
            out.indices.push_back(static_cast<uint32_t>(v));
            if (entry < 0) {
                out.kind = kPointRun;
                return true;
            }
        }
        out.indices.clear();
        return false;
    }
    if (kind != kLinestripLists && kind != kTristripLists) return false;

    std::vector<Strip> strips;
    // A segment is complete at its second vertex and a triangle at its third, so one or two
    // vertices come before the first face entry.
    if (!ParseStrips(source, kind == kLinestripLists ? 1 : 2, scratch, strips)) {
        scratch.vertices.clear();
        scratch.faces.clear();
        return false;
    }
    out.kind = kind;
    // Cutting strips into runs would break the match between vertices and face entries, so the
    // facet form never takes this path. The result is true even if every triangle was dropped and
    // the lists are empty.
    if (kind == kTristripLists && !facet && source.normals) {
        RunBuilder builder(source, out);
        for (const Strip& s : strips) builder.Strip(scratch.vertices.data() + s.first, s.count);
        return true;
    }
    for (const Strip& s : strips) {
        out.strip_starts.push_back(static_cast<int32_t>(out.indices.size()));
        for (int32_t i = 0; i < s.count; ++i) {
            out.indices.push_back(static_cast<uint32_t>(scratch.vertices[static_cast<size_t>(s.first + i)]));
            if (facet) out.face_indices.push_back(scratch.faces[static_cast<size_t>(s.first + i)]);
        }
    }
    return true;
}

bool BuildShellStripLists(const ShellCorners& shell, bool as_they_stand, StripScratch& scratch, StripIndexLists& out) {
    out = StripIndexLists();
    if (!shell.strip_lengths || !shell.positions) return false;
    StripSource source;
    source.points = shell.positions;
    source.point_count = shell.corner_count;
    source.normals = shell.normals;
    // Without normals there is nothing to orient by, so the strips are then copied whole.
    const bool orienting = !as_they_stand && shell.normals;
    RunBuilder builder(source, out);
    int32_t first = 0;
    for (int32_t length : *shell.strip_lengths) {
        // Comparing with the corners that remain avoids the overflow that adding the length to
        // `first` could cause. One bad length discards the strips already built.
        if (length < 0 || length > shell.corner_count - first) {
            out = StripIndexLists();
            return false;
        }
        scratch.vertices.resize(static_cast<size_t>(length));
        // Strips use consecutive corners: lengths 4 and 3 give corners 0 to 3, then 4 to 6.
        for (int32_t i = 0; i < length; ++i) scratch.vertices[static_cast<size_t>(i)] = first + i;
        if (orienting) {
            builder.Strip(scratch.vertices.data(), length);
        } else if (length >= 3) {
            out.strip_starts.push_back(static_cast<int32_t>(out.indices.size()));
            for (int32_t corner : scratch.vertices) out.indices.push_back(static_cast<uint32_t>(corner));
        }
        // Strips too short for a triangle still use up their corners, or the later ones would
        // start at the wrong place.
        first += length;
    }
    out.kind = kTristripLists;
    return true;
}
