// Seeded random polygons: simple ones must triangulate correctly; any
// input, however broken, must end with indices in range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "polygon_oracle.h"
#include "triangulation.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Output {
    int* triangles = nullptr;
    int count = 0;
    ~Output() { Triangulation().FreeTripleNodeIndex(triangles); }
};

// Star-shaped about the origin, hence simple: one node at a random radius
// in each of n equal sectors, so that no two neighbours are more than pi
// apart as seen from the origin.
std::vector<Pt> RandomStarShaped(std::mt19937& random, int n)
{
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Pt> polygon;
    for (int i = 0; i < n; ++i) {
        double a = (i + 0.05 + 0.9 * unit(random)) * 2 * kPi / n;
        double r = 0.2 + 0.8 * unit(random);
        polygon.push_back({r * std::cos(a), r * std::sin(a)});
    }
    if (random() % 2 == 0)
        std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

double Orient(Pt a, Pt b, Pt c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool ProperlyCross(Pt a, Pt b, Pt c, Pt d)
{
    return Orient(a, b, c) * Orient(a, b, d) < 0 && Orient(c, d, a) * Orient(c, d, b) < 0;
}

// A general simple polygon: random points in random order, untangled by
// reversing the stretch between two crossing edges until none cross (each
// reversal shortens the outline, so this ends).
std::vector<Pt> RandomUntangled(std::mt19937& random, int n)
{
    std::uniform_real_distribution<double> coordinate(0, 100);
    std::vector<Pt> polygon(n);
    for (Pt& p : polygon)
        p = {coordinate(random), coordinate(random)};
    for (bool crossed = true; crossed;) {
        crossed = false;
        for (int i = 0; i < n && !crossed; ++i)
            for (int j = i + 2; j < n && !crossed; ++j) {
                if (i == 0 && j == n - 1)
                    continue;
                if (ProperlyCross(polygon[i], polygon[i + 1], polygon[j], polygon[(j + 1) % n])) {
                    std::reverse(polygon.begin() + i + 1, polygon.begin() + j + 1);
                    crossed = true;
                }
            }
    }
    return polygon;
}

}  // namespace

TEST(TriangulePolygoneRandom, SimplePolygonsAreAlwaysTriangulatedCorrectly)
{
    std::mt19937 random(1806);
    for (int trial = 0; trial < 400; ++trial) {
        const int n = 3 + static_cast<int>(random() % 40);
        std::vector<Pt> polygon = trial % 2 == 0 ? RandomStarShaped(random, n) : RandomUntangled(random, n);
        std::vector<TriNodePoint> nodes = MakeNodes(polygon);
        Output out;
        Triangulation().TriangulePolygone(static_cast<int>(nodes.size()), nodes.data(), &out.triangles, &out.count);
        std::string problem = CheckTriangulation(polygon, out.triangles, out.count);
        ASSERT_EQ(problem, "") << "trial " << trial << ", " << polygon.size() << " nodes";
    }
}

TEST(TriangulePolygoneRandom, AnyInputEndsWithIndicesInRange)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-10, 10);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int trial = 0; trial < 1200; ++trial) {
        const int n = static_cast<int>(random() % 25);
        std::vector<TriNodePoint> nodes(n);
        for (int i = 0; i < n; ++i) {
            nodes[i].id = i;
            nodes[i].x = coordinate(random);
            nodes[i].y = coordinate(random);
        }
        switch (trial % 6) {
        case 0:  // random points: mostly a crossing outline
            break;
        case 1:  // every id 0: the crossing tests skip every edge
            for (TriNodePoint& node : nodes)
                node.id = 0;
            break;
        case 2:  // random ids, some shared, and some nodes already cut
            for (TriNodePoint& node : nodes) {
                node.id = static_cast<int>(random() % 4);
                node.active = random() % 3 != 0;
            }
            break;
        case 3:  // all on one line
            for (int i = 0; i < n; ++i)
                nodes[i].y = 2 * nodes[i].x + 1;
            break;
        case 4:  // a few positions repeated, every id distinct
            for (TriNodePoint& node : nodes) {
                node.x = static_cast<double>(random() % 3);
                node.y = static_cast<double>(random() % 3);
            }
            break;
        case 5:  // not-a-number and infinite coordinates
            for (TriNodePoint& node : nodes) {
                if (random() % 4 == 0)
                    node.x = nan;
                if (random() % 5 == 0)
                    node.y = INFINITY;
            }
            for (TriNodePoint& node : nodes)
                node.id = 0;
            break;
        }
        Output out;
        Triangulation().TriangulePolygone(n, nodes.data(), &out.triangles, &out.count);
        ASSERT_EQ(CheckIndices(n, out.triangles, out.count), "") << "trial " << trial;
    }
}
