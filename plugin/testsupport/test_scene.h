// Small scenes built in code for the viewer core's tests.
#pragma once

#include <initializer_list>

#include "layer.h"
#include "layer_list.h"
#include "view_camera.h"
#include "view_document.h"

// A camera looking from eye at target with the given focal length, its
// projection centred in a buffer of width x height.
ViewCamera MakeCamera(const float eye[3], const float target[3], float focal, int width, int height, bool parallel);

// A document of width x height (view and buffer) with its layer list,
// with a camera at (0, -10, 0) looking at the origin, focal 100.
struct TestDocument {
    ViewDocument document;
    LayerList& list;  // owned by the document

    TestDocument(int width = 200, int height = 100);
    // A layer with the given vertices, marked as holding geometry.
    Layer* AddLayer(const char* name, std::initializer_list<std::initializer_list<float>> points);
};

// The square (0,0,0) (1,0,0) (1,1,0) (0,1,0) as two triangles sharing the
// diagonal 0-2, with its four sides and the diagonal stored as edges.
Layer* AddSquare(LayerList& list);

// A layer holding one triangle with the given screen corners (x, y), each
// at depth 10 in front of the eye, and a screen box over every int
// position: what the triangle pick reads, without a camera.
Layer* AddScreenTriangle(LayerList& list, const float corners[3][2]);
