// The design-file reader on files built in code: units and origin, the
// two- and three-dimensional forms, the fields of arcs and texts, and the
// damaged and hostile files, which fail with a reason.
#include <gtest/gtest.h>

#include <cmath>

#include "dgn_builder.h"
#include "dgn_reader.h"

namespace {

constexpr double Pi = 3.141592653589793;

bool Parse(DgnReader& reader, const Bytes& file) { return reader.Parse(file.data(), file.size(), nullptr); }

TEST(DgnReaderTest, ConvertsVaxReals) {
    for (double v : {1.0, -2.5, 0.0, 1234567.125, 1e-3}) {
        Bytes b = Real(v);
        EXPECT_DOUBLE_EQ(DgnVaxToDouble(b.data()), v);
    }
    // 1.0 as stored: exponent 129, fraction 0.
    const uint8_t one[8] = {0x80, 0x40, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(DgnVaxToDouble(one), 1.0);
}

TEST(DgnReaderTest, AppliesUnitsAndGlobalOrigin) {
    // 10 subunits of 100 UORs: 1000 UORs per master unit; the origin lies
    // at (-1000, -2000) UORs, that is (-1, -2) master units.
    Bytes file = ControlBlock(false, 10, 100, -1000, -2000);
    Append(file, Element(3, 4, Points({1000, 3000, 5500, -500}, false)));
    Append(file, Word(0xFFFF));
    DgnReader reader;
    ASSERT_TRUE(Parse(reader, file)) << reader.Reason();
    ASSERT_EQ(reader.Elements().size(), 1u);
    const DgnElement& line = *reader.Elements()[0];
    EXPECT_EQ(line.kind, DgnKindLine);
    EXPECT_EQ(line.level, 4);
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_DOUBLE_EQ(line.points[0].x, 2.0);
    EXPECT_DOUBLE_EQ(line.points[0].y, 5.0);
    EXPECT_DOUBLE_EQ(line.points[1].x, 6.5);
    EXPECT_DOUBLE_EQ(line.points[1].y, 1.5);
    EXPECT_FALSE(reader.ThreeD());
    EXPECT_EQ(reader.MasterUnitName(), "m");
}

TEST(DgnReaderTest, ReadsThreeDimensionalFilesFromTheControlBlockFlag) {
    // First byte says flat, the control block says three-dimensional.
    Bytes file = ControlBlock(true);
    file[0] = 0x08;
    Append(file, Element(3, 1, Points({0, 0, 1000, 2000, 3000, 4000}, false)));
    Append(file, Word(0xFFFF));
    DgnReader reader;
    ASSERT_TRUE(Parse(reader, file)) << reader.Reason();
    ASSERT_TRUE(reader.ThreeD());
    EXPECT_DOUBLE_EQ(reader.Elements()[0]->points[1].z, 4.0);
}

TEST(DgnReaderTest, ReadsArcsTextsAndSkipsWhatIsNotDrawn) {
    Bytes arc = Longs({0, int32_t(0x80000001u)});  // sweep -1 unit: sign and magnitude
    Append(arc, Reals({2000, 1000}));              // axes in UORs
    Append(arc, Long(90 * 360000));                // rotation
    Append(arc, Reals({5000, 0}));                 // origin
    Bytes text = {2, 0};                           // font, justification
    Append(text, Longs({1000, 2000, 0, 0, 0}));    // multipliers, angle, origin
    Append(text, Bytes{3, 0, 'a', 'b', 'c'});
    DgnReader reader;
    ASSERT_TRUE(
        Parse(reader, Design({Element(16, 2, arc), Element(3, 1, Points({0, 0, 1, 1}, false), {.deleted = true}),
                              Element(37, 1, Bytes(4, 0)), Element(17, 3, text)})))
        << reader.Reason();
    ASSERT_EQ(reader.Elements().size(), 2u);
    EXPECT_EQ(reader.ElementCount(), 2);
    const DgnElement& a = *reader.Elements()[0];
    EXPECT_NEAR(a.sweepAngle, -Pi / 180 / 360000, 1e-20);
    EXPECT_DOUBLE_EQ(a.primaryAxis, 2.0);
    EXPECT_DOUBLE_EQ(a.origin.x, 5.0);
    // (1, 0, 0) turned by 90 degrees is (0, 1, 0).
    EXPECT_NEAR(a.rotation[0][1], 1.0, 1e-12);
    const DgnElement& t = *reader.Elements()[1];
    EXPECT_EQ(t.text, "abc");
    EXPECT_EQ(t.font, 2);
    EXPECT_DOUBLE_EQ(t.heightMultiplier, 2.0 * 0.006);
}

TEST(DgnReaderTest, EndsAnEmptyDesignWithOrWithoutItsMarker) {
    for (bool marker : {true, false}) {
        DgnReader reader;
        EXPECT_TRUE(Parse(reader, Design({}, false, marker))) << reader.Reason();
        EXPECT_TRUE(reader.Elements().empty());
    }
}

Bytes Nested(int depth) {
    // Cell headers each holding the next; the innermost holds nothing.
    Bytes file = ControlBlock(false);
    const size_t header = 36 + 2;
    for (int i = 0; i < depth; ++i) {
        const size_t inside = (depth - 1 - i) * header;
        Append(file, Element(2, 1, Word(uint16_t(std::min<size_t>(inside / 2, 0xFFFF)))));
    }
    Append(file, Word(0xFFFF));
    return file;
}

TEST(DgnReaderTest, RefusesDamagedAndHostileFiles) {
    Bytes pastEnd = Design({Element(4, 1, Points({0, 0, 1, 1}))});
    pastEnd[1536 + 2] = 0xF0;  // words to follow far past the end
    // A chain's body: total length and component count words.
    Bytes threeComponentsOneThere =
        Design({Element(12, 1, Longs({0})), Element(3, 1, Points({0, 0, 1, 1}, false), {.complex = true})});
    // The chain's count word (bytes 38-39 of the element): 3 components.
    threeComponentsOneThere[1536 + 38] = 3;
    Bytes tooManyVertices = Design({Element(4, 1, Points({0, 0, 1, 1}))});
    tooManyVertices[1536 + 36] = 200;
    Bytes chainPastEnd = Design({Element(12, 1, Longs({0}))}, false, false);
    chainPastEnd[1536 + 38] = 1;
    const struct {
        const char* name;
        Bytes file;
        const char* reason;
    } cases[] = {
        {"not a design file", {'P', 'K', 3, 4, 0, 0}, "Not a valid DGN file"},
        {"gzip", {0x1F, 0x8B, 8, 0, 0, 0}, "gzip"},
        {"three bytes", {0x08, 0x09, 0xFE}, "Not a valid DGN file"},
        {"element past the end", pastEnd, "past the end"},
        {"zero units", Design({}), "units"},
        {"negative units", Design({}), "units"},
        {"missing components", threeComponentsOneThere, "more components"},
        {"components past the end", chainPastEnd, "more components"},
        {"more vertices than bytes", tooManyVertices, "more vertices"},
        {"100000 nested cells", Nested(100000), "nested"},
        {"truncated header", Design({}), "header"},
    };
    for (const auto& c : cases) {
        Bytes file = c.file;
        if (std::string(c.name) == "zero units") file[1112] = file[1113] = file[1114] = file[1115] = 0;
        if (std::string(c.name) == "negative units") file[1117] = 0x80;
        // The end marker cut to half a header.
        if (std::string(c.name) == "truncated header") file.back() = 0x04;
        DgnReader reader;
        EXPECT_FALSE(Parse(reader, file)) << c.name;
        EXPECT_NE(reader.Reason().find(c.reason), std::string::npos) << c.name << ": " << reader.Reason();
    }
}

TEST(DgnReaderTest, KeepsNestingWithinTheLimit) {
    DgnReader reader;
    ASSERT_TRUE(Parse(reader, Nested(DgnReader::MaxDepth))) << reader.Reason();
    EXPECT_EQ(reader.ElementCount(), DgnReader::MaxDepth);
    DgnReader deeper;
    EXPECT_FALSE(Parse(deeper, Nested(DgnReader::MaxDepth + 2)));
}

}  // namespace
