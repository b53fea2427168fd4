// A scene with something in every record the scene file stores, built in
// code, and the comparison of two scenes over every stored field.
#pragma once

#include <cstdint>
#include <memory>

#include "scene_viewer_settings.h"
#include "view_document.h"

// A new document of 200 x 100 with an empty layer list.
std::unique_ptr<ViewDocument> NewSceneDocument();

// Fills a new document's scene: options and passwords, texts, cameras,
// light, an ordinary layer with vertices, edges, triangles and texts, a
// primitives layer with every kind of entity, an instance of the first
// layer, an ordinary layer named like the primitives layer, an empty
// layer, two groups with attributes, two slides with layer states and
// annotations, an animation and a page setup; vertices saved at the given
// precision. variant changes a few values, so that two samples differ.
void FillSampleScene(ViewDocument& document, uint32_t precision, int variant = 0);

// Viewer values that differ from the start-up ones.
SceneViewerSettings SampleViewerSettings(int variant);
bool SameViewerSettings(const SceneViewerSettings& a, const SceneViewerSettings& b);

// Every field the file stores, as the gtest expectations of the caller;
// quantised coordinates of b may lie one step of precision away from a's,
// group attributes are compared as sets.
void ExpectSameScene(const ViewDocument& a, const ViewDocument& b, uint32_t precision);
// Every field of two layer texts but the reserved bytes, the strings by
// their characters.
class LayerText;
void ExpectSameText(const LayerText& a, const LayerText& b);

// A solid whose first boundary holds a solid, and so on, depth deep.
class EntitySolid;
EntitySolid* NestedSolids(int depth);
