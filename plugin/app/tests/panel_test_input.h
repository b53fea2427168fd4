// The platform of the panel's input in the native tests: a fixed text
// measure laying pages out in a panel 300 pixels high, and scripted
// editors, city list and colour dialog.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "panel_editors.h"
#include "panel_input.h"

// Rows of 16 pixels: characters 6 wide and 13 high.
struct FixedSource : PanelLayoutSource {
    struct FixedMeasure : PanelTextMeasure {
        void Measure(const char*, int32_t length, bool, int32_t* width, int32_t* height) override {
            *width = 6 * length;
            *height = 13;
        }
    } measure;
    int32_t height = 300;
    void LayOut(PanelNode* root, PanelLayout& layout) override {
        while (!LayOutPanel(root, 2, 30, 190, height, measure, layout)) {}
    }
};

// Scripted editors: each text edit answers the next typed text (none
// left: cancelled), the city list and the colour dialog their set answers.
struct ScriptedInput : PanelValueInput {
    std::vector<std::string> typed;
    int32_t cityRow = -1, shownCity = -2;
    bool colourChosen = false;
    uint32_t colour = 0;
    int32_t edits = 0;
    std::vector<int32_t> rect;
    std::function<void()> during;  // runs inside the editor's loop
    bool EditText(const int32_t r[4], const char* initial, char* buffer, int32_t size,
                  bool (*accept)(const char*)) override {
        ++edits;
        rect.assign(r, r + 4);
        shownText = initial;
        if (during) during();
        while (!typed.empty()) {
            std::string text = typed.front();
            typed.erase(typed.begin());
            if (!accept(text.c_str())) continue;  // refused: the edit goes on
            std::snprintf(buffer, size_t(size), "%s", text.c_str());
            return true;
        }
        return false;
    }
    int32_t ChooseCity(const int32_t r[4], int32_t selected) override {
        rect.assign(r, r + 4);
        shownCity = selected;
        if (during) during();
        return cityRow;
    }
    bool ChooseColour(uint32_t* c) override {
        shownColour = *c;
        if (during) during();
        if (colourChosen) *c = colour;
        return colourChosen;
    }
    std::string shownText;
    uint32_t shownColour = 0;
};

// The centre of the first item of the root's page naming part.
inline bool PartCentre(PanelNode* root, PanelLayoutSource& source, int32_t part, int32_t* x, int32_t* y) {
    PanelLayout layout;
    source.LayOut(root, layout);
    for (const PanelItem& item : layout.items)
        if (IsPageItem(item.kind) && item.part == part && !(item.state & ItemNoHit)) {
            *x = (item.rect[0] + item.rect[2]) / 2, *y = (item.rect[1] + item.rect[3]) / 2;
            return true;
        }
    return false;
}
