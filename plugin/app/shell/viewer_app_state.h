// The viewer application's own settings and flags beside the viewer core's
// state: the toolbar state bits, the author and colour of new annotations,
// and whether the current scene may be saved and sent.
#pragma once

#include <cstdint>

constexpr int AnnotationAuthorSize = 50;
constexpr int CurrentPathSize = 260;

struct ViewerAppState {
    uint32_t toolbarState = 3;
    char annotationAuthor[AnnotationAuthorSize] = {};
    uint32_t annotationColour = 0x0000FF;    // 0x00BBGGRR: red
    uint8_t sceneSavable = 0;                // a scene that the save, package and mail commands may write
    uint8_t readOnly = 0;                    // a scene read from a package
    char currentPath[CurrentPathSize] = {};  // the scene file shown, for the title band
};

ViewerAppState& ViewerApp();

// The stored settings of start-up: "Toolbar State", "Author" and
// "Annotation Color"; absent values leave the defaults.
void ReadStoredSettings();
