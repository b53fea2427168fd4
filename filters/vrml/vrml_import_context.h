// VrmlImportContext: one import of a VRML file into the host's scene. It
// reads the circle precision from the user's settings, loads and
// normalises the text, checks that every body and list closes, parses it
// into its node tree, then walks the tree with a stack of traversal states
// and sends each layer and its geometry through the host callback.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "filter_contract.h"
#include "mesh_records.h"
#include "vrml_outline.h"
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

    // Segments of a full circle for the curved primitives, from the
    // "precision" setting (5 when it is absent).
    int32_t Segments() const { return segments; }
    // The segments for a precision: 5 - trunc(-3.1 x precision), held
    // within MinSegments to MaxSegments.
    static int32_t SegmentsFor(int32_t precision);
    static constexpr int32_t MinSegments = 3;
    static constexpr int32_t MaxSegments = 360;

    // What the last run read of the file's structure.
    const VrmlOutline& Outline() const { return outline; }
    // Geometry nodes the last run left out because they could not be
    // drawn (no coordinates in force, no font style, bad sizes).
    int32_t SkippedNodes() const { return skipped; }
    // Faces the last run drew as their outline alone: too intricate to be
    // cut within the triangulation's budget.
    int32_t UnfilledFaces() const { return unfilledFaces; }

    // Bounds of one conversion: nodes converted (a USE converts its node
    // again), nesting of the walk, and vertices sent.
    static constexpr int64_t MaxConversions = 2000000;
    static constexpr int32_t MaxConversionDepth = 400;
    static constexpr int64_t MaxVertices = 20000000;

private:
    void Progress(int32_t percent);
    void ReadSettings();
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
    bool Skip();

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
    // the vertex bound.
    bool SendMesh(Layer* layer, Mesh& mesh);
    void SetOpacity(Layer* layer, double transparency);

    ViewDocument* document;
    FilterHostCallback host;
    int32_t segments = 20;
    VrmlOutline outline;
    std::string reason;
    Mesh reusedMesh;

    int32_t version = 2;
    VrmlStateStack states{2};
    Layer* currentLayer = nullptr;
    int32_t layerNameCounter = 0;
    int64_t nodeCount = 0;
    int64_t convertedCount = 0;
    int64_t progressStep = 1;
    int64_t verticesSent = 0;
    int32_t depth = 0;
    // Nodes open in the walk that a USE names (vrml_node.h): under one, a
    // node is converted again where the USE stands.
    int32_t sharedDepth = 0;
    int32_t skipped = 0;
    int32_t unfilledFaces = 0;
};
