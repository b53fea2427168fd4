// The plug-in driven as the host drives it, in this process (which plays
// the host as hostsim does): the real Plexund.arx loaded, its application
// messages sent, drawings opened, switched and closed, its commands run,
// and what it does seen in the host's records and in the viewer's window.
#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "acap.h"
#include "acdb_entities.h"
#include "aced.h"
#include "acgs.h"
#include "acrx.h"
#include "acut.h"
#include "demo_building.h"
#include "demo_pictures_win32.h"
#include "drawing_record.h"
#include "drawing_view.h"
#include "dxf_drawing.h"
#include "layer.h"
#include "layer_list.h"
#include "scene_file.h"
#include "scene_sample.h"
#include "test_scene.h"
#include "test_wait.h"
#include "view_document.h"
#include "view_projection.h"
#include "viewer_save_win32.h"
#include "window_picture_win32.h"

namespace {

constexpr uint32_t DarkBackground = 0x202F54;

struct PlugIn : ::testing::Test {
    HMODULE module = nullptr;
    AcRxEntryPoint entry = nullptr;

    void SetUp() override {
        module = LoadLibraryA("Plexund.arx");
        ASSERT_NE(module, nullptr);
        entry = reinterpret_cast<AcRxEntryPoint>(reinterpret_cast<void*>(GetProcAddress(module, "acrxEntryPoint")));
        ASSERT_NE(entry, nullptr);
        SetHostVariable("TILEMODE", 1);
        SetHostVariable("CVPORT", 2);
        entry(AcRx::kInitAppMsg, module);
        acutClearCommandLine();
        TakePostedCommands();
    }
    void TearDown() override {
        while (acDocManagerPtr()->curDocument()) Close();
        if (entry) entry(AcRx::kUnloadAppMsg, nullptr);
        if (module) FreeLibrary(module);
        TakePostedCommands();
    }

    // Opens the demo building, seen by the host from the south-west.
    AcApDocument* Open() {
        AcGsView* view = acgsGetGsView(2, true);
        view->setView({-10, -14, 12}, {6, 4, 3}, {0, 0, 1}, 20, 15, AcGsView::kPerspective);
        acgsSetLensLength(2, 35.0);
        AcApDocument* document = acDocManagerPtr()->OpenDocument(MakeDemoBuilding(), "house.dwg");
        entry(AcRx::kLoadDwgMsg, nullptr);
        return document;
    }
    void Close() {
        entry(AcRx::kUnloadDwgMsg, nullptr);
        acDocManagerPtr()->CloseDocument(acDocManagerPtr()->curDocument());
    }
    // Runs a command, then the command lines it posted, as the idle host does.
    void Run(const char* name) {
        const AcEdCommandStack::Command* command = acedRegCmds()->lookup(name);
        ASSERT_NE(command, nullptr) << name;
        command->function();
        for (int round = 0; round < 20; ++round) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            for (std::string line : TakePostedCommands()) {
                line.erase(0, line.find_first_not_of("'_"));
                if (const auto* posted = acedRegCmds()->lookup(line.c_str())) posted->function();
            }
            Sleep(10);
        }
    }
    // The viewer of this process (other test programs may run viewers of
    // their own on the same desktop).
    static HWND ViewerMain() { return FindProcessWindow("HastrelViewerMainWindowClass"); }
    static HWND ViewerView() { return FindViewerDrawWindow(); }
    std::vector<uint32_t> Picture(int* width, int* height) { return PrintClientPixels(ViewerView(), width, height); }
};

// The box on the screen that holds the points as the camera shows them.
struct ScreenBox {
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
};

ScreenBox ProjectedBox(const std::vector<std::array<float, 3>>& points, const ViewCamera& camera) {
    ScreenBox box;
    for (const auto& p : points) {
        MeshVertex v = {};
        v.x = p[0];
        v.y = p[1];
        v.z = p[2];
        ProjectVertex(v, camera, true);
        box.left = std::min(box.left, v.screenX);
        box.right = std::max(box.right, v.screenX);
        box.top = std::min(box.top, v.screenY);
        box.bottom = std::max(box.bottom, v.screenY);
    }
    return box;
}

// Answers the next message box of that caption with the button, from
// another thread, while the host's thread waits in it.
struct Answerer {
    std::atomic<bool> stop{false}, answered{false};
    std::thread thread;
    Answerer(const char* caption, int button) {
        thread = std::thread([this, caption, button] {
            WaitUntil([&] {
                HWND box = FindWindowA(nullptr, caption);
                if (!box) return bool(stop);
                PostMessageA(box, WM_COMMAND, button, 0);
                answered = true;
                return true;
            });
        });
    }
    ~Answerer() {
        stop = true;
        thread.join();
    }
};

TEST_F(PlugIn, RegistersItsCommandsAndQueuesItsMenu) {
    for (const char* name :
         {"VADERI_SHOW", "VADERI_READVIEW", "VADERI_SETVIEW", "VADERI_RELOAD", "VADERI_SHOWANDLOAD"}) {
        const AcEdCommandStack::Command* c = acedRegCmds()->lookup(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->group, "KWEP1806VADERI");
        EXPECT_EQ(c->flags & ACRX_CMD::kTransparent, ACRX_CMD::kTransparent);
        EXPECT_EQ(c->flags & ACRX_CMD::kDocReadLock, 0) << "may change the host's view";
    }
    std::vector<std::string> queued = TakeQueuedExpressions();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].find("(command \"_.MENULOAD\" \""), 0u);
    EXPECT_NE(queued[0].find("/jovlink.mns\")"), std::string::npos);
    EXPECT_EQ(queued[0].find('\\'), std::string::npos);
}

// The main road: the drawing captured and shown where the host's view
// puts it.
TEST_F(PlugIn, ShowAndLoadShowsTheBuildingWhereTheHostsViewPutsIt) {
    Open();
    Run("VADERI_SHOWANDLOAD");
    ASSERT_NE(ViewerView(), nullptr);
    EXPECT_NE(acutCommandLine().find("Sending entities to JOV|Link"), std::string::npos);
    int width = 0, height = 0;
    std::vector<uint32_t> image = Picture(&width, &height);
    // The viewer's camera as the host's view gives it.
    const float eye[3] = {-10, -14, 12}, target[3] = {6, 4, 3};
    ViewCamera camera = MakeCamera(eye, target, float(width * 35.0 * 0.027173728779014143), width, height, false);
    std::vector<std::array<float, 3>> points;
    for (int k = 0; k < 8; ++k)
        points.push_back(
            {k & 1 ? float(DemoLength) : 0.f, k & 2 ? float(DemoDepth) : 0.f, k & 4 ? float(DemoWallHeight) : 0.f});
    points.push_back({0, float(DemoDepth / 2), float(DemoRidgeHeight)});
    points.push_back({float(DemoLength), float(DemoDepth / 2), float(DemoRidgeHeight)});
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 8; ++k)
            points.push_back({float(1.3 + 3 * i + (k & 1 ? 0.4 : 0)), k & 2 ? -1.3f : -1.7f, k & 4 ? 3.5f : 0.f});
    // The site's lines on the ground, drawn in every render mode: the
    // terrace, the pond and the path reach from x -6.5 to 15.2 and from
    // y -6 to 10.
    for (int k = 0; k < 4; ++k) points.push_back({k & 1 ? 15.2f : -6.5f, k & 2 ? 10.f : -6.f, 0.f});
    const auto [left, right, top, bottom] = ProjectedBox(points, camera);
    ASSERT_GT(right - left, 100.0f);
    // Nothing of the scene outside its box on the screen (the widget's
    // corner aside), and the front wall's middle drawn.
    int outside = 0, drawnOutside = 0;
    for (int y = 0; y < height - 80; y += 2) {
        for (int x = 0; x < width - 80; x += 2) {
            if (x > left - 4 && x < right + 4 && y > top - 4 && y < bottom + 4) continue;
            ++outside;
            drawnOutside += image[size_t(y) * width + x] != DarkBackground ? 1 : 0;
        }
    }
    EXPECT_GT(outside, 1000);
    EXPECT_EQ(drawnOutside, 0);
    MeshVertex front = {};
    front.x = float(DemoLength / 2);
    front.y = 0;
    front.z = float(DemoWallHeight / 2);
    ProjectVertex(front, camera, true);
    EXPECT_NE(image[size_t(front.screenY) * width + size_t(front.screenX)], DarkBackground);
}

TEST_F(PlugIn, AQuestionDeclinedIsRememberedAndASecondShowOnlyRaises) {
    Open();
    {
        Answerer no("Import model ?", IDNO);
        Run("VADERI_SHOW");
        EXPECT_TRUE(no.answered);
    }
    HWND first = ViewerMain();
    ASSERT_NE(first, nullptr);
    TakePostedCommands();
    {
        Answerer none("Import model ?", IDNO);
        Run("VADERI_SHOW");
        EXPECT_FALSE(none.answered);
    }
    EXPECT_EQ(ViewerMain(), first);
    // An iconized viewer, which no taskbar may show, is brought back by
    // the host's show.
    ShowWindow(first, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(first));
    Run("VADERI_SHOW");
    EXPECT_FALSE(IsIconic(first));
    EXPECT_TRUE(IsWindowVisible(first));
}

TEST_F(PlugIn, ViewCommandsRefusePaperSpaceAndNeedAScene) {
    size_t undo = HostUndoRecords().size();
    Run("VADERI_READVIEW");  // no viewer, no scene: nothing at all
    EXPECT_EQ(acutCommandLine(), "");
    EXPECT_EQ(HostUndoRecords().size(), undo);
    Open();
    Run("VADERI_SHOWANDLOAD");
    acutClearCommandLine();
    SetHostVariable("TILEMODE", 0);
    SetHostVariable("CVPORT", 1);
    Run("VADERI_READVIEW");
    Run("VADERI_SETVIEW");
    EXPECT_EQ(acutCommandLine(),
              "Cannot read viewing parameters in paper space.\nPlease switch to model space.\n"
              "Cannot set viewing parameters in paper space.\nPlease switch to model space.\n");
    EXPECT_EQ(HostUndoRecords().size(), undo);
}

TEST_F(PlugIn, TheViewIsCarriedBothWaysAndARolledHostViewStraightened) {
    Open();
    Run("VADERI_SHOWANDLOAD");
    AcGsView* view = acgsGetGsView(2, true);
    size_t undo = HostUndoRecords().size();
    Run("VADERI_READVIEW");  // not rolled: the host's view stays as it is
    EXPECT_EQ(HostUndoRecords().size(), undo);
    view->setView({-10, -14, 12}, {6, 4, 3}, AcGeVector3d(0.3, -0.2, 1).normal(), 20, 15, AcGsView::kPerspective);
    Run("VADERI_READVIEW");
    ASSERT_EQ(HostUndoRecords().size(), undo + 1);
    EXPECT_NEAR(view->upVector().x, 0.0, 1e-12);
    EXPECT_NEAR(view->upVector().z, 1.0, 1e-12);
    // And back: the viewer's camera becomes the host's view, lens and all.
    Run("VADERI_SETVIEW");
    ASSERT_EQ(HostUndoRecords().size(), undo + 3);  // before and after the change
    const HostViewRecord& set = HostUndoRecords().back();
    EXPECT_NEAR(set.position.x, -10.0, 1e-3);
    EXPECT_NEAR(set.position.z, 12.0, 1e-3);
    EXPECT_NEAR(set.lens, 35.0, 0.05);
    EXPECT_TRUE(set.perspective);
}

TEST_F(PlugIn, TheViewerFollowsTheHostsDrawings) {
    AcApDocument* a = Open();
    Run("VADERI_SHOWANDLOAD");
    AcApDocument* b = Open();  // not imported: an empty scene
    int width = 0, height = 0;
    auto drawn = [&] {
        std::vector<uint32_t> image = Picture(&width, &height);
        int count = 0;
        for (int y = 0; y < height - 80; y += 3)
            for (int x = 0; x < width - 80; x += 3) count += image[size_t(y) * width + x] != DarkBackground ? 1 : 0;
        return count;
    };
    ASSERT_EQ(acDocManagerPtr()->curDocument(), b);
    EXPECT_EQ(drawn(), 0);
    acDocManagerPtr()->Activate(a);
    EXPECT_GT(drawn(), 100);
    // A transparent command of the plug-in inside a command that holds the
    // drawing's write lock is vetoed, whatever the case of its name.
    a->setLockMode(AcAp::kWrite);
    EXPECT_TRUE(acDocManagerPtr()->ChangeLock(a, AcAp::kWrite, "vaderi_setview"));
    a->setLockMode(AcAp::kNotLocked);
    EXPECT_FALSE(acDocManagerPtr()->ChangeLock(a, AcAp::kWrite, "vaderi_setview"));
    a->setLockMode(AcAp::kNotLocked);
    // Closing a drawing closes the viewer; the other drawing stays current.
    Close();
    EXPECT_EQ(ViewerMain(), nullptr);
    EXPECT_EQ(acDocManagerPtr()->curDocument(), b);
    Answerer later("Import model ?", IDNO);  // b is not imported yet
    Run("VADERI_SHOW");
    EXPECT_NE(ViewerMain(), nullptr);
    EXPECT_TRUE(later.answered);
}

// A DWG drawing opens through the reading library as a DXF does: its
// layers in the host's layer table, its extents as LibreDWG reads them.
TEST(HostDrawing, DwgDrawingsOpenThroughTheLibrary) {
    const char* root = std::getenv("HV_TESTDATA");
    if (!root || !*root) GTEST_SKIP() << "corpus not found (set HV_TESTDATA)";
    std::string error;
    std::unique_ptr<AcDbDatabase> db = OpenDxfDrawing((std::string(root) + "/dwg/r14/v.dwg").c_str(), &error);
    ASSERT_NE(db, nullptr) << error;
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getSymbolTable(layers, AcDb::kForRead), Acad::eOk);
    for (const char* name : {"0", "R-DOOR-ANNO", "R-DOOR-DETL", "R-DOOR-OTLN", "R-DOOR-PATT"})
        EXPECT_TRUE(layers->has(name)) << name;
    layers->close();
    EXPECT_NEAR(db->extmin().x, -12.019621, 1e-6);
    EXPECT_NEAR(db->extmin().y, -58.848308, 1e-6);
    EXPECT_NEAR(db->extmax().x, 25.389401, 1e-6);
    EXPECT_NEAR(db->extmax().y, 45.391009, 1e-6);
}

// Real drawings of the corpus, opened through the reading library, shown
// where the host's view of their whole extent puts them: a flat drawing,
// a model of 3D faces and a drawing with blocks. (The viewer's solid
// picture shows faces, fills and extruded curves; plain line work, as the
// demo building's site lines, shows in its wireframe mode.)
TEST_F(PlugIn, ShowAndLoadShowsDxfDrawingsWhereTheHostsViewPutsThem) {
    const char* root = std::getenv("HV_TESTDATA");
    if (!root || !*root) GTEST_SKIP() << "corpus not found (set HV_TESTDATA)";
    struct Drawing {
        const char* file;
        AcGePoint3d lo, hi;  // its model space's box as an independent reader (ezdxf) gives it
    };
    const Drawing drawings[] = {{"dxf/r12/r10_entities.dxf", {0, 0, 0}, {9.557677, 9.127279, 0}},
                                {"dxf/r12/PinkEggFromLW.dxf", {-2.15, -2.1, -2.5}, {2.15, 2.1, 2.6}},
                                {"dxf/r12/r11_entities-3d.dxf", {0, 0, 0}, {9.557677, 9.127279, 5}}};
    for (const auto& [file, expectedLo, expectedHi] : drawings) {
        SCOPED_TRACE(file);
        std::string error;
        std::unique_ptr<AcDbDatabase> db = OpenDxfDrawing((std::string(root) + "/" + file).c_str(), &error);
        ASSERT_NE(db, nullptr) << error;
        AcDbExtents all;
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, db->ModelSpaceId(), AcDb::kForRead), Acad::eOk);
        for (AcDbEntity* e : space->entities()) {
            AcDbExtents one;
            if (e->getGeomExtents(one) == Acad::eOk) all.addExt(one);
        }
        space->close();
        ASSERT_FALSE(all.isEmpty());
        // The same box within a fifth of its size: the reference leaves the
        // thickness of extruded curves and the extent of some texts out.
        const double tolerance = 0.2 * (expectedHi - expectedLo).length();
        EXPECT_LT((all.minPoint() - expectedLo).length(), tolerance);
        EXPECT_LT((all.maxPoint() - expectedHi).length(), tolerance);
        // The host looks at the whole drawing from the south-west, as
        // hostsim's OPEN sets it.
        const AcGePoint3d lo = all.minPoint(), hi = all.maxPoint(), centre = lo + (hi - lo) * 0.5;
        const double size = (hi - lo).length();
        const AcGePoint3d eyePoint = centre + AcGeVector3d(-1, -1, 1).normal() * size;
        AcGsView* view = acgsGetGsView(2, true);
        view->setView(eyePoint, centre, {0, 0, 1}, size, size * 0.75, AcGsView::kPerspective);
        acgsSetLensLength(2, 35.0);
        acDocManagerPtr()->OpenDocument(std::move(db), file);
        entry(AcRx::kLoadDwgMsg, nullptr);
        Run("VADERI_SHOWANDLOAD");
        ASSERT_NE(ViewerView(), nullptr);
        int width = 0, height = 0;
        std::vector<uint32_t> image = Picture(&width, &height);
        const float eye[3] = {float(eyePoint.x), float(eyePoint.y), float(eyePoint.z)};
        const float target[3] = {float(centre.x), float(centre.y), float(centre.z)};
        ViewCamera camera = MakeCamera(eye, target, float(width * 35.0 * 0.027173728779014143), width, height, false);
        std::vector<std::array<float, 3>> corners;
        for (int k = 0; k < 8; ++k)
            corners.push_back({float(k & 1 ? hi.x : lo.x), float(k & 2 ? hi.y : lo.y), float(k & 4 ? hi.z : lo.z)});
        const auto [left, right, top, bottom] = ProjectedBox(corners, camera);
        ASSERT_GT(right - left, 100.0f);
        // Nothing drawn outside the drawing's box on the screen (the
        // widget's corner aside), and the box covered in part.
        int outside = 0, drawnOutside = 0, inside = 0, drawnInside = 0;
        for (int y = 0; y < height - 80; y += 2) {
            for (int x = 0; x < width - 80; x += 2) {
                const bool drawn = image[size_t(y) * width + x] != DarkBackground;
                if (x > left - 4 && x < right + 4 && y > top - 4 && y < bottom + 4) {
                    ++inside;
                    drawnInside += drawn ? 1 : 0;
                } else {
                    ++outside;
                    drawnOutside += drawn ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(drawnOutside, 0) << "of " << outside;
        EXPECT_GT(drawnInside, inside / 100) << "of " << inside;
        Close();
    }
}

// The demo's own check of its pictures on three kinds of drawing, each
// opened with its own view as hostsim opens it: lines alone (shown in
// wireframe), a library of inserted blocks, and a model of 3D faces (the
// viewer's default mode).
TEST_F(PlugIn, TheDemosPicturesShowDrawingsOfEveryKind) {
    const char* root = std::getenv("HV_TESTDATA");
    if (!root || !*root) GTEST_SKIP() << "corpus not found (set HV_TESTDATA)";
    const struct {
        const char* file;
        bool linesAlone;
    } drawings[] = {{"dwg/r14/v.dwg", true},
                    {"dxf/r2000plus/librecad_Complete-Lib-V.dxf", true},
                    {"dxf/r12/PinkEggFromLW.dxf", false}};
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "demo_pictures_test";
    for (const auto& [file, linesAlone] : drawings) {
        SCOPED_TRACE(file);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::string error;
        std::unique_ptr<AcDbDatabase> db = OpenDxfDrawing((std::string(root) + "/" + file).c_str(), &error);
        ASSERT_NE(db, nullptr) << error;
        const bool whole = SetHostViewOfDrawing(2, *db);
        AcApDocument* document = acDocManagerPtr()->OpenDocument(std::move(db), file);
        entry(AcRx::kLoadDwgMsg, nullptr);
        Run("VADERI_SHOWANDLOAD");
        DrawingRecord record;
        ASSERT_TRUE(record.Capture(document->database(), file, 1));
        ::testing::internal::CaptureStdout();
        const bool shown = TakeDemoPictures(*record.scene, folder.string(), whole);
        const std::string said = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(shown) << said;
        EXPECT_TRUE(std::filesystem::exists(folder / "view.png"));
        EXPECT_EQ(said.find("switched to wireframe") != std::string::npos, linesAlone) << said;
        EXPECT_FALSE(std::filesystem::exists(folder / "view-wireframe.png"));
        Close();
    }
    std::filesystem::remove_all(folder);
}

// The scene the viewer holds, saved through its own Save As as the demo
// saves it, reads back unchanged (written again and read, the same in every
// field the file stores) and holds what a capture of the drawing holds,
// layer by layer.
TEST_F(PlugIn, TheViewersOwnSaveReadsBackUnchangedWithTheDrawingsCapture) {
    AcApDocument* document = Open();
    Run("VADERI_SHOWANDLOAD");
    ASSERT_NE(ViewerView(), nullptr);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "viewer_save_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "saved.jov").string(), again = (folder / "again.jov").string();
    const auto idle = [](int ms) {
        const DWORD end = GetTickCount() + DWORD(ms);
        do {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            Sleep(5);
        } while (GetTickCount() < end);
    };
    ASSERT_TRUE(SaveViewerScene(path, idle));
    std::unique_ptr<ViewDocument> saved = LoadSceneFile(path);
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(SaveScene(*saved, again.c_str(), 0));
    std::unique_ptr<ViewDocument> readAgain = LoadSceneFile(again);
    std::filesystem::remove_all(folder);
    ASSERT_NE(readAgain, nullptr);
    ExpectSameScene(*saved, *readAgain, 32);

    DrawingRecord record;
    ASSERT_TRUE(record.Capture(document->database(), document->fileName(), 1));
    const LayerList &captured = *record.scene->layers, &read = *saved->layers;
    ASSERT_EQ(read.layerCount, captured.layerCount);
    for (int i = 0; i < read.layerCount; ++i) {
        const Layer &a = *captured.layers[i], &b = *read.layers[i];
        SCOPED_TRACE(a.name);
        EXPECT_STREQ(a.name, b.name);
        EXPECT_EQ(a.triangleCount, b.triangleCount);
        EXPECT_EQ(a.edgeCount, b.edgeCount);
        EXPECT_EQ(a.textCount, b.textCount);
        ASSERT_EQ(a.vertexCount, b.vertexCount);
        for (int v = 0; v < a.vertexCount; ++v) {
            const MeshVertex &p = a.vertices[v], &q = b.vertices[v];
            ASSERT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z) << v;
        }
    }
}

}  // namespace
