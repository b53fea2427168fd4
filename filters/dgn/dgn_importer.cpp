#include "dgn_importer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "dgn_default_colours.h"
#include "dgn_reader.h"
#include "dgn_transform.h"
#include "filter_memory_budget.h"
#include "filter_module_support.h"
#include "layer.h"
#include "layer_list.h"
#include "layer_name_item.h"
#include "layer_text.h"
#include "mesh_records.h"
#include "reference_path.h"
#include "view_document.h"

namespace {

constexpr uint8_t PointFlag = 0x04;

}  // namespace

DgnImporter::DgnImporter(ViewDocument* document_, FilterHostCallback host_) : document(document_), host(host_) {}

namespace {

// What a record handed to the host adds to the scene once the viewer shows
// it; 0 for a call that adds no geometry.
uint64_t ShownBytesOf(int32_t code, const void* record) {
    auto count = [](int32_t n) { return n > 0 ? uint64_t(n) : 0; };
    DgnOutput out;
    switch (code) {
    case HostCbAddVertices: out.vertices = count(static_cast<const VertexArrayArgs*>(record)->count); break;
    case HostCbAddEdges: out.edges = count(static_cast<const EdgeArrayArgs*>(record)->count); break;
    case HostCbAddTriangles: out.triangles = count(static_cast<const TriangleArrayArgs*>(record)->count); break;
    case HostCbAddText: out.bytes = LayerTextBytes(static_cast<const AddTextArgs*>(record)->text); break;
    default: return 0;
    }
    return DgnShownBytes(out);
}

// A size for the left-out message: in bytes below a megabyte.
std::string SizeText(uint64_t bytes) {
    if (bytes < (uint64_t(1) << 20)) return std::to_string(bytes) + " bytes";
    return std::to_string(BudgetMegabytes(bytes)) + " MB";
}

}  // namespace

intptr_t DgnImporter::Send(int32_t code, void* record) {
    spent += ShownBytesOf(code, record);
    return host(code, record, 0);
}

void DgnImporter::LeaveOut(const std::string& why) {
    if (leftOutCount++ == 0) firstLeftOut = why;
}

bool DgnImporter::Fits(const DgnElement& e) {
    if (stopped) return false;
    const uint64_t cost = DgnShownBytes(ElementOutput(e));
    if (cost <= budget && spent <= budget - cost) return true;
    CutImport(e, cost);
    return false;
}

void DgnImporter::CutImport(const DgnElement& e, uint64_t cost) {
    stopped = true;
    const std::string file = readingReference.empty() ? "the design" : "reference file \"" + readingReference + "\"";
    cut = "the import stopped at the element at byte " + std::to_string(2 * uint64_t(e.startWord)) + " of " + file +
          ", which would take " + SizeText(cost) + " where " + SizeText(budget - std::min(spent, budget)) + " of the " +
          SizeText(budget) + " of memory an import may use are left; it and every element after it are left out";
}

std::string DgnImporter::LeftOut() const {
    std::string said = cut;
    if (leftOutCount > 0)
        said += (said.empty() ? "" : "; ") + std::to_string(leftOutCount) + (leftOutCount == 1 ? " part" : " parts") +
                " of the design left out; the first: " + firstLeftOut;
    if (unfilledFaces > 0)
        said += (said.empty() ? "" : "; ") + std::to_string(unfilledFaces) +
                (unfilledFaces == 1 ? " shape" : " shapes") + " too intricate to fill drawn as an outline alone";
    return said;
}

void DgnImporter::Progress(int32_t percent) {
    ProgressArgs args{percent};
    Send(HostCbProgress, &args);
}

int32_t DgnImporter::Run(const char* path) {
    Progress(0);
    std::vector<uint8_t> data;
    if (!ReadWholeFile(path, &data)) {
        reason = "the file cannot be read";
        return 0;
    }
    designPath = path;
    return Import(data, nullptr, false);
}

int32_t DgnImporter::RunEx(const char* path, const char* fallbackDir, OCObjectList* layerNames) {
    Progress(0);
    std::vector<uint8_t> data;
    designPath = path ? path : "";
    fallbackFolder = fallbackDir ? fallbackDir : "";
    if (!ReadWholeFile(path, &data)) {
        // The file part of the path, in the fallback folder as it is given
        // (it ends with its separator).
        const std::string part = PathFileName(designPath);
        designPath = fallbackFolder + part;
        if (fallbackFolder.empty() || part.empty() || !ReadWholeFile(designPath.c_str(), &data)) {
            reason = "the file cannot be read, nor found in the fallback folder";
            return 0;
        }
    }
    return Import(data, layerNames, true);
}

int32_t DgnImporter::RunOnData(const uint8_t* data, size_t size) {
    Progress(0);
    std::vector<uint8_t> copy(data, data + size);
    return Import(copy, nullptr, false);
}

bool DgnImporter::ParseDesign(DgnReader& reader, std::vector<uint8_t>& data) {
    const bool ok = reader.Parse(data.data(), data.size(), [this](int32_t percent) { Progress(percent); });
    // The records hold what they need: the file's bytes go before the
    // conversion fills the host's scene.
    std::vector<uint8_t>().swap(data);
    if (!ok) reason = reader.Reason();
    return ok;
}

const DgnElement* DgnImporter::FirstColourTable(const std::vector<std::unique_ptr<DgnElement>>& list) {
    // The first top-level type 5 element of level 1.
    for (const auto& e : list)
        if (e->kind == DgnKindColourTable) return e.get();
    return nullptr;
}

int32_t DgnImporter::Import(std::vector<uint8_t>& data, OCObjectList* layerNames, bool extended) {
    if (!settingsGiven) settings = ReadDgnImportSettings();
    counts = DgnSegmentCounts::FromSettings(settings);
    referenceDepth = 0;
    budget = FilterMemoryBudget();
    ReserveScratch();
    DgnReader reader;
    if (!ParseDesign(reader, data)) return 0;
    DgnPoint low = reader.ExtentsMin(), high = reader.ExtentsMax();
    if (low.x > high.x) low = high = DgnPoint();
    const double dx = high.x - low.x, dy = high.y - low.y, dz = high.z - low.z;
    counts.SetDiagonal(std::sqrt(dx * dx + dy * dy + dz * dz), settings.slices);
    ExtentsArgs extents{document->layers, 0, {low.x, low.y, low.z}, {high.x, high.y, high.z}};
    Send(HostCbSetExtents, &extents);
    if (extended) TakeLayerNames(layerNames);
    Progress(50);

    elementCount = reader.ElementCount();
    progressDone = 0;
    progressStep = elementCount / 100 > 1 ? elementCount / 100 : 1;
    colourTable = FirstColourTable(reader.Elements());
    designElements = &reader.Elements();
    for (const auto& e : reader.Elements())
        if (e->kind == DgnKindSharedCellDef) cellDefinitions.emplace(e->name, e.get());
    const bool converted = ConvertTopLevel(reader.Elements());
    designElements = nullptr;
    cellDefinitions.clear();
    if (!converted) return 0;

    BackgroundArgs background{ColourSchemeCustom, int32_t(ColourForIndex(255))};
    Send(HostCbSetBackground, &background);
    colourTable = nullptr;
    reader.Elements().clear();
    if (extended) {
        // The caller finishes the scene after its last extended import.
        GiveLayerNames(layerNames);
        Progress(100);
        return 1;
    }
    Progress(95);
    FinishScene(reader.ThreeD());
    return 1;
}

void DgnImporter::FinishScene(bool threeD) {
    LayerList* list = document->layers;
    bool anyVertex = false;
    for (int32_t i = 0; i < list->layerCount; ++i)
        if (list->layers[i]->vertexCount > 0) anyVertex = true;
    if (anyVertex) {
        CleanLayersArgs clean{list, 1e-5f};
        Send(HostCbCleanLayers, &clean);
    }
    Progress(100);
    if (!anyVertex) return;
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
}

void DgnImporter::TakeLayerNames(OCObjectList* layerNames) {
    // The caller's names first, in its order, so that levels and cells it
    // already has a layer for reuse that layer; a cell layer brought in
    // this way holds its geometry where the identity places it.
    if (!layerNames) return;
    for (int32_t i = 0; i < layerNames->GetCount(); ++i) {
        const auto* item = static_cast<const LayerNameItem*>(layerNames->GetAt(i));
        if (!item || !item->layer) continue;
        const std::string name = static_cast<const char*>(item->name);
        if (FindLayer(name)) continue;
        AddLayer(name).layer = item->layer;
    }
}

void DgnImporter::GiveLayerNames(OCObjectList* layerNames) {
    if (!layerNames) return;
    layerNames->DeleteObjectList();
    for (const CachedLayer& cached : layers) {
        auto* item = new LayerNameItem();
        item->name = cached.name.c_str();
        item->layer = cached.layer;
        if (!layerNames->AddTail(item)) delete item;
    }
}

bool DgnImporter::ConvertElements(const std::vector<std::unique_ptr<DgnElement>>& list) {
    for (const auto& e : list) {
        if (!ConvertElement(*e)) return false;
        if (stopped) return true;
        CountConverted();
    }
    return true;
}

void DgnImporter::CountConverted() {
    if (progressSuspended) return;
    // 64-bit, so that the percentage cannot overflow on a large file.
    ++progressDone;
    if (progressDone % progressStep == 0 && elementCount > 0)
        Progress(int32_t(50 + 45 * std::min<int64_t>(progressDone, elementCount) / elementCount));
}

void DgnImporter::ReleaseFreedMemory() {
#if defined(__GLIBC__)
    // The records go in file order while the host's arrays grow elsewhere:
    // the pages they held go back to the system instead of lingering in
    // the C library's heap for the rest of the import.
    malloc_trim(0);
#endif
}

bool DgnImporter::ConvertTopLevel(std::vector<std::unique_ptr<DgnElement>>& list) {
    for (auto& e : list) {
        if (!ConvertElement(*e)) return false;
        if (stopped) return true;
        // What is drawn goes as soon as it is: the host's scene grows while
        // the file's records shrink. Shared cell definitions and the colour
        // table stay, for the elements after them.
        if (e->kind != DgnKindSharedCellDef && e.get() != colourTable) e.reset();
        CountConverted();
        // Every twentieth of a large design (a small one holds too little
        // to matter): the freed pages go back before the scene's arrays
        // take new ones.
        if (progressStep >= 1000 && progressDone % (5 * progressStep) == 0) ReleaseFreedMemory();
    }
    return true;
}

bool DgnImporter::ConvertElement(const DgnElement& e) {
    // An element collected into a chain or a surface is costed with it.
    if (!collectList && !Fits(e)) return true;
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
    case DgnKindReferenceAttachment: return ConvertReference(e);
    case DgnKindSharedCell: return ConvertSharedCell(e);
    case DgnKindCone: return ConvertCone(e);
    case DgnKindSurface:
    case DgnKindSolid: return ConvertSurface(e);
    default:
        // Colour tables act through ColourForIndex; B-spline components
        // through their curve; shared cell definitions through their
        // instances.
        return true;
    }
}

DgnImporter::CachedLayer* DgnImporter::FindLayer(const std::string& name) {
    auto found = layerIndex.find(name);
    return found == layerIndex.end() ? nullptr : &layers[found->second];
}

DgnImporter::CachedLayer& DgnImporter::AddLayer(const std::string& name) {
    layerIndex.emplace(name, layers.size());
    layers.emplace_back();
    layers.back().name = name;
    return layers.back();
}

Layer* DgnImporter::LayerForLevel(int32_t level) {
    if (cellLayer) return cellLayer;
    char name[16];
    std::snprintf(name, sizeof name, "LAYER_%03i", int(level & 0x3F));
    if (CachedLayer* found = FindLayer(name)) return found->layer;
    AddLayerArgs add{document->layers, name};
    auto* layer = reinterpret_cast<Layer*>(Send(HostCbAddLayer, &add));
    if (layer) AddLayer(name).layer = layer;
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

DgnPoint DgnImporter::Place(const DgnPoint& p) const { return nesting ? DgnTransformed(transform, p) : p; }

// The work arrays take room for a common element before the file's records
// are made, so that they lie below them in the heap and do not keep the
// pages that the records free from going back to the system.
void DgnImporter::ReserveScratch() {
    constexpr size_t Common = 512;
    sentVertices.reserve(Common);
    sentEdges.reserve(Common);
    sentTriangles.reserve(Common);
    fillNodes.reserve(Common);
    fillRing.reserve(Common);
    fillPiece.reserve(Common);
    fillCorners.reserve(3 * Common);
}

// The records sent to the host are built in arrays the importer keeps from
// element to element: an element's records are few, and a heap block for
// each send was a large part of an import.
int32_t DgnImporter::SendVertices(Layer* layer, const std::vector<DgnPoint>& points, bool isPoint) {
    const int32_t base = layer->vertexCount;
    if (points.empty()) return base;
    sentVertices.assign(points.size(), MeshVertex{});
    for (size_t i = 0; i < points.size(); ++i) {
        const DgnPoint p = Place(points[i]);
        MeshVertex& v = sentVertices[i];
        v.x = float(p.x);
        v.y = float(p.y);
        v.z = float(p.z);
        v.flags = isPoint ? PointFlag : 0;
    }
    VertexArrayArgs args{layer, int32_t(points.size()), sentVertices.data()};
    Send(HostCbAddVertices, &args);
    return base;
}

void DgnImporter::SendEdges(Layer* layer, int32_t base, int32_t count, bool close, uint32_t colour, int32_t style) {
    const int32_t edgeCount = (count >= 2 ? count - 1 : 0) + (close && count >= 1 ? 1 : 0);
    if (edgeCount == 0) return;
    sentEdges.assign(size_t(edgeCount), MeshEdge{});
    for (int32_t i = 0; i < edgeCount; ++i) {
        MeshEdge& edge = sentEdges[size_t(i)];
        edge.vertexA = uint32_t(base + i);
        edge.vertexB = uint32_t(i + 1 < count ? base + i + 1 : base);
        edge.colour = colour;
        edge.lineStyle = uint16_t(style);
    }
    EdgeArrayArgs args{layer, edgeCount, sentEdges.data()};
    Send(HostCbAddEdges, &args);
}

void DgnImporter::SendTriangles(Layer* layer, const std::vector<int32_t>& corners, uint32_t colour) {
    const size_t count = corners.size() / 3;
    if (count == 0) return;
    sentTriangles.assign(count, MeshTriangle{});
    for (size_t i = 0; i < count; ++i) {
        MeshTriangle& t = sentTriangles[i];
        t.corner0 = uint32_t(corners[3 * i]);
        t.corner1 = uint32_t(corners[3 * i + 1]);
        t.corner2 = uint32_t(corners[3 * i + 2]);
        t.colour = colour;
    }
    TriangleArrayArgs args{layer, int32_t(count), sentTriangles.data()};
    Send(HostCbAddTriangles, &args);
}
