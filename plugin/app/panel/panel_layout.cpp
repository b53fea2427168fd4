/*
 * Turns the panel's tree into a flat list of positioned items that serves hit testing as well as
 * drawing. LayOutPanel first lets the selection's editing page take its height from the bottom,
 * then walks the open nodes downwards through a shared Walk whose y is the top of the next row,
 * and last adds a scroll bar if the rows don't fit. The walk also stores row and content measures
 * on the nodes. When the scroll offset turns out too large, LayOutPanel corrects it and answers
 * false, as the items still stand at the old offset.
 */
#include "panel_layout.h"

#include <cstring>

#include "command_dispatcher.h"
#include "command_table.h"
#include "layer.h"
#include "layer_list.h"
#include "panel_pages.h"
#include "slide.h"
#include "view_document.h"
#include "viewer_state.h"

namespace {

constexpr uint32_t WireframeMode = 1011;

// The walk's shared state.
struct Walk {
    PanelNode* root;
    const ViewDocument* document;
    int32_t top, right, areaBottom;
    // Starts above top when the tree is scrolled and runs on past areaBottom, so rows out of sight
    // are still counted.
    int32_t y;
    PanelTextMeasure& measure;
    PanelLayout& layout;
};

// Callers finish with the returned reference before the next Add, because appending may move the
// items.
PanelItem& Add(Walk& w, int32_t kind, PanelNode* node, int32_t part, int32_t l, int32_t t, int32_t r, int32_t b) {
    PanelItem item{};
    item.kind = kind;
    item.node = node;
    item.part = part;
    item.rect[0] = l, item.rect[1] = t, item.rect[2] = r, item.rect[3] = b;
    w.layout.items.push_back(item);
    return w.layout.items.back();
}

void Line(Walk& w, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Item rectangles exclude their right and bottom edges, so the extra 1 takes in the end point;
    // without it a horizontal or vertical line would have an empty rectangle.
    PanelItem& line = Add(w, ItemDottedLine, nullptr, PartNone, x0, y0, x1 + 1, y1 + 1);
    line.x0 = x0, line.y0 = y0, line.x1 = x1, line.y1 = y1;
}

const Layer* NodeLayer(const Walk& w, const PanelNode& node) {
    const LayerList* list = w.document ? w.document->layers : nullptr;
    if (!list || node.value < 0 || node.value >= list->layerCount) return nullptr;
    return list->layers[node.value];
}

// A slide or animation with a value other than -1 counts as a leaf even when it has children. This
// affects its indentation and lines, while its children are still walked when it is open.
bool IsLeaf(const PanelNode& node) {
    if ((node.flags & (PanelSlide | PanelAnimation)) && node.value != -1) return true;
    return node.childCount == 0;
}

// A layer node's value is an index into the layer list, while another check box's value is a
// command id, so the PanelLayer flag must be tested first.
bool Checked(const Walk& w, const PanelNode& node) {
    if (node.flags & PanelLayer) {
        const Layer* layer = NodeLayer(w, node);
        return layer && layer->visible == 1;
    }
    return IsCommandChecked(node.value) == 1;
}

void Swatch(Walk& w, PanelNode* node, int32_t x, int32_t y) {
    PanelItem& swatch = Add(w, ItemSwatch, node, PartSwatch, x, y, x + 5, y + 11);
    const Layer* layer = NodeLayer(w, *node);
    // The swatch item stays without ItemColour when the node has no layer, or when the layer has
    // no edges (wireframe) or triangles (other modes) to take a colour from.
    if (!layer) return;
    bool wire = w.document->renderMode == WireframeMode;
    if (wire && layer->edgeCount > 0) swatch.colour = layer->edges[0].colour, swatch.state |= ItemColour;
    if (!wire && layer->triangleCount > 0) swatch.colour = layer->triangles[0].colour, swatch.state |= ItemColour;
}

// A layer name reaching past right - 15 is cut: the longest start of it that
// fits there followed by " ..." gives the clip width.
void CutText(Walk& w, PanelItem& text, const char* label, int32_t cx, int32_t cy) {
    int32_t limit = w.right - 15, x = text.rect[0];
    if (x + cx <= limit) return;
    int32_t length = int32_t(std::strlen(label)), width = 0, height = 0;
    char buffer[300];
    while (length > 0) {
        --length;
        // Together with the five bytes of " ..." and its terminator, 250 characters stay within
        // the buffer. Longer labels measure the same until length drops below 250.
        int32_t n = length < 250 ? length : 250;
        std::memcpy(buffer, label, size_t(n));
        std::memcpy(buffer + n, " ...", 5);
        w.measure.Measure(buffer, n + 4, false, &width, &height);
        if (x + width <= limit) break;
    }
    // With right 200 and x 45 the limit is 185, so a shortened text 137 wide fits and the clip
    // ends at 182. When no character of the label fits, the clip is zero wide.
    text.rect[2] = x + (length > 0 ? width : 0);
    text.rect[3] = text.rect[1] + cy + cy / 4;
    text.state |= ItemCut;
}

void WalkNode(Walk& w, PanelNode* node, int32_t x, bool isLast, int32_t depth, bool parentIsLast);

// The node's own isLast travels down as its children's parentIsLast.
void WalkChildren(Walk& w, PanelNode* node, int32_t x, int32_t depth, bool isLast) {
    for (int32_t i = 0; i < node->childCount; ++i)
        WalkNode(w, node->children[i], x, i == node->childCount - 1, depth, isLast);
}

void WalkNode(Walk& w, PanelNode* node, int32_t x, bool isLast, int32_t depth, bool parentIsLast) {
    bool bold = (node->flags & PanelBold) != 0;
    const char* label = node->label && node->label[0] ? node->label : nullptr;
    int32_t cx = 0, cy = 0;
    // A node without a label is measured as "A" so that it still takes a full row; its text width
    // is then set to 0.
    w.measure.Measure(label ? label : "A", label ? int32_t(std::strlen(label)) : 1, bold, &cx, &cy);
    if (!label) cx = 0;
    int32_t rowHeight = cy + 3, y = w.y;
    node->rowHeight = rowHeight;
    node->areaHeight = w.root->areaHeight;
    bool leaf = IsLeaf(*node);
    // A row that is partly outside the tree's area adds no items and so takes no hits, but y still
    // advances below. The content height therefore doesn't depend on the scroll position.
    bool shown = y >= w.top && y + rowHeight <= w.areaBottom;
    uint32_t flags = node->flags;
    if (shown && flags != 0) {
        bool picture = (flags & PanelPicture) != 0;
        if (!picture && leaf && label) {
            // The last child's vertical line stops at the middle of the row, where the horizontal
            // one starts; the others run through to the next sibling.
            Line(w, x, y, x, y + (isLast ? rowHeight / 2 : rowHeight));
            Line(w, x, y + rowHeight / 2, x + 10, y + rowHeight / 2);
            if (depth >= 2 && !parentIsLast) Line(w, x - 20, y, x - 20, y + rowHeight);
        } else if (picture && depth > 1 && node->childCount > 0) {
            PanelItem& box = Add(w, ItemOpenBox, node, PartOpenBox, x - 4, y + 2, x + 4, y + 10);
            if (node->IsOpen()) box.state |= ItemOpen;
            Line(w, x + 6, y + 6, x + 11, y + 6);
            Line(w, x, y, x, y + 4);
            if (!isLast) Line(w, x, y + rowHeight - 4, x, y + rowHeight);
        } else if (picture && leaf && label) {
            Line(w, x, y, x, y + (isLast ? rowHeight / 2 : rowHeight));
            Line(w, x, y + rowHeight / 2, x + 11, y + rowHeight / 2);
        }
        if (picture) {
            int32_t px = leaf ? x + 12 : x - 8;
            PanelItem& icon = Add(w, ItemPicture, node, PartText, px, y - 1, px + 17, y + 16);
            icon.iconX = PanelPictureX(*node, w.document);
            icon.iconY = node->iconY >= 0 ? node->iconY : 62;
        }
        if (flags & PanelLabelItem) {
            // A leaf's picture starts at x + 12, so its text moves 16 further right. Other
            // pictures start at x - 8 and leave x + 12 free.
            int32_t tx = x + 12 + (leaf && picture ? 16 : 0);
            PanelItem& text = Add(w, ItemText, node, PartText, tx, y, tx + cx, y + cy);
            if (node == w.root->selection) text.state |= ItemSelected;
            if (bold) text.state |= ItemBold;
        } else if (flags & PanelCheckBox) {
            PanelItem& box = Add(w, ItemCheckBox, node, PartCheckBox, x + 12, y, x + 25, y + 13);
            if (Checked(w, *node)) box.state |= ItemChecked;
            bool layer = (flags & PanelLayer) != 0;
            if (layer) Swatch(w, node, x + 28, y + 1);
            // The check box ends at x + 25. A command's text starts at x + 28, where a layer has
            // its 5 pixel swatch, so a layer's name starts at x + 35.
            int32_t tx = x + (layer ? 35 : 28);
            PanelItem& text = Add(w, ItemText, node, PartText, tx, y + 1, tx + cx, y + 1 + cy);
            if (bold) text.state |= ItemBold;
            if (layer && label) CutText(w, text, label, cx, cy);
            if (!layer && !IsCommandAvailable(node->value, false)) text.state |= ItemUnavailable;
        }
    }
    w.y += rowHeight;
    // Children of a top-level node keep its x; indentation by 20 starts one level deeper.
    if (node->IsOpen()) WalkChildren(w, node, depth >= 2 ? x + 20 : x, depth + 1, isLast);
    node->contentBottom = w.y;
}

// Called when the content is taller than the tree's area. With 16 pixel rows, an area of 160, 320
// of content and an offset of 80, there are 20 rows, 10 visible and 5 above. The track length is
// 136, thumbTop is 34 and thumbBottom 102, so the thumb spans t + 46 to t + 115.
void ScrollBar(Walk& w, int32_t contentHeight) {
    PanelNode* root = w.root;
    int32_t r = w.right, t = w.top, a = root->areaHeight, h = root->rowHeight;
    int32_t totalRows = contentHeight / h, visibleRows = a / h, topRow = root->scrollOffset / h;
    int32_t rowsBelow = totalRows - visibleRows - topRow;
    int32_t thumbTop = topRow * (a - 24) / totalRows;
    int32_t thumbBottom = (visibleRows + topRow) * (a - 24) / totalRows;
    Add(w, ItemScrollUp, root, PartNone, r - 11, t + 2, r - 1, t + 7);
    Add(w, ItemScrollThumb, root, PartNone, r - 12, t + 12 + thumbTop, r - 1, t + 13 + thumbBottom);
    // The page parts overlap the thumb by one pixel at each end; the thumb was added before them,
    // so it wins the hit there.
    if (topRow > 0) Add(w, ItemScrollPageUp, root, PartNone, r - 12, t + 10, r - 1, t + 13 + thumbTop);
    if (rowsBelow > 0) Add(w, ItemScrollPageDown, root, PartNone, r - 12, t + 12 + thumbBottom, r - 1, t + a - 10);
    Add(w, ItemScrollDown, root, PartNone, r - 11, t + a - 7, r - 1, t + a - 2);
    // The track is drawn first and takes no hit of its own.
    Add(w, ItemScrollTrack, root, PartNone, r - 12, t + 10, r - 1, t + a - 10);
}

}  // namespace

int32_t PanelPictureX(const PanelNode& node, const ViewDocument* document) {
    if ((node.flags & PanelSlide) && node.value == -1) return 74;
    if ((node.flags & PanelAnimation) && node.value == -1) return 236;
    if (node.flags & PanelAnimation) return 254;
    if (node.flags & PanelSlide) {
        if (node.childCount > 0) return 308;
        if (document && node.value < document->slideCount) {
            // The flags are compared whole: a combination such as 3 matches no case and gets 218,
            // like a slide past the end of the document's list.
            switch (document->slides[node.value].flags) {
            case 1: return 164;
            case 2: return 182;
            case 4: return 200;
            default: break;
            }
        }
        return 218;
    }
    return node.iconX;
}

bool LayOutPanel(PanelNode* root, int32_t left, int32_t top, int32_t right, int32_t height, PanelTextMeasure& measure,
                 PanelLayout& layout) {
    layout.items.clear();
    layout.scrollBar = false;
    // The selection's editing page takes its height from the bottom; the
    // tree has what remains.
    int32_t page = 0;
    // The page's items enter the list before the tree's, so they are also the first to be hit.
    if (root->selection && root->pageShown == 1)
        page = LayOutEditingPage(root, root->selection, Viewer().CurrentDocument, right, top + height, measure,
                                 layout.items);
    root->areaHeight = height - page;
    int32_t cx = 0, cy = 0;
    measure.Measure("A", 1, false, &cx, &cy);
    root->rowHeight = cy + 3;
    Walk w{root,  Viewer().CurrentDocument, top, right, top + root->areaHeight, top - root->scrollOffset, measure,
           layout};
    WalkChildren(w, root, left + 10, 1, true);
    root->contentBottom = w.y;
    int32_t r = root->rowHeight, a = root->areaHeight;
    // Subtracting the walk's starting y gives the full height whatever the offset: with top 10 and
    // offset 32 the walk starts at -22, and ending at 138 it gives 160.
    int32_t content = root->scrollOffset - top + w.y;
    layout.contentHeight = content;
    // Everything fits, yet the tree is scrolled, for example after a group was closed or the panel
    // grew.
    if (root->scrollOffset > 0 && content <= a) {
        root->scrollOffset = 0;
        return false;
    }
    // At least one more row would fit below the content. With rows of 16, top 0, an area of 160,
    // content ending at 120 and offset 80, the loop moves back two rows, to offset 48 and an end
    // at 152.
    if (root->scrollOffset > 0 && r - top + w.y < a) {
        int32_t y = w.y;
        while (root->scrollOffset > 0 && r - top + y < a) root->scrollOffset -= r, y += r;
        // An offset that is not a multiple of the row height can step below 0.
        if (root->scrollOffset < 0) root->scrollOffset = 0;
        return false;
    }
    if (content <= a) return true;
    layout.scrollBar = true;
    ScrollBar(w, content);
    return true;
}

// The first item containing the point wins, so the order of adding decides overlaps. Right and
// bottom edges are excluded, so items that merely touch don't compete.
const PanelItem* HitPanelItem(const PanelLayout& layout, int32_t x, int32_t y) {
    for (const PanelItem& item : layout.items) {
        if (item.kind == ItemDottedLine || item.kind == ItemScrollTrack || (item.state & ItemNoHit)) continue;
        if (x >= item.rect[0] && x < item.rect[2] && y >= item.rect[1] && y < item.rect[3]) return &item;
    }
    return nullptr;
}
