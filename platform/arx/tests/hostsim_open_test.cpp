// What hostsim makes of a path before the viewer sees anything: the reason
// a path gives no drawing, the view a drawing opens with, the entities it
// cannot show; and the demo's look at its own picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "acdb_entities.h"
#include "drawing_file_kind.h"
#include "drawing_view.h"
#include "dxf_drawing.h"
#include "picture_check.h"

namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path folder = fs::temp_directory_path() /
                      ("hostsim_open_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Scratch() { fs::create_directories(folder); }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::string Write(const char* name, const std::string& bytes) const {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
};

// A drawing in DXF pairs, one per line pair.
std::string Dxf(const std::vector<std::string>& pairs) {
    std::string text;
    for (const std::string& p : pairs) text += p + "\n";
    return text;
}

// A saved plan view turned by 90 degrees, a line, a dimension drawn by its
// block, a 3D solid (its body is not drawn) and a kind the reading library
// has no record of.
const std::string PlanDrawing = Dxf({
    "0",  "SECTION", "2",  "TABLES",   "0",  "TABLE",   "2",  "VPORT",   "0",  "VPORT",     "2",  "*ACTIVE",
    "12", "2",       "22", "1",        "16", "0",       "26", "0",       "36", "1",         "17", "10",
    "27", "20",      "37", "0",        "40", "8",       "41", "2",       "42", "50",        "51", "90",
    "71", "0",       "0",  "ENDTAB",   "0",  "ENDSEC",  "0",  "SECTION", "2",  "BLOCKS",    "0",  "BLOCK",
    "8",  "0",       "2",  "*D1",      "70", "1",       "10", "0",       "20", "0",         "30", "0",
    "3",  "*D1",     "0",  "LINE",     "8",  "0",       "10", "8",       "20", "15",        "30", "0",
    "11", "12",      "21", "15",       "31", "0",       "0",  "ENDBLK",  "8",  "0",         "0",  "ENDSEC",
    "0",  "SECTION", "2",  "ENTITIES", "0",  "LINE",    "8",  "0",       "10", "6",         "20", "12",
    "30", "0",       "11", "14",       "21", "22",      "31", "0",       "0",  "DIMENSION", "8",  "0",
    "2",  "*D1",     "70", "0",        "0",  "3DSOLID", "8",  "0",       "0",  "HELIX",     "8",  "0",
    "0",  "ENDSEC",  "0",  "EOF",
});

TEST(HostsimOpen, EveryPathThatGivesNoDrawingSaysWhy) {
    Scratch scratch;
    const std::string drawing = scratch.Write("plan.dxf", PlanDrawing);
    const std::string folderPath = (scratch.folder / "nowhere" / "plan.dxf").string();
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {(scratch.folder / "absent.dxf").string(), "file not found"},
        {folderPath, "the folder "},
        {scratch.folder.string(), "a folder, not a drawing file"},
        {scratch.Write("notes.dxf", "Dear reader,\nthis is no drawing.\n"), "not a DXF or DWG file"},
        {scratch.Write("empty.dwg", ""), "not a DXF or DWG file"},
        {scratch.Write("new.dwg", std::string("AC1018") + std::string(200, '\0')),
         "a DWG file of version AC1018 (AutoCAD 2004), not one of the versions read: R13, R14 and AutoCAD 2000"},
        {scratch.Write("short.dwg", std::string("AC1015") + std::string(10, '\0')),
         "a damaged DWG file: the read stopped in the file header"},
        {scratch.Write("cut.dxf", PlanDrawing.substr(0, PlanDrawing.find("DIMENSION"))),
         "a damaged DXF file: the read stopped after line "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(OpenDxfDrawing(c.path.c_str(), &error), nullptr);
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    }
    std::string folder;
    EXPECT_EQ(FindDrawingFileKind(folderPath.c_str(), &folder), DrawingFileKind::MissingFolder);
    EXPECT_EQ(folder, (scratch.folder / "nowhere").string());
    // The same bytes under the other kind's name are still read as what
    // they are.
    std::string error;
    EXPECT_NE(OpenDxfDrawing(scratch.Write("plan.dwg", PlanDrawing).c_str(), &error), nullptr) << error;
}

TEST(HostsimOpen, ADrawingOpensWithItsOwnViewAndNamesWhatItCannotShow) {
    Scratch scratch;
    const std::string path = scratch.Write("plan.dxf", PlanDrawing);
    std::string error;
    ::testing::internal::CaptureStdout();
    std::unique_ptr<AcDbDatabase> db = OpenDxfDrawing(path.c_str(), &error);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(db, nullptr) << error;
    EXPECT_NE(printed.find("\n2 entities not shown: 1 3DSOLID, 1 HELIX\n"), std::string::npos) << printed;
    // The line and the dimension's block reference reach model space.
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->ModelSpaceId(), AcDb::kForRead), Acad::eOk);
    int references = 0, count = 0;
    for (AcDbEntity* e : space->entities()) {
        ++count;
        references += std::string(e->isA()->name()) == "AcDbBlockReference" ? 1 : 0;
    }
    space->close();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(references, 1);
    // The saved view: looking down on (10, 20), its centre 2 across and 1
    // up on the screen, turned by 90 degrees, 8 high and twice as wide.
    ASSERT_TRUE(db->activeViewport.has_value());
    HostView view;
    ASSERT_TRUE(DrawingHostView(*db, 1.0, &view));
    EXPECT_FALSE(view.perspective);
    // The drawing turned a quarter counter-clockwise on the screen: the
    // world's +x points up, its -y to the right.
    EXPECT_NEAR(view.up.x, 1.0, 1e-12);
    EXPECT_NEAR(view.up.y, 0.0, 1e-12);
    EXPECT_NEAR(view.target.x, 10.0 + 1.0, 1e-9);
    EXPECT_NEAR(view.target.y, 20.0 - 2.0, 1e-9);
    EXPECT_NEAR(view.position.x, view.target.x, 1e-12);
}

// A saved view that leaves part of what it shows out (or in its margin, a
// twentieth of its size on each side), or shows little of the drawing, is
// centred on that part, or on the drawing, and fitted to it; a far-off
// or far-reaching stray does not shrink the author's view, which then
// keeps it out. The field then sets the eye's distance, where a 50 mm lens
// sees it.
TEST(HostsimOpen, ASavedViewWidensToHoldWhatItShows) {
    const struct {
        const char* what;
        AcGePoint3d lineEnd;  // from the origin; the origin itself for a line
                              // from (-5000, -20) to (5000, 20)
        int linesInside;      // short lines about the view's centre besides
        double fieldWidth, centreX;
        bool wholeDrawing;
    } cases[] = {
        {"inside the view", {3, 2, 0}, 0, 16.0, 0.0, true},
        {"into its margin", {7.5, 0, 0}, 0, 1.1 * 7.5, 3.75, true},
        {"beyond it", {40, 0, 0}, 0, 1.1 * 40, 20.0, true},
        {"far beyond it", {4000, 1000, 0}, 0, 1.1 * 4000, 2000.0, true},
        {"a far stray among what it shows", {4000, 1000, 0}, 10, 16.0, 0.0, false},
        {"a far-reaching line across what it shows", {0, 0, 0}, 10, 16.0, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db;
        if (c.lineEnd == AcGePoint3d::kOrigin) db.AppendEntity(new AcDbLine({-5000, -20, 4}, {5000, 20, 4}));
        else db.AppendEntity(new AcDbLine({0, 0, 4}, c.lineEnd + AcGeVector3d(0, 0, 4)));
        for (int i = 0; i < c.linesInside; ++i) db.AppendEntity(new AcDbLine({-2, -2, 4}, {2, 2, 4}));
        AcDbActiveViewport saved;  // from the top over the origin, 8 high, twice as wide
        saved.height = 8.0;
        saved.aspect = 2.0;
        db.activeViewport = saved;
        HostView view;
        ASSERT_TRUE(DrawingHostView(db, 1.0, &view));
        EXPECT_NEAR(view.fieldWidth, c.fieldWidth, 1e-9);
        EXPECT_NEAR(view.fieldHeight, c.fieldWidth, 1e-9);
        EXPECT_NEAR(view.target.x, c.centreX, 1e-9);
        EXPECT_EQ(view.wholeDrawing, c.wholeDrawing);
        // The target at the drawing's depth, the eye above it.
        EXPECT_NEAR(view.target.z, 4.0, 1e-9);
        EXPECT_NEAR(view.position.z - view.target.z, c.fieldWidth * 50.0 / HostFilmWidth, 1e-9);
    }
}

TEST(HostsimOpen, ADrawingWithoutAViewIsSeenFromTheTopOverItsExtents) {
    AcDbDatabase empty;
    HostView view;
    EXPECT_FALSE(DrawingHostView(empty, 4.0 / 3.0, &view));
    AcDbDatabase db;
    db.AppendEntity(new AcDbLine({0, 0, 0}, {40, 10, 5}));
    ASSERT_TRUE(DrawingHostView(db, 2.0, &view));
    EXPECT_NEAR(view.target.x, 20.0, 1e-9);
    EXPECT_NEAR(view.target.y, 5.0, 1e-9);
    EXPECT_NEAR(view.up.y, 1.0, 1e-12);
    EXPECT_GT(view.position.z, view.target.z);
    // Wider than high: the width, with its margin, decides.
    EXPECT_GT(view.fieldWidth, 40.0);
    EXPECT_LT(view.fieldWidth, 48.0);
    EXPECT_NEAR(view.fieldHeight, view.fieldWidth / 2.0, 1e-9);
    EXPECT_TRUE(view.wholeDrawing);
}

// In a view that holds the whole drawing, none of it may touch the edge and
// it must span a real part of the picture: a dot or a flat model seen
// edge-on is no picture of it, unless the model is itself a line (its box
// flat in two sizes) or a point. In a view that keeps part of it out (the
// drawing's own saved view), the edge cuts it, but an empty picture still
// fails. The picture is the drawing's alone, the corner under the
// orientation widget included.
TEST(HostsimPicture, APictureShowsTheDrawingOnlyWithPixelsOffTheBackgroundInside) {
    constexpr int W = 200, H = 150;
    constexpr uint32_t Back = 0x202F54, Ink = 0xFFFFFF;
    constexpr char Empty[] = "the picture shows nothing", OffEdge[] = "the drawing runs off the picture's edge",
                   Dot[] = "the drawing is only a dot", Line[] = "the drawing shows as a line";
    constexpr int Solid = 0, Plate = 1, OneLine = 2, Point = 3;  // the model's flat sizes
    struct Box {
        int left, top, right, bottom;  // inked, inclusive
    };
    const struct {
        const char* what;
        int flatSizes;
        std::vector<Box> inked;
        const char* fault;      // in a view of the whole drawing: the start of the reason, empty for none
        const char* faultPart;  // the same in a view of part of it
    } cases[] = {
        {"nothing", Solid, {}, Empty, Empty},
        {"a dot", Solid, {{100, 70, 102, 72}}, Dot, ""},
        {"a small model in the middle", Solid, {{90, 60, 130, 90}}, Dot, ""},
        {"a dot near the bottom-right corner", Solid, {{W - 81, H - 5, W - 81, H - 5}}, Dot, ""},
        {"a corner of drawing under the widget", Solid, {{W - 60, H - 50, W - 10, H - 10}}, "", ""},
        {"a drawing running off under the widget", Solid, {{W - 70, H - 70, W - 1, H - 1}}, OffEdge, ""},
        {"a flat model seen edge-on", Solid, {{30, 74, 170, 75}}, Line, ""},
        {"a plate seen edge-on", Plate, {{30, 74, 170, 75}}, Line, ""},
        {"an upright line seen edge-on", Solid, {{100, 20, 102, 130}}, Line, ""},
        {"a flat model seen nearly edge-on", Solid, {{30, 70, 170, 75}}, Line, ""},
        {"a one-line model, a line", OneLine, {{30, 74, 170, 74}}, "", ""},
        {"a one-line model seen along it", OneLine, {{100, 70, 100, 70}}, "", ""},
        {"a one-line model off the edge", OneLine, {{0, 74, 170, 74}}, OffEdge, ""},
        {"a one-line model not drawn", OneLine, {}, Empty, Empty},
        {"a point model, a dot", Point, {{100, 70, 101, 71}}, "", ""},
        {"a point model not drawn", Point, {}, Empty, Empty},
        {"pixels far apart", Solid, {{50, 50, 51, 50}, {W - 2, 20, W - 2, 20}}, "", ""},
        {"a tall narrow model", Solid, {{95, 10, 104, 140}}, "", ""},
        {"a wide low model", Solid, {{10, 60, 190, 85}}, "", ""},
        {"a whole model framed", Solid, {{40, 30, 160, 120}}, "", ""},
        {"a face over most of it", Solid, {{5, 5, W - 6, H - 6}}, "", ""},
        {"touching the left edge", Solid, {{0, 40, 60, 80}}, OffEdge, ""},
        {"touching the bottom edge", Solid, {{20, 60, 60, H - 1}}, OffEdge, ""},
        {"cropped: a model wider than the picture", Solid, {{0, 20, W - 1, H - 30}}, OffEdge, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> pixels(size_t(W) * H, Back);
        for (const Box& box : c.inked)
            for (int y = box.top; y <= box.bottom; ++y)
                for (int x = box.left; x <= box.right; ++x) pixels[size_t(y) * W + x] = Ink;
        const PictureLook look = LookAtPicture(pixels, W, H);
        EXPECT_EQ(look.background, Back);
        for (const bool whole : {true, false}) {
            const std::string fault = PictureFault(look, whole, c.flatSizes);
            const char* expected = whole ? c.fault : c.faultPart;
            EXPECT_EQ(fault.rfind(expected, 0), 0u) << fault;
            EXPECT_EQ(fault.empty(), *expected == '\0') << whole;
        }
    }
}

// A size is flat when it is a thousandth of the largest or less.
TEST(HostsimPicture, AModelsBoxIsFlatInTheSizesNextToNothingBesideItsLargest) {
    const struct {
        double x, y, z;
        int flat;
    } cases[] = {
        {100, 50, 20, 0}, {100, 0, 30, 1},  {100, 0, 0, 2}, {0, 0, 7, 2},
        {100, 0.1, 0, 2}, {100, 0.2, 0, 1}, {0, 0, 0, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(FlatSizes(c.x, c.y, c.z), c.flat) << c.x << " " << c.y << " " << c.z;
}

// The widget merged into the corner may cover the drawing with its house,
// never with its background.
TEST(HostsimPicture, TheWidgetsBackgroundOverTheDrawingIsCounted) {
    constexpr uint32_t Back = 0x202F54, Ink = 0xFFFFFF, House = 0xC08040;
    const std::vector<uint32_t> bare = {Back, Ink, Ink, Ink, Back};
    const struct {
        const char* what;
        std::vector<uint32_t> shown;
        int64_t covered;
    } cases[] = {
        {"no widget over it", bare, 0},
        {"the house over the drawing and the background", {House, House, Ink, Ink, Back}, 0},
        {"the widget's background over the drawing", {Back, Back, Back, House, Back}, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(BackgroundOverDrawing(c.shown, bare, Back), c.covered) << c.what;
}

// The corpus's drawings that the library refuses name the library's own
// reason: an older DWG by its version, a damaged one by where it stopped.
TEST(HostsimOpen, CorpusDrawingsNameWhyTheyShowNothingOrWhatTheyLeaveOut) {
    const char* root = std::getenv("HV_TESTDATA");
    if (!root || !*root) GTEST_SKIP() << "corpus not found (set HV_TESTDATA)";
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"dwg/unsupported/r11_entities-2d.dwg", "a DWG file of version AC1009 (R11/R12), not one of the versions read"},
        {"dwg/unsupported/example_2004.dwg", "a DWG file of version AC1018 (AutoCAD 2004)"},
        {"damaged/dwg_r14_objmap_offset_into_classes.dwg", "a damaged DWG file: the read stopped in the object map"},
        {"damaged/dxf_r12_truncated.dxf", "a damaged DXF file: the read stopped after line "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        EXPECT_EQ(OpenDxfDrawing((std::string(root) + "/" + c.file).c_str(), &error), nullptr);
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    }
    // A DWG drawing names the entities of kinds the library reads through
    // (a hatch, a light, a multileader) beside those the host cannot draw.
    std::string error;
    ::testing::internal::CaptureStdout();
    EXPECT_NE(OpenDxfDrawing((std::string(root) + "/dwg/r14/example_r14.dwg").c_str(), &error), nullptr) << error;
    const std::string printed = ::testing::internal::GetCapturedStdout();
    for (const char* kind : {" 1 HATCH,", " 1 LIGHT,", " 1 MULTILEADER,", " 1 3DSOLID,"})
        EXPECT_NE(printed.find(kind), std::string::npos) << kind << " in " << printed;
}

}  // namespace
