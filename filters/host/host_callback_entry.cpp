/*
 * Answers the calls a filter makes while it imports, each a code with an argument block, and turns
 * them into layers, geometry and notes for the caller. FilterHostEntry is the function modules are
 * given; it passes the call to Handle, which unpacks the block by its code. Geometry goes straight
 * into the layers once its arguments are checked, while cameras, lights, backgrounds and the like
 * go into the import record that FilterHost sets for the run. Vertices must arrive before the
 * edges and triangles that name them, since indexes are checked against the vertices already
 * there.
 */
#include "host_callback_entry.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "checked_alloc.h"
#include "command_ids.h"
#include "entity.h"
#include "filter_host.h"
#include "host_linetype.h"
#include "import_record.h"
#include "layer.h"
#include "layer_list.h"
#include "layer_text.h"
#include "mesh_records.h"
#include "view_camera.h"
#include "view_document.h"

namespace {

// Codes 101 relayed inside one another: a module that relays to itself
// stops here instead of exhausting the stack.
constexpr int32_t MaxRelayDepth = 4;

// Null when no import has set a record; the callers then skip their notes but still change layers.
ImportRecord* Record() { return CallbackState().record; }

void Refuse() {
    if (ImportRecord* r = Record()) ++r->refused;
}

// The 64-bit parameter takes signed and unsigned 32-bit indexes unchanged, so -1 fails the first
// test and 4294967295 the second. With 8 vertices, 0 to 7 pass.
bool InLayer(const Layer& layer, int64_t index) { return index >= 0 && index < layer.vertexCount; }

// Room for n more records, grown by half again when it runs out: a layer
// grows by a fixed step of its own, which for the millions of records of
// a large import would move the whole array thousands of times.
template <typename T>
void RoomFor(const Layer& layer, T*& array, int32_t& capacity, int32_t count, int64_t n) {
    if (layer.owner && layer.owner->counting) return;
    // Strictly less, so one slot stays spare. At capacity 1000 and count 999, one more record
    // makes 1000, which is not below the capacity, and the array grows to max(1001, 1500) = 1500;
    // a batch of 5000 would grow it to 6000.
    if (count + n < capacity) return;
    const int64_t grown = std::min<int64_t>(INT32_MAX, std::max<int64_t>(count + n + 1, capacity + capacity / 2));
    if (count + n >= grown) return;  // past an int: the layer's own adder refuses it
    array = static_cast<T*>(CheckedRealloc(array, sizeof(T) * size_t(grown)));
    capacity = int32_t(grown);
}

void RoomForVertices(Layer& l, int64_t n) { RoomFor(l, l.vertices, l.vertexCapacity, l.vertexCount, n); }
void RoomForEdges(Layer& l, int64_t n) { RoomFor(l, l.edges, l.edgeCapacity, l.edgeCount, n); }
void RoomForTriangles(Layer& l, int64_t n) { RoomFor(l, l.triangles, l.triangleCapacity, l.triangleCount, n); }

const char* TextOr(const char* text) { return text ? text : ""; }

void CopyDoubles(double (&to)[3], const double (&from)[3]) { std::memcpy(to, from, sizeof to); }

intptr_t AddEdge(const AddEdgeArgs& a) {
    // Both ends must already be in the layer; otherwise the edge is counted as refused and nothing
    // is added. The comma lets the void Refuse stand in front of the returned 0.
    if (!a.layer || !InLayer(*a.layer, a.vertexA) || !InLayer(*a.layer, a.vertexB)) return Refuse(), 0;
    RoomForEdges(*a.layer, 1);
    a.layer->AddEdge(uint32_t(a.vertexA), uint32_t(a.vertexB), uint32_t(a.colour), uint16_t(a.lineStyle), 0,
                     float(a.startWidth));
    return 0;
}

intptr_t AddTriangle(const AddTriangleArgs& a) {
    if (!a.layer || !InLayer(*a.layer, a.vertexA) || !InLayer(*a.layer, a.vertexB) || !InLayer(*a.layer, a.vertexC))
        return Refuse(), 0;
    RoomForTriangles(*a.layer, 1);
    a.layer->AddTriangle(uint32_t(a.vertexA), uint32_t(a.vertexB), uint32_t(a.vertexC), uint32_t(a.colour), a.flag);
    return 0;
}

// An array call: a negative count, or records without an array, refused
// whole; records naming vertices outside the layer refused one by one, the
// others added in their order.
template <typename Item, typename Valid, typename Add>
void AddArray(Layer* layer, int32_t count, const Item* records, Valid valid, Add add) {
    // A call refused here adds one to the refused count, whatever number of records it claimed.
    if (!layer || count < 0 || (count > 0 && !records)) return Refuse();
    if (count == 0) return;
    int32_t good = 0;
    // A counting pass comes first: if all records are good, the filter's array is passed on as it
    // is, without a copy. Of 10 edges with 2 bad, 8 are copied and added in one call and the
    // refused count grows by 2.
    for (int32_t i = 0; i < count; ++i) good += valid(*layer, records[i]) ? 1 : 0;
    if (good == count) return add(*layer, count, records);
    std::vector<Item> kept;
    kept.reserve(size_t(good));
    for (int32_t i = 0; i < count; ++i)
        if (valid(*layer, records[i])) kept.push_back(records[i]);
    if (ImportRecord* r = Record()) r->refused += count - good;
    if (!kept.empty()) add(*layer, int32_t(kept.size()), kept.data());
}

bool EdgeInLayer(const Layer& layer, const MeshEdge& e) {
    return InLayer(layer, e.vertexA) && InLayer(layer, e.vertexB);
}

bool TriangleInLayer(const Layer& layer, const MeshTriangle& t) {
    // Filters send plain indices: a set edge-hiding bit is as wrong as a
    // vertex past the end.
    return InLayer(layer, t.corner0) && InLayer(layer, t.corner1) && InLayer(layer, t.corner2);
}

intptr_t AddInstance(const AddInstanceArgs& a) {
    if (!a.layers) return Refuse(), 0;
    int32_t source = a.layerIndex;
    // Index 0 with the name of a layer already in the list: the name names
    // the source; otherwise the index does.
    if (a.layerIndex == 0 && a.name && a.name[0])
        for (int32_t i = 0; i < a.layers->layerCount; ++i)
            if (std::strncmp(a.layers->layers[i]->name, a.name, LayerNameSize - 1) == 0) {
                // The first of several equal names wins. The comparison stops after LayerNameSize
                // - 1 characters, so names that differ only beyond that count as the same.
                source = i;
                break;
            }
    // Whichever way the source was found, its index must lie in the list, and an instance cannot
    // serve as the source of another instance.
    if (source < 0 || source >= a.layers->layerCount || a.layers->layers[source]->instance) return Refuse(), 0;
    Layer* layer = a.layers->AddInstanceLayer(TextOr(a.name), source, a.matrix);
    layer->hasGeometry = 1;
    return 0;
}

Entity* CopyEntity(int32_t type, const Entity* e) {
    // The casts below rest on the type number, so the caller's number and the entity's own must
    // agree; a mismatch gives null, which Handle counts as refused.
    if (!e || e->type != type) return nullptr;
    switch (type) {
    case 0: return new EntityCone(*static_cast<const EntityCone*>(e));
    case 1: return new EntityArc(*static_cast<const EntityArc*>(e));
    case 2: return new EntitySolid(*static_cast<const EntitySolid*>(e));
    case 3: return new EntityProfil(*static_cast<const EntityProfil*>(e));
    case 4: return new EntityCube(*static_cast<const EntityCube*>(e));
    default: return nullptr;
    }
}

intptr_t AddLinetype(const LinetypeArgs& a) {
    if (!a.layers || a.count < 0 || (a.count > 0 && !a.dashLengths)) return Refuse(), 0;
    auto* item = new HostLinetype();
    item->name = TextOr(a.name);
    item->index = a.index;
    if (a.count > 0) item->dashLengths.assign(a.dashLengths, a.dashLengths + a.count);
    // The list owns the item from here; an undone import deletes it with the other host objects
    // added since the snapshot.
    a.layers->hostList.AddTail(item);
    return 0;
}

intptr_t Relay(const CallFilterArgs& a) {
    HostCallbackState& s = CallbackState();
    const FilterModule* module = s.host ? s.host->ModuleByTag(a.tag) : nullptr;
    // With a limit of 4, relays entered at depths 0 to 3 go through and a fifth nested one returns
    // 0, as does an unknown tag.
    if (!module || s.relayDepth >= MaxRelayDepth) return 0;
    ++s.relayDepth;
    intptr_t result = module->Call(a.op, a.arg, a.extra);
    --s.relayDepth;
    return result;
}

// The code alone tells which block data points to, so each case casts to its own type and the
// filter must pass the matching one. Cases that add geometry work without a record; those that
// only take notes do nothing then. An unknown code returns 0.
intptr_t Handle(int32_t code, void* data) {
    ImportRecord* r = Record();
    switch (code) {
    case HostCbFindFilter: {
        FilterHost* host = CallbackState().host;
        const uint32_t tag = static_cast<FindFilterArgs*>(data)->tag;
        if (host && host->ModuleByTag(tag)) return 1;
        if (r) ++r->missingFilterQueries, r->missingFilterTag = tag;
        return 0;
    }
    case HostCbCallFilter: return Relay(*static_cast<CallFilterArgs*>(data));
    case HostCbProgress:
        if (r) r->progress.push_back(static_cast<ProgressArgs*>(data)->percent);
        return 0;
    case HostCbCleanLayers:
        // Nothing is cleaned here: the request is counted and the latest tolerance kept for the
        // caller.
        if (r) ++r->cleanCount, r->cleanTolerance = static_cast<CleanLayersArgs*>(data)->tolerance;
        return 0;
    case HostCbUpdateLayers:
        if (LayerList* list = static_cast<UpdateLayersArgs*>(data)->layers) list->UpdateBounds();
        if (r) ++r->updateLayersCount;
        return 0;
    case HostCbUpdateView: {
        // The filter has reset the document's camera: the host stands it
        // back to show the whole scene, as a captured drawing is shown.
        const auto& a = *static_cast<UpdateViewArgs*>(data);
        if (a.camera && a.document && a.document->layers) a.camera->FitScene(a.document->Projection(), CmdFitMode1126);
        if (r) ++r->updateViewCount;
        return 0;
    }
    case HostCbAddVertex: {
        const auto& a = *static_cast<AddVertexArgs*>(data);
        if (!a.layer) return Refuse(), 0;
        RoomForVertices(*a.layer, 1);
        a.layer->AddVertex(a.x, a.y, a.z, a.isPoint);
        return 0;
    }
    case HostCbAddEdge: return AddEdge(*static_cast<AddEdgeArgs*>(data));
    case HostCbAddTriangle: return AddTriangle(*static_cast<AddTriangleArgs*>(data));
    case HostCbAddText: {
        const auto& a = *static_cast<AddTextArgs*>(data);
        if (!a.layer) return Refuse(), 0;
        return reinterpret_cast<intptr_t>(a.layer->AddText(TextOr(a.text)));
    }
    case HostCbAddLayer: {
        const auto& a = *static_cast<AddLayerArgs*>(data);
        if (!a.layers) return Refuse(), 0;
        Layer* layer = a.layers->AddLayer(TextOr(a.name));
        layer->hasGeometry = 1;
        // The filter gets the layer's address as its handle and names the layer by it in later
        // calls.
        return reinterpret_cast<intptr_t>(layer);
    }
    case HostCbAddInstance: return AddInstance(*static_cast<AddInstanceArgs*>(data));
    case HostCbDocumentOption:
        if (r) {
            const auto& a = *static_cast<DocumentOptionArgs*>(data);
            ++r->documentOptionCount;
            r->documentOptionValue = a.value;
            r->documentOptionFlag = a.flag;
        }
        return 0;
    case HostCbSetBackground:
        if (r) {
            const auto& a = *static_cast<BackgroundArgs*>(data);
            r->hasBackground = true;
            // The solid background call below writes the same fields, so whichever of the two
            // comes last is what the caller sees.
            r->solidBackground = false;
            r->backgroundScheme = a.colourScheme;
            r->background = uint32_t(a.colour);
        }
        return 0;
    case HostCbAddView: {
        const auto& a = *static_cast<AddViewArgs*>(data);
        if (!a.camera) return Refuse(), 0;
        if (r) r->views.push_back(ImportedView{*a.camera, a.viewKind});
        // A filter that turned the document's camera to a standard view
        // (kind 11) set only its angles: the eye follows them.
        if (a.viewKind == 11) a.camera->Update(CameraAzimuthChanged | CameraElevationChanged | CameraMoveEye);
        // A filter that set a whole view (kind 7) placed the eye itself:
        // the projection takes the angles it gave.
        else if (a.viewKind == 7) a.camera->Update(CameraAzimuthChanged | CameraElevationChanged);
        return 0;
    }
    case HostCbAddVertices: {
        const auto& a = *static_cast<VertexArrayArgs*>(data);
        // A vertex names no other record, so the test passes each one and only the layer, count
        // and array are checked.
        AddArray(
            a.layer, a.count, a.vertices, [](const Layer&, const MeshVertex&) { return true; },
            [](Layer& l, int32_t n, const MeshVertex* v) {
                RoomForVertices(l, n);
                l.AddVertices(n, v);
            });
        return 0;
    }
    case HostCbAddEdges: {
        const auto& a = *static_cast<EdgeArrayArgs*>(data);
        AddArray(a.layer, a.count, a.edges, EdgeInLayer, [](Layer& l, int32_t n, const MeshEdge* e) {
            // Room is made for the whole batch at once, n being the number kept after the test,
            // not the number sent.
            RoomForEdges(l, n);
            l.AddEdges(n, e);
        });
        return 0;
    }
    case HostCbAddTriangles: {
        const auto& a = *static_cast<TriangleArrayArgs*>(data);
        AddArray(a.layer, a.count, a.triangles, TriangleInLayer, [](Layer& l, int32_t n, const MeshTriangle* t) {
            RoomForTriangles(l, n);
            l.AddTriangles(n, t);
        });
        return 0;
    }
    case HostCbSolidBackground:
        if (r) {
            r->hasBackground = true;
            r->solidBackground = true;
            r->backgroundScheme = ColourSchemeCustom;
            r->background = uint32_t(static_cast<SolidBackgroundArgs*>(data)->colour);
        }
        return 0;
    case HostCbAddCamera:
        if (r) {
            const auto& a = *static_cast<CameraArgs*>(data);
            ImportedCamera c;
            c.name = TextOr(a.name);
            CopyDoubles(c.position, a.position);
            CopyDoubles(c.target, a.target);
            c.bank = a.bank;
            c.lens = a.lens;
            c.nearRange = a.nearRange;
            c.farRange = a.farRange;
            r->cameras.push_back(std::move(c));
        }
        return 0;
    case HostCbAddLight:
        if (r) {
            const auto& a = *static_cast<LightArgs*>(data);
            ImportedLight l;
            l.type = a.lightType;
            l.name = TextOr(a.name);
            CopyDoubles(l.position, a.position);
            CopyDoubles(l.target, a.target);
            l.colour = uint32_t(a.colour);
            l.secondColour = uint32_t(a.secondColour);
            r->lights.push_back(std::move(l));
        }
        return 0;
    case HostCbAddPrimitive: {
        const auto& a = *static_cast<PrimitiveArgs*>(data);
        // The layer gets a copy of its own, so the filter keeps its object and the host may delete
        // the copy when an import is undone.
        Entity* copy = a.layer ? CopyEntity(a.entityType, a.entity) : nullptr;
        if (!copy) return Refuse(), 0;
        a.layer->entities.AddTail(copy);
        return 0;
    }
    case HostCbAddLinetype: return AddLinetype(*static_cast<LinetypeArgs*>(data));
    case HostCbSetExtents:
        if (r) {
            const auto& a = *static_cast<ExtentsArgs*>(data);
            // A later call replaces the extents; they are not merged.
            r->hasExtents = true;
            CopyDoubles(r->extentsMin, a.min);
            CopyDoubles(r->extentsMax, a.max);
        }
        return 0;
    default: return 0;
    }
}

}  // namespace

HostCallbackState& CallbackState() {
    // One state for the whole process, built at the first call, through which FilterHost and the
    // callback share the host, the record and the relay depth.
    static HostCallbackState state;
    return state;
}

intptr_t HV_FILTER_CALL FilterHostEntry(int32_t code, void* data, int32_t) {
    // Handle reads data without testing it, so null is stopped here and counted as refused.
    if (!data) return Refuse(), 0;
    // Nothing may unwind through the filter's frames: a failed allocation
    // marks the import, which the host then undoes.
    try {
        return Handle(code, data);
    } catch (const std::bad_alloc&) {
        // The filter sees only an ordinary 0; Run reads this mark after the module returns and
        // undoes the import even if the module reports 1.
        if (ImportRecord* r = Record()) r->outOfMemory = true;
        return 0;
    }
}
