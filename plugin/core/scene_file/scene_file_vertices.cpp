// Vertex coding of the scene file: raw floats, or p bits per coordinate
// inside the layer's box.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "bit_stream.h"
#include "bounding_box.h"
#include "scene_file_geometry.h"
#include "scene_reader.h"

namespace {

// The vertex's captured position.
void CapturedPosition(const MeshVertex& v, float p[3]) {
    p[0] = v.origX;
    p[1] = v.origY;
    p[2] = v.origZ;
}

// A decoded position becomes both the captured and the current one.
void SetDecodedPosition(MeshVertex& v, const float p[3]) {
    v.x = v.origX = p[0];
    v.y = v.origY = p[1];
    v.z = v.origZ = p[2];
}

// The largest value of p bits, and the same as the divisor of the coding.
uint32_t TopValue(uint32_t p) { return uint32_t((uint64_t(1) << p) - 1); }
double Steps(uint32_t p) { return double(TopValue(p)); }

// An axis the coding can scale along: a positive, finite extent.
bool HasExtent(float min, float max) {
    float extent = max - min;
    return extent > 0.0f && extent <= FLT_MAX;
}

// q = (c - min) / (max - min) x m rounded to the nearest step, held to
// 0 .. top: a coordinate outside the box (FLT_MAX marks a vertex out of
// bounds) or not a number cannot overflow the p bits. Worked in double
// precision, and rounded rather than truncated, so that a decoded value
// codes to the same step again: a scene loaded and saved again at the same
// precision keeps its codes instead of drifting by a step each time.
uint32_t Quantise(float c, float min, float max, double m, uint32_t top) {
    if (!HasExtent(min, max)) return 0;
    double t = (double(c) - double(min)) / (double(max) - double(min)) * m;
    if (!(t > 0.0)) return 0;
    if (t >= double(top)) return top;
    return uint32_t(std::floor(t + 0.5));
}

// The centre of step q: min + (max - min) x q / m, in double precision so
// that the nearest float lies within half a step.
float Dequantise(uint32_t q, float min, float max, double m) {
    if (!HasExtent(min, max)) return min;
    return float(double(min) + (double(max) - double(min)) * (double(q) / m));
}

}  // namespace

bool IsQuantisedPrecision(uint32_t precision) { return precision >= 1 && precision < RawPrecision; }

void QuantisationBox(const MeshVertex* vertices, uint32_t vertexCount, float box[6]) {
    BoundingBox::Reset(box);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const MeshVertex& v = vertices[i];
        if (v.z == FLT_MAX || v.origZ == FLT_MAX) continue;
        float p[3];
        CapturedPosition(v, p);
        BoundingBox::AddPoint(box, p);
    }
}

uint64_t QuantisedBytes(uint32_t vertexCount, uint32_t p) { return uint64_t(vertexCount) * p * 3 / 8 + 1; }

std::vector<uint8_t> EncodeVertices(const MeshVertex* vertices, uint32_t vertexCount, uint32_t p, const float box[6]) {
    BitWriter stream(uint32_t(QuantisedBytes(vertexCount, p)));
    double m = Steps(p);
    uint32_t top = TopValue(p);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        float c[3];
        CapturedPosition(vertices[i], c);
        for (int axis = 0; axis < 3; ++axis) {
            stream.WriteBits(Quantise(c[axis], box[2 * axis], box[2 * axis + 1], m, top), int(p));
        }
    }
    return std::move(stream.bytes);
}

bool DecodeVertices(const uint8_t* data, uint32_t size, uint32_t p, const float box[6], MeshVertex* vertices,
                    uint32_t vertexCount) {
    if (p < 1 || p > RawPrecision) return false;
    BitReader stream(data, size);
    double m = Steps(p);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        float c[3];
        for (int axis = 0; axis < 3; ++axis) {
            uint32_t q;
            if (!stream.ReadBits(q, int(p))) return false;
            c[axis] = Dequantise(q, box[2 * axis], box[2 * axis + 1], m);
        }
        SetDecodedPosition(vertices[i], c);
    }
    return true;
}

std::vector<uint8_t> EncodeRawVertices(const MeshVertex* vertices, uint32_t vertexCount) {
    std::vector<uint8_t> bytes(size_t(vertexCount) * 12);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        float c[3];
        CapturedPosition(vertices[i], c);
        std::memcpy(&bytes[size_t(i) * 12], c, 12);
    }
    return bytes;
}

bool DecodeRawVertices(const uint8_t* data, uint32_t size, MeshVertex* vertices, uint32_t vertexCount) {
    // An empty layer stores no block: there is nothing to decode.
    if (vertexCount == 0) return true;
    const uint8_t* cursor = data;
    SceneReader reader = SceneReader::OnMemory(&cursor, data + size);
    if (!reader.Has(uint64_t(vertexCount) * 12)) return false;
    for (uint32_t i = 0; i < vertexCount; ++i) {
        float c[3];
        if (!ReadFloats(reader, c, 3)) return false;
        SetDecodedPosition(vertices[i], c);
    }
    return true;
}
