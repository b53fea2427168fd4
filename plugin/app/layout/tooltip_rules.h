// The rules of the viewer's tooltips apart from their thread and window:
// which requests start a tooltip, how a tooltip thread's 100 ms ticks end,
// where the window goes, and the thread's own bounded copy of the text.
#pragma once

#include <cstdint>

// A tooltip's text: what is longer is cut to fit, terminator included.
constexpr int TooltipTextSize = 256;

// The viewer's side of the requests: the last cursor position asked for
// (x -1: none yet).
struct TooltipRequests {
    int32_t lastX = -1, lastY = 0;
};
// Whether a request starts a tooltip: the tooltips preference on, a text,
// and the cursor moved since the last request (one tooltip per resting
// place). An accepted request remembers the cursor.
bool AcceptTooltipRequest(TooltipRequests& r, bool tooltipsOn, const char* text, int32_t cursorX, int32_t cursorY);

// A heap copy of the text cut to TooltipTextSize - 1 characters (free it
// with std::free); null when the text is null or memory is short.
char* CopyTooltipText(const char* text);

enum class TooltipTick { Wait, Show, Stop };
constexpr uint32_t TooltipTickMs = 100;
// After each tick, elapsed counting the ticks so far: the thread stops
// when the cursor moved, the limit is reached exactly or the tooltip was
// cancelled; it shows the window when the delay is reached exactly.
TooltipTick TooltipStep(uint32_t elapsed, uint32_t delay, uint32_t limit, bool cursorMoved, bool cancelled);

struct TooltipBox {
    int32_t x, y, width, height;
};
// The window below the cursor (x, y), kept left of the work area's right
// edge and above its bottom, for a text of that size.
TooltipBox PlaceTooltip(int32_t x, int32_t y, int32_t textWidth, int32_t textHeight, int32_t workRight,
                        int32_t workBottom);
