// Polygon triangulation at 1,000, 10,000 and 100,000 corners: how its time
// grows with the size, on concave outlines (comb, spiral band, a gear of
// short teeth), a disc with holes joined by bridges, a convex disc (the
// fan), and a star of long thin spikes, whose crossing test no grid can
// settle and which is refused by the budget past a few thousand corners.
//
// Beside it, where the build found GLU, the same polygons through GLU's
// tessellator (the holes given as contours of their own, without bridges):
// the reference figure, and the ratio of the two.
#include <cstdio>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "polygon_shapes.h"
#include "triangulation.h"

#ifdef HV_BENCH_GLU
#include <GL/glu.h>
#endif

using namespace polygon_shapes;

namespace {

struct Shape {
    std::string name;
    Outline outline;
    std::vector<std::vector<Point>> contours;  // the same region for GLU
};

// The shapes of about `corners` corners each.
std::vector<Shape> Shapes(int corners) {
    std::vector<Shape> shapes;
    auto simple = [&](const char* name, std::vector<Point> points) {
        shapes.push_back({name, WithOwnIds(points), {points}});
    };
    simple("comb", Comb(corners / 4));
    simple("spiral band", Spiral(corners / 2 - 1, 6 * Pi));
    simple("gear", Star(corners / 2, 100, 100 - 100 * 2 * Pi / corners));
    simple("convex disc", Regular(corners, 100));
    simple("long spikes", Star(corners / 2, 1, 0.4));

    const int holes = corners >= 10000 ? corners / 1000 : 1, holeNodes = corners / 2 / holes;
    Shape disc{"disc with holes", DiscWithHoles(corners / 2, holes, holeNodes), {Regular(corners / 2, 100)}};
    const double spacing = 120.0 / holes;
    for (int h = 0; h < holes; ++h) {
        std::vector<Point> hole = Regular(holeNodes, 0.3 * spacing);
        for (Point& p : hole) p.x += -60 + spacing * (h + 0.5);
        std::reverse(hole.begin(), hole.end());
        disc.contours.push_back(hole);
    }
    shapes.push_back(disc);
    return shapes;
}

const char* StatusName(int status) {
    return status == TriangulationDone ? "cut" : status == TriangulationOverBudget ? "over budget" : "refused";
}

#ifdef HV_BENCH_GLU
int gluTriangles = 0;
void CountVertex(void*) { ++gluTriangles; }
void IgnoreEdgeFlag(GLboolean) {}

// The region through GLU's tessellator, the triangles counted by their
// corners (an edge-flag callback keeps them as separate triangles).
int TessellateWithGlu(const Shape& shape) {
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<void (*)()>(CountVertex));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<void (*)()>(IgnoreEdgeFlag));
    gluTessNormal(tess, 0, 0, 1);
    gluTriangles = 0;
    std::vector<std::vector<GLdouble>> coords;
    gluTessBeginPolygon(tess, nullptr);
    for (const std::vector<Point>& contour : shape.contours) {
        gluTessBeginContour(tess);
        coords.emplace_back();
        std::vector<GLdouble>& c = coords.back();
        c.reserve(3 * contour.size());
        for (const Point& p : contour) c.insert(c.end(), {p.x, p.y, 0});
        for (size_t i = 0; i < contour.size(); ++i) gluTessVertex(tess, &c[3 * i], &c[3 * i]);
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    return gluTriangles / 3;
}
#endif

}  // namespace

int main() {
    std::printf("%-16s %8s %12s %10s %12s %12s\n", "shape", "corners", "status", "ms", "ns/corner", "growth x10");
    std::vector<double> previous, gluPrevious;
    for (int corners : {1000, 10000, 100000}) {
        std::vector<Shape> shapes = Shapes(corners);
        previous.resize(shapes.size(), 0);
        gluPrevious.resize(shapes.size(), 0);
        for (size_t s = 0; s < shapes.size(); ++s) {
            const Shape& shape = shapes[s];
            const int n = int(shape.outline.points.size());
            int status = 0, count = 0;
            const double seconds = BestSeconds(corners >= 100000 ? 2 : 5, [&] {
                std::vector<TriNodePoint> nodes = Nodes(shape.outline);
                int* triangles = nullptr;
                Triangulation cutter;
                status = cutter.Triangulate(n, nodes.data(), &triangles, &count);
                cutter.FreeTripleNodeIndex(triangles);
            });
            std::printf("%-16s %8d %12s %10.2f %12.0f", shape.name.c_str(), n, StatusName(status), seconds * 1e3,
                        seconds * 1e9 / n);
            if (previous[s] > 0) std::printf(" %12.1f", seconds / previous[s]);
            else std::printf(" %12s", "-");
            previous[s] = seconds;
            if (status == TriangulationDone && count != n - 2) std::printf("  (%d triangles, not %d)", count, n - 2);
#ifdef HV_BENCH_GLU
            // GLU grows much faster than linearly on some shapes: past a
            // twentieth of a second at one size it is not run at the next.
            if (gluPrevious[s] < 0.05) {
                int gluCount = 0;
                const double glu = BestSeconds(corners >= 100000 ? 2 : 5, [&] { gluCount = TessellateWithGlu(shape); });
                std::printf("   GLU %.2f ms (%d triangles), ratio %.2f", glu * 1e3, gluCount, seconds / glu);
                gluPrevious[s] = glu;
            } else {
                std::printf("   GLU not run");
                gluPrevious[s] = 1e30;
            }
#endif
            std::printf("\n");
        }
    }
    return 0;
}
