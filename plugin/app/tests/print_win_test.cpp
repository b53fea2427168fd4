// Printing under Wine to a real printer device context: Wine's PostScript
// driver prints to a file through a printer whose port is that file, and
// Ghostscript rasterises the pages at the printer's resolution so that the
// test reads the printed page. The print dialog, the page setup and the
// small dialogs are answered by a helper thread, as a user would.
#include <gtest/gtest.h>

#include <windows.h>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <winspool.h>

#include "annotation_options.h"
#include "layer.h"
#include "layer_list.h"
#include "main_window_win32.h"
#include "page_setup_win32.h"
#include "print_options.h"
#include "print_placement.h"
#include "print_setup.h"
#include "print_win32.h"
#include "resource.h"
#include "small_dialogs_win32.h"
#include "software_canvas.h"
#include "software_scene.h"
#include "solid_renderer.h"
#include "test_image.h"
#include "view_document.h"
#include "viewer_app_state.h"
#include "viewer_settings.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"
#include "window_picture_win32.h"

namespace {

constexpr char PrinterName[] = "HvPrintTestFile";
constexpr int Dpi = 300;
constexpr int Margin = 75;  // the printable area starts 18 points into the A4 sheet

// A4 with a printable area 18 points in, at 300 dots per inch.
constexpr char Ppd[] =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*LanguageVersion: English\n*LanguageLevel: \"2\"\n"
    "*ColorDevice: True\n*DefaultColorSpace: RGB\n*TTRasterizer: Type42\n*DefaultResolution: 300dpi\n"
    "*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
    "*CloseUI: *PageSize\n*OpenUI *PageRegion: PickOne\n*DefaultPageRegion: A4\n"
    "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
    "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"18 18 577 824\"\n*DefaultPaperDimension: A4\n"
    "*PaperDimension A4/A4: \"595 842\"\n";

std::string OutputFolder() {
    char dir[MAX_PATH];
    GetCurrentDirectoryA(sizeof dir, dir);
    return std::string(dir) + "\\print_out";
}

// Z:\a\b as the host's /a/b.
std::string HostPath(const std::string& path) {
    std::string s = path.substr(2);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::string PostScriptFile() { return OutputFolder() + "\\page.ps"; }

// The PostScript driver, its description of the printer and a printer
// whose port is the output file.
bool InstallFilePrinter() {
    CreateDirectoryA(OutputFolder().c_str(), nullptr);
    char dir[MAX_PATH];
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(dir), sizeof dir, &needed))
        return false;
    std::string version = std::string(dir) + "\\3";
    CreateDirectoryA(version.c_str(), nullptr);
    if (FILE* f = std::fopen((version + "\\generic.ppd").c_str(), "wb")) {
        std::fputs(Ppd, f);
        std::fclose(f);
    }
    DRIVER_INFO_3A driver = {};
    driver.cVersion = 3;
    driver.pName = const_cast<char*>("Wine PostScript Driver");
    driver.pDriverPath = const_cast<char*>("wineps.drv");
    driver.pDataFile = const_cast<char*>("generic.ppd");
    driver.pConfigFile = const_cast<char*>("wineps.drv");
    AddPrinterDriverA(nullptr, 3, reinterpret_cast<BYTE*>(&driver));
    HANDLE old = nullptr;
    if (OpenPrinterA(const_cast<char*>(PrinterName), &old, nullptr)) {
        DeletePrinter(old);
        ClosePrinter(old);
    }
    std::string port = HostPath(PostScriptFile());
    PRINTER_INFO_2A info = {};
    info.pPrinterName = const_cast<char*>(PrinterName);
    info.pPortName = port.data();
    info.pDriverName = driver.pName;
    info.pPrintProcessor = const_cast<char*>("WinPrint");
    info.pDatatype = const_cast<char*>("RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (!printer) return false;
    ClosePrinter(printer);
    return SetDefaultPrinterA(PrinterName) != 0;
}

struct Page {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Ghostscript (a program of the host) turns the printed file into pages.
std::vector<Page> Rasterise(const char* name) {
    std::string folder = OutputFolder();
    std::string pattern = HostPath(folder) + "/" + name + "-%d.ppm";
    for (int i = 1; i < 10; ++i) {
        char file[MAX_PATH];
        std::snprintf(file, sizeof file, "%s\\%s-%d.ppm", folder.c_str(), name, i);
        DeleteFileA(file);
    }
    // Each print kept under its own name, and as small PNG pages, for a
    // person to look at.
    CopyFileA(PostScriptFile().c_str(), (folder + "\\" + name + ".ps").c_str(), FALSE);
    // Wine does not wait for a program of the host: a marker file tells
    // when Ghostscript is done.
    std::string marker = folder + "\\" + name + ".done";
    DeleteFileA(marker.c_str());
    std::string gs = "/usr/bin/gs -q -dNOPAUSE -dBATCH -dSAFER ";
    std::string ps = " " + HostPath(PostScriptFile());
    std::string command = "Z:\\bin\\sh -c \"" + gs + "-sDEVICE=ppmraw -r300 -sOutputFile=" + pattern + ps + "; " + gs +
                          "-sDEVICE=png16m -r75 -sOutputFile=" + HostPath(folder) + "/" + name + "-%d.png" + ps +
                          "; touch " + HostPath(marker) + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return {};
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    for (int i = 0; i < 1200 && GetFileAttributesA(marker.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
    std::vector<Page> pages;
    for (int i = 1;; ++i) {
        char file[MAX_PATH];
        std::snprintf(file, sizeof file, "%s\\%s-%d.ppm", folder.c_str(), name, i);
        FILE* f = std::fopen(file, "rb");
        if (!f) break;
        Page page;
        int fields[3] = {}, n = 0;
        char line[256];
        // "P6", comment lines, then width, height and the largest value.
        while (n < 3 && std::fgets(line, sizeof line, f)) {
            if (line[0] == '#' || line[0] == 'P') continue;
            char* p = line;
            char* end = nullptr;
            for (long v = std::strtol(p, &end, 10); end != p && n < 3; v = std::strtol(p, &end, 10)) {
                fields[n++] = int(v);
                p = end;
            }
        }
        page.width = fields[0], page.height = fields[1];
        if (n < 3 || page.width <= 0 || page.height <= 0) {
            std::fclose(f);
            break;
        }
        std::vector<unsigned char> rgb(size_t(page.width) * size_t(page.height) * 3);
        size_t got = std::fread(rgb.data(), 1, rgb.size(), f);
        std::fclose(f);
        if (got != rgb.size()) break;
        page.pixels.resize(size_t(page.width) * size_t(page.height));
        for (size_t k = 0; k < page.pixels.size(); ++k)
            page.pixels[k] = uint32_t(rgb[3 * k]) << 16 | uint32_t(rgb[3 * k + 1]) << 8 | rgb[3 * k + 2];
        pages.push_back(std::move(page));
    }
    return pages;
}

struct Box {
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    int count = 0;
};

// The bounds of the pixels that satisfy the test, within a region.
Box Find(const Page& page, const std::function<bool(uint32_t)>& test, int x0 = 0, int y0 = 0, int x1 = -1,
         int y1 = -1) {
    Box b;
    if (x1 < 0) x1 = page.width;
    if (y1 < 0) y1 = page.height;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (test(page.At(x, y))) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
                ++b.count;
            }
    return b;
}

bool Reddish(uint32_t c) { return (c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) < 80 && (c & 0xFF) < 80; }
bool Dark(uint32_t c) { return (c >> 16 & 0xFF) < 90 && (c >> 8 & 0xFF) < 90 && (c & 0xFF) < 90; }

struct DialogSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindDialogOfProcess(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<DialogSearch*>(p);
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(w) && GetDlgItem(w, s->id)) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

// A top-level dialog of this process holding a control with this id.
HWND WaitForDialog(int controlId) {
    for (int i = 0; i < 400; ++i) {
        DialogSearch search{controlId, nullptr};
        EnumWindows(FindDialogOfProcess, LPARAM(&search));
        if (search.found) return search.found;
        Sleep(50);
    }
    return nullptr;
}

void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

struct PrintScene : ::testing::Test {
    static bool installed;
    SoftwareScene s{200, 100};
    PrintSetup& setup = *s.document.printSetup;

    static void SetUpTestSuite() { installed = InstallFilePrinter(); }

    void SetUp() override {
        ASSERT_TRUE(installed) << "no PostScript file printer could be installed";
        ViewerWin().module = GetModuleHandleA(nullptr);
        Viewer().CurrentDocument = &s.document;
        InstallPrinterHandleRelease();
        ThePrintOptions() = PrintOptions{};
        std::strcpy(ViewerApp().currentPath, "C:\\scenes\\plate.jov");
    }
    void TearDown() override { Viewer().CurrentDocument = nullptr; }

    // A 10 m by 4 m rectangle of red edges, seen from the top.
    void RedRectangle() {
        Layer* l = s.scene.AddLayer("plate", {{-5, -2, 0}, {5, -2, 0}, {5, 2, 0}, {-5, 2, 0}});
        for (int i = 0; i < 4; ++i) l->AddEdge(uint32_t(i), uint32_t((i + 1) % 4), 0x000000FF, 0xFFFF, 0, 1.0f);
        s.scene.list.modelUnit = 6;
        s.Project();
        s.document.SetStandardView(1, true);
        s.Project();
    }

    // Runs the print dialog, answered by a helper thread with these choices.
    int32_t PrintThroughDialog(int typeRadio, bool header, int copies) {
        std::thread user([=] {
            HWND dialog = WaitForDialog(12406);
            if (!dialog) return;
            Click(dialog, typeRadio);
            if ((IsDlgButtonChecked(dialog, 12406) == BST_CHECKED) != header) Click(dialog, 12406);
            SetDlgItemInt(dialog, 0x482, UINT(copies), FALSE);  // the copies box
            PostMessageA(dialog, WM_COMMAND, IDOK, LPARAM(GetDlgItem(dialog, IDOK)));
        });
        int32_t result = PrintDocument(setup, 0);
        user.join();
        return result;
    }
};
bool PrintScene::installed = false;

TEST_F(PrintScene, WireframePagesPlaceTheViewAtTheScaleTheSetupComputes) {
    RedRectangle();
    setup.camera = s.document.camera;
    setup.zoom = 0.5;
    setup.offsetX = 0.1f;
    setup.offsetY = 0.05f;
    // The page setup keeps the top view while the view itself turns to the
    // front: the page shows the top view, and the view keeps its own camera.
    const Layer* l = s.scene.list.layers[0];
    const float left = l->vertices[0].screenX, right = l->vertices[1].screenX, top = l->vertices[2].screenY;
    s.document.SetStandardView(3, true);
    s.Project();
    ViewCamera front = s.document.camera;
    ASSERT_EQ(PrintThroughDialog(12402, true, 3), PrintDone);
    EXPECT_TRUE(s.document.camera.Equals(front, 0));
    EXPECT_EQ(s.document.camera.viewKind, 3u);
    EXPECT_EQ(ThePrintOptions().printType, PrintWireframeType);
    std::vector<Page> pages = Rasterise("wireframe");
    ASSERT_EQ(pages.size(), 3u);  // one page per copy
    const Page& page = pages[0];
    SaveTestImage("print_wireframe", page.pixels, page.width, page.height);
    ASSERT_EQ(setup.pageWidth, 2329);
    // The placement worked out by hand: 2328 / 200 = 11.64 device pixels per
    // view pixel, halved by the zoom; centred, then moved by a tenth and a
    // twentieth of the page width.
    double scale = 11.64 * 0.5;
    int originX = (2329 - int(200 * scale) - 1) / 2 + int(2329 * 0.1);
    int originY = (setup.pageHeight - int(100 * scale) - 1) / 2 + int(2329 * 0.05f);
    Box red = Find(page, Reddish);
    ASSERT_GT(red.count, 100);
    EXPECT_NEAR(red.left, Margin + int(left * scale) + originX, 2);
    EXPECT_NEAR(red.right, Margin + int(right * scale) + originX, 2);
    EXPECT_NEAR(red.top, Margin + int(top * scale) + originY, 2);
    // The model scale: the 10 m side measured on the page, in metres.
    double printed = double(red.right - red.left) / Dpi * 0.0254;
    s.document.camera = setup.camera;  // the scale as the page setup computes it
    s.Project();
    double modelScale = ModelScale(setup, 0.5);
    EXPECT_NEAR(printed / 10.0, modelScale, 0.002 * modelScale);
    // The header: the file name and the scale at the page's top left, on
    // every page.
    for (const Page& p : pages) EXPECT_GT(Find(p, Dark, Margin, Margin, Margin + 600, Margin + 60).count, 50);
}

TEST_F(PrintScene, SolidFacesPrintOnlyWhatIsInFront) {
    const float lo[3] = {-1, -1, -1}, hi[3] = {1, 1, 1};
    const uint32_t colours[6] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF};
    AddBox(s.scene.list, lo, hi, colours);
    s.document.light.ambiance = 1.0f;
    s.document.light.intensity = 0.0f;
    const float eye[3] = {6, 4.5f, 3}, target[3] = {0, 0, 0};
    s.Look(eye, target, 60.0f, false);
    s.document.camera.viewKind = ViewKindPerspective;
    s.Project();
    ASSERT_EQ(PrintThroughDialog(12403, false, 1), PrintDone);
    std::vector<Page> pages = Rasterise("solid");
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    SaveTestImage("print_solid", page.pixels, page.width, page.height);
    // Scene colours are 0x00BBGGRR: +X green, +Y yellow and +Z magenta face
    // the eye; -X red, -Y blue and -Z cyan lie behind them.
    auto count = [&page](uint32_t rgb) { return Find(page, [rgb](uint32_t c) { return c == rgb; }).count; };
    for (uint32_t rgb : {0x00FF00u, 0xFFFF00u, 0xFF00FFu}) EXPECT_GT(count(rgb), 5000) << std::hex << rgb;
    for (uint32_t rgb : {0xFF0000u, 0x0000FFu, 0x00FFFFu}) EXPECT_EQ(count(rgb), 0) << std::hex << rgb;
}

TEST_F(PrintScene, CrossingFacesPrintAsTheDepthBufferSeesThem) {
    // Two triangles that cut each other and a third across both, in
    // perspective; the software renderer's depth buffer is the answer for
    // every view pixel away from an edge.
    const float red[3][3] = {{-3, -1, -1}, {3, 1, -1}, {0, 0, 1.5f}};
    const float green[3][3] = {{-3, 1, -1.2f}, {3, -1, -1.2f}, {0, 0, 1.4f}};
    const float blue[3][3] = {{-3.5f, -0.5f, 0.2f}, {3.5f, 0.5f, 0.4f}, {0, 1.5f, -0.6f}};
    AddSingleTriangle(s.scene.list, "red", red, 0x0000FF);
    AddSingleTriangle(s.scene.list, "green", green, 0x00FF00);
    AddSingleTriangle(s.scene.list, "blue", blue, 0xFF0000);
    s.document.light.ambiance = 1.0f;
    s.document.light.intensity = 0.0f;
    s.document.outlines = 0;
    const float eye[3] = {2, -9, 1.5f}, target[3] = {0, 0, 0};
    s.Look(eye, target, 160.0f, false);
    s.document.camera.viewKind = ViewKindPerspective;
    s.Project();
    RenderSolid(&s.document, s.frame);
    ASSERT_EQ(PrintThroughDialog(12403, false, 1), PrintDone);
    std::vector<Page> pages = Rasterise("crossing");
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    // 2328 / 200 device pixels a view pixel; the view fills the width.
    const double scale = 11.64;
    const int originY = (setup.pageHeight - int(100 * scale) - 1) / 2;
    int compared = 0, wrong = 0;
    for (int y = 1; y < 99; ++y)
        for (int x = 1; x < 199; ++x) {
            uint32_t c = s.At(x, y);
            bool uniform = c != 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) uniform &= s.At(x + dx, y + dy) == c;
            if (!uniform) continue;
            ++compared;
            int px = Margin + int((x + 0.5) * scale), py = Margin + originY + int((y + 0.5) * scale);
            if (page.At(px, py) != (c & 0xFFFFFF))
                ++wrong, ADD_FAILURE() << x << "," << y << " " << std::hex << c << " " << page.At(px, py) << std::dec;
        }
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(wrong, 0);
}

TEST_F(PrintScene, ScreenBitmapGoesToTheTopLeftWhateverThePlacement) {
    RedRectangle();
    Canvas& canvas = s.document.canvas;
    ASSERT_NE(canvas.bits, nullptr);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) *canvas.Pixel(x, y) = 0x0000FF;  // blue
    setup.camera = s.document.camera;
    setup.offsetX = 0.3f;
    setup.offsetY = 0.3f;
    ASSERT_EQ(PrintThroughDialog(12401, false, 1), PrintDone);
    std::vector<Page> pages = Rasterise("bitmap");
    ASSERT_EQ(pages.size(), 1u);
    Box blue = Find(pages[0], [](uint32_t c) { return c == 0x0000FF; });
    // The frame stretched by min(2329 / 200, 3358 / 100) from the corner.
    double fit = 2329.0 / 200.0;
    EXPECT_NEAR(blue.left, Margin, 2);
    EXPECT_NEAR(blue.top, Margin, 2);
    EXPECT_NEAR(blue.right - blue.left + 1, int(200 * fit), 3);
    EXPECT_NEAR(blue.bottom - blue.top + 1, int(100 * fit), 3);
}

TEST_F(PrintScene, PageSetupButtonPrintsNothingAndAsksForThePageSetup) {
    RedRectangle();
    DeleteFileA(PostScriptFile().c_str());
    std::thread user([] {
        HWND dialog = WaitForDialog(12406);
        if (!dialog) return;
        Click(dialog, 12403);
        Click(dialog, 12407);
    });
    EXPECT_EQ(PrintDocument(setup, 0), PrintWantsPageSetup);
    user.join();
    EXPECT_EQ(ThePrintOptions().printType, PrintSolidFaceType);  // the choice is kept
    EXPECT_EQ(GetFileAttributesA(PostScriptFile().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(PrintScene, APrintThatCannotStartIsAFailure) {
    RedRectangle();
    EXPECT_EQ(PrintPages(setup, nullptr, 1, nullptr), PrintFailed);
    // A screen device context takes no document.
    HDC screen = CreateCompatibleDC(nullptr);
    EXPECT_EQ(PrintPages(setup, screen, 1, nullptr), PrintFailed);
    DeleteDC(screen);
}

TEST_F(PrintScene, PageSetupShowsTheScaleInTheModelUnitAndPlacesByDrag) {
    RedRectangle();
    // Millimetres: the same drawing a thousand times smaller. The preview
    // is a wireframe even for solid prints.
    s.scene.list.modelUnit = 4;
    ThePrintOptions().printType = PrintSolidFaceType;
    double metresScale = 0.0;
    std::atomic<bool> done{false};
    struct Seen {
        char shown[64] = "", afterZoom[64] = "", afterChoice[64] = "";
        int previewWidth = 0;
        float offsetX = 0, offsetY = 0;
        double zoomAfterReset = 0;
        float offsetAfterReset = 1;
    } seen;
    std::vector<uint32_t> preview;
    int pw = 0, ph = 0;
    std::thread user([&] {
        HWND dialog = WaitForDialog(IDC_SCALE);
        if (!dialog) return;
        GetDlgItemTextA(dialog, IDC_SCALE, seen.shown, sizeof seen.shown);
        HWND view = FindWindowExA(dialog, nullptr, PrintPreviewWindowClass, nullptr);
        if (!view) return;
        preview = PrintClientPixels(view, &pw, &ph);
        Click(dialog, IDC_ZOOM_IN);
        Click(dialog, IDC_ZOOM_OUT);
        GetDlgItemTextA(dialog, IDC_SCALE, seen.afterZoom, sizeof seen.afterZoom);
        SendDlgItemMessageA(dialog, IDC_SCALE, CB_SETCURSEL, 3, 0);  // "1/100"
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_SCALE, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, IDC_SCALE)));
        GetDlgItemTextA(dialog, IDC_SCALE, seen.afterChoice, sizeof seen.afterChoice);
        RECT r;
        GetClientRect(view, &r);
        seen.previewWidth = r.right;
        // A drag of a quarter of the width to the right and 20 pixels down.
        SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 40));
        SendMessageA(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40 + r.right / 4, 60));
        SendMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(40 + r.right / 4, 60));
        seen.offsetX = setup.offsetX;
        seen.offsetY = setup.offsetY;
        Click(dialog, IDC_RESET);
        seen.zoomAfterReset = setup.zoom;
        seen.offsetAfterReset = setup.offsetX + setup.offsetY;
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        done = true;
    });
    EXPECT_EQ(ShowPageSetupDialog(setup), IDOK);
    user.join();
    ASSERT_TRUE(done);
    SaveTestImage("page_setup_preview", preview, pw, ph);
    // The shown scale is the model scale of the page in millimetres.
    s.scene.list.modelUnit = 6;
    metresScale = ModelScale(setup, 1.0);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.3f", metresScale * 1000.0);
    EXPECT_STREQ(seen.shown, expected);
    EXPECT_STREQ(seen.afterZoom, expected);  // "+" then "-" gives the zoom back
    EXPECT_STREQ(seen.afterChoice, "0.010");
    // Offsets in preview widths, the vertical one too.
    ASSERT_GT(seen.previewWidth, 0);
    EXPECT_NEAR(seen.offsetX, float(seen.previewWidth / 4) / float(seen.previewWidth), 1e-5);
    EXPECT_NEAR(seen.offsetY, 20.0f / float(seen.previewWidth), 1e-5);
    EXPECT_EQ(seen.zoomAfterReset, 1.0);
    EXPECT_EQ(seen.offsetAfterReset, 0.0f);
    // The preview drew the rectangle's red edges on white.
    ASSERT_FALSE(preview.empty());
    int red = 0;
    for (uint32_t c : preview) red += Reddish(c);
    EXPECT_GT(red, 20);
}

TEST_F(PrintScene, AnnotationOptionsAreStoredAndCancelChangesNothing) {
    WriteSettingString("Author", "Before");
    std::strcpy(ViewerApp().annotationAuthor, "Before");
    ViewerApp().annotationColour = 0x00808080;  // none of the six
    bool anyChecked = true;
    std::thread user([&] {
        HWND dialog = WaitForDialog(IDC_AUTHOR);
        if (!dialog) return;
        anyChecked = false;
        for (int i = 0; i < AnnotationColourCount; ++i)
            anyChecked |= IsDlgButtonChecked(dialog, IDC_COLOUR_FIRST + i) == BST_CHECKED;
        SetDlgItemTextA(dialog, IDC_AUTHOR, "Typed but cancelled");
        Click(dialog, IDC_COLOUR_FIRST + 2);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(ShowAnnotationOptionsDialog(), IDCANCEL);
    user.join();
    EXPECT_FALSE(anyChecked);
    EXPECT_STREQ(ViewerApp().annotationAuthor, "Before");
    EXPECT_EQ(ViewerApp().annotationColour, 0x00808080u);

    std::thread user2([&] {
        HWND dialog = WaitForDialog(IDC_AUTHOR);
        if (!dialog) return;
        SetDlgItemTextA(dialog, IDC_AUTHOR, "A. Uthor of a name well past the forty-eight characters kept");
        Click(dialog, IDC_COLOUR_FIRST + 4);  // cyan
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(ShowAnnotationOptionsDialog(), IDOK);
    user2.join();
    char author[64] = "";
    ASSERT_TRUE(ReadSettingString("Author", author, sizeof author));
    EXPECT_STREQ(author, "A. Uthor of a name well past the forty-eight cha");
    uint32_t colour = 0;
    ASSERT_TRUE(ReadSettingDword("Annotation Color", &colour));
    EXPECT_EQ(colour, 0x00FFFF00u);
    EXPECT_EQ(ViewerApp().annotationColour, 0x00FFFF00u);
}

TEST_F(PrintScene, PageFootTextIsEditedAndAnEmptyOneRemoved) {
    char* text = nullptr;
    for (const char* typed : {"Hastrel Technologies - site plan", ""}) {
        std::thread user([typed] {
            HWND dialog = WaitForDialog(IDC_PAGE_FOOT_TEXT);
            if (!dialog) return;
            SetDlgItemTextA(dialog, IDC_PAGE_FOOT_TEXT, typed);
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(ShowPageFootDialog(&text), IDOK);
        user.join();
        if (*typed) {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, typed);
        } else {
            EXPECT_EQ(text, nullptr);
        }
    }
}

TEST_F(PrintScene, WithoutAPrinterThePrintFailsAndSaysSo) {
    RedRectangle();
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<char*>(PrinterName), &printer, nullptr));
    DeletePrinter(printer);
    ClosePrinter(printer);
    char told[256] = "";
    std::thread user([&told] {
        // A message box: a dialog of this process with the text control 65535.
        HWND box = WaitForDialog(0xFFFF);
        if (!box) return;
        GetDlgItemTextA(box, 0xFFFF, told, sizeof told);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    int32_t result = PrintDocument(setup, 0);
    user.join();
    installed = InstallFilePrinter();
    EXPECT_EQ(result, PrintFailed);
    EXPECT_NE(told[0], 0);  // the platform's dialog tells that there is no printer
}

TEST_F(PrintScene, PageSetupOfAPerspectiveViewHasNoScale) {
    RedRectangle();
    s.document.camera.viewKind = ViewKindPerspective;
    setup.camera = s.document.camera;
    char shown[64] = "";
    bool enabled = true;
    std::thread user([&] {
        HWND dialog = WaitForDialog(IDC_SCALE);
        if (!dialog) return;
        GetDlgItemTextA(dialog, IDC_SCALE, shown, sizeof shown);
        enabled = IsWindowEnabled(GetDlgItem(dialog, IDC_SCALE)) != 0;
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(ShowPageSetupDialog(setup), IDOK);
    user.join();
    EXPECT_STREQ(shown, "0.000");
    EXPECT_FALSE(enabled);
}

}  // namespace
