#include "panel_input.h"

#include "animation.h"
#include "camera_animation.h"
#include "command_dispatcher.h"
#include "command_table.h"
#include "layer.h"
#include "layer_list.h"
#include "panel_page_actions.h"
#include "panel_trees.h"
#include "slide.h"
#include "view_document.h"
#include "view_state.h"
#include "viewer_shell.h"
#include "viewer_state.h"

namespace {

constexpr int32_t SlidesMenu = 121, AnimationsMenu = 188, AnnotationsMenu = 191;

struct Hit {
    PanelNode* node = nullptr;
    int32_t part = PartNone;
    const PanelItem* item = nullptr;
};

// Lays out and hits; with acceptScroll a scroll-bar part acts at once.
Hit HitTest(PanelNode* root, PanelLayoutSource& source, PanelLayout& layout, int32_t x, int32_t y, bool acceptScroll) {
    source.LayOut(root, layout);
    Hit hit;
    hit.item = HitPanelItem(layout, x, y);
    if (!hit.item) return hit;
    switch (hit.item->kind) {
    case ItemScrollUp:
    case ItemScrollDown:
    case ItemScrollPageUp:
    case ItemScrollPageDown:
    case ItemScrollThumb:
        if (!acceptScroll) return hit;
        if (hit.item->kind == ItemScrollUp) root->ScrollLineUp(500);
        if (hit.item->kind == ItemScrollDown) root->ScrollLineDown(500);
        if (hit.item->kind == ItemScrollPageUp) root->ScrollPageUp(500);
        if (hit.item->kind == ItemScrollPageDown) root->ScrollPageDown(500);
        if (hit.item->kind == ItemScrollThumb) {
            root->scrollAction = ScrollThumbDrag;
            root->dragStartOffset = root->scrollOffset;
        }
        return hit;
    default:
        hit.node = hit.item->node;
        hit.part = hit.item->part;
        // The editors open over the part's rectangle: a page's parts keep
        // it on the root.
        PanelNode* owner = IsPageItem(hit.item->kind) ? root : hit.node;
        for (int i = 0; i < 4; ++i) owner->partRect[i] = hit.item->rect[i];
        return hit;
    }
}

bool AutoRefresh() { return Viewer().AutoRefresh == 1; }

void OpenOrClose(PanelNode* node) {
    if (node->childCount == 0) {
        Shell().Beep();
        return;
    }
    if (node->SetOpen(!node->IsOpen())) Redraw(false, false, false);
}

// The layer, slide or animation a node names, when the document still has
// it: the trees are rebuilt when the document changes, but a node must never
// index past the document's lists.
bool InLayers(const ViewDocument* d, int32_t i) { return d && d->layers && i >= 0 && i < d->layers->layerCount; }
bool InSlides(const ViewDocument* d, int32_t i) { return d && i >= 0 && i < d->slideCount; }
bool InAnimations(const ViewDocument* d, int32_t i) { return d && i >= 0 && i < d->animationCount; }

void ApplySlideNode(ViewDocument* d, int32_t index) {
    if (!InSlides(d, index)) return;
    const Slide& slide = d->slides[index];
    uint8_t antiAliasing = d->antiAliasing;
    if (slide.MatchesDocument(*d)) return;
    if (!ApplySlide(slide, false)) return;
    Redraw(true, false, d->antiAliasing == antiAliasing);
    if (slide.flags & 1) PushViewHistory();
}

void LayerPart(ViewDocument* d, PanelNode* node, int32_t part, PanelValueInput& input) {
    int32_t i = node->value;
    if (!InLayers(d, i)) return;
    bool changed = false;
    switch (part) {
    case PartText: changed = d->SetCurrentLayer(i); break;
    case PartCheckBox:
        changed = d->SetCurrentLayer(i);
        changed = d->ToggleLayerVisible(i) || changed;
        break;
    case PartSwatch: {
        changed = d->SetCurrentLayer(i);
        // A cancelled dialog repaints as a click on the text does; the
        // document may be another one after the dialog.
        const ViewDocument* before = d;
        bool edges = d->renderMode == RenderModeWireframe;
        if (RecolourLayer(d, d->layers->layers[i], edges, input) || Viewer().CurrentDocument != before) return;
        break;
    }
    default: return;
    }
    Redraw(changed && AutoRefresh(), false, true);
}

void ActOnNode(PanelNode* root, PanelNode* node, int32_t part, PanelValueInput& input) {
    ViewDocument* d = Viewer().CurrentDocument;
    uint32_t f = node->flags;
    bool openPart = part == PartOpenBox || (part == PartText && root->pressWasDoubleClick);
    if ((f & (PanelCheckBox | PanelLayer)) == (PanelCheckBox | PanelLayer)) {
        LayerPart(d, node, part, input);
    } else if (f & PanelCheckBox) {
        if (part == PartCheckBox && IsCommandAvailable(node->value, true))
            Shell().PostCommand(Shell().DrawWindow(), node->value, 0);
        else if (part == PartOpenBox) OpenOrClose(node);
    } else if ((f & PanelSlide) && node->value >= 0) {
        if (openPart) OpenOrClose(node);
        else ApplySlideNode(d, node->value);
    } else if (f & PanelAnnotation) {
        PanelNode* slide = root->FindParent(node);
        if (slide) ApplySlideNode(d, slide->value);
    } else if ((f & PanelAnimation) && node->value >= 0) {
        if (InAnimations(d, node->value)) StartAnimationPlayback(d->animations[node->value]);
    } else if (openPart) {
        OpenOrClose(node);
    }
}

int32_t ContextMenu(const PanelNode* node) {
    if (node->flags & PanelSlide) return SlidesMenu;
    if (node->flags & PanelAnimation) return AnimationsMenu;
    if (node->flags & PanelAnnotation) return AnnotationsMenu;
    return 0;
}

}  // namespace

void OnPanelPress(PanelNode* root, PanelLayoutSource& source, int32_t x, int32_t y, bool right, bool doubleClick) {
    if (root->pressedNode) return;
    PanelLayout layout;
    Hit hit = HitTest(root, source, layout, x, y, !right);
    root->pressedNode = hit.node;
    root->pressedPart = hit.part;
    root->pressY = y;
    root->pressWasDoubleClick = doubleClick ? 1 : 0;
    if (!hit.node) return;
    root->previousSelection = root->selection;
    root->selection = hit.node;
    // The node's row must stay above its own editing page.
    source.LayOut(root, layout);
    root->EnsureVisible(hit.node, root->rowHeight, root->areaHeight);
    Redraw(false, true, false);
}

void OnPanelDrag(PanelNode* root, PanelLayoutSource& source, int32_t x, int32_t y) {
    if (IsPageSlider(root->pressedPart) && root->scrollAction == ScrollNone) {
        PanelLayout layout;
        Hit hit = HitTest(root, source, layout, x, y, false);
        if (hit.node == root->pressedNode && hit.part == root->pressedPart) DragPageSlider(root, hit.part, x);
        return;
    }
    if (root->scrollAction != ScrollThumbDrag) return;
    int32_t h = root->rowHeight, track = root->areaHeight - 31;
    if (h <= 0 || track <= 0) return;
    int32_t total = (root->contentBottom + root->scrollOffset - 30) / h, visible = root->areaHeight / h;
    if (total <= 0) return;
    int32_t thumb = track * visible / total;
    int32_t start = (root->dragStartOffset / h * track) / total;
    int32_t p = start - root->pressY + y;
    if (p > track - thumb) p = track - thumb;
    if (p < 0) p = 0;
    int32_t offset = h * (p * total / track);
    if (offset == root->scrollOffset) return;
    root->scrollOffset = offset;
    Redraw(false, true, false);
}

namespace {

// Ends a repeated scroll or a thumb drag; otherwise hit-tests the release
// (a scroll part starting its scroll) and answers the node when the release
// is on the pressed node's pressed part. A slider released elsewhere shows
// the value its drag left.
PanelNode* ReleasedOnPress(PanelNode* root, PanelLayoutSource& source, int32_t x, int32_t y) {
    if (root->scrollAction != ScrollNone) {
        root->StopScroll();
        return nullptr;
    }
    PanelLayout layout;
    Hit hit = HitTest(root, source, layout, x, y, true);
    if (hit.node && hit.node == root->pressedNode && hit.part == root->pressedPart) return hit.node;
    if (IsPageSlider(root->pressedPart)) Redraw(AutoRefresh(), false, false);
    return nullptr;
}

}  // namespace

void OnPanelLeftRelease(PanelNode* root, PanelLayoutSource& source, int32_t x, int32_t y, PanelValueInput& input) {
    if (PanelNode* node = ReleasedOnPress(root, source, x, y)) {
        int32_t part = root->pressedPart;
        // The editors and the colour dialog run the thread's messages, which
        // may replace the trees: the root is not touched again unless they
        // are the same.
        uint32_t generation = Panel().generation;
        if (part > 1000) {
            if (IsCommandAvailable(part, false)) Shell().PostCommand(Shell().DrawWindow(), part, 0);
        } else if (part >= 1 && part <= 5) {
            ActOnNode(root, node, part, input);
        } else if (part >= 6 && part <= 39) {
            ActOnPagePart(root, node, part, x, input);
        }
        if (Panel().generation != generation) return;
    }
    root->selection = root->pressedNode;
    root->pressedNode = nullptr;
    root->pressedPart = 0;
    Shell().RepaintToolbarButtons();
}

void OnPanelRightRelease(PanelNode* root, PanelLayoutSource& source, int32_t x, int32_t y) {
    if (PanelNode* node = ReleasedOnPress(root, source, x, y)) {
        // The menu runs the thread's messages and its command may replace
        // the trees: the root is not touched again unless they are the same.
        uint32_t generation = Panel().generation;
        if (int32_t menu = ContextMenu(node)) Shell().TrackViewMenu(menu, x, y);
        else Shell().Beep();
        if (Panel().generation != generation) return;
    }
    root->pressedNode = nullptr;
    root->pressedPart = 0;
}
