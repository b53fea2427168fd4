// The ids of the viewer's resources: the resource script and the code that
// loads the resources share them. Plain #defines, which the resource
// compiler's preprocessor reads as well as C++.
#pragma once

// Icon of the viewer's windows.
#define IDI_VIEWER 100

// Cursors of the view.
#define IDC_ORBIT 102
#define IDC_DOLLY 103
#define IDC_PAN 104
#define IDC_ZOOM_WINDOW_LIGHT 106
#define IDC_ZOOM_LIGHT 108
#define IDC_ZOOM 109
#define IDC_ZOOM_WINDOW 110
#define IDC_LORVANE_0_LIGHT 111
#define IDC_LORVANE_1_LIGHT 112
#define IDC_LORVANE_2_LIGHT 113
#define IDC_LORVANE_0 114
#define IDC_LORVANE_1 115
#define IDC_LORVANE_2 116
#define IDC_ROTATE 117
#define IDC_MEKTIC_2 125
#define IDC_MEKTIC 127
#define IDC_PICK 129
#define IDC_DISTANCE 130
#define IDC_WALK_UP 131
#define IDC_WALK_DOWN 132
#define IDC_WALK_RIGHT 133
#define IDC_WALK_LEFT 134
#define IDC_WALK_UP_RIGHT 135
#define IDC_WALK_UP_LEFT 136
#define IDC_WALK_DOWN_RIGHT 137
#define IDC_WALK_DOWN_LEFT 138
#define IDC_INTERACTIVE_CUT 162
#define IDC_PICK_LIGHT 179
#define IDC_ANIMATION_PATH 189
#define IDC_ANIMATION_TARGET 190
#define IDC_ANNOTATION_BODY 192
#define IDC_ANNOTATE_ARROW 193
#define IDC_ANNOTATE_TEXT 194
#define IDC_ANNOTATE_ELLIPSE 195
#define IDC_WALKTHROUGH 196

// Bitmaps: the toolbar strip and the about window's picture.
#define IDB_TOOLBAR 123
#define IDB_ABOUT 163

// The orientation widget's scene, a scene file in a resource of its own type.
#define RT_HOUSE_SCENE 120
#define IDR_HOUSE_SCENE 119

// Menus: the menu bar, and the pop-ups of the slides, the slideshow, the
// animations, the annotations and the orientation widget.
#define IDM_MENU_BAR 222
#define IDM_SLIDES 121
#define IDM_SLIDESHOW 182
#define IDM_ANIMATIONS 188
#define IDM_ANNOTATIONS 191
#define IDM_HOUSE 211

// Dialogs and their controls.
#define IDD_PASSWORD 142
// The Save-as dialog's own part: its controls and its placeholder for the
// standard dialog.
#define IDD_SAVE_OPTIONS 231
#define IDC_SAVE_OPEN_PASSWORD 1500
#define IDC_SAVE_WRITE_PASSWORD 1501
#define IDC_SAVE_PRECISION 1502
#define IDC_SAVE_PASSWORD_LABEL 1503
#define IDC_SAVE_OPEN_LABEL 1504
#define IDC_SAVE_WRITE_LABEL 1505
#define IDC_SAVE_PRECISION_LABEL 1506
#define IDC_SAVE_STANDARD 0x045F
#define IDC_OPEN_PASSWORD 143
#define IDC_WRITE_PASSWORD 144
#define IDD_PACKAGE 145
#define IDC_PACKAGE_BASIC 146
#define IDC_PACKAGE_EXTENDED 147
#define IDD_PAGE_SETUP 170
#define IDC_ZOOM_OUT 171
#define IDC_ZOOM_IN 172
#define IDC_SCALE 173
#define IDC_ZOOM_LABEL 174
#define IDC_SCALE_LABEL 175
#define IDC_PRINTER 176
#define IDC_PRINT 177
#define IDC_RESET 178
#define IDD_INFORMATION 180
#define IDC_INFORMATION_TEXT 181
#define IDD_PAGE_FOOT 183
#define IDC_PAGE_FOOT_TEXT 184
#define IDD_ANNOTATION_OPTIONS 197
#define IDC_AUTHOR 198
#define IDC_SWATCH_FIRST 199
#define IDC_COLOUR_FIRST 205
#define IDD_SEND 212
#define IDC_SEND_SCENE 213
#define IDC_SEND_BASIC 214
#define IDC_SEND_EXTENDED 215
