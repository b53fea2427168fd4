/*
 * Draws a drawing through the display driver into a window, writes the pixels read back as a PNG,
 * then checks that the screen shows the same picture and writes a photograph of it. The stages run
 * in a fixed order under one flag, ok: the first failure prints its reason through Fail and the
 * later stages are skipped. The pixels from the first stage are the reference for the screen
 * comparison, and both pictures are judged by the same test.
 */
#include "host_view_win32.h"

#include <cstdio>
#include <vector>

#include "budget_cut.h"
#include "drawing_view.h"
#include "hd_standard_draw.h"
#include "host_view_driver_win32.h"
#include "picture_check.h"
#include "screen_photo_win32.h"
#include "window_picture_win32.h"

namespace {

constexpr int32_t kWidth = 800, kHeight = 600;
// How long the screen may take to show a frame on a busy machine.
constexpr int kScreenWaitMs = 30000;

// Returns false whatever it is given, so a caller can print the reason and clear its flag in one
// expression.
bool Fail(const std::string& path, const std::string& why) {
    std::printf("Picture of the host's view: %s: FAILED: %s.\n", path.c_str(), why.c_str());
    return false;
}

}  // namespace

bool TakeHostViewPictures(AcDbDatabase& db, const std::string& path, const std::string& screenPath,
                          void (*pump)(int ms)) {
    // Lives until the function returns, because the screen comparison and the photograph still use
    // its window.
    HostViewDriver driver(kWidth, kHeight);
    HostViewCounts counts;
    // Reset before drawing, so that the calls printed below are those of this view alone.
    HD_Standard_Draw_Reset_Counts();
    const std::vector<uint32_t> pixels = driver.error().empty() ? driver.Draw(db, &counts) : std::vector<uint32_t>();
    const HWND window = driver.window();
    bool ok = !pixels.empty() || Fail(path, driver.error());
    if (ok) {
        std::printf(
            "The host's view: %lld entities drawn through sarvok7: %lld linestrips, %lld shells, %lld "
            "tristrips, %lld texts; given back to the framework: %lld shells, %lld tristrips, %lld "
            "linestrips\n",
            (long long)counts.entities, (long long)counts.linestrips, (long long)counts.shells,
            (long long)counts.tristrips, (long long)counts.texts,
            (long long)HD_Standard_Draw_Count(HD_KIND_3D_Shell).calls,
            (long long)HD_Standard_Draw_Count(HD_KIND_3D_Tristrip).calls,
            (long long)HD_Standard_Draw_Count(HD_KIND_3D_Linestrip).calls);
        // A cut leaves ok as it is: the partial picture is still written and checked.
        if (!counts.cut.empty()) ReportBudgetCut(counts.cut);
    }
    if (ok && !WritePng(path, pixels, kWidth, kHeight)) ok = Fail(path, "cannot write the file");
    // The drawing's own saved view may keep part of it out, cut by the
    // picture's edge.
    HostView view;
    // The cast keeps the aspect a fraction: 800 / 600 gives 1.33, where integer division would
    // give 1.
    const bool whole = DrawingHostView(db, double(kWidth) / kHeight, &view) && view.wholeDrawing;
    // Looked at after the PNG is written, so a picture that fails the check can still be opened.
    const std::string fault = ok ? PictureFault(LookAtPicture(pixels, kWidth, kHeight), whole, view.flatSizes) : "";
    if (ok && !fault.empty()) ok = Fail(path, fault);
    if (ok) {
        std::printf("Picture of the host's view: %s (%d x %d), showing the drawing\n", path.c_str(), int(kWidth),
                    int(kHeight));
        const ScreenMatch match = AwaitScreenMatch(window, pixels, kWidth, kHeight, pump, kScreenWaitMs);
        if (!match.error.empty()) {
            ok = Fail(screenPath, "the screen cannot be compared with the host's view: " + match.error);
        } else if (match.differing != 0) {
            ok = Fail(screenPath, "the screen differs from the host's view in " + std::to_string(match.differing) +
                                      " of " + std::to_string(match.compared) + " pixels");
        }
    }
    if (ok) {
        int photoWidth = 0, photoHeight = 0, width = 0, height = 0;
        std::string error;
        const std::vector<uint32_t> photo = PhotographScreen(&photoWidth, &photoHeight, &error);
        const std::vector<uint32_t> seen = ClientAreaOfPhoto(photo, photoWidth, photoHeight, window, &width, &height);
        const std::string screenFault = PictureFault(LookAtPicture(seen, width, height), whole, view.flatSizes);
        // An empty result has two causes: the photograph failed and set error, or error is empty
        // and the window was not found in it. It is tested before screenFault, which says nothing
        // useful about an empty picture.
        if (seen.empty()) {
            ok = Fail(screenPath, error.empty() ? "the host's view is not on the screen" : error);
        } else if (!WritePng(screenPath, seen, width, height)) {
            ok = Fail(screenPath, "cannot write the file");
        } else if (!screenFault.empty()) {
            ok = Fail(screenPath, screenFault);
        } else {
            std::printf("Picture of the host's view on the screen: %s (%d x %d), as the driver drew it\n",
                        screenPath.c_str(), width, height);
        }
    }
    return ok;
}
