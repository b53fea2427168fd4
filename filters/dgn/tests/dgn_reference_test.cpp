// References and shared cells on designs written by the tests into a
// folder of their own: references found where they are stored, else beside
// the design, else in the fallback folder, placed by their matrix, scale
// and origin, one level deep; shared cells drawn once into their layer
// and placed again as instances; the extended import through the module
// as a host loads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "dgn_builder.h"
#include "dgn_importer.h"
#include "filter_host.h"
#include "host_callback_entry.h"
#include "import_record.h"
#include "layer.h"
#include "layer_list.h"
#include "layer_name_item.h"
#include "memory_budget.h"
#include "mesh_records.h"
#include "module_library.h"
#include "oc_object_list.h"
#include "view_document.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A line string of level `level` through the points (UORs, 1000 a master
// unit).
Bytes Line(int level, std::initializer_list<int32_t> points) { return Element(4, level, Points(points)); }

class DgnReferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("dgn_reference_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "designs");
        document.layers = new LayerList();
        CallbackState().record = &record;
        settings.usePrimitives = false;
    }
    void TearDown() override {
        CallbackState().record = nullptr;
        fs::remove_all(folder);
    }

    std::string Path(const std::string& name) { return (folder / "designs" / name).string(); }
    int32_t Import(const std::string& path) {
        DgnImporter importer(&document, FilterHostEntry);
        importer.SetSettings(settings);
        const int32_t result = importer.Run(path.c_str());
        reason = importer.Reason();
        leftOut = importer.LeftOut();
        return result;
    }
    const Layer* Named(const char* name) {
        for (int i = 0; i < document.layers->layerCount; ++i)
            if (std::string(document.layers->layers[i]->name) == name) return document.layers->layers[i];
        return nullptr;
    }

    fs::path folder;
    ViewDocument document;
    ImportRecord record;
    DgnImportSettings settings;
    std::string reason, leftOut;
};

const double QuarterTurn[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};

TEST_F(DgnReferenceTest, DrawsReferencesBesideTheDesignPlacedByTheirTransformOneLevelDeep) {
    // The reference's own reference is not followed; the stored folder no
    // longer exists, the file lies beside the design.
    WriteFile(Path("deep.dgn"), Design({Line(3, {0, 0, 1000, 0})}));
    WriteFile(Path("ref.dgn"),
              Design({Line(2, {1000, 0, 2000, 0}), Reference("deep.dgn", true, Identity3, 1, {0, 0})}));
    WriteFile(Path("master.dgn"),
              Design({Line(1, {0, 0, 0, 1000}), Reference("C:\\gone\\old\\REF.dgn", false, Identity3, 1, {0, 0}),
                      Reference("C:\\gone\\old\\ref.dgn", true, QuarterTurn, 2, {10000, 0})}));
    ASSERT_EQ(Import(Path("master.dgn")), 1) << reason;
    ASSERT_NE(Named("LAYER_001"), nullptr);
    ASSERT_EQ(Named("LAYER_003"), nullptr);
    const Layer* placed = Named("LAYER_002");
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(placed->vertexCount, 2);
    // (1, 0) turned a quarter, doubled and moved by (10, 0).
    EXPECT_NEAR(placed->vertices[0].x, 10, 1e-5);
    EXPECT_NEAR(placed->vertices[0].y, 2, 1e-5);
    EXPECT_NEAR(placed->vertices[1].y, 4, 1e-5);
    // The reference's read runs its own 0, 50 and 100 inside the import.
    EXPECT_GE(std::count(record.progress.begin(), record.progress.end(), 0), 2);
    EXPECT_EQ(record.progress.back(), 100);
}

TEST_F(DgnReferenceTest, OpensTheStoredPathThenTheFileNameBesideTheDesignButNeverTheDesignItself) {
    // A full path fits the 64 characters a design stores for a name.
    const fs::path other =
        fs::temp_directory_path() / ("dgnfar" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(other);
    fs::create_directories(folder / "designs" / "sub");
    WriteFile(folder / "outside.dgn", Design({Line(5, {0, 0, 1000, 0})}));
    WriteFile(other / "far.dgn", Design({Line(6, {0, 0, 1000, 0})}));
    WriteFile(Path("near.dgn"), Design({Line(7, {0, 0, 1000, 0})}));
    WriteFile(folder / "designs" / "sub" / "near.dgn", Design({Line(9, {0, 0, 1000, 0})}));
    fs::create_directories(folder / "designs" / "folder.dgn");
    const std::string longName(200, 'a');
    const struct {
        std::string name;
        bool displayed;
        const char* layer;  // the layer the reference makes, if any
    } cases[] = {
        // Relative to the design's folder, with either separator.
        {"..\\outside.dgn", true, "LAYER_005"},
        {"../outside.dgn", true, "LAYER_005"},
        // The stored folder before the same name beside the design.
        {"sub\\near.dgn", true, "LAYER_009"},
        {"sub/near.dgn", true, "LAYER_009"},
        {(other / "far.dgn").string(), true, "LAYER_006"},
        // Gone from where it was stored: found beside the design.
        {"gone\\near.dgn", true, "LAYER_007"},
        {"C:\\gone\\near.dgn", true, "LAYER_007"},
        {"D:near.dgn", true, "LAYER_007"},
        {longName, true, nullptr},
        {"near.dgn", false, nullptr},
        {"folder.dgn", true, nullptr},
        // The design itself, by its name or by another way to it.
        {"C:\\old\\master.dgn", true, nullptr},
        {"..\\designs\\master.dgn", true, nullptr},
    };
    for (const auto& c : cases) {
        delete document.layers;
        document.layers = new LayerList();
        // The design's own line, drawn once whatever it attaches.
        const int length = c.name == longName ? 200 : -1;
        WriteFile(Path("master.dgn"),
                  Design({Line(1, {0, 0, 1000, 0}), Reference(c.name, c.displayed, Identity3, 1, {0, 0}, length)}));
        ASSERT_EQ(Import(Path("master.dgn")), 1) << reason;
        EXPECT_EQ(document.layers->layerCount, c.layer ? 2 : 1) << c.name;
        if (c.layer) {
            EXPECT_NE(Named(c.layer), nullptr) << c.name;
        }
        ASSERT_NE(Named("LAYER_001"), nullptr);
        EXPECT_EQ(Named("LAYER_001")->vertexCount, 2) << c.name;
    }
    fs::remove_all(other);
    // A reference that is not a design fails the import, as its read does.
    WriteFile(Path("near.dgn"), Bytes{1, 2, 3, 4, 5, 6});
    WriteFile(Path("master.dgn"), Design({Reference("near.dgn", true, Identity3, 1, {0, 0})}));
    EXPECT_EQ(Import(Path("master.dgn")), 0);
    EXPECT_EQ(reason, "Not a valid DGN file");
}

TEST_F(DgnReferenceTest, TheFallbackFolderIsTriedAfterTheDesignsOwn) {
    fs::create_directories(folder / "fallback");
    WriteFile(Path("master.dgn"), Design({Reference("C:\\gone\\ref.dgn", true, Identity3, 1, {0, 0})}));
    WriteFile(folder / "fallback" / "ref.dgn", Design({Line(4, {0, 0, 1000, 0})}));
    WriteFile(Path("ref.dgn"), Design({Line(3, {0, 0, 1000, 0})}));
    const std::string fallback = (folder / "fallback").string() + char(fs::path::preferred_separator);
    for (const char* expected : {"LAYER_003", "LAYER_004"}) {
        delete document.layers;
        document.layers = new LayerList();
        DgnImporter importer(&document, FilterHostEntry);
        importer.SetSettings(settings);
        ASSERT_EQ(importer.RunEx(Path("master.dgn").c_str(), fallback.c_str(), nullptr), 1) << importer.Reason();
        ASSERT_EQ(document.layers->layerCount, 1) << expected;
        EXPECT_STREQ(document.layers->layers[0]->name, expected);
        // Without the file beside the design, the fallback folder's.
        fs::remove(Path("ref.dgn"));
    }
}

// The vertices of a layer, or of an instance layer as the host built it.
std::vector<DgnPoint> Vertices(const Layer& layer) {
    std::vector<DgnPoint> out;
    for (int i = 0; i < layer.vertexCount; ++i)
        out.push_back({layer.vertices[i].x, layer.vertices[i].y, layer.vertices[i].z});
    return out;
}

TEST_F(DgnReferenceTest, DrawsASharedCellOnceAndPlacesItAgainAsInstances) {
    const double twice[3][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 1}};
    const double flat[3][3] = {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}};
    WriteFile(Path("master.dgn"),
              Design({SharedCellDef("BOX", {AsComponent(Line(4, {0, 0, 1000, 0, 1000, 1000}))}),
                      SharedCellDef("DOT", {AsComponent(Line(4, {0, 0, 500, 0}))}),
                      SharedCell("BOX", Identity3, {5000, 0}), SharedCell("BOX", QuarterTurn, {0, 7000}),
                      SharedCell("BOX", twice, {-3000, -3000}), SharedCell("DOT", flat, {9000, 0}),
                      SharedCell("DOT", Identity3, {0, 0}), SharedCell("NONE", Identity3, {0, 0})}));
    ASSERT_EQ(Import(Path("master.dgn")), 1) << reason;
    const Layer* box = Named("CELL_BOX");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(Named("CELL_DOT"), nullptr);
    EXPECT_EQ(Named("LAYER_004"), nullptr);
    // The first placement's geometry, in the cell's layer.
    ASSERT_EQ(box->vertexCount, 3);
    EXPECT_NEAR(box->vertices[1].x, 6, 1e-5);
    // Each later placement is an instance whose matrix puts the cell's
    // layer where that placement puts the definition.
    const struct {
        const double (*m)[3];
        double ox, oy;
    } later[] = {{QuarterTurn, 0, 7}, {twice, -3, -3}};
    int instances = 0;
    for (int i = 0; i < document.layers->layerCount; ++i) {
        const Layer& layer = *document.layers->layers[i];
        if (!layer.instance || std::string(layer.name) != "CELL_BOX") continue;
        ASSERT_LT(instances, 2);
        const auto& p = later[instances++];
        const double definition[3][2] = {{0, 0}, {1, 0}, {1, 1}};
        const std::vector<DgnPoint> got = Vertices(layer);
        ASSERT_EQ(got.size(), 3u);
        for (int v = 0; v < 3; ++v) {
            const double x = definition[v][0], y = definition[v][1];
            EXPECT_NEAR(got[size_t(v)].x, x * p.m[0][0] + y * p.m[1][0] + p.ox, 1e-4) << instances << " " << v;
            EXPECT_NEAR(got[size_t(v)].y, x * p.m[0][1] + y * p.m[1][1] + p.oy, 1e-4) << instances << " " << v;
        }
    }
    EXPECT_EQ(instances, 2);
    // The flattened placement of DOT is passed over: the next one holds
    // the cell's geometry, and no instance is made of it.
    ASSERT_NE(Named("CELL_DOT"), nullptr);
    ASSERT_EQ(Named("CELL_DOT")->vertexCount, 2);
    EXPECT_NEAR(Named("CELL_DOT")->vertices[1].x, 0.5, 1e-5);
    for (int i = 0; i < document.layers->layerCount; ++i)
        EXPECT_FALSE(document.layers->layers[i]->instance &&
                     std::string(document.layers->layers[i]->name) == "CELL_DOT");
}

TEST_F(DgnReferenceTest, NestedCellsEndAndGiveTheOuterCellItsLayerBack) {
    // OUTER places INNER, then draws a line of its own; LOOP places itself.
    WriteFile(Path("master.dgn"),
              Design({SharedCellDef("INNER", {AsComponent(Line(2, {0, 0, 100, 0}))}),
                      SharedCellDef("OUTER", {AsComponent(SharedCell("INNER", Identity3, {0, 0})),
                                              AsComponent(Line(3, {0, 0, 0, 100}))}),
                      SharedCellDef("LOOP", {AsComponent(Line(5, {0, 0, 50, 0})),
                                             AsComponent(SharedCell("LOOP", Identity3, {1000, 0}))}),
                      SharedCell("OUTER", Identity3, {0, 0}), SharedCell("LOOP", Identity3, {0, 0})}));
    ASSERT_EQ(Import(Path("master.dgn")), 1) << reason;
    ASSERT_NE(Named("CELL_OUTER"), nullptr);
    EXPECT_EQ(Named("CELL_OUTER")->vertexCount, 2);
    EXPECT_EQ(Named("CELL_INNER")->vertexCount, 2);
    EXPECT_EQ(Named("CELL_LOOP")->vertexCount, 2);
    EXPECT_EQ(Named("LAYER_003"), nullptr);
}

// Cells C<from> to C<to>, each placing the next `fan` times (a step apart
// along x), the last holding a line of level 2.
std::vector<Bytes> CellChain(int from, int to, int fan) {
    std::vector<Bytes> cells;
    for (int i = from; i < to; ++i) {
        std::vector<Bytes> inner;
        for (int k = 0; k < fan; ++k)
            inner.push_back(AsComponent(SharedCell("C" + std::to_string(i + 1), Identity3, {k * 10, 0})));
        cells.push_back(SharedCellDef("C" + std::to_string(i), inner));
    }
    cells.push_back(SharedCellDef("C" + std::to_string(to), {AsComponent(Line(2, {0, 0, 1000, 0}))}));
    return cells;
}

int InstancesOf(const LayerList& list, const char* name) {
    int count = 0;
    for (int i = 0; i < list.layerCount; ++i)
        if (list.layers[i]->instance && std::string(list.layers[i]->name) == name) ++count;
    return count;
}

TEST_F(DgnReferenceTest, CellsInsideCellsAreDrawnAtAnyDepthAndPlacedAgainWithTheirCell) {
    // A chain of 17 cells: the last one's line, in its layer.
    std::vector<Bytes> chain = CellChain(0, 16, 1);
    chain.push_back(SharedCell("C0", Identity3, {0, 0}));
    WriteFile(Path("chain.dgn"), Design(chain));
    ASSERT_EQ(Import(Path("chain.dgn")), 1) << reason;
    ASSERT_NE(Named("CELL_C16"), nullptr);
    EXPECT_EQ(Named("CELL_C16")->vertexCount, 2);
    EXPECT_EQ(leftOut, "");

    // C0 placed twice, the second 0.1 up, each placing C1 at (0, 0) and
    // 0.01 along: the second placement of C0 brings its own two of C1.
    delete document.layers;
    document.layers = new LayerList();
    std::vector<Bytes> fan = CellChain(0, 1, 2);
    fan.push_back(SharedCell("C0", Identity3, {0, 0}));
    fan.push_back(SharedCell("C0", Identity3, {0, 100}));
    WriteFile(Path("fan.dgn"), Design(fan));
    ASSERT_EQ(Import(Path("fan.dgn")), 1) << reason;
    EXPECT_EQ(leftOut, "");
    EXPECT_EQ(Named("CELL_C1")->vertexCount, 2);
    ASSERT_EQ(InstancesOf(*document.layers, "CELL_C1"), 3);
    std::set<std::pair<long, long>> starts;
    for (int i = 0; i < document.layers->layerCount; ++i) {
        const Layer& layer = *document.layers->layers[i];
        if (layer.instance && std::string(layer.name) == "CELL_C1" && layer.vertexCount > 0)
            starts.insert({std::lround(layer.vertices[0].x * 1000), std::lround(layer.vertices[0].y * 1000)});
    }
    EXPECT_EQ(starts, (std::set<std::pair<long, long>>{{10, 0}, {0, 100}, {10, 100}}));
}

TEST_F(DgnReferenceTest, WhatALimitPassesOverIsSaidAsLeftOut) {
    WriteFile(Path("deep.dgn"), Design({Line(3, {0, 0, 1000, 0})}));
    WriteFile(Path("ref.dgn"), Design({Line(2, {0, 0, 1000, 0}), Reference("deep.dgn", true, Identity3, 1, {0, 0})}));
    std::vector<Bytes> tooDeep = CellChain(0, DgnImporter::MaxCellDepth + 1, 1);
    tooDeep.push_back(SharedCell("C0", Identity3, {0, 0}));
    // Cells 40 deep, each placing the next twice: 2^40 copies of the line.
    std::vector<Bytes> fan = CellChain(0, 40, 2);
    fan.push_back(SharedCell("C0", Identity3, {0, 0}));
    const struct {
        std::vector<Bytes> elements;
        const char* said;        // in the left-out message
        const char* drawnLayer;  // a layer that still has its geometry
    } cases[] = {
        {{Reference("ref.dgn", true, Identity3, 1, {0, 0})},
         "reference \"deep.dgn\" of a reference file was not followed",
         "LAYER_002"},
        {{Line(1, {0, 0, 1000, 0}), Reference("gone.dgn", true, Identity3, 1, {0, 0})},
         "reference file \"gone.dgn\" was not found",
         "LAYER_001"},
        {{SharedCellDef("LOOP",
                        {AsComponent(Line(5, {0, 0, 50, 0})), AsComponent(SharedCell("LOOP", Identity3, {1000, 0}))}),
          SharedCell("LOOP", Identity3, {0, 0})},
         "shared cell \"LOOP\" is placed inside itself",
         "CELL_LOOP"},
        {tooDeep, "is nested more than 128 cells deep", nullptr},
        {fan, "would take", "CELL_C40"},
    };
    SetLoadBudget(uint64_t(64) << 20);
    for (const auto& c : cases) {
        delete document.layers;
        document.layers = new LayerList();
        WriteFile(Path("master.dgn"), Design(c.elements));
        ASSERT_EQ(Import(Path("master.dgn")), 1) << reason;
        EXPECT_NE(leftOut.find(c.said), std::string::npos) << leftOut;
        if (c.drawnLayer) {
            ASSERT_NE(Named(c.drawnLayer), nullptr) << c.said;
            EXPECT_EQ(Named(c.drawnLayer)->vertexCount, 2) << c.said;
        }
    }
    // The fan's copies stop within the budget.
    EXPECT_LT(document.layers->layerCount, (64 << 20) / 1000);
    SetLoadBudget(0);
}

TEST_F(DgnReferenceTest, AReferencePastTheBudgetStopsTheImportWhereItsElementWouldNotFit) {
    // Room for two lines: the design's own and the reference's first.
    const Bytes first = Line(2, {0, 0, 1000, 0});
    WriteFile(Path("ref.dgn"), Design({first, Line(3, {0, 0, 1000, 0})}));
    WriteFile(Path("master.dgn"), Design({Line(1, {0, 0, 1000, 0}), Reference("ref.dgn", true, Identity3, 1, {0, 0}),
                                          Line(4, {0, 0, 1000, 0})}));
    SetLoadBudget(2 * (2 * ShownVertexBytes + ShownEdgeBytes));
    ASSERT_EQ(Import(Path("master.dgn")), 1) << reason;
    SetLoadBudget(0);
    ASSERT_NE(Named("LAYER_001"), nullptr);
    ASSERT_NE(Named("LAYER_002"), nullptr);
    EXPECT_EQ(Named("LAYER_002")->vertexCount, 2);
    EXPECT_EQ(Named("LAYER_003"), nullptr);
    EXPECT_EQ(Named("LAYER_004"), nullptr);
    const std::string at = "stopped at the element at byte " +
                           std::to_string(ControlBlock(false).size() + first.size()) + " of reference file \"ref.dgn\"";
    EXPECT_NE(leftOut.find(at), std::string::npos) << leftOut;
}

TEST_F(DgnReferenceTest, SharedCellsInAReferenceUseTheDesignsDefinitions) {
    WriteFile(Path("ref.dgn"),
              Design({SharedCellDef("MINE", {AsComponent(Line(2, {0, 0, 100, 0}))}),
                      SharedCell("MINE", Identity3, {0, 0}), SharedCell("BOTH", Identity3, {2000, 0})}));
    WriteFile(Path("master.dgn"), Design({SharedCellDef("BOTH", {AsComponent(Line(2, {0, 0, 1000, 0}))}),
                                          Reference("ref.dgn", true, QuarterTurn, 1, {5000, 0})}));
    ASSERT_EQ(Import(Path("master.dgn")), 1) << reason;
    EXPECT_EQ(Named("CELL_MINE"), nullptr);
    ASSERT_NE(Named("CELL_BOTH"), nullptr);
    // (1, 0) placed in the reference at (3, 0), which the reference turns
    // a quarter and moves by (5, 0).
    EXPECT_NEAR(Named("CELL_BOTH")->vertices[1].x, 5, 1e-5);
    EXPECT_NEAR(Named("CELL_BOTH")->vertices[1].y, 3, 1e-5);
}

// The extended import through the module as a host loads it.
class DgnImportExTest : public DgnReferenceTest {};

TEST_F(DgnImportExTest, FindsTheDesignInTheFallbackFolderAndRewritesTheLayerNames) {
    WriteFile(Path("master.dgn"),
              Design({Line(1, {0, 0, 1000, 0}), Line(2, {0, 0, 0, 1000}),
                      SharedCellDef("C", {AsComponent(Line(2, {0, 0, 100, 0}))}), SharedCell("C", Identity3, {0, 0})}));
    FilterHost host;
    std::string why;
    ASSERT_TRUE(host.LoadModule((ModuleLibrary::ProgramDirectory() + "Calvex" + ModuleLibrary::Suffix()).c_str(), &why))
        << why;
    // The caller already has a layer for level 1.
    Layer* known = document.layers->AddLayer("LAYER_001");
    OCObjectList names(100);
    auto* item = new LayerNameItem();
    item->name = "LAYER_001";
    item->layer = known;
    names.AddTail(item);
    const std::string separator(1, char(fs::path::preferred_separator));
    const std::string fallback = (folder / "designs").string() + separator;
    const std::string missing = (folder / "gone" / "master.dgn").string();
    ASSERT_EQ(host.ImportEx(document, missing.c_str(), fallback.c_str(), &names, record, &why), 1) << why;
    // The known layer got the level's line; the list holds it first, then
    // the layers this import made, each pointing at its layer.
    EXPECT_EQ(known->vertexCount, 2);
    ASSERT_EQ(names.GetCount(), 3);
    const char* expected[] = {"LAYER_001", "LAYER_002", "CELL_C"};
    for (int i = 0; i < 3; ++i) {
        const auto* got = static_cast<const LayerNameItem*>(names.GetAt(i));
        EXPECT_STREQ(static_cast<const char*>(got->name), expected[i]);
        EXPECT_STREQ(got->layer->name, expected[i]);
    }
    // The caller finishes its scene itself.
    EXPECT_EQ(record.progress.back(), 100);
    EXPECT_EQ(record.cleanCount, 0);
    EXPECT_EQ(record.updateLayersCount, 0);
    EXPECT_EQ(record.updateViewCount, 0);

    // A fallback folder without its final separator joins into a name
    // that does not exist: the import fails and leaves the list alone.
    const std::string unjoined = (folder / "designs").string();
    EXPECT_EQ(host.ImportEx(document, missing.c_str(), unjoined.c_str(), &names, record, &why), 0);
    EXPECT_EQ(names.GetCount(), 3);
    // The items are the module's: deleted before it goes.
    names.DeleteObjectList();
}

}  // namespace
