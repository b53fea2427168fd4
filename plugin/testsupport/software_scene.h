// Small scenes for the software renderers' tests: a document with a canvas,
// a depth buffer and a frame record, lit so that every face shows its own
// colour (ambiance 1, intensity 0) unless a test says otherwise.
#pragma once

#include <cstdint>
#include <vector>

#include "software_canvas.h"
#include "software_frame.h"
#include "test_scene.h"

struct SoftwareScene {
    TestDocument scene;
    ViewDocument& document;
    Canvas canvas;
    std::vector<float> depth;
    SoftwareFrame frame;

    SoftwareScene(int width, int height);
    void Look(const float eye[3], const float target[3], float focal, bool parallel);
    // The scene's bounds, and every layer projected with the document's camera.
    void Project();
    uint32_t At(int x, int y) const { return *canvas.Pixel(x, y); }
    void Clear();
};

// A flat four-sided face as two triangles (corners in order, normal from
// the right-hand rule of that order), normals and corner normals set.
Layer* AddQuad(LayerList& list, const char* name, const float (&corners)[4][3], uint32_t colour);
// A single triangle in a layer of its own.
Layer* AddSingleTriangle(LayerList& list, const char* name, const float (&corners)[3][3], uint32_t colour);
// The axis-aligned box from lo to hi as twelve triangles, face k (-X, +X,
// -Y, +Y, -Z, +Z) in colours[k].
Layer* AddBox(LayerList& list, const float lo[3], const float hi[3], const uint32_t (&colours)[6]);
