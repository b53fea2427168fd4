// The progress bar's cells and its pace.
#include <gtest/gtest.h>

#include <vector>

#include "progress_bar.h"

namespace {

int FilledCells(int percentage) {
    int filled = 0;
    for (int k = 0; k < ProgressCellCount; ++k) {
        filled += ProgressCellAt(k, percentage, 400, 300).colour == ProgressFilledColour ? 1 : 0;
    }
    return filled;
}

TEST(ProgressBar, CellsFillTwoPercentEach) {
    const int cases[][2] = {{0, 0}, {1, 0}, {2, 1}, {51, 25}, {100, 50}};
    for (const auto& c : cases) EXPECT_EQ(FilledCells(c[0]), c[1]) << c[0];
}

TEST(ProgressBar, CellsSitCentredNearTheBottom) {
    ProgressCell first = ProgressCellAt(0, 0, 400, 300), last = ProgressCellAt(49, 0, 400, 300);
    EXPECT_EQ(first.left, 25);  // x = 25 .. 30
    EXPECT_EQ(first.right, 31);
    EXPECT_EQ(last.left, 368);  // x = 368 .. 373
    EXPECT_EQ(last.right, 374);
    EXPECT_EQ(first.top, 258);
    EXPECT_EQ(first.bottom, 261);
    EXPECT_EQ(ProgressCellAt(49, 100, 400, 300).colour, ProgressFilledColour);
}

TEST(ProgressBar, PaceIsTenMillisecondsAPercent) {
    struct Case {
        int percentage, last, elapsed, wait;
    };
    const Case cases[] = {{60, 10, 0, 500}, {60, 10, 120, 380}, {60, 10, 900, 0},
                          {5, 200, 0, 0},   {10, 60, 0, 0},     {60, 60, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(ProgressWaitMs(c.percentage, c.last, c.elapsed), c.wait);
}

int painted = -1;

TEST(ProgressBar, ShowProgressPaintsTheHeldPercentage) {
    SetProgressPainter([](int32_t percentage) { painted = percentage; });
    ShowProgress(-5);  // below the last value: no wait
    EXPECT_EQ(painted, 0);
    SetProgressPainter(nullptr);
    ShowProgress(0);  // nothing to paint into: nothing painted, no wait
    EXPECT_EQ(painted, 0);
}

// A clock that moves only when the bar waits on it or the test moves it.
int64_t fakeNow = 0;
std::vector<int32_t> waits;
const ProgressClock FakeClock{[]() { return fakeNow; },
                              [](int32_t ms) {
                                  waits.push_back(ms);
                                  fakeNow += ms;
                              }};

TEST(ProgressBar, PacesItsCallerOnTheClockWhileThePacingIsOn) {
    bool pacing = ProgressPacing();
    SetProgressClock(&FakeClock);
    SetProgressPacing(true);
    fakeNow = 1000;
    ShowProgress(0);  // at or below any earlier value: no wait
    fakeNow += 120;
    ShowProgress(50);  // 500 ms due, 120 of them spent
    ShowProgress(10);  // a new operation
    ShowProgress(30);  // 200 ms due at once
    SetProgressPacing(false);
    ShowProgress(90);
    SetProgressClock(nullptr);
    SetProgressPacing(pacing);
    EXPECT_EQ(waits, (std::vector<int32_t>{380, 200}));
}

}  // namespace
