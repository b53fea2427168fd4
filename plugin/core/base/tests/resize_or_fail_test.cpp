// A vector that cannot grow to the size asked for answers false and stays
// as it was, so a reader can report the failure with its data intact.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "resize_or_fail.h"

namespace {

TEST(ResizeOrFail, RefusedSizeAnswersFalseAndLeavesTheVector) {
    std::vector<uint32_t> v = {1, 2, 3};
    const uint32_t* data = v.data();
    for (size_t refused : {v.max_size() + 1, SIZE_MAX}) {
        EXPECT_FALSE(ResizeOrFail(v, refused)) << refused;
        EXPECT_EQ(v, (std::vector<uint32_t>{1, 2, 3})) << refused;
        EXPECT_EQ(v.data(), data) << refused;
    }
    EXPECT_TRUE(ResizeOrFail(v, 5));
    EXPECT_EQ(v, (std::vector<uint32_t>{1, 2, 3, 0, 0}));
}

}  // namespace
