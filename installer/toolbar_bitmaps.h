// The plug-in's eight toolbar bitmaps, which the installer puts into each
// AutoCAD directory (and takes out again), in the order AutoCAD's menu lists
// them.
#pragma once

inline constexpr const char* kToolbarBitmaps[] = {
    "vaderi_setview_small.bmp",  "vaderi_setview_big.bmp",  "vaderi_show_small.bmp", "vaderi_show_big.bmp",
    "vaderi_readview_small.bmp", "vaderi_readview_big.bmp", "vaderi_showload.bmp",   "vaderi_showload_xl.bmp",
};
