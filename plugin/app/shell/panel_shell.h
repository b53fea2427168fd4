// PanelShell: what the application asks of the control panel's window:
// the page shown, the selection in its trees and their rebuilding, labels
// edited in place, and the mouse on the open page.
#pragma once

#include <cstdint>

// Mouse events handed to the control panel (PanelShell::PanelMouse).
enum PanelMouseEvent : int32_t { PanelPress, PanelMove, PanelRelease, PanelRightPress, PanelRightRelease, PanelHover };

class PanelShell {
public:
    virtual ~PanelShell() = default;

    // The control panel's tree (its pages are the viewer's PanelPage).
    virtual void ShowPanelPage(int32_t page) { (void)page; }
    // Clears the Presentation page's selection when its slide no longer
    // matches the document.
    virtual void ClearStaleSlideSelection() {}
    virtual int32_t SelectedSlide() { return -1; }
    virtual int32_t SelectedAnimation() { return -1; }
    // The selected annotation and its slide; false when none is selected.
    virtual bool SelectedAnnotation(int32_t* slide, int32_t* annotation) {
        (void)slide, (void)annotation;
        return false;
    }
    // The nodes follow the document's slides or animations after a change,
    // the given one (or none, -1) selected.
    virtual void SlidesChanged(int32_t selected) { (void)selected; }
    virtual void AnimationsChanged(int32_t selected) { (void)selected; }
    // Edits the selected node's label in place; true with the new text.
    virtual bool EditSelectedLabel(char* text, int32_t size) {
        (void)text, (void)size;
        return false;
    }
    virtual bool SunlightNodeSelected() { return false; }
    // The panel's trees built anew for the current scene.
    virtual void RebuildPanelTrees() {}
    virtual void SelectSunlightNode() {}
    // The open panel page and its strip's buttons take a mouse event
    // (PanelMouseEvent); true when a strip button took a press or changed
    // its hover.
    virtual bool PanelMouse(int32_t event, int32_t x, int32_t y, uint32_t keys) {
        (void)event, (void)x, (void)y, (void)keys;
        return false;
    }
    // The annotation's node becomes the Presentation page's selection.
    virtual void SelectAnnotation(int32_t slide, int32_t annotation) { (void)slide, (void)annotation; }
};
