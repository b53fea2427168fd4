// What the controls of the panel's editing page do when released: sliders
// set the layer's smoothing and opacity and the light's levels, colour
// boxes open the colour dialog, check boxes and radios switch, value boxes
// open the in-place editors and spin arrows step the sunlight system's
// inputs, after which the sun is placed again.
#pragma once

#include <cstdint>

#include "panel_editors.h"

class ViewDocument;
class Layer;
struct PanelNode;

// A page part (6 to 39) released at x where it was pressed; the root's
// partRect is the part's rectangle.
void ActOnPagePart(PanelNode* root, PanelNode* node, int32_t part, int32_t x, PanelValueInput& input);
bool IsPageSlider(int32_t part);
// Every triangle (or edge) of the layer takes a colour chosen from the
// first one's; a layer without any beeps. False when the dialog was
// cancelled (or its loop replaced the document).
bool RecolourLayer(ViewDocument* document, Layer* layer, bool edges, PanelValueInput& input);
// A slider dragged to x on its part: the value follows at once.
void DragPageSlider(PanelNode* root, int32_t part, int32_t x);
// The sun from the document's place, date and time (not in wireframe
// mode, which only repaints).
void RecomputeSun();
