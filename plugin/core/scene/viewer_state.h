// ViewerState: the viewer-wide values that the viewer core reads: the
// current and the orientation widget's documents, the tool and navigation
// state of the draw window, the open panel page, the background colour
// scheme and the viewer preferences that scene files carry.
//
// There is one, reached through Viewer(); the viewer application owns and
// changes it, on its own thread.
#pragma once

#include <cstdint>

#include "command_ids.h"

class ViewDocument;

// Tools in progress (ActiveTool).
enum ViewerTool : uint32_t {
    ToolNone = 0,
    ToolLorvane = 1,
    ToolAutoMotion = 2,
    ToolDistance = 3,
    ToolMektic = 4,
    ToolInteractiveMektic = 5,
    ToolWalkthrough = 6,
    ToolSlideshow = 7,
    ToolAnimationPath = 8,
    ToolAnimationPlayback = 9,
    ToolAnnotation = 10,
};

// Background colour schemes (ColourScheme): the ids of their commands.
enum ColourSchemeId : uint32_t {
    SchemeLight = 1083,
    SchemeMedium = 1084,
    SchemeDark = 1085,
    SchemeCustom = 1089,
};

constexpr int SceneAuthorSize = 56;  // the author text of a scene file, terminator included
constexpr int32_t PanelClosed = -1;  // PanelPage without an open page

struct ViewerState {
    ViewDocument* CurrentDocument = nullptr;  // the scene shown, or none
    ViewDocument* HouseDocument = nullptr;    // the orientation widget's scene
    uint32_t ActiveTool = ToolNone;
    uint32_t NavigationMode = 1;  // 1 orbit family, 2 pan, 3 zoom, 4 zoom window
    uint32_t NavigationSubMode = CmdOrbit;
    uint8_t LeftButtonDown = 0;       // between press and release in the view
    int32_t PanelPage = PanelClosed;  // 0 Preferences, 1 Layers, 2 Presentation
    uint32_t ColourScheme = SchemeMedium;
    // Custom background, minor and major pattern colours, 0x00BBGGRR.
    uint32_t CustomColours[3] = {0x828282, 0x878787, 0x8C8C8C};

    // Preferences, with their values after the viewer's start-up.
    uint8_t ShowHouse = 1;
    uint8_t ShowPattern = 0;
    uint8_t WireframeToggle = 1;
    uint8_t StepByStepRendering = 0;
    uint8_t TooltipsOn = 1;
    uint8_t AutoRefresh = 1;
    uint8_t RotateObjectMode = 0;
    uint8_t DiagnosticsLine = 0;

    // The author text of the scene file last read, terminator included.
    char Author[SceneAuthorSize] = {};
};

ViewerState& Viewer();
