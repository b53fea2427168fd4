// Damaged scene files: cut short, counts far too large, impossible
// precisions, nesting without end, flipped bytes. Each is answered as
// damaged (3), without a crash or a huge allocation, and leaves the
// document and the viewer as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>

#include "animation.h"
#include "entity.h"
#include "entity_file.h"
#include "layer.h"
#include "layer_group.h"
#include "layer_list.h"
#include "scene_bytes.h"
#include "scene_file_fixture.h"
#include "scene_file_geometry.h"
#include "scene_file_zlib.h"
#include "scene_sample.h"
#include "scene_validator.h"
#include "slide.h"

namespace {

// The viewer's settings are shared by the whole process, so they are taken when the fixture is
// built and put back after each test, whatever the test or a load applied.
class DamagedSceneTest : public ::testing::Test {
protected:
    SceneViewerSettings before = SceneViewerSettings::Current();
    void TearDown() override { before.Apply(); }
};

// Goes through a real file, because WriteScene writes to a FILE.
std::vector<uint8_t> SavedSample(uint32_t precision) {
    ScratchPath path("sample.jov");
    auto document = NewSceneDocument();
    FillSampleScene(*document, precision);
    FILE* file = std::fopen(path.path.c_str(), "wb");
    EXPECT_TRUE(file && WriteScene(file, *document, false));
    // Closing flushes the buffered bytes, so it has to come before the file is read back.
    if (file) std::fclose(file);
    return ReadWholeFile(path.path);
}

// A tag has 0xFFFF in its upper half and a known chunk kind below. Payload bytes may look like one
// by chance, which only adds another place to cut.
bool IsKnownTag(uint32_t v) {
    if ((v >> 16) != 0xFFFF) return false;
    const uint8_t kind = ChunkKindOf(v);
    return kind <= AttributeChunk || kind == EndChunk;
}

TEST_F(DamagedSceneTest, CutAtAnyChunkBoundaryLeavesTheDocumentAsItWas) {
    const std::vector<uint8_t> bytes = SavedSample(12);
    // Every chunk's start, the ends of its tag and length, its end, and one
    // byte after each.
    std::set<size_t> cuts;
    // Moves byte by byte since chunks follow each other without alignment, and stops where a tag
    // and its length no longer fit.
    for (size_t i = 0; i + 8 <= bytes.size(); ++i) {
        if (!IsKnownTag(U32At(bytes, i))) continue;
        // A chunk at byte 100 with length 20 gives cuts at 100, 104, 108 and 128, and at 101, 105,
        // 109 and 129.
        for (size_t at : {i, i + 4, i + 8, i + 8 + size_t(U32At(bytes, i + 4))}) {
            for (size_t near : {at, at + 1}) {
                // Also drops ends that a chance tag's meaningless length puts past the file. Cuts
                // that would lose only the last four bytes or fewer are not tried.
                if (near < bytes.size() - 4) cuts.insert(near);
            }
        }
    }
    // Guards the test itself: if tags were no longer recognised, the loop below would pass with
    // little or nothing cut.
    ASSERT_GT(cuts.size(), 150u);

    // The document and settings are filled from variant 1 of the sample, unlike the saved file, so
    // that anything a failed load left behind would show in the comparison.
    auto document = NewSceneDocument();
    FillSampleScene(*document, 32, 1);
    SampleViewerSettings(1).Apply();
    // All cuts load into the same document, which is compared once at the end; a difference there
    // does not tell which cut caused it.
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        ASSERT_EQ(LoadBytes(*document, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut))), SceneDamaged);
    }
    auto reference = NewSceneDocument();
    FillSampleScene(*reference, 32, 1);
    ExpectSameScene(*reference, *document, 32);
    EXPECT_TRUE(SameViewerSettings(SceneViewerSettings::Current(), SampleViewerSettings(1)));
    // The whole file still reads.
    EXPECT_EQ(LoadBytes(*document, bytes), SceneLoaded);
}

// The values of a small scene that uses most chunk readers; each case
// makes one of them hostile.
struct Counts {
    // These are only what the file claims. The builders below encode the same payloads whatever
    // the values, so vertices = 4 announces four over the three that are there, and the defaults
    // are the values that match.
    uint32_t layers = 2, vertices = 3, precision = 16, edges = 1, triangles = 1, texts = 1;
    uint32_t entities = 1, profilePoints = 2, groups = 1, members = 1, memberIndex = 0, attributes = 1;
    uint32_t annotations = 1, points = 1;
};

// Writes the full length, the compressed length and then the compressed bytes.
void Packed(SceneBytes& s, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> block;
    CompressBlock(payload.data(), uint32_t(payload.size()), block);
    s.U32(uint32_t(payload.size())).U32(uint32_t(block.size())).Raw(block.data(), block.size());
}

// Builds a layer of three vertices with one edge, one triangle and one text, each chunk carrying
// its count from c.
void OrdinaryLayer(SceneBytes& s, const Counts& c) {
    s.Chunk(ChunkTag(LayerChunk, 3)).Str("L").F32(1).F32(1).U32(1);
    MeshVertex vertices[3] = {};
    vertices[1].origX = vertices[2].origY = 1;
    // Lowest and highest value for x, y and z in turn, around the points (0,0,0), (1,0,0) and
    // (0,1,0); z is flat.
    const float box[6] = {0, 1, 0, 1, 0, 0};
    // Always packed at 16 bits, whatever c.precision says: 3 vertices of 3 coordinates take 18
    // bytes, where four would need 24.
    std::vector<uint8_t> payload = EncodeVertices(vertices, 3, 16, box), block;
    CompressBlock(payload.data(), uint32_t(payload.size()), block);
    s.Chunk(ChunkTag(VertexChunk, 2)).U32(c.vertices).U32(uint32_t(block.size())).Raw(block.data(), block.size());
    s.U32(uint32_t(payload.size())).Raw(box, sizeof(box)).U32(c.precision);
    MeshEdge edge = {0, 2, 0xFF, 0, 0, 0, 0, 0, {}};
    std::vector<uint8_t> edges = EncodeEdges(&edge, 1, 3);
    s.Chunk(ChunkTag(EdgeChunk, 3)).U32(c.edges).U32(uint32_t(edges.size())).Raw(edges.data(), edges.size());
    MeshTriangle triangle = {0, 1, 2, 0xFF, 0, 0, 0, 0, {}, 0, {}};
    std::vector<uint8_t> triangles = EncodeTriangles(&triangle, 1, 3);
    s.Chunk(ChunkTag(TriangleChunk, 2)).U32(c.triangles).U32(uint32_t(triangles.size()));
    s.Raw(triangles.data(), triangles.size());
    SceneBytes text;
    text.Zeros(32).Str("T").Zeros(15).Str("Arial").Zeros(7).U32(400).Zeros(45);
    s.Chunk(ChunkTag(TextChunk, 2)).U32(c.texts);
    Packed(s, text.bytes);
}

// The layer's single entity is a profile. Its 24 zero bytes after the count are the two points of
// the default, 12 bytes each.
void PrimitivesLayer(SceneBytes& s, const Counts& c) {
    SceneBytes profile;
    profile.U32(EntityTypeProfil).U32(0).Zeros(64).U32(c.profilePoints).Zeros(24).U32(0);
    s.Chunk(ChunkTag(LayerChunk, 0xA3)).Str("P").U32(c.entities);
    Packed(s, profile.bytes);
}

std::vector<uint8_t> SmallScene(const Counts& c) {
    SceneBytes s;
    s.BeginScene();
    s.Chunk(ChunkTag(LayerListChunk, 3)).U32(c.layers);
    OrdinaryLayer(s, c);
    PrimitivesLayer(s, c);
    s.U32(c.groups).Chunk(ChunkTag(GroupChunk, 0)).U32(c.members).U32(c.memberIndex).U32(0).Zeros(12).Str("G");
    size_t attributes = s.Open(ChunkTag(AttributeChunk, 0));
    // One attribute, the name "a" with the value "b", each ended by a zero, and a last zero that
    // closes the list: 5 bytes in all.
    std::vector<uint8_t> pairs = {'a', 0, 'b', 0, 0}, block;
    CompressBlock(pairs.data(), 5, block);
    s.U32(5).U32(uint32_t(block.size())).U32(c.attributes).Raw(block.data(), block.size()).Close(attributes);
    s.U32(6).U32(16);
    s.Chunk(ChunkTag(SlideChunk, 2)).Str("S").Chunk(ChunkTag(CameraChunk, 2)).Str("").Zeros(49);
    // A slide holds one record per layer without a count, so these two match the default of two
    // layers. They are version 2 records, the oldest ReadLayerStates accepts, with empty geometry.
    for (int i = 0; i < 2; ++i) {
        s.Chunk(ChunkTag(LayerChunk, 2)).Str("").F32(1).F32(1).U32(1);
        s.Chunk(ChunkTag(VertexChunk, 1)).U32(0).Chunk(ChunkTag(EdgeChunk, 3)).U32(0);
        s.Chunk(ChunkTag(TriangleChunk, 2)).U32(0);
    }
    // The light follows the options directly, so this also covers a slide without a matrix chunk.
    // The last 20 bytes are the colour scheme, custom colours and flags.
    s.Chunk(ChunkTag(OptionsChunk, 6)).Zeros(136).Chunk(ChunkTag(LightChunk, 1)).Zeros(17).Zeros(20);
    // The zeros before the texts are the type and four coordinates, those after them the colour,
    // date, time and flags.
    s.U32(c.annotations).Chunk(ChunkTag(AnnotationChunk, 1)).Zeros(20).Str("note").Str("").Zeros(16);
    s.Chunk(ChunkTag(AnimationChunk, 2)).Str("A").U32(c.points).Zeros(12 + 24 + 12 + 64);
    return s.EndScene();
}

// The untouched scene has to load first, with each part found in its place; otherwise a later
// refusal could come from a mistake in the builders rather than from the changed value.
TEST_F(DamagedSceneTest, HostileCountsAndPrecisionsAreRefused) {
    auto document = NewSceneDocument();
    ASSERT_EQ(LoadBytes(*document, SmallScene(Counts{})), SceneLoaded);
    const LayerList& list = *document->layers;
    ASSERT_EQ(list.layerCount, 2);
    EXPECT_EQ(list.layers[0]->textCount, 1);
    EXPECT_EQ(list.layers[0]->triangleCount, 1);
    EXPECT_EQ(list.layers[1]->entities.GetCount(), 1);
    EXPECT_EQ(list.groups[0]->CountAttributes(), 1);
    EXPECT_EQ(document->slides[0].annotationCount, 1);
    EXPECT_EQ(document->animations[0].pointCount, 1);

    // As signed 32-bit numbers these are the largest value and -1, so both a product that
    // overflows and a count that turns negative are tried.
    const uint32_t huge = 0x7FFFFFFF, all = 0xFFFFFFFF;
    const struct {
        const char* what;
        // A pointer to member lets each row name the one field it spoils. Small steps matter as
        // much as huge ones: with 3 layers the reader meets the group count where a third layer
        // should start, and member index 2 is the first past layers 0 and 1.
        uint32_t Counts::*field;
        uint32_t value;
    } cases[] = {
        {"layers", &Counts::layers, all},
        {"layers + 1", &Counts::layers, 3},
        {"vertices", &Counts::vertices, huge},
        {"vertices + 1", &Counts::vertices, 4},
        {"precision 0", &Counts::precision, 0},
        {"precision 40", &Counts::precision, 40},
        {"edges", &Counts::edges, huge},
        {"triangles", &Counts::triangles, huge},
        {"texts", &Counts::texts, huge},
        {"texts + 1", &Counts::texts, 2},
        {"entities", &Counts::entities, huge},
        {"profile points", &Counts::profilePoints, huge},
        {"groups", &Counts::groups, all},
        {"members", &Counts::members, all},
        {"member index", &Counts::memberIndex, 2},
        {"attributes", &Counts::attributes, huge},
        {"annotations", &Counts::annotations, all},
        {"points", &Counts::points, all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh defaults each round, so exactly one value is wrong at a time.
        Counts counts;
        counts.*c.field = c.value;
        EXPECT_EQ(LoadBytes(*document, SmallScene(counts)), SceneDamaged);
        // The two layers are still those of the good scene loaded before the loop.
        EXPECT_EQ(document->layers->layerCount, 2);
        SceneFault fault;
        EXPECT_TRUE(ValidateScene(*document, &fault)) << fault.text;
    }
}

// A primitives layer whose one entity is a solid holding a solid in its
// first boundary, depth solids in all, of which the innermost `closed` are
// complete: the others lack the rest of their fields.
std::vector<uint8_t> NestedSolidScene(int depth, int closed) {
    // Unlike in PrimitivesLayer, the entity records of this layer version are written
    // uncompressed.
    SceneBytes s;
    s.BeginScene();
    s.Chunk(ChunkTag(LayerListChunk, 1)).U32(1).Chunk(ChunkTag(LayerChunk, 0xA2)).Str("Deep").U32(1);
    // The last number is the count of the first boundary, 1 for all but the innermost solid, and
    // the next solid written is that one member. For depth 3 the counts are 1, 1, 0.
    for (int i = 0; i < depth; ++i) s.U32(EntityTypeSolid).U32(0).Zeros(64).U32(0).Zeros(12).U32(i + 1 < depth);
    // The remaining fields come innermost first, as each solid can only end after the one inside
    // it. With closed one less than depth, it is the outermost that stays unfinished.
    for (int i = 0; i < closed; ++i) s.Zeros(16);  // boundaries B and C, no sweep, flags
    return s.EndScene();
}

// Nesting far deeper than a call stack could follow reads; the same
// nesting cut short is damaged, and what was read of it is let go.
TEST_F(DamagedSceneTest, NestingOfAnyDepthReadsAndCutShortIsDamaged) {
    const int depth = 100000;
    auto document = NewSceneDocument();
    ASSERT_EQ(LoadBytes(*document, NestedSolidScene(depth, depth)), SceneLoaded);
    const Entity* entity = static_cast<const Entity*>(document->layers->layers[0]->entities.GetAt(0));
    int read = 0;
    // Walks down by loop, as a recursive walk over 100,000 levels could itself run out of stack.
    for (; entity && entity->type == EntityTypeSolid; ++read) {
        const OCObjectList& inner = static_cast<const EntitySolid*>(entity)->boundaryA;
        entity = inner.GetCount() > 0 ? static_cast<const Entity*>(inner.GetAt(0)) : nullptr;
    }
    EXPECT_EQ(read, depth);
    // Only the last 16 bytes of fields are missing, so all 100,000 solids have been begun when the
    // reader finds the damage.
    EXPECT_EQ(LoadBytes(*document, NestedSolidScene(depth, depth - 1)), SceneDamaged);
    // The one entity is that of the complete nesting loaded above.
    EXPECT_EQ(document->layers->layers[0]->entities.GetCount(), 1);
}

// The sample saved with the sun's date set by set.
std::vector<uint8_t> SavedWithSunDate(const std::function<void(ViewDocument&)>& set) {
    // The setter runs after the sample is filled, so its date replaces the sample's.
    ScratchPath path("sun.jov");
    auto document = NewSceneDocument();
    FillSampleScene(*document, 16);
    set(*document);
    FILE* file = std::fopen(path.path.c_str(), "wb");
    EXPECT_TRUE(file && WriteScene(file, *document, false));
    if (file) std::fclose(file);
    return ReadWholeFile(path.path);
}

TEST_F(DamagedSceneTest, ASunYearPastTheDatesIsDamagedAndEveryYearTheViewerSetsLoads) {
    // The first year past the last accepted one, 3000, then the largest signed value and all bits
    // set.
    for (uint32_t year : {3001u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        auto document = NewSceneDocument();
        EXPECT_EQ(LoadBytes(*document, SavedWithSunDate([year](ViewDocument& d) { d.sunYear = year; })), SceneDamaged)
            << year;
    }
    // The first and last years, a date never set, and the clock's dates
    // held within the years whatever the clock says.
    const std::function<void(ViewDocument&)> viewerDates[] = {
        [](ViewDocument& d) { d.sunDay = 1, d.sunMonth = 3, d.sunYear = 0; },
        [](ViewDocument& d) { d.sunDay = 31, d.sunMonth = 12, d.sunYear = 3000; },
        [](ViewDocument& d) { d.sunDay = d.sunMonth = d.sunYear = 0; },
        [](ViewDocument& d) { d.SetSunTime(INT64_MAX / 2); },
        [](ViewDocument& d) { d.SetSunTime(INT64_MIN / 2); },
    };
    // The same setter runs on a plain document to give the expected date, so the two clock cases
    // need no dates written out here: they compare with whatever SetSunTime makes of such times.
    for (const auto& set : viewerDates) {
        auto document = NewSceneDocument();
        ViewDocument expected;
        set(expected);
        ASSERT_EQ(LoadBytes(*document, SavedWithSunDate(set)), SceneLoaded);
        EXPECT_EQ(document->sunDay, expected.sunDay);
        EXPECT_EQ(document->sunMonth, expected.sunMonth);
        EXPECT_EQ(document->sunYear, expected.sunYear);
    }
}

// Most of a file's bytes can be hit here, so a load may succeed or fail; what is required is an
// answer, and a valid document whenever that answer is success.
TEST_F(DamagedSceneTest, FlippedBytesNeverBreakTheReader) {
    const std::vector<uint8_t> bytes = SavedSample(16);
    // A fixed seed repeats the same random sequence on each run, so a failing round can be run
    // again.
    std::mt19937 random(1234);
    int read = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> damaged = bytes;
        // One to four flips in turn: round 0 makes one, round 3 four, round 4 one again.
        const int flips = 1 + round % 4;
        // The mask lies between 1 and 255, never 0, so each flip does change its byte, though two
        // that hit the same byte may cancel out.
        for (int k = 0; k < flips; ++k) damaged[random() % damaged.size()] ^= uint8_t(1 + random() % 255);
        auto document = NewSceneDocument();
        uint32_t result = LoadBytes(*document, damaged);
        ASSERT_LE(result, uint32_t(SceneDamaged));
        if (result != SceneLoaded) continue;
        ++read;
        SceneFault fault;
        ASSERT_TRUE(ValidateScene(*document, &fault)) << round << ": " << fault.text;
    }
    // Flips inside values (colours, coordinates, texts) still read.
    EXPECT_GT(read, 0);
}

// A file whose every chunk reads but whose values the model cannot hold
// (coordinates, cameras, light that are not numbers) is damaged too, and
// leaves the document as it was.
TEST_F(DamagedSceneTest, ValuesTheModelCannotHoldAreRefused) {
    const float nan = std::nanf("");
    const struct {
        const char* what;
        std::function<void(ViewDocument&)> spoil;
    } cases[] = {
        {"vertex", [nan](ViewDocument& d) { d.layers->layers[0]->vertices[1].origY = nan; }},
        {"camera", [nan](ViewDocument& d) { d.camera.eye.x = nan; }},
        {"light", [nan](ViewDocument& d) { d.light.intensity = nan; }},
        {"slide camera", [nan](ViewDocument& d) { d.slides[0].camera.focal = nan; }},
        // Finite, but the scene's extent is past what a float holds.
        {"extent",
         [](ViewDocument& d) {
             // Each coordinate is below the float limit of about 3.4e38, but their distance of
             // 6e38 is not and becomes infinite.
             d.layers->layers[0]->vertices[0].origX = 3e38f;
             d.layers->layers[0]->vertices[1].origX = -3e38f;
         }},
    };
    auto document = NewSceneDocument();
    FillSampleScene(*document, 32, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto spoilt = NewSceneDocument();
        // At 32 bits coordinates are stored raw, so the spoilt vertex values reach the file as
        // they are instead of being scaled into a box.
        FillSampleScene(*spoilt, 32);
        c.spoil(*spoilt);
        ScratchPath path("spoilt.jov");
        FILE* file = std::fopen(path.path.c_str(), "wb");
        // Writing is expected to succeed even with such values; it is the load that has to refuse
        // them.
        ASSERT_TRUE(file && WriteScene(file, *spoilt, false));
        std::fclose(file);
        EXPECT_EQ(LoadBytes(*document, ReadWholeFile(path.path)), SceneDamaged);
    }
    // One comparison after the loop covers every case, as all of them loaded into the same
    // document.
    auto reference = NewSceneDocument();
    FillSampleScene(*reference, 32, 1);
    ExpectSameScene(*reference, *document, 32);
}

}  // namespace
