/*
 * Joins a test document to a canvas and a depth buffer through one frame record, and builds meshes
 * for it. A test adds layers, may set the camera with Look, and calls Project before drawing, so
 * that bounds and screen positions match the current geometry and camera. The mesh builders keep
 * the corner order they are given, which decides where a face points.
 */
#include "software_scene.h"

#include <algorithm>

SoftwareScene::SoftwareScene(int width, int height) : scene(width, height), document(scene.document) {
    canvas.Create(width, height);
    depth.assign(size_t(width) * size_t(height), 0.0f);
    frame.canvas = &canvas;
    // The frame borrows the vector's storage, so the vector must not be resized while the frame is
    // in use.
    frame.depthBuffer = depth.data();
    frame.light.ambiance = 1.0f;
    frame.light.intensity = 0.0f;
}

void SoftwareScene::Look(const float eye[3], const float target[3], float focal, bool parallel) {
    document.camera = MakeCamera(eye, target, focal, document.bufferWidth, document.bufferHeight, parallel);
}

void SoftwareScene::Project() {
    scene.list.UpdateBounds();
    scene.list.UpdateScreen(document.Projection());
}

// Counts by the canvas's stride rather than the width; the depth buffer keeps its values.
void SoftwareScene::Clear() { std::fill(canvas.bits, canvas.bits + size_t(canvas.stride) * size_t(canvas.rows), 0); }

namespace {

// Call it after the last triangle is stored, since the normals are computed from the finished
// mesh.
Layer* Finish(Layer* layer) {
    layer->hasGeometry = 1;
    layer->ComputeNormals(false);
    layer->ComputeSmoothing(true);
    return layer;
}

// Stores the triangle with its corners in the given order.
void StoreTriangle(Layer* layer, uint32_t a, uint32_t b, uint32_t c, uint32_t colour) {
    MeshTriangle t = {};
    t.corner0 = a;
    t.corner1 = b;
    t.corner2 = c;
    t.colour = colour;
    layer->AddTriangles(1, &t);
}

}  // namespace

Layer* AddQuad(LayerList& list, const char* name, const float (&corners)[4][3], uint32_t colour) {
    Layer* layer = list.AddLayer(name);
    for (const auto& p : corners) layer->AddVertex(p[0], p[1], p[2], 0);
    StoreTriangle(layer, 0, 1, 2, colour);
    StoreTriangle(layer, 0, 2, 3, colour);
    return Finish(layer);
}

Layer* AddSingleTriangle(LayerList& list, const char* name, const float (&corners)[3][3], uint32_t colour) {
    Layer* layer = list.AddLayer(name);
    for (const auto& p : corners) layer->AddVertex(p[0], p[1], p[2], 0);
    StoreTriangle(layer, 0, 1, 2, colour);
    return Finish(layer);
}

Layer* AddBox(LayerList& list, const float lo[3], const float hi[3], const uint32_t (&colours)[6]) {
    Layer* layer = list.AddLayer("box");
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose lo or hi for x, y and z: vertex 5, binary 101, is (hi, lo, hi).
        layer->AddVertex((i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1], (i & 4) ? hi[2] : lo[2], 0);
    }
    // Each face's corners counter-clockwise seen from outside.
    const uint32_t faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (int f = 0; f < 6; ++f) {
        // Each face is split along its first and third corners: face 0 becomes 0-4-6 and 0-6-2,
        // both facing -X.
        StoreTriangle(layer, faces[f][0], faces[f][1], faces[f][2], colours[f]);
        StoreTriangle(layer, faces[f][0], faces[f][2], faces[f][3], colours[f]);
    }
    return Finish(layer);
}
