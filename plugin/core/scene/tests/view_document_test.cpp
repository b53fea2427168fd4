// The scene document: defaults, sizes, double resolution, the sun's
// default date and time, and what it owns.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "animation.h"
#include "annotation.h"
#include "dates.h"
#include "layer_list.h"
#include "print_setup.h"
#include "slide.h"
#include "test_scene.h"
#include "viewer_state.h"

namespace {

TEST(ViewDocument, ConstructsWithTheDocumentDefaults) {
    ViewDocument d(640, 480, 0, 0, DocumentKindScene);
    EXPECT_EQ(d.bufferWidth, 640);
    EXPECT_EQ(d.bufferHeight, 480);
    EXPECT_EQ(d.viewWidth, 640);
    EXPECT_EQ(d.renderMode, uint32_t(RenderModeOpenGL));
    EXPECT_EQ(d.layerMode, uint32_t(CmdLayerModeActive));
    EXPECT_EQ(d.outlineStyle, uint32_t(CmdOutlineRealistic));
    EXPECT_EQ(d.currentLayer, -1);
    for (float c : d.clipPlane) EXPECT_EQ(c, FLT_MAX);
    EXPECT_EQ(d.lightVisible, 1);
    EXPECT_EQ(d.autoOrientedFaces, 1);
    EXPECT_EQ(d.baseType, uint32_t(BaseTypePlain));
    EXPECT_EQ(d.baseCells, 10u);
    EXPECT_EQ(d.slideshowManual, 1);
    EXPECT_EQ(d.slideDelay, 3u);
    EXPECT_EQ(d.frameFocusCheck, 1);
    EXPECT_EQ(d.currentSlide, -1);
    EXPECT_EQ(d.kind, uint32_t(DocumentKindScene));
    EXPECT_FLOAT_EQ(d.sunLongitude, -73.6f);
    EXPECT_FLOAT_EQ(d.sunLatitude, 45.5f);
    EXPECT_EQ(d.openPassword[0], '\0');
    EXPECT_FLOAT_EQ(d.light.ambiance, 0.5f);
    EXPECT_FLOAT_EQ(d.light.intensity, 0.8f);
    EXPECT_EQ(d.layers, nullptr);
    // Fatal, because the next line reads through the pointer and a null one would crash the run.
    ASSERT_NE(d.printSetup, nullptr);
    EXPECT_EQ(d.printSetup->document, &d);
    EXPECT_NE(d.depthBuffer, nullptr);
    // Each centre is half the buffer, 640 / 2 and 480 / 2; taking one from each camera shows that
    // both are set up.
    EXPECT_FLOAT_EQ(d.camera.centreX, 320.0f);
    EXPECT_FLOAT_EQ(d.savedCamera.centreY, 240.0f);
    EXPECT_TRUE(d.visibleBounds[0] > d.visibleBounds[1]);  // empty
}

TEST(ViewDocument, AntiAliasingDoublesTheBuffers) {
    ViewDocument house(75, 75, 1, 1, DocumentKindWidget);
    EXPECT_EQ(house.bufferWidth, 150);
    EXPECT_EQ(house.bufferHeight, 150);
    EXPECT_EQ(house.viewWidth, 75);
    EXPECT_FLOAT_EQ(house.camera.centreX, 75.0f);
    // Each side is limited by itself: -5 gives 0 while 10 still doubles to 20.
    house.SetSize(-5, 10);  // a negative size is no size
    EXPECT_EQ(house.bufferWidth, 0);
    EXPECT_EQ(house.bufferHeight, 20);
}

TEST(ViewDocument, DoubleResolutionScalesZoomAndPanOnce) {
    ViewDocument d(200, 100);
    d.camera.focal = 300.0f;
    d.camera.panX = 7.0f;
    d.camera.panY = -3.0f;
    d.savedCamera.focal = 50.0f;
    // The second step asks for what is already on, so focal must stay 600 and not grow to 1200.
    // Switching off halves it back to 300.
    struct Step {
        uint8_t on;
        float focal, panX, panY, savedFocal;
        int32_t bufferWidth;
    } steps[] = {{1, 600, 14, -6, 100, 400}, {1, 600, 14, -6, 100, 400}, {0, 300, 7, -3, 50, 200}};
    for (const Step& s : steps) {
        d.SetDoubleResolution(s.on);
        EXPECT_EQ(d.camera.focal, s.focal);
        EXPECT_EQ(d.camera.panX, s.panX);
        EXPECT_EQ(d.camera.panY, s.panY);
        EXPECT_EQ(d.savedCamera.focal, s.savedFocal);
        EXPECT_EQ(d.bufferWidth, s.bufferWidth);
    }
}

TEST(ViewDocument, SetSizeProjectsTheLayersAgain) {
    TestDocument scene(200, 100);
    Layer* layer = scene.AddLayer("origin", {{0, 0, 0}});
    // Nothing here asks for a projection, so the new screen position must come from SetSize
    // itself.
    scene.document.SetSize(300, 60);
    // The camera looks at the origin: its image is the new buffer centre.
    EXPECT_FLOAT_EQ(layer->vertices[0].screenX, 150.0f);
    EXPECT_FLOAT_EQ(layer->vertices[0].screenY, 30.0f);
}

// The universal instant that the sun inputs name, read back through the
// Julian day of their date.
int64_t SunInstant(const ViewDocument& d) {
    // Julian day 2440588 is the first day of the Unix epoch, so days is negative before it. For 31
    // December 1969, 19:00 in zone -5, days is -1, local is -86400 + 68400 = -18000, and taking
    // off the zone's -18000 gives instant 0.
    int64_t days = DateToJulianDay(int32_t(d.sunDay), int32_t(d.sunMonth), int32_t(d.sunYear)) - 2440588;
    int64_t local = days * 86400 + d.sunHour * 3600 + d.sunMinute * 60 + d.sunSecond;
    return local - int64_t(d.sunTimeZone * 3600.0f);
}

TEST(ViewDocument, DefaultSunTimeIsThePresentInTheDefaultZone) {
    // Reading the clock on both sides of the constructor brackets the instant it took, so a second
    // that ticks over in between does no harm.
    int64_t before = int64_t(std::time(nullptr));
    ViewDocument d(10, 10);
    int64_t after = int64_t(std::time(nullptr));
    EXPECT_EQ(d.sunTimeZone, -5.0f);
    int64_t instant = SunInstant(d);
    EXPECT_GE(instant, before);
    EXPECT_LE(instant, after);
}

TEST(ViewDocument, SunTimeIsLocalStandardTimeOfTheZone) {
    // The first case has a negative local time and goes back over a day, month and year boundary;
    // the second lands on a leap day. The third adds a zone with a half hour: 00:59:59 becomes
    // 06:29:59.
    struct Case {
        int64_t now;
        float zone;
        uint32_t day, month, year, hour, minute, second;
    } cases[] = {
        {0, -5.0f, 31, 12, 1969, 19, 0, 0},
        {951868800, -5.0f, 29, 2, 2000, 19, 0, 0},  // 2000-03-01 00:00 UTC
        {951868800 + 3599, 5.5f, 1, 3, 2000, 6, 29, 59},
        {1700000000, 0.0f, 14, 11, 2023, 22, 13, 20},
    };
    for (const Case& c : cases) {
        ViewDocument d;
        // The zone has to be in place first, since SetSunTime uses it to turn the instant into
        // local fields.
        d.sunTimeZone = c.zone;
        d.SetSunTime(c.now);
        EXPECT_EQ(d.sunDay, c.day) << c.now;
        EXPECT_EQ(d.sunMonth, c.month) << c.now;
        EXPECT_EQ(d.sunYear, c.year) << c.now;
        EXPECT_EQ(d.sunHour, c.hour) << c.now;
        EXPECT_EQ(d.sunMinute, c.minute) << c.now;
        EXPECT_EQ(d.sunSecond, c.second) << c.now;
        EXPECT_EQ(SunInstant(d), c.now);
    }
}

TEST(ViewDocument, AClockFarOutsideTheDatesGivesTheirFirstOrLastDay) {
    // Half the int64 range lies far beyond both ends, yet a zone offset can be added to it without
    // overflow. Only the date is checked, not the time of day.
    struct Case {
        int64_t now;
        uint32_t day, month, year;
    } cases[] = {{INT64_MAX / 2, 31, 12, 3000}, {INT64_MIN / 2, 1, 3, 0}};
    for (const Case& c : cases) {
        ViewDocument d;
        d.SetSunTime(c.now);
        EXPECT_EQ(d.sunDay, c.day) << c.now;
        EXPECT_EQ(d.sunMonth, c.month) << c.now;
        EXPECT_EQ(d.sunYear, c.year) << c.now;
    }
}

TEST(ViewDocument, FreesWhatItOwnsAndIsForgottenByTheViewer) {
    auto* d = new ViewDocument(20, 20);
    d->layers = new LayerList();
    d->layers->AddLayer("a")->AddVertex(1, 2, 3, 0);
    d->AddSlide();
    d->slides[0].AddAnnotation(Annotation{});
    d->slides[0].annotations[0].Set(AnnotationText, 0, 0, 1, 1, "note", "me", 0, 0, 0, 0);
    Animation path = {};
    // This array lives on the stack, so the document must not try to free it when it is destroyed.
    MeshVertex points[2] = {};
    path.pointCount = 2;
    path.points = points;
    d->AddAnimation(path);
    d->AddPathPoint();
    // The block comes from calloc, so the document has to release it with free.
    d->informationText = static_cast<char*>(std::calloc(4, 1));
    // Both pointers name the same document, and its destructor has to clear each one; otherwise it
    // would dangle.
    Viewer().CurrentDocument = d;
    Viewer().HouseDocument = d;
    delete d;  // the sanitizer reports anything left behind
    EXPECT_EQ(Viewer().CurrentDocument, nullptr);
    EXPECT_EQ(Viewer().HouseDocument, nullptr);
}

TEST(PrintSetup, StartsWithoutCameraAtZoomOne) {
    int owner = 0;  // any address stands for the owning document
    // Only an int lies behind this pointer, so PrintSetup may store it but must not read through
    // it, neither when constructed nor when deleted.
    auto* document = reinterpret_cast<ViewDocument*>(&owner);
    PrintSetup* setup = new PrintSetup(document);
    EXPECT_EQ(setup->document, document);
    EXPECT_EQ(setup->zoom, 1.0);
    EXPECT_EQ(setup->offsetX, 0.0f);
    EXPECT_EQ(setup->offsetY, 0.0f);
    EXPECT_EQ(setup->camera.viewKind, 0u);  // none chosen
    EXPECT_EQ(setup->camera.focal, 0.0f);
    EXPECT_EQ(setup->devMode, nullptr);
    EXPECT_EQ(setup->devNames, nullptr);
    delete setup;
}

// The release callback receives nothing but the handle, so its record has to live outside the
// test.
std::vector<void*> releasedHandles;
void RecordRelease(void* handle) { releasedHandles.push_back(handle); }

TEST(PrintSetupRecord, PrinterHandlesAreReleasedWhenReplacedOrDestroyed) {
    int mode1, names1, mode2;
    releasedHandles.clear();
    SetPrinterHandleRelease(RecordRelease);
    {
        // The inner scope destroys setup while RecordRelease is still installed; otherwise the
        // last two releases would go unrecorded.
        PrintSetup setup(nullptr);
        setup.ReplacePrinterHandles(&mode1, &names1);
        EXPECT_TRUE(releasedHandles.empty());
        // The dialog hands back the same names and a new device mode.
        setup.ReplacePrinterHandles(&mode2, &names1);
        // Only the replaced device mode is released. The names handle came back unchanged and is
        // still in use, so releasing it here would leave setup holding a dead handle.
        ASSERT_EQ(releasedHandles.size(), 1u);
        EXPECT_EQ(releasedHandles[0], &mode1);
    }
    SetPrinterHandleRelease(nullptr);
    // One release came from the replacement and two from the destructor, which lets go of the
    // device mode before the names.
    ASSERT_EQ(releasedHandles.size(), 3u);
    EXPECT_EQ(releasedHandles[1], &mode2);
    EXPECT_EQ(releasedHandles[2], &names1);
}

}  // namespace
