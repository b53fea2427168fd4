// Scene files written and read back: every stored field, the header and
// its results, the older chunk forms, group attributes, and saving.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "angles.h"
#include "animation.h"
#include "entity.h"
#include "entity_file.h"
#include "layer.h"
#include "layer_group.h"
#include "layer_list.h"
#include "scene_bytes.h"
#include "scene_file_fixture.h"
#include "scene_file_zlib.h"
#include "scene_sample.h"
#include "slide.h"

namespace {

// Writes the scene (without the progress bar, which paces its caller).
void WriteSceneFile(const ViewDocument& document, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(WriteScene(file, document, false));
    std::fclose(file);
}

uint32_t LoadSceneFile(ViewDocument& document, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 99;
    SceneReader reader = SceneReader::OnFile(file);
    uint32_t result = LoadScene(reader, document, false);
    std::fclose(file);
    return result;
}

// Restores the viewer's values that a test changes.
class SceneFileTest : public ::testing::Test {
protected:
    SceneViewerSettings before = SceneViewerSettings::Current();
    void TearDown() override { before.Apply(); }
};

// A scene loaded and saved again, generation after generation, writes the
// same bytes: quantised coordinates keep their codes instead of drifting.
TEST_F(SceneFileTest, ResavingALoadedSceneWritesTheSameBytes) {
    for (uint32_t precision : {32u, 16u, 12u, 8u}) {
        SCOPED_TRACE(precision);
        ScratchPath first("first.jov"), again("again.jov");
        auto saved = NewSceneDocument();
        FillSampleScene(*saved, precision);
        WriteSceneFile(*saved, first.path);
        const std::vector<uint8_t> bytes = ReadWholeFile(first.path);
        std::string path = first.path;
        for (int generation = 0; generation < 4; ++generation) {
            auto loaded = NewSceneDocument();
            ASSERT_EQ(LoadSceneFile(*loaded, path), SceneLoaded);
            WriteSceneFile(*loaded, again.path);
            ASSERT_EQ(ReadWholeFile(again.path), bytes) << "generation " << generation;
            path = again.path;
        }
    }
}

TEST_F(SceneFileTest, EveryStoredFieldComesBackAtEachPrecision) {
    for (uint32_t precision : {32u, 16u, 12u, 8u}) {
        SCOPED_TRACE(precision);
        ScratchPath path("scene.jov");
        auto saved = NewSceneDocument();
        FillSampleScene(*saved, precision);
        const SceneViewerSettings viewer = SampleViewerSettings(0);
        viewer.Apply();
        WriteSceneFile(*saved, path.path);
        SampleViewerSettings(1).Apply();

        auto loaded = NewSceneDocument();
        ASSERT_EQ(LoadSceneFile(*loaded, path.path), SceneLoaded);
        ExpectSameScene(*saved, *loaded, precision);
        EXPECT_TRUE(SameViewerSettings(SceneViewerSettings::Current(), viewer));
        EXPECT_EQ(loaded->cameraLoaded, 1u);

        // The scene's size closes the file: the bytes up to the end chunk.
        std::vector<uint8_t> bytes = ReadWholeFile(path.path);
        EXPECT_EQ(U32At(bytes, 0), ChunkTag(FileVersionTag, FileVersion));
        EXPECT_EQ(U32At(bytes, bytes.size() - 12), EndChunkTag);
        EXPECT_EQ(U32At(bytes, bytes.size() - 4), bytes.size() - 4);
    }
}

TEST_F(SceneFileTest, ModelMatrixTurnsTheCapturedVerticesOnLoad) {
    ScratchPath path("turned.jov");
    auto saved = NewSceneDocument();
    Layer* layer = saved->layers->AddLayer("L");
    layer->AddVertex(1, 2, 3, 0);
    // A quarter turn about z, then a shift along x (row vectors).
    const float turn[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    std::memcpy(saved->layers->modelMatrix, turn, sizeof(turn));
    WriteSceneFile(*saved, path.path);

    auto loaded = NewSceneDocument();
    ASSERT_EQ(LoadSceneFile(*loaded, path.path), SceneLoaded);
    const MeshVertex& v = loaded->layers->layers[0]->vertices[0];
    EXPECT_EQ(v.origX, 1.0f);
    EXPECT_FLOAT_EQ(v.x, 8.0f);
    EXPECT_FLOAT_EQ(v.y, 1.0f);
    EXPECT_FLOAT_EQ(v.z, 3.0f);
    EXPECT_FLOAT_EQ(loaded->layers->bounds[0], 8.0f);
}

TEST_F(SceneFileTest, HeaderDecidesTheResult) {
    auto header = [](uint32_t tag, uint32_t length, const char* versionTag, uint32_t scheme) {
        SceneBytes s;
        s.U32(tag).U32(length).Raw(versionTag, 16).U32(scheme).Zeros(12).U8(0);
        s.U32(EndChunkTag).U32(0);
        return s.bytes;
    };
    const char* tag = SceneVersionTag;
    const struct {
        std::vector<uint8_t> bytes;
        uint32_t result;
    } cases[] = {
        {header(0xFFFF0009, 40, tag, 1084), SceneLoaded},
        {header(0xFFFF000A, 40, tag, 1084), SceneNewer},
        {header(0xFFFF00FE, 40, tag, 1084), SceneNewer},
        {header(0xFFFF00FF, 40, tag, 1084), SceneDamaged},
        {header(0xFFFF0000, 40, tag, 1084), SceneDamaged},
        {header(0xFFFF0009, 0, tag, 1084), SceneDamaged},
        {header(0xFFFF0009, 40, "qz_010909_____X", 1084), SceneIncompatible},
        {{0x09, 0x00, 0xFF}, SceneDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U32At(c.bytes, 0));
        auto document = NewSceneDocument();
        EXPECT_EQ(LoadBytes(*document, c.bytes), c.result);
    }

    // An unknown colour scheme reads as the medium one.
    auto document = NewSceneDocument();
    ASSERT_EQ(LoadBytes(*document, header(0xFFFF0009, 40, tag, 1086)), SceneLoaded);
    EXPECT_EQ(SceneViewerSettings::Current().colourScheme, 1084u);
}

// A scene of older chunk forms, as earlier versions wrote them.
std::vector<uint8_t> OldScene() {
    SceneBytes s;
    s.BeginScene();
    // Document chunk 0106 with an options chunk of version 03, then an old
    // document chunk 0105 that holds its options itself.
    size_t document = s.Open(ChunkTag(DocumentChunk, 0x06));
    size_t options = s.Open(ChunkTag(OptionsChunk, 0x03));
    s.U8(1).U8(0).U8(1).U32(1062).U8(0).U8(1).U8(0).U8(0).U32(0).U8(0).U8(0).U32(1049).U32(0);
    // Passwords that fill their 21 bytes: read back, they are terminated.
    s.U8(1).Floats({1, 2, 3, 4}).U32(1119).U32(10).Zeros(36).Raw(std::string(42, 'x').data(), 42);
    s.Close(options).Zeros(16).U8(0).Close(document);
    s.Chunk(ChunkTag(DocumentChunk, 0x05)).Zeros(16).U8(1).U8(1).U8(0).U32(1064).U8(1).U8(0).U8(0).U8(0).U8(1);
    s.U32(12).U32(1051).U32(2).U8(1).U8(1);
    // Light of the former scale; three cameras, the first of version 01.
    s.Chunk(ChunkTag(LightChunk, 1)).Floats({7.5f, 0.5f, 0, 0}).U8(0);
    s.Chunk(ChunkTag(CameraChunk, 1)).U32(4).F32(100).Zeros(36).U32(0).U8(0);
    for (const char* name : {"Second", "Third"})
        s.Chunk(ChunkTag(CameraChunk, 2)).Str(name).U32(4).Zeros(40).U32(0).U8(0);
    // Layer list 01: a layer 0301 with its colour and edges 0501 (a zlib
    // block of vertex pairs), a layer 0302 of opacity 0, a primitives layer
    // 03A2 with a cube stored as it is.
    s.Chunk(ChunkTag(LayerListChunk, 0x01)).U32(3);
    s.Chunk(ChunkTag(LayerChunk, 0x01)).Str("Old").U32(0x0000FF).F32(1).F32(0.01f).U32(1);
    std::vector<uint8_t> vertices, edges;
    const float points[6] = {0, 0, 0, 1, 1, 1};
    const uint32_t pair[2] = {1, 0};
    CompressBlock(points, sizeof(points), vertices);
    CompressBlock(pair, sizeof(pair), edges);
    s.Chunk(ChunkTag(VertexChunk, 1)).U32(2).U32(uint32_t(vertices.size())).Raw(vertices.data(), vertices.size());
    s.Chunk(ChunkTag(EdgeChunk, 1)).U32(1).U32(uint32_t(edges.size())).Raw(edges.data(), edges.size());
    s.Chunk(ChunkTag(TriangleChunk, 1)).U32(0);
    s.Chunk(ChunkTag(LayerChunk, 0x02)).Str("Clear").F32(1).F32(0).U32(1);
    s.Chunk(ChunkTag(VertexChunk, 1)).U32(0).Chunk(ChunkTag(EdgeChunk, 2)).U32(0);
    s.Chunk(ChunkTag(TriangleChunk, 1)).U32(0);
    s.Chunk(ChunkTag(LayerChunk, 0xA2)).Str("Box").U32(1);
    s.U32(4).U32(0x00FF00).Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}).U32(7);
    // Slide 01 (no annotations) without its model matrix; animation 01.
    s.Chunk(ChunkTag(SlideChunk, 0x01)).Str("S");
    s.Chunk(ChunkTag(CameraChunk, 2)).Str("").U32(1).Zeros(40).U32(0).U8(0);
    for (float opacity : {std::nanf(""), 0.5f, 0.5f}) {
        s.Chunk(ChunkTag(LayerChunk, 0x02)).Str("").F32(0.5f).F32(opacity).U32(2);
        s.Chunk(ChunkTag(VertexChunk, 1)).U32(0).Chunk(ChunkTag(EdgeChunk, 3)).U32(0);
        s.Chunk(ChunkTag(TriangleChunk, 2)).U32(0);
    }
    s.Chunk(ChunkTag(OptionsChunk, 0x01)).Zeros(25);
    s.Chunk(ChunkTag(LightChunk, 1)).Floats({0.5f, 0.5f, 0, 0}).U8(0);
    s.U32(1084).Zeros(12).U32(7);
    s.Chunk(ChunkTag(AnimationChunk, 0x01)).Str("A").U32(1).Floats({1, 2, 3}).Zeros(24).U32(1).U32(2).U32(3);
    return s.EndScene();
}

TEST_F(SceneFileTest, OlderChunkFormsAreRead) {
    SceneViewerSettings viewer = SampleViewerSettings(1);
    viewer.Apply();
    auto document = NewSceneDocument();
    ASSERT_EQ(LoadBytes(*document, OldScene()), SceneLoaded);
    const ViewDocument& d = *document;
    // Options 03 leave the light symbol and the viewer's preferences.
    EXPECT_EQ(d.lightVisible, 1);
    viewer.colourScheme = 1084;
    std::memset(viewer.customColours, 0, sizeof(viewer.customColours));
    EXPECT_TRUE(SameViewerSettings(SceneViewerSettings::Current(), viewer));
    EXPECT_EQ(d.clipPlane[3], 4.0f);
    EXPECT_EQ(strnlen(d.openPassword, PasswordSize), size_t(PasswordSize - 1));
    EXPECT_EQ(strnlen(d.writePassword, PasswordSize), size_t(PasswordSize - 1));
    EXPECT_EQ(d.baseType, 1119u);
    // The old document chunk came after it.
    EXPECT_EQ(d.renderMode, uint32_t(RenderModeSolid));
    EXPECT_EQ(d.outlineStyle, 1064u);
    EXPECT_EQ(d.layerMode, 1051u);
    EXPECT_EQ(d.currentLayer, 2);
    EXPECT_EQ(d.inverseFaces, 1);
    EXPECT_FLOAT_EQ(d.light.ambiance, 0.5f);
    EXPECT_STREQ(d.camera.name, "");
    EXPECT_STREQ(d.savedCamera.name, "Second");

    const LayerList& list = *d.layers;
    ASSERT_EQ(list.layerCount, 3);
    const Layer& old = *list.layers[0];
    EXPECT_EQ(old.opacity, 1.0f);  // 0.01 is taken for opaque
    ASSERT_EQ(old.edgeCount, 1);
    EXPECT_EQ(old.edges[0].colour, 0x0000FFu);
    EXPECT_EQ(list.layers[1]->opacity, 0.0f);
    const Layer& box = *list.layers[2];
    ASSERT_EQ(box.entities.GetCount(), 1);
    EXPECT_EQ(box.vertexCount, 8);  // tessellated as it was read
    EXPECT_EQ(box.triangleCount, 12);

    ASSERT_EQ(d.slideCount, 1);
    EXPECT_EQ(d.slides[0].annotationCount, 0);
    ASSERT_EQ(d.slides[0].layerStateCount, 3);
    EXPECT_EQ(d.slides[0].layerStates[2].alwaysWireframe, 1);
    EXPECT_EQ(d.slides[0].layerStates[0].opacity, 1.0f);  // not a number: opaque
    EXPECT_EQ(d.slides[0].modelMatrix[0], 1.0f);
    ASSERT_EQ(d.animationCount, 1);
    EXPECT_EQ(d.animations[0].points[0].origZ, 3.0f);
    EXPECT_EQ(d.animations[0].modelMatrix[15], 1.0f);
    EXPECT_EQ(d.animations[0].duration, 3u);
}

TEST_F(SceneFileTest, GroupAttributesAreStoredNewestFirstAndReadBackInTheSameOrder) {
    ScratchPath path("groups.jov");
    auto saved = NewSceneDocument();
    saved->layers->AddLayer("L");
    auto* group = new LayerGroup(0, "G");
    group->AddAttribute("a", "1");
    group->AddAttribute("bc", "");
    saved->layers->AddGroup(group);
    saved->layers->AddGroup(new LayerGroup(1, "Bare"));
    WriteSceneFile(*saved, path.path);

    // Newest first: bc, NUL, NUL, a, NUL, 1, NUL and one more zero.
    std::vector<uint8_t> bytes = ReadWholeFile(path.path);
    auto find = [&](size_t from) {
        while (from + 4 <= bytes.size() && U32At(bytes, from) != ChunkTag(AttributeChunk, 0)) ++from;
        return from;
    };
    const size_t at = find(0);
    ASSERT_LT(at + 20, bytes.size());
    EXPECT_EQ(U32At(bytes, at + 8), 9u);
    EXPECT_EQ(U32At(bytes, at + 16), 2u);
    std::vector<uint8_t> pairs;
    ASSERT_TRUE(UncompressBlock(&bytes[at + 20], U32At(bytes, at + 12), 9, pairs));
    EXPECT_EQ(pairs, (std::vector<uint8_t>{'b', 'c', 0, 0, 'a', 0, '1', 0, 0}));
    // A group without attributes: an empty attribute chunk.
    const size_t bare = find(at + 20 + U32At(bytes, at + 12));
    ASSERT_LT(bare + 8, bytes.size());
    EXPECT_EQ(U32At(bytes, bare + 4), 0u);

    auto loaded = NewSceneDocument();
    ASSERT_EQ(LoadSceneFile(*loaded, path.path), SceneLoaded);
    const GroupAttribute* first = loaded->layers->groups[0]->attributes;
    ASSERT_TRUE(first && first->next);
    EXPECT_STREQ(first->name, "bc");
    EXPECT_STREQ(first->next->name, "a");
}

TEST_F(SceneFileTest, LayersChangedAfterGroupsAndSlidesStillSave) {
    ScratchPath path("changed.jov");
    auto saved = NewSceneDocument();
    LayerList& list = *saved->layers;
    for (const char* name : {"A", "B", "C"}) list.AddLayer(name);
    auto* group = new LayerGroup(0, "G");
    group->AddMember(list.layers[2]);
    list.AddGroup(group);
    Slide* slide = saved->AppendSlide();
    slide->layerStates = static_cast<LayerState*>(std::calloc(1, sizeof(LayerState)));
    slide->layerStateCount = 1;
    // The first layer goes: the others keep their old index fields. A
    // layer comes that the slide has no state for.
    list.RemoveLayer(0);
    list.AddLayer("D")->opacity = 0.25f;
    WriteSceneFile(*saved, path.path);

    auto loaded = NewSceneDocument();
    ASSERT_EQ(LoadSceneFile(*loaded, path.path), SceneLoaded);
    const LayerGroup& read = *loaded->layers->groups[0];
    ASSERT_EQ(read.memberCount, 1);
    EXPECT_STREQ(read.members[0]->name, "C");
    // The slide keeps its one state and takes the layer's own for the new.
    const Slide& s = loaded->slides[0];
    ASSERT_EQ(s.layerStateCount, 3);
    EXPECT_EQ(s.layerStates[0].opacity, 0.0f);
    EXPECT_EQ(s.layerStates[2].opacity, 0.25f);
}

// A primitives layer holding the entity, saved and loaded back.
std::unique_ptr<ViewDocument> SavedAndLoaded(Entity* entity, uint32_t& result) {
    ScratchPath path("entity.jov");
    auto saved = NewSceneDocument();
    saved->layers->AddPrimitivesLayer("P")->entities.AddTail(entity);
    WriteSceneFile(*saved, path.path);
    auto loaded = NewSceneDocument();
    result = LoadSceneFile(*loaded, path.path);
    return loaded;
}

const Entity& FirstEntity(const ViewDocument& d) {
    return *static_cast<const Entity*>(d.layers->layers[0]->entities.GetAt(0));
}

// Whatever the depth of a nesting of solids, what saves loads back whole:
// here far deeper than a call stack could follow.
TEST_F(SceneFileTest, SolidsNestedToAnyDepthSaveAndLoadBack) {
    const int depth = 100000;
    EntitySolid* outer = NestedSolids(depth);
    EntitySolid* inner = outer;
    while (inner->boundaryA.GetCount() > 0) inner = static_cast<EntitySolid*>(inner->boundaryA.GetAt(0));
    inner->colour = 0x123456;
    inner->sweep = new EntityArc();
    inner->sweep->sweepAngle = 1.5f;
    uint32_t result;
    auto loaded = SavedAndLoaded(outer, result);
    ASSERT_EQ(result, SceneLoaded);
    const Entity* entity = &FirstEntity(*loaded);
    int read = 1;
    for (;; ++read) {
        ASSERT_EQ(entity->type, EntityTypeSolid);
        const OCObjectList& list = static_cast<const EntitySolid*>(entity)->boundaryA;
        if (list.GetCount() == 0) break;
        entity = static_cast<const Entity*>(list.GetAt(0));
    }
    EXPECT_EQ(read, depth);
    EXPECT_EQ(entity->colour, 0x123456);
    const EntityArc* sweep = static_cast<const EntitySolid*>(entity)->sweep;
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->sweepAngle, 1.5f);
}

// An arc may sweep any finite angle, past two turns too; it saves and
// loads back as it was. One sweeping no finite angle is neither written
// nor read.
TEST_F(SceneFileTest, ArcsOfAnyFiniteSweepSaveAndLoadBack) {
    for (float sweep : {4 * Pi + 0.5f, -5 * Pi, 1.0e30f, -FLT_MAX}) {
        SCOPED_TRACE(sweep);
        auto* arc = new EntityArc();
        arc->sweepAngle = sweep;
        arc->primaryRadius = arc->secondaryRadius = 1;
        uint32_t result;
        auto loaded = SavedAndLoaded(arc, result);
        ASSERT_EQ(result, SceneLoaded);
        EXPECT_EQ(static_cast<const EntityArc&>(FirstEntity(*loaded)).sweepAngle, sweep);
        EXPECT_GT(loaded->layers->layers[0]->vertexCount, 0);
    }
    for (float sweep : {NAN, INFINITY, -INFINITY}) {
        SCOPED_TRACE(sweep);
        EntityArc arc;
        arc.sweepAngle = sweep;
        EXPECT_EQ(EntityRecordLength(arc), 0u);
        SceneBytes s;
        s.BeginScene();
        s.Chunk(ChunkTag(LayerListChunk, 1)).U32(1).Chunk(ChunkTag(LayerChunk, 0xA2)).Str("P").U32(1);
        s.U32(EntityTypeArc).U32(0).Zeros(64).F32(0).F32(sweep).F32(1).F32(1).U32(0);
        auto document = NewSceneDocument();
        EXPECT_EQ(LoadBytes(*document, s.EndScene()), SceneDamaged);
    }
}

// What the viewer saves it loads, however far its blocks expand: here six
// million equal vertices stored as raw floats, which compress to a
// thousandth of their size.
TEST_F(SceneFileTest, ScenesThatExpandFarLoadBack) {
    const int count = 6000000;
    auto saved = NewSceneDocument();
    Layer* layer = saved->layers->AddLayer("Equal");
    std::vector<MeshVertex> vertices(count);
    for (MeshVertex& v : vertices) v.x = v.y = v.z = 1.25f;
    layer->AddVertices(count, vertices.data());
    saved->layers->geometryPrecision = 32;
    ScratchPath path("equal.jov");
    WriteSceneFile(*saved, path.path);
    saved.reset();
    auto loaded = NewSceneDocument();
    ASSERT_EQ(LoadSceneFile(*loaded, path.path), SceneLoaded);
    const Layer& read = *loaded->layers->layers[0];
    ASSERT_EQ(read.vertexCount, count);
    EXPECT_EQ(read.vertices[count - 1].origZ, 1.25f);
}

TEST_F(SceneFileTest, SaveReplacesAFileOnlyWhenComplete) {
    ScratchPath path("kept.jov");
    const std::vector<uint8_t> earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    WriteWholeFile(path.path, earlier);
    const auto folder = std::filesystem::path(path.path).parent_path();
    auto count = [&] { return std::distance(std::filesystem::directory_iterator(folder), {}); };

    // An arc sweeping no angle a file may hold: the save fails, reports
    // it, and leaves the earlier file and nothing else.
    auto deep = NewSceneDocument();
    auto* arc = new EntityArc();
    arc->sweepAngle = NAN;
    deep->layers->AddPrimitivesLayer("Deep")->entities.AddTail(arc);
    deep->modified = 1;
    EXPECT_FALSE(SaveScene(*deep, path.path.c_str(), 0));
    EXPECT_EQ(deep->modified, 1);
    EXPECT_EQ(ReadWholeFile(path.path), earlier);
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(SaveScene(*deep, (folder / "missing" / "x.jov").string().c_str(), 0));

    // A complete scene takes the file's place.
    auto saved = NewSceneDocument();
    FillSampleScene(*saved, 12);
    saved->modified = 1;
    ASSERT_TRUE(SaveScene(*saved, path.path.c_str(), 0));
    EXPECT_EQ(saved->modified, 0);
    EXPECT_EQ(count(), 1);
    auto loaded = NewSceneDocument();
    ASSERT_EQ(LoadSceneFile(*loaded, path.path), SceneLoaded);
    ExpectSameScene(*saved, *loaded, 12);
}

}  // namespace
