// What is selected on the panel's pages, as the commands ask it, and the
// Presentation page following the document's slides and animations.
#pragma once

#include <cstdint>

// The index of the selected slide or animation on the Presentation page, or -1.
int32_t PanelSelectedSlide();
int32_t PanelSelectedAnimation();
// The selected annotation and the index of its slide; false for none.
bool PanelSelectedAnnotation(int32_t* slide, int32_t* annotation);
// Drops the selection of a slide the document no longer matches (or has).
void ClearStalePanelSlide();
// The Presentation page built anew from the document, keeping its scroll
// position, with the slide or animation of that index selected (-1: none).
void PanelSlidesChanged(int32_t selected);
void PanelAnimationsChanged(int32_t selected);
// The node of the slide's annotation becomes the Presentation page's
// selection, scrolled into view; nothing when there is no such node.
void SelectPanelAnnotation(int32_t slide, int32_t annotation);
bool PanelSunlightSelected();
void SelectPanelSunlight();
