// The values of the panel's editors: ranges, unparsable texts and texts
// that leave the value as it was.
#include <gtest/gtest.h>

#include "panel_editors.h"

namespace {

// The expected list is 101 high. Below, it starts at the box's bottom (214 + 101 = 315) and may
// end exactly at the view's height; above, it ends one past the box's top (301 - 101 = 200). With
// 66 below and 40 above, it stays below and runs past the view, to 155.
TEST(PanelEditors, TheCityListOpensAboveItsBoxWhenTheViewHasNoRoomBelow) {
    const struct {
        int32_t boxTop, boxBottom, viewHeight;
        int32_t top, bottom;
    } cases[] = {
        {200, 214, 400, 214, 315},  // room below
        {200, 214, 315, 214, 315},  // just enough room below
        {300, 314, 400, 200, 301},  // none below: above the box
        {40, 54, 120, 54, 155},     // none either way, more below: below
    };
    for (const auto& c : cases) {
        const int32_t box[4] = {100, c.boxTop, 180, c.boxBottom};
        CityListPlace place = PlaceCityList(box, c.viewHeight);
        EXPECT_EQ(place.rect[0], 50) << c.boxTop;
        EXPECT_EQ(place.rect[2], 181) << c.boxTop;
        EXPECT_EQ(place.rect[1], c.top) << c.boxTop << " in " << c.viewHeight;
        EXPECT_EQ(place.rect[3], c.bottom) << c.boxTop << " in " << c.viewHeight;
    }
}

TEST(PanelEditors, IntegersAreStoredWithinTheirRange) {
    const struct {
        const char* text;
        int32_t result, changed;
    } cases[] = {{"15", 13, 1}, {"abc", 0, 1}, {"-5", -5, 0}, {"-40", -12, 1}, {"7 hours", 7, 1}, {"13", 13, 1}};
    for (const auto& c : cases) {
        // Set again for each case, so "-5" is the text that changes nothing. Text without a number
        // is stored as 0, not refused, and "7 hours" counts by its leading number.
        int32_t zone = -5;
        EXPECT_EQ(ApplyIntegerText(c.text, &zone, -12, 13), c.changed) << c.text;
        EXPECT_EQ(zone, c.result) << c.text;
    }
}

TEST(PanelEditors, FloatsAreStoredWithinTheirRange) {
    const struct {
        const char* text;
        float result;
        int32_t changed;
    } cases[] = {{"95", 90.0f, 1},   {"45.504", 45.504f, 1}, {"45.5", 45.5f, 0},
                 {"-90", -90.0f, 1}, {"-89.9", -89.9f, 1},   {"nan", 45.5f, 0},
                 {"inf", 45.5f, 0},  {"-inf", 45.5f, 0},     {"1e39", 90.0f, 1}};
    for (const auto& c : cases) {
        // Unlike the integers' "abc", "nan" and the infinities keep 45.5 and return 0. "1e39" is
        // finite but beyond a float's range, and still ends at the upper limit, 90.
        float latitude = 45.5f;
        EXPECT_EQ(ApplyFloatText(c.text, &latitude, -90.0f, 90.0f), c.changed) << c.text;
        EXPECT_EQ(latitude, c.result) << c.text;
    }
}

TEST(PanelEditors, DatesAndTimesMustParse) {
    EXPECT_FALSE(AcceptAnyText(""));
    EXPECT_TRUE(AcceptAnyText("x"));
    EXPECT_FALSE(AcceptNumberText("nan"));
    EXPECT_FALSE(AcceptNumberText("-INF"));
    EXPECT_TRUE(AcceptNumberText("-12.5"));
    EXPECT_TRUE(AcceptNumberText("-1e39"));  // too large: held to the range
    EXPECT_FALSE(AcceptDateText("31/02/2002"));
    EXPECT_TRUE(AcceptDateText("28/02/2002"));
    EXPECT_FALSE(AcceptTimeText("24:00"));
    EXPECT_TRUE(AcceptTimeText("23:59"));
    // These carry over from call to call, so the order of the checks below matters.
    int32_t d = 1, m = 2, y = 2002;
    EXPECT_EQ(ApplyDateText("01/02/2002", &d, &m, &y), 0);
    EXPECT_EQ(ApplyDateText("01/02/2003", &d, &m, &y), 1);
    EXPECT_EQ(y, 2003);
    // A refused date returns 0, just as an unchanged one does; the year still being 2003 shows
    // that nothing was stored.
    EXPECT_EQ(ApplyDateText("31/02/2002", &d, &m, &y), 0);
    EXPECT_EQ(y, 2003);
    int32_t h = 12, mi = 0;
    EXPECT_EQ(ApplyTimeText("12:00", &h, &mi), 0);
    EXPECT_EQ(ApplyTimeText("6:30", &h, &mi), 1);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(mi, 30);
}

}  // namespace
