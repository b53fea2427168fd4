// What a drawing hands GL, read back through feedback mode: each triangle
// drawn, with the window position, colour and texture coordinates of its
// vertices, under an identity projection (a point's x and y from -1 to 1
// land on the 64 x 64 window).
#pragma once

#include <functional>
#include <vector>

struct FedVertex {
    float x, y;
    float rgba[4];
    float st[2];
};
using FedTriangle = std::vector<FedVertex>;

// Smooth shading, no lighting, no culling, then set_up() (which may change
// that); the caller's GL state put back.
std::vector<FedTriangle> FeedbackTriangles(
    const std::function<void()>& draw, const std::function<void()>& set_up = [] {});

// Twice the signed window area: positive when drawn counter-clockwise,
// the side that faces the viewer.
float Winding(const FedTriangle& t);
