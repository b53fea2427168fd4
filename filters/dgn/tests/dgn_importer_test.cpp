// The importer on designs built in code, through the host's callback into
// a real document: layers per level, colours, settings and segment counts,
// the converters and fills, and the end of the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "dgn_builder.h"
#include "dgn_default_colours.h"
#include "dgn_importer.h"
#include "dgn_settings.h"
#include "entity.h"
#include "host_callback_entry.h"
#include "import_record.h"
#include "layer.h"
#include "layer_list.h"
#include "layer_text.h"
#include "memory_budget.h"
#include "mesh_records.h"
#include "user_settings.h"
#include "view_document.h"

namespace {

constexpr double Pi = 3.141592653589793;

class DgnImporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        document.layers = new LayerList();
        CallbackState().record = &record;
        settings.usePrimitives = false;
    }
    void TearDown() override { CallbackState().record = nullptr; }

    int32_t Import(const Bytes& file) {
        DgnImporter importer(&document, FilterHostEntry);
        importer.SetSettings(settings);
        const int32_t result = importer.RunOnData(file.data(), file.size());
        reason = importer.Reason();
        leftOut = importer.LeftOut();
        return result;
    }
    const Layer& LayerAt(int i) { return *document.layers->layers[i]; }

    ViewDocument document;
    ImportRecord record;
    DgnImportSettings settings;
    std::string reason, leftOut;
};

uint32_t Packed(const uint8_t* rgb) { return uint32_t(rgb[0]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]) << 16; }

TEST_F(DgnImporterTest, MakesOneLayerPerLevelUsedAndEndsAFlatDesignWithATopView) {
    ASSERT_EQ(Import(Design(
                  {Element(4, 7, Points({0, 0, 1000, 0, 1000, 1000})), Element(3, 7, Points({0, 0, 5, 5}, false))})),
              1)
        << reason;
    ASSERT_EQ(document.layers->layerCount, 1);
    EXPECT_STREQ(LayerAt(0).name, "LAYER_007");
    EXPECT_EQ(LayerAt(0).vertexCount, 5);
    EXPECT_EQ(LayerAt(0).edgeCount, 3);
    ASSERT_FALSE(record.views.empty());
    EXPECT_EQ(record.views.back().kind, 11);
    // The host moved the eye over the design, looking down.
    EXPECT_EQ(document.camera.parallel, 1);
    EXPECT_GT(document.camera.eye.z, document.camera.target.z);
    EXPECT_NEAR(document.camera.eye.x, document.camera.target.x, 1e-3);
    EXPECT_EQ(record.progress.front(), 0);
    EXPECT_EQ(record.progress.back(), 100);
    // A three-dimensional design gets no top view.
    record.views.clear();
    ASSERT_EQ(Import(Design({Element(3, 7, Points({0, 0, 0, 5, 5, 5}, false))}, true)), 1);
    EXPECT_TRUE(record.views.empty());
}

TEST_F(DgnImporterTest, ColoursComeFromTheFilesTableOrTheDefaultOne) {
    DgnImporter importer(&document, FilterHostEntry);
    // Index 0 is white, 255 the background, 6 orange.
    EXPECT_EQ(importer.ColourForIndex(0), 0xFFFFFFu);
    EXPECT_EQ(importer.ColourForIndex(255), 0u);
    EXPECT_EQ(importer.ColourForIndex(6), 0x007FFFu);
    EXPECT_EQ(Packed(DgnDefaultColours[11]), 0x6000FEu);
    // A file's table is its type 5 element of level 1, whatever the
    // colour index of that element.
    Bytes table = Word(0);
    for (int i = 0; i < 256; ++i) Append(table, Bytes{uint8_t(i), 10, 20});
    ASSERT_EQ(Import(Design({Element(5, 1, table, {.colour = 9}), Element(4, 2, Points({0, 0, 1, 1}), {.colour = 3})})),
              1)
        << reason;
    ASSERT_EQ(LayerAt(0).edgeCount, 1);
    EXPECT_EQ(LayerAt(0).edges[0].colour, 0x140A04u);
    EXPECT_EQ(record.background, 0x140A00u);
}

TEST_F(DgnImporterTest, SegmentCountsFollowThePrecisionAndSize) {
    const struct {
        int32_t precision, slices;
        double size;
        int32_t segments, minor;
    } cases[] = {
        {5, 3, 100, 20, 3}, {0, 3, 100, 5, 3},  {10, 3, 100, 36, 6}, {-1, 3, 100, 5, 3},
        {-7, 3, 100, 5, 3}, {5, 3, 1e-9, 6, 3}, {5, 0, 1e-9, 20, 3}, {5, 3, NAN, 6, 3},
    };
    for (const auto& c : cases) {
        DgnImportSettings s;
        s.precision = c.precision;
        s.slices = c.slices;
        DgnSegmentCounts counts = DgnSegmentCounts::FromSettings(s);
        counts.SetDiagonal(1000, s.slices);
        int32_t segments = 0, minor = 0;
        counts.ForSize(c.size, &segments, &minor);
        EXPECT_EQ(segments, c.segments) << c.precision << " " << c.size;
        EXPECT_EQ(minor, c.minor) << c.precision << " " << c.size;
    }
}

TEST_F(DgnImporterTest, ReadsTheSettingsFromTheUsersKey) {
    {
        UserSettingsKey key(DgnSettingsKey);
        key.WriteDword("precision", 10);
        key.WriteDword("use primitives", 0);
        key.DeleteValue("progressive slices");
    }
    DgnImportSettings s = ReadDgnImportSettings();
    EXPECT_EQ(s.precision, 10);
    EXPECT_FALSE(s.usePrimitives);
    EXPECT_EQ(s.slices, 3);
    EXPECT_TRUE(s.useProgressive);
    UserSettingsKey key(DgnSettingsKey);
    key.DeleteValue("precision");
    key.DeleteValue("use primitives");
}

Bytes ArcBody(int32_t sweep) {
    Bytes b = Longs({0, sweep});
    Append(b, Reals({1000, 1000}));
    Append(b, Long(0));
    Append(b, Reals({0, 0}));
    return b;
}

TEST_F(DgnImporterTest, ConvertsArcsEllipsesCurvesAndPointStrings) {
    Bytes ellipse = Reals({2000, 1000});
    Append(ellipse, Long(0));
    Append(ellipse, Reals({0, 0}));
    ASSERT_EQ(Import(Design({
                  Element(16, 1, ArcBody(180 * 360000)),                   // half a circle: 11 points
                  Element(16, 2, ArcBody(360000)),                         // one degree: the minor 3
                  Element(15, 3, ellipse),                                 // 20 + 1 points, 18 triangles
                  Element(11, 4, Points({0, 0, 1, 0, 2, 1, 3, 0, 4, 4})),  // 5 points: only P2
                  Element(11, 5, Points({0, 0, 1, 0, 2, 1, 3, 0, 4, 4, 5, 5})),
                  Element(11, 6, Points({0, 0, 1000, 0, 2000, 1000})),  // too short: as it stands
                  Element(22, 7, Points({0, 0, 1, 0, 2, 0, 3, 0})),
              })),
              1)
        << reason;
    ASSERT_EQ(document.layers->layerCount, 7);
    const struct {
        int vertices, edges, triangles;
    } expected[] = {{11, 10, 0}, {3, 2, 0}, {21, 20, 18}, {1, 0, 0}, {6, 5, 0}, {3, 2, 0}, {4, 3, 0}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(LayerAt(i).vertexCount, expected[i].vertices) << LayerAt(i).name;
        EXPECT_EQ(LayerAt(i).edgeCount, expected[i].edges) << LayerAt(i).name;
        EXPECT_EQ(LayerAt(i).triangleCount, expected[i].triangles) << LayerAt(i).name;
    }
    // The ellipse's ring reaches its primary axis; the point string's
    // vertices are points.
    EXPECT_FLOAT_EQ(LayerAt(2).vertices[0].x, 2.0f);
    EXPECT_EQ(LayerAt(6).vertices[0].flags & 0x04, 0x04);
    EXPECT_EQ(LayerAt(2).triangles[0].corner2, 19u);
}

TEST_F(DgnImporterTest, LineStylesKeepTheirPatterns) {
    // Style 1 is dotted, 2, 3 and 5 dashed, 4 and 7 dash-dot, 6
    // dash-dot-dot; a line string of each, in order, on one level.
    const int32_t expected[8] = {LineStyleContinuous, LineStyleDotted, LineStyleDashed,     LineStyleDashed,
                                 LineStyleDashDot,    LineStyleDashed, LineStyleDashDotDot, LineStyleDashDot};
    std::vector<Bytes> lines;
    for (int style = 0; style < 8; ++style)
        lines.push_back(Element(4, 1, Points({0, style * 1000, 1000, style * 1000}), {.style = style}));
    ASSERT_EQ(Import(Design(lines)), 1) << reason;
    ASSERT_EQ(LayerAt(0).edgeCount, 8);
    for (int style = 0; style < 8; ++style)
        EXPECT_EQ(int16_t(LayerAt(0).edges[style].lineStyle), expected[style]) << "style " << style;
    // An arc handed over whole keeps its style too.
    settings.usePrimitives = true;
    delete document.layers;
    document.layers = new LayerList();
    ASSERT_EQ(Import(Design({Element(16, 1, ArcBody(180 * 360000), {.style = 1})})), 1) << reason;
    ASSERT_EQ(LayerAt(0).entities.GetCount(), 1);
    EXPECT_EQ(static_cast<const EntityArc*>(LayerAt(0).entities.GetAt(0))->lineStyle, LineStyleDotted);
}

TEST_F(DgnImporterTest, SendsArcsAsPrimitivesWhenAsked) {
    settings.usePrimitives = true;
    ASSERT_EQ(Import(Design({Element(16, 1, ArcBody(180 * 360000), {.colour = 2})})), 1) << reason;
    ASSERT_EQ(LayerAt(0).entities.GetCount(), 1);
    auto* arc = static_cast<const EntityArc*>(LayerAt(0).entities.GetAt(0));
    EXPECT_EQ(arc->type, EntityTypeArc);
    EXPECT_FLOAT_EQ(arc->primaryRadius, 1.0f);
    EXPECT_NEAR(arc->sweepAngle, Pi, 1e-6);
    EXPECT_EQ(LayerAt(0).vertexCount, 0);
}

TEST_F(DgnImporterTest, FillsShapesAndComplexShapes) {
    const Symbology part{.complex = true};
    Bytes chain = Word(0);
    Append(chain, Word(4));
    ASSERT_EQ(Import(Design({
                  // A square of 5 points, the last repeating the first.
                  Element(6, 1, Points({0, 0, 1000, 0, 1000, 1000, 0, 1000, 0, 0})),
                  // Four lines as a complex shape: 8 vertices, 8 edges.
                  Element(14, 2, chain), Element(3, 2, Points({0, 0, 1000, 0}, false), part),
                  Element(3, 2, Points({1000, 0, 1000, 1000}, false), part),
                  Element(3, 2, Points({1000, 1000, 0, 1000}, false), part),
                  Element(3, 2, Points({0, 1000, 0, 0}, false), part),
                  // All on one line: no fill; a hole: no fill.
                  Element(6, 3, Points({0, 0, 1000, 0, 2000, 0, 0, 0})),
                  Element(6, 4, Points({0, 0, 1000, 0, 1000, 1000, 0, 0}), {.hole = true}),
                  // Folded along a diagonal into two planes.
              })),
              1)
        << reason;
    ASSERT_EQ(document.layers->layerCount, 4);
    EXPECT_EQ(LayerAt(0).triangleCount, 2);
    EXPECT_EQ(LayerAt(1).vertexCount, 8);
    EXPECT_EQ(LayerAt(1).edgeCount, 8);
    EXPECT_EQ(LayerAt(1).triangleCount, 2);
    EXPECT_EQ(LayerAt(2).triangleCount, 0);
    EXPECT_EQ(LayerAt(3).triangleCount, 0);
}

TEST_F(DgnImporterTest, FillsAFoldedShapeInPlanarPieces) {
    // A square folded along its diagonal from (0, 0, 0) to (1, 1, 1).
    ASSERT_EQ(
        Import(Design({Element(6, 1, Points({0, 0, 0, 1000, 0, 0, 1000, 1000, 1000, 0, 1000, 0}, true, 3))}, true)), 1)
        << reason;
    const Layer& l = LayerAt(0);
    ASSERT_EQ(l.triangleCount, 2);
    std::set<std::set<uint32_t>> pieces;
    for (int i = 0; i < l.triangleCount; ++i)
        pieces.insert({l.triangles[i].corner0, l.triangles[i].corner1, l.triangles[i].corner2});
    EXPECT_EQ(pieces, (std::set<std::set<uint32_t>>{{0, 1, 2}, {0, 2, 3}}));
}

// A shape through the points (UORs, x and y in turn), closed by its first.
Bytes ShapeThrough(const std::vector<int32_t>& xy) {
    Bytes body = Word(uint16_t(xy.size() / 2 + 1));
    for (int32_t v : xy) Append(body, Long(v));
    Append(body, Long(xy[0]));
    Append(body, Long(xy[1]));
    return Element(6, 1, body);
}

// The points of a star of `tips` sharp points about the origin.
std::vector<int32_t> Star(int tips, double outer, double inner) {
    std::vector<int32_t> xy;
    for (int i = 0; i < 2 * tips; ++i) {
        const double r = i % 2 ? inner : outer, a = i * Pi / tips;
        xy.push_back(int32_t(std::lround(r * std::cos(a))));
        xy.push_back(int32_t(std::lround(r * std::sin(a))));
    }
    return xy;
}

TEST_F(DgnImporterTest, FillKeepsSpikesAndDropsOnlyCornersThatGoStraightOn) {
    // Each tip of the star turns back through less than 1.5 degrees: it is
    // a corner of the outline, however sharp.
    const struct {
        std::vector<int32_t> xy;
        int triangles;
    } cases[] = {
        {Star(5, 100000, 2000), 8},
        // A point halfway along a side goes.
        {{0, 0, 500, 0, 1000, 0, 1000, 1000, 0, 1000}, 2},
    };
    for (const auto& c : cases) {
        delete document.layers;
        document.layers = new LayerList();
        ASSERT_EQ(Import(Design({ShapeThrough(c.xy)})), 1) << reason;
        const Layer& l = LayerAt(0);
        EXPECT_EQ(l.triangleCount, c.triangles) << c.xy.size();
        // The triangles cover the shape: their areas add up to its own.
        double shape = 0, filled = 0;
        const size_t n = c.xy.size() / 2;
        for (size_t i = 0; i < n; ++i)
            shape +=
                double(c.xy[2 * i]) * c.xy[2 * ((i + 1) % n) + 1] - double(c.xy[2 * ((i + 1) % n)]) * c.xy[2 * i + 1];
        for (int t = 0; t < l.triangleCount; ++t) {
            const MeshVertex& a = l.vertices[l.triangles[t].corner0];
            const MeshVertex& b = l.vertices[l.triangles[t].corner1];
            const MeshVertex& d = l.vertices[l.triangles[t].corner2];
            filled += std::fabs(double(b.x - a.x) * (d.y - a.y) - double(d.x - a.x) * (b.y - a.y));
        }
        // In master units: a thousand UORs each.
        EXPECT_NEAR(filled, std::fabs(shape) / 1e6, 1e-3 * std::fabs(shape) / 1e6) << c.xy.size();
    }
}

TEST_F(DgnImporterTest, ChecksBSplineCounts) {
    const Symbology part{.complex = true};
    // Order 3 (flags 1), 4 poles, no knots; the poles element follows.
    auto curve = [&](int poles, int knots) {
        Bytes header = Long(100);
        Append(header, Word(1));
        Append(header, Word(uint16_t(poles)));
        Append(header, Word(uint16_t(knots)));
        Bytes pole = Points({0, 0, 1000, 1000, 2000, 0, 3000, 1000});
        Bytes e = Element(27, 1, header);
        // Descriptor words: the rest of the header after the long, then the
        // pole element.
        const int32_t words = int32_t((e.size() - 40 + Element(21, 1, pole).size()) / 2);
        Bytes w = Long(words);
        std::copy(w.begin(), w.end(), e.begin() + 36);
        return std::vector<Bytes>{e, Element(21, 1, pole, part)};
    };
    std::vector<Bytes> good = curve(4, 0), wrongPoles = curve(9, 0), wrongKnots = curve(4, 7);
    std::vector<Bytes> all = good;
    all.insert(all.end(), wrongPoles.begin(), wrongPoles.end());
    all.insert(all.end(), wrongKnots.begin(), wrongKnots.end());
    ASSERT_EQ(Import(Design(all)), 1) << reason;
    // (4 + 3 - 1) x 3 segments: 19 points; the two others draw nothing.
    EXPECT_EQ(LayerAt(0).vertexCount, 19);
    EXPECT_EQ(LayerAt(0).edgeCount, 18);
}

TEST_F(DgnImporterTest, WritesTexts) {
    Bytes text = {1, 0};
    Append(text, Longs({1000, 2000, 90 * 360000, 3000, 4000}));
    Append(text, Bytes{2, 0, 'h', 'i'});
    ASSERT_EQ(Import(Design({Element(17, 9, text, {.colour = 3})})), 1) << reason;
    ASSERT_EQ(LayerAt(0).textCount, 1);
    const LayerText& t = *LayerAt(0).texts[0];
    EXPECT_STREQ(t.text, "hi");
    EXPECT_STREQ(t.faceName, "Arial");
    EXPECT_FLOAT_EQ(t.x, 3.0f);
    EXPECT_FLOAT_EQ(t.height, 0.012f);
    EXPECT_FLOAT_EQ(t.widthFactor, 0.5f);
    EXPECT_NEAR(t.rotation, Pi / 2, 1e-6);
    EXPECT_EQ(t.colour, 0x0000FFu);  // index 3: red
    // Texts alone: no vertex, so no clean, update or view.
    EXPECT_TRUE(record.views.empty());
}

TEST_F(DgnImporterTest, StopsAtTheFirstElementPastTheBudgetAndKeepsWhatCameBefore) {
    // A line (2 vertices, 1 edge), a text, a square (5 vertices, 4 edges,
    // at most 3 triangles) and a line string, each on a level of its own.
    Bytes text = {1, 0};
    Append(text, Longs({1000, 2000, 0, 3000, 4000}));
    Append(text, Bytes{2, 0, 'h', 'i'});
    const std::vector<Bytes> elements = {
        Element(3, 1, Points({0, 0, 1000, 0}, false)),
        Element(17, 2, text),
        Element(6, 3, Points({0, 0, 1000, 0, 1000, 1000, 0, 1000, 0, 0})),
        Element(4, 4, Points({0, 0, 500, 500, 1000, 0})),
    };
    const uint64_t line = 2 * ShownVertexBytes + ShownEdgeBytes;
    const uint64_t square = 5 * ShownVertexBytes + 4 * ShownEdgeBytes + 3 * ShownTriangleBytes;
    const uint64_t upToSquare = line + LayerTextBytes("hi");
    const struct {
        uint64_t budget;  // 0: the machine's
        int layers;       // the levels drawn, in order
        int cutAt;        // the element the import stops at; -1: none
    } cases[] = {
        {upToSquare + square - 1, 2, 2},
        {upToSquare + square, 3, 3},
        {line, 1, 1},
        {0, 4, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget);
        delete document.layers;
        document.layers = new LayerList();
        SetLoadBudget(c.budget);
        ASSERT_EQ(Import(Design(elements)), 1) << reason;
        SetLoadBudget(0);
        ASSERT_EQ(document.layers->layerCount, c.layers);
        const int vertices[] = {2, 0, 5, 3};
        for (int i = 0; i < c.layers; ++i) EXPECT_EQ(LayerAt(i).vertexCount, vertices[i]) << i;
        if (c.layers > 1) {
            EXPECT_EQ(LayerAt(1).textCount, 1);
        }
        if (c.cutAt < 0) {
            EXPECT_EQ(leftOut, "");
            continue;
        }
        size_t offset = ControlBlock(false).size();
        for (int i = 0; i < c.cutAt; ++i) offset += elements[size_t(i)].size();
        EXPECT_NE(
            leftOut.find("the import stopped at the element at byte " + std::to_string(offset) + " of the design"),
            std::string::npos)
            << leftOut;
        EXPECT_NE(
            leftOut.find(" bytes of the " + std::to_string(c.budget) + " bytes of memory an import may use are left"),
            std::string::npos)
            << leftOut;
    }
}

}  // namespace
