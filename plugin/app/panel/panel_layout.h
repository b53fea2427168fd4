// The layout of the open page of the control panel: every line, box,
// picture, check box, swatch and text of the rows shown, and the scroll
// bar, placed in draw-window client coordinates. The painting draws these
// items and the mouse handling hits the same items, so what is hit is
// exactly what is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panel_node.h"

class ViewDocument;

// Parts named by the hit test.
enum PanelPart : int32_t { PartNone = 0, PartText = 1, PartOpenBox = 2, PartCheckBox = 3, PartSwatch = 4 };

enum PanelItemKind : int32_t {
    ItemDottedLine,  // x0,y0 to x1,y1
    ItemOpenBox,     // 8 x 8 frame with a minus (open) or plus mark
    ItemPicture,     // 17 x 17 cell (iconX, iconY) of the toolbar strip
    ItemCheckBox,    // 13 x 13, checked or not
    ItemSwatch,      // 5 x 11 layer colour (with colour) or its shadow alone
    ItemText,        // node's label at rect's top-left, clipped to rect when cut
    ItemScrollUp,
    ItemScrollTrack,
    ItemScrollThumb,
    ItemScrollPageUp,  // hit areas of the track around the thumb: not drawn
    ItemScrollPageDown,
    ItemScrollDown,
    // The editing page of the selection, below the tree.
    ItemPageBand,    // the page's top line and its white title band
    ItemPageText,    // text at rect's top-left
    ItemPageCheck,   // 13 x 13 check box, checked or not (ItemChecked)
    ItemSlider,      // frame one pixel left of rect, bar amount pixels wide
    ItemColourBox,   // frame one pixel left of rect, filled and crossed
    ItemRadio,       // 12 x 12 cell, on or off (ItemChecked)
    ItemValueBox,    // hint box holding text
    ItemSpinArrows,  // the 11 x 17 arrows cell at rect's top-left
    ItemDropMark,    // the 9 x 5 drop-down mark at rect's top-left
    ItemHitArea,     // the area of a part, not drawn
};

// Item state bits.
enum PanelItemState : uint32_t {
    ItemOpen = 0x1,         // the box's node is open
    ItemChecked = 0x2,      // the check box is checked
    ItemSelected = 0x4,     // the text of the selection
    ItemUnavailable = 0x8,  // a command that cannot run now
    ItemBold = 0x10,
    ItemCut = 0x20,       // a long layer name, clipped to rect
    ItemColour = 0x40,    // the swatch has a colour
    ItemPlain = 0x80,     // a page text without shadow (the band's titles)
    ItemCrossed = 0x100,  // a colour box crossed by a line in lineColour
    ItemNoHit = 0x200,    // drawn only: the hit test passes it by
};

struct PanelItem {
    int32_t kind;
    PanelNode* node;
    int32_t part;            // what a hit on it names; PartNone for lines
    int32_t rect[4];         // left, top, right, bottom (right and bottom excluded)
    int32_t x0, y0, x1, y1;  // a line's ends
    int32_t iconX, iconY;
    uint32_t state;
    uint32_t colour;  // swatch colour, 0x00BBGGRR
    // Page items: a slider's bar width, a crossed box's line colour and
    // the text of texts and value boxes.
    int32_t amount;
    uint32_t lineColour;
    std::string text;
};

// Items of the editing page name the parts of the page (6 to 39, and the
// command ids of its radios and check box), recorded on the root.
inline bool IsPageItem(int32_t kind) { return kind >= ItemPageBand; }

// Text measurement in the panel font (bold or not): width and height.
struct PanelTextMeasure {
    virtual ~PanelTextMeasure() = default;
    virtual void Measure(const char* text, int32_t length, bool bold, int32_t* width, int32_t* height) = 0;
};

struct PanelLayout {
    std::vector<PanelItem> items;
    int32_t contentHeight = 0;  // all rows, scrolled or not
    bool scrollBar = false;
};

// Lays out root's page from left to right and top to top + height, writing
// rowHeight, areaHeight and contentBottom on the nodes. Returns false when
// it corrected the root's scrollOffset (the caller lays out again).
bool LayOutPanel(PanelNode* root, int32_t left, int32_t top, int32_t right, int32_t height, PanelTextMeasure& measure,
                 PanelLayout& layout);

// The first item holding (x, y) that names a part, or none.
const PanelItem* HitPanelItem(const PanelLayout& layout, int32_t x, int32_t y);

// The picture x of a node with flag 0x20 (y is its iconY, 62 when none).
int32_t PanelPictureX(const PanelNode& node, const ViewDocument* document);
