// Slides and animations of a document: taking, naming, deleting, and the
// test of whether the view still equals a slide.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "animation.h"
#include "annotation.h"
#include "slide.h"
#include "string_resources.h"
#include "test_scene.h"
#include "viewer_state.h"

namespace {

// Each test starts with a document of three one-vertex layers, takes slides or animations from it,
// changes the document or the lists and checks what the records hold. The viewer state and the
// string table loader are global, so they are put back after each test and cannot leak into the
// next. Take adds a slide of the current view and then narrows its flags, which decide what
// MatchesDocument compares. The reference it returns holds only until the next slide is added,
// because the array may move.
struct Slides : ::testing::Test {
    TestDocument scene;
    ViewDocument& doc = scene.document;

    void SetUp() override {
        Viewer() = ViewerState{};
        for (int i = 0; i < 3; ++i) scene.AddLayer("layer", {{0, 0, float(i)}});
    }
    void TearDown() override {
        Viewer() = ViewerState{};
        SetStringTableLoader(nullptr);
    }

    Slide& Take(uint32_t flags) {
        doc.AddSlide();
        Slide& slide = doc.slides[doc.slideCount - 1];
        slide.flags = flags;
        return slide;
    }
};

TEST_F(Slides, ATakenSlideHoldsTheViewState) {
    doc.SetDoubleResolution(1);
    doc.renderMode = RenderModeSolid;
    scene.list.layers[1]->visible = 0;
    scene.list.modelMatrix[12] = 4;
    Viewer().ColourScheme = SchemeCustom;
    Viewer().CustomColours[2] = 0x123456;
    // Cleared after the setup, so that the 1 checked below can only come from AddSlide.
    doc.modified = 0;
    ASSERT_TRUE(doc.AddSlide());
    const Slide& slide = doc.slides[0];
    EXPECT_EQ(doc.modified, 1);
    EXPECT_EQ(slide.flags, SlideRestoresAll);
    // The document is at double resolution, while the slide stores its focal length for single
    // resolution, hence the half.
    EXPECT_EQ(slide.camera.focal, doc.camera.focal * 0.5f);  // single resolution
    ASSERT_EQ(slide.layerStateCount, 3);
    EXPECT_EQ(slide.layerStates[1].visible, 0);
    EXPECT_EQ(slide.layerStates[2].opacity, 1.0f);
    EXPECT_EQ(slide.options.renderMode, uint32_t(RenderModeSolid));
    EXPECT_EQ(slide.options.antiAliasing, 1);
    EXPECT_EQ(slide.options.sunLongitude, 0.0f);  // only the display options
    EXPECT_EQ(slide.modelMatrix[12], 4.0f);
    EXPECT_EQ(slide.colourScheme, uint32_t(SchemeCustom));
    EXPECT_EQ(slide.customColours[2], 0x123456u);
    // The stored focal length is half the document's, so the comparison has to bring both to the
    // same resolution before it can report a match.
    EXPECT_TRUE(slide.MatchesDocument(doc));
}

TEST_F(Slides, FlagsChooseWhatIsCompared) {
    // The order of these four slides is the order of the columns in the table's matches array.
    Take(SlideRestoresOptions);
    Take(SlideRestoresCamera);
    Take(SlideRestoresLayers);
    Take(0);
    Slide& options = doc.slides[0];  // the array has stopped moving
    // Each row makes one change, and only the slide whose flag covers it may stop matching; the
    // slide with no flags matches whatever happens. The model matrix, light, clip plane and
    // section cut all fall under the options. The azimuth row expects -0 to equal 0, so that field
    // is compared by value, unlike the plane further down.
    struct Case {
        const char* change;
        void (*apply)(ViewDocument&);
        bool matches[4];  // options, camera, layers, none
    } cases[] = {
        {"camera", [](ViewDocument& d) { d.camera.focal *= 2; }, {true, false, true, true}},
        {"render mode", [](ViewDocument& d) { d.renderMode = RenderModeWireframe; }, {false, true, true, true}},
        {"layer", [](ViewDocument& d) { d.layers->layers[2]->visible = 0; }, {true, true, false, true}},
        {"model matrix", [](ViewDocument& d) { d.layers->modelMatrix[1] = 0.5f; }, {false, true, true, true}},
        {"glossiness", [](ViewDocument& d) { d.light.glossiness = 1; }, {false, true, true, true}},
        {"-0 azimuth", [](ViewDocument& d) { d.light.azimuth = -0.0f; }, {true, true, true, true}},
        {"plane placed", [](ViewDocument& d) { d.clipPlane[2] = 0.0f; }, {false, true, true, true}},
        {"section cut", [](ViewDocument& d) { d.sectionCut = 1; }, {false, true, true, true}},
    };
    for (const Case& c : cases) {
        // A separate document takes the change, so the rows do not build on one another and the
        // slides' own document stays as it was.
        TestDocument fresh;
        for (int i = 0; i < 3; ++i) fresh.AddLayer("layer", {{0, 0, float(i)}});
        ViewDocument& d = fresh.document;
        c.apply(d);
        for (int k = 0; k < 4; ++k) {
            // The slides were taken from a document in the same state.
            EXPECT_EQ(doc.slides[k].MatchesDocument(d), c.matches[k]) << c.change << " slide " << k;
        }
    }
    // Bit for bit: a plane of +0 does not match one of -0.
    for (float& c : options.options.clipPlane) c = 0.0f;
    // Under an ordinary float comparison -0 equals +0 and the slide would still match, so the
    // refusal shows that the bits are compared. Setting +0 again brings the match back, which
    // proves the plane was the only difference.
    for (float& c : doc.clipPlane) c = -0.0f;
    EXPECT_FALSE(options.MatchesDocument(doc));
    for (float& c : doc.clipPlane) c = 0.0f;
    EXPECT_TRUE(options.MatchesDocument(doc));
}

TEST_F(Slides, LayerStatesAreComparedOnlyWhereTheyExist) {
    Slide& slide = Take(SlideRestoresLayers);
    EXPECT_TRUE(slide.MatchesDocument(doc));
    // A layer added after the slide has no state: nothing is read for it.
    scene.AddLayer("later", {{1, 1, 1}})->visible = 0;
    EXPECT_TRUE(slide.MatchesDocument(doc));
    // The first layer has a recorded opacity of 1, so this change must be noticed even though the
    // list is now longer than the slide's states.
    scene.list.layers[0]->opacity = 0.5f;
    EXPECT_FALSE(slide.MatchesDocument(doc));
}

TEST_F(Slides, NamesFollowTheViewAndSkipTakenNames) {
    auto names = [this] {
        std::string all;
        for (int i = 0; i < doc.slideCount; ++i) all += std::string(doc.slides[i].name) + " ";
        return all;
    };
    doc.camera.viewKind = 1;  // top
    doc.AddSlide();
    doc.AddSlide();
    EXPECT_EQ(names(), "Top-01 Top-02 ");
    // This frees the number 01. The next slide takes the lowest free number but still goes to the
    // end of the array, so the names are no longer in order.
    doc.DeleteSlide(0);
    doc.AddSlide();
    EXPECT_EQ(names(), "Top-02 Top-01 ");
    // The renaming frees 02 and takes 03. The next two slides therefore become 02 and 04, which
    // shows that the search for taken names ignores case.
    std::strcpy(doc.slides[0].name, "top-03");  // as the user typed it
    doc.AddSlide();
    EXPECT_EQ(names(), "top-03 Top-01 Top-02 ");
    doc.AddSlide();
    EXPECT_EQ(names(), "top-03 Top-01 Top-02 Top-04 ");
    doc.camera.viewKind = 5;  // no standard view
    doc.AddSlide();
    // Numbers are counted for each view name separately, so this one starts at 01 despite the four
    // slides before it.
    EXPECT_STREQ(doc.slides[4].name, "View-01");
}

// Stands in for the string table and gives the same 60 characters for any id. The text is cut to
// the buffer with its terminator, and the length returned is that of the cut text.
int LongNames(uint32_t, char* buffer, int size) {
    std::string text(60, 'x');
    std::snprintf(buffer, size_t(size), "%s", text.c_str());
    return int(std::strlen(buffer));
}

TEST_F(Slides, ALongViewNameStillGivesDistinctNamesThatFit) {
    SetStringTableLoader(LongNames);
    for (int i = 0; i < 3; ++i) doc.AddSlide();
    for (int i = 0; i < 3; ++i) {
        const char* name = doc.slides[i].name;
        // The name fills the field up to its terminator. The view name is what gets shortened,
        // because the last three characters must remain the dash and the number that tell the
        // slides apart.
        EXPECT_EQ(std::strlen(name), size_t(SlideNameSize - 1));
        EXPECT_EQ(std::string(name).substr(SlideNameSize - 4), "-0" + std::to_string(i + 1));
    }
}

TEST_F(Slides, DeletingKeepsTheCurrentSlideOnTheSameRecord) {
    for (int i = 0; i < 3; ++i) doc.AddSlide();
    // Deleting slide 0 moves the current record from index 2 to 1, so the index has to follow it.
    // Deleting the current slide itself leaves -1, for none.
    doc.currentSlide = 2;
    EXPECT_FALSE(doc.DeleteSlide(3));
    EXPECT_FALSE(doc.DeleteSlide(-1));
    EXPECT_TRUE(doc.DeleteSlide(0));
    EXPECT_EQ(doc.currentSlide, 1);
    EXPECT_STREQ(doc.GetCurrentSlide()->name, "Perspective-03");
    EXPECT_TRUE(doc.DeleteSlide(1));
    EXPECT_EQ(doc.currentSlide, -1);
    EXPECT_EQ(doc.GetCurrentSlide(), nullptr);
    doc.currentSlide = 5;  // as a damaged state may leave it
    EXPECT_EQ(doc.GetCurrentSlide(), nullptr);
    // One slide is left by now. Removing it also releases the array, and the AddSlide after it has
    // to start again from a null pointer.
    EXPECT_TRUE(doc.DeleteSlide(0));
    EXPECT_EQ(doc.slideCount, 0);
    EXPECT_EQ(doc.slides, nullptr);
    doc.AddSlide();
    EXPECT_EQ(doc.slideCount, 1);
}

TEST_F(Slides, AnnotationsGrowAndShrinkByOne) {
    Slide& slide = Take(SlideRestoresAll);
    Annotation note = {};
    note.Set(AnnotationArrow, 1, 2, 3, 4, "a", "me", 0xFF, 0, 0, 0);
    slide.AddAnnotation(note);  // the slide takes over the texts
    // Blanked by assignment and not freed, because the first record's texts now belong to the
    // slide. The next Set then starts without the old pointers.
    note = Annotation{};
    note.Set(AnnotationText, 0, 0, 0, 0, "b", nullptr, 0, 0, 0, 0);
    slide.AddAnnotation(note);
    // Index 2 equals the count and is the first one out of range. Deleting 0 afterwards moves the
    // second annotation down into its place.
    EXPECT_FALSE(slide.DeleteAnnotation(2));
    EXPECT_TRUE(slide.DeleteAnnotation(0));
    ASSERT_EQ(slide.annotationCount, 1);
    EXPECT_STREQ(slide.annotations[0].text, "b");
    EXPECT_TRUE(slide.DeleteAnnotation(0));
    EXPECT_EQ(slide.annotationCount, 0);
    EXPECT_EQ(slide.annotations, nullptr);
    slide.AddAnnotation(Annotation{});
    EXPECT_EQ(slide.annotationCount, 1);
}

TEST_F(Slides, AnimationsAreCopiedAndNamed) {
    MeshVertex points[3] = {};
    points[2].x = 7;
    Animation recorded = {};
    recorded.pointCount = 3;
    recorded.points = points;
    doc.modified = 0;
    doc.AddAnimation(recorded);
    doc.AddAnimation(recorded);
    std::strcpy(recorded.name, "walk");
    // The source lies in the very array that has to grow, so its contents must survive the move.
    // Its name is already set and is kept, which is why anim-01 appears twice.
    doc.AddAnimation(doc.animations[0]);  // a record of the list itself
    EXPECT_STREQ(doc.animations[0].name, "anim-01");
    EXPECT_STREQ(doc.animations[1].name, "anim-02");
    EXPECT_STREQ(doc.animations[2].name, "anim-01");
    EXPECT_EQ(doc.modified, 1);
    // Changing the caller's array after the calls shows that the document reads its own copy.
    points[2].x = 0;  // the copies own their points
    EXPECT_EQ(doc.animations[1].points[2].x, 7.0f);
    EXPECT_NE(doc.animations[2].points, doc.animations[0].points);
    doc.modified = 0;
    doc.AddAnimation(recorded);
    EXPECT_STREQ(doc.animations[3].name, "walk");
    EXPECT_EQ(doc.modified, 0);  // a named animation is not a change by itself
    EXPECT_FALSE(doc.DeleteAnimation(4));
    EXPECT_TRUE(doc.DeleteAnimation(0));
    EXPECT_EQ(doc.modified, 1);
    EXPECT_STREQ(doc.animations[0].name, "anim-02");
    // The list now holds anim-02, anim-01 and walk, so the first free number is 03. The record has
    // no points, and that is accepted too.
    doc.AddAnimation(Animation{});
    EXPECT_STREQ(doc.animations[3].name, "anim-03");
}

TEST_F(Slides, PathPointsKeepASpareRecord) {
    for (int i = 0; i < 3; ++i) {
        MeshVertex* p = doc.AddPathPoint();
        // The pointer is used before the next AddPathPoint, which may move the array. It also
        // overwrites the -1 left in this slot when it was the spare one.
        p->x = float(i);
        EXPECT_EQ(p, &doc.pathPoints[i]);
        doc.pathPoints[i + 1].x = -1;  // the spare slot is writable
    }
    EXPECT_EQ(doc.pathPointCount, 3);
    EXPECT_EQ(doc.pathPoints[2].x, 2.0f);
    // Clearing releases the array along with the count, so the spare record is gone as well.
    doc.ClearPath();
    EXPECT_EQ(doc.pathPointCount, 0);
    EXPECT_EQ(doc.pathPoints, nullptr);
}

}  // namespace
