// The progress bar of long operations: a row of 50 small cells painted
// straight into the viewer's main window near its bottom edge, and a pace
// that keeps the bar from running faster than one percent per 10
// milliseconds, so that a quick operation still shows a moving bar.
//
// The cells are computed here; the painting is the main window's
// (progress_bar_win32.cpp), installed as the painter. Without a painter
// nothing is painted and the pacing still applies.
#pragma once

#include <cstdint>

constexpr int32_t ProgressCellCount = 50;
constexpr uint32_t ProgressFilledColour = 0x0ED0FF;  // 0x00BBGGRR
constexpr uint32_t ProgressEmptyColour = 0x95513A;

// One cell: left and top included, right and bottom excluded.
struct ProgressCell {
    int32_t left, top, right, bottom;
    uint32_t colour;
};

// Cell k (0 .. 49) for the percentage in a client area of the given size:
// 6 x 3 pixels with a gap of 1, centred, 39 pixels above the bottom edge;
// the first percentage / 2 cells are filled.
ProgressCell ProgressCellAt(int32_t k, int32_t percentage, int32_t clientWidth, int32_t clientHeight);

// The milliseconds to wait after painting percentage when the bar stood at
// last elapsedMs ago; a lower percentage (a new operation) never waits.
int32_t ProgressWaitMs(int32_t percentage, int32_t last, int32_t elapsedMs);

// Paints the bar for the percentage (held within 0 .. 100) and paces the
// caller. Called from the host's thread and the viewer's; the last
// percentage is shared between them.
void ShowProgress(int32_t percentage);

// Whether ShowProgress paces its caller: on at start; harnesses that run
// operations by the thousand (the fuzz targets, the test programs) turn it
// off.
void SetProgressPacing(bool on);
bool ProgressPacing();

// The clock the pacing reads and the wait it makes: the monotonic clock and
// a sleep of the calling thread, unless a test hands in its own.
struct ProgressClock {
    int64_t (*nowMs)();
    void (*waitMs)(int32_t ms);
};
// Installs the clock (null puts the real one back); the caller keeps it
// alive.
void SetProgressClock(const ProgressClock* clock);

using ProgressPainter = void (*)(int32_t percentage);
// The painter for the main window; null paints nothing.
void SetProgressPainter(ProgressPainter painter);
