/*
 * Holds one text with a heap copy of its string, and works out where a camera puts it on screen.
 * The constructor, SetText, CopyFrom and the destructor all rely on the text pointer being either
 * null or a block this object may free. The projected values are a cache: changing a point or the
 * height here does not refresh them, so UpdateScreen has to run again after such a change or a new
 * camera.
 */
#include "layer_text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "checked_alloc.h"
#include "mesh_records.h"
#include "view_projection.h"

LayerText::LayerText() {
    // Init leaves this pointer alone, so it must be null before the first FreeText, which would
    // otherwise free an indeterminate address.
    text = nullptr;
    Init();
}

LayerText::~LayerText() { FreeText(); }

void LayerText::Init() {
    x = y = z = 0.0f;
    height = 0.0f;
    widthFactor = 1.0f;
    rotation = 0.0f;
    oblique = 0.0f;
    scale = 1.0f;
    horizontalJustify = verticalJustify = justifyFlag = reserved39 = 0;
    alignX = alignY = alignZ = 0.0f;
    std::memset(faceName, 0, sizeof(faceName));
    colour = 0;
    strikeOut = underline = italic = reserved315 = 0;
    weight = 400;
    std::memset(insertionScreen, 0, sizeof(insertionScreen));
    screenHeight = 0.0f;
    std::memset(alignScreen, 0, sizeof(alignScreen));
    textFlag = 0;
    std::memset(reserved365, 0, sizeof(reserved365));
}

void LayerText::FreeText() {
    std::free(text);
    // Freeing null does nothing, so FreeText may run twice or before the destructor.
    text = nullptr;
}

void LayerText::SetText(const char* s) {
    // The old block goes first, so s must not point into the current text.
    FreeText();
    if (!s) return;
    // One more for the terminator: "abc" takes 4 bytes, and an empty string still gets a block of
    // 1, distinct from null.
    size_t size = std::strlen(s) + 1;
    text = static_cast<char*>(CheckedMalloc(size));
    std::memcpy(text, s, size);
}

void LayerText::CopyFrom(const LayerText& s) {
    // Without this, SetText would free the very string it is about to copy.
    if (&s == this) return;
    x = s.x;
    y = s.y;
    z = s.z;
    height = s.height;
    widthFactor = s.widthFactor;
    rotation = s.rotation;
    oblique = s.oblique;
    scale = s.scale;
    SetText(s.text);
    horizontalJustify = s.horizontalJustify;
    verticalJustify = s.verticalJustify;
    justifyFlag = s.justifyFlag;
    alignX = s.alignX;
    alignY = s.alignY;
    alignZ = s.alignZ;
    std::memcpy(faceName, s.faceName, sizeof(faceName));
    colour = s.colour;
    strikeOut = s.strikeOut;
    underline = s.underline;
    italic = s.italic;
    weight = s.weight;
    std::memcpy(insertionScreen, s.insertionScreen, sizeof(insertionScreen));
    screenHeight = s.screenHeight;
    std::memcpy(alignScreen, s.alignScreen, sizeof(alignScreen));
    textFlag = s.textFlag;
}

namespace {

// Projects a model point; out gets screen x, y and camera-space x, y, depth.
void ProjectPoint(const ViewCamera& camera, float x, float y, float z, float out[5]) {
    MeshVertex v = {};
    v.x = x;
    v.y = y;
    v.z = z;
    ProjectVertex(v, camera, true);
    out[0] = v.screenX;
    out[1] = v.screenY;
    out[2] = v.viewX;
    out[3] = v.viewY;
    out[4] = v.depth;
}

}  // namespace

void LayerText::UpdateScreen(const ViewCamera& camera) {
    float origin[5], top[5];
    ProjectPoint(camera, 0.0f, 0.0f, 0.0f, origin);
    ProjectPoint(camera, x, y, z, insertionScreen);
    // The projected length of a vertical vector of the text's height at the
    // model origin: the renderers take it as the text size.
    ProjectPoint(camera, 0.0f, height, 0.0f, top);
    // With the origin at (100, 100) and the top at (103, 96) the height is 5 pixels, wherever the
    // text itself stands.
    float dx = top[0] - origin[0], dy = top[1] - origin[1];
    screenHeight = std::sqrt(dx * dx + dy * dy);
    ProjectPoint(camera, alignX, alignY, alignZ, alignScreen);
}
