// The layout of the panel's pages: where a row's check box, swatch, text,
// picture and open box lie, the cut of long layer names, the scroll bar
// and the corrections of a scroll position past the rows.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "annotation.h"
#include "app_test_shell.h"
#include "command_dispatcher.h"
#include "layer.h"
#include "layer_list.h"
#include "panel_layout.h"
#include "panel_trees.h"
#include "slide.h"
#include "test_scene.h"
#include "view_document.h"
#include "viewer_state.h"

namespace {

// Every character 6 pixels wide, 13 high: rows of 16 pixels.
struct FixedMeasure : PanelTextMeasure {
    void Measure(const char*, int32_t length, bool bold, int32_t* width, int32_t* height) override {
        *width = length * (bold ? 7 : 6);
        *height = 13;
    }
};

using Rect = std::array<int32_t, 4>;

Rect RectOf(const PanelItem& item) { return {item.rect[0], item.rect[1], item.rect[2], item.rect[3]}; }

const PanelItem* Find(const PanelLayout& layout, int32_t kind, const PanelNode* node) {
    for (const PanelItem& item : layout.items)
        if (item.kind == kind && item.node == node) return &item;
    return nullptr;
}

struct PanelLayoutTest : ::testing::Test {
    TestDocument scene{200, 100};
    ViewDocument& d = scene.document;
    AppTestShell shell;
    FixedMeasure measure;
    PanelLayout layout;
    void SetUp() override {
        Viewer() = ViewerState{};
        Viewer().CurrentDocument = &d;
    }
    void TearDown() override { Viewer() = ViewerState{}; }
};

TEST_F(PanelLayoutTest, LayerRowPlacesCheckBoxSwatchAndText) {
    Layer* walls = scene.AddLayer("walls", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    walls->AddTriangle(0, 1, 2, 0x0000FF, 0);
    walls->AddEdge(0, 1, 0x00FF00, 0, 0, 1);
    Layer* empty = scene.AddLayer("empty", {{0, 0, 0}});
    empty->visible = 0;
    PanelNode* root = BuildLayersTree(&d);
    ASSERT_TRUE(LayOutPanel(root, 2, 30, 190, 300, measure, layout));
    PanelNode* header = root->children[0];
    PanelNode* row = header->children[0];
    const struct {
        int32_t kind;
        const PanelNode* node;
        Rect rect;
    } cases[] = {
        {ItemPicture, header, {4, 29, 21, 46}}, {ItemText, header, {24, 30, 24 + 7 * 0, 43}},
        {ItemCheckBox, row, {24, 46, 37, 59}},  {ItemSwatch, row, {40, 47, 45, 58}},
        {ItemText, row, {47, 47, 77, 60}},      {ItemCheckBox, header->children[1], {24, 62, 37, 75}},
    };
    for (const auto& c : cases) {
        const PanelItem* item = Find(layout, c.kind, c.node);
        ASSERT_NE(item, nullptr) << c.kind;
        if (c.kind == ItemText && c.node == header) continue;  // its width is the string table's
        EXPECT_EQ(RectOf(*item), c.rect) << c.kind;
    }
    EXPECT_TRUE(Find(layout, ItemCheckBox, row)->state & ItemChecked);
    EXPECT_FALSE(Find(layout, ItemCheckBox, header->children[1])->state & ItemChecked);
    EXPECT_EQ(Find(layout, ItemSwatch, row)->colour, 0x0000FFu);  // the first triangle's
    EXPECT_FALSE(Find(layout, ItemSwatch, header->children[1])->state & ItemColour);
    d.renderMode = 1011;
    LayOutPanel(root, 2, 30, 190, 300, measure, layout);
    EXPECT_EQ(Find(layout, ItemSwatch, row)->colour, 0x00FF00u);  // the first edge's in wireframe
    EXPECT_EQ(root->rowHeight, 16);
    EXPECT_EQ(root->contentBottom, 30 + 3 * 16);
    EXPECT_FALSE(layout.scrollBar);

    // The hit test names the node and the part under the point.
    const struct {
        int32_t x, y;
        const PanelNode* node;
        int32_t part;
    } hits[] = {{30, 50, row, PartCheckBox}, {42, 50, row, PartSwatch},   {50, 50, row, PartText},
                {24, 46, row, PartCheckBox}, {36, 58, row, PartCheckBox}, {30, 65, header->children[1], PartCheckBox}};
    for (const auto& h : hits) {
        const PanelItem* item = HitPanelItem(layout, h.x, h.y);
        ASSERT_NE(item, nullptr) << h.x << "," << h.y;
        EXPECT_EQ(item->node, h.node) << h.x << "," << h.y;
        EXPECT_EQ(item->part, h.part) << h.x << "," << h.y;
    }
    EXPECT_EQ(HitPanelItem(layout, 38, 50), nullptr);   // between box and swatch
    EXPECT_EQ(HitPanelItem(layout, 30, 200), nullptr);  // below the rows
    delete root;
}

TEST_F(PanelLayoutTest, LongLayerNameIsCutBeforeTheScrollBar) {
    scene.AddLayer("abcdefghijklmnopqrstuvwxyz", {{0, 0, 0}});
    PanelNode* root = BuildLayersTree(&d);
    LayOutPanel(root, 2, 30, 190, 300, measure, layout);
    const PanelItem* text = Find(layout, ItemText, root->children[0]->children[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->state & ItemCut);
    // 17 characters and " ..." (126 pixels) fit between 47 and 175.
    EXPECT_EQ(RectOf(*text), (Rect{47, 47, 47 + 126, 47 + 13 + 3}));
    delete root;
    // A name of 120 pixels ending 15 pixels from the right stays whole;
    // one pixel less room cuts it.
    scene.list.layers[0]->name[20] = '\0';
    for (int32_t right : {182, 181}) {
        root = BuildLayersTree(&d);
        LayOutPanel(root, 2, 30, right, 300, measure, layout);
        text = Find(layout, ItemText, root->children[0]->children[0]);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ((text->state & ItemCut) != 0, right == 181) << right;
        delete root;
    }
}

TEST_F(PanelLayoutTest, SlideAndAnnotationRowsWithPicturesAndBoxes) {
    ASSERT_TRUE(d.AddSlide());
    ASSERT_TRUE(d.AddSlide());
    d.slides[1].flags = 2;
    Annotation a{};
    a.Set(AnnotationText, 0, 0, 1, 1, "note", nullptr, 0, 0, 0, 0);
    d.slides[0].AddAnnotation(a);
    PanelNode* root = BuildPresentationTree(&d);
    LayOutPanel(root, 2, 30, 190, 300, measure, layout);
    PanelNode* header = root->children[0];
    PanelNode* withNote = header->children[0];
    EXPECT_EQ(Find(layout, ItemPicture, header)->iconX, 74);
    EXPECT_EQ(Find(layout, ItemPicture, withNote)->iconX, 308);
    EXPECT_EQ(Find(layout, ItemPicture, header->children[1])->iconX, 182);
    EXPECT_EQ(Find(layout, ItemPicture, root->children[2])->iconX, 236);
    // A slide counts as a leaf: picture and text right of its lines.
    EXPECT_EQ(RectOf(*Find(layout, ItemPicture, withNote)), (Rect{24, 45, 41, 62}));
    EXPECT_EQ(Find(layout, ItemText, withNote)->rect[0], 12 + 28);
    // Its annotation one level in, at x 32.
    EXPECT_EQ(Find(layout, ItemText, withNote->children[0])->rect[0], 32 + 12);
    // Its annotations fold with the open box left of its lines.
    ASSERT_NE(Find(layout, ItemOpenBox, withNote), nullptr);
    EXPECT_EQ(RectOf(*Find(layout, ItemOpenBox, withNote)), (Rect{8, 48, 16, 56}));
    EXPECT_EQ(Find(layout, ItemOpenBox, header->children[1]), nullptr);
    delete root;
}

TEST_F(PanelLayoutTest, OpenBoxesBelowTheFirstLevel) {
    PanelNode root(nullptr, 0x1840, -1);
    PanelNode* group = root.AddChild("group", 0x3820, -1, 2, 62);
    PanelNode* inner = group->AddChild("inner", 0x2020, -1, 20, 62);
    inner->AddChild("leaf", 0x2000, 0);
    LayOutPanel(&root, 2, 30, 190, 300, measure, layout);
    EXPECT_EQ(Find(layout, ItemOpenBox, group), nullptr);  // depth 1: no box
    const PanelItem* box = Find(layout, ItemOpenBox, inner);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(RectOf(*box), (Rect{8, 48, 16, 56}));
    EXPECT_FALSE(box->state & ItemOpen);  // closed: not opened at construction
    EXPECT_EQ(HitPanelItem(layout, 10, 50)->part, PartOpenBox);
    inner->SetOpen(true);
    LayOutPanel(&root, 2, 30, 190, 300, measure, layout);
    EXPECT_TRUE(Find(layout, ItemOpenBox, inner)->state & ItemOpen);
    EXPECT_EQ(Find(layout, ItemText, inner->children[0])->rect[0], 12 + 20 + 12);
}

TEST_F(PanelLayoutTest, ScrollBarAndScrollCorrections) {
    for (int i = 0; i < 29; ++i) scene.AddLayer("layer", {{0, 0, 0}});
    PanelNode* root = BuildLayersTree(&d);  // 30 rows of 16: 480 pixels
    ASSERT_TRUE(LayOutPanel(root, 2, 30, 190, 160, measure, layout));
    EXPECT_TRUE(layout.scrollBar);
    EXPECT_EQ(layout.contentHeight, 480);
    // Thumb: rows 0 to 10 of 30 over 160 - 24 pixels.
    EXPECT_EQ(RectOf(*Find(layout, ItemScrollThumb, root)), (Rect{178, 42, 189, 42 + 10 * 136 / 30 + 1}));
    EXPECT_EQ(Find(layout, ItemScrollPageUp, root), nullptr);
    EXPECT_EQ(HitPanelItem(layout, 185, 34)->kind, ItemScrollUp);
    EXPECT_EQ(HitPanelItem(layout, 185, 30 + 160 - 5)->kind, ItemScrollDown);
    EXPECT_EQ(HitPanelItem(layout, 185, 150)->kind, ItemScrollPageDown);
    // Only rows inside the area are laid out.
    EXPECT_EQ(Find(layout, ItemCheckBox, root->children[0]->children[9]), nullptr);
    EXPECT_NE(Find(layout, ItemCheckBox, root->children[0]->children[8]), nullptr);

    // Scrolled to the end, then rows closed: all fits, the offset goes to 0.
    root->scrollOffset = 320;
    ASSERT_TRUE(LayOutPanel(root, 2, 30, 190, 160, measure, layout));
    EXPECT_NE(Find(layout, ItemCheckBox, root->children[0]->children[28]), nullptr);
    root->children[0]->SetOpen(false);
    EXPECT_FALSE(LayOutPanel(root, 2, 30, 190, 160, measure, layout));
    EXPECT_EQ(root->scrollOffset, 0);
    EXPECT_TRUE(LayOutPanel(root, 2, 30, 190, 160, measure, layout));
    EXPECT_FALSE(layout.scrollBar);

    // Past the last row with room below it: back up row by row until the
    // last row ends within a row of the bottom.
    root->children[0]->SetOpen(true);
    root->scrollOffset = 400;  // rows 25 to 29 shown, 5 rows of room below
    EXPECT_FALSE(LayOutPanel(root, 2, 30, 190, 160, measure, layout));
    EXPECT_EQ(root->scrollOffset, 336);
    EXPECT_TRUE(LayOutPanel(root, 2, 30, 190, 160, measure, layout));
    delete root;
}

}  // namespace
