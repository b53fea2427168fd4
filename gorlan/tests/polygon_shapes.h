// Polygons built in code for the triangulation's tests and benchmark, at
// any size: regular, star, comb, spiral band, and a disc with holes joined
// to its rim by bridges. Each is simple and counter-clockwise.
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "triangulation.h"

namespace polygon_shapes {

constexpr double Pi = 3.14159265358979323846;

struct Point {
    double x, y;
};

// A polygon and the id of each of its nodes: equal ids mark the two visits
// of a bridge's end.
struct Outline {
    std::vector<Point> points;
    std::vector<int> ids;
};

inline Outline WithOwnIds(std::vector<Point> points)
{
    Outline outline{std::move(points), {}};
    for (size_t i = 0; i < outline.points.size(); ++i)
        outline.ids.push_back(int(i));
    return outline;
}

inline std::vector<TriNodePoint> Nodes(const Outline& outline)
{
    std::vector<TriNodePoint> nodes(outline.points.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i].id = outline.ids[i];
        nodes[i].x = outline.points[i].x;
        nodes[i].y = outline.points[i].y;
    }
    return nodes;
}

inline std::vector<Point> Regular(int n, double radius)
{
    std::vector<Point> polygon;
    for (int i = 0; i < n; ++i)
        polygon.push_back({radius * std::cos(2 * Pi * i / n), radius * std::sin(2 * Pi * i / n)});
    return polygon;
}

// 2 x points nodes, alternately at the outer and the inner radius.
inline std::vector<Point> Star(int points, double outer, double inner)
{
    std::vector<Point> polygon;
    for (int i = 0; i < 2 * points; ++i) {
        double r = i % 2 == 0 ? outer : inner;
        double a = Pi * i / points;
        polygon.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return polygon;
}

// Teeth 1 wide and 3 high pointing up from a bar; every gap between two
// teeth has two reflex corners. 4 x teeth nodes.
inline std::vector<Point> Comb(int teeth)
{
    std::vector<Point> polygon = {{0, 0}, {2.0 * teeth - 1, 0}};
    for (int t = teeth - 1; t >= 0; --t) {
        double x = 2.0 * t;
        polygon.push_back({x + 1, 3});
        polygon.push_back({x, 3});
        if (t > 0) {
            polygon.push_back({x, 1});
            polygon.push_back({x - 1, 1});
        }
    }
    return polygon;
}

// A band wound round the origin through `turn` radians: the outer edge
// out, the inner edge back. 2 x (steps + 1) nodes.
inline std::vector<Point> Spiral(int steps, double turn)
{
    std::vector<Point> polygon;
    for (int i = 0; i <= steps; ++i) {
        double a = turn * i / steps, r = 1 + 0.3 * a;
        polygon.push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (int i = steps; i >= 0; --i) {
        double a = turn * i / steps, r = 0.6 + 0.3 * a;
        polygon.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return polygon;
}

// A disc of radius 100 on `rim` nodes with `holes` round holes of
// `holeNodes` nodes each in a row across its middle. Each hole is joined
// to the rim node below it: the outline goes up the bridge, round the
// hole clockwise, back to the hole's first node and down to the rim node,
// both ends of the bridge visited twice with the same ids.
inline Outline DiscWithHoles(int rim, int holes, int holeNodes)
{
    const double radius = 100, spacing = 120.0 / holes, holeRadius = 0.3 * spacing;
    std::vector<int> joinAt(holes, 0);
    for (int h = 0; h < holes; ++h) {
        const double x = -60 + spacing * (h + 0.5);
        const double angle = 2 * Pi - std::acos(x / radius);  // on the lower half
        joinAt[size_t(h)] = int(std::lround(angle / (2 * Pi) * rim)) % rim;
    }
    Outline outline;
    int nextId = 0;
    auto add = [&](Point p, int id) {
        outline.points.push_back(p);
        outline.ids.push_back(id);
    };
    for (int i = 0; i < rim; ++i) {
        const double a = 2 * Pi * i / rim;
        const Point p{radius * std::cos(a), radius * std::sin(a)};
        const int rimId = nextId++;
        add(p, rimId);
        for (int h = 0; h < holes; ++h) {
            if (joinAt[size_t(h)] != i)
                continue;
            const double cx = -60 + spacing * (h + 0.5);
            const int firstId = nextId;
            for (int k = 0; k < holeNodes; ++k) {
                const double b = -Pi / 2 - 2 * Pi * k / holeNodes;
                add({cx + holeRadius * std::cos(b), holeRadius * std::sin(b)}, nextId++);
            }
            add(outline.points[outline.points.size() - size_t(holeNodes)], firstId);
            add(p, rimId);
        }
    }
    return outline;
}

}  // namespace polygon_shapes
