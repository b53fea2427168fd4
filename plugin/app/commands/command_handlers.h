// The handlers and active-state queries that the command table's rows name,
// grouped as their files are: views and navigation, tools, display options
// and preferences, the control panel, presentation (slides, slideshow,
// animations, annotations), the windows and toolbars, and files, output
// and the host's link.
#pragma once

#include "command_table.h"

// view_commands.cpp
void RunAutoPerspective(const CommandContext& c);
// By the time a handler runs, the dispatcher has checked the scene and the active tool. A handler
// returns nothing, so one that finds nothing to do just returns: the tool buttons are repainted
// and the dispatch still answers 0.
void RunZoomExtents(const CommandContext& c);
void RunViewPerspective(const CommandContext& c);
void RunStandardView(const CommandContext& c);
void RunStep(const CommandContext& c);
void RunZoomStep(const CommandContext& c);
void RunAxonometry(const CommandContext& c);
void RunNextView(const CommandContext& c);
void RunPreviousView(const CommandContext& c);
void RunOrbitFamily(const CommandContext& c);
void RunNavigationMode(const CommandContext& c);
// Queries are called without the active-tool check, so they also answer while the command itself
// would be refused. IsCommandChecked passes the draw window and a param of 0, so an answer has to
// rest on the id, the document and the viewer's state.
int32_t IsOrbitSubMode(const CommandContext& c);
int32_t IsPanMode(const CommandContext& c);
int32_t IsZoomMode(const CommandContext& c);
int32_t IsZoomWindowMode(const CommandContext& c);

// tool_commands.cpp
void RunLorvaneTool(const CommandContext& c);
void RunCancelTool(const CommandContext& c);
void RunAutoMotion(const CommandContext& c);
void RunDistance(const CommandContext& c);
void RunSectionCut(const CommandContext& c);
void RunMekticTool(const CommandContext& c);
void RunInteractiveMektic(const CommandContext& c);
void RunWalkthrough(const CommandContext& c);
int32_t IsLorvaneActive(const CommandContext& c);
int32_t IsAutoMotionActive(const CommandContext& c);
int32_t IsDistanceActive(const CommandContext& c);
int32_t IsSectionCutOn(const CommandContext& c);
int32_t IsMekticActive(const CommandContext& c);
int32_t IsInteractiveMekticActive(const CommandContext& c);
int32_t IsWalkthroughActive(const CommandContext& c);

// display_commands.cpp
void RunRenderMode(const CommandContext& c);
// With OpenGL on, the solid mode's command is sent first, so one dispatch runs inside another
// before the flag flips.
void RunShadows(const CommandContext& c);
void RunOutlines(const CommandContext& c);
void RunBackFaceCulling(const CommandContext& c);
void RunAutoOrientatedFaces(const CommandContext& c);
void RunGlossiness(const CommandContext& c);
// Draws a new picture even with auto-refresh off, unlike the plain option toggles such as
// RunOutlines.
void RunAntiAliasing(const CommandContext& c);
// Changes the orientation widget's scene as well as the document's flag, and works without a
// widget.
void RunLightVisible(const CommandContext& c);
void RunToggleDiagnostics(const CommandContext& c);
// The command id itself is stored as the style, in the document and in its layers, so renumbering
// these commands changes what the stored values mean.
void RunOutlineStyle(const CommandContext& c);
void RunBackground(const CommandContext& c);
void RunToggleLayerWireframe(const CommandContext& c);
void RunLayersOffInWireframe(const CommandContext& c);
void RunInverseFaces(const CommandContext& c);
void RunRefresh(const CommandContext& c);
// A single picture and no toggle: the flag is set just around the handler's own redraw, which
// leaves no lasting state for a query to report.
void RunBoundingBox(const CommandContext& c);
void RunBase(const CommandContext& c);
// Derives the unit from the distance between c.id and CmdUnitInches, so the unit commands have to
// keep consecutive ids in the order of the unit values.
void RunModelUnit(const CommandContext& c);
// This handler and the five after it take nothing from the context: they flip preferences of the
// viewer and leave the document and its modified flag alone.
void RunStepByStepRendering(const CommandContext& c);
void RunHouse(const CommandContext& c);
void RunPattern(const CommandContext& c);
void RunWireframeToggle(const CommandContext& c);
void RunAutoRefresh(const CommandContext& c);
void RunTooltips(const CommandContext& c);
// One query can serve the row of each render mode: it compares the document's mode with c.id, so
// at most one of those rows answers 1.
int32_t IsRenderMode(const CommandContext& c);
int32_t AreShadowsOn(const CommandContext& c);
int32_t AreOutlinesOn(const CommandContext& c);
int32_t IsBackFaceCullingOn(const CommandContext& c);
int32_t AreFacesAutoOrientated(const CommandContext& c);
int32_t IsAntiAliasingOn(const CommandContext& c);
int32_t IsGlossinessOn(const CommandContext& c);
int32_t IsLightVisible(const CommandContext& c);
// Returns c.id where the other display queries return 0 or 1. The dispatcher passes the value on
// unchanged, so a caller must not compare it with 1.
int32_t OutlineStyleState(const CommandContext& c);
int32_t AreLayersOffInWireframe(const CommandContext& c);
int32_t AreFacesInverted(const CommandContext& c);
int32_t IsBase(const CommandContext& c);
int32_t IsStepByStepRendering(const CommandContext& c);
int32_t IsHouseShown(const CommandContext& c);
int32_t IsPatternShown(const CommandContext& c);
int32_t IsWireframeToggleOn(const CommandContext& c);
int32_t IsAutoRefreshOn(const CommandContext& c);
int32_t AreTooltipsOn(const CommandContext& c);

// panel_commands.cpp
void RunTogglePanel(const CommandContext& c);
void RunLayerMode(const CommandContext& c);
void RunSunlightSystem(const CommandContext& c);
void RunPanelPage(const CommandContext& c);
int32_t IsPanelOpen(const CommandContext& c);
int32_t IsLayerMode(const CommandContext& c);
int32_t IsSunlightShown(const CommandContext& c);

// presentation_commands.cpp
void RunAddSlide(const CommandContext& c);
void RunRenameSlide(const CommandContext& c);
void RunRenameAnimation(const CommandContext& c);
void RunDeleteSlide(const CommandContext& c);
void RunDeleteAnimation(const CommandContext& c);
void RunSlideUp(const CommandContext& c);
void RunSlideDown(const CommandContext& c);
void RunAnimationUp(const CommandContext& c);
void RunAnimationDown(const CommandContext& c);
void RunDeleteAnnotation(const CommandContext& c);
void RunAnnotationOptions(const CommandContext& c);
void RunPageFoot(const CommandContext& c);
void RunLaunchSlideshow(const CommandContext& c);
void RunSlideshowNext(const CommandContext& c);
void RunSlideshowPrevious(const CommandContext& c);
void RunStopSlideshow(const CommandContext& c);
void RunAddAnimation(const CommandContext& c);
void RunAnimationPoint(const CommandContext& c);
void RunAnnotate(const CommandContext& c);
// A query's 0 means "not active". The dispatcher itself answers -1 when a row has no query or the
// command is refused for want of a scene.
int32_t HasSlides(const CommandContext& c);
int32_t IsAnimationPathActive(const CommandContext& c);
int32_t IsAnnotating(const CommandContext& c);

// window_commands.cpp
void RunClose(const CommandContext& c);
void RunMaximise(const CommandContext& c);
void RunIconize(const CommandContext& c);
void RunRestoreWindow(const CommandContext& c);
void RunShowMenuBar(const CommandContext& c);
void RunAbout(const CommandContext& c);
void RunHelp(const CommandContext& c);
void RunWebSite(const CommandContext& c);
void RunMenuPosition(const CommandContext& c);
void RunFullScreen(const CommandContext& c);
void RunExitFullScreen(const CommandContext& c);
void RunToolbarGroup(const CommandContext& c);
void RunPalette(const CommandContext& c);
void RunContextPalette(const CommandContext& c);
int32_t IsToolbarGroupShown(const CommandContext& c);
int32_t IsNavigationPaletteActive(const CommandContext& c);
int32_t IsRenderPaletteActive(const CommandContext& c);
int32_t IsZoomPaletteActive(const CommandContext& c);
int32_t IsAutoMotionPaletteActive(const CommandContext& c);

// output_commands.cpp
void RunSaving(const CommandContext& c);
void RunCopy(const CommandContext& c);
void RunPrint(const CommandContext& c);
void RunPrinter(const CommandContext& c);
void RunPageSetup(const CommandContext& c);
void RunInformation(const CommandContext& c);
void RunShowComment(const CommandContext& c);
// The dispatcher hands c.param on without looking at it. A posted command runs later than the call
// that posted it, so whatever a pointer in param refers to must still exist by then.
void RunLinkCommand(const CommandContext& c);
void RunHostRedraw(const CommandContext& c);
int32_t IsSavingAllowed(const CommandContext& c);
