// The host against its probe module: loading and format listing, every
// callback code into the document and the import record, refused records,
// and failed imports that leave the document as it was.
#include <gtest/gtest.h>

#include <string>

#include "entity.h"
#include "filter_host.h"
#include "host_linetype.h"
#include "instance_record.h"
#include "layer.h"
#include "layer_list.h"
#include "layer_text.h"
#include "view_document.h"

namespace {

// ProgramDirectory ends with its separator, so the name follows directly, as in "/build/" +
// "filter_probe" + ".so".
std::string ProbePath() { return ModuleLibrary::ProgramDirectory() + "filter_probe" + ModuleLibrary::Suffix(); }

// Gives each test a fresh host with the probe loaded and a document with an empty layer list.
// Members are destroyed in reverse order, so the document goes before the host.
class FilterHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the probe.
        ASSERT_TRUE(host.LoadModule(ProbePath().c_str(), &reason)) << reason;
        document.layers = new LayerList();
    }

    // Uses the fixture's own record and reason, where the assertions then look; the result is 1
    // for a completed import and 0 for a failed one.
    int32_t Import(const char* path) { return host.Import(document, path, record, &reason); }

    FilterHost host;
    ViewDocument document;
    ImportRecord record;
    std::string reason;
};

TEST_F(FilterHostTest, ReadsTheDescriptorAndFormats) {
    ASSERT_EQ(host.Modules().size(), 1u);
    const FilterModule& m = *host.Modules()[0];
    EXPECT_EQ(m.tag, FilterTag("Prb_"));
    EXPECT_TRUE(m.Imports());
    ASSERT_EQ(m.formats.size(), 1u);
    EXPECT_EQ(m.formats[0].description, "Probe (*.probe)");
    EXPECT_EQ(m.formats[0].pattern, "*.probe");
    // The pattern is matched against the file name without case, and the whole name must fit: a
    // further ".txt" is enough to lose the module.
    EXPECT_EQ(host.ModuleFor("C:\\scenes\\A.PROBE"), &m);
    EXPECT_EQ(host.ModuleFor("a.probe.txt"), nullptr);
    EXPECT_EQ(host.ModuleByTag(FilterTag("Sat_")), nullptr);
}

TEST_F(FilterHostTest, LoadingRefusesWhatIsNoFilter) {
    std::string why;
    // The fixed ".so" does not matter on Windows, since no file of this name is expected on either
    // platform. The count below shows that the probe loaded in SetUp stays.
    EXPECT_FALSE(host.LoadModule((ModuleLibrary::ProgramDirectory() + "absent_module.so").c_str(), &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(host.Modules().size(), 1u);
}

// The expected values are the ones the probe sends in SendGeometry and Import, so a change to
// either side must be made in both.
TEST_F(FilterHostTest, EveryCodeReachesTheDocumentAndTheRecord) {
    ASSERT_EQ(Import("scene.probe"), 1) << reason;
    LayerList& list = *document.layers;
    ASSERT_EQ(list.layerCount, 2);
    const Layer& layer = *list.layers[0];
    EXPECT_STREQ(layer.name, "probe");
    // One vertex from the single record and three from the array. The single one comes first and
    // was sent with its point mark set; index 3 is the array's last, (0, 10, 5).
    ASSERT_EQ(layer.vertexCount, 4);
    EXPECT_EQ(layer.vertices[0].flags & VertexPoint, VertexPoint);
    EXPECT_EQ(layer.vertices[1].flags & VertexPoint, 0);
    EXPECT_FLOAT_EQ(layer.vertices[3].z, 5.0f);
    // The single edge comes first, then the two of the array, so index 2 is the array's second
    // edge.
    ASSERT_EQ(layer.edgeCount, 3);
    EXPECT_EQ(layer.edges[0].vertexA, 1u);
    EXPECT_EQ(layer.edges[0].lineStyle, uint16_t(LineStyleDashed));
    EXPECT_EQ(layer.edges[2].colour, 0xFF0000u);
    ASSERT_EQ(layer.triangleCount, 2);
    EXPECT_EQ(layer.triangles[0].colour, 0x123456u);
    EXPECT_EQ(layer.triangles[0].flags & TriangleFlag, TriangleFlag);
    // The array's triangle was sent with corners 3, 2, 1, so its first corner reads 3.
    EXPECT_EQ(layer.triangles[1].VertexOf(0), 3u);
    ASSERT_EQ(layer.textCount, 1);
    EXPECT_STREQ(layer.texts[0]->text, "probe text");
    ASSERT_EQ(layer.entities.count, 1);
    EXPECT_EQ(static_cast<Entity*>(layer.entities.GetAt(0))->colour, 0x00ABCDEF);
    // Bounds are current once code 104 returned.
    EXPECT_FLOAT_EQ(layer.bounds[1], 10.0f);
    // Minimum and maximum alternate axis by axis: index 1 is the largest x, 10, and index 5 the
    // largest z, 5.
    EXPECT_FLOAT_EQ(layer.bounds[5], 5.0f);

    const Layer& instance = *list.layers[1];
    ASSERT_NE(instance.instance, nullptr);
    EXPECT_EQ(instance.instance->sourceLayer, 0);
    // The matrix is stored row by row, with the translation 5, 6, 7 at indices 3, 7 and 11.
    EXPECT_FLOAT_EQ(instance.instance->matrix[3], 5.0f);

    ASSERT_EQ(list.hostList.count, 1);
    const auto* linetype = static_cast<HostLinetype*>(list.hostList.GetAt(0));
    EXPECT_STREQ(linetype->name.buffer, "DASHED");
    EXPECT_EQ(linetype->index, 3);
    EXPECT_EQ(linetype->dashLengths, (std::vector<double>{0.5, -0.25}));

    EXPECT_EQ(record.progress, (std::vector<int32_t>{0, 100}));
    EXPECT_TRUE(record.hasExtents);
    EXPECT_EQ(record.extentsMin[2], -3.0);
    EXPECT_EQ(record.extentsMax[0], 4.0);
    // The probe sends a background of 0x00FFFFFF first and a solid one of 0x00102030 after it; the
    // later colour is the one kept.
    EXPECT_TRUE(record.hasBackground && record.solidBackground);
    EXPECT_EQ(record.background, 0x00102030u);
    ASSERT_EQ(record.cameras.size(), 1u);
    EXPECT_EQ(record.cameras[0].name, "cam");
    EXPECT_EQ(record.cameras[0].target[2], 6.0);
    EXPECT_EQ(record.cameras[0].farRange, 1000.0);
    ASSERT_EQ(record.lights.size(), 1u);
    EXPECT_EQ(record.lights[0].type, LightTypeSpot);
    EXPECT_EQ(record.lights[0].colour, 0x00333333u);
    EXPECT_EQ(record.cleanCount, 1);
    EXPECT_FLOAT_EQ(record.cleanTolerance, 1e-5f);
    EXPECT_EQ(record.updateLayersCount, 1);
    EXPECT_EQ(record.updateViewCount, 1);
    // Code 105 stands the camera back from the scene it fits.
    EXPECT_GT(document.camera.distance, 0.0f);
    EXPECT_EQ(record.documentOptionCount, 1);
    EXPECT_EQ(record.documentOptionValue, 1);
    ASSERT_EQ(record.views.size(), 1u);
    EXPECT_EQ(record.views[0].kind, 11);
    EXPECT_EQ(record.refused, 0);
}

// A refused record does not fail the import: the answer is still 1, and the valid records around
// it are kept.
TEST_F(FilterHostTest, RecordsOutsideTheirLayerAreRefused) {
    ASSERT_EQ(Import("bad.probe"), 1) << reason;
    const Layer& layer = *document.layers->layers[0];
    EXPECT_EQ(record.refused, 2);  // one edge of the array, the single triangle
    // The layer has vertices 0 to 3, so the edge to vertex 4 is refused while the single edge and
    // the array's other edge stay. The triangle that stays is the array's, as the single one names
    // vertex 9.
    EXPECT_EQ(layer.edgeCount, 2);
    EXPECT_EQ(layer.triangleCount, 1);
}

// Marks three kinds of state before the failures: a layer with one vertex, an empty linetype list
// and a camera value that must come through unchanged.
TEST_F(FilterHostTest, AFailedImportLeavesTheDocumentAsItWas) {
    Layer* kept = document.layers->AddLayer("kept");
    kept->AddVertex(1, 1, 1, 0);
    document.camera.focal = 2.5f;
    struct Case {
        const char* path;
        const char* reason;
    } cases[] = {
        {"C:\\in\\fail.probe", "fail.probe: the probe failed on purpose"},
        {"nan.probe", "nan.probe: the imported scene is not valid"},
#if !defined(_WIN32)
        // Natively the module shares the program's runtime, so what it
        // throws reaches the host.
        {"throw.probe", "throw.probe: the Prb_ filter failed"},
#endif
        {"plan.dwg", "no filter reads plan.dwg"},
    };
    // The cases share one document, so each failure must restore it fully before the next one
    // starts. The "nan" case goes furthest: the probe sends everything, a linetype included, and
    // answers 1 before the host turns the scene down.
    for (const Case& c : cases) {
        reason.clear();
        EXPECT_EQ(Import(c.path), 0) << c.path;
        // A search from position 0 backwards finds the text only at the start, so this checks a
        // prefix and lets the reason go on after it.
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
        ASSERT_EQ(document.layers->layerCount, 1) << c.path;
        // Compares the pointer: the very same layer object must remain, not an equal copy.
        EXPECT_EQ(document.layers->layers[0], kept);
        EXPECT_EQ(kept->vertexCount, 1);
        EXPECT_EQ(document.layers->hostList.count, 0);
        EXPECT_FLOAT_EQ(document.camera.focal, 2.5f);
    }
}

}  // namespace
