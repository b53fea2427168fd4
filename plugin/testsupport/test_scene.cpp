/*
 * Builds cameras, a ready document and small layers whose vertex order and indices tests can rely
 * on. TestDocument makes the layer list and the camera, after which the free functions add to its
 * list. AddScreenTriangle fills in screen values directly, so projecting the layer afterwards
 * would replace them.
 */
#include "test_scene.h"

ViewCamera MakeCamera(const float eye[3], const float target[3], float focal, int width, int height, bool parallel) {
    ViewCamera camera = {};
    SetPosition(camera.eye, eye);
    SetPosition(camera.target, target);
    camera.focal = focal;
    camera.parallel = parallel ? 1 : 0;
    camera.viewKind = ViewKindPerspective;
    camera.SetScreenCentre(width, height);
    // Comes last because it works from the eye and target set above.
    camera.Update(CameraFromEyeTarget);
    return camera;
}

// The list reference binds to the object assigned in the same initialiser, so the document member
// must stay declared before it.
TestDocument::TestDocument(int width, int height)
    : document(width, height, 0, 0, DocumentKindScene), list(*(document.layers = new LayerList())) {
    const float eye[3] = {0, -10, 0}, target[3] = {0, 0, 0};
    document.camera = MakeCamera(eye, target, 100.0f, width, height, false);
}

Layer* TestDocument::AddLayer(const char* name, std::initializer_list<std::initializer_list<float>> points) {
    Layer* layer = list.AddLayer(name);
    for (const auto& p : points) {
        // Every point must hold at least three values; the count is not checked.
        const float* c = p.begin();
        layer->AddVertex(c[0], c[1], c[2], 0);
    }
    layer->hasGeometry = 1;
    return layer;
}

Layer* AddSquare(LayerList& list) {
    Layer* layer = list.AddLayer("square");
    layer->AddVertex(0, 0, 0, 0);
    layer->AddVertex(1, 0, 0, 0);
    layer->AddVertex(1, 1, 0, 0);
    layer->AddVertex(0, 1, 0, 0);
    // AddTriangle reverses the winding it is given: both faces face +Z.
    layer->AddTriangle(0, 2, 1, 0xFF, 0);
    layer->AddTriangle(0, 3, 2, 0xFF, 0);
    const uint32_t sides[5][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}, {0, 2}};
    for (const auto& s : sides) layer->AddEdge(s[0], s[1], 0xFF, 0xFFFF, 0, 1.0f);
    layer->hasGeometry = 1;
    return layer;
}

Layer* AddScreenTriangle(LayerList& list, const float corners[3][2]) {
    Layer* layer = list.AddLayer("screen");
    for (int i = 0; i < 3; ++i) {
        MeshVertex* v = layer->AddVertex(0, 0, 0, 0);
        v->screenX = corners[i][0];
        v->screenY = corners[i][1];
        v->depth = 10.0f;
    }
    layer->AddTriangle(0, 1, 2, 0, 0);
    layer->hasGeometry = 1;
    // Plus and minus 2 to the 31st are exact as floats, whereas the largest int, 2147483647, is
    // not; the box therefore reaches just past it.
    const float everywhere[4] = {-2147483648.0f, 2147483648.0f, -2147483648.0f, 2147483648.0f};
    for (int i = 0; i < 4; ++i) layer->screenBounds[i] = everywhere[i];
    return layer;
}
