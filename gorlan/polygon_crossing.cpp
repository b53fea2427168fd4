// The crossing test over a grid: every edge is entered in the square cells
// it passes through, the cells the size of the mean edge, so that the
// entries number a few per edge however long some edges are; only edges
// that share a cell are compared, with the same segment test, in both
// orders, as the pairwise test. Each edge is widened by a little more than
// the rounding of that test, so that no pair it could call meeting is left
// out. A small outline, or one whose edges crowd into few cells, is
// compared pair by pair when that is less work.
#include "polygon_crossing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "oc_heap.h"

namespace {

bool SharesId(const TriNodePoint& a, const TriNodePoint& b, const TriNodePoint& c, const TriNodePoint& d)
{
    return c.id == a.id || c.id == b.id || d.id == a.id || d.id == b.id;
}

// Whether edges i and j meet by the pairwise rule, asked both ways.
bool EdgesMeet(int n, const TriNodePoint* nodes, int i, int j)
{
    const TriNodePoint& a = nodes[i];
    const TriNodePoint& b = nodes[i + 1 < n ? i + 1 : 0];
    const TriNodePoint& c = nodes[j];
    const TriNodePoint& d = nodes[j + 1 < n ? j + 1 : 0];
    if (SharesId(a, b, c, d))
        return false;
    OCPoint2D pa(a.x, a.y), pb(b.x, b.y), pc(c.x, c.y), pd(d.x, d.y);
    return Triangulation::SegmentIntersect(pa, pb, pc, pd) || Triangulation::SegmentIntersect(pc, pd, pa, pb);
}

CrossingAnswer EveryPair(int n, const TriNodePoint* nodes, TriangulationBudget* budget)
{
    if (!budget->Spend(int64_t(n) * (n - 1)))
        return CrossingAnswer::OverBudget;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (EdgesMeet(n, nodes, i, j))
                return CrossingAnswer::Crossed;
    return CrossingAnswer::None;
}

struct CellEntry {
    int64_t cell;
    int32_t edge;
};

// The cells of a grid of square cells laid from (minX, minY).
struct Grid {
    double minX = 0, minY = 0, size = 1, widen = 0;
    int64_t columns = 1, rows = 1;

    int64_t Column(double x) const { return Clamp((x - minX) / size, columns); }
    int64_t Row(double y) const { return Clamp((y - minY) / size, rows); }
    static int64_t Clamp(double v, int64_t count)
    {
        if (!(v > 0))
            return 0;
        return v >= double(count - 1) ? count - 1 : int64_t(v);
    }

    // Calls enter(cell) for every cell that the edge a-b, widened, passes
    // through: column by column, the rows its stretch in that column spans.
    template <typename Enter>
    void Cover(const TriNodePoint& a, const TriNodePoint& b, Enter enter) const
    {
        const double loX = std::fmin(a.x, b.x) - widen, hiX = std::fmax(a.x, b.x) + widen;
        const double loY = std::fmin(a.y, b.y) - widen, hiY = std::fmax(a.y, b.y) + widen;
        const double dx = b.x - a.x, dy = b.y - a.y;
        const int64_t first = Column(loX), last = Column(hiX);
        for (int64_t column = first; column <= last; ++column) {
            double y0 = loY, y1 = hiY;
            if (dx != 0 && first != last) {
                const double x0 = std::fmax(loX, minX + double(column) * size);
                const double x1 = std::fmin(hiX, minX + double(column + 1) * size);
                const double ya = a.y + (x0 - a.x) / dx * dy, yb = a.y + (x1 - a.x) / dx * dy;
                // fmin and fmax pass over a not-a-number from a nearly
                // vertical edge, leaving the whole height.
                y0 = std::fmax(loY, std::fmin(ya, yb) - widen);
                y1 = std::fmin(hiY, std::fmax(ya, yb) + widen);
            }
            for (int64_t row = Row(y0), end = Row(y1); row <= end; ++row)
                enter(row * columns + column);
        }
    }
};

// Lays the grid over the nodes: cells the size of the mean edge (a single
// cell when the edges have no length), widened by the rounding.
Grid LayGrid(int n, const TriNodePoint* nodes)
{
    double minX = nodes[0].x, maxX = minX, minY = nodes[0].y, maxY = minY, length = 0;
    for (int i = 0; i < n; ++i) {
        const TriNodePoint& a = nodes[i];
        const TriNodePoint& b = nodes[i + 1 < n ? i + 1 : 0];
        minX = std::fmin(minX, a.x), maxX = std::fmax(maxX, a.x);
        minY = std::fmin(minY, a.y), maxY = std::fmax(maxY, a.y);
        length += std::hypot(b.x - a.x, b.y - a.y);
    }
    Grid grid;
    const double width = maxX - minX, height = maxY - minY, extent = std::fmax(width, height);
    const double magnitude =
        std::fmax(std::fmax(std::fabs(minX), std::fabs(maxX)), std::fmax(std::fabs(minY), std::fabs(maxY)));
    grid.widen = 1e-9 * extent + 1e-14 * magnitude;
    grid.minX = minX - grid.widen;
    grid.minY = minY - grid.widen;
    // A closed outline spans at most half its length, so at most n / 2
    // cells of the mean edge across, unless the widening is large against
    // the edges (coordinates far from the origin): then one cell.
    const double size = length / n;
    const double columns = (width + 2 * grid.widen) / size + 1, rows = (height + 2 * grid.widen) / size + 1;
    if (size > 0 && columns < 1e9 && rows < 1e9) {
        grid.size = size;
        grid.columns = int64_t(columns);
        grid.rows = int64_t(rows);
    } else {
        grid.size = std::isfinite(extent) && extent > 0 ? 2 * extent : 1;
    }
    return grid;
}

}  // namespace

CrossingAnswer FindCrossing(int n, const TriNodePoint* nodes, TriangulationBudget* budget)
{
    constexpr int SmallOutline = 64;
    if (n < 4)
        return CrossingAnswer::None;
    if (n <= SmallOutline)
        return EveryPair(n, nodes, budget);

    const Grid grid = LayGrid(n, nodes);
    // The entries, counted before they are stored: a step each.
    int64_t entries = 0;
    for (int i = 0; i < n; ++i) {
        grid.Cover(nodes[i], nodes[i + 1 < n ? i + 1 : 0], [&](int64_t) { ++entries; });
        if (!budget->Allows(entries))
            return CrossingAnswer::OverBudget;
    }
    budget->Spend(entries);
    auto* cells = static_cast<CellEntry*>(OCHeap::MallocArray(size_t(entries), sizeof(CellEntry)));
    if (cells == nullptr)
        return CrossingAnswer::NoMemory;
    int64_t at = 0;
    for (int i = 0; i < n; ++i)
        grid.Cover(nodes[i], nodes[i + 1 < n ? i + 1 : 0], [&](int64_t cell) { cells[at++] = {cell, i}; });
    std::sort(cells, cells + entries, [](const CellEntry& p, const CellEntry& q) {
        return p.cell != q.cell ? p.cell < q.cell : p.edge < q.edge;
    });

    // The pairs to compare, counted first: when they would cost more than
    // comparing every pair, that is done instead.
    int64_t pairs = 0;
    for (int64_t start = 0, end = 0; start < entries; start = end) {
        while (end < entries && cells[end].cell == cells[start].cell)
            ++end;
        pairs += (end - start) * (end - start - 1) / 2;
    }
    if (pairs >= int64_t(n) * (n - 1) / 2) {
        std::free(cells);
        return EveryPair(n, nodes, budget);
    }
    if (!budget->Spend(2 * pairs)) {
        std::free(cells);
        return CrossingAnswer::OverBudget;
    }
    CrossingAnswer answer = CrossingAnswer::None;
    for (int64_t start = 0, end = 0; start < entries && answer == CrossingAnswer::None; start = end) {
        while (end < entries && cells[end].cell == cells[start].cell)
            ++end;
        for (int64_t i = start; i < end && answer == CrossingAnswer::None; ++i)
            for (int64_t j = i + 1; j < end; ++j)
                if (EdgesMeet(n, nodes, cells[i].edge, cells[j].edge)) {
                    answer = CrossingAnswer::Crossed;
                    break;
                }
    }
    std::free(cells);
    return answer;
}
