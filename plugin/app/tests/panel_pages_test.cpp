// The editing pages below the panel's tree: their heights and values, the
// parts their controls name, and what a release on each control does: the
// value editors applied to the document, the sunlight system's spins, the
// city list, the colour dialog, and editors whose loop saw the document or
// the trees replaced.
#include <gtest/gtest.h>

#include <cmath>

#include "animation.h"
#include "annotation.h"
#include "app_test_shell.h"
#include "city_table.h"
#include "command_dispatcher.h"
#include "layer.h"
#include "layer_list.h"
#include "panel_page_actions.h"
#include "panel_pages.h"
#include "panel_test_input.h"
#include "panel_trees.h"
#include "slide.h"
#include "solar_position.h"
#include "test_scene.h"
#include "view_document.h"
#include "viewer_state.h"

namespace {

// Each expected height below is built from it; a layer's page of 5 * Cy + 51, for instance, comes
// to 116 pixels.
constexpr int32_t Cy = 13;  // the fixed measure's text height

// Drives the editing pages without a window. A test builds a tree into root and selects a node.
// ClickPart then finds a control by its part number and sends the press and release, input answers
// an editor or dialog that opens, and the test reads the result from the document or from the
// commands and beeps the shell recorded. scene must stay declared before d, which refers to the
// document inside it.
struct PanelPagesTest : ::testing::Test {
    TestDocument scene{200, 100};
    ViewDocument& d = scene.document;
    AppTestShell shell;
    FixedSource source;
    ScriptedInput input;
    // Owned by the fixture, which frees just the tree held at the end. A test that builds another
    // tree into it must delete the first one itself.
    PanelNode* root = nullptr;
    // The viewer state is global, so it is reset before as well as after a test. Solid mode
    // matters to the sunlight tests, since in wireframe a changed place or time leaves the light
    // where it was.
    void SetUp() override {
        Viewer() = ViewerState{};
        Viewer().CurrentDocument = &d;
        d.renderMode = RenderModeSolid;
    }
    // The viewer points at the fixture's document, so the pointer is dropped here before the
    // document goes away with the fixture.
    void TearDown() override {
        delete root;
        Viewer() = ViewerState{};
    }
    // The Preferences page with the node of kind selected.
    void SelectPreferences(uint32_t kind) {
        root = BuildPreferencesTree();
        root->selection = root->FindGroup(kind);
        // A failed ASSERT leaves this helper only; the calling test runs on with a null selection.
        ASSERT_NE(root->selection, nullptr);
    }
    // A click on part; false when the page has no such live part.
    bool ClickPart(int32_t part, int32_t dx = 0) {
        int32_t x = 0, y = 0;
        // The centre is looked up anew at each click, because the page and its live parts depend
        // on the current selection and document.
        if (!PartCentre(root, source, part, &x, &y)) return false;
        // The press records the node and part that were hit, and the release acts on them, so both
        // are needed and in this order.
        OnPanelPress(root, source, x + dx, y, false, false);
        OnPanelLeftRelease(root, source, x + dx, y, input);
        return true;
    }
    // Lays out the page alone, without a press, for tests that only read its texts and sliders.
    std::vector<PanelItem> Page(PanelNode* node) {
        std::vector<PanelItem> items;
        LayOutEditingPage(root, node, &d, 190, 330, source.measure, items);
        return items;
    }
    // The text of the page's value box naming part.
    static std::string BoxText(const std::vector<PanelItem>& items, int32_t part) {
        for (const PanelItem& item : items)
            if (item.kind == ItemValueBox && item.part == part) return item.text;
        // Differs from an empty text, so a test can tell a missing box from a box with nothing in
        // it, as the location box is when no city matches.
        return "<none>";
    }
};

TEST_F(PanelPagesTest, EachSelectionShowsItsPageAtItsHeight) {
    Layer* layer = scene.AddLayer("walls", {{0, 0, 0}});
    layer->AddTriangle(0, 0, 0, 0xFF, 0);
    ASSERT_TRUE(d.AddSlide());
    Slide& slide = d.slides[0];
    slide.annotationCount = 2;
    // Zeroed memory leaves each annotation's other fields at 0, so only the type decides which
    // page it gets.
    slide.annotations = static_cast<Annotation*>(std::calloc(2, sizeof(Annotation)));
    slide.annotations[0].type = AnnotationText;
    slide.annotations[1].type = AnnotationArrow;
    d.animationCount = 1;
    d.animations = static_cast<Animation*>(std::calloc(1, sizeof(Animation)));
    // Three trees are alive at once. The fixture frees the presentation tree through root, and the
    // other two are deleted at the end of the test.
    PanelNode* preferences = BuildPreferencesTree();
    PanelNode* layers = BuildLayersTree(&d);
    root = BuildPresentationTree(&d);
    PanelNode* slideNode = root->children[0]->children[0];
    // With Cy at 13, a text annotation's page is 4 * 16 + 36 = 100 pixels and an arrow's 3 * 16 +
    // 36 = 84; the difference is one row of Cy + 3.
    const struct {
        PanelNode* node;
        int32_t height;
    } cases[] = {
        {layers->children[0]->children[0], 5 * Cy + 51},
        {layers->children[0], 5 * Cy + 51},
        {slideNode, 3 * Cy + 45},
        {root->children[0], 4 * Cy + 48},
        {preferences->FindGroup(PanelLighting), 2 * Cy + 42},
        {preferences->FindGroup(PanelBackground), 4 * Cy + 48},
        {preferences->FindGroup(PanelSunlight), 6 * Cy + 78},
        {slideNode->children[0], 4 * (Cy + 3) + 36},  // a text annotation has the "Opaque" row
        {slideNode->children[1], 3 * (Cy + 3) + 36},
        {root->FindNode(PanelAnimation, 0), Cy + 39},
        {preferences->children[0]->children[0], 0},  // a command item has none
    };
    for (const auto& c : cases) {
        // The presentation root is passed even for nodes of the other trees, so the height has to
        // follow from the node and the document. The flags in the message tell which row failed.
        ASSERT_NE(c.node, nullptr);
        EXPECT_EQ(EditingPageHeight(root, c.node, &d, source.measure), c.height) << c.node->flags;
    }
    // Outlines' node is a command item too, with its page.
    PanelNode* outlines = nullptr;
    // Searches group by group and stops at the first match, so the test doesn't depend on which
    // group holds the node.
    for (int32_t i = 0; i < preferences->childCount && !outlines; ++i)
        outlines = preferences->children[i]->FindNode(PanelOutlines, CmdOutlines);
    ASSERT_NE(outlines, nullptr);
    EXPECT_EQ(EditingPageHeight(root, outlines, &d, source.measure), 3 * Cy + 45);
    // The page takes its height from the tree area.
    layers->selection = layers->children[0];
    PanelLayout layout;
    source.LayOut(layers, layout);
    // The tree area is 300 pixels high without a page. The layer header's page takes 116 of them,
    // which leaves 184 for the rows.
    EXPECT_EQ(layers->areaHeight, 300 - (5 * Cy + 51));
    delete preferences;
    delete layers;
}

TEST_F(PanelPagesTest, TheIntensityTruncatesTheAmbianceRounds) {
    // Both values are the same on purpose: 79.9 percent shows as 79% where it is truncated and as
    // 80% where it is rounded.
    d.light.intensity = 0.799f;
    d.light.ambiance = 0.799f;
    SelectPreferences(PanelLighting);
    std::vector<PanelItem> items = Page(root->selection);
    int32_t texts = 0;
    for (const PanelItem& item : items) {
        // The percentages are picked out by their left edge at x 140. The intensity's comes first
        // in the item list, so the counter tells the two apart.
        if (item.kind == ItemPageText && item.rect[0] == 140) {
            EXPECT_EQ(item.text, texts++ == 0 ? "79%" : "80%");
        }
        if (item.kind == ItemSlider) {
            // 0.799 x 50 + 1.1 is 41.05, cut to 41. Both sliders share this rule, whatever their
            // texts do.
            EXPECT_EQ(item.amount, 41);  // trunc(0.799 x 50 + 1.1)
        }
    }
    // Without this count the loop would also pass if no percentage had been laid out at x 140.
    EXPECT_EQ(texts, 2);
}

TEST_F(PanelPagesTest, TheLocationBoxNamesTheCityOfTheDocumentsPlace) {
    SelectPreferences(PanelSunlight);
    EXPECT_EQ(BoxText(Page(root->selection), PartLocation), "Montreal");
    // A hundredth of a degree off the city's row is enough to lose the name: the box stays but is
    // empty, while the latitude box shows the new value to two decimals.
    d.sunLatitude = 45.51f;
    EXPECT_EQ(BoxText(Page(root->selection), PartLocation), "");
    EXPECT_EQ(BoxText(Page(root->selection), PartLatitude), "45.51");
}

TEST_F(PanelPagesTest, ALayerPageWithoutACurrentLayerCannotBeHit) {
    scene.AddLayer("walls", {{0, 0, 0}});
    root = BuildLayersTree(&d);
    root->selection = root->children[0]->children[0];
    // The row stays selected. The page's controls depend on the document's current layer, not on
    // the selection alone.
    d.currentLayer = -1;
    int32_t x, y;
    EXPECT_FALSE(PartCentre(root, source, PartSmoothing, &x, &y));
    d.currentLayer = 0;
    EXPECT_TRUE(PartCentre(root, source, PartSmoothing, &x, &y));
}

TEST_F(PanelPagesTest, ARadioOfTheCurrentSchemeNamesNoPart) {
    Viewer().ColourScheme = SchemeDark;
    SelectPreferences(PanelBackground);
    int32_t x, y;
    EXPECT_TRUE(PartCentre(root, source, SchemeLight, &x, &y));
    EXPECT_FALSE(PartCentre(root, source, SchemeDark, &x, &y));
    ASSERT_TRUE(ClickPart(SchemeLight));
    ASSERT_EQ(shell.posted.size(), 1u);
    // The radio's part number is also the id of the command it posts, so the test compares the two
    // directly.
    EXPECT_EQ(shell.posted[0].id, int32_t(SchemeLight));
}

// Each sunlight part with what is typed in its editor (or a spin), from the
// default place (-73.6, 45.5, zone -5).
TEST_F(PanelPagesTest, TheSunlightPartsChangeThePlaceDateAndTime) {
    // For a part with arrows, part + 1 steps up and part + 2 steps down by one unit. Numbers out
    // of range are pulled to the nearest end (zone 15 becomes 13, latitude 95 becomes 90), and a
    // zone that is no number becomes 0. The date's arrow carries over: 31/12/2001 goes to
    // 1/1/2002.
    const struct {
        int32_t part;
        // Answers are taken in order. Where there are two, the editor refuses the first (nan,
        // -inf, 31 February, 24:00) and the second is the one applied. An empty date leaves the
        // old one.
        std::vector<std::string> typed;
        float longitude, latitude, zone;
        int32_t day, month, year, hour, minute;
    } cases[] = {
        {PartTimeZone, {"15"}, -73.6f, 45.5f, 13, 31, 12, 2001, 12, 0},
        {PartTimeZone, {"zone"}, -73.6f, 45.5f, 0, 31, 12, 2001, 12, 0},
        {PartTimeZone, {"-5"}, -73.6f, 45.5f, -5, 31, 12, 2001, 12, 0},
        {PartTimeZone + 1, {}, -73.6f, 45.5f, -4, 31, 12, 2001, 12, 0},
        {PartTimeZone + 2, {}, -73.6f, 45.5f, -6, 31, 12, 2001, 12, 0},
        {PartLatitude, {"95"}, -73.6f, 90, -5, 31, 12, 2001, 12, 0},
        {PartLatitude, {"45.504"}, -73.6f, 45.504f, -5, 31, 12, 2001, 12, 0},
        {PartLatitude + 2, {}, -73.6f, 44.5f, -5, 31, 12, 2001, 12, 0},
        {PartLongitude, {"-200"}, -180, 45.5f, -5, 31, 12, 2001, 12, 0},
        {PartLongitude, {"nan", "10"}, 10, 45.5f, -5, 31, 12, 2001, 12, 0},
        {PartLatitude, {"-inf", "12"}, -73.6f, 12, -5, 31, 12, 2001, 12, 0},
        {PartLongitude + 1, {}, -72.6f, 45.5f, -5, 31, 12, 2001, 12, 0},
        {PartDate, {"31/02/2002", "01/03/2002"}, -73.6f, 45.5f, -5, 1, 3, 2002, 12, 0},
        {PartDate, {""}, -73.6f, 45.5f, -5, 31, 12, 2001, 12, 0},
        {PartDate + 1, {}, -73.6f, 45.5f, -5, 1, 1, 2002, 12, 0},
        {PartDate + 2, {}, -73.6f, 45.5f, -5, 30, 12, 2001, 12, 0},
        {PartTime, {"24:00", "6:30"}, -73.6f, 45.5f, -5, 31, 12, 2001, 6, 30},
        {PartTime + 1, {}, -73.6f, 45.5f, -5, 31, 12, 2001, 13, 0},
        {PartTime + 2, {}, -73.6f, 45.5f, -5, 31, 12, 2001, 11, 0},
    };
    SelectPreferences(PanelSunlight);
    for (const auto& c : cases) {
        // Each row changes the document, so place, date and time are put back first; otherwise a
        // row would start from the result of the one before.
        d.sunLongitude = -73.6f, d.sunLatitude = 45.5f, d.sunTimeZone = -5;
        d.sunDay = 31, d.sunMonth = 12, d.sunYear = 2001, d.sunHour = 12, d.sunMinute = 0;
        input.typed = c.typed;
        ASSERT_TRUE(ClickPart(c.part)) << c.part;
        EXPECT_EQ(d.sunLongitude, c.longitude) << c.part;
        // Compared exactly: 45.504 is stored as typed, although the box shows only two decimals.
        EXPECT_EQ(d.sunLatitude, c.latitude) << c.part;
        EXPECT_EQ(d.sunTimeZone, c.zone) << c.part;
        EXPECT_EQ(int32_t(d.sunDay), c.day) << c.part;
        EXPECT_EQ(int32_t(d.sunMonth), c.month) << c.part;
        EXPECT_EQ(int32_t(d.sunYear), c.year) << c.part;
        EXPECT_EQ(int32_t(d.sunHour), c.hour) << c.part;
        EXPECT_EQ(int32_t(d.sunMinute), c.minute) << c.part;
    }
}

TEST_F(PanelPagesTest, SpinsStopAtTheEndsOfTheirRanges) {
    SelectPreferences(PanelSunlight);
    // A step that would pass the end lands on it: 179.5 + 1 gives 180, not 180.5 and not a wrap to
    // -179.5. From the end itself the value doesn't move.
    const struct {
        int32_t part;
        float start, end;
        // A pointer to member lets one loop set and check a different field of the document in
        // each row.
        float ViewDocument::*field;
    } cases[] = {{PartLongitude + 1, 179.5f, 180, &ViewDocument::sunLongitude},
                 {PartLongitude + 1, 180, 180, &ViewDocument::sunLongitude},
                 {PartLatitude + 2, -89.5f, -90, &ViewDocument::sunLatitude},
                 {PartTimeZone + 1, 13, 13, &ViewDocument::sunTimeZone},
                 {PartTimeZone + 2, -12, -12, &ViewDocument::sunTimeZone}};
    for (const auto& c : cases) {
        d.*c.field = c.start;
        ASSERT_TRUE(ClickPart(c.part));
        EXPECT_EQ(d.*c.field, c.end) << c.part << " from " << c.start;
    }
    // The date arrow stops on the last day of the years the sun takes.
    d.sunDay = 31, d.sunMonth = 12, d.sunYear = 3000;
    ASSERT_TRUE(ClickPart(PartDate + 1));
    EXPECT_EQ(d.sunDay, 31u);
    EXPECT_EQ(d.sunYear, 3000u);
    // The hour doesn't wrap: up from 23 stays 23 and down from 0 stays 0, so the time arrows never
    // change the day.
    d.sunHour = 23;
    ASSERT_TRUE(ClickPart(PartTime + 1));
    EXPECT_EQ(d.sunHour, 23u);
    d.sunHour = 0;
    ASSERT_TRUE(ClickPart(PartTime + 2));
    EXPECT_EQ(d.sunHour, 0u);
}

// The editor shows the value and lies over the part the press hit.
TEST_F(PanelPagesTest, TheEditorShowsTheValueOverItsBox) {
    SelectPreferences(PanelSunlight);
    d.sunLatitude = 45.5f;
    // Typed without the last zero: the editor shows 45.50, but both texts give the same number,
    // which is what the check of modified at the end relies on.
    input.typed = {"45.5"};
    ASSERT_TRUE(ClickPart(PartLatitude));
    EXPECT_EQ(input.shownText, "45.50");
    int32_t x, y;
    ASSERT_TRUE(PartCentre(root, source, PartLatitude, &x, &y));
    ASSERT_EQ(input.rect.size(), 4u);
    EXPECT_EQ(input.rect[0], 80);
    EXPECT_EQ(input.rect[2], 130);
    // The press stores the rectangle of the part it hit in the root, and the editor has to open at
    // that same top edge.
    EXPECT_EQ(root->partRect[1], input.rect[1]);
    EXPECT_EQ(d.modified, 0);  // an equal value changes nothing
}

TEST_F(PanelPagesTest, ThePlaceMovesTheSunExceptInWireframe) {
    SelectPreferences(PanelSunlight);
    d.sunHour = 12, d.sunMinute = 0;
    float azimuth = d.light.azimuth;
    d.renderMode = RenderModeWireframe;
    // The hour still goes from 12 to 11 here; only the light and the modified mark stay as they
    // were.
    ASSERT_TRUE(ClickPart(PartTime + 2));
    EXPECT_EQ(d.light.azimuth, azimuth);
    EXPECT_EQ(d.modified, 0);
    d.renderMode = RenderModeSolid;
    ASSERT_TRUE(ClickPart(PartTime + 2));
    float expectedAzimuth = 0, expectedElevation = 0;
    // The hour is 10 because both clicks counted, the one in wireframe too: 12, 11, 10. The other
    // arguments are read back from the document, so the expected sun doesn't depend on its default
    // date or place.
    ASSERT_EQ(ComputeSunPosition(d.sunLongitude, d.sunLatitude, d.sunTimeZone, int(d.sunDay), int(d.sunMonth),
                                 int(d.sunYear), 10, 0, int(d.sunSecond), &expectedAzimuth, &expectedElevation),
              0);
    EXPECT_EQ(d.light.azimuth, expectedAzimuth);
    EXPECT_EQ(d.light.elevation, expectedElevation);
    EXPECT_NE(d.light.azimuth, azimuth);
    EXPECT_EQ(d.modified, 1);
}

TEST_F(PanelPagesTest, ChoosingACitySetsThePlaceToItsRow) {
    SelectPreferences(PanelSunlight);
    // Looked up before the click, since the choice below replaces the place this row is found by.
    int32_t montreal = FindCityRow(d.sunLatitude, d.sunLongitude, d.sunTimeZone);
    ASSERT_GE(montreal, 0);
    input.cityRow = CityTableRows - 1;
    ASSERT_TRUE(ClickPart(PartLocation));
    EXPECT_EQ(input.shownCity, montreal);  // the current place is selected
    const CityRow& harare = CityTable[CityTableRows - 1];
    EXPECT_EQ(d.sunLatitude, harare.latitude);
    // The table counts longitude the other way round from the document, where west is negative, so
    // the sign is turned when a row is applied.
    EXPECT_EQ(d.sunLongitude, -harare.longitude);
    EXPECT_EQ(d.sunTimeZone, harare.timeZone);
    EXPECT_EQ(d.modified, 1);
    // The list opens again on that city; choosing it changes nothing.
    d.modified = 0;
    ASSERT_TRUE(ClickPart(PartLocation));
    EXPECT_EQ(input.shownCity, CityTableRows - 1);
    EXPECT_EQ(d.modified, 0);
    // The place must still be the one chosen above, neither reset nor taken from a row -1.
    input.cityRow = -1;  // cancelled
    ASSERT_TRUE(ClickPart(PartLocation));
    EXPECT_EQ(d.sunLatitude, harare.latitude);
}

// While an editor runs, the viewer's messages may replace the trees (or the
// document): nothing is written through what the editor was given, and the
// replaced root is not touched.
TEST_F(PanelPagesTest, AnEditorWhoseTreesWereReplacedChangesNothing) {
    SelectPreferences(PanelSunlight);
    const int32_t parts[] = {PartTimeZone, PartLatitude, PartDate, PartTime, PartLocation};
    for (int32_t part : parts) {
        // Holds an answer for each kind of editor: a number, a date and a time. All differ from
        // the values set below, so one that was written after all would show.
        input.typed = {"3", "11/11/2011", "11:11"};
        input.cityRow = 0;
        // Raising the generation is how the editor's caller learns that the trees were replaced.
        // The root isn't really deleted here, so the test can still look at it afterwards.
        input.during = [] { ++Panel().generation; };
        d.sunLongitude = -73.6f, d.sunLatitude = 45.5f, d.sunTimeZone = -5;
        d.sunDay = 1, d.sunMonth = 1, d.sunYear = 2001, d.sunHour = 12;
        int32_t x, y;
        ASSERT_TRUE(PartCentre(root, source, part, &x, &y));
        OnPanelPress(root, source, x, y, false, false);
        OnPanelLeftRelease(root, source, x, y, input);
        EXPECT_EQ(d.sunTimeZone, -5.0f) << part;
        EXPECT_EQ(d.sunLatitude, 45.5f) << part;
        EXPECT_EQ(d.sunDay, 1u) << part;
        EXPECT_EQ(d.sunHour, 12u) << part;
        EXPECT_EQ(d.modified, 0) << part;
        // The release left the root as the editor found it.
        EXPECT_NE(root->pressedNode, nullptr) << part;
        // The release left the pressed node in place, so it is cleared by hand to let the next
        // part start from a root with nothing pressed.
        root->pressedNode = nullptr, root->pressedPart = 0;
    }
    // A document replaced during the colour dialog keeps its colours.
    Layer* layer = scene.AddLayer("walls", {{0, 0, 0}});
    layer->AddTriangle(0, 0, 0, 0xFF, 0);
    d.currentLayer = 0;
    // The preferences tree must go before root is reused, or nothing would free it.
    delete root;
    root = BuildLayersTree(&d);
    root->selection = root->children[0]->children[0];
    TestDocument other;
    // Here the generation stays the same and only the current document changes while the dialog is
    // open; that alone must keep the chosen colour from being written.
    input.during = [&] { Viewer().CurrentDocument = &other.document; };
    input.colourChosen = true, input.colour = 0x00FF00;
    ASSERT_TRUE(ClickPart(PartSolidColour));
    EXPECT_EQ(layer->triangles[0].colour, 0xFFu);
}

TEST_F(PanelPagesTest, TheLayersColourBoxesAndSwatchRecolourIt) {
    Layer* layer = scene.AddLayer("walls", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    layer->AddTriangle(0, 1, 2, 0xFF, 0);
    layer->AddTriangle(0, 2, 1, 0xFF, 0);
    d.currentLayer = 0;
    root = BuildLayersTree(&d);
    root->selection = root->children[0]->children[0];
    input.colourChosen = true, input.colour = 0x00FF00;
    ASSERT_TRUE(ClickPart(PartSolidColour));
    // The dialog opens on the first triangle's colour, and the choice then goes to all triangles
    // of the layer, not just that one.
    EXPECT_EQ(input.shownColour, 0xFFu);
    EXPECT_EQ(layer->triangles[0].colour, 0x00FF00u);
    EXPECT_EQ(layer->triangles[1].colour, 0x00FF00u);
    EXPECT_EQ(d.modified, 1);
    // No edges: the wireframe box beeps.
    int beeps = shell.beeps;
    // The click itself succeeds, as the box is a live part even without edges; the beep is the
    // only answer.
    ASSERT_TRUE(ClickPart(PartWireColour));
    EXPECT_EQ(shell.beeps, beeps + 1);
    // The swatch of the layer's row takes the colour as the box does.
    input.colour = 0x123456;
    // The swatch lies in the tree, not on the page. The header's row of 16 pixels starts at 30, so
    // the layer's row starts at 46 and y 51 falls inside it; x 42 lies within the swatch's 40 to
    // 45.
    OnPanelPress(root, source, 42, 30 + 16 + 5, false, false);  // the first layer's swatch
    OnPanelLeftRelease(root, source, 42, 30 + 16 + 5, input);
    EXPECT_EQ(layer->triangles[1].colour, 0x123456u);
    // "Always in wireframe" is the layer's wireframe command.
    shell.posted.clear();
    ASSERT_TRUE(ClickPart(CmdToggleLayerWireframe));
    ASSERT_EQ(shell.posted.size(), 1u);
    EXPECT_EQ(shell.posted[0].id, int32_t(CmdToggleLayerWireframe));
}

// The slide's three check boxes switch the bits of its flags; a text
// annotation's "Opaque" its flag.
TEST_F(PanelPagesTest, TheSlidesBitsAndTheAnnotationsOpacitySwitch) {
    ASSERT_TRUE(d.AddSlide());
    Slide& slide = d.slides[0];
    slide.flags = 0;
    slide.annotationCount = 1;
    slide.annotations = static_cast<Annotation*>(std::calloc(1, sizeof(Annotation)));
    slide.annotations[0].type = AnnotationText;
    root = BuildPresentationTree(&d);
    root->selection = root->children[0]->children[0];
    // The bits add up as the boxes are clicked in turn: 1, then 1 + 2 = 3, then 3 + 4 = 7. The
    // parts of the three boxes are numbered in the order of their bits.
    const uint32_t after[] = {1, 3, 7};
    for (int32_t bit = 0; bit < 3; ++bit) {
        ASSERT_TRUE(ClickPart(PartSlidePointOfView + bit));
        EXPECT_EQ(slide.flags, after[bit]) << bit;
    }
    // A second click on the middle box takes away only its own bit: 7 - 2 = 5.
    ASSERT_TRUE(ClickPart(PartSlidePointOfView + 1));
    EXPECT_EQ(slide.flags, 5u);
    // The annotation's node is a child of the slide's node, and selecting it swaps the slide's
    // page for the annotation's.
    root->selection = root->children[0]->children[0]->children[0];
    ASSERT_TRUE(ClickPart(PartOpaque));
    EXPECT_EQ(slide.annotations[0].flags, AnnotationOpaque);
    ASSERT_TRUE(ClickPart(PartOpaque));
    EXPECT_EQ(slide.annotations[0].flags, 0u);
    EXPECT_EQ(d.modified, 1);
}

TEST_F(PanelPagesTest, TheSmoothingSliderFollowsTheDragAndSmoothsAtTheRelease) {
    scene.AddLayer("walls", {{0, 0, 0}});
    d.currentLayer = 0;
    root = BuildLayersTree(&d);
    root->selection = root->children[0]->children[0];
    int32_t x, y;
    ASSERT_TRUE(PartCentre(root, source, PartSmoothing, &x, &y));
    // The slider's zero is at x 81 and its 50 pixels span an angle of 0 to pi, so 25 pixels along
    // gives pi / 2 and 50 gives pi.
    OnPanelPress(root, source, 81, y, false, false);
    OnPanelDrag(root, source, 81 + 25, y);
    EXPECT_FLOAT_EQ(d.layers->layers[0]->creaseAngle, 3.14159265f / 2);
    OnPanelDrag(root, source, 300, y);  // off the slider: the value stays
    EXPECT_FLOAT_EQ(d.layers->layers[0]->creaseAngle, 3.14159265f / 2);
    // The release takes its own position too: the angle goes from pi / 2 to pi without a drag to
    // that point.
    OnPanelLeftRelease(root, source, 81 + 50, y, input);
    EXPECT_FLOAT_EQ(d.layers->layers[0]->creaseAngle, 3.14159265f);
    EXPECT_EQ(d.modified, 1);
}

TEST_F(PanelPagesTest, TheSlideshowAndAnimationValues) {
    d.animationCount = 1;
    d.animations = static_cast<Animation*>(std::calloc(1, sizeof(Animation)));
    // Starts far from 1, so the result at the end can only come from the edit.
    d.animations[0].imageCount = 100;
    root = BuildPresentationTree(&d);
    root->selection = root->children[0];  // the "Slide" header
    d.slideDelay = 5;
    // The delay is held to at most 60: the typed 90 is neither refused nor stored as it is.
    input.typed = {"90"};
    ASSERT_TRUE(ClickPart(PartSlideDelay));
    EXPECT_EQ(d.slideDelay, 60u);
    ASSERT_TRUE(ClickPart(PartAutomatic));
    EXPECT_EQ(d.slideshowManual, 0);
    // Only a switch is tested, so the old value is kept and the setting may start either way.
    uint8_t header = d.showHeader;
    ASSERT_TRUE(ClickPart(PartShowHeader));
    EXPECT_NE(d.showHeader, header);
    root->selection = root->FindNode(PanelAnimation, 0);
    // An animation keeps at least one image, so a typed 0 is raised to 1.
    input.typed = {"0"};
    ASSERT_TRUE(ClickPart(PartImageCount));
    EXPECT_EQ(d.animations[0].imageCount, 1u);
}

}  // namespace
