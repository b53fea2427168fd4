// ShadowMap: the sun's depth map of one software solid frame.
//
// At the start of a frame with shadows the scene is seen once along the
// light, in a parallel view whatever the frame's projection (the sun is a
// direction): the light view is fitted to the part of the scene visible in
// the current view, so the map's resolution (that of the frame buffer) is
// spent where shadows can be seen, and the nearest depth along the light is
// kept per pixel. A pixel of the frame lies in shadow when its own depth in
// the light view lies behind the map's by more than a bias that grows with
// its surface's slope to the light, or when its face is seen from the side
// turned away from the sun.
#pragma once

#include <cstdint>
#include <vector>

#include "view_camera.h"

class TriangleScan;
class ViewDocument;
struct SceneLight;

class ShadowMap {
public:
    std::vector<float> depths;  // width x height light-view depths; empty: no map
    ViewCamera lightView = {};  // the fitted light view (the document's workCamera)
    int32_t width = 0, height = 0;

    // Builds the map for the frame's light. Leaves the document's camera and
    // screen positions as they were. 1 when a map was built; 0 when no vertex
    // of the shadow-casting layers is in view (the frame has no shadows).
    int Build(ViewDocument* document, const SceneLight& light, TriangleScan& scan);
    bool Exists() const { return !depths.empty(); }

    // Whether the frame pixel (x, y) with depth value d (camera depth, or its
    // reciprocal in perspective) lies in shadow. facing is the cosine of its
    // triangle's normal with the light direction, viewing the dot product of
    // that normal with a direction from the triangle towards the eye. A face
    // turned away from the light is its own shadow: with autoOriented 0 one
    // whose normal is, with autoOriented 1 (faces lit from either side) one
    // seen from the side away from the sun.
    bool InShadow(int32_t x, int32_t y, float d, float facing, float viewing, uint8_t autoOriented,
                  const ViewCamera& camera) const;
};

// Darkens a canvas pixel to 65 percent.
void DarkenPixel(uint32_t* pixel);
