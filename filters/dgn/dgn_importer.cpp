#include "dgn_importer.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "dgn_default_colours.h"
#include "dgn_reader.h"
#include "filter_module_support.h"
#include "layer.h"
#include "layer_list.h"
#include "mesh_records.h"
#include "view_document.h"

namespace {

constexpr uint8_t PointFlag = 0x04;

}  // namespace

DgnImporter::DgnImporter(ViewDocument* document_, FilterHostCallback host_) : document(document_), host(host_) {}

void DgnImporter::Progress(int32_t percent) {
    ProgressArgs args{percent};
    Send(HostCbProgress, &args);
}

int32_t DgnImporter::Run(const char* path) {
    std::vector<uint8_t> data;
    if (!ReadWholeFile(path, &data)) {
        Progress(0);
        reason = "the file cannot be read";
        return 0;
    }
    return RunOnData(data.data(), data.size());
}

int32_t DgnImporter::RunOnData(const uint8_t* data, size_t size) {
    Progress(0);
    if (!settingsGiven) settings = ReadDgnImportSettings();
    counts = DgnSegmentCounts::FromSettings(settings);
    DgnReader reader;
    if (!reader.Parse(data, size, [this](int32_t percent) { Progress(percent); })) {
        reason = reader.Reason();
        return 0;
    }
    threeD = reader.ThreeD();
    DgnPoint low = reader.ExtentsMin(), high = reader.ExtentsMax();
    if (low.x > high.x) low = high = DgnPoint();
    const double dx = high.x - low.x, dy = high.y - low.y, dz = high.z - low.z;
    counts.SetDiagonal(std::sqrt(dx * dx + dy * dy + dz * dz), settings.slices);
    ExtentsArgs extents{document->layers, 0, {low.x, low.y, low.z}, {high.x, high.y, high.z}};
    Send(HostCbSetExtents, &extents);
    Progress(50);

    elementCount = reader.ElementCount();
    progressDone = 0;
    progressStep = elementCount / 100 > 1 ? elementCount / 100 : 1;
    // The file's colour table: the first top-level one (a colour table is
    // the type 5 element of level 1).
    colourTable = nullptr;
    for (const auto& e : reader.Elements())
        if (e->kind == DgnKindColourTable) {
            colourTable = e.get();
            break;
        }
    if (!ConvertElements(reader.Elements())) return 0;

    BackgroundArgs background{ColourSchemeCustom, int32_t(ColourForIndex(255))};
    Send(HostCbSetBackground, &background);
    colourTable = nullptr;
    reader.Elements().clear();
    Progress(95);
    LayerList* list = document->layers;
    bool anyVertex = false;
    for (int32_t i = 0; i < list->layerCount; ++i)
        if (list->layers[i]->vertexCount > 0) anyVertex = true;
    if (anyVertex) {
        CleanLayersArgs clean{list, 1e-5f};
        Send(HostCbCleanLayers, &clean);
    }
    Progress(100);
    if (!anyVertex) return 1;
    UpdateLayersArgs update{list};
    Send(HostCbUpdateLayers, &update);
    ViewCamera& camera = document->camera;
    camera.name[0] = '\0';
    camera.viewKind = ViewKindPerspective;
    camera.parallel = 0;
    UpdateViewArgs view{&camera, document};
    Send(HostCbUpdateView, &view);
    if (!threeD) {
        // A flat design is shown from the top.
        camera.viewKind = 1;
        camera.parallel = 1;
        camera.azimuth = -1.5707964f;
        camera.elevation = 0;
        AddViewArgs top{&camera, 11};
        Send(HostCbAddView, &top);
    }
    return 1;
}

bool DgnImporter::ConvertElements(const std::vector<std::unique_ptr<DgnElement>>& list) {
    for (const auto& e : list) {
        if (!ConvertElement(*e)) return false;
        // 64-bit, so that the percentage cannot overflow on a large file.
        ++progressDone;
        if (progressDone % progressStep == 0 && elementCount > 0)
            Progress(int32_t(50 + 45 * std::min<int64_t>(progressDone, elementCount) / elementCount));
    }
    return true;
}

bool DgnImporter::ConvertElement(const DgnElement& e) {
    switch (e.kind) {
    case DgnKindLine:
    case DgnKindLineString: return ConvertPoints(e, e.points, false);
    case DgnKindShape: return ConvertPoints(e, e.points, !e.hole);
    case DgnKindPointString: return ConvertPointString(e);
    case DgnKindCurve: return ConvertCurve(e);
    case DgnKindArc:
    case DgnKindEllipse: return ConvertArc(e);
    case DgnKindBSplineCurve: return ConvertBSplineCurve(e);
    case DgnKindComplexChain:
    case DgnKindComplexShape: return ConvertComplex(e);
    case DgnKindCellHeader:
    case DgnKindTextNode: return ConvertElements(e.components);
    case DgnKindText: return ConvertText(e);
    default:
        // Colour tables act through ColourForIndex; B-spline components
        // through their curve; the other kinds are not drawn here.
        return true;
    }
}

Layer* DgnImporter::LayerForLevel(int32_t level) {
    char name[16];
    std::snprintf(name, sizeof name, "LAYER_%03i", int(level & 0x3F));
    auto found = layerNames.find(name);
    if (found != layerNames.end()) return found->second;
    AddLayerArgs add{document->layers, name};
    auto* layer = reinterpret_cast<Layer*>(Send(HostCbAddLayer, &add));
    if (layer) layerNames.emplace(name, layer);
    return layer;
}

uint32_t DgnImporter::ColourForIndex(int32_t index) const {
    int32_t i = index + 1;
    if (i > 255 || i < 0) i = 0;
    const uint8_t* rgb =
        colourTable && colourTable->colours.size() == 768 ? &colourTable->colours[size_t(i) * 3] : DgnDefaultColours[i];
    return uint32_t(rgb[0]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]) << 16;
}

int32_t DgnImporter::LineStyleCode(int32_t style) {
    switch (style) {
    case 1: return LineStyleDotted;
    case 2:
    case 3:
    case 5: return LineStyleDashed;
    case 4:
    case 7: return LineStyleDashDot;
    case 6: return LineStyleDashDotDot;
    default: return LineStyleContinuous;
    }
}

int32_t DgnImporter::SendVertices(Layer* layer, const std::vector<DgnPoint>& points, bool isPoint) {
    const int32_t base = layer->vertexCount;
    if (points.empty()) return base;
    std::unique_ptr<MeshVertex[]> vertices(new MeshVertex[points.size()]());
    for (size_t i = 0; i < points.size(); ++i) {
        vertices[i].x = float(points[i].x);
        vertices[i].y = float(points[i].y);
        vertices[i].z = float(points[i].z);
        vertices[i].flags = isPoint ? PointFlag : 0;
    }
    VertexArrayArgs args{layer, int32_t(points.size()), vertices.get()};
    Send(HostCbAddVertices, &args);
    return base;
}

void DgnImporter::SendEdges(Layer* layer, int32_t base, int32_t count, bool close, uint32_t colour, int32_t style) {
    const int32_t edgeCount = (count >= 2 ? count - 1 : 0) + (close && count >= 1 ? 1 : 0);
    if (edgeCount == 0) return;
    std::unique_ptr<MeshEdge[]> edges(new MeshEdge[size_t(edgeCount)]());
    for (int32_t i = 0; i < edgeCount; ++i) {
        MeshEdge& edge = edges[size_t(i)];
        edge.vertexA = uint32_t(base + i);
        edge.vertexB = uint32_t(i + 1 < count ? base + i + 1 : base);
        edge.colour = colour;
        edge.lineStyle = uint16_t(style);
    }
    EdgeArrayArgs args{layer, edgeCount, edges.get()};
    Send(HostCbAddEdges, &args);
}

void DgnImporter::SendTriangles(Layer* layer, const std::vector<int32_t>& corners, uint32_t colour) {
    const size_t count = corners.size() / 3;
    if (count == 0) return;
    std::unique_ptr<MeshTriangle[]> triangles(new MeshTriangle[count]());
    for (size_t i = 0; i < count; ++i) {
        triangles[i].corner0 = uint32_t(corners[3 * i]);
        triangles[i].corner1 = uint32_t(corners[3 * i + 1]);
        triangles[i].corner2 = uint32_t(corners[3 * i + 2]);
        triangles[i].colour = colour;
    }
    TriangleArrayArgs args{layer, int32_t(count), triangles.get()};
    Send(HostCbAddTriangles, &args);
}
