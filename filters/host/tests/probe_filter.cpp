// A filter module for the host's tests: format "*.probe", tag "Prb_". Its
// import sends every callback code with fixed values, so a test can hold
// the document and the import record to exactly what was sent. A file
// name holding "fail" makes it answer 0 after sending a layer, "bad"
// makes it send records outside their layer, "nan" a vertex that is not a
// number, and "throw" an exception out of the import.
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "entity.h"
#include "filter_contract.h"
#include "mesh_records.h"
#include "view_document.h"

namespace {

// Null until FilterOpSetCallback stores it; Dispatch answers 0 to an import before then.
FilterHostCallback host = nullptr;
// Its address is the answer to FilterOpDescriptor, so it must last as long as the module; Import
// also compares that address.
const FilterDescriptor descriptor = {FilterTag("Prb_"), FilterKindImport};
// Static, because FilterFailureText hands out the buffer itself; the next import empties it.
char failure[64] = "";

intptr_t Send(int32_t code, void* record) { return host(code, record, 0); }

// The document's layer list and current camera, reached the way a filter
// reaches them: through the host's records.
LayerList* ListOf(ViewDocument* d) { return d->layers; }
ViewCamera* CameraOf(ViewDocument* d) { return &d->camera; }

// Vertices go first because edges and triangles name them by index: the single vertex becomes 0
// and the array's three become 1 to 3. With bad set, one edge and one triangle name vertices
// beyond those.
void SendGeometry(LayerList* list, Layer* layer, bool bad) {
    AddVertexArgs v{layer, 1.0f, 2.0f, 3.0f, 1};
    Send(HostCbAddVertex, &v);
    MeshVertex vertices[3] = {};
    const float xyz[3][3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 5}};
    // Copies three floats starting at x, which relies on x, y and z lying next to each other in
    // MeshVertex.
    for (int i = 0; i < 3; ++i) std::memcpy(&vertices[i].x, xyz[i], sizeof xyz[i]);
    VertexArrayArgs va{layer, 3, vertices};
    Send(HostCbAddVertices, &va);
    AddEdgeArgs e{layer, 1, 2, 0x0000FF, LineStyleDashed, 0, 0.0, 0.0};
    Send(HostCbAddEdge, &e);
    MeshEdge edges[2] = {};
    edges[0] = {2, 3, 0x00FF00, 0xFFFF, 0, 0, 0, 0, {}};
    // Closes the outline 1-2-3-1, or names vertex 4, one past the last.
    edges[1] = {3, bad ? 4u : 1u, 0xFF0000, 0xFFFF, 0, 0, 0, 0, {}};
    EdgeArrayArgs ea{layer, 2, edges};
    Send(HostCbAddEdges, &ea);
    AddTriangleArgs t{layer, 1, 2, bad ? 9 : 3, 0x123456, 1};
    Send(HostCbAddTriangle, &t);
    MeshTriangle triangles[1] = {};
    triangles[0].corner0 = 3;
    triangles[0].corner1 = 2;
    triangles[0].corner2 = 1;
    triangles[0].colour = 0x654321;
    TriangleArrayArgs ta{layer, 1, triangles};
    Send(HostCbAddTriangles, &ta);
    AddTextArgs text{layer, "probe text"};
    Send(HostCbAddText, &text);
    // A local, like the arrays above, so its address is good only until this function returns.
    EntityCube cube;
    cube.colour = 0x00ABCDEF;
    PrimitiveArgs p{layer, cube.type, &cube};
    Send(HostCbAddPrimitive, &p);
    AddInstanceArgs instance{list, "probe", 0, {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1}};
    Send(HostCbAddInstance, &instance);
    // The count 2 in the record below must match this array, which travels as a bare pointer.
    double dashes[2] = {0.5, -0.25};
    LinetypeArgs linetype{list, "DASHED", 3, 2, dashes};
    Send(HostCbAddLinetype, &linetype);
}

// Answers 1 when the whole scene was sent and 0 otherwise. The order matters: the queries to the
// host come first, then the layer, whose pointer the geometry needs, then the scene settings, and
// the clean and update notifications once the geometry is in.
intptr_t Import(const FilterImportRequest& request) {
    failure[0] = '\0';
    const char* path = request.path ? request.path : "";
    // The words are looked for in the whole path, so a folder name holding one of them switches
    // the behaviour too.
    bool fail = std::strstr(path, "fail"), bad = std::strstr(path, "bad"), nan = std::strstr(path, "nan");
    ProgressArgs progress{0};
    Send(HostCbProgress, &progress);
    LayerList* list = ListOf(request.document);
    ExtentsArgs extents{list, 0, {-1, -2, -3}, {4, 5, 6}};
    Send(HostCbSetExtents, &extents);
    // No "Sat_" module is loaded in these tests, so both asking for it and calling it must give 0.
    FindFilterArgs find{FilterTag("Sat_")};
    int32_t satLoaded = int32_t(Send(HostCbFindFilter, &find));
    CallFilterArgs call{FilterTag("Sat_"), FilterOpConvertSat, nullptr, 0};
    int32_t satCalled = int32_t(Send(HostCbCallFilter, &call));
    FindFilterArgs self{descriptor.tag};
    // The host relays this call back into Dispatch while the import is still running. That is
    // harmless to the import, as the descriptor operation changes no state.
    CallFilterArgs selfCall{descriptor.tag, FilterOpDescriptor, nullptr, 0};
    if (satLoaded != 0 || satCalled != 0 || Send(HostCbFindFilter, &self) != 1 ||
        Send(HostCbCallFilter, &selfCall) != reinterpret_cast<intptr_t>(&descriptor))
        return 0;
    AddLayerArgs add{list, "probe"};
    // The answer to this code is the new layer's pointer, carried as an integer; null ends the
    // import.
    auto* layer = reinterpret_cast<Layer*>(Send(HostCbAddLayer, &add));
    if (!layer) return 0;
    // Comes after the layer was added, so the host has something to take back.
    if (fail) {
        std::strcpy(failure, "the probe failed on purpose");
        return 0;
    }
    // Nothing in this module catches it, so it leaves through Dispatch.
    if (std::strstr(path, "throw")) throw std::runtime_error("probe");
    SendGeometry(list, layer, bad);
    // The vertex follows valid geometry and the import still answers 1, which leaves it to the
    // host to find the scene invalid.
    if (nan) {
        AddVertexArgs v{layer, std::nanf(""), 0.0f, 0.0f, 0};
        Send(HostCbAddVertex, &v);
    }
    BackgroundArgs background{ColourSchemeCustom, 0x00FFFFFF};
    Send(HostCbSetBackground, &background);
    SolidBackgroundArgs solid{0x00102030, 1};
    Send(HostCbSolidBackground, &solid);
    CameraArgs camera{"cam", 0, {1, 2, 3}, {4, 5, 6}, 7, 0.5, 0.1, 1000};
    Send(HostCbAddCamera, &camera);
    LightArgs light{LightTypeSpot, "spot", {1, 1, 1}, {0, 0, 0}, 0x00333333, 0x00FFFFFF, 0};
    Send(HostCbAddLight, &light);
    CleanLayersArgs clean{list, 1e-5f};
    Send(HostCbCleanLayers, &clean);
    UpdateLayersArgs update{list};
    Send(HostCbUpdateLayers, &update);
    UpdateViewArgs view{CameraOf(request.document), request.document};
    Send(HostCbUpdateView, &view);
    DocumentOptionArgs option{request.document, 1, 1};
    Send(HostCbDocumentOption, &option);
    AddViewArgs addView{CameraOf(request.document), 11};
    Send(HostCbAddView, &addView);
    // The record from the start is sent again with a new value, giving the progress 0, 100.
    progress.percent = 100;
    Send(HostCbProgress, &progress);
    return 1;
}

}  // namespace

// What arg points to depends on op: a text buffer to fill, the host's callback or an import
// request. Unknown operations answer 0.
HV_FILTER_EXPORT intptr_t HV_FILTER_CALL Dispatch(int32_t op, void* arg, int32_t) {
    switch (op) {
    case FilterOpDescriptor: return reinterpret_cast<intptr_t>(&descriptor);
    case FilterOpDescription: std::strcpy(static_cast<char*>(arg), "Probe (*.probe)"); return 1;
    case FilterOpPattern: std::strcpy(static_cast<char*>(arg), "*.probe"); return 1;
    case FilterOpSetCallback: host = reinterpret_cast<FilterHostCallback>(arg); return 0;
    case FilterOpImport: return host && arg ? Import(*static_cast<FilterImportRequest*>(arg)) : 0;
    default: return 0;
    }
}

// Empty unless the last import gave a reason; other ways of answering 0 leave no text here.
HV_FILTER_EXPORT const char* HV_FILTER_CALL FilterFailureText() { return failure; }
