/*
 * Picks the three background colours from a fixed table or the viewer's custom set, derives that
 * set from a single colour, and tests whether a line colour shows on a background. What
 * SetCustomBackgroundColour stores reaches GetSchemeColours only while ColourScheme is
 * SchemeCustom and a document is current and not loading; storing it does not switch the scheme.
 * The line test depends on its two arguments alone.
 */
#include "scheme_colours.h"

#include "view_document.h"
#include "viewer_state.h"

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

struct Scheme {
    uint32_t id;
    uint32_t colours[3];
};

// Entry 1 doubles as the fallback in SchemeColours, so the medium scheme must stay second.
constexpr Scheme Schemes[] = {
    {SchemeLight, {Rgb(203, 218, 255), Rgb(193, 211, 255), Rgb(178, 203, 255)}},
    {SchemeMedium, {Rgb(78, 110, 185), Rgb(71, 105, 182), Rgb(66, 98, 171)}},
    {SchemeDark, {Rgb(32, 47, 84), Rgb(35, 55, 100), Rgb(38, 61, 110)}},
};

const uint32_t* SchemeColours(const ViewerState& viewer) {
    const ViewDocument* document = viewer.CurrentDocument;
    if (document == nullptr || document->loading == 1) return Schemes[1].colours;
    if (viewer.ColourScheme == SchemeCustom) return viewer.CustomColours;
    for (const Scheme& scheme : Schemes) {
        if (scheme.id == viewer.ColourScheme) return scheme.colours;
    }
    return Schemes[1].colours;
}

// A pattern channel next to a background channel: darker above 128.
uint32_t Shifted(uint32_t channel, uint32_t step) { return channel > 128 ? channel - step : channel + step; }

// Brightness, 0 to 255000: the channels weighted as the eye weighs them.
int32_t Brightness(uint32_t c) { return int32_t(299 * (c & 0xFF) + 587 * (c >> 8 & 0xFF) + 114 * (c >> 16 & 0xFF)); }

// A line stands out from the background by this much brightness (a quarter
// of the range), or by this distance between the two colours.
constexpr int32_t StandOutBrightness = 64000;
constexpr int32_t StandOutDistance = 160;

}  // namespace

void GetSchemeColours(uint32_t* background, uint32_t* minor, uint32_t* major) {
    const uint32_t* colours = SchemeColours(Viewer());
    uint32_t* outputs[3] = {background, minor, major};
    for (int i = 0; i < 3; ++i) {
        if (outputs[i]) *outputs[i] = colours[i];
    }
}

void SetCustomBackgroundColour(uint32_t colour) {
    uint32_t* custom = Viewer().CustomColours;
    custom[0] = colour;
    // The loop ORs each channel in, so both must start at zero. A channel of 200 gives 190 and
    // 180, one of 100 gives 110 and 120; stepping towards the middle keeps a channel from spilling
    // into its neighbour.
    custom[1] = custom[2] = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t channel = colour >> shift & 0xFF;
        custom[1] |= Shifted(channel, 10) << shift;
        custom[2] |= Shifted(channel, 20) << shift;
    }
}

uint32_t LineColourOn(uint32_t colour, uint32_t background) {
    colour &= 0xFFFFFF;
    int32_t brightness = Brightness(colour) - Brightness(background);
    int32_t squared = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int32_t d = int32_t(colour >> shift & 0xFF) - int32_t(background >> shift & 0xFF);
        squared += d * d;
    }
    // Either test is enough: pure blue on black differs by only 29070 in brightness, but its
    // squared distance of 65025 exceeds 25600, so it stays blue.
    if (brightness >= StandOutBrightness || brightness <= -StandOutBrightness ||
        squared >= StandOutDistance * StandOutDistance) {
        return colour;
    }
    return Brightness(background) < 128000 ? 0xFFFFFF : 0x000000;
}
