// The scene validator: every rule a scene must hold once a reader or an
// import filter has built it, checked in one place.
//
// The viewer indexes its arrays by the counts and indices the records
// hold and computes with their coordinates without checking each time; a
// scene that breaks one of these rules would make it read out of bounds or
// draw nothing sensible. Every reader runs the validator over what it
// built before handing the scene on, and the fuzz targets and damaged-file
// tests run it over what the readers accepted.
#pragma once

#include <cstdint>

class Layer;
class LayerList;
class ViewDocument;

// The first rule found broken, as a short text for tests and logs.
struct SceneFault {
    char text[160] = {};
};

// The rules of one layer: counts within their arrays, edge and triangle
// corners naming vertices of the layer, texts present, finite coordinates,
// name terminated, opacity within 0..1, 0/1 switches.
bool ValidateLayer(const Layer& layer, SceneFault* fault = nullptr);
// Every layer and group in its place and owned by the list, group members
// and subgroups held by the list, a known geometry precision, a finite
// model matrix and bounds; then every layer.
bool ValidateLayerList(const LayerList& list, SceneFault* fault = nullptr);
// The document's layer list, finite cameras and light, a sun year within
// the dates' years, slides with at most one layer state per layer and their
// annotations, animations with their points, and a current slide that
// exists or none.
bool ValidateScene(const ViewDocument& document, SceneFault* fault = nullptr);
