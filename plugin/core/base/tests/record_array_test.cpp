// Record arrays grow by doubling, so that one filled a record at a time
// moves rarely, and keep their records in order as they grow and shrink.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "record_array.h"

namespace {

struct Record {
    int32_t value;
    char padding[60];
};

TEST(RecordArray, GrowsByDoublingAndKeepsItsRecordsThroughRemovals) {
    Record* array = nullptr;
    int32_t count = 0;
    int moves = 0;
    for (int32_t i = 0; i < 10000; ++i) {
        const Record* before = array;
        AppendRecord(array, count)->value = i;
        if (array != before) ++moves;
    }
    // Doubling from 8: a move at 1, 9, 17, 33 ... 8193 (the sanitizers'
    // realloc always moves; a plain one may move less).
    EXPECT_LE(moves, 12);
    ASSERT_EQ(count, 10000);
    // Removing from the front and back shrinks the array and keeps the order.
    while (count > 3) RemoveRecord(array, count, count % 2 ? 0 : count - 1);
    ASSERT_EQ(count, 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(array[i].value, array[0].value + i);
    for (int32_t i = 0; i < 5; ++i) AppendRecord(array, count)->value = -i;
    EXPECT_EQ(array[3].value, 0);
    EXPECT_EQ(array[7].value, -4);
    while (count > 0) RemoveRecord(array, count, 0);
    EXPECT_EQ(array, nullptr);
}

}  // namespace
