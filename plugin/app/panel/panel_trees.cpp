/*
 * Keeps the three page trees in one shared object and builds them from a fixed table of rows, the
 * document's layers, and its slides and animations. A node's value leads back to its source: a
 * command for a check box of the Preferences page, an index into the document's arrays elsewhere,
 * -1 for headers and spacers. BuildPanelTrees frees the old trees and fills the slots that
 * PanelRoot reads by page number. The separate builders hand a new root to their caller, which has
 * to store or delete it.
 */
#include "panel_trees.h"

#include "animation.h"
#include "annotation.h"
#include "command_dispatcher.h"
#include "layer.h"
#include "layer_list.h"
#include "slide.h"
#include "string_resources.h"
#include "view_document.h"
#include "viewer_state.h"

PanelTrees& Panel() {
    static PanelTrees trees;
    return trees;
}

PanelNode* PanelRoot(int32_t page) {
    // Any page number outside 0 to 2 answers none, so OpenPanelRoot can pass the viewer's
    // PanelPage on unchecked.
    if (page < 0 || page >= PanelPageCount) return nullptr;
    return Panel().roots[page];
}

PanelNode* OpenPanelRoot() { return PanelRoot(Viewer().PanelPage); }

void ScrollOpenPanel(int32_t wheelDelta) {
    PanelNode* root = OpenPanelRoot();
    if (!root || Viewer().ActiveTool != ToolNone) return;
    if (wheelDelta < 0) root->ScrollLineDown(0);
    else root->ScrollLineUp(0);
}

// The invisible top of a page, owned by the caller; headers and spacers are its direct children.
static PanelNode* NewRoot() { return new PanelNode(nullptr, PanelUncounted | PanelBold | PanelOpen, -1); }

constexpr uint32_t HeaderFlags = PanelPicture | PanelBold | PanelOpen | PanelLabelItem;  // 0x3820

namespace {
// One row of the Preferences page. For a check box, value is the command it stands for, otherwise
// -1; the icon position is -1, -1 in rows without PanelPicture.
struct PreferenceRow {
    bool header;  // a child of the root; otherwise of the header above
    uint32_t text;
    uint32_t flags;
    int32_t value;
    int32_t iconX, iconY;
};
}  // namespace

// The Preferences page; a zero text is a spacer.
static const PreferenceRow PreferenceRows[] = {
    {true, 10200, HeaderFlags, -1, 2, 62},
    {false, 10201, PanelCheckBox, CmdHouse, -1, -1},
    {false, 10202, PanelCheckBox, CmdPattern, -1, -1},
    {false, 10203, PanelCheckBox, CmdWireframeToggle, -1, -1},
    {false, 10204, PanelCheckBox, CmdStepByStepRendering, -1, -1},
    {false, 10205, PanelCheckBox, CmdTooltips, -1, -1},
    {false, 10206, PanelCheckBox, CmdAutoRefresh, -1, -1},
    {false, 10216, PanelLabelItem | PanelBackground | PanelPicture, -1, 92, 62},
    {true, 0, 0, -1, -1, -1},
    {true, 10207, HeaderFlags, -1, 20, 62},
    {false, 10209, PanelCheckBox, CmdAntiAliasing, -1, -1},
    {false, 10211, PanelCheckBox | PanelOutlines, CmdOutlines, -1, -1},
    {false, 10212, PanelCheckBox, CmdAutoOrientatedFaces, -1, -1},
    {false, 10213, PanelCheckBox, CmdLayersOffInWireframe, -1, -1},
    {false, 10214, PanelCheckBox, CmdInverseFaces, -1, -1},
    {true, 0, 0, -1, -1, -1},
    {true, 10217, HeaderFlags, -1, 38, 62},
    {false, 10218, PanelLabelItem | PanelPicture | PanelLighting, -1, 128, 62},
    {false, 10219, PanelCheckBox, CmdLightVisible, -1, -1},
    {false, 10220, PanelCheckBox, CmdGlossiness, -1, -1},
    {false, 10221, PanelCheckBox, CmdShadows, -1, -1},
    {false, 10222, PanelSunlight | PanelLabelItem | PanelPicture, -1, 146, 62},
};

PanelNode* BuildPreferencesTree() {
    PanelNode* root = NewRoot();
    PanelNode* header = root;
    for (const PreferenceRow& row : PreferenceRows) {
        const char* text = row.text ? LoadResString(row.text) : nullptr;
        // The order of the table makes the tree: a row that is no header hangs under the last
        // header row before it. The row with text 10201 thus becomes a child of the one with
        // 10200. A spacer counts as a header too, so a real header row must follow it before
        // further plain rows.
        PanelNode* parent = row.header ? root : header;
        PanelNode* node = parent->AddChild(text, row.flags, row.value, row.iconX, row.iconY);
        if (row.header) header = node;
    }
    return root;
}

PanelNode* BuildLayersTree(const ViewDocument* document) {
    PanelNode* root = NewRoot();
    PanelNode* header = root->AddChild(LoadResString(10223), HeaderFlags | PanelLayer, -1, 56, 62);
    const LayerList* list = document ? document->layers : nullptr;
    // Without a document or a layer list the page still shows its header.
    if (!list) return root;
    for (int32_t i = 0; i < list->layerCount; ++i) {
        const Layer* layer = list->layers[i];
        if (layer->primitivesOnly) continue;
        // The value is the index in the document's list, not the row on the page. With layers 0, 1
        // and 2, where 1 is skipped, the two nodes hold 0 and 2.
        header->AddChild(layer->name, PanelCheckBox | PanelLayer, i);
    }
    return root;
}

// Adds the node of slide index under the "Slide" header, with one node per
// annotation.
static void AddSlideNode(PanelNode* header, const Slide& slide, int32_t index) {
    // The slide's index is stored here and the annotation's in the child, so both nodes are needed
    // to find an annotation.
    PanelNode* node = header->AddChild(slide.name, PanelSlide | PanelPicture | PanelOpen | PanelLabelItem, index);
    for (int32_t a = 0; a < slide.annotationCount; ++a)
        node->AddChild(slide.annotations[a].text, PanelAnnotation | PanelLabelItem, a);
}

PanelNode* BuildPresentationTree(const ViewDocument* document) {
    PanelNode* root = NewRoot();
    PanelNode* slides = root->AddChild(LoadResString(10224), HeaderFlags | PanelSlide, -1);
    if (document)
        for (int32_t i = 0; i < document->slideCount; ++i) AddSlideNode(slides, document->slides[i], i);
    // A spacer between the slides and the animations, with no text and no flags.
    root->AddChild(nullptr, 0, -1);
    PanelNode* animations = root->AddChild(LoadResString(10225), HeaderFlags | PanelAnimation, -1);
    if (document)
        for (int32_t i = 0; i < document->animationCount; ++i)
            animations->AddChild(document->animations[i].name, PanelAnimation | PanelPicture | PanelLabelItem, i);
    return root;
}

void FreePanelTrees() {
    // Counted here for BuildPanelTrees as well, so a full rebuild raises the generation by one.
    ++Panel().generation;
    for (PanelNode*& root : Panel().roots) {
        delete root;
        // An emptied slot makes PanelRoot answer none, and a second call deletes nothing twice.
        root = nullptr;
    }
}

void BuildPanelTrees(const ViewDocument* document) {
    // The panel is closed before its trees go, so the open page does not refer to a tree being
    // replaced.
    Viewer().PanelPage = PanelClosed;
    Dispatcher().rememberedPage = 0;
    FreePanelTrees();
    // The slot numbers are the page numbers: 0 Preferences, 1 Layers, 2 Presentation.
    Panel().roots[0] = BuildPreferencesTree();
    Panel().roots[1] = BuildLayersTree(document);
    Panel().roots[2] = BuildPresentationTree(document);
}
