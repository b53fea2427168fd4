// Large outlines, the kind that come from real files: concave polygons of
// thousands of nodes and discs with holes joined by bridges are tiled
// exactly; the crossing test that runs through a grid on them refuses
// exactly the outlines that the pairwise test calls crossed; an outline
// that only quadratic work could settle is answered as over the budget.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "polygon_oracle.h"
#include "polygon_shapes.h"
#include "triangulation.h"

using namespace polygon_shapes;

namespace {

struct Cut {
    int status = -1;
    int* triangles = nullptr;
    int count = 0;
    ~Cut() { Triangulation().FreeTripleNodeIndex(triangles); }
};

void Triangulate(const Outline& outline, Cut& cut)
{
    std::vector<TriNodePoint> nodes = Nodes(outline);
    cut.status = Triangulation().Triangulate(int(nodes.size()), nodes.data(), &cut.triangles, &cut.count);
}

// The outline cut whole, its triangles covering it exactly once.
void ExpectTiled(const Outline& outline)
{
    Cut cut;
    Triangulate(outline, cut);
    EXPECT_EQ(cut.status, TriangulationDone);
    EXPECT_EQ(CheckTiling(outline.points, outline.ids, cut.triangles, cut.count), "");
}

Outline Reversed(Outline outline)
{
    std::reverse(outline.points.begin(), outline.points.end());
    std::reverse(outline.ids.begin(), outline.ids.end());
    return outline;
}

// Star-shaped about the origin: one node at a random radius in each of n
// equal sectors.
std::vector<Point> RandomStarShaped(std::mt19937& random, int n, double spread)
{
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Point> polygon;
    for (int i = 0; i < n; ++i) {
        double a = (i + 0.05 + 0.9 * unit(random)) * 2 * Pi / n;
        double r = 1 - spread * unit(random);
        polygon.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return polygon;
}

}  // namespace

TEST(TriangulateLarge, ConcavePolygonsAreTiledExactly)
{
    std::mt19937 random(65);
    const struct {
        const char* name;
        Outline outline;
    } cases[] = {
        {"comb of 1500 teeth", WithOwnIds(Comb(1500))},
        {"spiral band of 4000 nodes", WithOwnIds(Spiral(1999, 6 * Pi))},
        {"gear of 3000 teeth", WithOwnIds(Star(3000, 100, 99))},
        {"random star-shaped, 5000 nodes", WithOwnIds(RandomStarShaped(random, 5000, 0.8))},
        {"comb, clockwise", Reversed(WithOwnIds(Comb(700)))},
        {"spiral band, clockwise", Reversed(WithOwnIds(Spiral(999, 5 * Pi)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectTiled(c.outline);
    }
}

// The holes' bridges repeat their ends with the same ids; the outline
// touches itself there and nowhere else.
TEST(TriangulateLarge, DiscsWithHolesAreTiledExactly)
{
    const struct {
        const char* name;
        Outline outline;
    } cases[] = {
        {"one hole", DiscWithHoles(64, 1, 16)},
        {"three holes", DiscWithHoles(300, 3, 40)},
        {"forty holes of 100 nodes", DiscWithHoles(4000, 40, 100)},
        {"clockwise, four holes", Reversed(DiscWithHoles(200, 4, 30))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectTiled(c.outline);
    }
    // Small enough for the pairwise oracle, which sees no overlap either.
    Outline small = DiscWithHoles(24, 2, 6);
    Cut cut;
    Triangulate(small, cut);
    EXPECT_EQ(CheckTriangulation(small.points, cut.triangles, cut.count), "");
}

// Outlines of a few hundred nodes go through the grid: each is refused
// exactly when the pairwise test calls it crossed. The damage: two nodes
// swapped (mostly a crossing), a node moved onto another's place with an
// id of its own (touching, a crossing by the rule) or with the same id
// (not one), a node moved onto the middle of a far edge.
TEST(TriangulateLarge, GridCrossingTestAgreesWithThePairwiseOne)
{
    std::mt19937 random(4096);
    int refused = 0, cut = 0;
    for (int trial = 0; trial < 160; ++trial) {
        const int n = 65 + int(random() % 300);
        Outline outline = WithOwnIds(RandomStarShaped(random, n, 0.5));
        const int i = int(random() % n), j = (i + 2 + int(random() % (n - 3))) % n;
        switch (trial % 5) {
        case 0:
            break;
        case 1:
            std::swap(outline.points[i], outline.points[j]);
            break;
        case 2:
            outline.points[i] = outline.points[j];
            break;
        case 3:
            outline.points[i] = outline.points[j];
            outline.ids[i] = outline.ids[j];
            break;
        case 4: {
            const Point a = outline.points[j], b = outline.points[(j + 1) % n];
            outline.points[i] = {(a.x + b.x) / 2, (a.y + b.y) / 2};
            break;
        }
        }
        std::vector<TriNodePoint> nodes = Nodes(outline);
        const bool crossed = Triangulation().IsPolygonCrossed(n, nodes.data());
        Cut result;
        Triangulate(outline, result);
        SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << n << " nodes");
        EXPECT_EQ(result.status == TriangulationRefused, crossed);
        (crossed ? refused : cut) += 1;
    }
    // Both answers were reached often.
    EXPECT_GT(refused, 60);
    EXPECT_GT(cut, 25);
}

TEST(TriangulateLarge, DegenerateOutlines)
{
    // A coordinate that is not a finite number: nothing is cut.
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
        Outline square = WithOwnIds({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        square.points[2].y = bad;
        Cut cut;
        Triangulate(square, cut);
        EXPECT_EQ(cut.status, TriangulationRefused);
        EXPECT_EQ(cut.triangles, nullptr);
        EXPECT_EQ(cut.count, 0);
    }
    // A corner given twice with one id, and a spike out and back along an
    // edge: every node is used, the flat triangles add no area.
    const Outline cases[] = {
        {{{0, 0}, {2, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, {0, 1, 1, 2, 3, 4}},
        {{{0, 0}, {2, 0}, {3, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, {0, 1, 2, 1, 3, 4, 5}},
    };
    for (const Outline& outline : cases)
        ExpectTiled(outline);
    // Every node on one line: the closing edge lies over the others.
    std::vector<Point> line;
    for (int i = 0; i < 200; ++i)
        line.push_back({double(i), 2.0 * i});
    Cut flat;
    Triangulate(WithOwnIds(line), flat);
    EXPECT_EQ(flat.status, TriangulationRefused);
}

// A star of long thin spikes packs its edges so closely that neither a grid
// nor the pairwise test can settle its crossings within a budget of
// n log n steps: it is refused as over the budget before the work.
TEST(TriangulateLarge, AnOutlineBeyondTheBudgetIsNotCut)
{
    Outline star = WithOwnIds(Star(20000, 1, 0.4));
    Cut cut;
    Triangulate(star, cut);
    EXPECT_EQ(cut.status, TriangulationOverBudget);
    EXPECT_EQ(cut.triangles, nullptr);
    EXPECT_EQ(cut.count, 0);
    // The same spikes, fewer of them, are cut.
    Outline few = WithOwnIds(Star(400, 1, 0.4));
    Cut small;
    Triangulate(few, small);
    EXPECT_EQ(small.status, TriangulationDone);
    EXPECT_EQ(CheckTiling(few.points, few.ids, small.triangles, small.count), "");
}
