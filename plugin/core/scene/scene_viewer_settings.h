// SceneViewerSettings: the viewer-wide values that a scene file carries
// besides the document: the background colour scheme with its custom
// colours, the author text of the file header, and the seven viewer
// preferences that every options chunk stores.
//
// Reading a scene fills a copy of them, taken from the viewer's present
// values, and hands it to the viewer only when the whole scene was read,
// so that a damaged file changes nothing of the viewer either.
#pragma once

#include <cstdint>

#include "viewer_state.h"

struct SceneViewerSettings {
    uint32_t colourScheme;
    uint32_t customColours[3];  // 0x00BBGGRR
    char author[SceneAuthorSize];
    uint8_t showHouse;
    uint8_t showPattern;
    uint8_t wireframeToggle;
    uint8_t stepByStepRendering;
    uint8_t tooltipsOn;
    uint8_t autoRefresh;
    uint8_t rotateObjectMode;

    // The viewer's present values.
    static SceneViewerSettings Current();
    // Makes these the viewer's values.
    void Apply() const;
};

// The author text of the scene last read, which the control panel shows;
// empty before any scene was read.
const char* SceneAuthor();
