// The viewer's small utilities: stopwatches, the string table's text ring
// and angles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "angles.h"
#include "stopwatch.h"
#include "string_resources.h"

namespace {

TEST(Stopwatch, StartsSlotsAndRefusesSlotsPastNine) {
    for (int32_t slot = 0; slot < StopwatchSlotCount; ++slot) {
        EXPECT_EQ(StopwatchMs(slot, 1), 0) << slot;
        // An unknown time passes between the two calls, so only the sign can be checked.
        EXPECT_GE(StopwatchMs(slot, 0), 0) << slot;
    }
    EXPECT_EQ(StopwatchMs(10, 1), StopwatchBadSlot);
    EXPECT_EQ(StopwatchMs(10, 0), StopwatchBadSlot);
    EXPECT_EQ(StopwatchMs(-1, 0), StopwatchBadSlot);
}

// A string table of two texts, the second longer than a buffer holds;
// copies as LoadStringA does, truncated to size - 1 characters.
int TestTable(uint32_t id, char* buffer, int size) {
    static const std::string longText(300, 'x');
    const char* text = id == 7 ? "Not enought Memory" : (id == 8 ? longText.c_str() : nullptr);
    if (text == nullptr) return 0;
    // For the long text and a size of 255 this gives 254, leaving the last byte for the
    // terminator.
    int n = std::min(int(std::strlen(text)), size - 1);
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return n;
}

TEST(StringTable, TextsRotateThroughTenBuffers) {
    SetStringTableLoader(TestTable);
    const char* first = LoadResString(7);
    EXPECT_STREQ(first, "Not enought Memory");
    EXPECT_EQ(std::strlen(LoadResString(8)), 254u);  // call 2
    for (int call = 3; call <= 10; ++call) {
        // The table has no text 9, yet each of these eight calls still takes a buffer of its own.
        const char* text = LoadResString(9);
        EXPECT_STREQ(text, "") << call;
        EXPECT_NE(text, first) << call;
    }
    EXPECT_STREQ(first, "Not enought Memory");  // still valid after nine calls
    // Ten calls have used every buffer once, so this one returns to the first, wherever the ring
    // stood when the test began.
    EXPECT_EQ(LoadResString(7), first);         // the eleventh call
    SetStringTableLoader(nullptr);
    // This twelfth call gets the buffer that held the long text in call 2, so it also shows that
    // old text is cleared when there is no loader.
    EXPECT_STREQ(LoadResString(7), "");
}

// A segment of no length has no direction; its expected answer is -HalfPi, not 0.
TEST(Angles, SegmentAngleIsExactOnTheAxes) {
    struct Case {
        float x0, y0, x1, y1, angle;
    } cases[] = {
        {0, 0, 0, 0, -HalfPi},       {1, 0, 0, 0, Pi},      {0, 0, 1, 0, 0},
        {2, 3, 2, 5, HalfPi},        {2, 3, 2, 1, -HalfPi}, {0, 0, 1, 1, Pi / 4},
        {0, 0, -1, -1, -3 * Pi / 4},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(SegmentAngle(c.x0, c.y0, c.x1, c.y1), c.angle) << c.x1 << " " << c.y1;
}

// 20 radians hold three whole turns, about 18.85, and leave about 1.15; -7 leaves about -0.72,
// still negative.
TEST(Angles, WrapKeepsTheSignAndDropsWholeTurns) {
    struct Case {
        float a;
        double wrapped;
    } cases[] = {{1.0f, 1.0},
                 {7.0f, 7.0 - TwoPiDouble},
                 {-7.0f, -7.0 + TwoPiDouble},
                 {-0.5f, -0.5},
                 {20.0f, 20.0 - 3 * TwoPiDouble}};
    for (const Case& c : cases) EXPECT_NEAR(WrapAngle(c.a), c.wrapped, 1e-6) << c.a;
    // Infinity and NaN have no remainder after whole turns; the answer expected for them is 0.
    EXPECT_EQ(WrapAngle(INFINITY), 0.0);
    EXPECT_EQ(WrapAngle(NAN), 0.0);
}

}  // namespace
