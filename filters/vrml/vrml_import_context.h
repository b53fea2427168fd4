// VrmlImportContext: one import of a VRML file into the host's scene. It
// reads the circle precision from the user's settings, loads and
// normalises the text, parses it into its node tree (leaving out what it
// cannot read), works out what the conversion will build and refuses a
// scene past the import's memory budget before building any of it; then
// walks the tree with a stack of traversal states and sends each layer and
// its geometry through the host callback. What was left out is counted in
// the line the import gives of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "filter_contract.h"
#include "mesh_records.h"
#include "vrml_drop_log.h"
#include "vrml_proto_nodes.h"
#include "vrml_state.h"
#include "vrml_text.h"

class Layer;
class LayerText;

class VrmlImportContext {
public:
    VrmlImportContext(ViewDocument* document, FilterHostCallback host);

    // 1 when the file was imported, 0 with Reason() otherwise.
    int32_t Run(const char* path);
    const std::string& Reason() const { return reason; }
    // After an import that succeeded: what it left out of the file, in one
    // line; empty when it left out nothing.
    std::string LeftOut() const;

    // Segments of a full circle for the curved primitives, from the
    // "precision" setting (5 when it is absent).
    int32_t Segments() const { return segments; }
    // The segments for a precision: 5 - trunc(-3.1 x precision), held
    // within MinSegments to MaxSegments.
    static int32_t SegmentsFor(int32_t precision);
    static constexpr int32_t MinSegments = 3;
    static constexpr int32_t MaxSegments = 360;

    // Faces the last run drew as their outline alone: too intricate to be
    // cut within the triangulation's budget.
    int32_t UnfilledFaces() const { return unfilledFaces; }

    // Nesting of the walk (a USE converts its node one level deeper).
    static constexpr int32_t MaxConversionDepth = 400;

private:
    void Progress(int32_t percent);
    void ReadSettings();
    // Fails the run: what (a phrase that the budget ends) needs bytes past
    // the budget; need UINT64_MAX when it cannot be told.
    int32_t RefuseByBudget(const char* what, uint64_t need);
    intptr_t Send(int32_t code, void* record) { return host(code, record, 0); }

    // The walk (vrml_convert_scene.cpp).
    bool ConvertNode(const VrmlNode& node);
    bool ConvertChildren(const MFNode& children);
    bool ConvertGrouping(const VrmlNode& node);
    bool ConvertAttribute(const VrmlNode& node);
    Layer* MakeLayer(const OCString& name);
    // The current layer, or a layer of the node's own.
    Layer* LayerFor(const VrmlNode& node);
    // A data node held by a geometry field: a USE stands for its node; a
    // node of another type than wanted gives null.
    static const VrmlNode* DataNode(const SFNode& field, int32_t type);
    // A node the walk passes over, counted with why; true, so that a
    // converter can return it.
    bool Skip(const VrmlNode& node, const char* why);

    // Geometry (vrml_convert_shapes.cpp, vrml_convert_sets.cpp,
    // vrml_convert_sweeps.cpp).
    bool ConvertBox(double sx, double sy, double sz, const VrmlNode& node);
    bool ConvertCone(const VrmlCone& cone);
    bool ConvertCylinder(const VrmlCylinder& cylinder);
    bool ConvertSphere(const VrmlSphere& sphere);
    bool ConvertFaceSet(const VrmlIndexedFaceSet& set);
    // Gives back the index lists of a face set that the walk is done with
    // (and its coordinates, when it alone holds them), so that the scene
    // the host builds takes their place; nothing while the set or a node
    // around it is named by a USE, which converts it again.
    void ReleaseFaceSet(const VrmlIndexedFaceSet& set);
    bool ConvertLineSet(const VrmlIndexedLineSet& set);
    bool ConvertPointSet(const VrmlPointSet& set);
    bool ConvertElevationGrid(const VrmlElevationGrid& grid);
    bool ConvertExtrusion(const VrmlExtrusion& extrusion);
    bool ConvertAsciiText(const VrmlAsciiText& text);
    bool ConvertText(const VrmlText& text);
    // A host text record of one line, its insertion and alignment points
    // offset below the node's origin and transformed; null with the reason.
    LayerText* AddTextLine(Layer* layer, const OCString& line, double offset);

    // The collected geometry of one node, sent in three array callbacks.
    struct Mesh {
        std::vector<MeshVertex> vertices;
        std::vector<MeshEdge> edges;
        std::vector<MeshTriangle> triangles;
    };
    // The one mesh of the import, emptied for the next node: its arrays keep
    // their room from node to node, so that memory once written is used
    // again instead of being given back and asked for anew.
    Mesh& EmptyMesh();
    // Adds a point, transformed, to the mesh; its index in the mesh.
    uint32_t AddPoint(Mesh& mesh, double x, double y, double z);
    void AddEdge(Mesh& mesh, uint32_t a, uint32_t b, uint32_t colour);
    void AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t colour);
    // Triangulates the polygon of mesh vertices corners (a face of any
    // shape) into the mesh.
    void AddPolygon(Mesh& mesh, const std::vector<uint32_t>& corners, uint32_t colour);
    // Sends the mesh to the layer, its indices made absolute; false past
    // the budget (which the scene's cost, checked before, keeps it within).
    bool SendMesh(Layer* layer, Mesh& mesh);
    void SetOpacity(Layer* layer, double transparency);

    ViewDocument* document;
    FilterHostCallback host;
    int32_t segments = 20;
    std::string reason;
    // What the run left out: nodes it could not read, uses that name no
    // node, nodes it could not draw (no coordinates in force, bad sizes).
    VrmlDropLog drops;
    // Where a '}' that closes nothing ended the read, and the text's length.
    size_t readUpTo = 0, textLength = 0;
    uint64_t budget = 0;
    // What the geometry may still take of the budget.
    uint64_t geometryLeft = 0;
    Mesh reusedMesh;

    int32_t version = 2;
    VrmlStateStack states{2};
    Layer* currentLayer = nullptr;
    int32_t layerNameCounter = 0;
    int64_t nodeCount = 0;
    int64_t convertedCount = 0;
    int64_t progressStep = 1;
    int32_t depth = 0;
    // Nodes open in the walk that a USE names (vrml_node.h): under one, a
    // node is converted again where the USE stands.
    int32_t sharedDepth = 0;
    int32_t unfilledFaces = 0;
};
