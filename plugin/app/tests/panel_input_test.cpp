// Presses and releases over the panel's pages: layers shown and hidden by
// their check boxes, commands posted, slides opened and applied, context
// menus, the scroll bar, and nodes naming what the document no longer has.
#include <gtest/gtest.h>

#include "annotation.h"
#include "app_test_shell.h"
#include "command_dispatcher.h"
#include "layer.h"
#include "layer_list.h"
#include "panel_input.h"
#include "panel_test_input.h"
#include "panel_trees.h"
#include "slide.h"
#include "test_scene.h"
#include "view_document.h"
#include "viewer_state.h"

namespace {

struct PanelInputTest : ::testing::Test {
    TestDocument scene{200, 100};
    ViewDocument& d = scene.document;
    AppTestShell shell;
    FixedSource source;
    ScriptedInput input;
    void SetUp() override {
        Viewer() = ViewerState{};
        Viewer().CurrentDocument = &d;
    }
    void TearDown() override { Viewer() = ViewerState{}; }
    // Row r (0 the first) of the page, at x.
    static int32_t RowY(int32_t r) { return 30 + 16 * r + 5; }
    void Click(PanelNode* root, int32_t x, int32_t y, bool doubleClick = false) {
        OnPanelPress(root, source, x, y, false, doubleClick);
        OnPanelLeftRelease(root, source, x, y, input);
    }
    void RightClick(PanelNode* root, int32_t x, int32_t y) {
        OnPanelPress(root, source, x, y, true, false);
        OnPanelRightRelease(root, source, x, y);
    }
};

TEST_F(PanelInputTest, CheckBoxOfALayerHidesAndShowsIt) {
    scene.AddLayer("walls", {{0, 0, 0}});
    scene.AddLayer("roof", {{0, 0, 1}});
    PanelNode* root = BuildLayersTree(&d);
    PanelNode* roof = root->children[0]->children[1];
    ASSERT_EQ(d.layers->layers[1]->visible, 1);
    Click(root, 30, RowY(2));
    EXPECT_EQ(d.layers->layers[1]->visible, 0);
    EXPECT_EQ(d.layers->layers[0]->visible, 1);
    EXPECT_EQ(root->selection, roof);
    ASSERT_FALSE(shell.redraws.empty());
    EXPECT_TRUE(shell.redraws.back().rerender);
    Click(root, 30, RowY(2));
    EXPECT_EQ(d.layers->layers[1]->visible, 1);
    // The text only makes it current.
    Click(root, 60, RowY(2));
    EXPECT_EQ(d.layers->layers[1]->visible, 1);
    // Pressed on one box, released on the other: nothing, and the selection
    // is the pressed node.
    OnPanelPress(root, source, 30, RowY(1), false, false);
    OnPanelLeftRelease(root, source, 30, RowY(2), input);
    EXPECT_EQ(d.layers->layers[0]->visible, 1);
    EXPECT_EQ(d.layers->layers[1]->visible, 1);
    EXPECT_EQ(root->selection, root->children[0]->children[0]);
    EXPECT_EQ(root->pressedNode, nullptr);
    // A press on nothing (below the rows, above the layer's page) clears the
    // selection at the release.
    Click(root, 100, 150);
    EXPECT_EQ(root->selection, nullptr);
    delete root;
}

TEST_F(PanelInputTest, NodesNamingLayersOrSlidesNoLongerThereDoNothing) {
    scene.AddLayer("walls", {{0, 0, 0}});
    ASSERT_TRUE(d.AddSlide());
    PanelNode* layers = BuildLayersTree(&d);
    PanelNode* slides = BuildPresentationTree(&d);
    layers->children[0]->children[0]->value = 5;
    slides->children[0]->children[0]->value = 3;
    Click(layers, 30, RowY(1));
    Click(slides, 60, RowY(1));
    EXPECT_EQ(d.layers->layers[0]->visible, 1);
    EXPECT_TRUE(shell.redraws.size() <= 2u);  // only the presses' repaints
    delete layers;
    delete slides;
}

TEST_F(PanelInputTest, CommandItemsPostTheirCommandFromTheCheckBoxOnly) {
    PanelNode* root = BuildPreferencesTree();
    Click(root, 30, RowY(1));  // "House"
    ASSERT_EQ(shell.posted.size(), 1u);
    EXPECT_EQ(shell.posted[0].id, CmdHouse);
    Click(root, 60, RowY(2));  // the text of "Pattern"
    EXPECT_EQ(shell.posted.size(), 1u);
    delete root;
}

TEST_F(PanelInputTest, SlidesOpenOnDoubleClickAndRightClicksOpenTheirMenus) {
    ASSERT_TRUE(d.AddSlide());
    ASSERT_TRUE(d.AddSlide());
    Annotation a{};
    a.Set(AnnotationText, 0, 0, 1, 1, "note", nullptr, 0, 0, 0, 0);
    d.slides[0].AddAnnotation(a);
    PanelNode* root = BuildPresentationTree(&d);
    PanelNode* first = root->children[0]->children[0];
    ASSERT_TRUE(first->IsOpen());
    Click(root, 45, RowY(1), true);  // double click on the text
    EXPECT_FALSE(first->IsOpen());
    Click(root, 10, RowY(1));  // the open box
    EXPECT_TRUE(first->IsOpen());
    Click(root, 10, RowY(3));  // the second slide has no annotations: no box, a line
    EXPECT_EQ(shell.beeps, 0);
    Click(root, 45, RowY(3), true);
    EXPECT_EQ(shell.beeps, 1);  // nothing to open

    const struct {
        int32_t row, x;  // pictures or texts
        const char* call;
    } cases[] = {{0, 10, "menu 121"}, {1, 45, "menu 121"}, {2, 50, "menu 191"}, {5, 30, "menu 188"}};
    for (const auto& c : cases) {
        shell.calls.clear();
        RightClick(root, c.x, RowY(c.row));
        EXPECT_EQ(shell.calls, std::vector<std::string>{c.call}) << c.row;
    }
    // A right release elsewhere than the press beeps only on the same part.
    RightClick(root, 100, RowY(4));  // the spacer: no part
    EXPECT_EQ(shell.beeps, 1);
    delete root;
}

// A command chosen from the menu may rebuild the panel's trees, freeing
// the root the release came from: the release leaves it alone then (the
// sanitizer reports a write to the freed root).
TEST_F(PanelInputTest, AMenuThatReplacesTheTreesLeavesTheOldRootAlone) {
    ASSERT_TRUE(d.AddSlide());
    Panel().roots[1] = BuildPresentationTree(&d);
    PanelNode* old = Panel().roots[1];
    shell.duringMenu = [&] {
        FreePanelTrees();
        Panel().roots[1] = BuildPresentationTree(&d);
    };
    RightClick(old, 45, RowY(1));
    EXPECT_EQ(shell.calls, std::vector<std::string>{"menu 121"});
    EXPECT_NE(Panel().roots[1], nullptr);
    FreePanelTrees();
}

TEST_F(PanelInputTest, RightClickOnALayerBeeps) {
    scene.AddLayer("walls", {{0, 0, 0}});
    PanelNode* root = BuildLayersTree(&d);
    RightClick(root, 30, RowY(1));
    EXPECT_EQ(shell.beeps, 1);
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_EQ(d.layers->layers[0]->visible, 1);
    delete root;
}

TEST_F(PanelInputTest, ScrollBarScrollsWithTheLeftButtonOnly) {
    for (int i = 0; i < 30; ++i) scene.AddLayer("layer", {{0, 0, 0}});
    PanelNode* root = BuildLayersTree(&d);
    source.height = 160;
    int32_t downY = 30 + 160 - 5;
    OnPanelPress(root, source, 185, downY, true, false);
    OnPanelRightRelease(root, source, 185, downY);
    EXPECT_EQ(root->scrollOffset, 16);  // the right press did not scroll; the release did
    root->StopScroll();
    root->scrollOffset = 0;
    shell.calls.clear();
    OnPanelPress(root, source, 185, downY, true, false);
    EXPECT_EQ(root->scrollOffset, 0);
    EXPECT_TRUE(shell.calls.empty());
    OnPanelRightRelease(root, source, 100, 250);
    OnPanelPress(root, source, 185, downY, false, false);
    EXPECT_EQ(root->scrollOffset, 16);
    EXPECT_EQ(root->scrollAction, ScrollLineDownAction);
    EXPECT_EQ(shell.calls.back(), "timer 1 500");
    OnPanelLeftRelease(root, source, 185, downY, input);
    EXPECT_EQ(root->scrollAction, 0);
    EXPECT_EQ(shell.calls.back(), "kill 1");
    EXPECT_EQ(root->scrollOffset, 16);  // the release ended the repeat, no further scroll

    // Dragging the thumb down by half the track scrolls half the rows.
    root->scrollOffset = 0;
    int32_t thumbY = 30 + 14;
    OnPanelPress(root, source, 185, thumbY, false, false);
    ASSERT_EQ(root->scrollAction, ScrollThumbDrag);
    OnPanelDrag(root, source, 185, thumbY + (160 - 31) / 2);
    EXPECT_EQ(root->scrollOffset, 16 * 15);
    PanelLayout painted;
    source.LayOut(root, painted);      // the repaint between two moves
    OnPanelDrag(root, source, 185, thumbY + 1000);  // stops at the end
    EXPECT_EQ(root->scrollOffset, 16 * ((160 - 31 - (160 - 31) * 10 / 31) * 31 / (160 - 31)));
    OnPanelLeftRelease(root, source, 185, thumbY, input);
    EXPECT_EQ(root->scrollAction, 0);
    delete root;
}

}  // namespace
