// The control panel's trees built from a real document: the three pages'
// nodes, rows shown through open nodes, scrolling, removal, and page
// indexes outside the three pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "animation.h"
#include "annotation.h"
#include "app_state.h"
#include "app_test_shell.h"
#include "command_dispatcher.h"
#include "layer_list.h"
#include "panel_trees.h"
#include "slide.h"
#include "string_resources.h"
#include "test_scene.h"
#include "view_document.h"
#include "viewer_state.h"

namespace {

// Each string of the table reads "#<id>".
int NumberedStrings(uint32_t id, char* buffer, int size) { return std::snprintf(buffer, size_t(size), "#%u", id); }

// Builds the page trees from a test document, flattens them into rows of plain values and compares
// these with expected tables; other tests work on the nodes themselves, covering open state,
// scrolling, selection and removal. A root returned by one of the single-page build functions
// belongs to the test, which deletes it, while the roots made by BuildPanelTrees are released in
// TearDown through FreePanelTrees. The fixture installs NumberedStrings before a tree is built, so
// labels from the string table read as their ids and the tables do not depend on the real texts.
struct Row {
    int depth;
    std::string label;
    uint32_t flags;
    int32_t value;
    int32_t iconX, iconY;
    bool operator==(const Row&) const = default;
};

// gtest uses this to print the rows when a comparison fails. The flags are written in hex to match
// the tables, and std::dec puts the stream back before the value and icon position.
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.depth << " '" << r.label << "' 0x" << std::hex << r.flags << std::dec << " " << r.value << " ("
               << r.iconX << "," << r.iconY << ")";
}

// Walks depth first, a node before its children, and goes into closed nodes too, so the rows show
// the whole tree and not just what is visible. The node passed in is not listed, which gives the
// root's children depth 0.
void Flatten(const PanelNode* node, int depth, std::vector<Row>& rows) {
    for (int32_t i = 0; i < node->childCount; ++i) {
        const PanelNode* c = node->children[i];
        // A std::string cannot be made from a null pointer, so a missing label becomes an empty
        // one. A row therefore cannot tell the two apart, and the preferences test checks the
        // spacer's null label separately.
        rows.push_back({depth, c->label ? c->label : "", c->flags, c->value, c->iconX, c->iconY});
        Flatten(c, depth + 1, rows);
    }
}

std::vector<Row> Rows(const PanelNode* root) {
    std::vector<Row> rows;
    Flatten(root, 0, rows);
    return rows;
}

struct PanelTreeTest : ::testing::Test {
    TestDocument scene{200, 100};
    ViewDocument& d = scene.document;
    AppTestShell shell;
    void SetUp() override {
        SetStringTableLoader(NumberedStrings);
        ResetAppState();
    }
    void TearDown() override {
        FreePanelTrees();
        SetStringTableLoader(nullptr);
        ResetAppState();
    }
    // A failed ASSERT_TRUE returns from this helper only: the failure is recorded, but the calling
    // test goes on with fewer slides.
    void AddSlide(const char* name, std::vector<const char*> notes) {
        ASSERT_TRUE(d.AddSlide());
        Slide& s = d.slides[d.slideCount - 1];
        std::snprintf(s.name, sizeof s.name, "%s", name);
        for (const char* note : notes) {
            Annotation a{};
            a.Set(AnnotationText, 0, 0, 1, 1, note, "me", 0, 0, 0, 0);
            s.AddAnnotation(a);  // the slide takes the texts
        }
    }
    void AddAnimation(const char* name) {
        Animation a{};
        std::snprintf(a.name, sizeof a.name, "%s", name);
        d.AddAnimation(a);
    }
};

TEST_F(PanelTreeTest, PreferencesPageHoldsItsHeadersItemsAndSpacers) {
    PanelNode* root = BuildPreferencesTree();
    EXPECT_EQ(root->flags, 0x1840u);
    EXPECT_EQ(root->value, -1);
    EXPECT_EQ(root->label, nullptr);
    const std::vector<Row> expected = {
        {0, "#10200", 0x3820, -1, 2, 62},
        {1, "#10201", 0x1, 1055, -1, -1},
        {1, "#10202", 0x1, 1056, -1, -1},
        {1, "#10203", 0x1, 1071, -1, -1},
        {1, "#10204", 0x1, 1022, -1, -1},
        {1, "#10205", 0x1, 1059, -1, -1},
        {1, "#10206", 0x1, 1103, -1, -1},
        {1, "#10216", 0x20A0, -1, 92, 62},
        {0, "", 0, -1, -1, -1},
        {0, "#10207", 0x3820, -1, 20, 62},
        {1, "#10209", 0x1, 1017, -1, -1},
        {1, "#10211", 0x101, 1014, -1, -1},
        {1, "#10212", 0x1, 1016, -1, -1},
        {1, "#10213", 0x1, 1100, -1, -1},
        {1, "#10214", 0x1, 1101, -1, -1},
        {0, "", 0, -1, -1, -1},
        {0, "#10217", 0x3820, -1, 38, 62},
        {1, "#10218", 0x2030, -1, 128, 62},
        {1, "#10219", 0x1, 1023, -1, -1},
        {1, "#10220", 0x1, 1019, -1, -1},
        {1, "#10221", 0x1, 1013, -1, -1},
        {1, "#10222", 0xA020, -1, 146, 62},
    };
    EXPECT_EQ(Rows(root), expected);
    EXPECT_EQ(root->children[1]->label, nullptr);  // a spacer has no label at all
    delete root;
}

TEST_F(PanelTreeTest, LayersPageListsTheDocumentsLayersByIndexSkippingPrimitivesOnlyOnes) {
    scene.AddLayer("walls", {{0, 0, 0}});
    // This layer takes index 1 in the document's list but gets no node. The node for "roof" still
    // has value 2, because the value is the index in the list and not the position among the
    // header's children.
    scene.list.AddPrimitivesLayer("points");
    scene.AddLayer("roof", {{0, 0, 1}});
    PanelNode* root = BuildLayersTree(&d);
    const std::vector<Row> expected = {
        {0, "#10223", 0x3822, -1, 56, 62}, {1, "walls", 0x3, 0, -1, -1}, {1, "roof", 0x3, 2, -1, -1}};
    EXPECT_EQ(Rows(root), expected);
    delete root;
}

TEST_F(PanelTreeTest, PresentationPageHoldsSlidesWithAnnotationsAndAnimations) {
    AddSlide("hall", {"door", "stairs"});
    AddSlide("garden", {});
    AddAnimation("walk");
    PanelNode* root = BuildPresentationTree(&d);
    // Annotation values count within their slide: "door" and "stairs" are 0 and 1 under slide 0.
    // An annotation is thus identified by its own value together with its parent's.
    const std::vector<Row> expected = {
        {0, "#10224", 0x3828, -1, -1, -1},  {1, "hall", 0x3028, 0, -1, -1},   {2, "door", 0x22000, 0, -1, -1},
        {2, "stairs", 0x22000, 1, -1, -1},  {1, "garden", 0x3028, 1, -1, -1}, {0, "", 0, -1, -1, -1},
        {0, "#10225", 0x13820, -1, -1, -1}, {1, "walk", 0x12020, 0, -1, -1},
    };
    EXPECT_EQ(Rows(root), expected);
    delete root;

    // Without slides or animations both headers are still there.
    TestDocument empty;
    root = BuildPresentationTree(&empty.document);
    const std::vector<Row> headers = {
        {0, "#10224", 0x3828, -1, -1, -1}, {0, "", 0, -1, -1, -1}, {0, "#10225", 0x13820, -1, -1, -1}};
    EXPECT_EQ(Rows(root), headers);
    // A header is found by its kind even when it has no children; the animations header is child 2
    // because the spacer takes place 1.
    EXPECT_EQ(root->FindGroup(PanelAnimation), root->children[2]);
    EXPECT_EQ(root->FindGroup(PanelSlide), root->children[0]);
    delete root;
}

TEST_F(PanelTreeTest, BuildingClosesThePanelAndReopensOnPreferences) {
    scene.AddLayer("walls", {{0, 0, 0}});
    // Both start at values other than the expected ones, so the checks below prove that
    // BuildPanelTrees sets them.
    Viewer().PanelPage = 2;
    Dispatcher().rememberedPage = 1;
    BuildPanelTrees(&d);
    EXPECT_EQ(Viewer().PanelPage, PanelClosed);
    EXPECT_EQ(Dispatcher().rememberedPage, 0);
    ASSERT_NE(PanelRoot(1), nullptr);
    EXPECT_EQ(PanelRoot(1)->children[0]->childCount, 1);
    // The trees exist, but no page is open, so there is no open root until PanelPage names one.
    EXPECT_EQ(OpenPanelRoot(), nullptr);
    // Pages outside the three have no tree.
    for (int32_t page : {-2, -1, 3, 1000}) EXPECT_EQ(PanelRoot(page), nullptr) << page;
    Viewer().PanelPage = 2;
    EXPECT_EQ(OpenPanelRoot(), PanelRoot(2));
}

TEST_F(PanelTreeTest, RowsAreCountedThroughOpenNodesOnly) {
    PanelNode* root = BuildPreferencesTree();
    PanelNode* visualization = root->children[2];
    PanelNode* outlines = visualization->children[1];
    EXPECT_EQ(root->VisibleIndex(root->children[0]), 0);
    // The first header is row 0, its seven items rows 1 to 7, the spacer row 8 and the second
    // header row 9, so that header's second item is row 11.
    EXPECT_EQ(root->VisibleIndex(outlines), 11);
    EXPECT_EQ(root->VisibleRowCount(), 22);
    EXPECT_TRUE(root->children[0]->SetOpen(false));
    EXPECT_FALSE(root->children[0]->SetOpen(false));  // unchanged
    EXPECT_FALSE(root->children[1]->SetOpen(false));  // a spacer has no children
    // Closing the first header hides its seven items: 11 - 7 = 4.
    EXPECT_EQ(root->VisibleIndex(outlines), 4);
    EXPECT_TRUE(visualization->SetOpen(false));
    // A node below a closed one has no row, and -1 says so.
    EXPECT_EQ(root->VisibleIndex(outlines), -1);
    EXPECT_EQ(root->VisibleIndex(nullptr), -1);
    root->SetOpenAll(true);
    EXPECT_EQ(root->VisibleIndex(outlines), 11);
    root->SetOpenAll(false);
    EXPECT_TRUE(root->IsOpen());  // the root itself stays open
    // The three headers and the two spacers between them.
    EXPECT_EQ(root->VisibleRowCount(), 5);
    delete root;
}

TEST_F(PanelTreeTest, EnsureVisibleOpensAncestorsAndScrollsTheRowIn) {
    AddSlide("hall", {"door", "stairs"});
    for (int i = 0; i < 20; ++i) AddSlide("more", {});
    PanelNode* root = BuildPresentationTree(&d);
    PanelNode* stairs = root->children[0]->children[0]->children[1];
    root->SetOpenAll(false);
    const int32_t r = 16;
    // The area is 5 * 16 + 7 = 87 pixels high; the 7 left over do not count as a sixth row.
    root->EnsureVisible(stairs, r, 5 * r + 7);  // five rows
    EXPECT_TRUE(root->children[0]->IsOpen());
    EXPECT_TRUE(root->children[0]->children[0]->IsOpen());
    // The header is row 0, "hall" row 1 and "door" row 2. The other slides have no annotations, so
    // opening these two ancestors is enough to show the row.
    EXPECT_EQ(root->VisibleIndex(stairs), 3);
    EXPECT_EQ(root->scrollOffset, 0);  // already within the five rows
    // "hall" shows two annotations, so the slide at index k after it is row k + 3, and index 20 is
    // row 23.
    PanelNode* last = root->children[0]->children[20];
    root->EnsureVisible(last, r, 5 * r + 7);
    EXPECT_EQ(root->scrollOffset, (23 - 5 + 1) * r);  // row 23 at the bottom
    root->EnsureVisible(stairs, r, 5 * r + 7);
    EXPECT_EQ(root->scrollOffset, 3 * r);  // row 3 at the top
    // Rows 3 to 7 are shown: row 7 stays, row 8 just below scrolls one row.
    root->EnsureVisible(root->children[0]->children[4], r, 5 * r + 7);
    EXPECT_EQ(root->scrollOffset, 3 * r);
    root->EnsureVisible(root->children[0]->children[5], r, 5 * r + 7);
    EXPECT_EQ(root->scrollOffset, 4 * r);
    root->EnsureVisible(stairs, r, 5 * r + 7);
    // A tree area lower than a row still puts the row on top.
    root->EnsureVisible(last, r, r / 2);
    // Half a row holds no whole row. Placing row 23 at the bottom of zero rows would give 23 - 0 +
    // 1 = 24 and scroll past it, so the area has to count as one row: 23 - 1 + 1 = 23.
    EXPECT_EQ(root->scrollOffset, 23 * r);
    delete root;
}

// A page of 30 rows of 10 pixels painted into an area of 100 pixels below
// the 30 pixels of tabs.
struct ScrollCase {
    const char* name;
    int32_t offset;
    // The argument is the delay before the scroll repeats.
    void (PanelNode::*scroll)(uint32_t);
    int32_t expectedOffset;
    int32_t expectedAction;  // 0: nothing happened
};

TEST_F(PanelTreeTest, ScrollingStaysWithinTheRows) {
    const ScrollCase cases[] = {
        {"line down", 0, &PanelNode::ScrollLineDown, 10, ScrollLineDownAction},
        {"line down at the end", 200, &PanelNode::ScrollLineDown, 200, 0},
        {"page down", 0, &PanelNode::ScrollPageDown, 100, ScrollPageDownAction},
        {"page down near the end", 150, &PanelNode::ScrollPageDown, 200, ScrollPageDownAction},
        {"line up", 30, &PanelNode::ScrollLineUp, 20, ScrollLineUpAction},
        {"line up at the top", 0, &PanelNode::ScrollLineUp, 0, 0},
        {"page up", 150, &PanelNode::ScrollPageUp, 50, ScrollPageUpAction},
        {"page up near the top", 40, &PanelNode::ScrollPageUp, 0, ScrollPageUpAction},
    };
    for (const ScrollCase& c : cases) {
        PanelNode root(nullptr, 0x1840, -1);
        root.rowHeight = 10;
        root.areaHeight = 100;
        root.scrollOffset = c.offset;
        // At offset 200 the bottom is 130, exactly the area's lower edge at 30 + 100, so scrolling
        // down stops there. At offset 150 it is 180, which leaves 50 pixels and cuts a page down
        // from 100 to 50.
        root.contentBottom = 30 + 300 - c.offset;  // the rows' bottom as painted
        // The shell records across the whole loop, so its lists are emptied for each case.
        shell.calls.clear();
        shell.redraws.clear();
        (root.*c.scroll)(500);
        EXPECT_EQ(root.scrollOffset, c.expectedOffset) << c.name;
        EXPECT_EQ(root.scrollAction, c.expectedAction) << c.name;
        // The running timer is stopped in every case, but a new one is started and a redraw asked
        // for only when the page moved. At either end a held button therefore does not keep
        // repeating.
        std::vector<std::string> calls = {"kill 1"};
        if (c.expectedAction) calls.push_back("timer 1 500");
        EXPECT_EQ(shell.calls, calls) << c.name;
        EXPECT_EQ(shell.redraws.size(), c.expectedAction ? 1u : 0u) << c.name;
    }
}

TEST_F(PanelTreeTest, RepeatAndStopRunTheHeldAction) {
    PanelNode root(nullptr, 0x1840, -1);
    root.rowHeight = 10;
    root.areaHeight = 100;
    root.contentBottom = 330;
    root.ScrollLineDown(0);
    EXPECT_EQ(shell.calls, std::vector<std::string>{"kill 1"});  // no delay, no timer
    // Nothing paints here, so the test itself moves the rows' bottom up by the 10 pixels just
    // scrolled.
    root.contentBottom -= 10;
    root.RepeatScroll();
    EXPECT_EQ(root.scrollOffset, 20);
    // The repeat sets its own delay of 50, even though the first scroll was started with 0.
    EXPECT_EQ(shell.calls.back(), "timer 1 50");
    root.StopScroll();
    EXPECT_EQ(root.scrollAction, 0);
    EXPECT_EQ(shell.calls.back(), "kill 1");
    // With the action cleared by StopScroll, a late repeat has nothing to run and the offset stays
    // at 20.
    root.RepeatScroll();
    EXPECT_EQ(root.scrollOffset, 20);
}

TEST_F(PanelTreeTest, TheWheelScrollsTheOpenPageWhenNoToolRuns) {
    BuildPanelTrees(&d);
    ScrollOpenPanel(-120);  // no page open
    PanelNode* root = PanelRoot(0);
    root->rowHeight = 10;
    root->areaHeight = 100;
    // Not lowered between the wheel turns as painting would do; with the area ending at 130, the
    // few rows scrolled here stay far from the limit.
    root->contentBottom = 330;
    Viewer().PanelPage = 0;
    // 120 is one notch of the wheel; a negative turn scrolls one row down.
    ScrollOpenPanel(-120);
    EXPECT_EQ(root->scrollOffset, 10);
    ScrollOpenPanel(-120);
    EXPECT_EQ(root->scrollOffset, 20);
    ScrollOpenPanel(120);
    EXPECT_EQ(root->scrollOffset, 10);
    Viewer().ActiveTool = ToolWalkthrough;
    ScrollOpenPanel(-120);
    EXPECT_EQ(root->scrollOffset, 10);
    EXPECT_EQ(std::count(shell.calls.begin(), shell.calls.end(), "timer 1 0"), 0);  // no repeat
}

TEST_F(PanelTreeTest, RemovingANodeKeepsNoReferenceToItOrItsChildren) {
    AddSlide("hall", {"door", "stairs"});
    AddSlide("garden", {});
    PanelNode* root = BuildPresentationTree(&d);
    PanelNode* slides = root->children[0];
    PanelNode* hall = slides->children[0];
    PanelNode* garden = slides->children[1];
    root->selection = garden;
    EXPECT_TRUE(root->Remove(garden));
    EXPECT_EQ(root->selection, nullptr);
    EXPECT_EQ(slides->childCount, 1);
    EXPECT_FALSE(root->Remove(garden));  // already gone

    // The selection and the press on an annotation of a removed slide.
    root->selection = hall->children[1];
    // All three pointers name children of "hall" and not "hall" itself, so Remove has to clear
    // references to anything below the removed node.
    root->previousSelection = hall->children[0];
    root->pressedNode = hall->children[1];
    PanelNode* animations = root->children[2];
    EXPECT_TRUE(root->Remove(hall));
    EXPECT_EQ(root->selection, nullptr);
    EXPECT_EQ(root->previousSelection, nullptr);
    EXPECT_EQ(root->pressedNode, nullptr);
    EXPECT_EQ(slides->childCount, 0);
    EXPECT_EQ(root->FindParent(animations), root);
    delete root;
}

TEST_F(PanelTreeTest, RemovingRowsKeepsTheScrollPositionOnARowLeft) {
    for (int i = 0; i < 12; ++i) AddSlide("s", {});
    // The rows are the slides header at 0, the slides at 1 to 12, a spacer at 13 and the
    // animations header at 14.
    PanelNode* root = BuildPresentationTree(&d);
    root->rowHeight = 10;
    root->scrollOffset = 140;  // row 14: the "Animation" header
    PanelNode* slides = root->children[0];
    root->Remove(slides->children[11]);
    EXPECT_EQ(root->scrollOffset, 130);  // 14 rows left, the last is row 13
    root->scrollOffset = 50;
    root->Remove(slides->children[0]);
    // 13 rows are left, so the last one starts at 120 and an offset of 50 needs no correction.
    EXPECT_EQ(root->scrollOffset, 50);  // still within the rows
    delete root;
}

TEST_F(PanelTreeTest, FindNodeAndFindGroup) {
    scene.AddLayer("a", {{0, 0, 0}});
    scene.AddLayer("b", {{0, 0, 0}});
    PanelNode* root = BuildLayersTree(&d);
    EXPECT_EQ(root->FindGroup(PanelLayer), root->children[0]);
    EXPECT_EQ(root->FindGroup(PanelSlide), nullptr);
    EXPECT_EQ(root->FindNode(PanelLayer, 1), root->children[0]->children[1]);
    // Layers "a" and "b" have values 0 and 1, so no node matches 2 and the search gives null.
    EXPECT_EQ(root->FindNode(PanelLayer, 2), nullptr);
    EXPECT_EQ(root->FindParent(root->children[0]->children[1]), root->children[0]);
    EXPECT_EQ(root->FindParent(root), nullptr);
    delete root;
}

}  // namespace
