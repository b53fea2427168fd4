// Geometry coding of the scene file: bit streams, quantised and raw
// vertices, and the edge and triangle strip streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <vector>

#include "bit_stream.h"
#include "scene_file_geometry.h"

namespace {

// A small deterministic generator for test meshes.
struct Lcg {
    uint32_t state;
    uint32_t Next(uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    }
};

MeshVertex Vertex(float x, float y, float z) {
    MeshVertex v = {};
    v.x = v.origX = x;
    v.y = v.origY = y;
    v.z = v.origZ = z;
    return v;
}

MeshEdge Edge(uint32_t a, uint32_t b, uint32_t colour) {
    MeshEdge e = {};
    e.vertexA = a;
    e.vertexB = b;
    e.colour = colour;
    return e;
}

MeshTriangle Triangle(uint32_t a, uint32_t b, uint32_t c, uint32_t colour) {
    MeshTriangle t = {};
    t.corner0 = a;
    t.corner1 = b;
    t.corner2 = c;
    t.colour = colour;
    return t;
}

TEST(BitStream, LengthsAndBitOrder) {
    const std::pair<uint32_t, int> lengths[] = {{0, 0}, {1, 1}, {255, 8}, {256, 9}, {0xFFFFFFFFu, 32}};
    for (auto [x, bits] : lengths) EXPECT_EQ(BitLength(x), bits) << x;

    BitWriter writer(4);
    writer.WriteBits(5, 3);
    EXPECT_EQ(writer.bytes[0], 0xA0);
    EXPECT_EQ(writer.Length(), 1u);
    writer.WriteBits(0x1F, 5);
    EXPECT_EQ(writer.Length(), 2u);  // ending on a byte boundary counts one more byte

    BitReader reader(writer.bytes.data(), 1);
    uint32_t value;
    ASSERT_TRUE(reader.ReadBits(value, 3));
    EXPECT_EQ(value, 5u);
    ASSERT_TRUE(reader.ReadBits(value, 5));
    EXPECT_FALSE(reader.ReadBits(value, 1));  // past the stream's end
    EXPECT_TRUE(reader.failed);
}

TEST(VertexCoding, EightBitExample) {
    std::vector<MeshVertex> v = {Vertex(0, 0, 0), Vertex(5, 0, 0), Vertex(10, 0, 0)};
    float box[6];
    QuantisationBox(v.data(), 3, box);
    std::vector<uint8_t> bytes = EncodeVertices(v.data(), 3, 8, box);
    ASSERT_EQ(bytes.size(), 3u * 8 * 3 / 8 + 1);
    // x, y, z of each vertex in turn; y and z have no extent and code 0.
    // 5 lies at 127.5 steps: rounded to the nearest, 128.
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[3], 128);
    EXPECT_EQ(bytes[6], 255);
    std::vector<MeshVertex> out(3);
    ASSERT_TRUE(DecodeVertices(bytes.data(), uint32_t(bytes.size()), 8, box, out.data(), 3));
    EXPECT_EQ(out[0].x, 0.0f);
    EXPECT_NEAR(out[1].origX, 128.0f / 255.0f * 10.0f, 1e-5f);
    EXPECT_EQ(out[2].x, 10.0f);
}

TEST(VertexCoding, RoundTripWithinHalfAStepAtEachPrecision) {
    Lcg random{7};
    std::vector<MeshVertex> vertices;
    for (int i = 0; i < 500; ++i) {
        vertices.push_back(Vertex(float(random.Next(20001)) * 0.01f - 100.0f, float(random.Next(1000)) * 3.7f,
                                  float(random.Next(997)) * -0.001f));
    }
    vertices.push_back(Vertex(1.0f, 2.0f, FLT_MAX));  // out of bounds: no part of the box
    const uint32_t count = uint32_t(vertices.size());
    float box[6];
    QuantisationBox(vertices.data(), count, box);
    EXPECT_LT(box[5], 1.0f);

    for (uint32_t p : {8u, 12u, 16u, 31u}) {
        SCOPED_TRACE(p);
        std::vector<uint8_t> bytes = EncodeVertices(vertices.data(), count, p, box);
        std::vector<MeshVertex> out(count);
        ASSERT_TRUE(DecodeVertices(bytes.data(), uint32_t(bytes.size()), p, box, out.data(), count));
        for (int axis = 0; axis < 3; ++axis) {
            float extent = box[2 * axis + 1] - box[2 * axis];
            // Half a step of the precision (and the float rounding of the
            // decoded value), or float rounding where the steps are finer
            // than a float resolves.
            float step = std::max(extent / float((1u << std::min(p, 24u)) - 1) * 0.5f, extent * 1e-6f);
            for (uint32_t i = 0; i + 1 < count; ++i) {
                const float* in = &vertices[i].origX;
                const float* back = &out[i].origX;
                ASSERT_LE(std::fabs(back[axis] - in[axis]), step) << "vertex " << i << " axis " << axis;
                EXPECT_EQ((&out[i].x)[axis], back[axis]);  // current = captured
            }
        }
        // The out-of-bounds vertex is held to the box's top face.
        EXPECT_EQ(out[count - 1].z, box[5]);
    }

    std::vector<uint8_t> raw = EncodeRawVertices(vertices.data(), count);
    std::vector<MeshVertex> out(count);
    ASSERT_TRUE(DecodeRawVertices(raw.data(), uint32_t(raw.size()), out.data(), count));
    EXPECT_EQ(out[3].origY, vertices[3].origY);
    EXPECT_EQ(out[count - 1].z, FLT_MAX);
    EXPECT_FALSE(DecodeRawVertices(raw.data(), uint32_t(raw.size()) - 1, out.data(), count));
}

// A scene loaded and saved again at the same precision, generation after
// generation, writes the same box and the same codes: decoded values lie
// at the centres of their steps and code to the same steps again.
TEST(VertexCoding, ResavingDecodedVerticesKeepsTheirCodes) {
    Lcg random{11};
    std::vector<MeshVertex> vertices;
    for (int i = 0; i < 400; ++i) {
        vertices.push_back(Vertex(float(random.Next(100000)) * 0.0137f - 512.0f,
                                  float(random.Next(65536)) * 0.25f + 1.0e5f, float(random.Next(3)) * 0.1f));
    }
    const uint32_t count = uint32_t(vertices.size());
    for (uint32_t p : {8u, 12u, 16u}) {
        SCOPED_TRACE(p);
        float box[6];
        QuantisationBox(vertices.data(), count, box);
        std::vector<uint8_t> first = EncodeVertices(vertices.data(), count, p, box);
        std::vector<MeshVertex> generation(count);
        ASSERT_TRUE(DecodeVertices(first.data(), uint32_t(first.size()), p, box, generation.data(), count));
        for (int g = 0; g < 8; ++g) {
            float again[6];
            QuantisationBox(generation.data(), count, again);
            for (int k = 0; k < 6; ++k) ASSERT_EQ(again[k], box[k]) << "generation " << g;
            std::vector<uint8_t> bytes = EncodeVertices(generation.data(), count, p, again);
            ASSERT_EQ(bytes, first) << "generation " << g;
            ASSERT_TRUE(DecodeVertices(bytes.data(), uint32_t(bytes.size()), p, again, generation.data(), count));
        }
    }
}

TEST(VertexCoding, DecoderRefusesShortStreamsAndOddPrecisions) {
    std::vector<MeshVertex> v = {Vertex(0, 0, 0), Vertex(1, 2, 3)};
    float box[6];
    QuantisationBox(v.data(), 2, box);
    std::vector<uint8_t> bytes = EncodeVertices(v.data(), 2, 12, box);
    std::vector<MeshVertex> out(2);
    EXPECT_FALSE(DecodeVertices(bytes.data(), 8, 12, box, out.data(), 2));  // 72 bits needed
    EXPECT_FALSE(DecodeVertices(bytes.data(), uint32_t(bytes.size()), 0, box, out.data(), 2));
    EXPECT_FALSE(DecodeVertices(bytes.data(), uint32_t(bytes.size()), 40, box, out.data(), 2));
}

// Edges as a sorted list of (lower end, higher end, colour).
std::vector<std::array<uint32_t, 3>> EdgeSet(const std::vector<MeshEdge>& edges) {
    std::vector<std::array<uint32_t, 3>> set;
    for (const MeshEdge& e : edges) {
        set.push_back({std::min(e.vertexA, e.vertexB), std::max(e.vertexA, e.vertexB), e.colour & 0xFFFFFF});
    }
    std::sort(set.begin(), set.end());
    return set;
}

std::vector<MeshEdge> EdgeRoundTrip(const std::vector<MeshEdge>& edges, uint32_t vertexCount) {
    std::vector<uint8_t> stream = EncodeEdges(edges.data(), uint32_t(edges.size()), vertexCount);
    std::vector<MeshEdge> out(edges.size());
    EXPECT_TRUE(DecodeEdges(stream.data(), uint32_t(stream.size()), out.data(), uint32_t(out.size()), vertexCount));
    return out;
}

TEST(EdgeCoding, ChainCodesAsStartAndContinuations) {
    std::vector<MeshEdge> chain = {Edge(0, 1, 7), Edge(1, 2, 7), Edge(2, 3, 7)};
    std::vector<uint8_t> stream = EncodeEdges(chain.data(), 3, 4);
    // 3-bit indices: the first edge takes 3 + 3 + 24 bits, each
    // continuation 1 + 3 + 1.
    EXPECT_EQ(stream.size(), (30u + 5 + 5) / 8 + 1);
    std::vector<MeshEdge> out(3);
    ASSERT_TRUE(DecodeEdges(stream.data(), uint32_t(stream.size()), out.data(), 3, 4));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out[i].vertexA, uint32_t(i));
        EXPECT_EQ(out[i].vertexB, uint32_t(i + 1));
        EXPECT_EQ(out[i].colour, 7u);
    }
    std::vector<MeshEdge> turned = EdgeRoundTrip({Edge(5, 2, 1)}, 6);
    EXPECT_EQ(turned[0].vertexA, 2u);
    EXPECT_EQ(turned[0].vertexB, 5u);
}

TEST(EdgeCoding, EveryEdgeWrittenOnce) {
    Lcg random{11};
    std::vector<MeshEdge> soup;
    for (int i = 0; i < 400; ++i) soup.push_back(Edge(random.Next(60), random.Next(60), random.Next(3) * 0x10101));
    const struct {
        const char* name;
        std::vector<MeshEdge> edges;
        uint32_t vertexCount;
    } cases[] = {
        // Edge 0 is reached again from the end of edge 1.
        {"back to edge 0", {Edge(0, 1, 1), Edge(1, 2, 2)}, 3},
        {"star", {Edge(0, 1, 0), Edge(0, 2, 0), Edge(0, 3, 0), Edge(3, 0, 5), Edge(4, 4, 5)}, 5},
        {"soup", soup, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EdgeSet(EdgeRoundTrip(c.edges, c.vertexCount)), EdgeSet(c.edges));
    }
}

// Triangles as a sorted list of their vertex indices, turned to the
// smallest of their three rotations, and colour.
std::vector<std::array<uint32_t, 4>> TriangleSet(const std::vector<MeshTriangle>& triangles) {
    std::vector<std::array<uint32_t, 4>> set;
    for (const MeshTriangle& t : triangles) {
        std::array<uint32_t, 4> best = {};
        for (int first = 0; first < 3; ++first) {
            std::array<uint32_t, 4> turned = {t.VertexOf(first), t.VertexOf((first + 1) % 3),
                                              t.VertexOf((first + 2) % 3), t.colour & 0xFFFFFF};
            if (first == 0 || turned < best) best = turned;
        }
        set.push_back(best);
    }
    std::sort(set.begin(), set.end());
    return set;
}

std::vector<MeshTriangle> TriangleRoundTrip(const std::vector<MeshTriangle>& triangles, uint32_t vertexCount) {
    std::vector<uint8_t> stream = EncodeTriangles(triangles.data(), uint32_t(triangles.size()), vertexCount);
    std::vector<MeshTriangle> out(triangles.size());
    EXPECT_TRUE(DecodeTriangles(stream.data(), uint32_t(stream.size()), out.data(), uint32_t(out.size()), vertexCount));
    return out;
}

TEST(TriangleCoding, StripOfTwo) {
    std::vector<MeshTriangle> strip = {Triangle(0, 1, 2, 0), Triangle(2, 1, 3, 0)};
    std::vector<uint8_t> stream = EncodeTriangles(strip.data(), 2, 4);
    // Three 3-bit slots and the colour, then code 2, vertex 3, same colour.
    BitReader bits(stream.data(), uint32_t(stream.size()));
    uint32_t value;
    bits.ReadBits(value, 9 + 24);
    ASSERT_TRUE(bits.ReadBits(value, 2));
    EXPECT_EQ(value, 2u);
    ASSERT_TRUE(bits.ReadBits(value, 3));
    EXPECT_EQ(value, 3u);
    std::vector<MeshTriangle> out = TriangleRoundTrip(strip, 4);
    EXPECT_EQ(out[0].corner0, 0u);
    EXPECT_EQ(out[0].corner1, 1u);
    EXPECT_EQ(out[0].corner2, 2u);
    EXPECT_EQ(out[1].corner0, 2u);
    EXPECT_EQ(out[1].corner1, 1u);
    EXPECT_EQ(out[1].corner2, 3u);
    EXPECT_EQ(out[0].colour, 0u);  // a first triangle of colour 0 keeps it
}

TEST(TriangleCoding, EveryTriangleWrittenOnce) {
    std::vector<MeshTriangle> grid;
    const uint32_t side = 12;  // a grid of side x side vertices, hidden-edge bits on some slots
    for (uint32_t y = 0; y + 1 < side; ++y) {
        for (uint32_t x = 0; x + 1 < side; ++x) {
            uint32_t a = y * side + x, b = a + 1, c = a + side, d = c + 1;
            grid.push_back(Triangle(a, b | CornerEdgeHidden, d, (x + y) % 2));
            grid.push_back(Triangle(a, d, c, (x + y) % 2));
        }
    }
    Lcg random{3};
    std::vector<MeshTriangle> soup;
    for (int i = 0; i < 300; ++i) soup.push_back(Triangle(random.Next(40), random.Next(40), random.Next(40), 9));
    const struct {
        const char* name;
        std::vector<MeshTriangle> triangles;
        uint32_t vertexCount;
    } cases[] = {
        // The strip leads back to triangle 0 before reaching the last one.
        {"back to triangle 0", {Triangle(0, 1, 2, 4), Triangle(2, 1, 3, 4), Triangle(5, 6, 7, 4)}, 8},
        {"grid", grid, side * side},
        {"soup", soup, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TriangleSet(TriangleRoundTrip(c.triangles, c.vertexCount)), TriangleSet(c.triangles));
    }
}

TEST(StripCoding, DecodersRefuseBadIndicesAndShortStreams) {
    // 7 and 4 vertices both give 3-bit indices: vertex 6 lies beyond 4.
    std::vector<MeshEdge> edges = {Edge(0, 6, 1), Edge(6, 1, 1)};
    std::vector<uint8_t> edgeStream = EncodeEdges(edges.data(), 2, 7);
    std::vector<MeshTriangle> triangles = {Triangle(0, 1, 6, 1), Triangle(6, 1, 2, 1)};
    std::vector<uint8_t> triangleStream = EncodeTriangles(triangles.data(), 2, 7);
    MeshEdge edgeOut[3];
    MeshTriangle triangleOut[3];
    const uint32_t edgeSize = uint32_t(edgeStream.size()), triangleSize = uint32_t(triangleStream.size());
    EXPECT_TRUE(DecodeEdges(edgeStream.data(), edgeSize, edgeOut, 2, 7));
    EXPECT_TRUE(DecodeTriangles(triangleStream.data(), triangleSize, triangleOut, 2, 7));
    EXPECT_FALSE(DecodeEdges(edgeStream.data(), edgeSize, edgeOut, 2, 4));
    EXPECT_FALSE(DecodeTriangles(triangleStream.data(), triangleSize, triangleOut, 2, 4));
    EXPECT_FALSE(DecodeEdges(edgeStream.data(), edgeSize, edgeOut, 3, 7));  // the stream ends first
    EXPECT_FALSE(DecodeTriangles(triangleStream.data(), triangleSize, triangleOut, 3, 7));
    EXPECT_FALSE(DecodeEdges(edgeStream.data(), 2, edgeOut, 2, 7));
    EXPECT_FALSE(DecodeTriangles(triangleStream.data(), 3, triangleOut, 2, 7));
}

}  // namespace
