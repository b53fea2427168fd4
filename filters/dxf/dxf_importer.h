// DxfImporter: one import of a DXF or DWG drawing into the host's scene.
// It reads the drawing whole through the reading library (a path ending
// in "dwg", in any case, is read as DWG), sends the background, the
// drawing's layers and linetypes, converts model space (or the current
// paper-space layout) entity by entity, and finishes the scene: clean,
// bounds, the camera reset and, for a drawing with an active view, that
// view. A drawing the library cannot read fails with its status (0, or 3
// for a DWG version not read) and a one-line reason.
//
// Lines, points, arcs, circles, ellipses and splines are converted; the
// other entity kinds are passed over here.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "dxf_conversion_context.h"
#include "dxf_geometry.h"
#include "dxf_import_mask.h"
#include "dxf_import_settings.h"
#include "filter_contract.h"
#include "pemdra_document.h"

class DxfEntity;
class DxfEntityArc;
class DxfEntityBlock;
class DxfEntityCircle;
class DxfEntityEllipse;
class DxfEntityLine;
class DxfEntityPoint;
class DxfEntitySpline;
class DxfTableLayer;
struct ViewCamera;

class DxfImporter {
public:
    DxfImporter(ViewDocument* scene, FilterHostCallback host);
    // 1 after a completed import; otherwise the library's status (0, or 3
    // for an unsupported DWG version) with Reason().
    int32_t Run(const char* path);
    const std::string& Reason() const { return reason; }

    // For the tests: settings instead of the user's.
    void SetSettings(const DxfImportSettings& s) {
        settings = s;
        settingsGiven = true;
    }

private:
    struct Emitted;  // the vertices and edges of one entity

    intptr_t Send(int32_t code, void* record) { return host(code, record, 0); }
    void Progress(int32_t percent);
    static void ProgressFromPemdra(double fraction);

    void SendLayers(PemdraAPI& drawing);
    void SendLinetypes(PemdraAPI& drawing);
    void ConvertSpaces();
    void ConvertBlock(DxfEntityBlock* block, bool topLevel);
    void ConvertEntity(DxfEntity* e);
    void FinishScene();
    void ApplyActiveViewport(ViewCamera& camera);

    // The conversion context (dxf_conversion_context.cpp).
    uint32_t ColourForAci(int32_t aci, const DxfTableLayer* layerRecord) const;
    Layer* LayerFor(const DxfEntity& e);
    Layer* LayerNamed(const std::string& fullName);
    Layer* SceneLayer(const std::string& fullName) const;
    int32_t LinetypeIndex(const char* name, const DxfTableLayer* layerRecord) const;
    // False when the point is not finite after the transforms: the entity
    // is then not drawn.
    bool TransformPoint(DxfVec& p) const;
    void AddRotation(double& angle) const;
    // Visibility, layer, colour and line style of an entity; false when it
    // is not drawn.
    struct Preamble {
        Layer* layer;
        uint32_t colour;
        int32_t lineStyle;
    };
    bool RunPreamble(const DxfEntity& e, Preamble* out);

    // Geometry out (dxf_geometry_output.cpp).
    int32_t SendVertex(Layer* layer, const DxfVec& p, uint8_t isPoint);
    void SendVertices(Layer* layer, const std::vector<DxfVec>& points);
    void SendEdge(Layer* layer, int32_t a, int32_t b, uint32_t colour, int32_t style);
    void SendTriangle(Layer* layer, int32_t a, int32_t b, int32_t c, uint32_t colour, uint8_t flag);
    // The points as one array and the edges between consecutive ones (and
    // from the last to the first when closed); in a viewport segment by
    // segment through the clipping. Returns the number of vertices sent.
    int32_t EmitPolyline(Layer* layer, const std::vector<DxfVec>& points, bool closed, uint32_t colour, int32_t style);
    bool EmitClippedSegment(Layer* layer, int32_t& counter, DxfVec p1, DxfVec p2, uint32_t colour, int32_t style);
    struct Wall {
        bool closed = false, faces = true, edges = false, topCap = false;
        uint8_t flag = 0;
    };
    void EmitThicknessWall(Layer* layer, int32_t first, int32_t n, const Wall& wall, uint32_t colour,
                           const DxfVec& offset, int32_t style);
    DxfVec ThicknessOffset(const DxfEntity& e) const;

    // Lines, points and curves (dxf_curve_converters.cpp).
    void ConvertLine(const DxfEntityLine& e);
    void ConvertPoint(const DxfEntityPoint& e);
    void ConvertArc(const DxfEntityArc& e);
    void ConvertCircle(const DxfEntityCircle& e);
    void ConvertEllipse(const DxfEntityEllipse& e);
    void ConvertSpline(const DxfEntitySpline& e);
    void EmitCurve(const DxfEntity& e, const Preamble& pre, std::vector<DxfVec>& points, bool closed, const Wall& wall);

    PemdraAPI document;
    ViewDocument* scene;
    FilterHostCallback host;
    DxfImportSettings settings;
    bool settingsGiven = false;
    DxfSegmentCounts counts;
    std::vector<DxfInsertContext> insertStack;
    DxfDimensionContext dimension;
    bool dimensionActive = false;
    DxfViewportContext viewport;
    bool viewportActive = false;
    std::string path;
    std::string layerPrefix;
    // The host layer of each drawing layer by its full name, the prefix
    // included: the host keeps only the first 42 characters of a name.
    std::unordered_map<std::string, Layer*> layers;
    int32_t progressCounter = 0;
    std::string reason;
};
