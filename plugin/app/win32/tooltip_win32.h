// Tooltips: a small borderless window with one line of text below the
// cursor. Each request starts a short-lived thread that waits for the
// cursor to rest, shows the window, and ends, removing it, as soon as the
// cursor moves, the time limit passes or the tooltip is cancelled. The
// thread owns its window and its copy of the text and touches no other
// window; the viewer thread waits for every tooltip thread before it ends.
#pragma once

#include <windows.h>
#include <cstdint>

// From the viewer thread. Nothing happens with the tooltips preference off,
// an empty text, or the cursor where the last request found it. The delay
// and the limit count in steps of 100 ms.
void StartTooltip(const char* text, uint32_t delayMs, uint32_t limitMs);
// Every tooltip ends within 100 ms.
void CancelTooltip();
// Cancels the tooltips and waits until every tooltip thread has ended; the
// viewer thread calls it before it ends.
void EndTooltips();
// Tooltip threads started and not yet waited for.
int32_t RunningTooltipThreads();

LRESULT CALLBACK ToolTipWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
