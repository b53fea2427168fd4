/*
 * Checks that a scene in memory is consistent: counts fit their arrays, indices stay in range,
 * numbers are finite and fixed-size texts are terminated. ValidateScene tests the document's own
 * fields, then hands over to the layer list, the slides and the animations in that order; the list
 * passes each layer on to its mesh and texts, then checks the groups. The first broken rule ends
 * the whole run: its message goes into the optional SceneFault and false travels back through the
 * callers. Counts are tested before the loops that rely on them, and that order must be kept.
 */
#include "scene_validator.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "animation.h"
#include "annotation.h"
#include "dates.h"
#include "instance_record.h"
#include "layer.h"
#include "layer_group.h"
#include "layer_list.h"
#include "layer_text.h"
#include "print_setup.h"
#include "slide.h"
#include "view_document.h"

namespace {

// Records the broken rule and answers false, so that each check reads
// `if (broken) return Fault(...)`.
bool Fault(SceneFault* fault, const char* format, ...) {
    // A null fault is allowed; the caller then gets just the false answer. A message longer than
    // the text array is cut and still terminated by vsnprintf.
    if (fault) {
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(fault->text, sizeof(fault->text), format, arguments);
        va_end(arguments);
    }
    return false;
}

// Refuses NaN and both infinities. The caller must supply at least n readable values.
bool Finite(const float* values, int n) {
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

// Holding a switch to exactly 0 or 1 makes a test for nonzero and a comparison with 1 agree.
bool IsSwitch(uint8_t value) { return value <= 1; }

// A count within its array: not negative, within the capacity where the
// record keeps one, and an array behind any count above zero.
bool CountFits(int32_t count, int32_t capacity, const void* array) {
    // With a capacity of 4, a count of 5 fails; a count of 0 passes even with a null array. A
    // negative capacity fails for every count, since the count itself may not be negative.
    return count >= 0 && count <= capacity && (count == 0 || array != nullptr);
}

// For records that keep no capacity: the sign of the count and the presence of the array are all
// that can be tested.
bool CountFits(int32_t count, const void* array) { return count >= 0 && (count == 0 || array != nullptr); }

// Without a branch a coordinate: the validator runs it over every vertex
// of an imported scene.
bool FiniteVertex(const MeshVertex& v) {
    const float position[6] = {v.x, v.y, v.z, v.origX, v.origY, v.origZ};
    bool finite = true;
    for (float value : position) finite &= std::isfinite(value);
    return finite;
}

bool FiniteCamera(const ViewCamera& c) {
    const float values[] = {c.focal,    c.eye.x,   c.eye.y,     c.eye.z, c.target.x, c.target.y, c.target.z,
                            c.distance, c.azimuth, c.elevation, c.panX,  c.panY,     c.step};
    // The length is taken from the array, 13 values here, so a camera field added to the list
    // above is checked without changing this line.
    return Finite(values, int(sizeof(values) / sizeof(values[0])));
}

// The page setup's zoom and offsets within the bounds a page is placed
// with, and its camera finite.
bool ValidatePrintSetup(const PrintSetup& setup) {
    const float offsets[2] = {setup.offsetX, setup.offsetY};
    // fabs bounds both signs with one comparison, so a zoom of minus the limit still passes.
    return std::isfinite(setup.zoom) && std::fabs(setup.zoom) <= PrintZoomLimit && Finite(offsets, 2) &&
           std::fabs(setup.offsetX) <= PrintOffsetLimit && std::fabs(setup.offsetY) <= PrintOffsetLimit &&
           FiniteCamera(setup.camera);
}

bool FiniteLight(const SceneLight& l) {
    const float values[] = {l.ambiance,     l.intensity,    l.azimuth,     l.elevation,
                            l.direction[0], l.direction[1], l.direction[2]};
    return Finite(values, int(sizeof(values) / sizeof(values[0])));
}

// The search stops after size bytes, so a text that fills its array without a zero is refused
// instead of being read past its end.
bool Terminated(const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

// Texts are held through pointers, so each one is tested for null before its numbers and face name
// are read.
bool ValidateTexts(const Layer& layer, SceneFault* fault) {
    if (!CountFits(layer.textCount, layer.texts))
        return Fault(fault, "layer %d: %d texts", layer.index, layer.textCount);
    for (int i = 0; i < layer.textCount; ++i) {
        const LayerText* t = layer.texts[i];
        if (!t) return Fault(fault, "layer %d: text %d missing", layer.index, i);
        const float values[] = {t->x, t->y, t->z, t->height, t->alignX, t->alignY, t->alignZ};
        if (!Finite(values, int(sizeof(values) / sizeof(values[0])))) {
            return Fault(fault, "layer %d: text %d not finite", layer.index, i);
        }
        if (!Terminated(t->faceName, sizeof(t->faceName))) {
            return Fault(fault, "layer %d: text %d face name unterminated", layer.index, i);
        }
    }
    return true;
}

// The three counts are checked first because the loops below index the arrays by them. Edges and
// triangles are then checked against the vertex count. Repeated corners are accepted: a triangle
// naming vertex 2 twice passes as long as vertex 2 exists.
bool ValidateMesh(const Layer& layer, SceneFault* fault) {
    const int n = layer.index;
    if (!CountFits(layer.vertexCount, layer.vertexCapacity, layer.vertices)) {
        return Fault(fault, "layer %d: %d vertices in %d", n, layer.vertexCount, layer.vertexCapacity);
    }
    if (!CountFits(layer.edgeCount, layer.edgeCapacity, layer.edges)) {
        return Fault(fault, "layer %d: %d edges in %d", n, layer.edgeCount, layer.edgeCapacity);
    }
    if (!CountFits(layer.triangleCount, layer.triangleCapacity, layer.triangles)) {
        return Fault(fault, "layer %d: %d triangles in %d", n, layer.triangleCount, layer.triangleCapacity);
    }
    // The conversion is sound because CountFits has refused negative counts. Compared as unsigned,
    // an index of 0xFFFFFFFF fails like any other that is too large, and a mesh with 0 vertices
    // can have no edge or triangle.
    const uint32_t vertices = uint32_t(layer.vertexCount);
    for (int i = 0; i < layer.vertexCount; ++i) {
        if (!FiniteVertex(layer.vertices[i])) return Fault(fault, "layer %d: vertex %d not finite", n, i);
    }
    for (int i = 0; i < layer.edgeCount; ++i) {
        const MeshEdge& e = layer.edges[i];
        if (e.vertexA >= vertices || e.vertexB >= vertices) {
            return Fault(fault, "layer %d: edge %d names vertex %u or %u of %u", n, i, e.vertexA, e.vertexB, vertices);
        }
    }
    for (int i = 0; i < layer.triangleCount; ++i) {
        for (int k = 0; k < 3; ++k) {
            if (layer.triangles[i].VertexOf(k) >= vertices) {
                return Fault(fault, "layer %d: triangle %d names vertex %u of %u", n, i, layer.triangles[i].VertexOf(k),
                             vertices);
            }
        }
    }
    return true;
}

// Compares addresses without reading through the pointer asked about, so a caller can use it
// before dereferencing that pointer.
bool HoldsLayer(const LayerList& list, const Layer* layer) {
    for (int i = 0; i < list.layerCount; ++i) {
        if (list.layers[i] == layer) return true;
    }
    return false;
}

bool HoldsGroup(const LayerList& list, const LayerGroup* group) {
    for (int i = 0; i < list.groupCount; ++i) {
        if (list.groups[i] == group) return true;
    }
    return false;
}

// Expects the list's layers and both counts to have been checked already, since it searches those
// arrays for each member and subgroup.
bool ValidateGroup(const LayerList& list, const LayerGroup& group, int i, SceneFault* fault) {
    if (group.index != i) return Fault(fault, "group %d: index %d", i, group.index);
    if (!CountFits(group.memberCount, group.memberCapacity, group.members) ||
        !CountFits(group.subgroupCount, group.subgroupCapacity, group.subgroups)) {
        return Fault(fault, "group %d: %d members, %d subgroups", i, group.memberCount, group.subgroupCount);
    }
    if (!Terminated(group.name, sizeof(group.name))) return Fault(fault, "group %d: name unterminated", i);
    for (int k = 0; k < group.memberCount; ++k) {
        // A null member fails here too, because the list's layers were all found non-null before
        // the groups are looked at.
        if (!HoldsLayer(list, group.members[k])) return Fault(fault, "group %d: member %d not in the list", i, k);
    }
    for (int k = 0; k < group.subgroupCount; ++k) {
        const LayerGroup* sub = group.subgroups[k];
        // A group that lists itself directly is refused, although it would be found in the list.
        if (sub == &group || !HoldsGroup(list, sub)) return Fault(fault, "group %d: subgroup %d not in the list", i, k);
    }
    return true;
}

bool ValidateSlide(const ViewDocument& document, const Slide& slide, int i, SceneFault* fault) {
    const int32_t layers = document.layers ? document.layers->layerCount : 0;
    // A slide may hold fewer states than there are layers: with 5 layers, 3 states pass and 6
    // fail.
    if (!CountFits(slide.layerStateCount, slide.layerStates) || slide.layerStateCount > layers) {
        return Fault(fault, "slide %d: %d layer states for %d layers", i, slide.layerStateCount, layers);
    }
    if (!CountFits(slide.annotationCount, slide.annotations)) {
        return Fault(fault, "slide %d: %d annotations", i, slide.annotationCount);
    }
    if (!Terminated(slide.name, sizeof(slide.name))) return Fault(fault, "slide %d: name unterminated", i);
    if (!FiniteCamera(slide.camera) || !FiniteLight(slide.light) || !Finite(slide.modelMatrix, 16)) {
        return Fault(fault, "slide %d: camera, light or matrix not finite", i);
    }
    for (int k = 0; k < slide.annotationCount; ++k) {
        const Annotation& a = slide.annotations[k];
        const float corners[4] = {a.x1, a.y1, a.x2, a.y2};
        if (!Finite(corners, 4)) return Fault(fault, "slide %d: annotation %d not finite", i, k);
    }
    return true;
}

// Path points are mesh vertices, so FiniteVertex tests their original coordinates as well as the
// current ones.
bool ValidateAnimation(const Animation& animation, int i, SceneFault* fault) {
    if (!CountFits(animation.pointCount, animation.points)) {
        return Fault(fault, "animation %d: %d points", i, animation.pointCount);
    }
    for (int k = 0; k < animation.pointCount; ++k) {
        if (!FiniteVertex(animation.points[k])) return Fault(fault, "animation %d: point %d not finite", i, k);
    }
    if (!FiniteVertex(animation.heightPoint) || !Finite(animation.modelMatrix, 16)) {
        return Fault(fault, "animation %d: height point or matrix not finite", i);
    }
    return true;
}

}  // namespace

bool ValidateLayer(const Layer& layer, SceneFault* fault) {
    const int n = layer.index;
    if (!Terminated(layer.name, sizeof(layer.name))) return Fault(fault, "layer %d: name unterminated", n);
    // The range is written as a negated "inside" test so that NaN fails: both comparisons are
    // false for NaN, and the negation turns that into a fault. Testing for below 0 or above 1
    // would let it through.
    if (!(layer.opacity >= 0.0f && layer.opacity <= 1.0f) || !std::isfinite(layer.creaseAngle)) {
        return Fault(fault, "layer %d: opacity %g, crease angle %g", n, double(layer.opacity),
                     double(layer.creaseAngle));
    }
    if (!IsSwitch(layer.visible) || !IsSwitch(layer.alwaysWireframe) || !IsSwitch(layer.hasGeometry) ||
        !IsSwitch(layer.primitivesOnly)) {
        return Fault(fault, "layer %d: a switch is neither 0 nor 1", n);
    }
    // A layer without an instance is valid; the matrix is read only when there is one.
    if (layer.instance && !Finite(layer.instance->matrix, 16)) {
        return Fault(fault, "layer %d: instance matrix not finite", n);
    }
    if (!Finite(layer.bounds, 6)) return Fault(fault, "layer %d: bounds not finite", n);
    // The texts are skipped once the mesh has failed, so the mesh's message is not overwritten.
    return ValidateMesh(layer, fault) && ValidateTexts(layer, fault);
}

bool ValidateLayerList(const LayerList& list, SceneFault* fault) {
    if (!CountFits(list.layerCount, list.layerCapacity, list.layers)) {
        return Fault(fault, "%d layers in %d", list.layerCount, list.layerCapacity);
    }
    if (!CountFits(list.groupCount, list.groupCapacity, list.groups)) {
        return Fault(fault, "%d groups in %d", list.groupCount, list.groupCapacity);
    }
    const uint32_t p = list.geometryPrecision;
    if (p != 32 && p != 16 && p != 12 && p != 8) return Fault(fault, "geometry precision %u", p);
    if (!Finite(list.modelMatrix, 16) || !Finite(list.bounds, 6)) return Fault(fault, "matrix or bounds not finite");
    for (int i = 0; i < list.layerCount; ++i) {
        const Layer* layer = list.layers[i];
        if (!layer) return Fault(fault, "layer %d missing", i);
        // The index must equal the position and the owner must be this list. This also refuses the
        // same layer entered twice: at positions 1 and 3 its single index can match just one of
        // them.
        if (layer->index != i || layer->owner != &list) return Fault(fault, "layer %d: index %d", i, layer->index);
        // Membership is tested before primitivesOnly is read, so the pointer is followed only
        // after it has been found in the list. The layer it names may come later in the list and
        // not be validated yet.
        if (layer->primitivesLayer &&
            (!HoldsLayer(list, layer->primitivesLayer) || !layer->primitivesLayer->primitivesOnly)) {
            return Fault(fault, "layer %d: primitives layer not a primitives layer of the list", i);
        }
        // The message has already been written by the inner check, so false is simply passed on.
        if (!ValidateLayer(*layer, fault)) return false;
    }
    // Groups come after the layers because their members are looked up among layers already
    // checked.
    for (int i = 0; i < list.groupCount; ++i) {
        if (!list.groups[i]) return Fault(fault, "group %d missing", i);
        if (!ValidateGroup(list, *list.groups[i], i, fault)) return false;
    }
    return true;
}

bool ValidateScene(const ViewDocument& document, SceneFault* fault) {
    // Tested first because the list is later dereferenced to be passed by reference.
    if (!document.layers) return Fault(fault, "no layer list");
    if (!FiniteCamera(document.camera) || !FiniteCamera(document.savedCamera)) {
        return Fault(fault, "camera not finite");
    }
    if (!FiniteLight(document.light) || !Finite(document.clipPlane, 4)) {
        return Fault(fault, "light or section plane not finite");
    }
    // The sun's year is one the viewer takes a date in: the sun's day count
    // has no answer for another. A day or month out of range only makes
    // the sun's computation refuse the date, as older scenes that never set
    // one hold zeros there. Slides keep no date of their own.
    if (document.sunYear > uint32_t(LastDateYear)) return Fault(fault, "sun year %u", document.sunYear);
    if (document.printSetup && !ValidatePrintSetup(*document.printSetup))
        return Fault(fault, "page setup out of range");
    // With 3 slides the current one may be -1 to 2; with none, only -1 passes.
    if (!CountFits(document.slideCount, document.slides) || document.currentSlide < -1 ||
        document.currentSlide >= document.slideCount) {
        return Fault(fault, "%d slides, current %d", document.slideCount, document.currentSlide);
    }
    if (!CountFits(document.animationCount, document.animations)) {
        return Fault(fault, "%d animations", document.animationCount);
    }
    // Run before the slides, whose layer states are measured against the list's layer count.
    if (!ValidateLayerList(*document.layers, fault)) return false;
    for (int i = 0; i < document.slideCount; ++i) {
        if (!ValidateSlide(document, document.slides[i], i, fault)) return false;
    }
    for (int i = 0; i < document.animationCount; ++i) {
        if (!ValidateAnimation(document.animations[i], i, fault)) return false;
    }
    return true;
}
