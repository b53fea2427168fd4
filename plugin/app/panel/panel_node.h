// PanelNode: one row of the control panel's tree, or the root of a page.
//
// A page is a tree of nodes: group headers that open and close, check-box
// items bound to commands, the document's layers, slides with their
// annotations and animations. The root of a page also keeps the page's
// scrolling, its selection and what the mouse went down on; the painting
// writes the row height, the tree area's height and each node's bottom.
#pragma once

#include <cstdint>

// Kind and state bits of PanelNode::flags.
enum PanelNodeFlag : uint32_t {
    PanelCheckBox = 0x1,     // value: command id, or with PanelLayer the layer's visibility
    PanelLayer = 0x2,        // value: layer index; -1 the "Document" header
    PanelSlide = 0x8,        // value: slide index; -1 the "Slide" header
    PanelLighting = 0x10,    // lighting properties node
    PanelPicture = 0x20,     // drawn with a picture and tree lines
    PanelUncounted = 0x40,   // not a row (the roots)
    PanelBackground = 0x80,  // background colour node
    PanelOutlines = 0x100,   // outlines node
    PanelBold = 0x800,
    PanelOpen = 0x1000,         // children shown
    PanelLabelItem = 0x2000,    // plain clickable text
    PanelSunlight = 0x8000,     // sunlight system node
    PanelAnimation = 0x10000,   // value: animation index; -1 the "Animation" header
    PanelAnnotation = 0x20000,  // value: index of the annotation in its slide (the parent)
};

// Scroll actions repeated by timer 1 of the draw window.
enum PanelScrollAction : int32_t {
    ScrollNone = 0,
    ScrollLineUpAction = 1,
    ScrollLineDownAction = 2,
    ScrollPageUpAction = 3,
    ScrollPageDownAction = 4,
    ScrollThumbDrag = 5,
};

constexpr uint32_t PanelScrollTimer = 1;

struct PanelNode {
    char* label;  // owned copy; null for none
    uint32_t flags;
    int32_t value;         // command id or index; -1 for headers and spacers
    int32_t iconX, iconY;  // picture in the toolbar strip; -1 when the kind chooses it
    int32_t childCount;
    PanelNode** children;  // owned; grows by one per child
    // Root only: scrolling.
    int32_t scrollAction;
    int32_t scrollOffset;  // pixels scrolled off the top, a multiple of rowHeight
    int32_t dragStartOffset;
    // Written by the painting.
    int32_t areaHeight;     // height of the tree area
    int32_t rowHeight;      // text height + 3
    int32_t contentBottom;  // y just below the node and its open descendants
    // Root only: selection and the press being handled.
    PanelNode* selection;
    PanelNode* previousSelection;
    uint8_t pageShown;
    PanelNode* pressedNode;
    int32_t pressedPart;
    int32_t partRect[4];  // left, top, right, bottom of the part last hit
    uint8_t pressWasDoubleClick;
    int32_t pressY;

    PanelNode(const char* label, uint32_t flags, int32_t value, int32_t iconX = -1, int32_t iconY = -1);
    PanelNode(const PanelNode&) = delete;
    PanelNode& operator=(const PanelNode&) = delete;
    ~PanelNode() { Free(); }

    PanelNode* AddChild(const char* label, uint32_t flags, int32_t value, int32_t iconX = -1, int32_t iconY = -1);
    // Frees the label and every child; the node itself stays.
    void Free();
    // Deletes target from this subtree (clearing the selection when it was
    // target, and on a root keeping the scroll position within the rows
    // left); true when found.
    bool Remove(PanelNode* target);
    // First node in pre-order, this one included, with a flag of mask and value -1.
    PanelNode* FindGroup(uint32_t mask);
    PanelNode* FindParent(const PanelNode* target);
    // The child of this subtree with the given kind bits and value, or none.
    PanelNode* FindNode(uint32_t mask, int32_t value);
    bool IsOpen() const { return (flags & PanelOpen) != 0; }
    // Only a node with children opens or closes; true when it changed.
    bool SetOpen(bool open);
    void SetOpenAll(bool open);
    // 0-based row of target on its page, descending only into open nodes;
    // -1 when hidden or absent.
    int32_t VisibleIndex(const PanelNode* target) const;
    // Number of rows shown (nodes reached through open nodes).
    int32_t VisibleRowCount() const;
    // Opens every ancestor of target, then scrolls so that its row lies
    // within treeHeight pixels of rows of rowHeight.
    void EnsureVisible(PanelNode* target, int32_t rowHeight, int32_t treeHeight);
    // Scrolling of a root; a delay above 0 starts the repeat timer.
    void ScrollLineUp(uint32_t delay);
    void ScrollPageUp(uint32_t delay);
    void ScrollLineDown(uint32_t delay);
    void ScrollPageDown(uint32_t delay);
    // Runs scrollAction again (timer 1 of the draw window).
    void RepeatScroll();
    // Ends a repeated scroll (the button was released).
    void StopScroll();
    // Keeps scrollOffset at or above 0 and its top row within the rows shown.
    void KeepScrollInRows();

private:
    void Scrolled(int32_t action, uint32_t delay);
};
