// The base layer: the ground grid that a frame puts under the scene.
//
// It is an ordinary layer named "vaderi_layer_base", appended at the end of
// the document's layer list for one frame and removed again, with
// ignoreSection set: that is how the renderers know it (never lit, always
// drawn, not counted as scene geometry). It lies just below the scene's
// bounds, centred on them, and reaches twice the scene's largest side
// beyond the centre on every side.
#pragma once

#include <cstdint>

class Layer;
class ViewDocument;
struct ViewCamera;

constexpr char BaseLayerName[] = "vaderi_layer_base";
// The cell count of the solid base is held within 2 .. MaxBaseCells: fewer
// than 2 cells would divide by a halved count of 0, and a count read from a
// damaged scene file must not ask for billions of vertices.
constexpr uint32_t MinBaseCells = 2;
constexpr uint32_t MaxBaseCells = 256;

// The solid base: baseCells x baseCells cells of two triangles each, in the
// colour scheme's minor pattern colour, alternating with its major pattern
// colour on a checkered base (a checkerboard for an even count, stripes for
// an odd one), normals computed and smoothed. A list without bounds (no
// geometry yet) gets the layer without geometry. Null without a list.
Layer* BuildBaseGrid(ViewDocument* document);

// The wireframe base: the 11 + 11 lines of a 10 x 10 grid in the scheme's
// major pattern colour, whatever the document's cell count and base type.
Layer* BuildWireframeBaseGrid(ViewDocument* document);

// Whether the view looks up at the base, which is then drawn half
// transparent: the eye lies below the target, its view tilted more than a
// millionth of a radian (the cosine of the elevation below -1e-6). An
// exactly horizontal view, eye and target at one height, sees the base
// edge-on and keeps it opaque, though the cosine of its elevation, pi / 2
// in single precision, rounds to -4.4e-8.
bool BaseSeenFromBelow(const ViewCamera& camera);

// Removes the last layer of the list when it is a base layer, as it is
// right after either builder; 1 when removed. A scene layer is never
// removed, whatever happened between building and removing.
int RemoveBaseGrid(ViewDocument* document);

// Keeps a base layer for the life of the scope, so that every way out of a
// frame leaves the layer count as it was.
class BaseGridScope {
public:
    enum Kind { NoBase, SolidBase, WireframeBase };

    BaseGridScope(ViewDocument* document, Kind kind);
    ~BaseGridScope();
    BaseGridScope(const BaseGridScope&) = delete;
    BaseGridScope& operator=(const BaseGridScope&) = delete;

private:
    ViewDocument* document;
    bool built;
};
