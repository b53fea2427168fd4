// Work spread over threads: each task once, failures back to the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "checked_alloc.h"
#include "parallel_tasks.h"

namespace {

TEST(RunTasks, RunsEveryTaskExactlyOnce) {
    for (int count : {0, 1, 2, 7, 1000}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(size_t(count) + 1);
        RunTasks(count, [&](int i) { ++runs[size_t(i)]; });
        for (int i = 0; i < count; ++i) EXPECT_EQ(runs[size_t(i)].load(), 1) << i;
        EXPECT_EQ(runs[size_t(count)].load(), 0);
    }
}

TEST(RunTasks, AFailureComesBackToTheCaller) {
    EXPECT_THROW(RunTasks(50,
                          [](int i) {
                              if (i == 17) throw std::runtime_error("task 17");
                          }),
                 std::runtime_error);
}

// Inside an OutOfMemoryThrows scope a helper thread that runs out of
// memory throws too, instead of ending the process, and the caller gets
// the exception. The calling thread pauses in its tasks so that helpers
// take some of them.
TEST(RunTasks, HelpersOfAThrowingCallerThrowOnOutOfMemory) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core: no helper threads";
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> helperTasks{0};
    OutOfMemoryThrows scope;
    EXPECT_THROW(RunTasks(64,
                          [&](int) {
                              if (std::this_thread::get_id() == caller) {
                                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                  return;
                              }
                              ++helperTasks;
                              OutOfMemory();
                          }),
                 std::bad_alloc);
    EXPECT_GT(helperTasks.load(), 0);
}

}  // namespace
