// The dispatcher against a real scene document: refusals, active states,
// standard views, render modes and options with their modified flag, the
// section cut, tools and their end, slides and the slideshow, the view
// history, and indexes outside the document's lists.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "angles.h"
#include "app_state.h"
#include "app_test_shell.h"
#include "command_dispatcher.h"
#include "command_table.h"
#include "layer_list.h"
#include "slide.h"
#include "test_scene.h"
#include "view_document.h"
#include "viewer_state.h"

namespace {

// A document with one layer, made the viewer's current scene, and a recording shell that installs
// itself while the test lives. The viewer's state is global, so it is reset both before and after
// each test.
struct DispatcherTest : ::testing::Test {
    TestDocument scene{200, 100};
    ViewDocument& d = scene.document;
    AppTestShell shell;

    void SetUp() override {
        // The points' y values run from -2 to 4; the section cut test counts on these bounds, so a
        // change here changes the plane it expects.
        scene.AddLayer("walls", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, -2, 1}, {2, 4, 2}});
        scene.list.UpdateBounds();
        d.UpdateVisibleBounds();
        d.ProjectAll();
        // The reset also clears the viewer's state, the current document with it, so the scene can
        // only be set afterwards.
        ResetAppState();
        Viewer().CurrentDocument = &d;
    }
    // Runs before the fixture's members are destroyed, so the global state no longer points to the
    // document when that goes.
    void TearDown() override { ResetAppState(); }

    // The last argument chooses the mode: false executes the command, true only asks for its
    // state. -1 is the answer to a refused command, and in a query also to one without a state.
    int32_t Run(int32_t id, intptr_t param = 0) { return DispatchCommand(nullptr, id, param, 0, false); }
    int32_t Query(int32_t id) { return DispatchCommand(nullptr, id, 0, 0, true); }
};

TEST_F(DispatcherTest, RefusalsComeBeforeAnyEffect) {
    EXPECT_EQ(Run(0), -1);
    EXPECT_EQ(Run(-5), -1);
    Viewer().CurrentDocument = nullptr;
    EXPECT_EQ(Run(CmdZoomExtents), -1);
    EXPECT_EQ(Query(CmdRenderSolid), -1);
    EXPECT_EQ(shell.beeps, 0);       // without a scene: silently
    EXPECT_EQ(Run(CmdTooltips), 0);  // works without one
    Viewer().CurrentDocument = &d;
    EXPECT_EQ(Run(CmdOpen), -1);                // off in this run mode
    EXPECT_EQ(Run(RecentFileCommand + 3), -1);  // the recent files
    EXPECT_EQ(shell.beeps, 0);
    // Set directly rather than by a command, so that the tool's refusal is the only thing that can
    // beep here.
    Viewer().ActiveTool = ToolWalkthrough;
    EXPECT_EQ(Run(CmdZoomExtents), -1);  // refused by the tool
    EXPECT_EQ(shell.beeps, 1);
    EXPECT_EQ(shell.repaints, 1);  // only the tooltips command ran
}

TEST_F(DispatcherTest, RenderModesAnswerTheirStateAndBeepWhenAlreadySet) {
    d.renderMode = RenderModeWireframe;
    EXPECT_EQ(Query(CmdRenderWireframe), 1);
    EXPECT_EQ(Query(CmdRenderSolid), 0);
    EXPECT_EQ(Query(CmdOutlineRealistic), CmdOutlineRealistic);
    EXPECT_EQ(Query(CmdZoomExtents), -1);
    // Wireframe was set above, so the command has nothing to change and beeps instead.
    Run(CmdRenderWireframe);
    EXPECT_EQ(shell.beeps, 1);
    EXPECT_EQ(shell.repaints, 1);  // the buttons are repainted all the same
    d.renderMode = RenderModeOpenGL;
    // Kept to show that the same command both changes the renderer and turns the shadows over.
    uint8_t shadows = d.shadows;
    Run(CmdShadows);  // OpenGL first gives way to the solid renderer
    EXPECT_EQ(d.renderMode, uint32_t(RenderModeSolid));
    EXPECT_NE(d.shadows, shadows);
    EXPECT_EQ(d.modified, 1);
}

TEST_F(DispatcherTest, OptionsToggleSetModifiedAndRedrawOnlyWithAutoRefresh) {
    // The member pointer ties each command to the document flag it must turn over, so one loop can
    // check them all.
    const struct {
        int32_t id;
        uint8_t ViewDocument::*flag;
    } cases[] = {{CmdOutlines, &ViewDocument::outlines},
                 {CmdBackFaceCulling, &ViewDocument::backFaceCulling},
                 {CmdAutoOrientatedFaces, &ViewDocument::autoOrientedFaces},
                 {CmdLayersOffInWireframe, &ViewDocument::layersOffInWireframe}};
    // Two rounds: with automatic refresh a change asks for the scene to be rendered again, without
    // it the redraw is still asked for but with rerender false. Each flag is turned once in each
    // round and so ends as it began.
    for (uint8_t autoRefresh : {uint8_t(1), uint8_t(0)}) {
        Viewer().AutoRefresh = autoRefresh;
        for (const auto& c : cases) {
            uint8_t before = d.*c.flag;
            // Cleared before each command, or the mark left by the one before would pass for this
            // one's.
            d.modified = 0;
            shell.redraws.clear();
            Run(c.id);
            EXPECT_NE(d.*c.flag, before) << c.id;
            EXPECT_EQ(Query(c.id), d.*c.flag) << c.id;
            EXPECT_EQ(d.modified, 1) << c.id;
            ASSERT_EQ(shell.redraws.size(), 1u) << c.id;
            EXPECT_EQ(shell.redraws[0].rerender, autoRefresh == 1) << c.id;
        }
    }
}

TEST_F(DispatcherTest, StandardViewsSaveThePerspectiveCameraAndSwitchNavigation) {
    // View kind 4 is the perspective view. Its camera is saved on leaving it, and the copy taken
    // here is what CmdViewPerspective must bring back.
    d.camera.viewKind = 4;
    ViewCamera perspective = d.camera;
    Run(CmdViewTop);
    EXPECT_EQ(d.camera.viewKind, 1u);
    EXPECT_EQ(d.camera.parallel, 1);
    EXPECT_FLOAT_EQ(d.camera.azimuth, -Pi / 2);
    EXPECT_FLOAT_EQ(d.camera.elevation, 0.0f);
    EXPECT_EQ(Viewer().NavigationMode, 2u);  // orbiting became panning
    // Going from one standard view to another must not overwrite the saved perspective camera with
    // the top view's; the eye and focal checks below would then fail.
    Run(CmdViewFront);
    EXPECT_EQ(d.camera.viewKind, 3u);
    EXPECT_FLOAT_EQ(d.camera.elevation, Pi / 2);
    Run(CmdViewPerspective);
    EXPECT_EQ(d.camera.viewKind, 4u);
    EXPECT_EQ(d.camera.eye.x, perspective.eye.x);
    EXPECT_EQ(d.camera.focal, perspective.focal);
    EXPECT_EQ(Viewer().NavigationMode, 1u);
}

// Every standard view looks from its own side, and leaves the perspective
// camera for view 4; the zoom keys scale by 1.5 and by its inverse.
TEST_F(DispatcherTest, EachStandardViewHasItsAnglesAndTheZoomKeysTheirFactors) {
    const struct {
        int32_t id;
        uint32_t code;
        float azimuth, elevation;
    } cases[] = {{CmdViewTop, 1, -Pi / 2, 0},    {CmdViewRight, 2, 0, Pi / 2}, {CmdViewFront, 3, -Pi / 2, Pi / 2},
                 {CmdViewBottom, 6, Pi / 2, Pi}, {CmdViewLeft, 7, Pi, Pi / 2}, {CmdViewBack, 8, Pi / 2, Pi / 2}};
    for (const auto& c : cases) {
        // Each case starts from the perspective view, so no case depends on the standard view that
        // ran before it.
        d.camera.viewKind = 4;
        Run(c.id);
        EXPECT_EQ(d.camera.viewKind, c.code) << c.id;
        EXPECT_EQ(d.camera.parallel, 1) << c.id;
        EXPECT_FLOAT_EQ(d.camera.azimuth, c.azimuth) << c.id;
        EXPECT_FLOAT_EQ(d.camera.elevation, c.elevation) << c.id;
    }
    // Zooming in gives 300 x 1.5 = 450, and zooming out brings 450 / 1.5 = 300 back.
    d.camera.focal = 300.0f;
    Run(CmdZoomIn);
    EXPECT_FLOAT_EQ(d.camera.focal, 450.0f);
    Run(CmdZoomOut);
    EXPECT_FLOAT_EQ(d.camera.focal, 300.0f);
}

TEST_F(DispatcherTest, TheFirstSectionCutGoesThroughTheMiddleOfWhatIsShown) {
    // FLT_MAX in all four places stands for a plane not yet chosen, so turning the cut on has to
    // make one from the visible bounds.
    for (float& c : d.clipPlane) c = FLT_MAX;
    ASSERT_FLOAT_EQ(d.visibleBounds[2], -2.0f);
    ASSERT_FLOAT_EQ(d.visibleBounds[3], 4.0f);
    Run(CmdMekticOn);
    EXPECT_EQ(d.sectionCut, 1);
    // The middle of y between -2 and 4 is (-2 + 4) / 2 = 1, and the plane y = 1 is written 0x + 1y
    // + 0z - 1 = 0.
    const float plane[4] = {0, 1, 0, -1};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(d.clipPlane[i], plane[i]);
    Run(CmdMekticOn);
    EXPECT_EQ(d.sectionCut, 0);
}

TEST_F(DispatcherTest, AToolRunTwiceEndsAndPutsBackWhatItSaved) {
    d.renderMode = RenderModeSolid;
    d.camera.viewKind = 4;
    ViewCamera before = d.camera;
    // Starting the tool switches to wireframe and to view kind 1, the top view, so both the render
    // mode and the camera have something to be put back.
    Run(CmdLorvaneTool);
    EXPECT_EQ(Viewer().ActiveTool, uint32_t(ToolLorvane));
    EXPECT_EQ(d.renderMode, uint32_t(RenderModeWireframe));
    EXPECT_EQ(d.camera.viewKind, 1u);
    Run(CmdLorvaneTool);
    // The second run does not end the tool itself: it posts CmdCancelTool, and the view is put
    // back only once the queue has run. The test shell is itself that queue.
    ASSERT_EQ(shell.posted.size(), 1u);
    EXPECT_EQ(shell.posted[0].id, CmdCancelTool);
    RunPostedCommands(shell);
    EXPECT_EQ(Viewer().ActiveTool, uint32_t(ToolNone));
    EXPECT_EQ(d.renderMode, uint32_t(RenderModeSolid));
    EXPECT_EQ(d.camera.viewKind, 4u);
    EXPECT_EQ(d.camera.eye.y, before.eye.y);
}

// The section tool and the path tool end as the point-of-view tool does:
// Esc puts back the render mode, double resolution and camera.
TEST_F(DispatcherTest, EveryToolThatSavesTheViewPutsItBackWhenItEnds) {
    for (int32_t tool : {CmdMekticTool, CmdAddAnimation}) {
        d.renderMode = RenderModeSolid;
        // Double resolution shows in the document as antiAliasing, which the tool must turn off at
        // its start and back on at its end.
        d.SetDoubleResolution(1);
        d.camera.viewKind = 4;
        ViewCamera before = d.camera;
        Run(tool);
        EXPECT_EQ(d.renderMode, uint32_t(RenderModeWireframe)) << tool;
        EXPECT_EQ(d.antiAliasing, 0) << tool;
        // Cancelled directly, so nothing is posted and the state can be checked at once.
        Run(CmdCancelTool);
        EXPECT_EQ(Viewer().ActiveTool, uint32_t(ToolNone)) << tool;
        EXPECT_EQ(d.renderMode, uint32_t(RenderModeSolid)) << tool;
        EXPECT_EQ(d.antiAliasing, 1) << tool;
        EXPECT_EQ(d.camera.viewKind, 4u) << tool;
        EXPECT_EQ(d.camera.eye.x, before.eye.x) << tool;
        // Put back so that the document leaves each round with double resolution off.
        d.SetDoubleResolution(0);
    }
}

TEST_F(DispatcherTest, AutomaticMotionsStopThemselvesAndRefuseEachOther) {
    Run(CmdAutoOrbit);
    EXPECT_EQ(Query(CmdAutoOrbit), 1);
    EXPECT_EQ(Query(CmdAutoRotation), 0);
    // The shell writes a timer down as its id and its milliseconds: here timer 1113, every 1 ms.
    EXPECT_EQ(shell.calls.back(), "timer 1113 1");
    // The orbit still runs, so the rotation is refused with a beep and the orbit stays the active
    // tool.
    Run(CmdAutoRotation);
    EXPECT_EQ(shell.beeps, 1);
    // A second run of the same motion ends it by way of the queue, which is why the posted
    // commands must run before the check.
    Run(CmdAutoOrbit);
    RunPostedCommands(shell);
    EXPECT_EQ(Viewer().ActiveTool, uint32_t(ToolNone));
}

TEST_F(DispatcherTest, TheSlideshowWrapsBothWaysAndStartsFromAnyIndex) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(d.AddSlide());
    d.slideshowManual = 1;
    // With three slides the valid indexes are 0 to 2. Next from 2 wraps to 0 and previous from 0
    // wraps to 2; the indexes 9 and -7 lie outside the list, and both lead to slide 0.
    const struct {
        int32_t from;
        int32_t id;
        int32_t to;
    } cases[] = {{-1, CmdSlideshowNext, 0}, {2, CmdSlideshowNext, 0}, {0, CmdSlideshowPrevious, 2},
                 {1, CmdSlideshowNext, 2},  {9, CmdSlideshowNext, 0}, {-7, CmdSlideshowPrevious, 0}};
    for (const auto& c : cases) {
        d.currentSlide = c.from;
        Run(c.id);
        EXPECT_EQ(d.currentSlide, c.to) << c.from << " " << c.id;
    }
    // Without manual stepping the slide shown also starts a timer for the next one: a delay of 3
    // becomes 3000 ms on timer 4.
    d.slideshowManual = 0;
    d.slideDelay = 3;
    Run(CmdSlideshowNext);
    EXPECT_EQ(shell.calls.back(), "timer 4 3000");
}

TEST_F(DispatcherTest, SelectionsOutsideTheListsAreRefused) {
    ASSERT_TRUE(d.AddSlide());
    ASSERT_TRUE(d.AddSlide());
    std::string first = d.slides[0].name;
    // Two slides make 0 and 1 valid, so 2 is the first index past the end. The document has no
    // animations, and the shell reports no selected annotation, so those commands have nothing to
    // act on either.
    for (int32_t selected : {-1, 2, 1000}) {
        shell.selectedSlide = selected;
        shell.selectedAnimation = selected;
        for (int32_t id : {CmdDeleteSlide, CmdSlideUp, CmdSlideDown, CmdRenameSlide, CmdDeleteAnimation, CmdAnimationUp,
                           CmdAnimationDown, CmdRenameAnimation, CmdDeleteAnnotation}) {
            Run(id);
        }
    }
    // An index let through by CmdDeleteSlide would show here as a missing slide.
    EXPECT_EQ(d.slideCount, 2);
    // Inside the list they work: the second slide moves up.
    d.slides[1].name[0] = 'Z';
    shell.selectedSlide = 1;
    Run(CmdSlideUp);
    EXPECT_EQ(d.slides[0].name[0], 'Z');
    // The selection follows the slide that moved, from index 1 to index 0.
    EXPECT_EQ(shell.calls.back(), "slides 0");
    shell.selectedSlide = 0;
    Run(CmdDeleteSlide);
    EXPECT_EQ(d.slideCount, 1);
}

TEST_F(DispatcherTest, PreviousAndNextViewWalkTheHistory) {
    d.camera.viewKind = 4;
    Run(CmdZoomExtents);  // entry 0
    float first = d.camera.focal;
    Run(CmdZoomIn);  // entry 1
    float second = d.camera.focal;
    ASSERT_NE(first, second);
    // Entry 1 is the newest, so there is nothing to go forward to, and the command beeps without
    // moving the camera.
    Run(CmdNextView);  // at the last entry
    EXPECT_EQ(shell.beeps, 1);
    Run(CmdPreviousView);
    EXPECT_FLOAT_EQ(d.camera.focal, first);
    Run(CmdPreviousView);  // below entry 1
    EXPECT_EQ(shell.beeps, 2);
    Run(CmdNextView);
    EXPECT_FLOAT_EQ(d.camera.focal, second);
    // A new view after going back drops the entries after the current one.
    Run(CmdPreviousView);
    // Back at entry 0, the zoom becomes the new entry 1 in place of the old one. The count
    // therefore stays 2 and the index ends at 1; keeping the old entry would give a count of 3.
    Run(CmdZoomOut);
    EXPECT_EQ(d.layers->viewHistoryCount, 2);
    EXPECT_EQ(d.layers->viewHistoryIndex, 1);
}

TEST_F(DispatcherTest, PanelLayersUnitsAndFileCommands) {
    Run(CmdPanelLayers);
    EXPECT_EQ(Viewer().PanelPage, 1);
    // Closing the panel sets the page to -1, but the page that was open is remembered, so the next
    // toggle opens page 1 again.
    Run(CmdTogglePanel);
    EXPECT_EQ(Viewer().PanelPage, -1);
    EXPECT_EQ(Query(CmdTogglePanel), 0);
    Run(CmdTogglePanel);
    EXPECT_EQ(Viewer().PanelPage, 1);  // the page shown before
    Run(CmdShowVisibleLayers);
    EXPECT_EQ(d.layerMode, uint32_t(CmdShowVisibleLayers));
    EXPECT_EQ(shell.calls.back(), "toolbar 32");
    Run(CmdUnitMiles);
    EXPECT_EQ(d.layers->modelUnit, 3u);
    // While the shell forbids saving, the query answers 0 and the command beeps without reaching
    // SaveAs.
    shell.savingAllowed = false;
    EXPECT_EQ(Query(CmdSaveAs), 0);
    Run(CmdSaveAs);
    EXPECT_EQ(shell.beeps, 1);
    shell.savingAllowed = true;
    Run(CmdSaveAs);
    EXPECT_EQ(shell.calls.back(), "save as");
    // Compared with the count taken here, since the commands above have already repainted the
    // buttons.
    int repaints = shell.repaints;
    Run(CmdUnused1186);  // no handler: only the buttons
    EXPECT_EQ(shell.repaints, repaints + 1);
}

// The link commands reach the host link with their record, under the
// tools the table allows them; the others are refused with a beep.
TEST_F(DispatcherTest, LinkCommandsReachTheHostLinkUnderTheirTools) {
    // The number 7 passed to each command must come out unchanged at the end of the recorded call.
    // CmdSetDrawing's row without a scene must still reach the link, while the camera command
    // without one must not.
    const struct {
        int32_t id;
        uint32_t tool;
        bool scene;
        const char* call;  // null: refused
    } cases[] = {
        {LinkCmdSetView, ToolNone, true, "link 1300 7"},       {LinkCmdSetView, ToolDistance, true, "link 1300 7"},
        {LinkCmdSetView, ToolAnnotation, true, "link 1300 7"}, {LinkCmdReload, ToolNone, true, "link 1301 7"},
        {LinkCmdReload, ToolWalkthrough, true, "link 1301 7"}, {LinkCmdReload, ToolDistance, true, nullptr},
        {LinkCmdReadView, ToolNone, true, "link 1302 7"},      {LinkCmdReadView, ToolMektic, true, nullptr},
        {LinkCmdSetDrawing, ToolNone, false, "link 1303 7"},   {LinkCmdSetDrawing, ToolLorvane, true, nullptr},
        {LinkCmdSetCamera, ToolNone, true, "link 1306 7"},     {LinkCmdSetCamera, ToolNone, false, nullptr},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the comparison below also proves that nothing but the one link
        // call was recorded.
        shell.calls.clear();
        int beeps = shell.beeps;
        Viewer().CurrentDocument = c.scene ? &d : nullptr;
        Viewer().ActiveTool = c.tool;
        Run(c.id, 7);
        if (c.call) {
            EXPECT_EQ(shell.calls, std::vector<std::string>{c.call}) << c.id << " under tool " << c.tool;
        } else {
            EXPECT_TRUE(shell.calls.empty()) << c.id << " under tool " << c.tool;
            // A refusal by the tool beeps, while one for want of a scene is silent.
            EXPECT_EQ(shell.beeps, beeps + (c.scene ? 1 : 0)) << c.id;
        }
    }
    // The host's redraw renders at once, with or without a scene.
    Viewer().CurrentDocument = nullptr;
    shell.redraws.clear();
    Run(LinkCmdRedraw);
    ASSERT_EQ(shell.redraws.size(), 1u);
    EXPECT_TRUE(shell.redraws[0].rerender && shell.redraws[0].now && !shell.redraws[0].flushFirst);
}

// Every command of the table, under every tool, in both modes: execute
// refuses exactly what the table refuses, and nothing reads or writes
// outside the document, whatever ran before.
TEST_F(DispatcherTest, EveryCommandRunsOrIsRefusedAsTheTableSays) {
    // One selected slide gives the slide commands something to work on. The document is not
    // rebuilt between commands, so each meets whatever the ones before it left.
    ASSERT_TRUE(d.AddSlide());
    d.slideshowManual = 1;
    shell.selectedSlide = 0;
    for (uint32_t tool = 0; tool <= ToolAnnotation; ++tool) {
        for (const CommandRow& row : CommandRows()) {
            int32_t id = int32_t(row.id);
            // Set again for every row, because the command before may have started or ended a
            // tool.
            Viewer().ActiveTool = tool;
            // Asked before the command runs, since running it can change the tool or the scene and
            // with them the answer.
            bool available = IsCommandAvailable(id, false);
            int32_t query = Query(id);
            EXPECT_GE(query, -1) << id;
            EXPECT_EQ(Run(id) != -1, available) << id << " under tool " << tool;
            // Emptied after each command, so that what it posted runs now and not in the middle of
            // a later check.
            RunPostedCommands(shell);
        }
    }
}

// Every on/off command answers its state, and running it twice turns it
// over and back.
TEST_F(DispatcherTest, EachSwitchTurnsItsOwnStateOverAndBack) {
    const int32_t switches[] = {CmdShadows,
                                CmdOutlines,
                                CmdBackFaceCulling,
                                CmdAutoOrientatedFaces,
                                CmdAntiAliasing,
                                CmdGlossiness,
                                CmdLightVisible,
                                CmdStepByStepRendering,
                                CmdHouse,
                                CmdPattern,
                                CmdTooltips,
                                CmdWireframeToggle,
                                CmdAutoRefresh,
                                CmdLayersOffInWireframe,
                                CmdInverseFaces,
                                CmdMekticOn,
                                CmdTogglePanel,
                                CmdLorvaneTool,
                                CmdDistance,
                                CmdMekticTool,
                                CmdInteractiveMektic,
                                CmdWalkthrough,
                                CmdAutoRotation,
                                CmdAutoOrbit};
    for (int32_t id : switches) {
        int32_t before = Query(id);
        // Guards the later check of 1 - before, which means something only for a state of 0 or 1.
        ASSERT_TRUE(before == 0 || before == 1) << id;
        Run(id);
        // Tools and automatic motions end through a posted command, so without this their state
        // would still read as on after the second run.
        RunPostedCommands(shell);
        EXPECT_EQ(Query(id), 1 - before) << id;
        Run(id);
        RunPostedCommands(shell);
        EXPECT_EQ(Query(id), before) << id;
    }
}

// The commands of a group answer which of them is on; the others have no
// state.
TEST_F(DispatcherTest, ChoicesAnswerWhichOfThemIsOn) {
    // Each row runs one command and then names those that must read 1 and 0. A palette button
    // reads as on when the choice made is one of its own: the dolly lights the navigation palette
    // and the zoom window the zoom palette.
    const struct {
        int32_t run;
        std::vector<int32_t> on, off;
    } cases[] = {
        {CmdRenderOpenGL, {CmdRenderOpenGL, CmdRenderPalette}, {CmdRenderSolid, CmdRenderWireframe}},
        {CmdRenderWireframe, {CmdRenderWireframe}, {CmdRenderSolid, CmdRenderPalette}},
        {CmdDolly, {CmdDolly, CmdNavigationPalette}, {CmdOrbit, CmdRotate, CmdPan, CmdZoomPalette}},
        {CmdZoomWindow, {CmdZoomWindow, CmdZoomPalette}, {CmdZoom, CmdPan, CmdNavigationPalette}},
        {CmdPan, {CmdPan}, {CmdZoom, CmdZoomWindow, CmdZoomPalette}},
        {CmdBaseCheckered, {CmdBaseCheckered}, {CmdBasePlain}},
        {CmdShowVisibleLayers, {CmdShowVisibleLayers}, {CmdShowAllLayers}},
        {CmdAnnotateArrow, {CmdAnnotateArrow}, {CmdAnnotateText, CmdAnnotateEllipse}},
    };
    for (const auto& c : cases) {
        // A tool left by an earlier row could refuse this row's command, so each starts with none
        // active.
        Viewer().ActiveTool = ToolNone;
        Run(c.run);
        for (int32_t id : c.on) EXPECT_EQ(Query(id), 1) << c.run << " then " << id;
        for (int32_t id : c.off) EXPECT_EQ(Query(id), 0) << c.run << " then " << id;
    }
    // These act once and hold no state, so a query answers -1 rather than 0, which would mean off.
    for (int32_t id : {CmdZoomExtents, CmdClose, CmdPrint, CmdUnused1186, LinkCmdSetCamera})
        EXPECT_EQ(Query(id), -1) << id;
    EXPECT_EQ(Query(CmdOutlineRealistic), CmdOutlineRealistic);  // the styles answer their own id
}

}  // namespace
