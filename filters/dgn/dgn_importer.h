// DgnImporter: one import of a design file into the host's scene. It reads
// the settings, lets the reader read the whole file, sends the extents,
// converts every element (one host layer per level used, colours through
// the file's colour table or the default one; references, shared cells,
// cones, surfaces and solids included) and ends the scene (clean, update,
// the camera reset and update, and a top view for a flat design). The
// extended import opens its design in a fallback folder when its path
// fails, and shares its layer names with the caller. A file that cannot be
// read fails with a one-line reason.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "dgn_element.h"
#include "dgn_output_cost.h"
#include "dgn_settings.h"
#include "filter_contract.h"
#include "mesh_records.h"
#include "oc_matrice.h"
#include "triangulation.h"

class DgnReader;

class DgnImporter {
public:
    // Shared cells nest at most this deep, which bounds the conversion's
    // stack; a cell placed inside itself is passed over. Either is said in
    // LeftOut().
    static constexpr int MaxCellDepth = 128;

    DgnImporter(ViewDocument* document, FilterHostCallback host);
    // 1 when the file was read and converted, 0 with Reason() otherwise.
    int32_t Run(const char* path);
    // The extended import: path, or its file part in fallbackDir; the
    // caller's layer names read first and rewritten at the end.
    int32_t RunEx(const char* path, const char* fallbackDir, OCObjectList* layerNames);
    int32_t RunOnData(const uint8_t* data, size_t size);
    const std::string& Reason() const { return reason; }
    // Filled shapes the last run drew as their outline alone: too intricate
    // to be cut within the triangulation's budget.
    int32_t UnfilledFaces() const { return unfilledFaces; }
    // What the last run left out of the file, for the host to tell the
    // user: empty when it drew everything.
    std::string LeftOut() const;

    // For the tests: the settings in use and the colour of an index.
    void SetSettings(const DgnImportSettings& s) {
        settings = s;
        settingsGiven = true;
    }
    uint32_t ColourForIndex(int32_t index) const;
    static int32_t LineStyleCode(int32_t style);

private:
    struct CachedLayer {
        std::string name;
        Layer* layer = nullptr;
        // For a shared cell's layer: the placement its geometry holds.
        OCMatrice placement;
    };

    // Hands a record to the host, charging what it adds to the scene.
    intptr_t Send(int32_t code, void* record);
    // A part of the file not drawn, and why, for LeftOut().
    void LeaveOut(const std::string& why);
    // Whether the element's output fits what is left of the budget; when
    // it does not, the import stops at it, saying so in LeftOut().
    bool Fits(const DgnElement& e);
    void CutImport(const DgnElement& e, uint64_t cost);
    void Progress(int32_t percent);

    // The steps of an import after the file's bytes are in hand; the bytes
    // are released once read.
    int32_t Import(std::vector<uint8_t>& data, OCObjectList* layerNames, bool extended);
    bool ParseDesign(DgnReader& reader, std::vector<uint8_t>& data);
    void FinishScene(bool threeD);
    void TakeLayerNames(OCObjectList* layerNames);
    void GiveLayerNames(OCObjectList* layerNames);

    bool ConvertElements(const std::vector<std::unique_ptr<DgnElement>>& list);
    // The same over a file's top-level list, releasing each record once
    // nothing later needs it.
    bool ConvertTopLevel(std::vector<std::unique_ptr<DgnElement>>& list);
    bool ConvertElement(const DgnElement& e);
    // One element converted: the conversion progress.
    void CountConverted();
    void ReleaseFreedMemory();
    Layer* LayerForLevel(int32_t level);
    CachedLayer* FindLayer(const std::string& name);
    CachedLayer& AddLayer(const std::string& name);
    static const DgnElement* FirstColourTable(const std::vector<std::unique_ptr<DgnElement>>& list);

    // Geometry out: vertices (through the nesting transform), consecutive
    // edges, triangles.
    DgnPoint Place(const DgnPoint& p) const;
    int32_t SendVertices(Layer* layer, const std::vector<DgnPoint>& points, bool isPoint);
    void SendEdges(Layer* layer, int32_t base, int32_t count, bool close, uint32_t colour, int32_t style);
    void SendTriangles(Layer* layer, const std::vector<int32_t>& corners, uint32_t colour);
    void ReserveScratch();
    void SendEdgePairs(Layer* layer, const std::vector<int32_t>& ends, uint32_t colour, int32_t style);
    // The ring fill: n - 2 triangles over the n vertices from base, taken
    // from both ends of the ring.
    static void RingCorners(int32_t base, int32_t n, std::vector<int32_t>* corners);
    void FillRing(Layer* layer, int32_t base, int32_t n, uint32_t colour);
    void FillPolygon(Layer* layer, int32_t base, const std::vector<DgnPoint>& points, uint32_t colour);
    // The same with the vertex index of each point given.
    void FillPolygon(Layer* layer, const std::vector<int32_t>& ids, const std::vector<DgnPoint>& points,
                     uint32_t colour);

    // The converters of the curve, planar and text elements.
    bool ConvertPoints(const DgnElement& e, const std::vector<DgnPoint>& points, bool closedFill);
    bool ConvertPointString(const DgnElement& e);
    bool ConvertCurve(const DgnElement& e);
    bool ConvertArc(const DgnElement& e);
    bool ConvertBSplineCurve(const DgnElement& e);
    bool ConvertComplex(const DgnElement& e);
    bool ConvertText(const DgnElement& e);
    // The points of an arc or ellipse, and of a B-spline curve (none when
    // its counts do not make a curve).
    std::vector<DgnPoint> ArcPoints(const DgnElement& e) const;
    std::vector<DgnPoint> BSplinePoints(const DgnElement& e) const;
    static std::vector<DgnPoint> CurvePoints(const std::vector<DgnPoint>& p);
    // Whether a complex element's component adds its points to the chain.
    static bool Joins(const DgnElement& c);

    // What an element sends, from its counts, before any of it is built:
    // the points of its curve (the points a complex chain or a surface
    // collects from it), and its whole output.
    int32_t ArcPointCount(const DgnElement& e) const;
    static uint64_t CurvePointCount(uint64_t n);
    uint64_t BSplinePointCount(const DgnElement& e) const;
    uint64_t PointCount(const DgnElement& e) const;
    DgnOutput ElementOutput(const DgnElement& e) const;
    DgnOutput ComplexOutput(const DgnElement& e) const;
    DgnOutput ConeOutput(const DgnElement& e) const;
    DgnOutput SurfaceOutput(const DgnElement& e) const;

    // References and shared cells.
    bool ConvertReference(const DgnElement& e);
    bool ConvertSharedCell(const DgnElement& e);
    const DgnElement* CellDefinition(const std::string& name) const;
    // A later placement of a cell: an instance of its layer, and the same
    // of the cells placed inside it, when their copies fit the budget.
    bool PlaceCellAgain(const DgnElement& e, const DgnElement& definition, const OCMatrice& placement);
    bool PlaceInnerCells(const std::vector<std::unique_ptr<DgnElement>>& components);
    // What a copy of a cell's layer, and of the cells inside it, adds to
    // the scene.
    uint64_t CellCopyBytes(const std::string& name, int depth);
    uint64_t InnerCopyBytes(const std::vector<std::unique_ptr<DgnElement>>& components, int depth);
    // The reference's file; empty, with why, when it is not to be opened.
    std::string ReferencePath(const std::string& fileName, std::string* why) const;

    // Cones, surfaces and solids.
    bool ConvertCone(const DgnElement& e);
    bool ConvertSurface(const DgnElement& e);
    std::vector<DgnPoint> Collect(const DgnElement& e);
    void SendPolyline(Layer* layer, const std::vector<DgnPoint>& points, uint32_t colour, int32_t style);
    bool TessellateProjection(const DgnElement& e);
    bool TessellateRevolution(const DgnElement& e);
    void SweepProfile(const DgnElement& e, const DgnElement& rule, const std::vector<DgnPoint>& profile, bool startCap);
    bool SendRevolutionPrimitive(const DgnElement& e, bool ruled);
    bool SendProjectionPrimitive(const DgnElement& e);
    Entity* ProfileEntity(const DgnElement& boundary, uint32_t colour) const;
    void SendPrimitive(Layer* layer, Entity* entity);
    void PlaceMatrix(const OCMatrice& m, float out[16]) const;

    ViewDocument* document;
    FilterHostCallback host;
    DgnImportSettings settings;
    bool settingsGiven = false;
    DgnSegmentCounts counts;
    std::string reason;
    int32_t unfilledFaces = 0;
    // The parts of the file left out: how many, and the first one.
    int64_t leftOutCount = 0;
    std::string firstLeftOut;
    // The import's memory budget, and what the scene took of it so far.
    uint64_t budget = 0, spent = 0;
    // Set once an element did not fit the budget: nothing after it is
    // converted. The cut, for LeftOut().
    bool stopped = false;
    std::string cut;
    // The reference file whose elements convert; empty for the design.
    std::string readingReference;
    // What a copy of each shared cell costs, once known.
    std::unordered_map<std::string, uint64_t> cellCopyBytes;

    // The design being imported, its folder, and the folder the caller
    // named for files that are not where they are said to be.
    std::string designPath, fallbackFolder;
    const std::vector<std::unique_ptr<DgnElement>>* designElements = nullptr;
    // The design's shared cell definitions: the first of each name.
    std::unordered_map<std::string, const DgnElement*> cellDefinitions;
    const DgnElement* colourTable = nullptr;
    // Host layers made so far, in the order they were made.
    std::vector<CachedLayer> layers;
    std::unordered_map<std::string, size_t> layerIndex;

    // Progress of the file whose elements convert.
    int32_t elementCount = 0;
    int64_t progressStep = 1, progressDone = 0;
    int32_t progressSuspended = 0;
    // Conversion state that references, shared cells and complex elements
    // change and restore.
    int32_t referenceDepth = 0;
    int32_t nesting = 0;
    OCMatrice transform;
    Layer* cellLayer = nullptr;
    std::vector<std::string> openCells;
    // While set, curve converters add their points here instead of
    // sending them.
    std::vector<DgnPoint>* collectList = nullptr;
    // The records of the last send, and the polygon fill's work, kept from
    // element to element.
    std::vector<MeshVertex> sentVertices;
    std::vector<MeshEdge> sentEdges;
    std::vector<MeshTriangle> sentTriangles;
    std::vector<TriNodePoint> fillNodes, fillRing, fillPiece;
    std::vector<int32_t> fillCorners;
};
