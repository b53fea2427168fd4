// What keeps a scene load within memory: the inflation budget stops zlib
// blocks that would expand past it, and running out of memory anyway ends
// the viewer with its message instead of writing through a null block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "plugin/core/checked_alloc.h"
#include "plugin/core/scene_file_zlib.h"

namespace {

std::vector<uint8_t> CompressedZeros(uint32_t length) {
    std::vector<uint8_t> zeros(length, 0), block;
    EXPECT_TRUE(CompressBlock(zeros.data(), length, block));
    return block;
}

TEST(InflationBudget, BlocksExpandOnlyWithinTheBudgetOfTheLoad) {
    std::vector<uint8_t> block = CompressedZeros(4000), out;
    {
        InflationBudget budget(10000);
        EXPECT_TRUE(UncompressBlock(block.data(), uint32_t(block.size()), 4000, out));
        EXPECT_EQ(out.size(), 4000u);
        EXPECT_EQ(budget.remaining, 6000u);
        EXPECT_TRUE(UncompressBlock(block.data(), uint32_t(block.size()), 4000, out));
        EXPECT_FALSE(UncompressBlock(block.data(), uint32_t(block.size()), 4000, out));  // 2000 left
    }
    // The budget ends with its scope.
    EXPECT_TRUE(UncompressBlock(block.data(), uint32_t(block.size()), 4000, out));
    EXPECT_EQ(SceneInflationBudget(1000), uint64_t(64) << 20);
    EXPECT_EQ(SceneInflationBudget(uint64_t(10) << 20), uint64_t(640) << 20);
}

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
