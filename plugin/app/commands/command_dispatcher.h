// The command dispatcher: every viewer command runs through
// DispatchCommand on the viewer thread, from menus, tool buttons, panel
// nodes, keys, the viewer's own posted commands and the host's link
// messages. In query mode the same function tells whether a command is
// active (1), not active (0) or has no active state (-1). It works on the
// current scene document and the viewer's state; what needs a window goes
// through the viewer's shell.
#pragma once

#include <cstdint>

#include "viewer_shell.h"

// Ids of the commands the dispatcher handles, and the names they carry.
enum DispatcherCommand : int32_t {
    CmdAutoPerspective = 1001,
    CmdZoomExtents = 1002,
    CmdLorvaneTool = 1003,
    CmdViewPerspective = 1004,
    CmdViewTop = 1005,
    CmdViewBottom = 1006,
    CmdViewFront = 1007,
    CmdViewBack = 1008,
    CmdViewLeft = 1009,
    CmdViewRight = 1010,
    CmdRenderWireframe = 1011,
    CmdRenderSolid = 1012,
    CmdShadows = 1013,
    CmdOutlines = 1014,
    CmdBackFaceCulling = 1015,
    CmdAutoOrientatedFaces = 1016,
    CmdAntiAliasing = 1017,
    CmdGlossiness = 1019,
    CmdStepByStepRendering = 1022,
    CmdLightVisible = 1023,
    CmdZoomIn = 1030,
    CmdZoomOut = 1031,
    CmdCancelTool = 1032,
    CmdToggleDiagnostics = 1033,
    CmdPan = 1037,
    CmdZoom = 1038,
    CmdZoomWindow = 1039,
    CmdClose = 1040,
    CmdMaximise = 1041,
    CmdIconize = 1042,
    CmdAbout = 1046,
    CmdAxonometry = 1047,
    CmdTogglePanel = 1048,
    CmdShowAllLayers = 1049,
    CmdShowVisibleLayers = 1050,
    CmdHelp = 1054,
    CmdHouse = 1055,
    CmdPattern = 1056,
    CmdTooltips = 1059,
    CmdAddSlide = 1065,
    CmdRenameSlide = 1066,
    CmdDeleteSlide = 1067,
    CmdWireframeToggle = 1071,
    CmdCopy = 1072,
    CmdAutoRotation = 1073,
    CmdSunlightSystem = 1074,
    CmdNextView = 1076,
    CmdPreviousView = 1077,
    CmdVisualizationTools = 1081,
    CmdCadTools = 1082,
    CmdRestoreWindow = 1086,
    CmdPackage = 1088,
    CmdNavigationPalette = 1090,
    CmdRenderPalette = 1092,
    CmdPanelPreferences = 1093,
    CmdPanelLayers = 1094,
    CmdPanelPresentation = 1095,
    CmdMenuPosition = 1096,
    CmdPrint = 1097,
    CmdToggleLayerWireframe = 1099,
    CmdLayersOffInWireframe = 1100,
    CmdInverseFaces = 1101,
    CmdRefresh = 1102,
    CmdAutoRefresh = 1103,
    CmdSaveAs = 1104,
    CmdBoundingBox = 1105,
    CmdDistance = 1106,
    CmdMekticOn = 1107,
    CmdRenderOpenGL = 1108,
    CmdShowMenuBar = 1109,
    CmdZoomPalette = 1110,
    CmdAutoMotionPalette = 1111,
    CmdMekticPalette = 1112,
    CmdAutoOrbit = 1113,
    CmdMekticTool = 1114,
    CmdInteractiveMektic = 1115,
    CmdContextPalette = 1116,
    CmdWalkthrough = 1117,
    CmdBasePlain = 1118,
    CmdBaseCheckered = 1119,
    CmdSlideshowNext = 1122,
    CmdSlideshowPrevious = 1123,
    CmdLaunchSlideshow = 1124,
    CmdUnitInches = 1128,
    CmdUnitParsecs = 1147,
    CmdPrinter = 1148,
    CmdPageSetup = 1149,
    CmdInformation = 1150,
    CmdShowComment = 1151,
    CmdFullScreen = 1152,
    CmdExitFullScreen = 1153,
    CmdStopSlideshow = 1154,
    CmdSlideUp = 1155,
    CmdSlideDown = 1156,
    CmdAddAnimation = 1157,
    CmdAnimationPoint = 1159,
    CmdPageFoot = 1160,
    CmdRenameAnimation = 1161,
    CmdDeleteAnimation = 1162,
    CmdAnimationUp = 1163,
    CmdAnimationDown = 1164,
    CmdAnnotationTools = 1165,
    CmdAnnotateText = 1166,
    CmdAnnotateArrow = 1167,
    CmdAnnotateEllipse = 1168,
    CmdDeleteAnnotation = 1169,
    CmdAnnotationOptions = 1170,
    CmdSendByMail = 1171,
    LinkCmdSetView = 1300,
    LinkCmdReload = 1301,
    LinkCmdReadView = 1302,
    LinkCmdSetDrawing = 1303,
    LinkCmdRedraw = 1305,
    LinkCmdSetCamera = 1306,
    CmdWebSite = 1401,
};

// View timers of the draw window that commands start and stop.
enum ViewTimer : uint32_t { TimerWalkthrough = 2, TimerSlideshow = 4, TimerPlayback = 5 };

// The dispatcher's part of the viewer's state.
struct DispatcherState {
    int32_t autoMotionCommand = 0;  // 1073 or 1113 while the automatic motion runs
    int32_t rememberedPage = 0;     // the panel page shown again by 1048
    uint32_t lookMode = 0;          // of the animation being recorded
};

DispatcherState& Dispatcher();

// execute: the command's effect, then the tool buttons repainted; -1 when
// refused. queryOnly: the command's active state (1, 0 or -1).
int32_t DispatchCommand(WindowHandle window, int32_t id, intptr_t param, uint32_t notifyCode, bool queryOnly);
// The WM_COMMAND handler of the main and draw windows.
void OnCommand(WindowHandle window, int32_t id, intptr_t param, uint32_t notifyCode);
int32_t IsCommandChecked(int32_t id);
