/*
 * Builds, searches and trims the tree of panel rows and keeps the scroll position of a root. The
 * searches and edits recurse through children, so they work from any node, while the scrolling
 * uses the offset and heights stored on the root. Those heights start at 0, so scrolling down does
 * nothing until a layout has written them. The scroll steps share one timer: a step stops it
 * first, and Scrolled starts it again when a delay was given, so that RepeatScroll can take the
 * next step.
 */
#include "panel_node.h"

#include <cstdlib>
#include <cstring>

#include "checked_alloc.h"
#include "heap_text.h"
#include "viewer_shell.h"

PanelNode::PanelNode(const char* text, uint32_t kind, int32_t index, int32_t x, int32_t y)
    : label(text ? HeapCopy(text) : nullptr),
      flags(kind),
      value(index),
      iconX(x),
      iconY(y),
      childCount(0),
      children(nullptr),
      scrollAction(0),
      scrollOffset(0),
      dragStartOffset(0),
      areaHeight(0),
      rowHeight(0),
      contentBottom(0),
      selection(nullptr),
      previousSelection(nullptr),
      pageShown(1),
      pressedNode(nullptr),
      pressedPart(0),
      partRect{0, 0, 0, 0},
      pressWasDoubleClick(0),
      pressY(0) {}

PanelNode* PanelNode::AddChild(const char* text, uint32_t kind, int32_t index, int32_t x, int32_t y) {
    // The array may move when it grows, but the nodes are allocated one by one, so a PanelNode
    // pointer held elsewhere stays valid.
    children = static_cast<PanelNode**>(CheckedRealloc(children, sizeof(PanelNode*) * size_t(childCount + 1)));
    PanelNode* child = new PanelNode(text, kind, index, x, y);
    children[childCount++] = child;
    return child;
}

void PanelNode::Free() {
    std::free(label);
    label = nullptr;
    // Deleting a child runs its destructor, which calls Free again, so the whole branch goes. The
    // fields are cleared because the destructor of this node also calls Free after an explicit
    // call.
    for (int32_t i = 0; i < childCount; ++i) delete children[i];
    std::free(children);
    children = nullptr;
    childCount = 0;
}

static bool Contains(const PanelNode* tree, const PanelNode* node) {
    // A null node lies in no tree, so Remove can pass references that are already empty.
    if (!node) return false;
    if (tree == node) return true;
    for (int32_t i = 0; i < tree->childCount; ++i)
        if (Contains(tree->children[i], node)) return true;
    return false;
}

// Unlinks and deletes target from the children of parent's subtree.
static bool RemoveFrom(PanelNode* parent, PanelNode* target) {
    for (int32_t i = 0; i < parent->childCount; ++i) {
        if (parent->children[i] != target) continue;
        delete target;
        // From here target serves no purpose but its slot. With 5 children and target at index 2,
        // the 5 - 2 - 1 = 2 pointers after it move down. The array keeps its size until the next
        // AddChild.
        std::memmove(parent->children + i, parent->children + i + 1,
                     sizeof(PanelNode*) * size_t(parent->childCount - i - 1));
        --parent->childCount;
        return true;
    }
    for (int32_t i = 0; i < parent->childCount; ++i)
        if (RemoveFrom(parent->children[i], target)) return true;
    return false;
}

bool PanelNode::Remove(PanelNode* target) {
    // FindParent compares children, not the node it starts from, so a node cannot remove itself.
    if (!target || !FindParent(target)) return false;
    // The node references of a root must not outlive the nodes: the
    // selection (or a press) may be inside the removed branch, as an
    // annotation of a removed slide is.
    if (Contains(target, selection)) selection = nullptr;
    if (Contains(target, previousSelection)) previousSelection = nullptr;
    if (Contains(target, pressedNode)) pressedNode = nullptr;
    RemoveFrom(this, target);
    // Roots carry this flag and own a scroll position, which may now lie past the last row left.
    if (flags & PanelUncounted) KeepScrollInRows();
    return true;
}

PanelNode* PanelNode::FindGroup(uint32_t mask) {
    if ((flags & mask) && value == -1) return this;
    for (int32_t i = 0; i < childCount; ++i)
        if (PanelNode* found = children[i]->FindGroup(mask)) return found;
    return nullptr;
}

PanelNode* PanelNode::FindParent(const PanelNode* target) {
    for (int32_t i = 0; i < childCount; ++i)
        if (children[i] == target) return this;
    for (int32_t i = 0; i < childCount; ++i)
        if (PanelNode* found = children[i]->FindParent(target)) return found;
    return nullptr;
}

PanelNode* PanelNode::FindNode(uint32_t mask, int32_t index) {
    for (int32_t i = 0; i < childCount; ++i) {
        PanelNode* child = children[i];
        // One shared bit of mask is enough. A child is tested before its own descendants, and the
        // starting node is not tested at all.
        if ((child->flags & mask) && child->value == index) return child;
        if (PanelNode* found = child->FindNode(mask, index)) return found;
    }
    return nullptr;
}

bool PanelNode::SetOpen(bool open) {
    if (childCount == 0 || IsOpen() == open) return false;
    flags = open ? flags | PanelOpen : flags & ~uint32_t(PanelOpen);
    return true;
}

void PanelNode::SetOpenAll(bool open) {
    // This node keeps its own state; descendants are set even below a closed node.
    for (int32_t i = 0; i < childCount; ++i) {
        children[i]->SetOpen(open);
        children[i]->SetOpenAll(open);
    }
}

// Counts the rows before target in pre-order through open nodes; true
// once target is met.
static bool CountRowsBefore(const PanelNode* node, const PanelNode* target, int32_t& rows) {
    // Tested before counting, so rows ends as the number of rows above target. An uncounted root
    // adds nothing, which gives its first child index 0. A null target never matches, so
    // VisibleRowCount gets the full count.
    if (node == target) return true;
    if (!(node->flags & PanelUncounted)) ++rows;
    if (!node->IsOpen()) return false;
    for (int32_t i = 0; i < node->childCount; ++i)
        if (CountRowsBefore(node->children[i], target, rows)) return true;
    return false;
}

int32_t PanelNode::VisibleIndex(const PanelNode* target) const {
    int32_t rows = 0;
    return target && CountRowsBefore(this, target, rows) ? rows : -1;
}

int32_t PanelNode::VisibleRowCount() const {
    int32_t rows = 0;
    CountRowsBefore(this, nullptr, rows);
    return rows;
}

void PanelNode::EnsureVisible(PanelNode* target, int32_t rowHeightPx, int32_t treeHeight) {
    // The ancestors must be open before VisibleIndex is asked, as it returns -1 for a row below a
    // closed node.
    for (PanelNode* parent = FindParent(target); parent; parent = FindParent(parent)) {
        parent->SetOpen(true);
        if (parent == this) break;
    }
    int32_t i = VisibleIndex(target);
    if (i < 0 || rowHeightPx <= 0) return;
    // A tree area lower than one row still shows the target's row on top.
    int32_t rows = treeHeight / rowHeightPx;
    if (rows < 1) rows = 1;
    int32_t top = scrollOffset / rowHeightPx;
    // With rows of 16, a tree height of 100 and an offset of 32, rows 2 to 7 fit. Target row 9
    // gives (9 - 6 + 1) * 16 = 64, which makes it the last row that fits.
    if (i < top) scrollOffset = i * rowHeightPx;
    else if (i > top + rows - 1) scrollOffset = (i - rows + 1) * rowHeightPx;
}

void PanelNode::Scrolled(int32_t action, uint32_t delay) {
    Shell().RequestRedraw(false, true, false);
    // Remembered for RepeatScroll. With delay 0 the timer stays stopped, since the caller has just
    // killed it.
    scrollAction = action;
    if (delay > 0) Shell().SetViewTimer(PanelScrollTimer, delay);
}

void PanelNode::ScrollLineUp(uint32_t delay) {
    Shell().KillViewTimer(PanelScrollTimer);
    if (scrollOffset <= 0) return;
    scrollOffset = scrollOffset > rowHeight ? scrollOffset - rowHeight : 0;
    Scrolled(ScrollLineUpAction, delay);
}

void PanelNode::ScrollPageUp(uint32_t delay) {
    Shell().KillViewTimer(PanelScrollTimer);
    if (scrollOffset <= 0) return;
    scrollOffset = scrollOffset > 10 * rowHeight ? scrollOffset - 10 * rowHeight : 0;
    Scrolled(ScrollPageUpAction, delay);
}

void PanelNode::ScrollLineDown(uint32_t delay) {
    Shell().KillViewTimer(PanelScrollTimer);
    // contentBottom is a position on the scrolled page, so it shrinks as the offset grows and this
    // test ends the scrolling at the last rows.
    if (contentBottom - 30 <= areaHeight) return;
    scrollOffset += rowHeight;
    Scrolled(ScrollLineDownAction, delay);
}

void PanelNode::ScrollPageDown(uint32_t delay) {
    Shell().KillViewTimer(PanelScrollTimer);
    if (contentBottom - 30 <= areaHeight || rowHeight <= 0) return;
    // A full page would pass the end, so the offset is set to the last screen of rows. With
    // rowHeight 16, areaHeight 160, offset 32 and contentBottom 238, there are (32 + 208) / 16 =
    // 15 rows and 10 fit, giving 5 * 16 = 80. Dividing each part separately keeps the offset a
    // multiple of rowHeight.
    if (10 * rowHeight + areaHeight > contentBottom - 30)
        scrollOffset = ((scrollOffset + contentBottom - 30) / rowHeight - areaHeight / rowHeight) * rowHeight;
    else scrollOffset += 10 * rowHeight;
    Scrolled(ScrollPageDownAction, delay);
}

void PanelNode::RepeatScroll() {
    // The delay of 50 starts the timer for another step. At either end the step returns before
    // Scrolled, so the timer stays off and the repeat stops by itself.
    switch (scrollAction) {
    case ScrollLineUpAction: ScrollLineUp(50); break;
    case ScrollLineDownAction: ScrollLineDown(50); break;
    case ScrollPageUpAction: ScrollPageUp(50); break;
    case ScrollPageDownAction: ScrollPageDown(50); break;
    default: break;
    }
}

void PanelNode::StopScroll() {
    Shell().KillViewTimer(PanelScrollTimer);
    scrollAction = ScrollNone;
}

void PanelNode::KeepScrollInRows() {
    // The furthest offset puts the last row on top: 8 rows of 16 allow 7 * 16 = 112. Without rows
    // or before rowHeight is known the limit is 0.
    int32_t last = VisibleRowCount() - 1;
    int32_t limit = last > 0 && rowHeight > 0 ? last * rowHeight : 0;
    if (scrollOffset > limit) scrollOffset = limit;
    if (scrollOffset < 0) scrollOffset = 0;
}
