// The XGL/ZGL filter loaded through the host: scenes written in code, the
// same text plain and compressed, the XGL and ZGL files of the test corpus
// against their facts, and damaged and hostile files, which fail with a
// reason and leave the document as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <zlib.h>

#include "filter_host.h"
#include "host_callback_entry.h"
#include "importer_xgl.h"
#include "layer.h"
#include "layer_list.h"
#include "process_load_budget.h"
#include "view_document.h"
#include "xgl_emitter.h"
#include "xgl_parser.h"
#include "xgl_scene_cost.h"

namespace {

std::string TestData() {
    const char* env = std::getenv("HV_TESTDATA");
    std::string root = env && *env ? env : "../shared/testdata";
    std::error_code error;
    return std::filesystem::is_directory(root + "/xgl", error) ? root : std::string();
}

std::string Deflated(const std::string& text) {
    uLongf size = compressBound(uLong(text.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
             uLong(text.size()));
    out.resize(size);
    return out;
}

// A mesh at the world's level used by two objects, the second moved; a
// reference to a nested object further on, inside a scaled parent.
const char* const SceneText = R"(<?xml version="1.0"?>
<WORLD>
<BACKGROUND><BACKCOLOR>0,0,0.5</BACKCOLOR></BACKGROUND>
<MAT ID="2"><DIFF>1,0,0.5</DIFF></MAT>
<MESH ID="1">
<F><MATREF>2</MATREF><FV1><PREF>10</PREF></FV1><FV2><PREF>11</PREF></FV2><FV3><PREF>12</PREF></FV3></F>
<L><LV1><PREF>12</PREF></LV1><LV2><PREF>10</PREF></LV2></L>
<P ID="12">0,1,0</P><P ID="10">0,0,0</P><P ID="11">1,0,0</P>
</MESH>
<OBJECT><NAME>first</NAME><MESHREF>1</MESHREF></OBJECT>
<OBJECT moved><TRANSFORM><POSITION>10,0,0</POSITION></TRANSFORM><MESHREF>1</MESHREF></OBJECT>
<OBJECT><TRANSFORM><SCALE>2</SCALE></TRANSFORM>
 <OBJECTREF>6</OBJECTREF>
 <OBJECT ID="6"><TRANSFORM><POSITION>1,0,0</POSITION></TRANSFORM>
  <MESH><F><FV1><P>1,1,1</P></FV1><FV2><P>1,1,2</P></FV2><FV3><P>1,2,1</P></FV3></F></MESH>
 </OBJECT>
</OBJECT>
</WORLD>
)";

class EbrinTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        std::string module = ModuleLibrary::ProgramDirectory() + "Ebrin" + ModuleLibrary::Suffix();
        ASSERT_TRUE(host.LoadModule(module.c_str(), &why)) << why;
        document.layers = new LayerList();
    }

    void TearDown() override {
        for (const std::string& f : written) std::remove(f.c_str());
    }

    std::string Write(const std::string& bytes, const char* extension) {
        std::string path =
            (std::filesystem::temp_directory_path() / ("ebrin_test_" + std::to_string(written.size()) + extension))
                .string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        written.push_back(path);
        return path;
    }

    int32_t Import(ViewDocument& d, const std::string& path, ImportRecord& r) {
        reason.clear();
        return host.Import(d, path.c_str(), r, &reason);
    }

    FilterHost host;
    ViewDocument document;
    ImportRecord record;
    std::string reason;
    std::vector<std::string> written;
};

TEST_F(EbrinTest, AnswersTheContract) {
    const FilterModule& m = *host.Modules()[0];
    EXPECT_EQ(m.tag, 0x0058676Cu);  // 'Xgl', three characters
    EXPECT_EQ(m.kinds, FilterKindImport);
    ASSERT_EQ(m.formats.size(), 1u);
    EXPECT_EQ(m.formats[0].description, "Xgl/Zgl (*.xgl, *.zgl)");
    EXPECT_NE(host.ModuleFor("C:\\Models\\Spider.ZGL"), nullptr);
    EXPECT_NE(host.ModuleFor("cube.xgl"), nullptr);
    int32_t count = 0;
    EXPECT_EQ(m.Call(FilterOpFormatCount, &count, 0), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m.Call(FilterOpExport, nullptr, 0), 0);
}

TEST_F(EbrinTest, MeshesBecomeLayersAndLaterUsesInstances) {
    ASSERT_EQ(Import(document, Write(SceneText, ".xgl"), record), 1) << reason;
    const LayerList& list = *document.layers;
    ASSERT_EQ(list.layerCount, 4);
    // The mesh's points first, in their order, whatever comes before them.
    const Layer& first = *list.layers[0];
    EXPECT_STREQ(first.name, "first");
    ASSERT_EQ(first.vertexCount, 3);
    EXPECT_EQ(first.vertices[0].y, 1.0f);
    EXPECT_EQ(first.vertices[2].x, 1.0f);
    ASSERT_EQ(first.triangleCount, 1);
    // Corners 1, 2, 0 as the host keeps a single triangle: wound the other way.
    EXPECT_EQ(first.triangles[0].corner0, 1u);
    EXPECT_EQ(first.triangles[0].corner1, 0u);
    EXPECT_EQ(first.triangles[0].corner2, 2u);
    EXPECT_EQ(first.triangles[0].colour, 0x007F00FFu);
    ASSERT_EQ(first.edgeCount, 1);
    EXPECT_EQ(first.edges[0].vertexA, 0u);
    EXPECT_EQ(first.edges[0].vertexB, 1u);
    // The moved object is an instance of the first layer, ten along x.
    const Layer& moved = *list.layers[1];
    ASSERT_NE(moved.instance, nullptr);
    EXPECT_EQ(moved.InstanceSource(), &first);
    ASSERT_EQ(moved.vertexCount, 3);
    EXPECT_FLOAT_EQ(moved.vertices[2].x, 11.0f);
    // The reference to the object further on makes its mesh's layer in
    // that object's world space: scale 2 of a move by 1 along x; the
    // object itself then adds an instance in the same place. Without a
    // NAME the layer takes the object's first attribute word.
    const Layer& nested = *list.layers[2];
    EXPECT_STREQ(nested.name, "ID=\"6\"");
    ASSERT_EQ(nested.vertexCount, 3);
    EXPECT_FLOAT_EQ(nested.vertices[0].x, 4.0f);
    EXPECT_FLOAT_EQ(nested.vertices[1].z, 4.0f);
    EXPECT_EQ(nested.triangles[0].colour, 0u);
    ASSERT_NE(list.layers[3]->instance, nullptr);
    EXPECT_FLOAT_EQ(list.layers[3]->vertices[2].y, 4.0f);
    // The world's end: bounds, view and background.
    EXPECT_FLOAT_EQ(list.bounds[1], 11.0f);
    EXPECT_EQ(record.updateLayersCount, 1);
    EXPECT_EQ(record.updateViewCount, 1);
    EXPECT_EQ(record.cleanCount, 0);
    EXPECT_EQ(record.background, 0x007F0000u);
    EXPECT_EQ(document.camera.viewKind, ViewKindPerspective);
    EXPECT_EQ(record.progress.front(), 0);
    EXPECT_EQ(record.progress.back(), 100);
    EXPECT_EQ(record.refused, 0);
}

// The mesh's points carried into the world by two objects turned about
// different axes, scaled and moved differently: the first makes the layer
// in its own place, the second an instance whose matrix (second world
// times the inverse of the first) brings the layer's points to the second
// object's place, which no other order of the two does. A transform turns,
// scales by one number and moves (FORWARD and UP are made unit and
// perpendicular), so no object's scale differs between axes.
TEST_F(EbrinTest, InstancesTakeTheirObjectsPlace) {
    const std::string text =
        "<WORLD><MESH ID=1><P ID=0>1,0,0</P><P ID=1>0,2,0</P><P ID=2>0,0,3</P>"
        "<F><FV1><PREF>0</PREF></FV1><FV2><PREF>1</PREF></FV2><FV3><PREF>2</PREF></FV3></F></MESH>"
        "<OBJECT><NAME>a</NAME><TRANSFORM><FORWARD>1,0,0</FORWARD><UP>0,0,1</UP><POSITION>1,2,3</POSITION>"
        "<SCALE>2</SCALE></TRANSFORM><MESHREF>1</MESHREF></OBJECT>"
        "<OBJECT><NAME>b</NAME><TRANSFORM><FORWARD>0,5,0</FORWARD><UP>4,0,0</UP><POSITION>-4,5,6</POSITION>"
        "<SCALE>3</SCALE></TRANSFORM><MESHREF>1</MESHREF></OBJECT></WORLD>";
    ASSERT_EQ(Import(document, Write(text, ".xgl"), record), 1) << reason;
    ASSERT_EQ(document.layers->layerCount, 2);
    // a: (x, y, z) to 2 (z, x, y) + (1, 2, 3); b: to 3 (y, z, x) + (-4, 5, 6).
    const float a[3][3] = {{1, 4, 3}, {1, 2, 7}, {7, 2, 3}};
    const float b[3][3] = {{-4, 5, 9}, {2, 5, 6}, {-4, 14, 6}};
    const Layer& first = *document.layers->layers[0];
    const Layer& instance = *document.layers->layers[1];
    ASSERT_NE(instance.instance, nullptr);
    ASSERT_EQ(first.vertexCount, 3);
    ASSERT_EQ(instance.vertexCount, 3);
    for (int v = 0; v < 3; ++v) {
        const MeshVertex& p = first.vertices[v];
        const MeshVertex& q = instance.vertices[v];
        EXPECT_NEAR(p.x, a[v][0], 1e-5) << v;
        EXPECT_NEAR(p.y, a[v][1], 1e-5) << v;
        EXPECT_NEAR(p.z, a[v][2], 1e-5) << v;
        EXPECT_NEAR(q.x, b[v][0], 1e-5) << v;
        EXPECT_NEAR(q.y, b[v][1], 1e-5) << v;
        EXPECT_NEAR(q.z, b[v][2], 1e-5) << v;
    }
}

// A number no float holds fails the import with the number and where it
// stands; nothing that is not finite reaches the host, from the text or
// from transforms that carry finite numbers past a float's range.
TEST_F(EbrinTest, NumbersNoFloatHoldsAreNamedWithTheirPlace) {
    const auto mesh = [](const std::string& point, const std::string& transform = "",
                         const std::string& material = "") {
        return "<WORLD>\n<OBJECT>" + transform + "<MESH>\n<P ID=0>0,0,0</P><P ID=1>1,0,0</P>\n<P ID=2>" + point +
               "</P>\n<F>" + material +
               "<FV1><PREF>0</PREF></FV1><FV2><PREF>1</PREF></FV2><FV3><PREF>2</PREF></FV3></F></MESH></OBJECT></"
               "WORLD>";
    };
    const std::string huge = "<TRANSFORM><POSITION>3e38,0,0</POSITION></TRANSFORM>";
    struct Case {
        std::string text;
        const char* token;  // the number named, or null
        const char* reason;
    } cases[] = {
        {mesh("0,1e400,0"), "1e400", "P: '1e400' is out of range"},
        {mesh("nan,0,0"), "nan", "P: 'nan' is not a finite number"},
        {mesh("0, 0, -inf"), "-inf", "P: '-inf' is not a finite number"},
        {mesh("0,1,0", "<TRANSFORM><SCALE>\ninfinity</SCALE></TRANSFORM>"), "infinity",
         "SCALE: 'infinity' is not a finite number"},
        {mesh("0,1,0", "", "<MAT><DIFF>1,1e39,0</DIFF></MAT>"), "1e39", "DIFF: '1e39' is out of range"},
        {mesh("3e38,0,0", huge), nullptr, "P \"3e38,0,0\" lies out of range in its object's place"},
        // An instance's matrix moves the first object's points by 6e38.
        {"<WORLD><MESH ID=1><P>0,0,0</P></MESH><OBJECT><TRANSFORM><POSITION>-3e38,0,0</POSITION></TRANSFORM>"
         "<MESHREF>1</MESHREF></OBJECT><OBJECT><TRANSFORM><POSITION>3e38,0,0</POSITION></TRANSFORM>"
         "<MESHREF>1</MESHREF></OBJECT></WORLD>",
         nullptr, "OBJECT places its mesh out of range"},
    };
    for (const Case& c : cases) {
        std::string expected = std::string("the file has generated 1 parse error; the first: ") + c.reason;
        if (c.token) {
            const size_t at = c.text.find(c.token);
            const auto line = 1 + std::count(c.text.begin(), c.text.begin() + std::ptrdiff_t(at), '\n');
            expected += " at line " + std::to_string(line) + ", byte " + std::to_string(at);
        }
        ViewDocument d;
        d.layers = new LayerList();
        EXPECT_EQ(Import(d, Write(c.text, ".xgl"), record), 0) << c.reason;
        EXPECT_NE(reason.find(expected), std::string::npos) << expected << "\n" << reason;
        EXPECT_EQ(d.layers->layerCount, 0);
    }
    // A number too small for a float is 0.
    ASSERT_EQ(Import(document, Write(mesh("0,1e-400,1"), ".xgl"), record), 1) << reason;
    EXPECT_EQ(document.layers->layers[0]->vertices[2].y, 0.0f);
}

// Two documents hold the same scene, record for record.
void ExpectSameScene(const ViewDocument& a, const ViewDocument& b) {
    ASSERT_EQ(a.layers->layerCount, b.layers->layerCount);
    for (int i = 0; i < a.layers->layerCount; ++i) {
        const Layer& x = *a.layers->layers[i];
        const Layer& y = *b.layers->layers[i];
        EXPECT_STREQ(x.name, y.name);
        ASSERT_EQ(x.vertexCount, y.vertexCount);
        ASSERT_EQ(x.edgeCount, y.edgeCount);
        ASSERT_EQ(x.triangleCount, y.triangleCount);
        for (int v = 0; v < x.vertexCount; ++v) {
            EXPECT_EQ(x.vertices[v].x, y.vertices[v].x);
            EXPECT_EQ(x.vertices[v].y, y.vertices[v].y);
            EXPECT_EQ(x.vertices[v].z, y.vertices[v].z);
        }
        for (int t = 0; t < x.triangleCount; ++t) {
            EXPECT_EQ(x.triangles[t].corner0, y.triangles[t].corner0);
            EXPECT_EQ(x.triangles[t].corner1, y.triangles[t].corner1);
            EXPECT_EQ(x.triangles[t].corner2, y.triangles[t].corner2);
            EXPECT_EQ(x.triangles[t].colour, y.triangles[t].colour);
        }
        for (int e = 0; e < x.edgeCount; ++e) {
            EXPECT_EQ(x.edges[e].vertexA, y.edges[e].vertexA);
            EXPECT_EQ(x.edges[e].vertexB, y.edges[e].vertexB);
        }
    }
}

TEST_F(EbrinTest, PlainAndCompressedTextGiveTheSameScene) {
    std::vector<std::pair<std::string, std::string>> pairs = {
        {Write(SceneText, ".xgl"), Write(Deflated(SceneText), ".ZGL")}};
    const std::string root = TestData();
    if (!root.empty()) pairs.emplace_back(root + "/xgl/Spider_ascii_inflated.xgl", root + "/xgl/Spider_ascii.zgl");
    for (const auto& [plain, compressed] : pairs) {
        ViewDocument a, b;
        a.layers = new LayerList();
        b.layers = new LayerList();
        ImportRecord ra, rb;
        ASSERT_EQ(Import(a, plain, ra), 1) << reason;
        ASSERT_EQ(Import(b, compressed, rb), 1) << reason;
        ExpectSameScene(a, b);
        EXPECT_EQ(ra.background, rb.background);
        EXPECT_EQ(ra.progress.back(), rb.progress.back());
    }
}

// The scene is handed over as the text is read: references to materials,
// meshes and objects further on wait for them, and give the same scene
// as the same elements written before their uses. The second pair holds a
// point reference to nothing in a mesh that is sent early, through a
// reference to its object, and whose own end comes later: both count the
// corner without a point there, then the reference itself.
TEST_F(EbrinTest, ReferencesFurtherOnGiveTheSameSceneAsReferencesBack) {
    const std::string mat = "<MAT ID=2><DIFF>0,1,0</DIFF></MAT>";
    const std::string shared =
        "<MESH ID=1><P ID=0>0,0,0</P><P ID=1>1,0,0</P><P ID=2>0,1,0</P>"
        "<F><MATREF>2</MATREF><FV1><PREF>0</PREF></FV1><FV2><PREF>1</PREF></FV2><FV3><PREF>2</PREF></FV3></F></MESH>";
    const std::string user = "<OBJECT><NAME>user</NAME><MESHREF>1</MESHREF></OBJECT>";
    const auto later = [](const char* corner) {
        return std::string(
                   "<OBJECT ID=5><TRANSFORM><POSITION>0,0,7</POSITION></TRANSFORM><MESH>"
                   "<P ID=0>1,1,1</P><P ID=1>2,1,1</P><P ID=2>1,2,1</P>"
                   "<F><MATREF>2</MATREF><FV1><PREF>0</PREF></FV1><FV2><PREF>1</PREF></FV2><FV3><PREF>") +
               corner + "</PREF></FV3></F></MESH></OBJECT>";
    };
    const std::string ref = "<OBJECTREF>5</OBJECTREF>";
    for (const char* corner : {"2", "9"}) {
        const std::string ahead = "<WORLD>" + user + shared + mat + ref + later(corner) + "</WORLD>";
        const std::string back = "<WORLD>" + mat + shared + user + ref + later(corner) + "</WORLD>";
        ViewDocument a, b;
        a.layers = new LayerList();
        b.layers = new LayerList();
        ImportRecord ra, rb;
        std::string reasonA, reasonB;
        const int32_t resultA = host.Import(a, Write(ahead, ".xgl").c_str(), ra, &reasonA);
        const int32_t resultB = host.Import(b, Write(back, ".xgl").c_str(), rb, &reasonB);
        if (corner[0] == '9') {
            // Unresolved references fail the import, which the host undoes.
            EXPECT_EQ(resultA, 0);
            EXPECT_EQ(resultB, 0);
            for (const std::string* r : {&reasonA, &reasonB})
                EXPECT_NE(r->find("has generated 2 parse errors; the first: FV3 without a point"), std::string::npos)
                    << *r;
            continue;
        }
        ASSERT_EQ(resultA, 1) << reasonA;
        ASSERT_EQ(resultB, 1) << reasonB;
        ExpectSameScene(a, b);
        // The user's layer, the later object's layer made at its reference,
        // then that object itself as an instance.
        ASSERT_EQ(a.layers->layerCount, 3);
        EXPECT_STREQ(a.layers->layers[0]->name, "user");
        EXPECT_EQ(a.layers->layers[0]->triangles[0].colour, 0x0000FF00u);
        EXPECT_EQ(a.layers->layers[1]->triangles[0].colour, 0x0000FF00u);
        EXPECT_FLOAT_EQ(a.layers->layers[1]->vertices[0].z, 8.0f);
        EXPECT_NE(a.layers->layers[2]->instance, nullptr);
        EXPECT_EQ(ra.background, rb.background);
    }
    // A reference to an object whose mesh uses a material further on: it
    // waits for the material however many elements come between (past a
    // few thousand, everything waits for the end of the WORLD).
    for (int between : {2, 5000}) {
        std::string names;
        for (int i = 0; i < between; ++i) names += "<NAME>x</NAME>";
        const std::string ahead = "<WORLD>" + ref + later("2") + names + mat + "</WORLD>";
        const std::string back = "<WORLD>" + mat + ref + later("2") + names + "</WORLD>";
        ViewDocument a, b;
        a.layers = new LayerList();
        b.layers = new LayerList();
        ImportRecord ra, rb;
        ASSERT_EQ(Import(a, Write(ahead, ".xgl"), ra), 1) << reason;
        ASSERT_EQ(Import(b, Write(back, ".xgl"), rb), 1) << reason;
        ExpectSameScene(a, b);
        ASSERT_EQ(a.layers->layerCount, 2);
        EXPECT_EQ(a.layers->layers[0]->triangles[0].colour, 0x0000FF00u);
    }
}

TEST_F(EbrinTest, CorpusFilesMatchTheirFacts) {
    const std::string root = TestData();
    if (root.empty()) GTEST_SKIP() << "the XGL corpus (HV_TESTDATA or ../shared/testdata) is absent";
    // facts.json: the element walk's P and F counts, assimp's materials
    // (the distinct face colours here) and bounds. Every object's points
    // are vertices in world space, and a mesh used again is an instance
    // layer holding a moved copy (sample_official: two objects of one mesh).
    struct Facts {
        const char* file;
        int layers, vertices, triangles, colours;
        uint32_t background;
        float min[3], max[3];
    } files[] = {
        {"Spider_ascii.zgl", 1, 2047, 1312, 1, 0, {-3.114895f, -4.0f, -1.649329f}, {3.114895f, 4.0f, 1.649329f}},
        {"cubes_with_alpha.zgl",
         5,
         150,
         60,
         5,
         0,
         {-856.310974f, -55.100883f, -268.159119f},
         {98.810425f, 1227.140869f, 248.437958f}},
        {"sphere_with_mat_gloss_10pc.zgl",
         1,
         266,
         528,
         1,
         0,
         {-215.000015f, -260.0f, -209.999985f},
         {215.000015f, 250.0f, 209.999985f}},
        {"sample_official.xgl", 2, 16, 24, 1, 0x00FFFFFF, {-1.9f, -0.5f, 0.0f}, {0.0f, 1.4f, 1.0f}},
    };
    for (const Facts& f : files) {
        ViewDocument d;
        d.layers = new LayerList();
        ImportRecord r;
        ASSERT_EQ(Import(d, root + "/xgl/" + f.file, r), 1) << f.file << ": " << reason;
        EXPECT_EQ(d.layers->layerCount, f.layers) << f.file;
        EXPECT_EQ(d.layers->CountVertices(), f.vertices) << f.file;
        EXPECT_EQ(d.layers->CountTriangles(), f.triangles) << f.file;
        std::set<uint32_t> colours;
        for (int i = 0; i < d.layers->layerCount; ++i)
            for (int t = 0; t < d.layers->layers[i]->triangleCount; ++t)
                colours.insert(d.layers->layers[i]->triangles[t].colour);
        EXPECT_EQ(int(colours.size()), f.colours) << f.file;
        EXPECT_EQ(r.background, f.background) << f.file;
        EXPECT_TRUE(r.lights.empty()) << f.file;
        EXPECT_EQ(r.refused, 0) << f.file;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(d.layers->bounds[2 * k], f.min[k], 1e-3) << f.file << " axis " << k;
            EXPECT_NEAR(d.layers->bounds[2 * k + 1], f.max[k], 1e-3) << f.file << " axis " << k;
        }
    }
}

// A strip of triangles in mesh 1 (points first).
std::string StripMesh(int triangles) {
    std::string text = "<MESH ID=1>";
    for (int i = 0; i < triangles + 2; ++i)
        text += "<P ID=" + std::to_string(i) + ">" + std::to_string(i) + "," + std::to_string(i % 2) + ",0</P>";
    for (int i = 0; i < triangles; ++i) {
        text += "<F>";
        for (int k = 0; k < 3; ++k)
            text += "<FV" + std::to_string(k + 1) + "><PREF>" + std::to_string(i + k) + "</PREF></FV" +
                    std::to_string(k + 1) + ">";
        text += "</F>";
    }
    return text + "</MESH>";
}

// The strip used by objects each moved one further along z.
std::string StripCopies(int triangles, int objects) {
    std::string text = "<WORLD>" + StripMesh(triangles);
    for (int k = 0; k < objects; ++k)
        text += "<OBJECT><TRANSFORM><POSITION>0,0," + std::to_string(k) +
                "</POSITION></TRANSFORM><MESHREF>1</MESHREF></OBJECT>";
    return text + "</WORLD>";
}

// The codes an import sent the host, but its progress; each is passed on
// to the host's own callback, which builds the document.
std::vector<int32_t> sentCodes;
intptr_t HV_FILTER_CALL RecordingHost(int32_t code, void* data, int32_t zero) {
    if (code != HostCbProgress) sentCodes.push_back(code);
    return FilterHostEntry(code, data, zero);
}

// The whole scene, every copy of a mesh with it, is costed before the
// host receives anything, at what the viewer holds once it shows it: a
// budget one byte short of the text and the scene refuses the import with
// nothing sent; at their cost itself the scene comes whole.
TEST(EbrinSceneCost, AWholeSceneOverTheBudgetIsRefusedBeforeAnythingIsSent) {
    const std::string strip = StripMesh(100);
    std::string drawnAgain = "<WORLD>" + strip + "<OBJECT ID=5><MESHREF>1</MESHREF></OBJECT>";
    for (int k = 0; k < 19; ++k) drawnAgain += "<OBJECTREF>5</OBJECTREF>";
    // Objects inside one another, each with its own copy; a reference to
    // the outermost draws its own mesh alone.
    std::string nested = "<WORLD>" + strip + "<OBJECT ID=7><MESHREF>1</MESHREF>";
    for (int k = 0; k < 18; ++k) nested += "<OBJECT><MESHREF>1</MESHREF>";
    for (int k = 0; k < 18; ++k) nested += "</OBJECT>";
    nested += "</OBJECT><OBJECTREF>7</OBJECTREF>";
    struct Case {
        const char* name;
        std::string text;
        int copies;
        uint64_t vertices, edges, triangles;  // of each copy
    } cases[] = {
        {"objects using one mesh", StripCopies(100, 20), 20, 102, 0, 100},
        {"an object drawn again by reference", drawnAgain + "</WORLD>", 20, 102, 0, 100},
        {"nested objects", nested + "</WORLD>", 20, 102, 0, 100},
        // Points in the corners of a patch's face are its mesh's too.
        {"a mesh with a line and a patch",
         "<WORLD><MESH ID=1><P ID=0>0,0,0</P><P ID=1>1,0,0</P><P ID=2>0,1,0</P>"
         "<L><LV1><PREF>0</PREF></LV1><LV2><PREF>1</PREF></LV2></L><PATCH><F><FV1><P>0,0,1</P></FV1>"
         "<FV2><P>1,0,1</P></FV2><FV3><PREF>2</PREF></FV3></F></PATCH></MESH>"
         "<OBJECT><MESHREF>1</MESHREF></OBJECT><OBJECT><MESHREF>1</MESHREF></OBJECT></WORLD>",
         2, 5, 1, 1},
    };
    for (const Case& c : cases) {
        const uint64_t scene = c.text.size() + c.copies * (c.vertices * ShownVertexBytes + c.edges * ShownEdgeBytes +
                                                           c.triangles * ShownTriangleBytes);
        for (const uint64_t budget : {scene - 1, scene}) {
            const bool fits = budget == scene;
            ViewDocument d;
            d.layers = new LayerList();
            sentCodes.clear();
            ImporterXgl importer(&d, RecordingHost);
            {
                const ProcessLoadBudget lowered(budget);
                EXPECT_EQ(importer.RunOnText(c.text), fits ? 1 : 0) << c.name << ": " << importer.Reason();
            }
            if (!fits) {
                EXPECT_TRUE(importer.Reason().starts_with("the scene would take "))
                    << c.name << ": " << importer.Reason();
                EXPECT_TRUE(sentCodes.empty()) << c.name << ": first sent " << sentCodes.front();
                continue;
            }
            EXPECT_EQ(importer.LeftOut(), "") << c.name;
            ASSERT_EQ(d.layers->layerCount, c.copies) << c.name;
            uint64_t shown = 0;
            for (int i = 0; i < d.layers->layerCount; ++i) shown += d.layers->layers[i]->ShownGeometryBytes();
            EXPECT_EQ(c.text.size() + shown, scene) << c.name;
        }
    }
    // The reason names the scene's size, rounded up, and the budget's.
    ViewDocument d;
    d.layers = new LayerList();
    ImporterXgl importer(&d, RecordingHost);
    const ProcessLoadBudget lowered(uint64_t(1) << 20);
    EXPECT_EQ(importer.RunOnText(StripCopies(100, 100)), 0);
    EXPECT_EQ(importer.Reason(), "the scene would take 4 MB, more than the 1 MB of memory an import may use");
}

// Only a MESHREF or an OBJECTREF, in any case, can draw a mesh again: a
// text with neither is charged as it is read, without a first read.
TEST(EbrinSceneCost, OnlyAMeshOrObjectReferenceMayCopyAMesh) {
    const struct {
        const char* text;
        bool copies;
    } cases[] = {
        {"<WORLD><OBJECT><MESHREF>1</MESHREF></OBJECT></WORLD>", true},
        {"<world><objectref>5</objectref></world>", true},
        {"<WORLD><OBJECT><MeshRef/></OBJECT></WORLD>", true},
        {"<WORLD><MESHREF", true},
        {"<WORLD><MESH><F><FV1><PREF>0</PREF><NREF>0</NREF></FV1><MATREF>1</MATREF></F></MESH></WORLD>", false},
        {"<WORLD><NAME>MESHREF OBJECTREF</NAME><MESHREFS></MESHREFS></WORLD>", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(XglMayCopyMeshes(c.text), c.copies) << c.text;
}

// The scene of text built into d by the emitter alone, which charges each
// record to budget as it sends it (the import costs the whole scene first
// and refuses these texts): what it left out.
std::string EmitWithinBudget(ViewDocument& d, const std::string& text, uint64_t budget, ImportRecord& r) {
    CallbackState().record = &r;
    XglTree tree;
    XglParser parser;
    XglEmitter emitter(&d, FilterHostEntry, &tree, text, budget, text.size());
    EXPECT_TRUE(parser.Parse(
        text, &tree, [](double) {}, &emitter))
        << parser.Reason();
    CallbackState().record = nullptr;
    return emitter.LeftOut();
}

// What the host builds, the copies of a mesh as much as the mesh itself,
// is charged to the budget before it is sent: a scene that does not fit is
// cut where the budget runs out, and the emitter says which objects it left
// out or drew in part. Within the budget the same text gives every object.
TEST_F(EbrinTest, TheBudgetCutsTheSceneAndSaysWhatItLeftOut) {
    const uint64_t budget = uint64_t(1) << 20;
    // A copy of the strip: 102 vertices and 100 triangles as the viewer
    // holds them.
    const uint64_t strip = 102 * ShownVertexBytes + 100 * ShownTriangleBytes;
    struct Case {
        const char* name;
        std::string text;
        int objects;
        uint64_t recordBytes;  // of each triangle, or each whole layer
    } cases[] = {
        {"copies of one mesh", StripCopies(100, 100), 100, strip},
        // The first object's mesh alone is more than the budget: its
        // layer holds its vertices and the triangles that fit.
        {"one mesh past the budget", StripCopies(4000, 1), 1, ShownTriangleBytes},
    };
    for (const Case& c : cases) {
        const uint64_t left = budget - c.text.size();
        ViewDocument d;
        d.layers = new LayerList();
        ImportRecord r;
        const std::string path = Write(c.text, ".xgl");
        r.leftOut = EmitWithinBudget(d, c.text, budget, r);
        const LayerList& list = *d.layers;
        uint64_t shown = 0;
        for (int i = 0; i < list.layerCount; ++i) shown += list.layers[i]->ShownGeometryBytes();
        // Cut where the next record no longer fits.
        EXPECT_LE(shown, left) << c.name;
        EXPECT_GT(shown + c.recordBytes, left) << c.name;
        const int whole = c.recordBytes == strip ? list.layerCount : 0;
        // Objects are placed by the byte after their '<'.
        size_t first = 0;
        for (int k = 0; k <= whole; ++k) first = c.text.find("<OBJECT>", first) + 1;
        EXPECT_EQ(r.leftOut, "The scene was cut by the load budget: " + std::to_string(c.objects - whole) +
                                 (c.objects - whole == 1 ? " object" : " objects") + " from the one at byte " +
                                 std::to_string(first) +
                                 " on left out or drawn in part, their geometry taking more than the 1 MB of "
                                 "memory an import may use.")
            << c.name;
        EXPECT_EQ(r.updateLayersCount, 1) << c.name;
        // The machine's budget holds them all.
        ViewDocument all;
        all.layers = new LayerList();
        ImportRecord allRecord;
        ASSERT_EQ(Import(all, path, allRecord), 1) << c.name << ": " << reason;
        EXPECT_EQ(all.layers->layerCount, c.objects) << c.name;
        EXPECT_EQ(allRecord.leftOut, "") << c.name;
    }
}

TEST_F(EbrinTest, DamagedAndHostileFilesFailAndLeaveTheDocumentAsItWas) {
    Layer* kept = document.layers->AddLayer("kept");
    kept->AddVertex(1, 2, 3, 0);
    std::string nested = "<WORLD>";
    for (int i = 0; i < 100000; ++i) nested += "<OBJECT>";
    const std::string triangle = "<F><FV1><PREF>0</PREF></FV1><FV2><PREF>1</PREF></FV2><FV3><PREF>1</PREF></FV3></F>";
    struct Case {
        std::string text;
        const char* extension;
        const char* reason;
    } cases[] = {
        {"<WORLD><OBJECT>", ".xgl", "the text ends before </OBJECT>"},
        {"<WORLD><OBJECT></MESH></WORLD>", ".xgl", "</MESH> closes <OBJECT>"},
        {"<WORLD><LIGHT></LIGHT></WORLD>", ".xgl", "unknown tag <LIGHT>"},
        {"<OBJECT></OBJECT>", ".xgl", "the root element is <OBJECT>, not <WORLD>"},
        {nested, ".xgl", "elements nest deeper than 512"},
        {"<WORLD><OBJECT><MESH><P ID=0>1,2</P><P ID=1>0,0,0</P>" + triangle + "</MESH></OBJECT></WORLD>", ".xgl",
         "the file has generated 1 parse error; the first: P \"1,2\" does not hold three numbers"},
        {"<WORLD><OBJECT><MESHREF>4</MESHREF></OBJECT></WORLD>", ".xgl",
         "the file has generated 1 parse error; the first: MESHREF \"4\" points to nothing at byte 16"},
        {"<WORLD><OBJECT><MESH><P ID=0>0,0,0</P><P ID=1>1,0,0</P><F><MATREF>7</MATREF>" + triangle.substr(3) +
             "</MESH></OBJECT><MAT ID=6/></WORLD>",
         ".xgl", "the file has generated 1 parse error; the first: MATREF \"7\" points to nothing"},
        // A point outside the mesh is not the mesh's.
        {"<WORLD><P ID=0>1,2,3</P><OBJECT><MESH><P ID=1>0,0,0</P>" + triangle + "</MESH></OBJECT></WORLD>", ".xgl",
         "the file has generated 2 parse errors; the first: PREF \"0\" points to nothing"},
        {"<WORLD><OBJECT ID=1><MESH><P>0,0,0</P></MESH><OBJECT><OBJECTREF>1</OBJECTREF></OBJECT></OBJECT></WORLD>",
         ".xgl",
         "the file has generated 1 parse error; the first: OBJECTREF \"1\" points to an object that encloses it"},
        {"\x1f\x8b\x08\x00\x00\x00\x00\x00", ".zgl", "the file is gzip-compressed, not a zlib stream"},
        {"x\x9c\x03\x00", ".zgl", "the compressed stream ends early"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Import(document, Write(c.text, c.extension), record), 0) << c.reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        ASSERT_EQ(document.layers->layerCount, 1);
        EXPECT_EQ(kept->vertexCount, 1);
    }
    // Either form cut anywhere.
    const std::string text = SceneText;
    const std::string zlib = Deflated(text);
    for (size_t cut = 0; cut + 2 < text.size(); cut += 3) {
        EXPECT_EQ(Import(document, Write(text.substr(0, cut), ".xgl"), record), 0) << cut;
        EXPECT_FALSE(reason.empty());
        if (cut < zlib.size()) {
            EXPECT_EQ(Import(document, Write(zlib.substr(0, cut), ".zgl"), record), 0) << cut;
        }
        ASSERT_EQ(document.layers->layerCount, 1);
    }
    const std::string root = TestData();
    if (root.empty()) return;
    for (const char* file : {"xgl_truncated.xgl", "zgl_gzip_wrapped.zgl", "zgl_truncated.zgl"}) {
        EXPECT_EQ(Import(document, root + "/damaged/" + file, record), 0) << file;
        EXPECT_EQ(reason.rfind(file, 0), 0u) << reason;
        ASSERT_EQ(document.layers->layerCount, 1);
    }
}

}  // namespace
