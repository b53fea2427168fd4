/*
 * Works out a button's picture and its reactions from the pressed and hover fields. TrackHover
 * maintains hover, and FinishPress clears pressed but reads hover to decide the outcome, so the
 * cursor must be tracked before a release is handled.
 */
#include "tool_button_state.h"

#include "toolbar_layout.h"

ButtonPicture ChooseButtonPicture(const ToolButtonCore& b, int32_t checkedAnswer) {
    if (b.commandId == SeparatorCommand) return {true, 0, 0, 0, false, 0};
    bool checked = checkedAnswer == 1;
    bool held = b.pressed == 1 && b.hover == 1;
    // A pressed-preview button shows, while held, what a release would give.
    bool showChecked = held && (b.flags & ButtonPressedPreview) ? !checked : checked;
    ButtonPicture p = {};
    p.cellX = showChecked ? b.checkedCellX : b.cellX;
    p.cellY = showChecked ? b.checkedCellY : b.cellY;
    p.offset = held ? 1 : 0;
    // A button without a checked cell gets no frame even under the cursor.
    p.frame = !(b.flags & ButtonInert) && b.checkedCellX != NoCheckedCell && (b.hover == 1 || b.pressed == 1);
    p.frameColour = b.flags & ButtonTransparent ? GreyFrameColour : FrameColour;
    return p;
}

bool InsideButton(const ToolButtonCore& b, int32_t px, int32_t py) {
    return px >= b.x && px < b.x + b.width && py >= b.y && py < b.y + b.height;
}

HoverStep TrackHover(ToolButtonCore& b, bool inside, bool ownWindow) {
    HoverStep step = {};
    if (b.flags & ButtonInert) return step;
    // Returns before hover is touched, so every further call with the cursor inside asks for the
    // command again.
    if (inside && (b.flags & ButtonCommandOnHover)) {
        step.sendCommand = true;
        return step;
    }
    if (inside) {
        step.changed = b.hover == 0;
        b.hover = 1;
        step.startTimer = ownWindow;
        step.startTooltip = b.pressed == 0;
    } else {
        step.changed = b.hover == 1;
        b.hover = 0;
    }
    return step;
}

ReleaseAction FinishPress(ToolButtonCore& b) {
    b.pressed = 0;
    // Leaving the button before releasing cancels the press.
    if (b.hover != 1) return ReleaseAction::None;
    return b.commandId == NoCommand ? ReleaseAction::Beep : ReleaseAction::Send;
}
