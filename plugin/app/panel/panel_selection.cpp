/*
 * Answers what is selected on the Presentation and Preferences pages and keeps the Presentation
 * tree in step with the document. The selection lives in the root node of each page, and a node's
 * flags tell its kind while its value holds its index. Changes to slides or animations replace the
 * whole tree, so node pointers taken earlier must not be used afterwards.
 */
#include "panel_selection.h"

#include "panel_trees.h"
#include "slide.h"
#include "view_document.h"
#include "viewer_state.h"

namespace {

constexpr int32_t Preferences = 0, Presentation = 2;

PanelNode* Selected(int32_t page) {
    PanelNode* root = PanelRoot(page);
    return root ? root->selection : nullptr;
}

// Rebuilds the Presentation page and selects the node of kind with index.
void RebuildPresentation(uint32_t kind, int32_t selected) {
    // A reference to the slot, so that the assignment below puts the new tree where PanelRoot
    // finds it.
    PanelNode*& root = Panel().roots[Presentation];
    if (!root) return;
    // The scroll state lives in the root itself and must be copied out before the root is deleted.
    int32_t scroll = root->scrollOffset, rowHeight = root->rowHeight, areaHeight = root->areaHeight;
    delete root;
    // Tells code that kept a node across a nested message loop that its pointer is dead.
    ++Panel().generation;
    root = BuildPresentationTree(Viewer().CurrentDocument);
    root->scrollOffset = scroll;
    root->rowHeight = rowHeight;
    root->areaHeight = areaHeight;
    // The new tree may have fewer rows than the old one, so the restored offset may no longer fit.
    root->KeepScrollInRows();
    if (selected < 0) return;
    root->selection = root->FindNode(kind, selected);
    if (root->selection) root->EnsureVisible(root->selection, rowHeight, areaHeight);
}

}  // namespace

int32_t PanelSelectedSlide() {
    const PanelNode* node = Selected(Presentation);
    // The header above the slides carries PanelSlide too, with value -1, so selecting it also
    // answers -1.
    return node && (node->flags & PanelSlide) ? node->value : -1;
}

int32_t PanelSelectedAnimation() {
    const PanelNode* node = Selected(Presentation);
    return node && (node->flags & PanelAnimation) ? node->value : -1;
}

bool PanelSelectedAnnotation(int32_t* slide, int32_t* annotation) {
    PanelNode* node = Selected(Presentation);
    if (!node || !(node->flags & PanelAnnotation)) return false;
    // An annotation's value is only its index within its slide; the slide's index comes from the
    // parent node.
    const PanelNode* parent = PanelRoot(Presentation)->FindParent(node);
    if (!parent) return false;
    *slide = parent->value;
    *annotation = node->value;
    return true;
}

void ClearStalePanelSlide() {
    PanelNode* root = PanelRoot(Presentation);
    const ViewDocument* d = Viewer().CurrentDocument;
    if (!root || !root->selection || !(root->selection->flags & PanelSlide)) return;
    int32_t i = root->selection->value;
    // The selected header has value -1 and stays selected.
    if (i < 0) return;
    // The range test must come before slides[i] is read.
    if (!d || i >= d->slideCount || !d->slides[i].MatchesDocument(*d)) root->selection = nullptr;
}

void PanelSlidesChanged(int32_t selected) { RebuildPresentation(PanelSlide, selected); }

void PanelAnimationsChanged(int32_t selected) { RebuildPresentation(PanelAnimation, selected); }

void SelectPanelAnnotation(int32_t slide, int32_t annotation) {
    PanelNode* root = PanelRoot(Presentation);
    PanelNode* slideNode = root ? root->FindNode(PanelSlide, slide) : nullptr;
    // Annotation indices start at 0 again in each slide, so the search runs below the slide's
    // node, not from the root.
    PanelNode* node = slideNode ? slideNode->FindNode(PanelAnnotation, annotation) : nullptr;
    if (!node) return;
    root->selection = node;
    root->EnsureVisible(node, root->rowHeight, root->areaHeight);
}

bool PanelSunlightSelected() {
    const PanelNode* node = Selected(Preferences);
    return node && (node->flags & PanelSunlight);
}

void SelectPanelSunlight() {
    PanelNode* root = PanelRoot(Preferences);
    if (!root) return;
    root->selection = root->FindGroup(PanelSunlight);
    if (root->selection) root->EnsureVisible(root->selection, root->rowHeight, root->areaHeight);
}
