// The selection of the panel's pages as the commands read it, and the
// Presentation page following the document's slides and animations.
#include <gtest/gtest.h>

#include "animation.h"
#include "annotation.h"
#include "app_test_shell.h"
#include "panel_selection.h"
#include "panel_trees.h"
#include "slide.h"
#include "test_scene.h"
#include "view_document.h"
#include "viewer_state.h"

namespace {

// Each test starts from a document with one layer, two slides and one animation, where only the
// second slide carries an annotation. SetUp makes it the viewer's current document and builds the
// page trees from it last, once everything they list is in place. The tests then either set a
// page's selection pointer and read it back through the queries the commands use, or change the
// document, notify the panel and look at the nodes that result.
struct PanelSelectionTest : ::testing::Test {
    TestDocument scene{200, 100};
    ViewDocument& d = scene.document;
    AppTestShell shell;
    void SetUp() override {
        Viewer() = ViewerState{};
        Viewer().CurrentDocument = &d;
        scene.AddLayer("walls", {{0, 0, 0}, {1, 1, 1}});
        scene.list.UpdateBounds();
        ASSERT_TRUE(d.AddSlide());
        ASSERT_TRUE(d.AddSlide());
        Annotation a{};
        a.Set(AnnotationText, 0, 0, 1, 1, "note", nullptr, 0, 0, 0, 0);
        d.slides[1].AddAnnotation(a);
        Animation walk{};
        d.AddAnimation(walk);
        BuildPanelTrees(&d);
    }
    void TearDown() override {
        FreePanelTrees();
        Viewer() = ViewerState{};
    }
    // Looks the root up on each call, so no test keeps a root pointer across a panel update. Child
    // 0 is the slides header, child 1 a spacer, child 2 the animations header.
    PanelNode* Presentation() { return PanelRoot(2); }
};

TEST_F(PanelSelectionTest, CommandsReadTheSelectedSlideAnimationOrAnnotation) {
    PanelNode* slides = Presentation()->children[0];
    PanelNode* animations = Presentation()->children[2];
    // -9 is no index, so the 1 and 0 read later must come from the call that succeeds.
    int32_t s = -9, a = -9;
    EXPECT_EQ(PanelSelectedSlide(), -1);
    EXPECT_FALSE(PanelSelectedAnnotation(&s, &a));
    Presentation()->selection = slides->children[1];
    EXPECT_EQ(PanelSelectedSlide(), 1);
    EXPECT_EQ(PanelSelectedAnimation(), -1);
    Presentation()->selection = slides->children[1]->children[0];
    EXPECT_TRUE(PanelSelectedAnnotation(&s, &a));
    EXPECT_EQ(s, 1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(PanelSelectedSlide(), -1);
    Presentation()->selection = animations->children[0];
    EXPECT_EQ(PanelSelectedAnimation(), 0);
    Presentation()->selection = slides;  // the header names none
    EXPECT_EQ(PanelSelectedSlide(), -1);
}

TEST_F(PanelSelectionTest, ThePageFollowsTheSlidesAndAnimations) {
    ASSERT_TRUE(d.AddSlide());
    PanelSlidesChanged(2);
    ASSERT_NE(Presentation()->selection, nullptr);
    EXPECT_EQ(Presentation()->selection, Presentation()->children[0]->children[2]);
    EXPECT_EQ(PanelSelectedSlide(), 2);
    ASSERT_TRUE(d.DeleteSlide(0));
    // -1 asks for no selection, whereas the 2 above named the slide to select.
    PanelSlidesChanged(-1);
    EXPECT_EQ(Presentation()->selection, nullptr);
    EXPECT_EQ(Presentation()->children[0]->childCount, 2);
    Animation run{};
    d.AddAnimation(run);
    PanelAnimationsChanged(1);
    EXPECT_EQ(PanelSelectedAnimation(), 1);
}

TEST_F(PanelSelectionTest, AStaleSlideSelectionIsDropped) {
    Presentation()->selection = Presentation()->children[0]->children[0];
    ClearStalePanelSlide();
    EXPECT_NE(Presentation()->selection, nullptr);  // the view is still the slide's
    // The slides were added with the camera where it still stood at the first call; moving the eye
    // makes the view differ from the slide's.
    d.camera.eye.x += 5;
    ClearStalePanelSlide();
    EXPECT_EQ(Presentation()->selection, nullptr);
    // A node naming a slide the document no longer has.
    Presentation()->selection = Presentation()->children[0]->children[1];
    Presentation()->selection->value = 7;
    ClearStalePanelSlide();
    EXPECT_EQ(Presentation()->selection, nullptr);
}

TEST_F(PanelSelectionTest, TheSunlightNodeIsSelectedOnThePreferencesPage) {
    EXPECT_FALSE(PanelSunlightSelected());
    SelectPanelSunlight();
    EXPECT_TRUE(PanelSunlightSelected());
    // Spacers are children 1 and 3 of the page, so child 4 is its third header; the sunlight node
    // is that header's last child.
    EXPECT_EQ(PanelRoot(0)->selection, PanelRoot(0)->children[4]->children[4]);
}

}  // namespace
