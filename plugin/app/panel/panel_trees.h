// The three pages of the control panel (Preferences, Layers, Presentation)
// as trees of PanelNode, built from the current document.
#pragma once

#include <cstdint>

#include "panel_node.h"

class ViewDocument;

constexpr int32_t PanelPageCount = 3;

struct PanelTrees {
    PanelNode* roots[PanelPageCount] = {nullptr, nullptr, nullptr};
    // Counts the rebuilds of any tree: what holds a node across a nested
    // message loop (an editor) checks it before using the node again.
    uint32_t generation = 0;
};

// The viewer's panel trees (viewer thread only).
PanelTrees& Panel();

// The root of page (0 Preferences, 1 Layers, 2 Presentation); none for a
// page outside those or before the trees are built.
PanelNode* PanelRoot(int32_t page);
// The root of the open page (the viewer's PanelPage), or none.
PanelNode* OpenPanelRoot();

// A turn of the mouse wheel: toward the user (negative delta) scrolls the
// open page down a row, away from the user up a row; nothing while a tool
// is active.
void ScrollOpenPanel(int32_t wheelDelta);

// Closes the panel, sets the page to reopen to Preferences and builds the
// three trees from document (none: empty Layers and Presentation pages),
// releasing the previous ones.
void BuildPanelTrees(const ViewDocument* document);
// Releases the three trees.
void FreePanelTrees();

// The pages' trees on their own, for a document.
PanelNode* BuildPreferencesTree();
PanelNode* BuildLayersTree(const ViewDocument* document);
PanelNode* BuildPresentationTree(const ViewDocument* document);
