/*
 * Builds one deterministic scene in memory, with values chosen to differ from zero and from each
 * other where a mix-up could otherwise pass unseen. NewSceneDocument supplies the document and its
 * layer list; FillSampleScene then sets the document's own values, adds the layers, groups them
 * and finally adds slides, an animation and the page setup. That order matters, because groups
 * refer to layers by index and slides size their state arrays by the layer count. The helpers take
 * a shift or variant, so the same code gives several distinguishable records.
 */
#include "scene_sample.h"

#include <cmath>
#include <cstring>

#include "animation.h"
#include "annotation.h"
#include "command_ids.h"
#include "entity.h"
#include "heap_text.h"
#include "identity_matrix.h"
#include "layer.h"
#include "layer_group.h"
#include "layer_list.h"
#include "layer_text.h"
#include "print_setup.h"
#include "slide.h"
#include "viewer_state.h"

namespace {

// Resets the whole camera first, so fields not set here are value-initialised and the name, copied
// up to one byte short of its array, stays terminated. The shift moves focal, eye.x, target.y and
// elevation: a shift of 1 gives 322.5, 11, 3 and 1.75.
void SetCamera(ViewCamera& c, const char* name, uint32_t kind, float shift) {
    c = ViewCamera{};
    std::strncpy(c.name, name, sizeof(c.name) - 1);
    c.viewKind = kind;
    c.focal = 321.5f + shift;
    c.eye.x = 10 + shift, c.eye.y = -20, c.eye.z = 5;
    c.target.x = 1, c.target.y = 2 + shift, c.target.z = 3;
    c.distance = 24.25f;
    c.azimuth = 1.25f;
    c.elevation = 0.75f + shift;
    c.cameraValue = 77;
    c.parallel = 1;
}

// Serves both the document, which is passed as its SceneOptions, and each slide. Only currentLayer
// depends on the variant: variant 0 selects 1 and variant 1 selects 2.
void SetOptions(SceneOptions& o, int variant) {
    o.lightVisible = 0;
    o.shadows = o.baseVisible = o.outlines = 1;
    o.outlineStyle = CmdOutlineStandard;
    o.backFaceCulling = 1;
    o.autoOrientedFaces = 0;
    o.smoothingFilter = 1;
    o.renderMode = RenderModeSolid;
    o.inverseFaces = o.layersOffInWireframe = 1;
    o.layerMode = CmdLayerModeAll;
    o.currentLayer = 1 + variant;
    o.sectionCut = 1;
    const float plane[4] = {0, 0, 1, -0.5f};
    std::memcpy(o.clipPlane, plane, sizeof(plane));
}

// Gives the layer the plain mesh records and two texts. The variant raises every vertex by that
// amount in z, so two samples differ in geometry too.
void FillWalls(Layer& layer, int variant) {
    layer.creaseAngle = 0.8f;
    layer.opacity = 0.5f;
    layer.alwaysWireframe = 1;
    // A 4 x 3 grid of vertices, its squares as triangles, edges along x.
    for (int j = 0; j < 3; ++j) {
        // Vertices go in row by row, so vertex (i, j) has index 4 * j + i, which the triangles
        // below rely on. The last one, i = 3 and j = 2, is index 11 at (4.5, -5, 1.5 + variant).
        for (int i = 0; i < 4; ++i)
            layer.AddVertex(float(i) * 1.5f, float(j) - 7.0f, float(i * j) * 0.25f + variant, 0);
    }
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 3; ++i) {
            // The square's corner with the lowest index. For j = 1, i = 2 it is 6, giving
            // triangles 6-7-11 and 6-11-10, which stay within the 12 vertices.
            uint32_t v = uint32_t(4 * j + i);
            layer.AddTriangle(v, v + 1, v + 5, 0x102030u + uint32_t(i), 0);
            layer.AddTriangle(v, v + 5, v + 4, 0x102030u, 0);
            // Each row of squares has its own edge colour: 0xFF for j = 0 and 0x1FE for j = 1. The
            // last row of vertices gets no edges.
            layer.AddEdge(v, v + 1, 0x0000FFu * uint32_t(j + 1), 0xFFFF, 0, 1.0f);
        }
    }
    LayerText* a = layer.AddText("Entrance");
    a->x = 1, a->y = 2, a->z = 3, a->height = 0.5f, a->rotation = 0.3f, a->oblique = 0.1f, a->scale = 2;
    a->horizontalJustify = 2, a->verticalJustify = 3, a->justifyFlag = 1;
    a->alignX = 4, a->alignY = 5, a->alignZ = 6;
    std::strcpy(a->faceName, "Arial");
    a->colour = 0x00FF00, a->strikeOut = 1, a->underline = 1, a->italic = 1, a->weight = 700;
    a->insertionScreen[3] = 9.5f, a->screenHeight = 12, a->alignScreen[4] = -1, a->textFlag = 1;
    // A text without a string, so that the null case is stored beside the ordinary one.
    layer.AddText(nullptr)->height = 2;
}

// The caller receives a heap object and must hand it on, as to a boundary list, a solid's sweep or
// a layer's entities.
EntityArc* NewArc(float start, float sweep, float p, float q) {
    auto* arc = new EntityArc();
    arc->startAngle = start, arc->sweepAngle = sweep, arc->primaryRadius = p, arc->secondaryRadius = q;
    arc->colour = 0x0F0F0F;
    return arc;
}

// Builds one entity of each of five kinds with distinct settings and puts them in the layer's
// entity list. The entities join the list before the cone, arc, solid and cube are tessellated;
// the profile is left as an entity only.
void FillPrimitives(Layer& layer) {
    auto* cone = new EntityCone();
    cone->radius1 = 1, cone->radius2 = 0.5f, cone->centre2[2] = 3, cone->filled = cone->capped = true;
    cone->colour = 0xFF;
    cone->matrix[12] = 5;
    auto* arc = NewArc(0, 0, 2, 1);
    arc->filled = true;
    auto* solid = new EntitySolid();
    // boundaryA and boundaryC receive arcs with different angles and radii, so swapping the two
    // lists would show in a comparison.
    solid->boundaryA.AddTail(NewArc(0, 1.5f, 1, 1));
    solid->boundaryC.AddTail(NewArc(0.5f, 1, 2, 2));
    solid->sweep = NewArc(0, 3.1f, 1, 1);
    solid->filled = solid->endCap = true;
    solid->axisPoint[1] = 2;
    auto* profile = new EntityProfil(3);
    for (int i = 0; i < 3; ++i) profile->points[i][0] = float(i), profile->points[i][2] = 1;
    profile->profileFlagB = true;
    auto* cube = new EntityCube();
    cube->filled = cube->startCap = true;
    for (Entity* e : std::initializer_list<Entity*>{cone, arc, solid, profile, cube}) layer.entities.AddTail(e);
    layer.TessellateCone(cone);
    layer.TessellateArc(arc);
    layer.TessellateSolid(solid);
    layer.TessellateCube(cube);
}

// Needs the layers FillSampleScene adds first: index 0 is the walls, 2 their instance and 3 the
// ordinary "Doors". The first group is both an entry of the list and a subgroup of the second,
// which tests a reference between groups.
void FillGroups(LayerList& list) {
    auto* g0 = new LayerGroup(0, "Structure");
    g0->AddMember(list.layers[0]);
    g0->AddMember(list.layers[2]);
    g0->groupValueA = 11, g0->groupValueB = 22, g0->flags = 5;
    g0->AddAttribute("a", "1");
    g0->AddAttribute("bc", "");
    list.AddGroup(g0);
    auto* g1 = new LayerGroup(1, "All");
    g1->AddMember(list.layers[3]);
    g1->AddSubgroup(g0);
    list.AddGroup(g1);
}

// Call this after the last layer is added, because the slide gets one state for each layer present
// now. The name is copied unbounded into the slide, so it must fit there.
void AddSlide(ViewDocument& d, const char* name, uint32_t flags, int annotations) {
    Slide* s = d.AppendSlide();
    std::strcpy(s->name, name);
    SetCamera(s->camera, name, 3, 1.0f);
    int n = d.layers->layerCount;
    // Zeroed memory gives the bytes not assigned below a fixed value.
    s->layerStates = static_cast<LayerState*>(std::calloc(size_t(n), sizeof(LayerState)));
    s->layerStateCount = n;
    // Values run with the index so that each state is recognisable: layer 3 gets about 0.3 and
    // 0.7, then 1 for its odd index.
    for (int i = 0; i < n; ++i) s->layerStates[i] = {0.1f * float(i), 1.0f - 0.1f * float(i), uint8_t(i & 1), 1, {}};
    SetOptions(s->options, 1);
    s->light.ambiance = 0.25f, s->light.glossiness = 1;
    s->light.UpdateDirection();
    s->colourScheme = SchemeDark;
    s->customColours[1] = 0x123456;
    s->flags = flags;
    SetIdentityMatrix(s->modelMatrix);
    s->modelMatrix[12] = 3;
    for (int i = 0; i < annotations; ++i) {
        Annotation a = {};
        // Each annotation takes the next kind after AnnotationText. Only the first has text; the
        // second passes null to cover that case.
        a.Set(AnnotationText + uint32_t(i), 1.5f, -2, 30, 40, i == 0 ? "Look here" : nullptr, "Ann", 0xABCDEF, 20240101,
              120000, AnnotationOpaque);
        s->AddAnnotation(a);
    }
}

void AddAnimation(ViewDocument& d) {
    Animation a = {};
    std::strcpy(a.name, "Tour");
    MeshVertex points[3] = {};
    // The current and the original coordinates are set alike, so either set carries the same
    // point; z stays 0.
    for (int i = 0; i < 3; ++i) points[i].x = points[i].origX = float(i), points[i].y = points[i].origY = 2;
    a.points = points;
    a.pointCount = 3;
    a.heightPoint.z = a.heightPoint.origZ = 1.7f;
    a.spareVertex.x = a.spareVertex.origX = -4;
    a.lookFlags = AnimationLooksAhead, a.imageCount = 50, a.duration = 12;
    SetIdentityMatrix(a.modelMatrix);
    a.modelMatrix[1] = 0.5f;
    d.AddAnimation(a);
}

}  // namespace

std::unique_ptr<ViewDocument> NewSceneDocument() {
    auto document = std::make_unique<ViewDocument>(200, 100, 0, 0, DocumentKindScene);
    document->layers = new LayerList();
    return document;
}

// Expects a document with an empty layer list, as NewSceneDocument returns it, because the code
// below addresses layers by fixed indices.
void FillSampleScene(ViewDocument& d, uint32_t precision, int variant) {
    SetOptions(d, variant);
    d.baseType = BaseTypeCheckered, d.baseCells = 7;
    d.sunLongitude = 2.35f, d.sunLatitude = 48.85f, d.sunTimeZone = 1;
    d.sunDay = 21, d.sunMonth = 6, d.sunYear = 2001, d.sunHour = 12, d.sunMinute = 30, d.sunSecond = 15;
    // Stored forms: whatever bytes the viewer's transformation gives.
    std::strcpy(d.openPassword,
                "\x91\xA2\xB3"
                "sixteen-chars-ab");  // 19 characters
    std::strcpy(d.writePassword, "w\x7F");
    d.informationText = HeapCopy(variant ? "Other" : "About this scene");
    d.headerText = HeapCopy("Header");
    d.slideshowManual = 0, d.slideDelay = 9, d.showHeader = 1;
    SetCamera(d.camera, "Current", 4, float(variant));
    SetCamera(d.savedCamera, "Saved", 1, 2.0f);
    d.light.ambiance = 0.3f, d.light.intensity = 0.9f, d.light.azimuth = 1.1f, d.light.elevation = 0.7f;
    d.light.glossiness = 1;
    d.light.UpdateDirection();

    LayerList& list = *d.layers;
    FillWalls(*list.AddLayer("Walls"), variant);
    FillPrimitives(*list.AddPrimitivesLayer("Doors"));
    const float shift[16] = {1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The 0 names the source layer by index, the walls added first.
    list.AddInstanceLayer("Walls again", 0, shift);
    Layer* doors = list.AddLayer("Doors");
    doors->AddVertex(0, 0, 0, 0);
    doors->visible = 0;
    list.AddLayer("Empty");
    // Marks all five layers, the one without vertices included, so that an empty layer is still
    // treated as having geometry.
    for (int i = 0; i < list.layerCount; ++i) list.layers[i]->hasGeometry = 1;
    // Links the ordinary layer to the primitives layer at index 1, which bears the same name; a
    // lookup by name alone could not tell them apart.
    doors->primitivesLayer = list.layers[1];
    FillGroups(list);
    list.modelUnit = 3;
    list.geometryPrecision = precision;

    AddSlide(d, "First", SlideRestoresAll, 2);
    AddSlide(d, "Second", SlideRestoresCamera, 0);
    AddAnimation(d);
    d.printSetup->offsetX = 0.1f, d.printSetup->offsetY = -0.2f, d.printSetup->zoom = 1.5;
    SetCamera(d.printSetup->camera, "Print", 3, 0.5f);
}

// Fields not set here, the author among them, stay zero. Use 0 or 1 for the variant: the byte
// fields take it as a number, while the scheme only tests it for zero.
SceneViewerSettings SampleViewerSettings(int variant) {
    SceneViewerSettings s = {};
    s.colourScheme = variant ? SchemeLight : SchemeCustom;
    s.customColours[0] = 0x010203u + uint32_t(variant), s.customColours[2] = 0x0A0B0C;
    s.showHouse = uint8_t(variant), s.showPattern = 1, s.wireframeToggle = uint8_t(variant);
    s.stepByStepRendering = 1, s.tooltipsOn = uint8_t(variant), s.autoRefresh = 0, s.rotateObjectMode = 1;
    return s;
}

bool SameViewerSettings(const SceneViewerSettings& a, const SceneViewerSettings& b) {
    // The 12 bytes cover three 32-bit colours. The author is compared as a string, so bytes after
    // its terminator do not count.
    return a.colourScheme == b.colourScheme && std::memcmp(a.customColours, b.customColours, 12) == 0 &&
           std::strcmp(a.author, b.author) == 0 && a.showHouse == b.showHouse && a.showPattern == b.showPattern &&
           a.wireframeToggle == b.wireframeToggle && a.stepByStepRendering == b.stepByStepRendering &&
           a.tooltipsOn == b.tooltipsOn && a.autoRefresh == b.autoRefresh && a.rotateObjectMode == b.rotateObjectMode;
}

// Each pass hangs a new solid in the boundaryA of the last one, so depth 3 gives three solids in a
// chain. A depth of 1 or less still gives one solid. The caller takes ownership of the outermost.
EntitySolid* NestedSolids(int depth) {
    EntitySolid* outer = new EntitySolid();
    EntitySolid* inner = outer;
    for (int i = 1; i < depth; ++i) {
        auto* next = new EntitySolid();
        inner->boundaryA.AddTail(next);
        inner = next;
    }
    return outer;
}
