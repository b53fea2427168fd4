// Slide: a saved view state of a document (camera, per-layer display
// states, display options, light, colours, model matrix) with the notes
// drawn over it.
//
// Slides live in a plain array of the document that grows and shrinks by
// one record; a slide owns its layer states and its annotations, which
// Free releases.
#pragma once

#include <cstdint>

#include "scene_light.h"
#include "scene_options.h"
#include "view_camera.h"

class Layer;
class ViewDocument;
struct Annotation;

constexpr int SlideNameSize = 40;

// Bits of Slide::flags: what applying the slide restores.
constexpr uint32_t SlideRestoresCamera = 0x1;
constexpr uint32_t SlideRestoresLayers = 0x2;
constexpr uint32_t SlideRestoresOptions = 0x4;  // options, model matrix and light
constexpr uint32_t SlideRestoresAll = 0x7;

// The display settings of one layer that a slide keeps.
struct LayerState {
    float creaseAngle;
    float opacity;
    uint8_t visible;
    uint8_t alwaysWireframe;
    uint8_t reserved[2];

    void Take(const Layer& layer);
    bool Matches(const Layer& layer) const;
};

struct Slide {
    char name[SlideNameSize];
    ViewCamera camera;        // single-resolution zoom
    int32_t layerStateCount;  // the document's layer count when taken or read
    LayerState* layerStates;  // malloc-allocated, owned, one per layer in list order
    SceneOptions options;     // lightVisible to clipPlane hold the document's values
    SceneLight light;
    uint32_t colourScheme;
    uint32_t customColours[3];  // 0x00BBGGRR
    uint32_t flags;             // SlideRestores...
    int32_t annotationCount;
    Annotation* annotations;  // malloc-allocated, owned, with their texts
    float modelMatrix[16];    // the layer list's model matrix when taken

    // Whether the document's state equals the slide in every part that
    // flags select. Only the layers that have a state are compared.
    bool MatchesDocument(const ViewDocument& document) const;
    // Appends a copy of the record; the slide takes over its texts. A copy
    // of one of the slide's own annotations gets copies of its texts.
    void AddAnnotation(const Annotation& annotation);
    // Frees annotation i's texts and removes it; false for no such one.
    bool DeleteAnnotation(int i);
    // Frees the layer states and the annotations.
    void Free();
};

// The display options from lightVisible to clipPlane, copied and compared
// (the section plane bit for bit).
void CopyDisplayOptions(SceneOptions& to, const SceneOptions& from);
bool DisplayOptionsEqual(const SceneOptions& a, const SceneOptions& b);
