// The driver module driven through the harness on real windows (Wine,
// Mesa): its life cycle, the contexts all devices share, the options it
// publishes, a refused pixel format, a caller's own context, and devices
// made and destroyed on two threads at once.
#include <gtest/gtest.h>

#include <windows.h>
#include <GL/gl.h>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "driver_harness.h"
#include "driver_options.h"
#include "gl_extension_table.h"
#include "hd_standard_draw.h"
#include "heidi_global.h"
#include "ht_camera.h"
#include "ht_primitives.h"
#include "ht_rendition.h"

namespace {

// The DLL is loaded by the first call and stays loaded until the process exits, because the
// function-local static is built once and shared. State the driver keeps for the whole process
// therefore carries over from one test to the next. C++ guards the initialisation, so calls from
// two threads get the same object.
const DriverModule& Module() {
    static DriverModule module("sarvok7.dll");
    return module;
}

// Makes a device, binds it to the window and only then establishes it, since establishing works on
// the bound window. A failed creation gives null, which callers check before use. The result of
// establish() is dropped here, so a test that cares about it calls establish() itself. The caller
// owns the device and ends it with release().
HT_Device_Data* EstablishedDevice(const HarnessWindow& window) {
    HT_Device_Data* device = Module().MakeDevice();
    if (!device) return nullptr;
    window.Bind(*device);
    device->establish();
    return device;
}

// One picture that clears the window to a colour and, when asked, shows it
// (update, as the framework calls it, inside the picture).
void ClearPicture(HT_Device_Data& device, const HarnessWindow& window, float r, float g, float b, bool show = true) {
    device.begin_picture(nullptr);
    glViewport(0, 0, window.width(), window.height());
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The rectangle is given as left, right, then the two y bounds, all inclusive, so a 64 by 48
    // window is {0, 63, 0, 47}. Tests that read the pixel back pass show = false, because a buffer
    // swap may leave the back buffer undefined.
    if (show) device.update({0, window.width() - 1, 0, window.height() - 1});
    device.end_picture();
}

// A pixel of the picture as drawn, read from the back buffer inside a
// picture that draws nothing more.
uint32_t PixelOf(HT_Device_Data& device) {
    device.begin_picture(nullptr);
    unsigned char px[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    // GL counts from the lower left corner, so the window must be more than 8 pixels wide and
    // high. The zeroed array makes a read that fails come out as black.
    glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    device.end_picture();
    // Packs red into the low byte and drops alpha: green alone gives 0x00ff00, while green and
    // blue at 128 give 0x808000.
    return px[0] | (px[1] << 8) | (px[2] << 16);
}

// A context of the caller's own on a window of its own, made current the
// way any program makes one; released with the helper.
struct CallerContext {
    // Declared before the context and destroyed after the destructor body has run, so the window
    // and its DC still exist while the context is unbound and deleted.
    HarnessWindow window{16, 16};
    HGLRC context = nullptr;

    bool MakeCurrent() {
        PIXELFORMATDESCRIPTOR pfd = {};
        pfd.nSize = sizeof(pfd);
        pfd.nVersion = 1;
        pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        pfd.cColorBits = 24;
        if (!SetPixelFormat(window.dc(), ChoosePixelFormat(window.dc(), &pfd), &pfd)) return false;
        context = wglCreateContext(window.dc());
        // The context is stored before it is made current, so the destructor deletes it even when
        // this last step fails.
        return context && wglMakeCurrent(window.dc(), context);
    }
    ~CallerContext() {
        // Unbinds only if this context is the current one on the thread, so another context made
        // current in the meantime stays in place.
        if (wglGetCurrentContext() == context) wglMakeCurrent(nullptr, nullptr);
        if (context) wglDeleteContext(context);
    }
};

class Sarvok7Module : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the bodies can use the module
    // without checking it again. The error list is global to the process and is emptied because
    // several tests expect it to be empty or to hold exactly one entry.
    void SetUp() override {
        ASSERT_TRUE(Module().Loaded()) << "sarvok7.dll or its HD_Device not found";
        HEIDI.clear_reported_errors();
    }
};

TEST_F(Sarvok7Module, LifeCycleDrawsPicturesAndInstallsThe3DActions) {
    HarnessWindow window(64, 48);
    HT_Device_Data* device = Module().MakeDevice();
    ASSERT_NE(device, nullptr);
    // These options are read before establish(), so they have to be in place as soon as the device
    // is made.
    EXPECT_TRUE(device->renderer_options()->double_buffer);
    EXPECT_EQ(device->renderer_options()->buffer_depth, 32);
    EXPECT_EQ(device->second_options().count(), 12);
    EXPECT_EQ(device->first_options().count(), 12);
    // Taken before establish(), which replaces the slot's function; later there would be nothing
    // to compare with.
    const HT_Action_Function standard_shell = device->action_at(36).function;

    window.Bind(*device);
    EXPECT_EQ(device->establish(), 0);
    EXPECT_EQ(device->establish(), 0);  // again: keeps its context
    EXPECT_EQ(wglGetCurrentContext(), nullptr);

    // The two rounds use different colours, so a picture left over from the first cannot pass for
    // the second. Round 0 has green 1 and blue 1 * 0 = 0, giving 0x00ff00; round 1 has green and
    // blue 0.5, giving 0x808000. The establish() that ends a round makes round 1 draw on a device
    // established once more.
    for (int32_t round = 0; round < 2; ++round) {
        const float green = round == 0 ? 1.0f : 0.5f;
        const uint32_t drawn = round == 0 ? 0x00ff00u : 0x808000u;
        ClearPicture(*device, window, 0.0f, green, green * round, false);
        EXPECT_EQ(PixelOf(*device), drawn);
        device->begin_picture(nullptr);
        // Left 10 lies beyond right 5, which is what makes the rectangle empty.
        device->update({10, 5, 0, 10});  // an empty rectangle shows nothing
        device->end_picture();
        device->begin_picture(nullptr);
        device->update({0, window.width() - 1, 0, window.height() - 1});
        device->end_picture();
        device->establish();
    }

    // The shell slot now holds the driver's action, which hands on the
    // shell it does not draw: one with a face pattern GL has no mask for.
    EXPECT_NE(device->action_at(36).function, standard_shell);
    EXPECT_EQ(device->action_at(36).owner, device);
    HD_Standard_Draw_Reset_Counts();
    HT_Rendition rendition;
    rendition.data->face->pattern = HT_FACE_PATTERN_COUNT;
    HT_Shell_Data* data = new HT_Shell_Data();
    data->points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    HT_Shell shell = {data};
    HT_Call_Action<HD_3D_Shell_Action>(*device, 36, &rendition, &shell);
    // The counts were reset just before the call, so 4 is the number of points of this one shell
    // and shows that it arrived whole.
    EXPECT_EQ(HD_Standard_Draw_Count(HD_KIND_3D_Shell).points, 4);
    data->release();

    device->release();
    EXPECT_TRUE(HEIDI.reported_errors().empty());
}

TEST_F(Sarvok7Module, Disable3dLeavesTheFrameworksRoutinesInPlace) {
    HarnessWindow window(32, 32);
    HT_Device_Data* device = Module().MakeDevice();
    ASSERT_NE(device, nullptr);
    // Has to be written before establish(), the step that would otherwise put the driver's actions
    // into the slots.
    ASSERT_TRUE(WriteBoolOption(device->second_options(), kOptionDisable3d, true));
    HT_Action_Function before[8];
    // Kinds 0 to 7 are turned into their slots, and the functions found there are kept for
    // comparison after establish(). The loop below must cover the same range.
    for (int32_t k = 0; k < 8; ++k) before[k] = device->action_at(HD_Standard_Slot(HD_Standard_Kind(k))).function;
    window.Bind(*device);
    device->establish();
    for (int32_t k = 0; k < 8; ++k)
        EXPECT_EQ(device->action_at(HD_Standard_Slot(HD_Standard_Kind(k))).function, before[k]) << k;
    device->release();
}

TEST_F(Sarvok7Module, OptionsPublishedAtEstablishMatchMesa) {
    HarnessWindow window(32, 32);
    HT_Device_Data* device = EstablishedDevice(window);
    ASSERT_NE(device, nullptr);
    HT_Option_Table& options = device->second_options();
    EXPECT_NE(options.find(kOptionZBufferWrite)->value()->as_pointer(), nullptr);
    EXPECT_NE(options.find(kOptionAlphaTest)->value()->as_pointer(), nullptr);
    // Mesa has no back-buffer hint, no buffer regions and is no GDI renderer.
    EXPECT_EQ(options.find(kOptionValidBackingStore)->value()->as_pointer(), nullptr);
    // The last argument is true while false is expected, so a read that merely handed the argument
    // back would fail here and on the next line.
    EXPECT_FALSE(ReadBoolOption(options, kOptionFastBufferCopy, true));
    EXPECT_FALSE(ReadBoolOption(options, kOptionSoftwareEmulation, true));

    // A second establish writes again: the value records take new ids.
    const uint32_t id = options.find(kOptionSoftwareEmulation)->value()->id();
    device->establish();
    EXPECT_NE(options.find(kOptionSoftwareEmulation)->value()->id(), id);

    // The depth-write callback changes the device's context, under its lock.
    auto zbuffer =
        reinterpret_cast<void (*)(HT_Device_Data*, bool)>(options.find(kOptionZBufferWrite)->value()->as_pointer());
    // Called with no context current on this thread. The callback has to make the device's context
    // current for the change and leave none current afterwards, which the next line checks.
    zbuffer(device, false);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    device->begin_picture(nullptr);
    // Starts as GL_TRUE, the opposite of the expected value, so a query that writes nothing cannot
    // pass. It runs inside a picture because the device's context is current only there.
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    device->end_picture();
    EXPECT_EQ(mask, GL_FALSE);
    device->release();
}

TEST_F(Sarvok7Module, AlphaTestCallbackSetsTheFunctionAndSwitchesTheTest) {
    HarnessWindow window(32, 32);
    HT_Device_Data* device = EstablishedDevice(window);
    ASSERT_NE(device, nullptr);
    auto alpha_test = reinterpret_cast<void (*)(HT_Device_Data*, bool, int32_t, float)>(
        device->second_options().find(kOptionAlphaTest)->value()->as_pointer());
    ASSERT_NE(alpha_test, nullptr);

    // A context of the caller's own stays current and untouched.
    CallerContext caller;
    ASSERT_TRUE(caller.MakeCurrent());
    const HGLRC own = caller.context;

    struct Case {
        bool on;
        int32_t code;
        float reference;
        GLint function;
        GLboolean enabled;
    };
    // The codes are not offsets from GL_NEVER: 2 gives GL_LEQUAL, whereas GL_NEVER + 2 would be
    // GL_EQUAL. The out-of-range code -1 gives GL_ALWAYS. The case with the test off comes last,
    // after cases that switched it on, so the callback really has to disable it, and it expects
    // GL_ALWAYS whatever its code 3 means.
    const Case cases[] = {
        {true, 5, 0.25f, GL_GREATER, GL_TRUE},  {true, 2, 0.5f, GL_LEQUAL, GL_TRUE},
        {true, 7, 0.5f, GL_ALWAYS, GL_TRUE},    {true, -1, 0.5f, GL_ALWAYS, GL_TRUE},
        {false, 3, 0.75f, GL_ALWAYS, GL_FALSE},
    };
    for (const Case& c : cases) {
        alpha_test(device, c.on, c.code, c.reference);
        EXPECT_EQ(wglGetCurrentContext(), own);
        // Asks the caller's context, which is current here; the same query inside the picture
        // below asks the device's. Together they show that the callback changed the right one.
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
        device->begin_picture(nullptr);
        GLint function = 0;
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &function);
        const GLboolean enabled = glIsEnabled(GL_ALPHA_TEST);
        device->end_picture();
        EXPECT_EQ(function, c.function) << c.code;
        EXPECT_EQ(enabled, c.enabled) << c.code;
    }
    device->release();
}

TEST_F(Sarvok7Module, ExtensionProbeTakesMesasEntryPointsAndFallsBackForTheRest) {
    HarnessWindow window(32, 32);
    HT_Device_Data* device = EstablishedDevice(window);
    ASSERT_NE(device, nullptr);
    // The picture stays open to the end of the checks, because glGetString, wglGetProcAddress and
    // the functions obtained through it need a current context.
    device->begin_picture(nullptr);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    GLExtensionState s;
    ResetExtensions(s);
    const GLProbeInput input = {
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
        extensions,
        false,
        true,
        [](const char* name, void*) { return reinterpret_cast<void*>(wglGetProcAddress(name)); },
        nullptr};
    ProbeExtensions(s, input);
    EXPECT_NE(s.glLockArraysEXT, nullptr);
    EXPECT_NE(s.glUnlockArraysEXT, nullptr);
    // Compared with the extension string rather than with a fixed answer, so the check holds
    // whether or not this Mesa offers the extension.
    EXPECT_EQ(s.bgra_pixels, HasExtensionToken(extensions, "GL_EXT_bgra"));
    EXPECT_FALSE(s.buffer_regions);
    EXPECT_FALSE(s.facet_arrays);
    EXPECT_FALSE(s.back_buffer_hint);
    // The fallbacks are callable and answer nothing.
    EXPECT_EQ(s.table.glBufferRegionEnabled(), 0u);
    EXPECT_EQ(s.table.glValidBackBufferHint(0, 0, 4, 4), 0);
    s.table.glAddSwapHintRectWIN(0, 0, 4, 4);
    device->end_picture();
    device->release();
}

TEST_F(Sarvok7Module, TwoDevicesShareDisplayListsThroughTheSharedContext) {
    HarnessWindow first_window(32, 32), second_window(32, 32);
    HT_Device_Data* first = EstablishedDevice(first_window);
    HT_Device_Data* second = EstablishedDevice(second_window);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    first->begin_picture(nullptr);
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glClearColor(1, 1, 0, 1);
    glEndList();
    // Kept to show below that the second device draws in a different context. Otherwise finding
    // the list there would prove nothing about sharing.
    const HGLRC first_context = wglGetCurrentContext();
    first->end_picture();

    second->begin_picture(nullptr);
    EXPECT_NE(wglGetCurrentContext(), first_context);
    EXPECT_EQ(glIsList(list), GL_TRUE);
    second->end_picture();

    first->release();
    second->release();
}

TEST_F(Sarvok7Module, ACallersOwnContextIsCurrentAgainAfterEachSpan) {
    HarnessWindow window(32, 32);
    CallerContext caller;
    // Made current before the device exists, so creation, establish(), the picture and release()
    // all run with a foreign context current and have to leave it that way.
    ASSERT_TRUE(caller.MakeCurrent());
    const HGLRC own = caller.context;

    HT_Device_Data* device = EstablishedDevice(window);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), own);
    device->begin_picture(nullptr);
    EXPECT_NE(wglGetCurrentContext(), own);  // the device draws in its own
    device->end_picture();
    EXPECT_EQ(wglGetCurrentContext(), own);
    device->release();
    EXPECT_EQ(wglGetCurrentContext(), own);
}

// The index of a format of the DC that matches (or fails) the driver's needs.
int32_t FindFormat(HDC dc, bool usable, int32_t other_than) {
    PIXELFORMATDESCRIPTOR pfd = {};
    // With a null descriptor the call returns the highest format index, or 0 on failure, in which
    // case the loop does not run. Formats are numbered from 1, which leaves 0 free to mean that
    // none was found, and as other_than to exclude nothing.
    const int32_t count = DescribePixelFormat(dc, 1, sizeof(pfd), nullptr);
    for (int32_t i = 1; i <= count; ++i) {
        if (i == other_than || !DescribePixelFormat(dc, i, sizeof(pfd), &pfd)) continue;
        const bool gl = (pfd.dwFlags & PFD_SUPPORT_OPENGL) && (pfd.dwFlags & PFD_DRAW_TO_WINDOW);
        const bool fits = gl && (pfd.dwFlags & PFD_DOUBLEBUFFER) && pfd.iPixelType == PFD_TYPE_RGBA &&
                          pfd.cStencilBits >= 1 && pfd.cDepthBits >= 15 && pfd.cColorBits >= 15;
        // The unusable choice is narrow: a format that draws GL in a window but is
        // single-buffered. One that lacks, say, only stencil bits matches neither request.
        if (usable ? fits : (gl && !(pfd.dwFlags & PFD_DOUBLEBUFFER))) return i;
    }
    return 0;
}

TEST_F(Sarvok7Module, AWindowThatRefusesThePreferredFormatDrawsWithItsOwn) {
    HarnessWindow first_window(32, 32), window(32, 32);
    HT_Device_Data* first = EstablishedDevice(first_window);  // the process's choice is made
    ASSERT_NE(first, nullptr);
    const int32_t chosen = GetPixelFormat(first_window.dc());
    const int32_t other = FindFormat(window.dc(), true, chosen);
    if (other == 0) GTEST_SKIP() << "only one usable pixel format here";
    PIXELFORMATDESCRIPTOR pfd = {};
    DescribePixelFormat(window.dc(), other, sizeof(pfd), &pfd);
    // Windows lets a window's pixel format be set only once. Setting it before the device is bound
    // means the driver cannot put its own choice in place and has to work with this one.
    ASSERT_TRUE(SetPixelFormat(window.dc(), other, &pfd));

    HT_Device_Data* device = EstablishedDevice(window);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(HEIDI.reported_errors().empty());
    ClearPicture(*device, window, 1.0f, 0.0f, 1.0f, false);
    EXPECT_EQ(PixelOf(*device), 0xff00ffu);
    device->release();
    first->release();
}

// Carries the device to the error hook and the findings back. The flag starts false, so a hook
// that never runs fails the test; the device must be filled in before the hook is installed.
struct ReportCheck {
    HT_Device_Data* device;
    std::atomic<int32_t> reports{0};
    std::atomic<bool> lock_was_free{false};
};

// Run on the error channel: a picture begun and ended on another thread
// finishes only if the reporting thread holds no device lock.
void CheckDeviceLockFree(const char*, void* context) {
    auto* check = static_cast<ReportCheck*>(context);
    ++check->reports;
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread other([&] {
        check->device->begin_picture(nullptr);
        check->device->end_picture();
        SetEvent(done);
    });
    // The wait gives the other thread 60 seconds; a timeout is recorded as the lock being held.
    check->lock_was_free = WaitForSingleObject(done, 60000) == WAIT_OBJECT_0;
    other.join();
    // Closed after the join, so the other thread's SetEvent always has a valid handle.
    CloseHandle(done);
}

TEST_F(Sarvok7Module, AFormatThatCannotServeIsReportedWithTheDeviceLockLeft) {
    HarnessWindow window(32, 32);
    const int32_t single = FindFormat(window.dc(), false, 0);
    if (single == 0) GTEST_SKIP() << "no single-buffered format here";
    PIXELFORMATDESCRIPTOR pfd = {};
    DescribePixelFormat(window.dc(), single, sizeof(pfd), &pfd);
    ASSERT_TRUE(SetPixelFormat(window.dc(), single, &pfd));

    ReportCheck check;
    // Made step by step instead of through EstablishedDevice, because the hook needs the device
    // pointer and must be installed before establish() raises the report. The hook is removed
    // straight after, since it points at a local of this test.
    check.device = Module().MakeDevice();
    ASSERT_NE(check.device, nullptr);
    window.Bind(*check.device);
    HEIDI.set_error_hook(&CheckDeviceLockFree, &check);
    check.device->establish();
    HEIDI.set_error_hook(nullptr, nullptr);
    EXPECT_EQ(check.reports.load(), 1);
    EXPECT_TRUE(check.lock_was_free);
    ASSERT_EQ(HEIDI.reported_errors().size(), 1u);
    EXPECT_EQ(HEIDI.reported_errors()[0], "Heidi OpenGL: set_dc_pixel_format: SetPixelFormat Failed");
    check.device->release();
}

TEST_F(Sarvok7Module, DevicesMadeAndDestroyedOnTwoThreadsKeepTheLockOrder) {
    constexpr int32_t kRounds = 12;
    std::atomic<int32_t> failures{0};
    HANDLE finished[2] = {CreateEventA(nullptr, TRUE, FALSE, nullptr), CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    auto work = [&](float shade, HANDLE done) {
        // Signals from its destructor, so the early return on a failed device also sets the event.
        // Being declared before the window it is destroyed after it, and the event therefore means
        // that the window is gone too.
        struct Signal {
            HANDLE event;
            ~Signal() { SetEvent(event); }
        } signal{done};
        // Made on the worker itself, since Windows allows a window to be destroyed only by the
        // thread that created it. All twelve devices of a thread use this window in turn, so from
        // the second round on its pixel format is already set.
        HarnessWindow window(24, 24);
        for (int32_t i = 0; i < kRounds; ++i) {
            HT_Device_Data* device = EstablishedDevice(window);
            if (!device) {
                ++failures;
                return;
            }
            ClearPicture(*device, window, shade, 0.0f, 0.0f);
            device->establish();
            device->release();
        }
    };
    std::thread a(work, 1.0f, finished[0]), b(work, 0.5f, finished[1]);
    // Bounded: a deadlock fails the test instead of hanging the run.
    const DWORD waited = WaitForMultipleObjects(2, finished, TRUE, 300000);
    if (waited != WAIT_OBJECT_0) {
        ADD_FAILURE() << "devices on two threads did not finish: a deadlock";
        // Stuck threads cannot be joined, and destroying a joinable std::thread ends in terminate.
        // _Exit leaves at once with a failing status and runs no destructors.
        std::_Exit(1);
    }
    a.join();
    b.join();
    CloseHandle(finished[0]);
    CloseHandle(finished[1]);
    EXPECT_EQ(failures.load(), 0);
    // Read after both joins, when neither worker can still be adding a report.
    for (const std::string& e : HEIDI.reported_errors()) ADD_FAILURE() << e;
}

TEST_F(Sarvok7Module, TheModulesActionsDrawThroughItsActionTable) {
    HarnessWindow window(32, 32);
    HT_Device_Data* device = EstablishedDevice(window);
    ASSERT_NE(device, nullptr);
    HT_Rendition rendition;
    HT_Window_Record* w = rendition.data->window;
    w->clip_left = 0, w->clip_right = 31, w->clip_bottom = 0, w->clip_top = 31;
    rendition.data->color->background = {0, 0, 0, 255};
    // HT_RGB32 is initialised blue first, so {255, 0, 0, 255} is opaque blue. PixelOf puts blue in
    // the third byte, hence 0xff0000 below.
    const HT_RGB32 blue = {255, 0, 0, 255};
    // The corners run to 32, one past the last pixel 31, so the square covers the whole window;
    // the clip bounds above are inclusive and end at 31.
    const HT_DCI_Point square[4] = {{0, 0, 0}, {32, 0, 0}, {32, 32, 0}, {0, 32, 0}};
    device->begin_picture(nullptr);
    HT_Call_Action<void (*)(const HT_Renderer_Data*, const HT_Rendition*)>(*device, 1700, &rendition);
    // The template argument is the signature the slot is called with, so it must agree with the
    // function stored at that index.
    HT_Call_Action<HD_Polygon_Action<HT_DCI_Point>>(*device, 1076, &rendition, 4, square, &blue);
    device->end_picture();
    EXPECT_EQ(PixelOf(*device), 0xff0000u);  // red in the low byte: blue
    device->release();
}

TEST_F(Sarvok7Module, TheTristripSlotDrawsTriangleStripsThroughOpenGL) {
    HarnessWindow window(32, 32);
    HT_Device_Data* device = EstablishedDevice(window);
    ASSERT_NE(device, nullptr);
    HT_Camera* camera = HT_Camera::allocate();
    camera->position[2] = -5;
    // A field 2 wide without perspective maps x from -1 to 1 onto 0 to 32 pixels, so the strip's
    // middle edge at x = 0 falls on pixel 16.
    camera->field_width = camera->field_height = 2;
    camera->perspective = false;
    HT_Rendition rendition;
    rendition.set_view(camera);
    HT_Window_Record* w = rendition.data->window;
    w->clip_left = 0, w->clip_right = 31, w->clip_bottom = 0, w->clip_top = 31;
    w->viewport_x0 = 0, w->viewport_x1 = 32, w->viewport_y0 = 0, w->viewport_y1 = 32;
    // Differs from both face colours, so a strip drawn in the plain drawing colour would fail the
    // pixel checks.
    rendition.data->color->drawing = {20, 200, 40, 255};
    // A square over the whole window: one strip of two faces, red on the
    // left, blue on the right, coloured per face.
    HT_Tristrip_Data* data = new HT_Tristrip_Data();
    // Six points make four triangles, matching the four colours. The first two triangles use
    // points 0 to 3, with x from -1 to 0, and the last two use points 2 to 5, with x from 0 to 1.
    data->points = {{-1, -1, 0}, {-1, 1, 0}, {0, -1, 0}, {0, 1, 0}, {1, -1, 0}, {1, 1, 0}};
    data->face_colors = {{0, 0, 255, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
    HT_Tristrip strip = {data};
    HD_Standard_Draw_Reset_Counts();
    device->begin_picture(nullptr);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    HT_Call_Action<HD_3D_Tristrip_Action>(*device, 68, &rendition, &strip);
    unsigned char left[4] = {}, right[4] = {};
    // Column 4 lies left of the middle edge at 16 and column 28 right of it, both well clear of
    // it. They are read before end_picture(), while the device's context is still current.
    glReadPixels(4, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, left);
    glReadPixels(28, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, right);
    device->end_picture();
    // No call reached the framework's own tristrip routine, so the pixels checked next were drawn
    // by the driver's action.
    EXPECT_EQ(HD_Standard_Draw_Count(HD_KIND_3D_Tristrip).calls, 0);
    EXPECT_EQ(left[0] | (left[1] << 8) | (left[2] << 16), 0x0000ffu);
    EXPECT_EQ(right[0] | (right[1] << 8) | (right[2] << 16), 0xff0000u);
    data->release();
    camera->release();
    device->release();
    EXPECT_TRUE(HEIDI.reported_errors().empty());
}

}  // namespace
