/*
 * Builds the viewer's help as one HTML page held in a string. MakeHelpPage puts a fixed top and
 * bottom around table rows that it makes from the command table, so the keys listed follow the
 * accelerators in use. For each row HelpKeyName spells the key and HelpCommandText finds the
 * description by command id, and both pass through Escaped before they enter the page. The
 * descriptions are kept apart from the command table, so a command that gains a key needs an entry
 * here too.
 */
#include "help_page.h"

#include "command_dispatcher.h"
#include "command_ids.h"
#include "command_keys.h"

namespace {

// Entries are matched by id and not by position, so their order is free and need not follow the
// command table.
struct CommandText {
    uint32_t id;
    const char* text;
};

// What each command with a key does, as the page tells it.
constexpr CommandText CommandTexts[] = {
    {CmdAutoPerspective, "Automatic perspective: the whole model in perspective, seen from above."},
    {CmdZoomExtents, "Zoom extents: the whole model fills the view."},
    {CmdLorvaneTool, "Lorvane: places the eye and the target on a plan of the model."},
    {CmdViewPerspective, "The perspective view."},
    {CmdRenderWireframe, "Wireframe rendering: the model's lines and the sides of its faces."},
    {CmdRenderSolid, "Solid rendering: the faces shaded by the light."},
    {CmdBackFaceCulling, "Hides or shows the faces turned away from the eye."},
    {CmdLightVisible, "Lights the model by the sun, shown on the orientation widget, or from the eye."},
    {CmdOrbit, "Orbit: a drag turns the view about the model."},
    {CmdRotate, "Rotate: a drag turns the eye where it stands."},
    {CmdDolly, "Dolly: a drag moves the eye forwards and backwards."},
    {CmdStepRight, "Turns the view one step to the right."},
    {CmdStepLeft, "Turns the view one step to the left."},
    {CmdStepUp, "Turns the view one step up (in dolly mode: moves forwards)."},
    {CmdStepDown, "Turns the view one step down (in dolly mode: moves backwards)."},
    {CmdZoomIn, "Zooms in."},
    {CmdZoomOut, "Zooms out."},
    {CmdCancelTool, "Ends the active tool."},
    {CmdToggleDiagnostics, "Shows or hides the line of rendering figures."},
    {CmdPan, "Pan: a drag moves the view."},
    {CmdZoom, "Zoom: a drag up or down zooms in or out."},
    {CmdZoomWindow, "Zoom window: the rectangle dragged fills the view."},
    {CmdAxonometry, "Axonometry: a parallel view."},
    {CmdTogglePanel, "Opens or closes the control panel."},
    {CmdShowAllLayers, "Shows every layer."},
    {CmdShowVisibleLayers, "Shows only the layers switched on."},
    {CmdHelp, "This page."},
    {CmdAddSlide, "Adds the view as a slide of the presentation."},
    {CmdCopy, "Copies the view to the clipboard as a picture."},
    {CmdNextView, "The next view of the view history."},
    {CmdPreviousView, "The previous view of the view history."},
    {CmdPrint, "Prints the view."},
    {CmdRefresh, "Draws the view again."},
    {CmdBoundingBox, "Shows the model's bounding box with its sizes."},
    {CmdDistance, "Measures the distance between two points of the model."},
    {CmdMekticOn, "Switches the section cut on or off."},
    {CmdRenderOpenGL, "OpenGL rendering: the faces shaded by the graphics card; the starting mode."},
    {CmdMekticTool, "Mektic: places the section plane on a plan of the model."},
    {CmdWalkthrough, "Walkthrough: a drag walks through the model."},
    {CmdInformation, "The model's information: author and comment."},
    {CmdShowComment, "Shows the model's comment."},
    {CmdStopSlideshow, "Stops the slideshow."},
    {CmdAnimationPoint, "Ends the path of the animation being made."},
    {CmdDeleteAnnotation, "Deletes the selected annotation."},
    {LinkCmdSetView, "Sets this view in AutoCAD."},
    {LinkCmdReload, "Reloads the drawing from AutoCAD (while a tool is active)."},
    {CmdWebSite, "The product's web site."},
};

// Keys whose code is no printable character.
const char* NamedKey(uint32_t key) {
    // These codes have to be caught before a key is written as a character, because many of them
    // equal the code of some other character: F1 is 112, which is also "p", and Delete is 46,
    // which is also a full stop.
    switch (key) {
    case KeyTab: return "Tab";
    case KeyEnter: return "Enter";
    case KeyEscape: return "Esc";
    case KeySpace: return "Space";
    case KeyPageUp: return "Page Up";
    case KeyPageDown: return "Page Down";
    case KeyLeft: return "Left arrow";
    case KeyUp: return "Up arrow";
    case KeyRight: return "Right arrow";
    case KeyDown: return "Down arrow";
    case KeyDelete: return "Del";
    case KeyPadPlus: return "+ (keypad)";
    case KeyPadMinus: return "- (keypad)";
    case KeyF1: return "F1";
    case KeyF5: return "F5";
    // Null tells HelpKeyName to write the code itself as a character.
    default: return nullptr;
    }
}

// The text with &, < and > written as HTML entities.
std::string Escaped(const char* text) {
    // Works through the text once, character by character, so the ampersand of an entity just
    // written is not escaped again. The text must not be null, since the loop reads it at once.
    std::string out;
    for (const char* c = text; *c; ++c) {
        switch (*c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += *c;
        }
    }
    return out;
}

// Ends inside an open table, just after its heading row, so table rows must follow directly. The
// text goes into the page as it stands, without Escaped, so any special character added here has
// to be written as an entity already.
constexpr char PageTop[] = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>JOV|Link help</title>
<style>
body { font-family: sans-serif; margin: 2em; max-width: 50em; }
table { border-collapse: collapse; }
td, th { border: 1px solid #999; padding: 0.2em 0.6em; text-align: left; vertical-align: top; }
</style>
</head>
<body>
<h1>JOV|Link help</h1>
<h2>What the viewer does</h2>
<p>JOV|Link shows the drawing open in AutoCAD, or a model file dropped on its window (JOV scenes, DXF drawings, DGN
design files, 3DS, XGL and ZGL, and VRML models), in three dimensions. A model opens whole in the
view, seen from above. It can be turned, moved and zoomed with the mouse and the keys, drawn in wireframe, solid or
OpenGL rendering, cut by a section plane, lit by the sun of a place and a time, measured, annotated, shown as a
presentation of slides and animations, printed, and saved as a JOV scene or a self-running package. Lines of a
drawing are drawn in every rendering, in a colour that stands out from the background.</p>
<h2>Keys</h2>
<p>A key runs its command where the command can run: in the view, with a model shown, and under the tools that
allow it.</p>
<table>
<tr><th>Key</th><th>Command</th></tr>
)";

// Starts by closing the table that PageTop opened; the two constants must change together.
constexpr char PageBottom[] = R"(</table>
<h2>The mouse</h2>
<ul>
<li>A drag with the left button does what the navigation mode says: orbit, rotate, dolly, pan, zoom or zoom
window (the toolbar's buttons and the keys above choose the mode).</li>
<li>Shift with a drag pans, Ctrl with a drag zooms, and Shift and Ctrl together zoom into the rectangle dragged,
whatever the mode.</li>
<li>A click on a face of the orientation widget, the small house in the view's corner, shows the model from that
side.</li>
<li>The right button opens the context palette of the view's commands; on the orientation widget, its menu.</li>
<li>The wheel scrolls the open control panel.</li>
</ul>
</body>
</html>
)";

}  // namespace

// Puts the modifiers in the order Shift, Ctrl, Alt, the same order as FormatAccelerator, but takes
// the key names from fixed English words and not from the string table. A key without a code gives
// an empty string, even if it carries a modifier flag.
std::string HelpKeyName(const CommandKey& key) {
    if (key.virtualKey == NoKey) return {};
    std::string name = key.shift ? "Shift+" : "";
    if (key.ctrl) name += "Ctrl+";
    if (key.alt) name += "Alt+";
    const char* named = NamedKey(key.virtualKey);
    if (named) return name + named;
    // Letters and main digits have virtual-key codes equal to their capital letter or digit
    // character, so Ctrl with 67 reads "Ctrl+C".
    return name + char(key.virtualKey);
}

// Returns null for a command without an entry, so a caller has to check before using the text. The
// pointer refers to a constant string and needs no release.
const char* HelpCommandText(uint32_t id) {
    for (const CommandText& c : CommandTexts) {
        if (c.id == id) return c.text;
    }
    return nullptr;
}

std::string MakeHelpPage() {
    std::string page = PageTop;
    for (const CommandRow& row : CommandRows()) {
        // Leaves out rows without a key and rows switched off in this run mode. The active tool
        // and the current scene are not asked, so the page stays the same whatever the viewer is
        // doing.
        if (row.key.virtualKey == NoKey || row.availability == OffInThisMode) continue;
        const char* text = HelpCommandText(row.id);
        // A missing description becomes an empty cell, so the key is still listed. The temporary
        // string behind c_str() lives until the end of the whole statement, long enough for
        // Escaped to copy it.
        page += "<tr><td>" + Escaped(HelpKeyName(row.key).c_str()) + "</td><td>" + Escaped(text ? text : "") +
                "</td></tr>\n";
    }
    return page + PageBottom;
}
