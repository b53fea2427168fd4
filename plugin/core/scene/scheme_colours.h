// The three colours of the view background's scheme: background, minor
// and major pattern colour, 0x00BBGGRR.
#pragma once

#include <cstdint>

// The colours of the viewer's ColourScheme (the medium ones for an unknown
// scheme, and while no document is current or the current one is loading)
// into each pointer that is not null.
void GetSchemeColours(uint32_t* background, uint32_t* minor, uint32_t* major);
// Stores the custom background and derives its two pattern colours, each
// channel 10 and 20 darker above 128, else 10 and 20 lighter.
void SetCustomBackgroundColour(uint32_t colour);
// A line's colour drawn over the background: its own where it stands out
// from the background (in brightness or in hue), else white over a dark
// background and black over a light one. Colours 0x00BBGGRR.
uint32_t LineColourOn(uint32_t colour, uint32_t background);
