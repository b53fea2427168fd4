// The 3DS filter loaded through the host: scenes built in code, the 3DS
// files of the test corpus against the facts of an independent chunk walk,
// the damaged files, which fail and leave the document as it was, or read
// as far as their chunks allow; and the same scenes through filterhost.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "chunk_builder.h"
#include "filter_host.h"
#include "layer.h"
#include "layer_list.h"
#include "view_document.h"

namespace {

std::string TestData() {
    const char* env = std::getenv("HV_TESTDATA");
    std::string root = env && *env ? env : "../shared/testdata";
    std::error_code error;
    return std::filesystem::is_directory(root + "/3ds", error) ? root : std::string();
}

class FaskoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        std::string module = ModuleLibrary::ProgramDirectory() + "Fasko" + ModuleLibrary::Suffix();
        ASSERT_TRUE(host.LoadModule(module.c_str(), &why)) << why;
        document.layers = new LayerList();
    }

    void TearDown() override {
        for (const std::string& f : written) std::remove(f.c_str());
    }

    // The bytes as a .3ds file of their own; its path.
    std::string Write(const Bytes& bytes) {
        std::string path =
            (std::filesystem::temp_directory_path() / ("fasko_test_" + std::to_string(written.size()) + ".3ds"))
                .string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        written.push_back(path);
        return path;
    }

    int32_t ImportBytes(const Bytes& bytes) { return host.Import(document, Write(bytes).c_str(), record, &reason); }

    // What filterhost, beside the tests, prints of the file.
    static std::string RunFilterhost(const std::string& path) {
        std::string command = "\"" + ModuleLibrary::ProgramDirectory() + "filterhost\" \"" + path + "\" 2>&1";
#ifdef _WIN32
        // cmd.exe takes off the first and last quotes of its line.
        command = "\"" + command + "\"";
#endif
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
            pclose(pipe);
        }
        return out;
    }

    const Layer& LayerAt(int i) { return *document.layers->layers[i]; }

    FilterHost host;
    ViewDocument document;
    ImportRecord record;
    std::string reason;
    std::vector<std::string> written;
};

TEST_F(FaskoTest, AnswersTheContract) {
    const FilterModule& m = *host.Modules()[0];
    EXPECT_EQ(m.tag, FilterTag("3ds_"));
    EXPECT_EQ(m.kinds, FilterKindImport);
    ASSERT_EQ(m.formats.size(), 1u);
    EXPECT_EQ(m.formats[0].description, "3D Studio (*.3DS)");
    EXPECT_NE(host.ModuleFor("C:\\Models\\RotatingCube.3DS"), nullptr);
    int32_t count = 0;
    EXPECT_EQ(m.Call(FilterOpFormatCount, &count, 0), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m.Call(FilterOpExport, nullptr, 0), 0);
}

TEST_F(FaskoTest, MeshesBecomeLayersWithColouredEdgesAndTriangles) {
    Bytes file = File3ds({
        Material("red", {Chunk(0xA020, {}, {Chunk(0x0011, Rgb(200, 100, 50))}),
                         Chunk(0xA050, {}, {Chunk(0x0030, U16Bytes(25))})}),
        Material("grey", {Chunk(0xA010, {}, {Chunk(0x0011, Rgb(100, 100, 100))}),
                          Chunk(0xA020, {}, {Chunk(0x0010, FloatBytes({1, 1, 1}))})}),
        MeshObject("Box", Points({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 2}),
                   Faces({0, 1, 2, 0, 0, 2, 3, 7, 1, 2, 3, 3, 0, 1, 9, 7}),
                   {Chunk(0x4130, Group("red", {1, 2})), Chunk(0x4130, Group("grey", {0, 1}))}),
        MeshObject("Plain", Points({5, 5, 5, 6, 5, 5, 6, 6, 5}), Faces({0, 1, 2, 4})),
        MeshObject("NoFaces", Points({1, 1, 1}), Bytes{0, 0}),
    });
    ASSERT_EQ(ImportBytes(file), 1) << reason;
    ASSERT_EQ(document.layers->layerCount, 3);
    const Layer& box = LayerAt(0);
    EXPECT_STREQ(box.name, "Box");
    EXPECT_EQ(box.vertexCount, 4);
    // The face naming point 9 is left out.
    ASSERT_EQ(box.triangleCount, 3);
    const uint32_t red = 100 | 50 << 8 | 25 << 16, grey = 177 | 177 << 8 | 177 << 16;
    EXPECT_EQ(box.triangles[0].colour, grey);
    EXPECT_EQ(box.triangles[1].colour, red);  // listed by both: the first group wins
    EXPECT_EQ(box.triangles[2].colour, red);
    // Flags 7: c-a, b-c, a-b; flags 3: c-a, b-c.
    ASSERT_EQ(box.edgeCount, 5);
    const uint32_t ends[5][2] = {{3, 0}, {2, 3}, {0, 2}, {3, 1}, {2, 3}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(box.edges[i].vertexA, ends[i][0]) << i;
        EXPECT_EQ(box.edges[i].vertexB, ends[i][1]) << i;
        EXPECT_EQ(box.edges[i].lineStyle, 0xFFFF);
    }
    EXPECT_FLOAT_EQ(box.opacity, 0.75f);  // the last face with a group is red's
    const Layer& plain = LayerAt(1);
    EXPECT_EQ(plain.triangles[0].colour, 0u);
    EXPECT_FLOAT_EQ(plain.opacity, 1.0f);
    ASSERT_EQ(plain.edgeCount, 1);
    EXPECT_EQ(plain.edges[0].vertexA, 0u);
    EXPECT_EQ(plain.edges[0].vertexB, 1u);
    // Bounds are current, and the frame of the import is complete.
    EXPECT_FLOAT_EQ(document.layers->bounds[1], 6.0f);
    EXPECT_EQ(record.progress.front(), 0);
    EXPECT_EQ(record.progress.back(), 100);
    EXPECT_EQ(record.cleanCount, 1);
    EXPECT_EQ(record.updateViewCount, 1);
    EXPECT_EQ(record.refused, 0);
}

TEST_F(FaskoTest, LightsCamerasAmbientAndBackground) {
    Bytes ranges = FloatBytes({0.05f, 500.0f});
    Bytes file = File3ds({
        Chunk(0x1200, {}, {Chunk(0x0011, Rgb(1, 2, 3)), Chunk(0x0011, Rgb(10, 20, 30))}),
        Chunk(0x4000, NameBytes("Cam"),
              {Chunk(0x4700, FloatBytes({1, 2, 3, 4, 5, 6, 15, 45}), {Chunk(0x4720, ranges)})}),
        Chunk(0x4000, NameBytes("Spot"),
              {Chunk(0x4600, FloatBytes({0, 0, 10}), {Chunk(0x4610, FloatBytes({0, 0, 0, 30, 40}))})}),
        Chunk(0x4000, NameBytes("Sun"), {Chunk(0x4600, FloatBytes({0, 3, 4}), {Chunk(0x0011, Rgb(255, 255, 255))})}),
        Chunk(0x2100, {}, {Chunk(0x0011, Rgb(51, 51, 51))}),
    });
    ASSERT_EQ(ImportBytes(file), 1) << reason;
    EXPECT_TRUE(record.solidBackground);
    EXPECT_EQ(record.background, 0x001E140Au);  // the last colour
    ASSERT_EQ(record.cameras.size(), 1u);
    const ImportedCamera& c = record.cameras[0];
    EXPECT_EQ(c.name, "Cam");
    EXPECT_EQ(c.target[2], 6.0);
    EXPECT_EQ(c.bank, 15.0);
    EXPECT_NEAR(c.lens, 45 * 0.017453292519943295, 1e-12);
    EXPECT_DOUBLE_EQ(c.nearRange, 0.1);
    EXPECT_EQ(c.farRange, 500.0);
    ASSERT_EQ(record.lights.size(), 3u);
    const ImportedLight& spot = record.lights[0];
    EXPECT_EQ(spot.type, LightTypeSpot);
    EXPECT_EQ(spot.position[2], 10.0);
    EXPECT_EQ(spot.target[2], -10.0);
    EXPECT_EQ(spot.colour, 0x00333333u);
    EXPECT_EQ(record.lights[1].type, LightTypePoint);
    EXPECT_EQ(record.lights[2].type, LightTypeAmbient);
    EXPECT_EQ(record.lights[2].name, "AMBIENT");
    // The scene light: the angles of the last light, towards it, in the
    // viewer's convention (azimuth in the XY plane from +X, elevation from
    // the zenith), the direction in which its light travels, and the
    // intensity of the ambient light.
    const SceneLight& light = document.light;
    EXPECT_NEAR(light.azimuth, 1.5707963f, 1e-6);
    EXPECT_NEAR(light.elevation, std::atan2(0.6f, 0.8f), 1e-6);
    EXPECT_NEAR(light.direction[0], 0.0f, 1e-6);
    EXPECT_NEAR(light.direction[1], -0.6f, 1e-6);
    EXPECT_NEAR(light.direction[2], -0.8f, 1e-6);
    EXPECT_NEAR(light.ambiance, 0.2f, 1e-6);
    EXPECT_EQ(document.camera.viewKind, ViewKindPerspective);
}

// A light in its own named object: at position, or a spotlight aimed at
// target.
Bytes LightObject(std::initializer_list<float> position, const float* target = nullptr) {
    Bytes place = FloatBytes(position);
    if (!target) return Chunk(0x4000, NameBytes("light"), {Chunk(0x4600, place)});
    Bytes spot = FloatBytes({target[0], target[1], target[2], 30, 40});
    return Chunk(0x4000, NameBytes("light"), {Chunk(0x4600, place, {Chunk(0x4610, spot)})});
}

TEST_F(FaskoTest, SceneLightShinesFromTheLastLight) {
    // The angles towards the light in the viewer's convention (azimuth in
    // the XY plane from +X, elevation from the zenith), and the direction
    // in which its light travels, derived from them as the viewer derives
    // it: from a light towards the origin, from a spotlight towards its
    // target; a light at the origin, or a spotlight on its target, shines
    // from overhead.
    const float origin[3] = {0, 0, 0}, aside[3] = {10, 0, 0}, itself[3] = {1, 2, 3};
    const float pi = 3.14159265f, r = 0.70710678f;
    struct Case {
        const char* name;
        Bytes light;
        float azimuth, elevation, direction[3];
    } cases[] = {
        {"light above", LightObject({0, 3, 4}), pi / 2, std::atan2(0.6f, 0.8f), {0, -0.6f, -0.8f}},
        {"light on the -X horizon", LightObject({-5, 0, 0}), pi, pi / 2, {1, 0, 0}},
        {"light at the origin", LightObject({0, 0, 0}), 0, 0, {0, 0, -1}},
        {"spotlight aimed down at the origin", LightObject({0, 0, 10}, origin), 0, 0, {0, 0, -1}},
        {"spotlight aimed aside", LightObject({0, 0, 10}, aside), pi, pi / 4, {r, 0, -r}},
        {"spotlight on its own place", LightObject({1, 2, 3}, itself), 0, 0, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        ViewDocument d;
        d.layers = new LayerList();
        // A light of the document before: each case sets all of it.
        d.light.azimuth = 0.5f;
        d.light.elevation = 0.5f;
        ASSERT_EQ(host.Import(d, Write(File3ds({c.light})).c_str(), record, &reason), 1) << c.name << ": " << reason;
        EXPECT_NEAR(d.light.azimuth, c.azimuth, 1e-6) << c.name;
        EXPECT_NEAR(d.light.elevation, c.elevation, 1e-6) << c.name;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(d.light.direction[k], c.direction[k], 1e-6) << c.name << " " << k;
    }
}

TEST_F(FaskoTest, ChunksPastTheirParentEndWithIt) {
    ASSERT_EQ(ImportBytes(OverrunningMeshes()), 1) << reason;
    ASSERT_EQ(document.layers->layerCount, 3);
    const char* names[] = {"a", "b", "d"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(LayerAt(i).name, names[i]);
        EXPECT_EQ(LayerAt(i).vertexCount, 3) << names[i];
        EXPECT_EQ(LayerAt(i).triangleCount, 1) << names[i];
        EXPECT_EQ(LayerAt(i).edgeCount, 3) << names[i];
    }
    // The corpus's damaged copy of test1.3ds, whose first named object
    // claims 0xFFFFFF00 bytes: that object takes the rest of the mesh data,
    // the other objects with it, and the scene is test1's whole.
    const std::string root = TestData();
    if (root.empty()) GTEST_SKIP() << "the 3DS corpus (HV_TESTDATA or ../shared/testdata) is absent";
    ViewDocument d;
    d.layers = new LayerList();
    ImportRecord r;
    ASSERT_EQ(host.Import(d, (root + "/damaged/3ds_huge_chunk_length.3ds").c_str(), r, &reason), 1) << reason;
    EXPECT_EQ(d.layers->layerCount, 9);
    EXPECT_EQ(d.layers->CountVertices(), 288);
    EXPECT_EQ(d.layers->CountTriangles(), 108);
}

TEST_F(FaskoTest, CutFilesDrawWhatIsWholeAndSayWhatTheyLeftOut) {
    struct Case {
        const char* name;
        Bytes file;
        int layers, triangles;
        const char* leftOut;
    } cases[] = {
        {"a file cut in its key-frame data", CutInKeyframes(), 1, 1,
         "the file ends at byte 102, 30 bytes before the end of chunk 0xB000 at byte 86"},
        {"points that take the faces", PointsTakingFaces(), 0, 0,
         "chunk 0x4110 at byte 36 claims 100044 bytes, more than the 60 its parent holds: the 16 bytes from byte 80 "
         "to its parent's end were not read"},
        {"overrunning chunks", OverrunningMeshes(), 3, 3,
         "chunk 0x4120 at byte 228, cut to 8 of the 300 bytes it claims by the end of its parent, was left out: a "
         "face array at byte 236 counts 40 records that its chunk does not hold"},
        {"a face past the points",
         File3ds({MeshObject("m", Points({0, 0, 0, 1, 0, 0, 0, 1, 0}), Faces({0, 1, 2, 7, 0, 1, 3, 7}))}), 1, 1,
         "1 face naming points their mesh does not have left out"},
    };
    for (const Case& c : cases) {
        ViewDocument d;
        d.layers = new LayerList();
        ImportRecord r;
        ASSERT_EQ(host.Import(d, Write(c.file).c_str(), r, &reason), 1) << c.name << ": " << reason;
        EXPECT_EQ(d.layers->layerCount, c.layers) << c.name;
        EXPECT_EQ(d.layers->CountTriangles(), c.triangles) << c.name;
        EXPECT_EQ(r.leftOut, c.leftOut) << c.name;
    }
    // The corpus's copy of fels.3ds cut in half, inside its face array:
    // the points without their faces make no layer, and the import says so.
    const std::string root = TestData();
    if (root.empty()) GTEST_SKIP() << "the 3DS corpus (HV_TESTDATA or ../shared/testdata) is absent";
    ImportRecord r;
    ASSERT_EQ(host.Import(document, (root + "/damaged/3ds_truncated.3ds").c_str(), r, &reason), 1) << reason;
    EXPECT_EQ(document.layers->layerCount, 0);
    EXPECT_EQ(r.leftOut.rfind("the file ends at byte 6663, ", 0), 0u) << r.leftOut;
    EXPECT_NE(r.leftOut.find(", cut to "), std::string::npos) << r.leftOut;
}

TEST_F(FaskoTest, FileOfEmptyChunksImportsAnEmptyScene) {
    // Five million 6-byte chunks: the file's 30 MB, and no record of them.
    ASSERT_EQ(ImportBytes(EmptyChunks(5000000, {0x9999, 0x3D3D})), 1) << reason;
    EXPECT_EQ(document.layers->layerCount, 0);
    EXPECT_TRUE(record.lights.empty());
    EXPECT_EQ(record.progress.back(), 100);
}

TEST_F(FaskoTest, FilterhostPrintsWhatTheScenesHold) {
    // The tool beside the tests, on the scenes above.
    const float origin[3] = {0, 0, 0};
    struct Case {
        const char* name;
        Bytes file;
        std::vector<const char*> lines;
    } cases[] = {
        {"overrunning chunks",
         OverrunningMeshes(),
         {"layers: 3\n", "  layer \"a\": 3 vertices, 3 edges, 1 triangles", "  layer \"b\": 3 vertices",
          "  layer \"d\": 3 vertices", "total: 9 vertices, 9 edges, 3 triangles"}},
        {"a spotlight",
         File3ds({LightObject({0, 0, 10}, origin)}),
         {"layers: 0\n", "lights: 1\n", "  light \"light\": spot, position (0, 0, 10)"}},
        {"a file cut in its key-frame data",
         CutInKeyframes(),
         {"layers: 1\n", "  layer \"m\": 3 vertices, 3 edges, 1 triangles",
          "\nthe file ends at byte 102, 30 bytes before the end of chunk 0xB000 at byte 86\n"}},
        {"points that take the faces",
         PointsTakingFaces(),
         {"layers: 0\n", "\nchunk 0x4110 at byte 36 claims 100044 bytes, more than the 60 its parent holds"}},
    };
    for (const Case& c : cases) {
        const std::string out = RunFilterhost(Write(c.file));
        for (const char* line : c.lines)
            EXPECT_NE(out.find(line), std::string::npos) << c.name << ": " << line << "\n" << out;
    }
}

TEST_F(FaskoTest, CorpusFilesMatchTheChunkWalk) {
    const std::string root = TestData();
    if (root.empty()) GTEST_SKIP() << "the 3DS corpus (HV_TESTDATA or ../shared/testdata) is absent";
    // facts.json's "walk" of each file: trimeshes, vertices, faces,
    // cameras, lights and the bounds of the stored vertices.
    struct Facts {
        const char* file;
        int meshes, vertices, faces, cameras, lights;
        float min[3], max[3];
    } files[] = {
        {"CameraRollAnimWithChildObject.3ds",
         2,
         52,
         24,
         1,
         0,
         {-54.88987f, -97.417114f, 0.0f},
         {45.868946f, 23.076923f, 38.746437f}},
        {"RotatingCube.3DS",
         1,
         26,
         12,
         0,
         0,
         {-46.092499f, -40.815239f, -35.542877f},
         {8.761116f, 25.88764f, 39.087543f}},
        {"cubes_with_alpha.3DS",
         5,
         130,
         60,
         0,
         0,
         {-856.310974f, -55.100883f, -268.159119f},
         {98.810463f, 1227.140869f, 248.437958f}},
        {"fels.3ds", 1, 386, 768, 0, 0, {-2.221913f, -3.084285f, -2.564741f}, {1.282885f, 0.121266f, 2.11686f}},
        {"p47d.3ds",
         21,
         1931,
         3500,
         0,
         0,
         {-207.499908f, -148.764404f, -77.503799f},
         {134.286621f, 161.960342f, 49.161758f}},
        {"test1.3ds", 9, 288, 108, 0, 0, {-10.343208f, -0.194162f, -10.155074f}, {9.85085f, 10.230272f, 10.247582f}},
    };
    for (const Facts& f : files) {
        ViewDocument d;
        d.layers = new LayerList();
        ImportRecord r;
        std::string why;
        ASSERT_EQ(host.Import(d, (root + "/3ds/" + f.file).c_str(), r, &why), 1) << f.file << ": " << why;
        EXPECT_EQ(d.layers->layerCount, f.meshes) << f.file;
        EXPECT_EQ(d.layers->CountVertices(), f.vertices) << f.file;
        EXPECT_EQ(d.layers->CountTriangles(), f.faces) << f.file;
        EXPECT_EQ(int(r.cameras.size()), f.cameras) << f.file;
        EXPECT_EQ(int(r.lights.size()), f.lights) << f.file;
        EXPECT_EQ(r.refused, 0) << f.file;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(d.layers->bounds[2 * k], f.min[k], 1e-3) << f.file << " axis " << k;
            EXPECT_NEAR(d.layers->bounds[2 * k + 1], f.max[k], 1e-3) << f.file << " axis " << k;
        }
    }
}

TEST_F(FaskoTest, DamagedFilesFailAndLeaveTheDocumentAsItWas) {
    const std::string root = TestData();
    if (root.empty()) GTEST_SKIP() << "the 3DS corpus (HV_TESTDATA or ../shared/testdata) is absent";
    Layer* kept = document.layers->AddLayer("kept");
    kept->AddVertex(1, 2, 3, 0);
    document.light.azimuth = 0.25f;
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"3ds_empty.3ds", "3ds_empty.3ds: the file is empty"},
    };
    for (const Case& c : cases) {
        reason.clear();
        EXPECT_EQ(host.Import(document, (root + "/damaged/" + c.file).c_str(), record, &reason), 0) << c.file;
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
        ASSERT_EQ(document.layers->layerCount, 1);
        EXPECT_EQ(kept->vertexCount, 1);
        EXPECT_FLOAT_EQ(document.light.azimuth, 0.25f);
    }
}

}  // namespace
