#include "progress_bar.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "stopwatch.h"

namespace {

constexpr int32_t ProgressStopwatch = 1;
constexpr int32_t MsPerPercent = 10;

// Module-wide: 200 at start, so that the first call never waits.
std::atomic<int32_t> lastPercentage{200};
std::atomic<ProgressPainter> progressPainter{nullptr};
std::atomic<bool> progressPacing{true};

}  // namespace

ProgressCell ProgressCellAt(int32_t k, int32_t percentage, int32_t clientWidth, int32_t clientHeight) {
    int32_t left = clientWidth / 2 - 175 + 7 * k;
    return {left, clientHeight - 42, left + 6, clientHeight - 39,
            k < percentage / 2 ? ProgressFilledColour : ProgressEmptyColour};
}

int32_t ProgressWaitMs(int32_t percentage, int32_t last, int32_t elapsedMs) {
    if (percentage < last) return 0;
    int32_t target = (percentage - last) * MsPerPercent;
    return elapsedMs < target ? target - elapsedMs : 0;
}

void ShowProgress(int32_t percentage) {
    percentage = std::clamp(percentage, 0, 100);
    if (ProgressPainter painter = progressPainter.load()) painter(percentage);
    int32_t wait = ProgressWaitMs(percentage, lastPercentage.load(), StopwatchMs(ProgressStopwatch, 0));
    if (wait > 0 && progressPacing.load()) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    StopwatchMs(ProgressStopwatch, 1);
    lastPercentage.store(percentage);
}

void SetProgressPainter(ProgressPainter painter) { progressPainter.store(painter); }

void SetProgressPacing(bool on) { progressPacing.store(on); }
