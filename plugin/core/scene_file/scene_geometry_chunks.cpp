#include "scene_geometry_chunks.h"

#include <cstdlib>
#include <vector>

#include "checked_alloc.h"
#include "layer.h"
#include "load_budget.h"
#include "resize_or_fail.h"
#include "scene_file_chunks.h"
#include "scene_file_geometry.h"
#include "scene_file_stream.h"
#include "scene_file_zlib.h"
#include "scene_reader.h"

namespace {

// Old edge records: vertexA, vertexB and (0502) the colour; old triangle
// records: three slots, the colour and an unused word.
constexpr uint8_t OldColouredEdgeVersion = 0x02;
constexpr uint32_t OldEdgeSize = 8;
constexpr uint32_t OldColouredEdgeSize = 12;
constexpr uint32_t OldTriangleSize = 20;

bool WriteBlock(SceneTarget& target, const std::vector<uint8_t>& block) {
    return block.size() <= UINT32_MAX && WriteU32(target, uint32_t(block.size())) &&
           WriteBytes(target, block.data(), uint32_t(block.size()));
}

// The records that name vertices of the layer: the layer's own array when
// all do (the usual case), else a copy of those that do. A record naming no
// vertex can be neither drawn nor read back, and the reader refuses a
// stream holding one: left in, it would make the whole file unreadable.
template <typename Record, typename Names>
const Record* RecordsToWrite(const Record* records, int32_t count, Names namesVertices, std::vector<Record>& copy,
                             uint32_t& written) {
    written = 0;
    for (int32_t i = 0; i < count; ++i) written += namesVertices(records[i]) ? 1 : 0;
    if (written == uint32_t(count)) return records;
    for (int32_t i = 0; i < count; ++i) {
        if (namesVertices(records[i])) copy.push_back(records[i]);
    }
    return copy.data();
}

// A strip chunk: the count and, when above 0, the stream's length and the
// stream. Records without a stream (the encoder had no memory for one)
// fail the chunk.
bool WriteStripChunk(SceneTarget& target, uint32_t tag, uint32_t count, const std::vector<uint8_t>& stream) {
    if (count > 0 && stream.empty()) return false;
    int64_t position;
    return OpenChunk(target, tag, position) && WriteU32(target, count) && (count == 0 || WriteBlock(target, stream)) &&
           CloseChunk(target, position);
}

}  // namespace

bool WriteVertexChunk(SceneTarget& target, const Layer& layer, uint32_t precision) {
    const bool quantised = IsQuantisedPrecision(precision);
    const uint32_t count = uint32_t(layer.vertexCount > 0 ? layer.vertexCount : 0);
    int64_t position;
    uint32_t tag = ChunkTag(VertexChunk, quantised ? VertexQuantisedVersion : VertexRawVersion);
    if (!OpenChunk(target, tag, position) || !WriteU32(target, count)) return false;
    if (count > 0) {
        uint64_t size = quantised ? QuantisedBytes(count, precision) : uint64_t(count) * 12;
        if (size > UINT32_MAX) return false;
        float box[6];
        QuantisationBox(layer.vertices, count, box);
        std::vector<uint8_t> payload = quantised ? EncodeVertices(layer.vertices, count, precision, box)
                                                 : EncodeRawVertices(layer.vertices, count);
        std::vector<uint8_t> block;
        if (!CompressBlock(payload.data(), uint32_t(payload.size()), block) || !WriteBlock(target, block)) return false;
        if (quantised && !(WriteU32(target, uint32_t(payload.size())) && WriteFloats(target, box, 6) &&
                           WriteU32(target, precision))) {
            return false;
        }
    }
    return CloseChunk(target, position);
}

bool WriteEdgeChunk(SceneTarget& target, const Layer& layer) {
    const uint32_t vertexCount = uint32_t(layer.vertexCount);
    std::vector<MeshEdge> copy;
    uint32_t count;
    const MeshEdge* edges = RecordsToWrite(
        layer.edges, layer.edgeCount,
        [&](const MeshEdge& e) { return e.vertexA < vertexCount && e.vertexB < vertexCount; }, copy, count);
    return WriteStripChunk(target, ChunkTag(EdgeChunk, EdgeVersion), count, EncodeEdges(edges, count, vertexCount));
}

bool WriteTriangleChunk(SceneTarget& target, const Layer& layer) {
    const uint32_t vertexCount = uint32_t(layer.vertexCount);
    std::vector<MeshTriangle> copy;
    uint32_t count;
    const MeshTriangle* triangles = RecordsToWrite(
        layer.triangles, layer.triangleCount,
        [&](const MeshTriangle& t) {
            return t.VertexOf(0) < vertexCount && t.VertexOf(1) < vertexCount && t.VertexOf(2) < vertexCount;
        },
        copy, count);
    return WriteStripChunk(target, ChunkTag(TriangleChunk, TriangleVersion), count,
                           EncodeTriangles(triangles, count, vertexCount));
}

namespace {

// Reads a block whose length precedes it.
bool ReadBlock(SceneReader& reader, std::vector<uint8_t>& block) {
    uint32_t length;
    if (!ReadLength(reader, length)) return false;
    if (!ChargeLoad(length) || !ResizeOrFail(block, length)) return reader.Fail();
    return ReadBytes(reader, block.data(), length);
}

// Reads a zlib block whose compressed length precedes it and expands it;
// the expanded bytes must cover `needed`.
bool ReadZlibBlock(SceneReader& reader, uint64_t capacity, uint64_t needed, std::vector<uint8_t>& payload) {
    std::vector<uint8_t> block;
    return ReadBlock(reader, block) && needed <= MaxInflatedLength(uint32_t(block.size())) &&
           UncompressBlock(block.data(), uint32_t(block.size()), capacity, payload) && payload.size() >= needed;
}

// Zeroed records for a stored count, charged to the load budget; null
// when the count is beyond what a layer holds, the budget refuses them or
// memory runs out.
template <typename Record>
Record* NewRecords(uint32_t count) {
    if (count > uint32_t(INT32_MAX) || !ChargeLoad(uint64_t(count) * sizeof(Record))) return nullptr;
    return static_cast<Record*>(ClearedRecords(count, sizeof(Record)));
}

// Hands decoded records to the layer, or frees them when decoding failed.
template <typename Record>
bool Install(bool decoded, Record* records, uint32_t count, Record*& array, int32_t& layerCount, int32_t& capacity) {
    if (!decoded) {
        std::free(records);
        return false;
    }
    std::free(array);
    array = records;
    layerCount = capacity = int32_t(count);
    return true;
}

bool ReadTag(SceneReader& reader, uint8_t kind, uint8_t lastVersion, uint8_t& version) {
    ChunkHead head;
    if (!ReadChunkHead(reader, head)) return false;
    version = ChunkVersionOf(head.tag);
    return IsChunkTag(head.tag, kind, 1, lastVersion) || reader.Fail();
}

// The quantised form after the count: the zlib block, its expanded length,
// the box and the bits per coordinate (1 to 32).
bool ReadQuantisedVertices(SceneReader& reader, uint32_t count, std::vector<uint8_t>& payload, float box[6],
                           uint32_t& precision) {
    std::vector<uint8_t> block;
    uint32_t expanded;
    if (!ReadBlock(reader, block) || !ReadU32(reader, expanded) || !ReadFloats(reader, box, 6) ||
        !ReadU32(reader, precision) || precision < 1 || precision > RawPrecision) {
        return false;
    }
    uint64_t needed = (uint64_t(count) * precision * 3 + 7) / 8;
    return needed <= MaxInflatedLength(uint32_t(block.size())) &&
           UncompressBlock(block.data(), uint32_t(block.size()), expanded, payload) && payload.size() >= needed;
}

}  // namespace

bool ReadVertexChunk(SceneReader& reader, Layer& layer) {
    uint8_t version;
    uint32_t count;
    if (!ReadTag(reader, VertexChunk, VertexQuantisedVersion, version) || !ReadU32(reader, count)) return false;
    std::vector<uint8_t> payload;
    float box[6] = {};
    uint32_t precision = RawPrecision;
    if (count > 0) {
        bool read = version == VertexRawVersion
                        ? ReadZlibBlock(reader, uint64_t(count) * 12, uint64_t(count) * 12, payload)
                        : ReadQuantisedVertices(reader, count, payload, box, precision);
        if (!read) return reader.Fail();
    }
    MeshVertex* vertices = NewRecords<MeshVertex>(count);
    if (count > 0 && !vertices) return reader.Fail();
    uint32_t size = uint32_t(payload.size());
    bool decoded = version == VertexRawVersion ? DecodeRawVertices(payload.data(), size, vertices, count)
                                               : DecodeVertices(payload.data(), size, precision, box, vertices, count);
    if (!Install(decoded, vertices, count, layer.vertices, layer.vertexCount, layer.vertexCapacity)) {
        return reader.Fail();
    }
    if (version == VertexQuantisedVersion && count > 0) {
        for (int i = 0; i < 6; ++i) layer.bounds[i] = box[i];
    }
    return true;
}

namespace {

// Old edge records, 8 bytes (every edge coloured oldColour) or 12 bytes
// (with their own colour), stored as they are.
bool DecodeOldEdges(const std::vector<uint8_t>& payload, uint32_t recordSize, uint32_t oldColour, MeshEdge* edges,
                    uint32_t count, uint32_t vertexCount) {
    const uint8_t* cursor = payload.data();
    SceneReader records = SceneReader::OnMemory(&cursor, payload.data() + payload.size());
    for (uint32_t i = 0; i < count; ++i) {
        MeshEdge& e = edges[i];
        e.colour = oldColour;
        if (!ReadU32(records, e.vertexA) || !ReadU32(records, e.vertexB) ||
            (recordSize == OldColouredEdgeSize && !ReadU32(records, e.colour))) {
            return false;
        }
        if (e.vertexA >= vertexCount || e.vertexB >= vertexCount) return false;
    }
    return true;
}

// Old triangle records: three slots as stored, the colour, a word ignored.
bool DecodeOldTriangles(const std::vector<uint8_t>& payload, MeshTriangle* triangles, uint32_t count,
                        uint32_t vertexCount) {
    const uint8_t* cursor = payload.data();
    SceneReader records = SceneReader::OnMemory(&cursor, payload.data() + payload.size());
    for (uint32_t i = 0; i < count; ++i) {
        MeshTriangle& t = triangles[i];
        if (!ReadU32(records, t.corner0) || !ReadU32(records, t.corner1) || !ReadU32(records, t.corner2) ||
            !ReadU32(records, t.colour) || !SkipBytes(records, 4)) {
            return false;
        }
        for (int j = 0; j < 3; ++j) {
            if (t.VertexOf(j) >= vertexCount) return false;
        }
    }
    return true;
}

}  // namespace

bool ReadEdgeChunk(SceneReader& reader, Layer& layer, uint32_t oldColour) {
    uint8_t version;
    uint32_t count;
    if (!ReadTag(reader, EdgeChunk, EdgeVersion, version) || !ReadU32(reader, count)) return false;
    const uint32_t vertexCount = uint32_t(layer.vertexCount);
    const uint32_t recordSize = version == OldColouredEdgeVersion ? OldColouredEdgeSize : OldEdgeSize;
    std::vector<uint8_t> payload;
    bool read = true;
    if (count > 0 && version == EdgeVersion) {
        read = ReadBlock(reader, payload) && count <= MaxEdgesInStream(uint32_t(payload.size()));
    } else if (count > 0) {
        // The block expands into at most 12 bytes per edge.
        read = ReadZlibBlock(reader, uint64_t(count) * OldColouredEdgeSize, uint64_t(count) * recordSize, payload);
    }
    MeshEdge* edges = read ? NewRecords<MeshEdge>(count) : nullptr;
    if (count > 0 && !edges) return reader.Fail();
    uint32_t size = uint32_t(payload.size());
    bool decoded = version == EdgeVersion ? DecodeEdges(payload.data(), size, edges, count, vertexCount)
                                          : DecodeOldEdges(payload, recordSize, oldColour, edges, count, vertexCount);
    return Install(decoded, edges, count, layer.edges, layer.edgeCount, layer.edgeCapacity) || reader.Fail();
}

bool ReadTriangleChunk(SceneReader& reader, Layer& layer) {
    uint8_t version;
    uint32_t count;
    if (!ReadTag(reader, TriangleChunk, TriangleVersion, version) || !ReadU32(reader, count)) return false;
    const uint32_t vertexCount = uint32_t(layer.vertexCount);
    std::vector<uint8_t> payload;
    bool read = true;
    if (count > 0 && version == TriangleVersion) {
        read = ReadBlock(reader, payload) && count <= MaxTrianglesInStream(uint32_t(payload.size()));
    } else if (count > 0) {
        uint64_t size = uint64_t(count) * OldTriangleSize;
        read = ReadZlibBlock(reader, size, size, payload);
    }
    MeshTriangle* triangles = read ? NewRecords<MeshTriangle>(count) : nullptr;
    if (count > 0 && !triangles) return reader.Fail();
    uint32_t size = uint32_t(payload.size());
    bool decoded = version == TriangleVersion ? DecodeTriangles(payload.data(), size, triangles, count, vertexCount)
                                              : DecodeOldTriangles(payload, triangles, count, vertexCount);
    if (!Install(decoded, triangles, count, layer.triangles, layer.triangleCount, layer.triangleCapacity)) {
        return reader.Fail();
    }
    // Corner normals belong to the triangles they were smoothed for.
    std::free(layer.cornerNormals);
    layer.cornerNormals = nullptr;
    return true;
}
