// The editing pages of the control panel: when the selected node is a
// layer, a slide, the lighting, background, outlines or sunlight item, an
// annotation, an animation or one of the headers that have one, a page at
// the bottom of the panel shows its values with sliders, colour boxes,
// check boxes, radios and value boxes. The page is laid out as panel items,
// so that the painting draws what the mouse hits.
#pragma once

#include <cstdint>
#include <vector>

#include "panel_layout.h"

class Layer;
class ViewDocument;

// The parts of the page's controls.
enum PanelPagePart : int32_t {
    PartSmoothing = 6,
    PartOpacity = 7,
    PartSolidColour = 8,
    PartWireColour = 9,
    PartIntensity = 10,
    PartAmbiance = 11,
    PartCustomColour = 12,
    PartSlidePointOfView = 13,  // 14, 15: the next two bits of the slide's flags
    PartLocation = 17,
    PartLongitude = 18,  // 19 up, 20 down
    PartLatitude = 21,   // 22 up, 23 down
    PartDate = 24,       // 25 up, 26 down
    PartTime = 27,       // 28 up, 29 down
    PartTimeZone = 30,   // 31 up, 32 down
    PartSlideDelay = 33,
    PartManual = 34,
    PartAutomatic = 35,
    PartShowHeader = 36,
    PartImageCount = 37,
    PartOpaque = 39,
};

// Lays out the page of node (the selection of root) above bottom, from x 0
// to right, appending its items; answers its height (0: node has no page).
int32_t LayOutEditingPage(PanelNode* root, PanelNode* node, const ViewDocument* document, int32_t right, int32_t bottom,
                          PanelTextMeasure& measure, std::vector<PanelItem>& items);
// The document's current layer, which the Layer page shows; none.
Layer* CurrentPageLayer(const ViewDocument* document);
// The height of the page node would show.
int32_t EditingPageHeight(PanelNode* root, PanelNode* node, const ViewDocument* document, PanelTextMeasure& measure);
