// The 3DS reader on damaged input: every frame fault fails with its reason
// and leaves no tree; tolerated oddities read through.
#include <gtest/gtest.h>

#include <algorithm>

#include "chunk_builder.h"
#include "reader_3ds.h"

namespace {

struct Read {
    bool ok;
    std::string reason;
    Chunk3ds root;
    int32_t chunks;
};

Read ReadBytes(const Bytes& b) {
    Reader3ds reader;
    Read r;
    r.ok = reader.Read(b.data(), b.size(), &r.root, nullptr);
    r.reason = reader.Reason();
    r.chunks = reader.ChunkCount();
    return r;
}

Bytes Nested(int depth) {
    Bytes b = Chunk(0x3D3D, {});
    for (int i = 1; i < depth; ++i) b = Chunk(0x3D3D, {}, {b});
    return b;
}

TEST(Reader3ds, DamagedFramesFailWithTheirReason) {
    Bytes wrapping = File3ds({Chunk(0x4000, NameBytes("a"), {}, 0xFFFFFFF0u)});
    Bytes shortLength = File3ds({Chunk(0x3D3E, Bytes(4), {}, 5)});
    Bytes zeroLength = File3ds({Chunk(0x3D3E, Bytes(4))});
    std::fill(zeroLength.begin() + 24, zeroLength.begin() + 28, 0);
    Bytes pastParent = Chunk(0x3D3D, {}, {Chunk(0x4000, NameBytes("a"), {}, 40)});
    Bytes manyPoints = File3ds({Chunk(0x4110, U16Bytes(1000), {Chunk(0x0002, U16Bytes(1))})});
    Bytes manyFaces = File3ds({Chunk(0x4120, U16Bytes(7))});
    Bytes unterminated = File3ds({Chunk(0x4000, Bytes{'a', 'b'})});
    Bytes shortColour = File3ds({Chunk(0x0010, FloatBytes({1, 1}))});
    Bytes truncated = File3ds({MeshObject("m", Points({0, 0, 0, 1, 1, 1}), Faces({0, 1, 1, 0}))});
    truncated.resize(truncated.size() / 2);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "the file is empty"},
        {"head cut", Bytes{0x4D, 0x4D, 10}, "a chunk head at byte 0 runs past the end of the data"},
        {"length wraps", wrapping, "chunk 0x4000 at byte 22 reaches past its parent"},
        {"length under the head", shortLength, "chunk 0x3D3E at byte 22 has length 5, shorter than its head"},
        {"length zero", zeroLength, "has length 0, shorter than its head"},
        {"child past its parent", pastParent, "chunk 0x4000 at byte 6 reaches past its parent"},
        {"main chunk past the file", truncated, "chunk 0x4D4D at byte 0 reaches past the end of the data"},
        {"points beyond the chunk", manyPoints, "a point array at byte 30 counts 1000 records"},
        {"faces beyond the chunk", manyFaces, "a face array at byte 30 counts 7 records"},
        {"name without its end", unterminated, "a name at byte 28 has no end within its chunk"},
        {"payload past its chunk", shortColour, "a run of floats at byte 28 runs past the end of its chunk"},
        {"nested too deep", Nested(65), "is nested deeper than 64 chunks"},
    };
    for (const Case& c : cases) {
        Read r = ReadBytes(c.bytes);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.name << ": " << r.reason;
        EXPECT_TRUE(r.root.children.empty()) << c.name;
    }
}

TEST(Reader3ds, ReadsWhatIsOddButWhole) {
    // 64 levels is the deepest nesting taken.
    EXPECT_TRUE(ReadBytes(Nested(64)).ok);
    // A single unknown top-level chunk: an empty tree.
    Read unknown = ReadBytes(Chunk(0x1234, Bytes(10)));
    EXPECT_TRUE(unknown.ok);
    EXPECT_TRUE(unknown.root.children.empty());
    // Unknown chunks, key-frame data and a tail too short for a head are
    // passed over; sub-chunks come in any order.
    Bytes mixed = File3ds({Chunk(0x9999, Bytes(3)), Chunk(0xB000, Bytes(20)),
                           Chunk(0x2100, {}, {Chunk(0x0030, U16Bytes(5)), Chunk(0x0011, Rgb(9, 8, 7))}),
                           Chunk(0x0100, Bytes{0, 0, 128, 63, 1, 2})});
    Read r = ReadBytes(mixed);
    ASSERT_TRUE(r.ok) << r.reason;
    const Chunk3ds& mdata = r.root.children[0].children[1];
    ASSERT_EQ(mdata.children.size(), 3u);
    EXPECT_EQ(mdata.children[1].id, 0x2100);
    EXPECT_EQ(mdata.children[1].children[1].colour, 0x00070809u);
    EXPECT_EQ(mdata.children[2].value, 1.0);
    EXPECT_EQ(r.chunks, 8);
}

TEST(Reader3ds, NamesKeepTheirFirstCharacters) {
    std::string longName(300, 'n');
    Read r = ReadBytes(Chunk(0x4000, NameBytes(longName)));
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.root.children[0].name, std::string(255, 'n'));
}

TEST(Reader3ds, FloatColoursArePackedByTruncation) {
    // 0.5 x 255 = 127.5 -> 127; a value out of range keeps its low byte;
    // a value no integer holds gives 0.
    Read r = ReadBytes(Chunk(0x0010, FloatBytes({0.5f, 2.0f, 1e30f})));
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.root.children[0].colour, 0x0000FE7Fu);
}

}  // namespace
