// DxfImporter: one import of a DXF or DWG drawing into the host's scene.
// It reads the drawing whole through the reading library (a path ending
// in "dwg", in any case, is read as DWG), sends the background, the
// drawing's layers and linetypes, converts model space (or the current
// paper-space layout) entity by entity, and finishes the scene: clean,
// bounds, the camera reset and, for a drawing with an active view, that
// view. A drawing the library cannot read fails with its status (0, or 3
// for a DWG version not read) and a one-line reason.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "block_copy_cost.h"
#include "dxf_conversion_context.h"
#include "dxf_geometry.h"
#include "dxf_import_mask.h"
#include "dxf_import_settings.h"
#include "dxf_left_out.h"
#include "dxf_view_window.h"
#include "filter_contract.h"
#include "mesh_records.h"
#include "pemdra_document.h"
#include "view_camera.h"

class DxfEntity;
class DxfEntity3Dface;
class DxfEntityAcis;
class DxfEntityArc;
class DxfEntityAttdef;
class DxfEntityAttrib;
class DxfEntityBlock;
class DxfEntityCircle;
class DxfEntityDimension;
class DxfEntityEllipse;
class DxfEntityImage;
class DxfEntityInsert;
class DxfEntityLeader;
class DxfEntityLine;
class DxfEntityLWpolyline;
class DxfEntityMline;
class DxfEntityMtext;
class DxfEntityPoint;
class DxfEntityPolyline;
class DxfEntitySpline;
class DxfEntityText;
class DxfEntityViewport;
class DxfTableLayer;
class DxfTableStyle;
class DxfTableUcs;
class LayerText;
struct DxfTextCodes;

// Blocks converted inside one another (INSERTs, dimensions, a viewport's
// model space): deeper nesting is not followed, and the import says what
// it left out. It keeps the conversion's recursion within the stack.
constexpr size_t DxfMaxBlockDepth = 64;
// Drawings read as external references inside one another: deeper ones
// are not read, and the import says so.
constexpr size_t DxfMaxReferenceDepth = 4;

// Vertices and edges go to the host in arrays of at most this many, so that
// the records copied for one call stay few however long the entity.
constexpr size_t DxfSendSlice = size_t(1) << 16;

class DxfImporter {
public:
    DxfImporter(ViewDocument* scene, FilterHostCallback host);
    // 1 after a completed import; otherwise the library's status (0, or 3
    // for an unsupported DWG version) with Reason().
    int32_t Run(const char* path);
    const std::string& Reason() const { return reason; }
    // After a completed import, what it left out (DxfLeftOut): a line
    // beginning with DxfCutByBudget when the drawing expands to more than
    // the import's memory budget holds, then the blocks and references
    // nested too deeply and the references it could not read; empty when
    // the import holds the whole drawing.
    const std::string& LeftOut() const { return leftOut; }

    // For the tests: settings instead of the user's.
    void SetSettings(const DxfImportSettings& s) {
        settings = s;
        settingsGiven = true;
    }

private:
    struct Emitted;  // the vertices and edges of one entity

    // Hands a record to the host, charging what it adds to the scene to the
    // import's budget (dxf_geometry_output.cpp).
    intptr_t Send(int32_t code, void* record);
    void Progress(int32_t percent);
    static void ProgressFromPemdra(double fraction);

    void SendLayers(PemdraAPI& drawing);
    void SendLinetypes(PemdraAPI& drawing);
    void ConvertSpaces();
    // The drawing's model space, or every block when it is empty.
    void ConvertModelSpace(PemdraAPI& drawing);
    void ConvertBlock(DxfEntityBlock* block, bool topLevel);
    void ConvertEntity(DxfEntity* e);
    void FinishScene();
    void ApplyActiveViewport(ViewCamera& camera);
    // The window fitted to the scene's vertices (dxf_view_window.h).
    DxfViewWindow FittedToScene(const DxfViewWindow& window) const;
    // The angles of a standard view, or of the direction for view 4.
    static void StandardViewAngles(uint32_t view, const DxfVec& direction, double* azimuth, double* elevation);
    // A parallel camera about the target, the eye h away along the angles,
    // showing a window h high and aspect times as wide (of the picture's
    // shape when aspect is not a positive number), whole and centred.
    void PlaceCamera(ViewCamera& camera, uint32_t view, const DxfVec& target, double azimuth, double elevation,
                     double h, double aspect) const;
    // The size in pixels of the picture the scene's camera fills; false
    // when the host has given none.
    bool PictureSize(double* width, double* height) const;
    // The zoom of a camera whose eye stands h from the target that shows a
    // window h high and aspect times as wide in a picture of that size.
    static double WindowFocal(double width, double height, double aspect);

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
    // The edges of a chain of n vertices from first: each to the next, and
    // from the last back to the first when closed; widths, when given, one
    // an edge.
    void SendChainEdges(Layer* layer, int32_t first, int32_t n, bool closed, uint32_t colour, int32_t style,
                        const float* widths = nullptr);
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

    // Polylines (dxf_polyline_converters.cpp).
    void ConvertPolyline(const DxfEntityPolyline& e);
    void ConvertPolylineChain(const DxfEntityPolyline& e, bool threeD);
    void ConvertLwPolyline(const DxfEntityLWpolyline& e);

    // Meshes (dxf_mesh_converters.cpp).
    void ConvertPolygonMesh(const DxfEntityPolyline& e);
    void ConvertPolyfaceMesh(const DxfEntityPolyline& e);
    void EmitGrid(const Preamble& pre, const std::vector<DxfVec>& grid, int32_t rows, int32_t columns, bool closedM,
                  bool closedN);

    // Faces, ACIS bodies and images (dxf_face_converters.cpp).
    void EmitClippedTriangle(Layer* layer, int32_t& counter, const DxfVec& p1, const DxfVec& p2, const DxfVec& p3,
                             uint32_t colour, uint8_t flag);
    // Corners, edges and triangles (indices into the corners) as arrays;
    // in a viewport with a corner outside, through the clipping.
    void EmitFace(const Preamble& pre, const std::vector<DxfVec>& corners,
                  const std::vector<std::pair<int32_t, int32_t>>& edges, const std::vector<int32_t>& triangles,
                  uint8_t flag);
    void Convert3dFace(const DxfEntity3Dface& e);
    // SOLID and TRACE: the record's four corners in their order.
    void ConvertSolidOrTrace(const DxfEntity& e, const OCPoint3D* const corners[4], bool trace);
    void ConvertAcis(const DxfEntityAcis& e);
    void ConvertImage(const DxfEntityImage& e);

    // Blocks, dimensions and viewports (dxf_block_converters.cpp).
    // False when the block is absent, is already being converted further
    // out, or the nesting is at its depth (said as left out); otherwise it
    // is entered (the caller leaves it with activeBlocks.pop_back()).
    bool EnterBlock(const DxfEntityBlock* block);
    // The least a block or an entity adds to the scene once converted, in
    // the bytes the viewer holds for it (layer.h), through every array and
    // nesting, saturating; each block reckoned once an import. A block
    // already being reckoned further out (one that inserts itself) or
    // nested past the depth adds nothing, as it converts nothing.
    uint64_t BlockBytes(const DxfEntityBlock* block);
    uint64_t EntityBytes(const DxfEntity& e);
    // An INSERT's cells, each its block or a vertex at least, so that an
    // array of an empty block counts too.
    uint64_t ArrayBytes(const DxfEntityInsert& e);
    // Charges records about to be handed to the host; false, with the
    // import cut and stopped, once the budget is spent.
    bool Charge(uint64_t bytes);
    // The records one entity is about to hand over, counted before any is
    // built, and the bytes the converter holds while it builds them.
    struct Output {
        uint64_t vertices = 0, edges = 0, triangles = 0, scratch = 0;
    };
    // True when the entity's output fits what is left of the budget;
    // otherwise the entity (kind: "a POLYLINE") is left out whole, the
    // import says so and goes on with the entities after it.
    bool Afford(const char* kind, const Output& out);
    // A chain of points joined by edges, sent whole or, in a viewport, edge
    // by edge through the clipping (two vertices an edge), with the wall
    // of a thickness when it has one; each point held with its width
    // while the chain is built.
    Output ChainOutput(uint64_t points, uint64_t edges, bool thickness) const;
    // The corners, edges and triangles EmitFace sends, with the records it
    // holds while it sends them.
    Output FaceOutput(uint64_t corners, uint64_t edges, uint64_t triangles) const;
    // Records the first reason the import left something out; stop: no
    // further entity is converted.
    void CutImport(const std::string& why, bool stop);
    void ConvertInsert(const DxfEntityInsert& e);
    void ConvertExternalReference(const DxfEntityBlock& block);
    void ConvertDimension(const DxfEntityDimension& e);
    void ConvertViewport(const DxfEntityViewport& e);
    void MakeSheetCamera(const DxfEntityViewport& e);
    const DxfTableUcs* HeaderUcs();

    // Texts (dxf_text_converters.cpp).
    double SceneHeight(double height) const;
    // The text record with its point, height, width, font and colour.
    LayerText* SendText(const Preamble& pre, const DxfTextCodes& codes, const DxfVec& at, double height,
                        const DxfTableStyle* style);
    // A "\C" code's colour replaces the entity's.
    void TextColour(const DxfEntity& e, const DxfTextCodes& codes, Preamble* pre) const;
    void ConvertText(const DxfEntityText& e);
    void ConvertMtext(const DxfEntityMtext& e);
    // What ATTRIB and ATTDEF share.
    struct AttributeFields {
        const char* text;
        const OCPoint3D* alignPoint1;
        const OCPoint3D* alignPoint2;
        double height, widthFactor, rotation, oblique;
        int32_t generationFlags, horizontal, vertical;
        const DxfTableStyle* style;
        bool testAlignment;  // the viewport tests the alignment point
    };
    // plane: the extrusion matrix of a TEXT, which also sends no text of
    // blanks alone; null for ATTRIB and ATTDEF.
    void ConvertAttribute(const DxfEntity& e, const AttributeFields& a, const OCMatrice* plane = nullptr);
    void ConvertAttrib(const DxfEntityAttrib& e);
    void ConvertAttdef(const DxfEntityAttdef& e);

    // Multilines and leaders (dxf_mline_leader_converters.cpp).
    void ConvertMline(const DxfEntityMline& e);
    void ConvertLeader(const DxfEntityLeader& e);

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
    std::vector<const DxfEntityBlock*> activeBlocks;
    // Scratch arrays kept to spare allocations an entity: the points (and
    // edge widths) of the one curve or polyline being converted, which no
    // converter holds while another entity is converted; the records of
    // one call to the host.
    struct ChainStep {
        DxfVec p;
        double startWidth, bulge;
    };
    std::vector<ChainStep> scratchSteps;
    std::vector<DxfVec> scratchPoints;
    std::vector<float> scratchWidths;
    std::vector<MeshVertex> sentVertices;
    std::vector<MeshEdge> sentEdges;
    // The host layer and linetype of each drawing layer record looked up,
    // the last one at hand, all forgotten (lastLookup = {}) whenever
    // layers, linetypes or the prefix change.
    struct LayerLookup {
        const DxfTableLayer* record = nullptr;
        Layer* layer = nullptr;
        bool layerZero = false;
        int32_t linetype = -1;
    };
    struct LayerLookups {
        LayerLookup last;
        std::unordered_map<const DxfTableLayer*, LayerLookup> byRecord;
    };
    LayerLookups lastLookup;
    std::vector<std::string> openReferences;
    // The import's memory budget (memory_budget.h) and what is left of it:
    // every record handed to the host is charged at what the viewer holds
    // for it once shown, and an INSERT is reckoned before it is expanded.
    uint64_t budget = 0, budgetLeft = 0;
    bool stopped = false;  // the budget is spent: nothing more is converted
    DxfLeftOut cuts;
    std::string leftOut;  // cuts told, once the import completes
    BlockCopyCost<DxfEntityBlock> blockCost{DxfMaxBlockDepth};
    // The paper sheet's camera, made by its VIEWPORT; taken as the scene's
    // when a layout is current.
    std::unique_ptr<ViewCamera> sheetCamera;
    std::string reason;
};
