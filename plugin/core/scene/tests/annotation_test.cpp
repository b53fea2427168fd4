// Annotation records: their texts, screen rectangles and handles.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "annotation.h"
#include "slide.h"
#include "string_resources.h"
#include "view_document.h"

namespace {

// The edges are compared as they stand, unsorted: a points rectangle keeps the order of its two
// points, so its bottom may be less than its top, as in {90, 80, 150, 40}.
bool Same(const ScreenRect& a, const ScreenRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Annotation, SetCopiesTheTextsAndFreeTextReleasesThem) {
    Annotation a = {};
    char text[] = "note";
    a.Set(AnnotationText, 1, 2, 3, 4, text, "author", 0xFF, 7, 8, AnnotationOpaque);
    text[0] = 'X';
    EXPECT_STREQ(a.text, "note");
    EXPECT_STREQ(a.author, "author");
    // Set is given a pointer to the text it is about to replace, so it must copy before it
    // releases the old one. The null author must leave a null pointer rather than an empty text.
    a.Set(a.type, a.x1, a.y1, a.x2, a.y2, a.text, nullptr, a.colour, a.date, a.time, a.flags);  // its own text
    EXPECT_STREQ(a.text, "note");
    EXPECT_EQ(a.author, nullptr);
    a.FreeText();
    EXPECT_EQ(a.text, nullptr);
    a.SetFlag(AnnotationOpaque, 0);
    EXPECT_EQ(a.flags, 0u);
    a.SetFlag(AnnotationOpaque, 1);
    EXPECT_EQ(a.flags, AnnotationOpaque);
}

// A slide given one of its own annotations appends a copy with texts of
// its own, however far the array moves as it grows.
TEST(Annotation, ASlideCopiesItsOwnAnnotation) {
    Slide slide{};
    Annotation note = {};
    note.Set(AnnotationText, 1, 2, 3, 4, "note", "me", 0xFF, 0, 0, 0);
    slide.AddAnnotation(note);
    // Each call passes a reference into the very array that AddAnnotation grows. If the array
    // moved before the source was read, the reference would dangle; forty entries give it several
    // chances to move.
    for (int i = 1; i < 40; ++i) slide.AddAnnotation(slide.annotations[i - 1]);
    ASSERT_EQ(slide.annotationCount, 40);
    for (int i = 1; i < 40; ++i) {
        const Annotation& copy = slide.annotations[i];
        EXPECT_EQ(copy.x2, 3.0f) << i;
        EXPECT_STREQ(copy.text, "note") << i;
        EXPECT_STREQ(copy.author, "me") << i;
        // Equal pointers would mean two annotations share one text, which would then be freed
        // twice.
        EXPECT_NE(copy.text, slide.annotations[i - 1].text) << i;
    }
    // Each annotation frees its own texts once.
    EXPECT_TRUE(slide.DeleteAnnotation(0));
    // The later entries move down by one, so index 0 is now the first copy. Its text must have
    // survived the deletion of the annotation it was copied from.
    EXPECT_STREQ(slide.annotations[0].text, "note");
    slide.Free();
}

// A point lands at (centre + pan + point) * zoom + origin. With zoom 2 and origin 5 the first x is
// (100 + 10 - 20) * 2 + 5 = 185. The bounds are the sorted points widened by 5 pixels times the
// zoom, and each handle reaches equally far around its point.
TEST(Annotation, ScreenRectanglesSitAroundThePoints) {
    ViewDocument doc(200, 100);  // projection centre (100, 50)
    doc.camera.panX = 10;
    Annotation a = {};
    a.Set(AnnotationArrow, -20, 30, 40, -10, nullptr, nullptr, 0, 0, 0, 0);
    struct Case {
        uint8_t antiAliasing;
        int originX;
        float zoom;
        ScreenRect points, bounds, handle1;
    } cases[] = {
        {0, 0, 1.0f, {90, 80, 150, 40}, {85, 35, 155, 85}, {85, 75, 95, 85}},
        {0, 5, 2.0f, {185, 160, 305, 80}, {175, 70, 315, 170}, {175, 150, 195, 170}},
        // Double resolution halves the positions but not the handles.
        {1, 0, 1.0f, {45, 40, 75, 20}, {40, 15, 80, 45}, {40, 35, 50, 45}},
    };
    for (const Case& c : cases) {
        doc.antiAliasing = c.antiAliasing;
        ScreenRect bounds, h1, h2, points;
        EXPECT_EQ(a.GetScreenRects(&bounds, &doc, &h1, &h2, &points, c.originX, 0, c.zoom), &bounds);
        EXPECT_TRUE(Same(points, c.points)) << points.left << " " << points.top;
        EXPECT_TRUE(Same(bounds, c.bounds)) << bounds.left << " " << bounds.top;
        EXPECT_TRUE(Same(h1, c.handle1)) << h1.left << " " << h1.top;
        EXPECT_EQ(h2.right - h2.left, h1.right - h1.left);
        // The sum of the edges is twice the middle, which shows without rounding that the second
        // handle is centred on the second point.
        EXPECT_EQ(h2.left + h2.right, 2 * c.points.right);
    }
    a.FreeText();
}

// SetFromScreenRect has to take off the margin that GetScreenRects added. The bounds are sorted
// and forget which corner came first, so the round trip holds here because x1 < x2 and y1 < y2
// from the start.
TEST(Annotation, ABodyRectangleGivesBackItsPoints) {
    // In double resolution too: the rectangle is in view pixels, the points
    // in buffer pixels.
    for (uint8_t doubleResolution : {0, 1}) {
        ViewDocument doc(200, 100, doubleResolution);
        Annotation a = {};
        a.Set(AnnotationEllipse, -20, -10, 40, 30, nullptr, nullptr, 0, 0, 0, 0);
        ScreenRect bounds;
        a.GetScreenRects(&bounds, &doc, nullptr, nullptr, nullptr, 0, 0, 1.0f);
        Annotation back = {};
        back.SetFromScreenRect(bounds, &doc);
        EXPECT_EQ(back.x1, -20.0f) << int(doubleResolution);
        EXPECT_EQ(back.y1, -10.0f) << int(doubleResolution);
        EXPECT_EQ(back.x2, 40.0f) << int(doubleResolution);
        EXPECT_EQ(back.y2, 30.0f) << int(doubleResolution);
    }
    ViewDocument doc(200, 100);
    Annotation a = {};
    a.Set(AnnotationEllipse, -20, -10, 40, 30, nullptr, nullptr, 0, 0, 0, 0);
    ScreenRect bounds;
    // Points from a damaged file stay within what a pixel can be.
    a.x1 = 1e30f;
    a.y1 = -1e30f;
    a.GetScreenRects(&bounds, &doc, nullptr, nullptr, nullptr, 0, 0, 1.0f);
    // Each coordinate is limited to 1000000000 either way before the margin of 5 is added, so the
    // result still fits a 32-bit integer. As the bounds are sorted, the huge x1 becomes the right
    // edge.
    EXPECT_EQ(bounds.right, 1000000000 + 5);
    EXPECT_EQ(bounds.top, -1000000000 - 5);
}

// Handle 0 moves both points, 1 the first, 2 the second, and any other value such as 3 moves
// neither.
TEST(Annotation, MovesByHandle) {
    struct Case {
        int handle;
        float x1, x2;
    } cases[] = {{0, 3, 13}, {1, 3, 10}, {2, 0, 13}, {3, 0, 10}};
    for (const Case& c : cases) {
        Annotation a = {};
        a.x2 = 10;
        a.Move(3, -1, c.handle);
        EXPECT_EQ(a.x1, c.x1) << c.handle;
        EXPECT_EQ(a.x2, c.x2) << c.handle;
        EXPECT_EQ(a.y1, c.handle == 0 || c.handle == 1 ? -1.0f : 0.0f) << c.handle;
    }
}

// Screen y grows downwards, so the main diagonal runs from top left to bottom right. It applies
// when x and y change in the same direction from first point to second, whichever comes first, and
// also when the points coincide.
TEST(Annotation, ResizeDiagonalFollowsThePointOrder) {
    struct Case {
        float x1, y1, x2, y2;
        bool main;
    } cases[] = {{0, 0, 5, 5, true}, {5, 5, 0, 0, true}, {5, 5, 5, 5, true}, {0, 5, 5, 0, false}, {5, 0, 0, 5, false}};
    for (const Case& c : cases) {
        Annotation a = {};
        a.x1 = c.x1;
        a.y1 = c.y1;
        a.x2 = c.x2;
        a.y2 = c.y2;
        EXPECT_EQ(a.ResizesAlongMainDiagonal(), c.main) << c.x1 << c.y1 << c.x2 << c.y2;
    }
}

// Returns the length actually stored, after any cut to the buffer size, and 0 for an id outside
// the table.
int TypeNames(uint32_t id, char* buffer, int size) {
    const char* names[] = {"Text", "Arrow", "Ellipse"};
    if (id < 13100 || id > 13102) return 0;
    std::snprintf(buffer, size_t(size), "%s", names[id - 13100]);
    return int(std::strlen(buffer));
}

// The order matters: type 42 finds no string, so the "Arrow" left by the call before it is what
// comes back.
TEST(Annotation, TypeNameKeepsThePreviousTextForAnUnknownType) {
    SetStringTableLoader(TypeNames);
    Annotation a = {};
    a.type = AnnotationArrow;
    EXPECT_STREQ(a.TypeName(), "Arrow");
    a.type = 42;
    EXPECT_STREQ(a.TypeName(), "Arrow");
    a.type = AnnotationEllipse;
    EXPECT_STREQ(a.TypeName(), "Ellipse");
    // The loader is shared state that outlives this test, so it is reset here.
    SetStringTableLoader(nullptr);
    // The date packs the year in the high 16 bits, then month and day: 0x07D0 is 2000, 0x0C is 12,
    // 0x1F is 31. The time has its hour in the lowest byte, with minutes and seconds above it.
    a.date = 0x07D00C1F;  // 31/12/2000
    a.time = 0x00050A17;  // 23:10:05
    EXPECT_STREQ(a.DateText(), "31/12/2000");
    EXPECT_STREQ(a.TimeText(), "23:10:05");
}

}  // namespace
