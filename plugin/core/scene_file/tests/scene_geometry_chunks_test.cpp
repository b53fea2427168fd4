// The geometry chunks of a layer in the scene file: round trips at each
// precision, the older chunk forms, and damaged chunks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "file_position.h"
#include "layer.h"
#include "layer_list.h"
#include "scene_file_chunks.h"
#include "scene_file_fixture.h"
#include "scene_file_stream.h"
#include "scene_file_zlib.h"
#include "scene_geometry_chunks.h"
#include "scene_reader.h"

namespace {

// A layer of a 5 x 4 grid of vertices in a 40 x 3 x 1 box, with its
// triangles and the edges along x.
Layer* AddGrid(LayerList& list) {
    // Vertex x + 5y sits at (10x, y, z) with z cycling through 0, 0.5 and 1, so the three axes
    // have different extents and the quantisation box differs on each.
    Layer* layer = list.AddLayer("grid");
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) layer->AddVertex(float(x) * 10.0f, float(y), float((x * y) % 3) * 0.5f, 0);
    }
    // The loops run over 3 rows of 4 cells, not over vertices: 24 triangles and 12 edges. The last
    // row of vertices gets no edges. The tests below rely on these counts.
    for (uint32_t y = 0; y + 1 < 4; ++y) {
        for (uint32_t x = 0; x + 1 < 5; ++x) {
            // In a cell, a + 1 is the next vertex in x, a + 5 the one a row up and a + 6 the one
            // diagonally across.
            uint32_t a = y * 5 + x;
            layer->AddTriangle(a, a + 1, a + 6, 0x00FF00, 0);
            layer->AddTriangle(a, a + 6, a + 5, 0x0000FF, 0);
            layer->AddEdge(a, a + 1, 0x112233, 0xFFFF, 0, 1.0f);
        }
    }
    return layer;
}

// Writes the layer's three geometry chunks into a scratch file and gives
// back each chunk's bytes.
struct WrittenChunks {
    std::vector<uint8_t> vertices, edges, triangles;
    // The order is that of the file, and offsets into the joined bytes depend on it: the edge
    // chunk starts at vertices.size(), the triangle chunk at vertices.size() + edges.size().
    std::vector<uint8_t> All() const {
        std::vector<uint8_t> all = vertices;
        all.insert(all.end(), edges.begin(), edges.end());
        all.insert(all.end(), triangles.begin(), triangles.end());
        return all;
    }
};

// All three chunks go into one file, as they do in a scene. The file position noted after each
// write gives the cut points that later split the bytes into separate chunks.
WrittenChunks WriteChunks(const Layer& layer, uint32_t precision) {
    ScratchPath scratch("chunks.bin");
    // Binary mode matters: in text mode Windows would turn each 0x0A byte into two and shift the
    // offsets.
    FILE* file = std::fopen(scratch.path.c_str(), "wb");
    SceneTarget target = SceneTarget::OnFile(file);
    int64_t ends[3] = {};
    EXPECT_TRUE(WriteVertexChunk(target, layer, precision));
    ends[0] = FileTell(file);
    EXPECT_TRUE(WriteEdgeChunk(target, layer));
    ends[1] = FileTell(file);
    EXPECT_TRUE(WriteTriangleChunk(target, layer));
    ends[2] = FileTell(file);
    // Closing flushes the buffered output, so this must come before the file is read back.
    std::fclose(file);
    std::vector<uint8_t> all = ReadWholeFile(scratch.path);
    EXPECT_EQ(all.size(), size_t(ends[2]));
    return {std::vector<uint8_t>(all.begin(), all.begin() + ends[0]),
            std::vector<uint8_t>(all.begin() + ends[0], all.begin() + ends[1]),
            std::vector<uint8_t>(all.begin() + ends[1], all.end())};
}

// Reads vertex, edge and triangle chunks from bytes into layer, as a layer
// reader does; true when all three were read.
bool ReadChunks(const std::vector<uint8_t>& bytes, Layer& layer, uint32_t oldColour = 0) {
    // The reader is given the address of this variable, not just its value, so the variable has to
    // stay in scope while the reader is used.
    const uint8_t* cursor = bytes.data();
    SceneReader reader = SceneReader::OnMemory(&cursor, bytes.data() + bytes.size());
    // The chunks lie one after another, so the reads must keep this order, and && stops at the
    // first failure: chunks after a damaged one are not attempted.
    return ReadVertexChunk(reader, layer) && ReadEdgeChunk(reader, layer, oldColour) &&
           ReadTriangleChunk(reader, layer);
}

// Overwrites four bytes in the machine's byte order; memcpy allows an unaligned offset. The caller
// must keep offset + 4 within the vector, as nothing here checks it.
void Patch(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) { std::memcpy(&bytes[offset], &value, 4); }

TEST(GeometryChunks, RoundTripAtEachPrecision) {
    LayerList list;
    Layer* grid = AddGrid(list);
    for (uint32_t precision : {32u, 16u, 12u, 8u}) {
        SCOPED_TRACE(precision);
        WrittenChunks chunks = WriteChunks(*grid, precision);
        const std::vector<uint8_t>& v = chunks.vertices;
        // The tag's low byte tells the two vertex forms apart: 01 for raw floats, written at
        // precision 32, and 02 for quantised codes.
        EXPECT_EQ(U32At(v, 0), precision == 32 ? 0xFFFF0401u : 0xFFFF0402u);
        // The length word leaves out the tag and itself, hence the 8.
        EXPECT_EQ(U32At(v, 4), v.size() - 8);
        EXPECT_EQ(U32At(v, 8), 20u);
        uint32_t compressed = U32At(v, 12);
        if (precision == 32) {
            EXPECT_EQ(v.size(), 16 + compressed);  // no box, no precision
        } else {
            // The expanded length follows the compressed block. It is the packed bits in whole
            // bytes plus one: at precision 12, 20 * 12 * 3 / 8 + 1 = 91.
            EXPECT_EQ(U32At(v, 16 + compressed), 20u * precision * 3 / 8 + 1);
            // The box holds a minimum and a maximum for each axis in turn, so box[1] is the
            // largest x and box[3] the largest y. Its 24 bytes put the precision word at 20 + 24 =
            // 44 past the compressed length.
            float box[6];
            std::memcpy(box, &v[20 + compressed], sizeof(box));
            EXPECT_EQ(box[1], 40.0f);
            EXPECT_EQ(box[3], 3.0f);
            EXPECT_EQ(U32At(v, 44 + compressed), precision);
        }
        EXPECT_EQ(U32At(chunks.edges, 0), 0xFFFF0503u);
        EXPECT_EQ(U32At(chunks.triangles, 0), 0xFFFF0602u);

        Layer* back = list.AddLayer("");
        ASSERT_TRUE(ReadChunks(chunks.All(), *back));
        ASSERT_EQ(back->vertexCount, 20);
        EXPECT_EQ(back->vertexCapacity, 20);
        EXPECT_EQ(back->edgeCount, 12);
        EXPECT_EQ(back->edgeCapacity, 12);
        EXPECT_EQ(back->triangleCount, 24);
        EXPECT_EQ(back->triangleCapacity, 24);
        // These are the extents of the grid's box; dividing by the number of steps gives the
        // tolerance. At precision 8 an x may be off by 40 / 255, about 0.157.
        const float steps[3] = {40.0f, 3.0f, 1.0f};
        for (int i = 0; i < 20; ++i) {
            const float* in = &grid->vertices[i].origX;
            const float* out = &back->vertices[i].origX;
            for (int axis = 0; axis < 3; ++axis) {
                // Raw floats must come back exactly. The choice also keeps precision 32 away from
                // the shift, which is undefined for a 32-bit value.
                float step = precision == 32 ? 0.0f : steps[axis] / float((1u << precision) - 1);
                EXPECT_NEAR(out[axis], in[axis], step) << i;
            }
        }
        EXPECT_EQ(back->edges[0].colour, 0x112233u);
        EXPECT_EQ(back->triangles[0].colour, 0x00FF00u);
    }
}

// Chunk bytes built field by field, for the forms only older writers made.
struct ChunkBytes {
    std::vector<uint8_t> bytes;
    ChunkBytes& U32(uint32_t value) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + 4);
        return *this;
    }
    // A zlib block of the given u32 records, after its compressed length.
    ChunkBytes& Zlib(const std::vector<uint32_t>& words) {
        // Unlike the quantised vertex chunk, no expanded length is written after the block, so a
        // reader has to work it out from the record count.
        std::vector<uint8_t> block;
        EXPECT_TRUE(CompressBlock(words.data(), uint32_t(words.size() * 4), block));
        U32(uint32_t(block.size()));
        bytes.insert(bytes.end(), block.begin(), block.end());
        return *this;
    }
};

// Copies bit patterns rather than converting values, so that float records can pass through the
// same u32 block as indices: 1.0f becomes 0x3F800000.
std::vector<uint32_t> FloatWords(std::initializer_list<float> values) {
    std::vector<uint32_t> words;
    for (float f : values) {
        uint32_t w;
        std::memcpy(&w, &f, 4);
        words.push_back(w);
    }
    return words;
}

TEST(GeometryChunks, OlderForms) {
    ChunkBytes vertices, oldColourEdges, colouredEdges, triangles;
    // The length words are left at 0 in all four chunks and the reads must still succeed. The
    // records grow by version: edges have two words in 0501 and a third for colour in 0502, while
    // a 0601 triangle has three corners, a colour and one more word.
    vertices.U32(0xFFFF0401).U32(0).U32(3).Zlib(FloatWords({0, 0, 0, 1, 0, 0, 1, 1, 0}));
    oldColourEdges.U32(0xFFFF0501).U32(0).U32(2).Zlib({0, 1, 1, 2});
    colouredEdges.U32(0xFFFF0502).U32(0).U32(1).Zlib({2, 0, 0xABCDEF});
    triangles.U32(0xFFFF0601).U32(0).U32(1).Zlib({0, 2 | CornerEdgeHidden, 1, 0x808080, 0xDEAD});

    LayerList list;
    Layer* layer = list.AddLayer("old");
    std::vector<uint8_t> bytes = vertices.bytes;
    bytes.insert(bytes.end(), oldColourEdges.bytes.begin(), oldColourEdges.bytes.end());
    bytes.insert(bytes.end(), triangles.bytes.begin(), triangles.bytes.end());
    // The 0501 edge records carry no colour, so the last argument has to supply it.
    ASSERT_TRUE(ReadChunks(bytes, *layer, 0x0000FF));
    ASSERT_EQ(layer->vertexCount, 3);
    EXPECT_EQ(layer->vertices[2].y, 1.0f);
    EXPECT_EQ(layer->vertices[2].origY, 1.0f);
    ASSERT_EQ(layer->edgeCount, 2);
    EXPECT_EQ(layer->edges[1].vertexB, 2u);
    EXPECT_EQ(layer->edges[0].colour, 0x0000FFu);  // the old layer colour: red
    EXPECT_EQ(layer->edges[1].colour, 0x0000FFu);
    ASSERT_EQ(layer->triangleCount, 1);
    EXPECT_EQ(layer->triangles[0].corner1, 2 | CornerEdgeHidden);  // slots as stored
    EXPECT_EQ(layer->triangles[0].colour, 0x808080u);

    // This second edge chunk goes into the layer that already has two edges. A count of 1
    // afterwards shows that reading replaces the edges instead of adding to them.
    const uint8_t* cursor = colouredEdges.bytes.data();
    SceneReader reader = SceneReader::OnMemory(&cursor, cursor + colouredEdges.bytes.size());
    ASSERT_TRUE(ReadEdgeChunk(reader, *layer, 0x0000FF));
    ASSERT_EQ(layer->edgeCount, 1);
    EXPECT_EQ(layer->edges[0].vertexA, 2u);  // old records are not turned
    EXPECT_EQ(layer->edges[0].colour, 0xABCDEFu);
}

TEST(GeometryChunks, DamagedChunksFailAndLeaveTheLayer) {
    LayerList list;
    Layer* grid = AddGrid(list);
    const WrittenChunks quantised = WriteChunks(*grid, 12);
    const WrittenChunks raw = WriteChunks(*grid, 32);
    const uint32_t compressed = U32At(quantised.vertices, 12);
    const size_t v = quantised.vertices.size(), e = quantised.edges.size();
    // Each case overwrites one word of the joined chunks. Offset 8 within a chunk is its count and
    // 12 the word after it; v and v + e move on to the edge and triangle chunks. For example, 13
    // at v + 8 claims one edge more than the 12 in the stream.
    const struct {
        const char* name;
        const WrittenChunks& chunks;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"vertex count far too large", quantised, 8, 0xFFFFFFFF},
        {"raw vertex count far too large", raw, 8, 0x10000000},
        {"compressed length past the end", quantised, 12, 0x7FFFFFFF},
        {"expanded length too small", quantised, 16 + compressed, 3},
        {"precision 0", quantised, 44 + compressed, 0},
        {"precision 40", quantised, 44 + compressed, 40},
        {"edge count far too large", quantised, v + 8, 0xFFFFFFFF},
        {"edge count one too many", quantised, v + 8, 13},
        {"edge stream past the end", quantised, v + 12, 0xFFFFFF00},
        {"triangle count far too large", quantised, v + e + 8, 0x40000000},
        {"a tag of another kind", quantised, v, 0xFFFF0602},
        {"a later version", quantised, v + e, 0xFFFF0603},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one patch is not still there to cause the next
        // failure.
        std::vector<uint8_t> bytes = c.chunks.All();
        Patch(bytes, c.offset, c.value);
        Layer* layer = list.AddLayer("");
        EXPECT_FALSE(ReadChunks(bytes, *layer));
    }

    // Cut anywhere, the chunks fail; a vertex chunk that fails leaves the
    // layer's vertices as they were.
    const std::vector<uint8_t> whole = quantised.All();
    Layer* layer = list.AddLayer("");
    // This known vertex shows whether a failed read has touched the layer.
    layer->AddVertex(1, 2, 3, 0);
    for (size_t length = 0; length < whole.size(); ++length) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
        Layer* fresh = list.AddLayer("");
        ASSERT_FALSE(ReadChunks(cut, *fresh)) << length;
        list.RemoveLayer(-1);
        // From length v on, the vertex chunk is complete and replaces the vertex before a later
        // chunk fails, so the check holds for shorter cuts only.
        if (length < v) {
            ASSERT_FALSE(ReadChunks(cut, *layer));
            ASSERT_EQ(layer->vertexCount, 1);
            ASSERT_EQ(layer->vertices[0].z, 3.0f);
        }
    }
}

TEST(GeometryChunks, IncompressiblePayloadSaves) {
    // Random bit patterns do not shrink: zlib's output is longer than its
    // input, by more than a fixed 1000 bytes for a payload of this size.
    const uint32_t count = 350000;
    std::vector<MeshVertex> source(count);
    // A fixed seed gives the same payload on each run, so the size check below cannot pass or fail
    // by chance.
    uint32_t state = 12345;
    for (MeshVertex& vertex : source) {
        for (float* c : {&vertex.x, &vertex.y, &vertex.z}) {
            state = state * 1664525u + 1013904223u;
            // The low bits of such a generator repeat with short periods; mixing in higher bits
            // keeps zlib from finding a pattern there.
            uint32_t bits = state ^ (state >> 13);
            std::memcpy(c, &bits, 4);
        }
    }
    LayerList list;
    Layer* layer = list.AddLayer("noise");
    layer->AddVertices(int(count), source.data());
    WrittenChunks chunks = WriteChunks(*layer, 32);
    // The raw payload is 12 bytes a vertex, 4,200,000 in all, so the compressed length must exceed
    // 4,201,000.
    EXPECT_GT(U32At(chunks.vertices, 12), count * 12 + 1000);
    Layer* back = list.AddLayer("");
    ASSERT_TRUE(ReadChunks(chunks.All(), *back));
    ASSERT_EQ(back->vertexCount, int32_t(count));
    for (uint32_t i = 0; i < count; ++i) {
        // Bytes are compared because some of the random patterns are NaNs, which do not equal
        // themselves as floats.
        ASSERT_EQ(std::memcmp(&back->vertices[i].origX, &layer->vertices[i].origX, 12), 0) << i;
    }
}

}  // namespace
