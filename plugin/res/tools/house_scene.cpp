#include "house_scene.h"

#include <cmath>
#include <initializer_list>

#include "command_ids.h"
#include "layer.h"
#include "layer_list.h"
#include "view_camera.h"
#include "view_document.h"

namespace {

// Colours 0x00BBGGRR.
constexpr uint32_t WallColour = 0x00C8E6F0, GableColour = 0x00B4D2DC, RoofColour = 0x003246C8;
constexpr uint32_t FloorColour = 0x00909090, OutlineColour = 0x00833B1E;
constexpr uint32_t SunColour = 0x0020D0FF, HotSunColour = 0x002040FF, RayColour = 0x0000A0E0;
constexpr uint16_t SolidLine = 0xFFFF, DashedLine = 0xF0F0;
// The sun marker's reach from its centre, and the highlighted marker's.
constexpr float SunSize = 0.18f, HotSunSize = 0.24f;

// The sun as saved: south (towards the front), halfway up the sky.
constexpr float SunAzimuth = -1.5707963f, SunElevation = 0.7853982f;

// A fixed moment for the document's sun date, so that the file does not
// change with the day it was made: 21 June 2000, 12:00 UTC.
constexpr int64_t SunTime = 961588800;

void AddHouse(LayerList& list) {
    Layer* house = list.AddLayer("house");
    const float w = HouseHalfWidth, d = HouseHalfDepth, z0 = HouseFloor, z1 = HouseEaves, zr = HouseRidge;
    const float corners[10][3] = {
        {-w, -d, z0}, {w, -d, z0}, {w, d, z0}, {-w, d, z0},  // floor: front left, front right, back right, back left
        {-w, -d, z1}, {w, -d, z1}, {w, d, z1}, {-w, d, z1},  // eaves, in the same order
        {-w, 0, zr},  {w, 0, zr},                            // ridge: left and right ends
    };
    for (const auto& c : corners) house->AddVertex(c[0], c[1], c[2], 0);
    // Each face's corners counter-clockwise seen from outside, in face
    // order; AddTriangle stores corners reversed, so they are given reversed.
    struct Face {
        uint32_t a, b, c, colour;
    };
    const Face faces[HouseFaceCount] = {
        {0, 1, 5, WallColour},   // 0 front
        {1, 2, 6, WallColour},   // 1 right
        {2, 3, 7, WallColour},   // 2 back
        {3, 0, 4, WallColour},   // 3 left
        {0, 3, 2, FloorColour},  // 4 bottom
        {4, 5, 9, RoofColour},   // 5 top, front slope
        {6, 7, 8, RoofColour},   // 6 top, back slope
        {7, 4, 8, GableColour},  // 7 left gable
        {5, 6, 9, GableColour},  // 8 right gable
        {0, 5, 4, WallColour},   // 9 front
        {1, 6, 5, WallColour},   // 10 right
        {2, 7, 6, WallColour},   // 11 back
        {3, 4, 7, WallColour},   // 12 left
        {0, 2, 1, FloorColour},  // 13 bottom
        {4, 9, 8, RoofColour},   // 14 top, front slope
        {6, 8, 9, RoofColour},   // 15 top, back slope
    };
    // Each face has corners of its own: faces that shared an edge would be
    // written in the order of the strip through them rather than in face
    // order, and a face's index is what picks its view. The house's
    // outline uses the shared corners, vertices 0 to 9.
    for (const Face& f : faces) {
        const uint32_t first = uint32_t(house->vertexCount);
        for (uint32_t k : {f.a, f.b, f.c}) house->AddVertex(corners[k][0], corners[k][1], corners[k][2], 0);
        house->AddTriangle(first, first + 2, first + 1, f.colour, 0);
    }
    const uint32_t outline[17][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 5}, {2, 6}, {3, 7}, {4, 5},
                                     {5, 6}, {6, 7}, {7, 4}, {4, 8}, {7, 8}, {5, 9}, {6, 9}, {8, 9}};
    for (const auto& e : outline) house->AddEdge(e[0], e[1], OutlineColour, SolidLine, 0, 1.0f);
    house->hasGeometry = 1;
}

// A small octahedron around centre: vertex 0 is the centre itself, then
// the six tips along the axes; eight triangles.
void AddSunSolid(Layer* layer, const float centre[3], float size, uint32_t colour) {
    layer->AddVertex(centre[0], centre[1], centre[2], 0);
    const float tips[6][3] = {{size, 0, 0}, {-size, 0, 0}, {0, size, 0}, {0, -size, 0}, {0, 0, size}, {0, 0, -size}};
    for (const auto& t : tips) layer->AddVertex(centre[0] + t[0], centre[1] + t[1], centre[2] + t[2], 0);
    // Tips 1..6: +x, -x, +y, -y, +z, -z; each octant's face counter-
    // clockwise from outside.
    const uint32_t faces[8][3] = {{1, 3, 5}, {3, 2, 5}, {2, 4, 5}, {4, 1, 5},
                                  {3, 1, 6}, {2, 3, 6}, {4, 2, 6}, {1, 4, 6}};
    for (const auto& f : faces) layer->AddTriangle(f[0], f[2], f[1], colour, 0);
    layer->hasGeometry = 1;
}

void AddLightSymbol(LayerList& list, const float sun[3]) {
    Layer* symbol = list.AddLayer("light");
    symbol->AddVertex(0, 0, 0, 0);
    symbol->AddVertex(sun[0], sun[1], sun[2], 0);
    symbol->AddEdge(0, 1, RayColour, DashedLine, 0, 1.0f);
    symbol->hasGeometry = 1;

    AddSunSolid(list.AddLayer("sun"), sun, SunSize, SunColour);
    Layer* hot = list.AddLayer("sun highlighted");
    AddSunSolid(hot, sun, HotSunSize, HotSunColour);
    hot->visible = 0;
}

}  // namespace

void BuildHouseScene(ViewDocument& document) {
    delete document.layers;
    document.layers = new LayerList();
    document.SetSunTime(SunTime);
    LayerList& list = *document.layers;

    AddHouse(list);
    const float s = std::sin(SunElevation);
    const float sun[3] = {HouseSunDistance * s * std::cos(SunAzimuth), HouseSunDistance * s * std::sin(SunAzimuth),
                          HouseSunDistance * std::cos(SunElevation)};
    AddLightSymbol(list, sun);
    document.lightVisible = 1;
    document.layerMode = CmdLayerModeActive;

    list.UpdateBounds();
    document.UpdateVisibleBounds();
    ViewCamera& camera = document.camera;
    camera.Init(&list, HouseViewSize, HouseViewSize);
    camera.viewKind = ViewKindPerspective;
    camera.parallel = 0;
    camera.FitScene(document.Projection(), CmdFitMode1126);
    // The widget turns with the view about the house's centre, which the
    // sun marker circles: the eye looks at that centre from far enough for
    // the marker's whole sphere to stay inside the widget, with a margin,
    // whichever way the view and the light turn.
    const float origin[3] = {0, 0, 0}, reach = HouseSunDistance + HotSunSize;
    const float spread = 0.9f * float(HouseViewSize / 2) / camera.focal;
    SetPosition(camera.target, origin);
    camera.distance = reach * std::sqrt(1.0f + spread * spread) / spread;
    camera.Update(CameraMoveEye);
    document.savedCamera = camera;
}
