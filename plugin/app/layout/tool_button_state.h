// What a tool button shows and does, apart from its window: which strip
// cell it copies and where, whether it frames itself, how it follows the
// cursor and what its release does. The Windows button (ToolButton) keeps
// these fields and acts on the answers.
#pragma once

#include <cstdint>

struct ToolButtonCore {
    int32_t commandId = -1;  // -1 none (release beeps), -2 separator
    int32_t x = 0, y = 0;    // top-left in the host's client area (0 with a window of its own)
    int32_t cellX = 0, cellY = 0;
    int32_t checkedCellX = -1, checkedCellY = 0;  // checkedCellX -1: no checked cell, no frame
    uint32_t flags = 0;                           // ToolButtonFlag
    uint32_t transparentColour = 0;               // COLORREF skipped with flag 1
    int32_t width = 0, height = 0;
    uint8_t pressed = 0, hover = 0;
};

// The colours of a separator and of the frames, as COLORREF (0x00BBGGRR).
constexpr uint32_t SeparatorFill = 0x00EFA580;    // RGB(128,165,239)
constexpr uint32_t SeparatorLine = 0x00FDC2A5;    // RGB(165,194,253)
constexpr uint32_t FrameColour = 0x00FDC2A5;      // RGB(165,194,253)
constexpr uint32_t GreyFrameColour = 0x00A5A5A5;  // RGB(165,165,165), transparent buttons

struct ButtonPicture {
    bool separator;
    int32_t cellX, cellY;  // the cell copied
    int32_t offset;        // 1: drawn one pixel right and down (pressed with the cursor on it)
    bool frame;
    uint32_t frameColour;
};

// checkedAnswer: the dispatcher's answer for the command; only 1 counts
// as checked.
ButtonPicture ChooseButtonPicture(const ToolButtonCore& b, int32_t checkedAnswer);

// Whether a point of the host's client area lies on the button (right and
// bottom edges excluded).
bool InsideButton(const ToolButtonCore& b, int32_t px, int32_t py);

struct HoverStep {
    bool changed;       // hover switched; the button is repainted
    bool sendCommand;   // a command-on-hover button was entered: its command goes out now
    bool startTimer;    // the leave check (own window only)
    bool startTooltip;  // the command's tooltip is asked for
};
// Follows the cursor (inside or not); an inert button ignores it.
HoverStep TrackHover(ToolButtonCore& b, bool inside, bool ownWindow);

enum class ReleaseAction { None, Beep, Send };
// The end of a press: pressed cleared; with the cursor on the button its
// command goes out (a button without a command beeps).
ReleaseAction FinishPress(ToolButtonCore& b);
