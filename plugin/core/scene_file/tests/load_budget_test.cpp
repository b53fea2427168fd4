// What keeps a scene load within memory: one budget over everything the
// load builds, set from the machine's memory.
#include <gtest/gtest.h>

#include <functional>
#include <vector>
#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "angles.h"
#include "entity.h"
#include "layer.h"
#include "layer_list.h"
#include "load_budget.h"
#include "mesh_builder.h"
#include "scene_bytes.h"
#include "scene_file_geometry.h"
#include "scene_file_zlib.h"
#include "scene_reader.h"
#include "scene_records.h"
#include "scene_sample.h"
#include "system_services.h"

namespace {

std::vector<uint8_t> CompressedZeros(uint32_t length) {
    std::vector<uint8_t> zeros(length, 0), block;
    EXPECT_TRUE(CompressBlock(zeros.data(), length, block));
    return block;
}

TEST(LoadBudget, BlocksExpandOnlyWithinTheBudgetOfTheLoad) {
    std::vector<uint8_t> block = CompressedZeros(4000), out;
    {
        LoadBudget budget(10000);
        EXPECT_TRUE(UncompressBlock(block.data(), uint32_t(block.size()), 4000, out));
        EXPECT_EQ(out.size(), 4000u);
        EXPECT_EQ(budget.remaining, 6000u);
        EXPECT_TRUE(UncompressBlock(block.data(), uint32_t(block.size()), 4000, out));
        EXPECT_FALSE(UncompressBlock(block.data(), uint32_t(block.size()), 4000, out));  // 2000 left
    }
    // The budget ends with its scope.
    EXPECT_TRUE(UncompressBlock(block.data(), uint32_t(block.size()), 4000, out));
}

TEST(LoadBudget, ChargesPastTheBudgetRefuseTheLoadForGood) {
    EXPECT_TRUE(ChargeLoad(UINT64_MAX));  // no load under way
    LoadBudget budget(100);
    EXPECT_TRUE(ChargeLoad(60));
    EXPECT_FALSE(LoadRefused());
    EXPECT_FALSE(ChargeLoad(41));
    EXPECT_TRUE(LoadRefused());
    EXPECT_FALSE(ChargeLoad(1));  // refused stays refused
    EXPECT_EQ(LoadBudgetLeft(), 0u);
}

// What a Windows process may still take changes as memory is used around
// it, so there the budget is only seen to stay within half the machine's
// memory; a process without limits of its own gets exactly that half, and
// the test below holds the process to a known limit.
TEST(LoadBudget, TheMachinesBudgetIsAtMostHalfItsMemoryUnlessSet) {
    ASSERT_GT(PhysicalMemoryBytes(), 0u);
    EXPECT_GT(MachineLoadBudget(), 0u);
    EXPECT_LE(MachineLoadBudget(), PhysicalMemoryBytes() / 2);
    if (ProcessMemoryLimitBytes() == 0) {
        EXPECT_EQ(MachineLoadBudget(), PhysicalMemoryBytes() / 2);
    }
    SetLoadBudget(12345);
    EXPECT_EQ(MachineLoadBudget(), 12345u);
    SetLoadBudget(0);
    EXPECT_LE(MachineLoadBudget(), PhysicalMemoryBytes() / 2);
}

#if !defined(_WIN32)
// A process held to less than half the machine's memory gets a budget
// within its limit: a load past it fails instead of the process running
// out of memory.
TEST(LoadBudget, AProcesssDataLimitBoundsTheBudget) {
    const uint64_t limit = uint64_t(1) << 30;
    ASSERT_GT(PhysicalMemoryBytes() / 2, limit);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        struct rlimit data = {};
        getrlimit(RLIMIT_DATA, &data);
        data.rlim_cur = rlim_t(limit);
        _exit(setrlimit(RLIMIT_DATA, &data) == 0 && MachineLoadBudget() == limit ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
#endif

}  // namespace

namespace {

// Loads run within a budget of 256 MiB here, so that a file that asks for
// more is seen to fail without the test asking the machine for it.
class LoadBudgetScene : public ::testing::Test {
protected:
    void SetUp() override { SetLoadBudget(uint64_t(256) << 20); }
    void TearDown() override { SetLoadBudget(0); }
};

void Packed(SceneBytes& s, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> block;
    ASSERT_TRUE(CompressBlock(payload.data(), uint32_t(payload.size()), block));
    s.U32(uint32_t(payload.size())).U32(uint32_t(block.size())).Raw(block.data(), block.size());
}

// An ordinary layer of count vertices, all 0, at the given bits per
// coordinate (32 raw), with the given number of triangles on vertex 0 (in
// the first triangle form: their records compressed), without edges or
// texts.
void ZeroLayer(SceneBytes& s, uint32_t count, uint32_t precision, uint32_t triangles = 0) {
    s.Chunk(ChunkTag(LayerChunk, 3)).Str("Z").F32(1).F32(1).U32(1);
    const bool raw = precision == RawPrecision;
    std::vector<uint8_t> payload(raw ? size_t(count) * 12 : (size_t(count) * 3 * precision + 7) / 8), block;
    ASSERT_TRUE(CompressBlock(payload.data(), uint32_t(payload.size()), block));
    s.Chunk(ChunkTag(VertexChunk, raw ? VertexRawVersion : VertexQuantisedVersion)).U32(count);
    s.U32(uint32_t(block.size())).Raw(block.data(), block.size());
    if (!raw) s.U32(uint32_t(payload.size())).Floats({0, 1, 0, 1, 0, 1}).U32(precision);
    s.Chunk(ChunkTag(EdgeChunk, 3)).U32(0);
    if (triangles == 0) {
        s.Chunk(ChunkTag(TriangleChunk, 2)).U32(0);
    } else {
        std::vector<uint8_t> records(size_t(triangles) * 20, 0), packed;
        ASSERT_TRUE(CompressBlock(records.data(), uint32_t(records.size()), packed));
        s.Chunk(ChunkTag(TriangleChunk, 1))
            .U32(triangles)
            .U32(uint32_t(packed.size()))
            .Raw(packed.data(), packed.size());
    }
    s.Chunk(ChunkTag(TextChunk, 2)).U32(0);
}

SceneBytes& Arc(SceneBytes& s, float sweep) {
    return s.U32(EntityTypeArc)
        .U32(0)
        .Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})
        .F32(0)
        .F32(sweep)
        .F32(1)
        .F32(1)
        .U32(1);
}

std::vector<uint8_t> OneLayerList(uint32_t layers, const std::function<void(SceneBytes&)>& body) {
    SceneBytes s;
    s.BeginScene();
    s.Chunk(ChunkTag(LayerListChunk, 3)).U32(layers);
    body(s);
    return s.EndScene();
}

// 8 KB of 1-bit coordinates: 21 million vertices, 1 GB of records.
std::vector<uint8_t> OneBitVertices() {
    return OneLayerList(1, [](SceneBytes& s) { ZeroLayer(s, 21000000, 1), s.U32(0).U32(6).U32(16); });
}

// A layer of a million vertices and twenty instances of it: 1 GB of copies.
std::vector<uint8_t> ManyInstances() {
    return OneLayerList(21, [](SceneBytes& s) {
        ZeroLayer(s, 1000000, RawPrecision);
        for (int i = 0; i < 20; ++i) {
            s.Chunk(ChunkTag(LayerChunk, LayerInstanceVersion)).Str("I").U32(0);
            s.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        }
        s.U32(0).U32(6).U32(16);
    });
}

// A layer of 20,000 triangles and count instances of it: each copy holds
// 1.4 MB of records, and some 6 MB once the viewer shows it (its corner
// normals, render cache and outlines).
// Instance i (from 1) is of layer source(i) and moved by 1 along x.
void MeshAndInstances(
    SceneBytes& s, int count, int (*source)(int) = [](int) { return 0; }) {
    ZeroLayer(s, 10000, RawPrecision, 20000);
    for (int i = 1; i <= count; ++i) {
        s.Chunk(ChunkTag(LayerChunk, LayerInstanceVersion)).Str("I").U32(uint32_t(source(i)));
        s.Floats({1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    }
}

std::vector<uint8_t> InstancesOfAMesh(int count) {
    return OneLayerList(uint32_t(count + 1), [count](SceneBytes& s) {
        MeshAndInstances(s, count);
        s.U32(0).U32(6).U32(16);
    });
}

// A primitives layer whose entities are made by add.
std::vector<uint8_t> Primitives(uint32_t count, const std::function<void(SceneBytes&)>& add) {
    return OneLayerList(1, [&](SceneBytes& s) {
        SceneBytes records;
        add(records);
        s.Chunk(ChunkTag(LayerChunk, LayerPrimitivesVersion)).Str("P").U32(count);
        Packed(s, records.bytes);
        s.U32(0).U32(6).U32(16);
    });
}

// 2000 arcs sweeping 10^30 radians.
std::vector<uint8_t> FarSweepingArcs() {
    return Primitives(2000, [](SceneBytes& r) {
        for (int i = 0; i < 2000; ++i) Arc(r, 1.0e30f);
    });
}

// One solid turning 700,000 full ellipses a full turn: tens of gigabytes of
// mesh.
std::vector<uint8_t> HugeRevolution() {
    return Primitives(1, [](SceneBytes& r) {
        r.U32(EntityTypeSolid).U32(0).Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}).U32(0).Zeros(12);
        r.U32(700000);
        for (int i = 0; i < 700000; ++i) Arc(r, 0);
        r.U32(0).U32(0).U32(1);
        Arc(r, 0).U32(1);
    });
}

// A group of 33 million empty attributes: 3 GB of list nodes and texts.
std::vector<uint8_t> ManyAttributes() {
    return OneLayerList(0, [](SceneBytes& s) {
        const uint32_t count = 33000000;
        s.U32(1).Chunk(ChunkTag(GroupChunk, 0)).U32(0).U32(0).Zeros(12).Str("G");
        size_t attributes = s.Open(ChunkTag(AttributeChunk, 0));
        std::vector<uint8_t> pairs(size_t(count) * 2 + 1, 0), block;
        ASSERT_TRUE(CompressBlock(pairs.data(), uint32_t(pairs.size()), block));
        s.U32(uint32_t(pairs.size())).U32(uint32_t(block.size())).U32(count).Raw(block.data(), block.size());
        s.Close(attributes).U32(6).U32(16);
    });
}

// Small files that ask for far more than they hold fail as too large
// within the budget, or load within it, and a failed load leaves the
// document as it was.
TEST_F(LoadBudgetScene, HostileFilesFailOrLoadWithinTheBudget) {
    const struct {
        const char* what;
        std::vector<uint8_t> (*bytes)();
        uint32_t result;
    } cases[] = {
        {"1-bit vertices", OneBitVertices, SceneTooLarge},
        {"instances", ManyInstances, SceneTooLarge},
        // Some 40 million triangles, gigabytes of copies, in 160 KB.
        {"2,000 instances of a mesh", [] { return InstancesOfAMesh(2000); }, SceneTooLarge},
        // The copies' records would fit, not what the viewer holds for them.
        {"60 instances of a mesh", [] { return InstancesOfAMesh(60); }, SceneTooLarge},
        {"10 instances of a mesh", [] { return InstancesOfAMesh(10); }, SceneLoaded},
        {"arcs of many turns", FarSweepingArcs, SceneLoaded},
        {"revolution of 700,000 arcs", HugeRevolution, SceneTooLarge},
        {"empty attributes", ManyAttributes, SceneTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = c.bytes();
        EXPECT_LT(bytes.size(), 300000u);
        auto document = NewSceneDocument();
        document->layers->AddLayer("kept");
        ASSERT_EQ(LoadBytes(*document, bytes), c.result);
        if (c.result == SceneTooLarge) {
            ASSERT_EQ(document->layers->layerCount, 1);
            EXPECT_STREQ(document->layers->layers[0]->name, "kept");
        }
    }
}

// The copies of a layer list's instances are charged together before the
// first is made: a list whose copies do not all fit is refused with none of
// them made. Those that fit are made in file order, each instance here of
// the one before it.
TEST_F(LoadBudgetScene, InstanceCopiesAreChargedBeforeAnyIsMade) {
    const struct {
        const char* what;
        int instances;
        bool fits;
    } cases[] = {{"10 instances", 10, true}, {"60 instances", 60, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SceneBytes s;
        s.U32(uint32_t(c.instances + 1));
        MeshAndInstances(s, c.instances, [](int i) { return i - 1; });
        s.U32(0).U32(6).U32(16);
        const uint8_t* cursor = s.bytes.data();
        SceneReader reader = SceneReader::OnMemory(&cursor, s.bytes.data() + s.bytes.size());
        LayerList list;
        {
            LoadBudget budget(uint64_t(96) << 20);
            EXPECT_EQ(ReadLayerList(reader, 3, list, false), c.fits);
        }
        ASSERT_EQ(list.layerCount, c.instances + 1);
        for (int i = 1; i <= c.instances; ++i) {
            const Layer& copy = *list.layers[i];
            ASSERT_EQ(copy.vertexCount, c.fits ? 10000 : 0) << i;
            if (c.fits) {
                EXPECT_EQ(copy.vertices[0].x, float(i)) << i;
            }
        }
    }
}

// The arcs of many turns above draw one turn each.
TEST_F(LoadBudgetScene, ArcsOfManyTurnsDrawOneTurnEach) {
    auto document = NewSceneDocument();
    ASSERT_EQ(LoadBytes(*document, FarSweepingArcs()), SceneLoaded);
    const Layer& layer = *document->layers->layers[0];
    EntityArc turn;
    turn.primaryRadius = turn.secondaryRadius = 1;
    turn.sweepAngle = 2 * Pi;
    EXPECT_EQ(layer.vertexCount, 2000 * SampleArc(layer, turn).count);
}

}  // namespace
