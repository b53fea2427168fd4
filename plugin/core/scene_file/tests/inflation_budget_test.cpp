// What keeps a scene load within memory: the inflation budget stops zlib
// blocks that would expand past it.
#include <gtest/gtest.h>

#include <vector>

#include "scene_file_zlib.h"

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

}  // namespace
