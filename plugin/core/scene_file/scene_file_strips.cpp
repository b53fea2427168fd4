// Edge and triangle streams of the scene file.
//
// Each record after the first either continues from the previous one
// through a shared vertex (an edge from the previous edge's end, a triangle
// across an edge of the previous triangle), which costs one index, or
// starts afresh with all its indices. A colour equal to the previous one
// costs one bit.
#include <algorithm>
#include <cstring>

#include "bit_stream.h"
#include "resize_or_fail.h"
#include "scene_file_geometry.h"

namespace {

constexpr int ColourBits = 24;

// For every vertex, the records that use it, in record order: entries
// [first[v], first[v + 1]) of `records`. `next[v]` skips the entries
// already written at the front of a list; entries written later are
// skipped by the searches themselves.
struct IncidenceLists {
    std::vector<uint32_t> first;
    std::vector<uint32_t> records;
    std::vector<uint32_t> next;

    // ends(i, visit) calls visit(v) for every vertex of record i. False
    // when memory for the lists cannot be had.
    template <typename Ends>
    bool Build(uint32_t vertexCount, uint32_t recordCount, Ends ends) {
        if (!ResizeOrFail(first, size_t(vertexCount) + 2)) return false;
        ends(recordCount, [&](uint32_t, uint32_t v) { ++first[v + 2]; });
        for (uint32_t v = 0; v < vertexCount; ++v) first[v + 2] += first[v + 1];
        if (!ResizeOrFail(records, first[vertexCount + 1]) || !ResizeOrFail(next, first.size() - 1)) return false;
        ends(recordCount, [&](uint32_t i, uint32_t v) { records[first[v + 1]++] = i; });
        std::copy(first.begin(), first.end() - 1, next.begin());
        return true;
    }

    // The entries of vertex v from the first that may be unwritten.
    template <typename Visit>
    bool Search(uint32_t v, const std::vector<uint8_t>& written, Visit visit) {
        if (v >= first.size() - 2) return false;  // an index the coding cannot follow
        uint32_t& k = next[v];
        while (k < first[v + 1] && written[records[k]]) ++k;
        for (uint32_t j = k; j < first[v + 1]; ++j) {
            if (!written[records[j]] && visit(records[j])) return true;
        }
        return false;
    }
};

// The first record not yet written, searched from `start` on: everything
// before it has been written already.
uint32_t FirstUnwritten(const std::vector<uint8_t>& written, uint32_t& start) {
    while (start < written.size() && written[start]) ++start;
    return start;
}

void WriteColour(BitWriter& stream, uint32_t colour, uint32_t& lastColour) {
    if (colour == lastColour) {
        stream.WriteBits(1, 1);
    } else {
        stream.WriteBits(0, 1);
        stream.WriteBits(colour, ColourBits);
        lastColour = colour;
    }
}

bool ReadColour(BitReader& stream, uint32_t& colour) {
    uint32_t same;
    if (!stream.ReadBits(same, 1)) return false;
    return same == 1 || stream.ReadBits(colour, ColourBits);
}

std::vector<uint8_t> Finish(BitWriter& stream) {
    // The stream's length may count one more byte than the buffer holds:
    // that byte is zero.
    if (!ResizeOrFail(stream.bytes, stream.Length())) return {};
    return std::move(stream.bytes);
}

}  // namespace

uint64_t MaxEdgesInStream(uint32_t size) { return uint64_t(size) * 8 / 2 + 1; }
uint64_t MaxTrianglesInStream(uint32_t size) { return uint64_t(size) * 8 / 3 + 1; }

std::vector<uint8_t> EncodeEdges(const MeshEdge* edges, uint32_t edgeCount, uint32_t vertexCount) {
    if (edgeCount == 0) return {};
    const int b = BitLength(vertexCount);
    auto ends = [&](uint32_t n, auto visit) {
        for (uint32_t i = 0; i < n; ++i) {
            if (edges[i].vertexA < vertexCount) visit(i, edges[i].vertexA);
            if (edges[i].vertexB < vertexCount) visit(i, edges[i].vertexB);
        }
    };
    BitWriter stream;
    IncidenceLists lists;
    std::vector<uint8_t> written;
    if (!ResizeOrFail(stream.bytes, uint32_t((uint64_t(b) + 13) * 2 * edgeCount / 8 + 1)) ||
        !lists.Build(vertexCount, edgeCount, ends) || !ResizeOrFail(written, edgeCount)) {
        return {};
    }

    const MeshEdge& e0 = edges[0];
    stream.WriteBits(e0.vertexA, b);
    stream.WriteBits(e0.vertexB, b);
    stream.WriteBits(e0.colour, ColourBits);
    uint32_t last = e0.vertexB, lastColour = e0.colour, start = 0;
    written[0] = 1;  // like every other edge, so that none is written twice

    for (uint32_t n = 1; n < edgeCount; ++n) {
        uint32_t chosen = 0;
        if (lists.Search(last, written, [&](uint32_t i) { return chosen = i, true; })) {
            const MeshEdge& e = edges[chosen];
            last = e.vertexA == last ? e.vertexB : e.vertexA;
            stream.WriteBits(1, 1);
            stream.WriteBits(last, b);
        } else {
            chosen = FirstUnwritten(written, start);
            const MeshEdge& e = edges[chosen];
            stream.WriteBits(0, 1);
            stream.WriteBits(e.vertexA, b);
            stream.WriteBits(e.vertexB, b);
            last = e.vertexB;
        }
        WriteColour(stream, edges[chosen].colour, lastColour);
        written[chosen] = 1;
    }
    return Finish(stream);
}

bool DecodeEdges(const uint8_t* data, uint32_t size, MeshEdge* edges, uint32_t edgeCount, uint32_t vertexCount) {
    const int b = BitLength(vertexCount);
    BitReader stream(data, size);
    uint32_t a = 0, z = 0, colour = 0;
    for (uint32_t n = 0; n < edgeCount; ++n) {
        uint32_t continues = 0;
        if (n > 0 && !stream.ReadBits(continues, 1)) return false;
        if (continues) {
            a = z;
        } else if (!stream.ReadBits(a, b)) {
            return false;
        }
        if (!stream.ReadBits(z, b)) return false;
        bool coloured = n == 0 ? stream.ReadBits(colour, ColourBits) : ReadColour(stream, colour);
        if (!coloured || a >= vertexCount || z >= vertexCount) return false;
        MeshEdge& e = edges[n];
        std::memset(&e, 0, sizeof(e));
        e.vertexA = a < z ? a : z;
        e.vertexB = a < z ? z : a;
        e.colour = colour;
    }
    return true;
}

namespace {

// Where triangle t continues the strip of prev: across prev's edge k (from
// prev[k] to prev[k + 1]), entering t at its corner i. Slots are compared
// as stored.
bool SharesEdge(const uint32_t prev[3], const MeshTriangle& t, int& k, int& i) {
    for (k = 0; k < 3; ++k) {
        for (i = 0; i < 3; ++i) {
            if (t.Corner(i) == prev[(k + 1) % 3] && t.Corner((i + 1) % 3) == prev[k]) return true;
        }
    }
    return false;
}

void SetSlots(uint32_t slots[3], uint32_t a, uint32_t b, uint32_t c) {
    slots[0] = a;
    slots[1] = b;
    slots[2] = c;
}

}  // namespace

std::vector<uint8_t> EncodeTriangles(const MeshTriangle* triangles, uint32_t triangleCount, uint32_t vertexCount) {
    if (triangleCount == 0) return {};
    const int b = BitLength(vertexCount);
    auto ends = [&](uint32_t n, auto visit) {
        for (uint32_t i = 0; i < n; ++i) {
            for (int j = 0; j < 3; ++j) {
                if (triangles[i].VertexOf(j) < vertexCount) visit(i, triangles[i].VertexOf(j));
            }
        }
    };
    BitWriter stream;
    IncidenceLists lists;
    std::vector<uint8_t> written;
    if (!ResizeOrFail(stream.bytes, uint32_t((3 * uint64_t(b) + 27) * triangleCount / 8 + 1)) ||
        !lists.Build(vertexCount, triangleCount, ends) || !ResizeOrFail(written, triangleCount)) {
        return {};
    }

    const MeshTriangle& t0 = triangles[0];
    uint32_t prev[3];
    SetSlots(prev, t0.corner0, t0.corner1, t0.corner2);
    for (uint32_t slot : prev) stream.WriteBits(slot, b);
    stream.WriteBits(t0.colour, ColourBits);
    uint32_t prevColour = t0.colour, start = 0;
    written[0] = 1;  // like every other triangle, so that none is written twice

    for (uint32_t n = 1; n < triangleCount; ++n) {
        uint32_t chosen = 0;
        int k = 0, i = 0;
        bool found = false;
        for (int j = 0; j < 3 && !found; ++j) {
            found = lists.Search(prev[j] & CornerIndexMask, written, [&](uint32_t candidate) {
                chosen = candidate;
                return SharesEdge(prev, triangles[candidate], k, i);
            });
        }
        if (!found) chosen = FirstUnwritten(written, start);
        const MeshTriangle& t = triangles[chosen];
        if (found) {
            uint32_t third = t.Corner((i + 2) % 3);
            stream.WriteBits(uint32_t(k + 1), 2);
            stream.WriteBits(third, b);
            SetSlots(prev, prev[(k + 1) % 3], prev[k], third);
        } else {
            stream.WriteBits(0, 2);
            SetSlots(prev, t.corner0, t.corner1, t.corner2);
            for (uint32_t slot : prev) stream.WriteBits(slot, b);
        }
        WriteColour(stream, t.colour, prevColour);
        written[chosen] = 1;
    }
    return Finish(stream);
}

bool DecodeTriangles(const uint8_t* data, uint32_t size, MeshTriangle* triangles, uint32_t triangleCount,
                     uint32_t vertexCount) {
    const int b = BitLength(vertexCount);
    BitReader stream(data, size);
    uint32_t prev[3] = {0, 0, 0}, colour = 0;
    for (uint32_t n = 0; n < triangleCount; ++n) {
        uint32_t code = 0, c = 0;
        if (n > 0 && !stream.ReadBits(code, 2)) return false;
        if (code == 0) {
            for (uint32_t& slot : prev) stream.ReadBits(slot, b);
        } else if (stream.ReadBits(c, b)) {
            int k = int(code) - 1;  // the shared edge runs from prev[k] to prev[k + 1]
            SetSlots(prev, prev[(k + 1) % 3], prev[k], c);
        }
        // A first triangle of colour 0 keeps colour 0.
        bool coloured = n == 0 ? stream.ReadBits(colour, ColourBits) : ReadColour(stream, colour);
        if (!coloured || stream.failed) return false;
        for (uint32_t slot : prev) {
            if (slot >= vertexCount) return false;
        }
        MeshTriangle& t = triangles[n];
        std::memset(&t, 0, sizeof(t));
        t.corner0 = prev[0];
        t.corner1 = prev[1];
        t.corner2 = prev[2];
        t.colour = colour;
    }
    return true;
}
