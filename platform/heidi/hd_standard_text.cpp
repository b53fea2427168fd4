#include "hd_standard_text.h"

#include <cctype>
#include <cstring>

#include "hd_standard_draw.h"
#include "ht_primitives.h"
#include "ht_renderer.h"

namespace {

// The font's nine nodes: the cell's corners, the middles of its sides and
// its centre.
enum Node { TL, TM, TR, ML, MM, MR, BL, BM, BR };
constexpr float kNodes[9][2] = {{0, 1},    {0.5f, 1}, {1, 1},    {0, 0.5f}, {0.5f, 0.5f},
                                {1, 0.5f}, {0, 0},    {0.5f, 0}, {1, 0}};

// The sixteen segments, named 'a' to 'p': the outer ring clockwise from
// the top left ('a' to 'h'), then the spokes from the centre to the ring's
// nodes in the same order ('i' to 'p').
constexpr Node kSegments[16][2] = {{TL, TM}, {TM, TR}, {TR, MR}, {MR, BR}, {BR, BM}, {BM, BL}, {BL, ML}, {ML, TL},
                                   {TL, MM}, {TM, MM}, {TR, MM}, {MR, MM}, {BR, MM}, {BM, MM}, {BL, MM}, {ML, MM}};

// The segments of each glyph, by name, for the characters from ' ' to '_'.
constexpr const char* kGlyphs[64] = {
    "",           "jn",        "jk",        "cdjlnp",   "abdefhjlnp", "hikmoe",   "aijmnef",   "k",
    "km",         "io",        "ijklmnop",  "jlnp",     "o",          "lp",       "f",         "ko",
    "abcdefghko", "cdk",       "abcefglp",  "abcdefl",  "cdhlp",      "abdefhlp", "abdefghlp", "abcd",
    "abcdefghlp", "abcdefhlp", "jn",        "jo",       "km",         "eflp",     "io",        "abcln",
    "abcdefgjl",  "abcdghlp",  "abcdefjln", "abefgh",   "abcdefjn",   "abefghp",  "abghp",     "abdefghl",
    "cdghlp",     "abefjn",    "cdefg",     "ghkmp",    "efgh",       "cdghik",   "cdghim",    "abcdefgh",
    "abcghlp",    "abcdefghm", "abcghlmp",  "abdefhlp", "abjn",       "cdefgh",   "hok",       "cdghmo",
    "ikmo",       "ikn",       "abefko",    "abfgh",    "im",         "abcde",    "mo",        "ef",
};

}  // namespace

std::vector<float> HD_Text_Glyph(char character) {
    std::vector<float> segments;
    const int32_t c = std::toupper(static_cast<unsigned char>(character));
    if (c < ' ' || c > '_') return segments;
    for (const char* s = kGlyphs[c - ' ']; *s; ++s) {
        const Node* ends = kSegments[*s - 'a'];
        segments.insert(segments.end(),
                        {kNodes[ends[0]][0], kNodes[ends[0]][1], kNodes[ends[1]][0], kNodes[ends[1]][1]});
    }
    return segments;
}

void HD_Standard_Draw_Text(const HT_Renderer_Data* renderer, const HT_Rendition* rendition, const HT_Point& position,
                           const HT_Vector& advance, const HT_Vector& up, const char* text) {
    if (!renderer || !rendition || !text) return;
    HT_Segment_Set_Data* data = new HT_Segment_Set_Data();
    if (!data) return;
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i) {
        const std::vector<float> glyph = HD_Text_Glyph(text[i]);
        for (size_t k = 0; k + 1 < glyph.size(); k += 2) {
            const float x = (static_cast<float>(i) + glyph[k] * 0.75f), y = glyph[k + 1];
            data->points.push_back({position.x + x * advance.x + y * up.x, position.y + x * advance.y + y * up.y,
                                    position.z + x * advance.z + y * up.z});
        }
    }
    // Every segment a strip of its two points; the last one ends the list.
    const int32_t points = static_cast<int32_t>(data->points.size());
    for (int32_t p = 0, s = 0; p + 1 < points; p += 2, ++s) {
        const bool last = p + 2 >= points;
        data->connectivity.insert(data->connectivity.end(), {p, ~(p + 1), last ? ~s : s});
    }
    if (points >= 2) {
        HT_Linestrip strip = {data};
        HT_Call_Action<HD_3D_Linestrip_Action>(*renderer, HD_Standard_Slot(HD_KIND_3D_Linestrip), rendition, &strip);
        data = strip.data;  // an action may have made the strip its own copy
    }
    data->release();
}
