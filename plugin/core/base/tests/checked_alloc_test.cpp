// Running out of memory ends the viewer with its message instead of
// writing through a null block.
#include <gtest/gtest.h>

#include <cstdlib>

#include "checked_alloc.h"

namespace {

#if !defined(_WIN32)
// On Windows the message is a modal box; natively it goes to standard error.
TEST(CheckedAlloc, RunningOutOfMemoryEndsTheProcessWithTheMessage) {
    EXPECT_EXIT(OutOfMemory(), ::testing::ExitedWithCode(EXIT_FAILURE), "Not enought Memory, program will be closed");
}
#endif

TEST(CheckedAlloc, ZeroSizedRequestsBehaveLikeThePlainFunctions) {
    void* block = CheckedMalloc(16);
    ASSERT_NE(block, nullptr);
    block = CheckedRealloc(block, 64);
    ASSERT_NE(block, nullptr);
    std::free(block);
    std::free(CheckedCalloc(0, 8));  // may be null: nothing to report
}

}  // namespace
