// The 3DS reader on damaged input: every frame fault fails with its reason
// and leaves no tree; tolerated oddities read through; a sub-chunk that
// overruns its parent ends it, and a file cut short ends its top-level
// chunk, each saying what it left out; the tree keeps only what the scene
// conversion reads, within the memory budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "chunk_builder.h"
#include "reader_3ds.h"

namespace {

struct Read {
    bool ok;
    std::string reason;
    std::string leftOut;
    Chunk3ds root;
    int32_t chunks;
};

Read ReadBytes(const Bytes& b, uint64_t budget = UINT64_MAX) {
    Reader3ds reader;
    Read r;
    r.ok = reader.Read(b.data(), b.size(), &r.root, nullptr, budget);
    r.reason = reader.Reason();
    r.leftOut = reader.LeftOut();
    r.chunks = reader.ChunkCount();
    return r;
}

// The ids of a list of chunks, each with its sub-chunks in brackets.
std::string Ids(const std::vector<Chunk3ds>& list) {
    std::string text;
    for (const Chunk3ds& c : list) {
        char id[8];
        std::snprintf(id, sizeof id, "%04X", unsigned(c.id));
        text += (text.empty() ? "" : " ") + std::string(id);
        if (!c.children.empty()) text += "[" + Ids(c.children) + "]";
    }
    return text;
}

Bytes Nested(int depth) {
    Bytes b = Chunk(0x3D3D, {});
    for (int i = 1; i < depth; ++i) b = Chunk(0x3D3D, {}, {b});
    return b;
}

TEST(Reader3ds, DamagedFramesFailWithTheirReason) {
    Bytes shortLength = File3ds({Chunk(0x3D3E, Bytes(4), {}, 5)});
    Bytes zeroLength = File3ds({Chunk(0x3D3E, Bytes(4))});
    std::fill(zeroLength.begin() + 24, zeroLength.begin() + 28, 0);
    Bytes manyPoints = File3ds({Chunk(0x4110, U16Bytes(1000), {Chunk(0x0002, U16Bytes(1))})});
    Bytes manyFaces = File3ds({Chunk(0x4120, U16Bytes(7))});
    Bytes unterminated = File3ds({Chunk(0x4000, Bytes{'a', 'b'})});
    Bytes shortColour = File3ds({Chunk(0x0010, FloatBytes({1, 1}))});
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "the file is empty"},
        {"head cut", Bytes{0x4D, 0x4D, 10}, "a chunk head at byte 0 runs past the end of the data"},
        {"length under the head", shortLength, "chunk 0x3D3E at byte 22 has length 5, shorter than its head"},
        {"length zero", zeroLength, "has length 0, shorter than its head"},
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
    // Unknown chunks, key-frame data, bytes after a payload and a tail too
    // short for a head are passed over; sub-chunks come in any order.
    Bytes mixed = File3ds({Chunk(0x9999, Bytes(3)), Chunk(0xB000, Bytes(20)),
                           Chunk(0x2100, {}, {Chunk(0x0030, U16Bytes(5)), Chunk(0x0011, Rgb(9, 8, 7))}),
                           Chunk(0xAFFF, {}, {Chunk(0xA050, {}, {Chunk(0x0031, Bytes{0, 0, 128, 63, 1, 2})})}),
                           Chunk(0x0100, FloatBytes({1}))});
    Read r = ReadBytes(mixed);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(Ids(r.root.children), "4D4D[3D3D[2100[0011] AFFF[A050[0031]]]]");
    const Chunk3ds& mdata = r.root.children[0].children[0];
    EXPECT_EQ(mdata.children[0].children[0].colour, 0x00070809u);
    EXPECT_EQ(mdata.children[1].children[0].children[0].value, 1.0);
    EXPECT_EQ(r.chunks, 7);
}

TEST(Reader3ds, KeepsOnlyWhatTheSceneReads) {
    Bytes file = File3ds({
        Chunk(0x0100, FloatBytes({1})),  // the master scale
        Chunk(0x0011, Rgb(1, 2, 3)),     // a colour of nothing
        Chunk(0x1200, {}),               // a background, sent even empty
        Chunk(0x4000, NameBytes("nothing"), {Chunk(0x4012, {})}),
        MeshObject("m", Points({0, 0, 0}), Faces({}), {Chunk(0x4130, Group("x", {})), Chunk(0x4150, Bytes(4))}),
        // A mesh outside a named object is only walked.
        Chunk(0x4100, {}, {Chunk(0x4110, Points({1, 1, 1}))}),
        Chunk(0x4000, NameBytes("lamp"),
              {Chunk(0x4600, FloatBytes({0, 0, 1}),
                     {Chunk(0x0012, Rgb(1, 1, 1)), Chunk(0x4610, FloatBytes({0, 0, 0, 1, 2}))})}),
        Material("mat", {Chunk(0xA020, {}, {Chunk(0x0010, FloatBytes({1, 1, 1}))}), Chunk(0xA100, U16Bytes(1)),
                         Chunk(0xA050, {}, {Chunk(0x0030, U16Bytes(5))})}),
        Chunk(0xAFFF, {}, {Chunk(0xA100, U16Bytes(3))}),  // a material without a name
    });
    Read r = ReadBytes(file);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(Ids(r.root.children),
              "4D4D[3D3D[1200 4000[4100[4110 4120[4130]]] 4000[4600[4610]] AFFF[A000 A020[0010] A050[0030]]]]");
}

TEST(Reader3ds, FileOfEmptyChunksKeepsNoRecord) {
    // A million 6-byte chunks, containers and unknown ones: an empty scene
    // whose tree costs nothing, not a record for each.
    Read r = ReadBytes(EmptyChunks(1000000, {0x3D3D, 0x4012, 0x9999}));
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_TRUE(r.root.children.empty());
    EXPECT_EQ(r.chunks, 0);
}

TEST(Reader3ds, RecordsPastTheBudgetRefuseTheFile) {
    // Ten thousand empty ambient lights, each a light of the scene; and a
    // point array of 65535 points.
    Bytes points;
    PutU16(points, 65535);
    points.resize(2 + 65535 * 12);
    const Bytes files[] = {EmptyChunks(10000, {0x2100}),
                           File3ds({Chunk(0x4000, NameBytes("m"), {Chunk(0x4100, {}, {Chunk(0x4110, points)})})})};
    for (const Bytes& file : files) {
        EXPECT_TRUE(ReadBytes(file, 4u << 20).ok);
        Read r = ReadBytes(file, 100000);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.reason.find("asks for more memory than the import's budget of 1 MB"), std::string::npos)
            << r.reason;
        EXPECT_TRUE(r.root.children.empty());
    }
}

TEST(Reader3ds, ChunkPastItsParentEndsTheParent) {
    // What the chunk holds up to its parent's end (or the end of a file
    // cut short) is read; what does not fit there leaves the chunk out.
    // Either way the read goes on after the parent, never reads the
    // parent's neighbours as the chunk's, and says what it left out.
    Bytes point = FloatBytes({1, 2, 3});
    Bytes cutInPoints = File3ds({MeshObject("m", Points({0, 0, 0, 1, 1, 1}), Faces({0, 1, 1, 0}))});
    cutInPoints.resize(cutInPoints.size() / 2);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* ids;
        const char* leftOut;
    } cases[] = {
        {"a light past its object",
         File3ds({Chunk(0x4000, NameBytes("a"), {Chunk(0x4600, point, {Chunk(0x0011, Rgb(1, 2, 3))}, 200)}),
                  Chunk(0x4000, NameBytes("b"), {Chunk(0x4600, point)})}),
         "4D4D[3D3D[4000[4600[0011]] 4000[4600]]]", ""},
        // The object takes the rest of its parent, the background with it.
        {"a length that wraps",
         File3ds({Chunk(0x4000, NameBytes("a"), {Chunk(0x4600, point)}, 0xFFFFFFF0u), Chunk(0x1200, {})}),
         "4D4D[3D3D[4000[4600 1200]]]", ""},
        {"faces that do not fit",
         File3ds({Chunk(0x4000, NameBytes("c"),
                        {Chunk(0x4100, {}, {Chunk(0x4110, Points({0, 0, 0})), Chunk(0x4120, U16Bytes(40), {}, 300)})}),
                  MeshObject("d", Points({0, 0, 0}), Faces({0, 0, 0, 0}))}),
         "4D4D[3D3D[4000[4100[4110]] 4000[4100[4110 4120]]]]",
         "chunk 0x4120 at byte 56, cut to 8 of the 300 bytes it claims by the end of its parent, was left out: a "
         "face array at byte 64 counts 40 records that its chunk does not hold"},
        {"points that take the faces", PointsTakingFaces(), "4D4D[3D3D[4000[4100[4110]]]]",
         "chunk 0x4110 at byte 36 claims 100044 bytes, more than the 60 its parent holds: the 16 bytes from byte 80 "
         "to its parent's end were not read"},
        {"a file cut in its key-frame data", CutInKeyframes(), "4D4D[3D3D[4000[4100[4110 4120]]]]",
         "the file ends at byte 102, 30 bytes before the end of chunk 0xB000 at byte 86"},
        {"a file cut in its points", cutInPoints, "",
         "the file ends at byte 42, 26 bytes before the end of chunk 0x4110 at byte 36; chunk 0x4110 at byte 36, cut "
         "to 6 of the 32 bytes it claims by the end of the file, was left out: a run of 16-bit values at byte 42 runs "
         "past the end of its chunk"},
    };
    for (const Case& c : cases) {
        Read r = ReadBytes(c.bytes);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.reason;
        EXPECT_EQ(Ids(r.root.children), c.ids) << c.name;
        EXPECT_EQ(r.leftOut, c.leftOut) << c.name;
    }
}

TEST(Reader3ds, NamesKeepTheirFirstCharacters) {
    std::string longName(300, 'n');
    Read r = ReadBytes(Chunk(0x4000, NameBytes(longName), {Chunk(0x4600, FloatBytes({0, 0, 0}))}));
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.root.children[0].name, std::string(255, 'n'));
}

TEST(Reader3ds, FloatColoursArePackedByTruncation) {
    // 0.5 x 255 = 127.5 -> 127; a value out of range keeps its low byte;
    // a value no integer holds gives 0.
    Read r = ReadBytes(Chunk(0x1200, {}, {Chunk(0x0010, FloatBytes({0.5f, 2.0f, 1e30f}))}));
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.root.children[0].children[0].colour, 0x0000FE7Fu);
}

}  // namespace
