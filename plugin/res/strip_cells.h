// The cells of the toolbar strip (bitmap 123, 1750 x 81, 8 bits per pixel):
// where each picture lies, its size and what it shows. The strip's painter
// (make_pictures.py) reads this table to draw the strip, and the resource
// tests check every cell of it on the strip that was built, so the table is
// the one place that says where the viewer finds its pictures.
//
// One row per line, in the form {x, y, width, height, kind, "label"}: the
// painter reads the rows with a pattern, so keep them on one line each.
#pragma once

#include <cstdint>

namespace strip {

constexpr int Width = 1750, Height = 81;

// Command buttons: 28 x 28, the normal picture at y 2, the checked (or hot)
// picture at y 31 at the same x.
constexpr int ButtonSize = 28, ButtonY = 2, ButtonCheckedY = 31;

// What a cell holds, which decides how it is painted and what lies under
// it: opaque cells are copied as they are onto the viewer's band colour,
// keyed cells are copied skipping the key colour, pure blue.
enum CellKind : uint8_t {
    CellButton,         // command button, normal picture, opaque
    CellButtonChecked,  // command button, checked picture, opaque
    CellTab,            // control-panel tab, drawn on the key colour
    CellTabChecked,     // control-panel tab while pressed, on the key colour
    CellTitle,          // title-bar button, 13 x 11, opaque
    CellPadlock,        // menu-bar padlock, 6 x 9, opaque
    CellCheckBox,       // panel check box, 13 x 13, opaque
    CellRadio,          // panel radio, 12 x 12, on the key colour
    CellSpin,           // spin arrows, 11 x 17, on the key colour
    CellDropDown,       // drop-down mark, 9 x 5, on the key colour
    CellWalkMarker,     // walkthrough anchor, 18 x 18, on the key colour
    CellNode,           // control-panel node picture, 17 x 17, on the key colour
    CellShadow,         // a piece of the main window's drop shadow, opaque
};

struct Cell {
    int x, y, width, height;
    CellKind kind;
    const char* label;  // the glyph's text or the name of its drawing
};

// The key colour of the keyed cells and of every pixel outside the cells.
constexpr uint8_t KeyRed = 0, KeyGreen = 0, KeyBlue = 255;

// clang-format off
inline constexpr Cell Cells[] = {
    // Title-bar buttons: iconize, restore, maximise, close.
    {21, 2, 13, 11, CellTitle, "iconize"},
    {35, 2, 13, 11, CellTitle, "restore"},
    {49, 2, 13, 11, CellTitle, "maximise"},
    {63, 2, 13, 11, CellTitle, "close"},
    // Menu-bar padlock: open normal, hot, grey; closed normal, hot, grey.
    {37, 14, 6, 9, CellPadlock, "open"},
    {43, 14, 6, 9, CellPadlock, "open-hot"},
    {49, 14, 6, 9, CellPadlock, "open-grey"},
    {55, 14, 6, 9, CellPadlock, "closed"},
    {61, 14, 6, 9, CellPadlock, "closed-hot"},
    {67, 14, 6, 9, CellPadlock, "closed-grey"},
    // Main window drop shadow: top-right corner, right edge column,
    // bottom-right corner (its first column is the bottom edge row),
    // bottom-left corner.
    {11, 1, 8, 8, CellShadow, "top-right"},
    {11, 9, 8, 1, CellShadow, "right"},
    {10, 10, 8, 8, CellShadow, "bottom-right"},
    {10, 10, 1, 8, CellShadow, "bottom"},
    {2, 10, 8, 8, CellShadow, "bottom-left"},
    // Control-panel check boxes, radios, spin arrows and drop-down mark.
    {1, 20, 13, 13, CellCheckBox, "checked"},
    {15, 20, 13, 13, CellCheckBox, "unchecked"},
    {1, 34, 12, 12, CellRadio, "on"},
    {15, 34, 12, 12, CellRadio, "off"},
    {56, 31, 11, 17, CellSpin, "spin"},
    {68, 31, 9, 5, CellDropDown, "drop"},
    // The walkthrough's anchor marker.
    {35, 31, 18, 18, CellWalkMarker, "walk"},
    // Control-panel node pictures.
    {2, 62, 17, 17, CellNode, "P"},      // Preferences
    {20, 62, 17, 17, CellNode, "V"},     // Visualization
    {38, 62, 17, 17, CellNode, "L"},     // Lighting
    {56, 62, 17, 17, CellNode, "D"},     // Document
    {74, 62, 17, 17, CellNode, "S"},     // Slide header
    {92, 62, 17, 17, CellNode, "BG"},    // Background color
    {128, 62, 17, 17, CellNode, "LP"},   // Lighting properties
    {146, 62, 17, 17, CellNode, "SUN"},  // Sunlight system
    {164, 62, 17, 17, CellNode, "S1"},   // slide restoring the point of view
    {182, 62, 17, 17, CellNode, "S2"},   // slide restoring the layers
    {200, 62, 17, 17, CellNode, "S3"},   // slide restoring the settings
    {218, 62, 17, 17, CellNode, "S+"},   // slide restoring several
    {236, 62, 17, 17, CellNode, "A"},    // Animation header
    {254, 62, 17, 17, CellNode, "AN"},   // animation
    {308, 62, 17, 17, CellNode, "SA"},   // slide with annotations
    // Command buttons, normal and checked.
    {114, 2, 28, 28, CellButton, "PNL"}, {114, 31, 28, 28, CellButtonChecked, "PNL"},      // show/hide the panel
    {143, 2, 28, 28, CellButton, "VIS"}, {143, 31, 28, 28, CellButtonChecked, "VIS"},      // visualization tools
    {172, 2, 28, 28, CellButton, "CAD"}, {172, 31, 28, 28, CellButtonChecked, "CAD"},      // CAD tools
    {230, 2, 28, 28, CellButton, "PAN"}, {230, 31, 28, 28, CellButtonChecked, "PAN"},      // pan
    {259, 2, 28, 28, CellButton, "ZM"}, {259, 31, 28, 28, CellButtonChecked, "ZM"},        // zoom
    {288, 2, 28, 28, CellButton, "ZW"}, {288, 31, 28, 28, CellButtonChecked, "ZW"},        // zoom window
    {317, 2, 28, 28, CellButton, "ZX"}, {317, 31, 28, 28, CellButtonChecked, "ZX"},        // zoom extents
    {346, 2, 28, 28, CellButton, "RND>"}, {346, 31, 28, 28, CellButtonChecked, "RND>"},    // render palette
    {404, 2, 28, 28, CellButton, "WLK"}, {404, 31, 28, 28, CellButtonChecked, "WLK"},      // walkthrough
    {433, 2, 28, 28, CellButton, "LOR"}, {433, 31, 28, 28, CellButtonChecked, "LOR"},      // Lorvane
    {462, 2, 28, 28, CellButton, "DST"}, {462, 31, 28, 28, CellButtonChecked, "DST"},      // distance
    {491, 2, 28, 28, CellButton, "BOX"}, {491, 31, 28, 28, CellButtonChecked, "BOX"},      // bounding box
    {578, 2, 28, 28, CellButton, "ORB"}, {578, 31, 28, 28, CellButtonChecked, "ORB"},      // orbit
    {607, 2, 28, 28, CellButton, "ROT"}, {607, 31, 28, 28, CellButtonChecked, "ROT"},      // rotate
    {636, 2, 28, 28, CellButton, "DLY"}, {636, 31, 28, 28, CellButtonChecked, "DLY"},      // dolly
    {665, 2, 28, 28, CellButton, "SOL"}, {665, 31, 28, 28, CellButtonChecked, "SOL"},      // solid
    {694, 2, 28, 28, CellButton, "WIR"}, {694, 31, 28, 28, CellButtonChecked, "WIR"},      // wireframe
    {723, 2, 28, 28, CellTab, "PRF"}, {723, 31, 28, 28, CellTabChecked, "PRF"},            // preferences tab
    {752, 2, 28, 28, CellTab, "LAY"}, {752, 31, 28, 28, CellTabChecked, "LAY"},            // layers tab
    {781, 2, 28, 28, CellTab, "PRS"}, {781, 31, 28, 28, CellTabChecked, "PRS"},            // presentation tab
    {810, 2, 28, 28, CellButton, "ZM>"}, {810, 31, 28, 28, CellButtonChecked, "ZM>"},      // zoom palette
    {839, 2, 28, 28, CellButton, "GL"}, {839, 31, 28, 28, CellButtonChecked, "GL"},        // OpenGL
    {955, 2, 28, 28, CellButton, "PRV"}, {955, 31, 28, 28, CellButtonChecked, "PRV"},      // previous view
    {984, 2, 28, 28, CellButton, "NXT"}, {984, 31, 28, 28, CellButtonChecked, "NXT"},      // next view
    {1100, 2, 28, 28, CellButton, "AUT>"}, {1100, 31, 28, 28, CellButtonChecked, "AUT>"},  // auto-motion palette
    {1129, 2, 28, 28, CellButton, "ARO"}, {1129, 31, 28, 28, CellButtonChecked, "ARO"},    // auto-rotation
    {1158, 2, 28, 28, CellButton, "AOR"}, {1158, 31, 28, 28, CellButtonChecked, "AOR"},    // auto-orbit
    {1187, 2, 28, 28, CellButton, "MK>"}, {1187, 31, 28, 28, CellButtonChecked, "MK>"},    // Mektic palette
    {1216, 2, 28, 28, CellButton, "MK1"}, {1216, 31, 28, 28, CellButtonChecked, "MK1"},    // Mektic on
    {1245, 2, 28, 28, CellButton, "MK"}, {1245, 31, 28, 28, CellButtonChecked, "MK"},      // Mektic tool
    {1274, 2, 28, 28, CellButton, "MKI"}, {1274, 31, 28, 28, CellButtonChecked, "MKI"},    // interactive Mektic
    {1303, 2, 28, 28, CellButton, "NAV>"}, {1303, 31, 28, 28, CellButtonChecked, "NAV>"},  // navigation palette
    {1332, 2, 28, 28, CellButton, "SUN"}, {1332, 31, 28, 28, CellButtonChecked, "SUN"},    // sunlight system
    {1419, 2, 28, 28, CellButton, "FUL"}, {1419, 31, 28, 28, CellButtonChecked, "FUL"},    // exit full screen
    {1448, 2, 28, 28, CellButton, "STP"}, {1448, 31, 28, 28, CellButtonChecked, "STP"},    // stop slideshow
    {1506, 2, 28, 28, CellButton, "ANN"}, {1506, 31, 28, 28, CellButtonChecked, "ANN"},    // annotation tools
    {1535, 2, 28, 28, CellButton, "TXT"}, {1535, 31, 28, 28, CellButtonChecked, "TXT"},    // text annotation
    {1564, 2, 28, 28, CellButton, "ARW"}, {1564, 31, 28, 28, CellButtonChecked, "ARW"},    // arrow annotation
    {1593, 2, 28, 28, CellButton, "ELL"}, {1593, 31, 28, 28, CellButtonChecked, "ELL"},    // ellipse annotation
    {1651, 2, 28, 28, CellButton, "SET"}, {1651, 31, 28, 28, CellButtonChecked, "SET"},    // set this view in the CAD
    {1680, 2, 28, 28, CellButton, "GET"}, {1680, 31, 28, 28, CellButtonChecked, "GET"},    // read the CAD's view
    {1709, 2, 28, 28, CellButton, "RLD"}, {1709, 31, 28, 28, CellButtonChecked, "RLD"},    // reload the drawing
};
// clang-format on

}  // namespace strip
