// The mesh records of a layer: vertices, edges and triangles.
//
// These records travel unchanged between the plug-in, the filters' host and
// the scene file, so their layout is the same in every build: fixed-width
// fields, no pointers.
#pragma once

#include <cstddef>
#include <cstdint>

// Bits of MeshVertex::flags.
constexpr uint8_t VertexHidden = 0x02;  // cut away by the section plane
constexpr uint8_t VertexPoint = 0x04;   // a vertex drawn as a stand-alone point

// Bit of MeshTriangle::flags given by the adders' flag argument.
constexpr uint8_t TriangleFlag = 0x08;

// Triangle corner slots hold the vertex index in bits 0..29; bit 30 hides
// the edge from that corner to the next one (outline styles).
constexpr uint32_t CornerIndexMask = 0x3FFFFFFF;
constexpr uint32_t CornerEdgeHidden = 0x40000000;

struct MeshVertex {
    float x, y, z;              // current model position
    float screenX, screenY;     // projected pixel position
    float viewX, viewY, depth;  // camera space; depth below 0 is behind the eye
    float origX, origY, origZ;  // captured position, start of model rotations
    uint8_t flags;
    uint8_t reserved[3];
};

struct MeshEdge {
    uint32_t vertexA, vertexB;  // indices in the same layer
    uint32_t colour;            // 0x00BBGGRR
    uint16_t lineStyle;         // 0xFFFF (-1) continuous
    uint16_t reserved14;
    uint32_t edgeValue;  // stored, not interpreted
    float width;         // line weight
    uint8_t mark;        // scratch bit of the edge encoder
    uint8_t reserved[3];
};

struct MeshTriangle {
    uint32_t corner0, corner1, corner2;  // see CornerIndexMask
    uint32_t colour;                     // 0x00BBGGRR
    uint32_t reserved16;
    float nx, ny, nz;      // unit face normal
    int16_t screenBox[4];  // xmin, xmax, ymin, ymax on screen
    uint8_t flags;
    uint8_t reserved[3];

    // Slot i (0, 1 or 2) as stored, edge bit included.
    uint32_t& Corner(int i) { return i == 0 ? corner0 : (i == 1 ? corner1 : corner2); }
    uint32_t Corner(int i) const { return i == 0 ? corner0 : (i == 1 ? corner1 : corner2); }
    // The vertex index of slot i.
    uint32_t VertexOf(int i) const { return Corner(i) & CornerIndexMask; }
};

// The model position of a vertex as a float[3], and back.
inline void GetPosition(const MeshVertex& v, float p[3]) {
    p[0] = v.x;
    p[1] = v.y;
    p[2] = v.z;
}

inline void SetPosition(MeshVertex& v, const float p[3]) {
    v.x = p[0];
    v.y = p[1];
    v.z = p[2];
}

static_assert(sizeof(MeshVertex) == 48);
static_assert(offsetof(MeshVertex, screenX) == 12 && offsetof(MeshVertex, viewX) == 20);
static_assert(offsetof(MeshVertex, origX) == 32 && offsetof(MeshVertex, flags) == 44);
static_assert(sizeof(MeshEdge) == 28);
static_assert(offsetof(MeshEdge, lineStyle) == 12 && offsetof(MeshEdge, edgeValue) == 16);
static_assert(offsetof(MeshEdge, width) == 20 && offsetof(MeshEdge, mark) == 24);
static_assert(sizeof(MeshTriangle) == 44);
static_assert(offsetof(MeshTriangle, colour) == 12 && offsetof(MeshTriangle, nx) == 20);
static_assert(offsetof(MeshTriangle, screenBox) == 32 && offsetof(MeshTriangle, flags) == 40);
