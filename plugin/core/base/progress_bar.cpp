/*
 * Places the bar's cells and holds a caller back until its step in percentage has taken its due
 * time. ShowProgress paints first, then waits for whatever the time since the previous call leaves
 * over, and stores the clock and percentage that the next call measures from.
 */
#include "progress_bar.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {

constexpr int32_t MsPerPercent = 10;

int64_t SteadyNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SleepMs(int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

const ProgressClock SteadyClock{SteadyNowMs, SleepMs};

// Module-wide: 200 at start, so that the first call never waits.
std::atomic<int32_t> lastPercentage{200};
std::atomic<int64_t> lastShownMs{0};
std::atomic<ProgressPainter> progressPainter{nullptr};
std::atomic<bool> progressPacing{true};
std::atomic<const ProgressClock*> progressClock{&SteadyClock};

}  // namespace

ProgressCell ProgressCellAt(int32_t k, int32_t percentage, int32_t clientWidth, int32_t clientHeight) {
    // Fifty cells at a pitch of 7 span 349 pixels, hence the 175: a width of 400 puts cell 0 at 25
    // and cell 49 at 368.
    int32_t left = clientWidth / 2 - 175 + 7 * k;
    return {left, clientHeight - 42, left + 6, clientHeight - 39,
            k < percentage / 2 ? ProgressFilledColour : ProgressEmptyColour};
}

int32_t ProgressWaitMs(int32_t percentage, int32_t last, int32_t elapsedMs) {
    if (percentage < last) return 0;
    // From 10 to 60 is 500 ms due; with 120 spent, 380 remain.
    int32_t target = (percentage - last) * MsPerPercent;
    return elapsedMs < target ? target - elapsedMs : 0;
}

void ShowProgress(int32_t percentage) {
    percentage = std::clamp(percentage, 0, 100);
    if (ProgressPainter painter = progressPainter.load()) painter(percentage);
    const ProgressClock& clock = *progressClock.load();
    // Held at 0 if the clock reads earlier than the stored time, and within int32_t for the cast
    // below.
    int64_t elapsed = std::clamp<int64_t>(clock.nowMs() - lastShownMs.load(), 0, INT32_MAX);
    int32_t wait = ProgressWaitMs(percentage, lastPercentage.load(), int32_t(elapsed));
    if (wait > 0 && progressPacing.load()) clock.waitMs(wait);
    // Read again after the wait, so that time slept does not count towards the next step.
    lastShownMs.store(clock.nowMs());
    lastPercentage.store(percentage);
}

void SetProgressPainter(ProgressPainter painter) { progressPainter.store(painter); }

void SetProgressPacing(bool on) { progressPacing.store(on); }

bool ProgressPacing() { return progressPacing.load(); }

void SetProgressClock(const ProgressClock* clock) { progressClock.store(clock ? clock : &SteadyClock); }
