/*
 * Decides when a tooltip may start, makes the bounded copy of its text, and turns the tick count
 * and the text's size into an action and a window position.
 */
#include "tooltip_rules.h"

#include <cstdlib>
#include <cstring>

bool AcceptTooltipRequest(TooltipRequests& r, bool tooltipsOn, const char* text, int32_t cursorX, int32_t cursorY) {
    if (!tooltipsOn || !text || text[0] == '\0') return false;
    if (r.lastX != -1 && r.lastX == cursorX && r.lastY == cursorY) return false;
    r.lastX = cursorX;
    r.lastY = cursorY;
    return true;
}

char* CopyTooltipText(const char* text) {
    if (!text) return nullptr;
    size_t n = strnlen(text, TooltipTextSize - 1);
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, text, n);
    copy[n] = '\0';
    return copy;
}

TooltipTick TooltipStep(uint32_t elapsed, uint32_t delay, uint32_t limit, bool cursorMoved, bool cancelled) {
    if (cursorMoved || elapsed == limit || cancelled) return TooltipTick::Stop;
    return elapsed == delay ? TooltipTick::Show : TooltipTick::Wait;
}

TooltipBox PlaceTooltip(int32_t x, int32_t y, int32_t textWidth, int32_t textHeight, int32_t workRight,
                        int32_t workBottom) {
    if (x + textWidth > workRight) x = workRight - textWidth;
    // The 24 is the 20 pixels the window hangs below the cursor plus the 4 added to its height:
    // with workBottom 600 and textHeight 16, y becomes 560 and the window spans 580 to 600.
    if (y + textHeight + 24 > workBottom) y = workBottom - textHeight - 24;
    return {x - 5, y + 20, textWidth + 5, textHeight + 4};
}
