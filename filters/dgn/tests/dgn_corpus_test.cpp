// The design files of the test corpus against what GDAL's DGN driver
// reports of them (facts.json): the features per level and type, counted
// as GDAL counts them, the geometry envelope, and the import through the
// filter module as a host loads it: one layer per level, every text. The
// damaged files fail with a reason and leave the document empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "dgn_reader.h"
#include "filter_host.h"
#include "layer.h"
#include "layer_list.h"
#include "view_document.h"

namespace {

constexpr double Pi = 3.141592653589793;

// Returns the corpus root, or an empty string when it has no dgn directory, which the corpus tests
// take as the signal to skip. An empty HV_TESTDATA counts as unset, and the fallback is relative
// to the working directory. The error_code overload keeps a failed lookup from throwing.
std::string TestData() {
    const char* env = std::getenv("HV_TESTDATA");
    std::string root = env && *env ? env : "../shared/testdata";
    std::error_code error;
    return std::filesystem::is_directory(root + "/dgn", error) ? root : std::string();
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// GDAL's features: every graphic element, the components of cells and
// text nodes taken one by one, a complex chain or shape as one.
void CountFeatures(const std::vector<std::unique_ptr<DgnElement>>& list, std::map<std::string, int>* counts) {
    for (const auto& e : list) {
        // The header itself adds nothing to the counts; only what it holds does, at any depth.
        // Chains and shapes fall through to the count below without recursion, so their components
        // stay uncounted.
        if (e->kind == DgnKindCellHeader || e->kind == DgnKindTextNode) {
            CountFeatures(e->components, counts);
            continue;
        }
        if (e->kind == DgnKindColourTable || e->kind == DgnKindReferenceAttachment) continue;
        ++(*counts)[std::to_string(e->level) + "/" + std::to_string(e->type)];
    }
}

// The envelope of the geometry as GDAL gives it: points, text origins, and
// arcs and ellipses traced in their plane at the height of their centre.
void Envelope(const std::vector<std::unique_ptr<DgnElement>>& list, DgnPoint* low, DgnPoint* high) {
    // Widens the caller's box in place. The caller must start low at DBL_MAX and high at -DBL_MAX,
    // so that the first point sets both corners.
    auto widen = [&](const DgnPoint& p) {
        low->x = std::min(low->x, p.x), low->y = std::min(low->y, p.y), low->z = std::min(low->z, p.z);
        high->x = std::max(high->x, p.x), high->y = std::max(high->y, p.y), high->z = std::max(high->z, p.z);
    };
    for (const auto& e : list) {
        if (e->kind == DgnKindArc || e->kind == DgnKindEllipse) {
            // An ellipse, and an arc whose sweep is 0, are traced as a full turn. The 361 samples
            // include both ends of the sweep; a full turn gives one sample per degree, so from
            // start angle 0 the ends of both axes are hit at j = 0, 90, 180 and 270.
            const double sweep = e->kind == DgnKindArc && e->sweepAngle != 0 ? e->sweepAngle : 2 * Pi;
            for (int j = 0; j <= 360; ++j) {
                const double t = e->startAngle + sweep * j / 360;
                const double x = e->primaryAxis * std::cos(t), y = e->secondaryAxis * std::sin(t);
                // Only x and y go through the rotation; z stays at the centre's height even for a
                // tilted curve, because the expected envelopes are flat in that way.
                widen({x * e->rotation[0][0] + y * e->rotation[1][0] + e->origin.x,
                       x * e->rotation[0][1] + y * e->rotation[1][1] + e->origin.y, e->origin.z});
            }
        }
        // A text node's own points are left out, but its components are still visited below.
        // Unlike the feature count, this recursion enters every element, including chains and
        // shapes.
        if (e->kind != DgnKindTextNode)
            for (const DgnPoint& p : e->points) widen(p);
        Envelope(e->components, low, high);
    }
}

TEST(DgnCorpusTest, FilesMatchWhatGdalReports) {
    const std::string root = TestData();
    if (root.empty()) GTEST_SKIP() << "the DGN corpus (HV_TESTDATA or ../shared/testdata) is absent";
    const struct Facts {
        const char* file;
        bool threeD;
        const char* features;  // level/type:count, sorted as text
        double min[3], max[3];
    } files[] = {
        {"dgnlib_out.dgn",
         true,
         "10/4:1 15/15:1 15/16:1 15/17:3 15/3:1 15/4:1 9/14:1 9/4:1",
         {0, 0, 0},
         {12000, 8000, 500}},
        {"dgnlib_tag.dgn",
         false,
         "20/17:6 38/15:1 38/17:50 38/3:9 38/6:2 39/17:46 40/3:149 40/4:33 41/3:46 42/17:241",
         {2547397.189, 583278.482, 0},
         {2549380.881685, 585026.501, 0}},
        {"gdal_basic2d.dgn", false, "1/4:2 10/17:2 2/4:1 2/6:1 5/3:2 5/6:1", {0, 0, 0}, {220, 220, 0}},
        {"gdal_basic3d.dgn", true, "1/4:2 10/17:2 2/4:1 2/6:1 5/3:2 5/6:1", {0, 0, 0}, {220, 220, 10}},
        {"gdal_complex2d.dgn", false, "0/6:2 3/12:1 4/14:1 6/4:2 7/6:2 8/17:1", {0, -30, 0}, {750, 600, 0}},
        {"gdal_units2d.dgn", false, "3/4:2 4/4:1 4/6:1 6/3:2 6/6:1 63/17:2", {0, 0, 0}, {220, 220, 0}},
        {"seed_2d.dgn", false, "", {0, 0, 0}, {0, 0, 0}},
        {"seed_3d.dgn", true, "", {0, 0, 0}, {0, 0, 0}},
    };
    FilterHost host;
    std::string why;
    ASSERT_TRUE(host.LoadModule((ModuleLibrary::ProgramDirectory() + "Calvex" + ModuleLibrary::Suffix()).c_str(), &why))
        << why;
    // Each file is read twice: directly by DgnReader, whose results are held against the table,
    // and then through the module, whose layers and texts are held against the reader's counts. A
    // wrong count from the reader can therefore also show up as a mismatch in the import checks.
    for (const Facts& f : files) {
        const std::string path = root + "/dgn/" + f.file;
        const std::vector<uint8_t> data = ReadFile(path);
        DgnReader reader;
        ASSERT_TRUE(reader.Parse(data.data(), data.size(), nullptr)) << f.file << ": " << reader.Reason();
        EXPECT_EQ(reader.ThreeD(), f.threeD) << f.file;
        std::map<std::string, int> counts;
        CountFeatures(reader.Elements(), &counts);
        std::vector<std::string> items;
        std::set<std::string> levels;
        int texts = 0;
        for (const auto& [key, n] : counts) {
            items.push_back(key + ":" + std::to_string(n));
            levels.insert(key.substr(0, key.find('/')));
            if (key.substr(key.find('/')) == "/17") texts += n;
        }
        // The map's key order isn't enough once the counts are appended. Key 4/1 sorts before
        // 4/14, but 4/1:2 sorts after 4/14:1 because a colon is greater than a digit, and the
        // table is sorted with the counts included.
        std::sort(items.begin(), items.end());
        std::string joined;
        for (const std::string& s : items) joined += (joined.empty() ? "" : " ") + s;
        EXPECT_EQ(joined, f.features) << f.file;
        // A design without features never widens the box, which would still hold its DBL_MAX
        // starting values, so the zeros in the table are not compared for the seed files.
        if (!counts.empty()) {
            DgnPoint low{DBL_MAX, DBL_MAX, DBL_MAX}, high{-DBL_MAX, -DBL_MAX, -DBL_MAX};
            Envelope(reader.Elements(), &low, &high);
            const double got[6] = {low.x, low.y, low.z, high.x, high.y, high.z};
            for (int k = 0; k < 3; ++k) {
                const double tolerance = 1e-3;
                EXPECT_NEAR(got[k], f.min[k], tolerance) << f.file << " min " << k;
                EXPECT_NEAR(got[3 + k], f.max[k], tolerance) << f.file << " max " << k;
            }
        }

        // Through the module: one layer per level used, every text.
        ViewDocument document;
        document.layers = new LayerList();
        ImportRecord record;
        ASSERT_EQ(host.Import(document, path.c_str(), record, &why), 1) << f.file << ": " << why;
        std::set<std::string> layers;
        int layerTexts = 0;
        for (int i = 0; i < document.layers->layerCount; ++i) {
            const Layer& l = *document.layers->layers[i];
            // Drops the first six characters of the layer name and passes the rest through an
            // integer, so that 05 becomes 5 and compares equal to the reader's level text. A name
            // shorter than six characters, or without a number after them, throws and fails the
            // test.
            layers.insert(std::to_string(std::stoi(std::string(l.name).substr(6))));
            layerTexts += l.textCount;
        }
        // For the seed files both sets are empty, so this also demands that an empty design
        // imports successfully without making a layer.
        EXPECT_EQ(layers, levels) << f.file;
        EXPECT_EQ(layerTexts, texts) << f.file;
        EXPECT_EQ(record.progress.back(), 100) << f.file;
    }
}

TEST(DgnCorpusTest, DamagedFilesFailAndLeaveNothing) {
    const std::string root = TestData();
    if (root.empty()) GTEST_SKIP() << "the DGN corpus (HV_TESTDATA or ../shared/testdata) is absent";
    FilterHost host;
    std::string why;
    ASSERT_TRUE(host.LoadModule((ModuleLibrary::ProgramDirectory() + "Calvex" + ModuleLibrary::Suffix()).c_str(), &why))
        << why;
    for (const char* name : {"dgn_element_length_beyond_eof.dgn", "dgn_gzip_compressed.dgn", "dgn_truncated.dgn"}) {
        // The document, record and reason are new for each file, so layers or a message left by
        // one failure can't satisfy or spoil the checks on the next.
        ViewDocument document;
        document.layers = new LayerList();
        ImportRecord record;
        std::string reason;
        EXPECT_EQ(host.Import(document, (root + "/damaged/" + name).c_str(), record, &reason), 0) << name;
        EXPECT_FALSE(reason.empty()) << name;
        EXPECT_EQ(document.layers->layerCount, 0) << name;
    }
}

TEST(DgnCorpusTest, AnswersTheContract) {
    FilterHost host;
    std::string why;
    ASSERT_TRUE(host.LoadModule((ModuleLibrary::ProgramDirectory() + "Calvex" + ModuleLibrary::Suffix()).c_str(), &why))
        << why;
    const FilterModule& m = *host.Modules()[0];
    EXPECT_EQ(m.tag, FilterTag("Dgn_"));
    // An assertion rather than an expectation, since the lines below index both formats.
    ASSERT_EQ(m.formats.size(), 2u);
    EXPECT_EQ(m.formats[0].description, "MicroStation (*.DGN;*.RDS)");
    EXPECT_EQ(m.formats[1].pattern, "*.DR");
    // The path ends in lower case while the pattern is in upper case, so the lookup has to ignore
    // case to find the module.
    EXPECT_NE(host.ModuleFor("C:\\Plans\\site.dgn"), nullptr);
    // Past the formats, op 6 copies an empty text and still answers 1.
    char text[FilterTextSize] = "x";
    int32_t count = 0;
    EXPECT_EQ(m.Call(FilterOpFormatCount, &count, 0), 1);
    EXPECT_EQ(count, 2);
    // The three calls are identical, yet each must give the next pattern, so the module keeps its
    // place between calls and the order matters here. The third call goes past the two formats;
    // the buffer then still holds *.DR, so an empty result proves that the module wrote to it.
    for (const char* expected : {"*.DGN;*.RDS", "*.DR", ""}) {
        EXPECT_EQ(m.Call(FilterOpPattern, text, 0), 1);
        EXPECT_STREQ(text, expected);
    }
    EXPECT_EQ(m.Call(FilterOpExport, nullptr, 0), 0);
}

}  // namespace
