// LayerText: a 3-D text of a layer: a string with its font, height,
// rotation, justification and an insertion and an alignment point in model
// space, and the projected values the renderers draw from. The filters'
// host fills these fields directly, so the 32-bit layout is fixed (checked
// in layout_checks.cpp); a new record must hold exactly the defaults.
#pragma once

#include <cstdint>
#include <cstring>

#include "load_budget.h"

struct ViewCamera;

class LayerText {
public:
    float x, y, z;              // insertion point
    float height;               // model units
    float widthFactor;          // 1.0
    float rotation;             // radians
    float oblique;              // non-zero draws italic
    float scale;                // further width factor, 1.0
    char* text;                 // malloc-allocated copy, owned; null for none
    uint8_t horizontalJustify;  // 0 to 5
    uint8_t verticalJustify;    // 0 to 3
    uint8_t justifyFlag;        // stored and read back
    uint8_t reserved39;
    float alignX, alignY, alignZ;  // alignment point
    char faceName[256];
    uint32_t colour;  // 0x00BBGGRR
    uint8_t strikeOut;
    uint8_t underline;
    uint8_t italic;
    uint8_t reserved315;
    uint32_t weight;           // font weight, 400
    float insertionScreen[5];  // screen x, y, camera-space x, y, depth
    float screenHeight;        // projected height in pixels
    float alignScreen[5];      // the same for the alignment point
    uint8_t textFlag;          // 1: the text may hold several lines
    uint8_t reserved365[3];

    LayerText();
    ~LayerText();
    LayerText(const LayerText&) = delete;
    LayerText& operator=(const LayerText&) = delete;

    // Every field to its default; the text is not freed.
    void Init();
    void FreeText();
    // Replaces the text by a copy of s (none for null).
    void SetText(const char* s);
    // Every field of s, the text as a copy of its own; the reserved bytes
    // stay as they are.
    void CopyFrom(const LayerText& s);
    // Projects the insertion and alignment points and the text height.
    void UpdateScreen(const ViewCamera& camera);
};

// What a layer holds for a text record of this text: its slot in the
// layer's list, the record and the copy of the text. What builds texts out
// of outside data charges this to the load budget.
inline uint64_t LayerTextBytes(const char* text) {
    return sizeof(LayerText*) + HeapBlockBytes(sizeof(LayerText)) + HeapBlockBytes(text ? std::strlen(text) + 1 : 0);
}
