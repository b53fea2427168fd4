/*
 * Captures and compares the display state that a slide keeps, and manages the heap memory it owns.
 * MatchesDocument combines the option, light, camera and per-layer comparisons, each only if its
 * flag is set. The annotation methods keep one rule: a text belongs to exactly one record, which
 * frees it. Copying a Slide by plain assignment would share its arrays, so only one such copy may
 * be freed.
 */
#include "slide.h"

#include <cstdlib>
#include <cstring>
#include <functional>

#include "annotation.h"
#include "heap_text.h"
#include "identity_matrix.h"
#include "layer.h"
#include "layer_list.h"
#include "record_array.h"
#include "view_document.h"

void LayerState::Take(const Layer& layer) {
    creaseAngle = layer.creaseAngle;
    opacity = layer.opacity;
    visible = layer.visible;
    alwaysWireframe = layer.alwaysWireframe;
}

// Compares exactly, without a tolerance, which works because Take stores the layer's values
// unchanged. The reserved bytes do not count.
bool LayerState::Matches(const Layer& layer) const {
    return layer.creaseAngle == creaseAngle && layer.opacity == opacity && layer.visible == visible &&
           layer.alwaysWireframe == alwaysWireframe;
}

// Copies field by field, so whatever else SceneOptions holds keeps its value in the target. A
// field added here belongs in DisplayOptionsEqual too, or MatchesDocument would overlook a change
// to it.
void CopyDisplayOptions(SceneOptions& to, const SceneOptions& from) {
    to.lightVisible = from.lightVisible;
    to.shadows = from.shadows;
    to.baseVisible = from.baseVisible;
    to.outlines = from.outlines;
    to.outlineStyle = from.outlineStyle;
    to.backFaceCulling = from.backFaceCulling;
    to.autoOrientedFaces = from.autoOrientedFaces;
    to.antiAliasing = from.antiAliasing;
    to.smoothingFilter = from.smoothingFilter;
    to.renderMode = from.renderMode;
    to.inverseFaces = from.inverseFaces;
    to.layersOffInWireframe = from.layersOffInWireframe;
    to.layerMode = from.layerMode;
    to.currentLayer = from.currentLayer;
    to.sectionCut = from.sectionCut;
    std::memcpy(to.clipPlane, from.clipPlane, sizeof(to.clipPlane));
}

bool DisplayOptionsEqual(const SceneOptions& a, const SceneOptions& b) {
    return a.lightVisible == b.lightVisible && a.shadows == b.shadows && a.baseVisible == b.baseVisible &&
           a.outlines == b.outlines && a.outlineStyle == b.outlineStyle && a.backFaceCulling == b.backFaceCulling &&
           a.autoOrientedFaces == b.autoOrientedFaces && a.antiAliasing == b.antiAliasing &&
           a.smoothingFilter == b.smoothingFilter && a.renderMode == b.renderMode && a.inverseFaces == b.inverseFaces &&
           a.layersOffInWireframe == b.layersOffInWireframe && a.layerMode == b.layerMode &&
           a.currentLayer == b.currentLayer && a.sectionCut == b.sectionCut &&
           std::memcmp(a.clipPlane, b.clipPlane, sizeof(a.clipPlane)) == 0;
}

namespace {

bool LightsEqual(const SceneLight& a, const SceneLight& b) {
    return a.ambiance == b.ambiance && a.intensity == b.intensity && a.azimuth == b.azimuth &&
           a.elevation == b.elevation && a.glossiness == b.glossiness;
}

}  // namespace

// Looks for a first difference, so a slide without flags matches any document. The colour scheme
// and custom colours are not compared.
bool Slide::MatchesDocument(const ViewDocument& document) const {
    const LayerList* list = document.layers;
    if (flags & SlideRestoresOptions) {
        if (!DisplayOptionsEqual(document, options)) return false;
        // A document without a list has the identity as its model matrix.
        float identity[16];
        SetIdentityMatrix(identity);
        const float* matrix = list ? list->modelMatrix : identity;
        // Compared by bytes, so 0.0 and -0.0 count as different.
        if (std::memcmp(matrix, modelMatrix, sizeof(modelMatrix)) != 0) return false;
        if (!LightsEqual(document.light, light)) return false;
    }
    if ((flags & SlideRestoresCamera) && !camera.Equals(document.camera, document.antiAliasing)) return false;
    if ((flags & SlideRestoresLayers) && list) {
        // The layer count may have changed since the states were taken: with five layers and three
        // states, only the first three are compared.
        int n = list->layerCount < layerStateCount ? list->layerCount : layerStateCount;
        for (int i = 0; i < n; ++i) {
            if (!layerStates[i].Matches(*list->layers[i])) return false;
        }
    }
    return true;
}

void Slide::AddAnnotation(const Annotation& annotation) {
    // Copied first: the record may be one of this slide's, which the
    // array's growth moves. The slide cannot take over texts it already
    // owns, so such a copy gets texts of its own.
    Annotation copy = annotation;
    std::less<const Annotation*> before;  // an order over any two pointers
    // The range excludes its end, and the count is tested first so that an empty array is never
    // searched.
    if (annotationCount > 0 && !before(&annotation, annotations) &&
        before(&annotation, annotations + annotationCount)) {
        // With shared pointers, both records would later free the same text.
        copy.text = HeapCopy(annotation.text);
        copy.author = HeapCopy(annotation.author);
    }
    *AppendRecord(annotations, annotationCount) = copy;
}

bool Slide::DeleteAnnotation(int i) {
    if (i < 0 || i >= annotationCount) return false;
    // The texts go first, while the record still holds their pointers.
    annotations[i].FreeText();
    RemoveRecord(annotations, annotationCount, i);
    return true;
}

// Texts are freed before the array that points to them. Clearing the pointers and counts leaves an
// empty slide, so a second call frees nothing.
void Slide::Free() {
    std::free(layerStates);
    layerStates = nullptr;
    layerStateCount = 0;
    for (int i = 0; i < annotationCount; ++i) annotations[i].FreeText();
    std::free(annotations);
    annotations = nullptr;
    annotationCount = 0;
}
