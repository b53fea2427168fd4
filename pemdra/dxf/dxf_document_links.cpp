// The linking passes after a read: every record's references by name and
// by handle turned into pointers to the records they name. A reference
// by handle (which only a DWG gives) comes first, its name only when it
// has none. Each reference takes the first record of its list with that
// key, as the document's lookups do; the lists are indexed once, so that
// linking a drawing of a million entities takes time in proportion to its
// size. A key that names nothing, or a record of another kind, leaves
// the pointer null.
#include "dxf_document_links.h"

#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "dxf_document_walk.h"
#include "dxf_entity_dimension.h"
#include "dxf_entity_polyline.h"
#include "dxf_entity_text.h"
#include "dxf_entity_viewport.h"
#include "dxf_object.h"
#include "dxf_table.h"
#include "dxf_table_dimstyle.h"
#include "dxf_table_view.h"
#include "pemdra_document.h"

namespace {

// The first record of a list under each name and each handle.
template <class T>
class RecordIndex {
public:
    template <class NameOf, class HandleOf>
    RecordIndex(const OCObjectList& list, NameOf name, HandleOf handle) {
        for (int i = 0; i < list.count; ++i) Add(static_cast<T*>(list.items[i]), name, handle);
    }

    template <class NameOf, class HandleOf>
    void Add(T* record, NameOf name, HandleOf handle) {
        const OCString& n = name(record);
        if (n.buffer) byName_.try_emplace(std::string(n.buffer, size_t(n.length)), record);
        byHandle_.try_emplace(handle(record), record);
    }

    // Null for an empty or never-set name, as for a name nothing carries.
    T* Find(const OCString& name) const {
        if (!name.buffer || name.length == 0) return nullptr;
        const auto at = byName_.find(std::string(name.buffer, size_t(name.length)));
        return at == byName_.end() ? nullptr : at->second;
    }
    T* Find(uint32_t handle) const {
        if (handle == 0) return nullptr;
        const auto at = byHandle_.find(handle);
        return at == byHandle_.end() ? nullptr : at->second;
    }

private:
    std::unordered_map<std::string, T*> byName_;
    std::unordered_map<uint32_t, T*> byHandle_;
};

template <class T>
RecordIndex<T> TableIndex(const OCObjectList& list) {
    return RecordIndex<T>(
        list, [](T* t) -> const OCString& { return t->name; }, [](T* t) { return t->handle; });
}

RecordIndex<DxfEntityBlock> BlockIndex(const OCObjectList& blocks) {
    return RecordIndex<DxfEntityBlock>(
        blocks, [](DxfEntityBlock* b) -> const OCString& { return b->name; },
        [](DxfEntityBlock* b) { return b->handle; });
}

// A reference by handle, else by name.
template <class T>
T* ByHandleElseName(const RecordIndex<T>& index, uint32_t handle, const OCString& name) {
    return handle != 0 ? index.Find(handle) : index.Find(name);
}

}  // namespace

void LinkTableRecords(PemdraAPI& document) {
    OCObjectList& tableDimstyle = document.tableDimstyle;
    OCObjectList& tableLtype = document.tableLtype;
    OCObjectList& tableLayer = document.tableLayer;
    OCObjectList& tableUcs = document.tableUcs;
    OCObjectList& tableView = document.tableView;
    OCObjectList& tableVport = document.tableVport;
    const auto styles = TableIndex<DxfTableStyle>(document.tableStyle);
    const auto ltypes = TableIndex<DxfTableLtype>(tableLtype);
    const auto ucses = TableIndex<DxfTableUcs>(tableUcs);
    const auto blockIndex = BlockIndex(document.blocks);
    for (int i = 0; i < tableDimstyle.count; ++i) {
        auto* d = static_cast<DxfTableDimstyle*>(tableDimstyle.items[i]);
        d->textStyle = styles.Find(d->dimtxstyHandle);
        d->leaderBlock = blockIndex.Find(d->dimldrblkHandle);
        d->dimblk = ByHandleElseName(blockIndex, d->dimblkHandle, d->dimblkName);
        d->dimblk1 = ByHandleElseName(blockIndex, d->dimblk1Handle, d->dimblk1Name);
        d->dimblk2 = ByHandleElseName(blockIndex, d->dimblk2Handle, d->dimblk2Name);
    }
    for (int i = 0; i < tableLtype.count; ++i) {
        auto* l = static_cast<DxfTableLtype*>(tableLtype.items[i]);
        for (int k = 0; l->elements && k < l->elementCount; ++k)
            l->elements[k].style = styles.Find(l->elements[k].styleHandle);
    }
    for (int i = 0; i < tableLayer.count; ++i) {
        auto* l = static_cast<DxfTableLayer*>(tableLayer.items[i]);
        l->linetypeRecord = ByHandleElseName(ltypes, l->linetypeHandle, l->linetype);
    }
    for (int i = 0; i < tableUcs.count; ++i) {
        auto* u = static_cast<DxfTableUcs*>(tableUcs.items[i]);
        u->baseUcs = ucses.Find(u->baseUcsHandle);
    }
    for (int i = 0; i < tableView.count; ++i) {
        auto* v = static_cast<DxfTableView*>(tableView.items[i]);
        v->ucs = ucses.Find(v->ucsHandle);
        v->baseUcs = ucses.Find(v->baseUcsHandle);
    }
    for (int i = 0; i < tableVport.count; ++i) {
        auto* v = static_cast<DxfTableVport*>(tableVport.items[i]);
        v->ucs = ucses.Find(v->ucsHandle);
        v->baseUcs = ucses.Find(v->baseUcsHandle);
    }
}

namespace {

// The pointers every entity (and block) takes from its own names and
// handles; a layer that no LAYER record carries is made and appended to
// the table. A DWG entity names its layer by handle: a handle that names
// no layer gets a layer of its own (with that handle, so that the next
// entity of that handle shares it), and one without a handle lies on its
// named layer, else on "0".
struct EntityLinks {
    RecordIndex<DxfTableBlock> blockRecords;
    RecordIndex<DxfTableLtype> ltypes;
    RecordIndex<DxfTableLayer> layers;
    OCObjectList& layerList;
    bool dwg;

    void Link(DxfEntity* e) {
        e->blockRecord = blockRecords.Find(e->ownerHandle);
        e->linetypeRecord = ByHandleElseName(ltypes, e->linetypeHandle, e->linetype);
        if (e->linetypeHandle != 0 && e->linetypeRecord) e->linetype = e->linetypeRecord->name;
        if (!dwg) {
            e->layerRecord = layers.Find(e->layer);
            if (!e->layerRecord && e->layer.buffer && e->layer.length > 0) e->layerRecord = MakeLayer(e->layer, 0);
            return;
        }
        if (e->layerHandle != 0) {
            e->layerRecord = layers.Find(e->layerHandle);
        } else {
            OCString zero;
            zero = "0";
            e->layerRecord = layers.Find(e->layer.length > 0 ? e->layer : zero);
        }
        // A record that names no layer at all, where the drawing has no
        // "0", stays without one.
        if (!e->layerRecord && (e->layerHandle != 0 || e->layer.length > 0))
            e->layerRecord = MakeLayer(e->layer, e->layerHandle);
    }

    DxfTableLayer* MakeLayer(const OCString& name, uint32_t handle) {
        auto* layer = new (std::nothrow) DxfTableLayer;
        if (!layer) return nullptr;
        layer->name = name;
        layer->handle = handle;
        if (!layerList.AddTail(layer)) {
            delete layer;
            return nullptr;
        }
        layers.Add(
            layer, [](DxfTableLayer* t) -> const OCString& { return t->name; },
            [](DxfTableLayer* t) { return t->handle; });
        return layer;
    }
};

// A viewport's frozen layers, by handle when the file gave handles, else
// by name; an entry whose layer is missing stays null.
void LinkFrozenLayers(DxfEntityViewport* v, const RecordIndex<DxfTableLayer>& layers) {
    delete[] v->frozenLayers;
    v->frozenLayers = nullptr;
    if (v->frozenLayerCount <= 0) return;
    v->frozenLayers = new (std::nothrow) DxfTableLayer*[size_t(v->frozenLayerCount)]();
    if (!v->frozenLayers) return;
    for (int32_t k = 0; k < v->frozenLayerCount; ++k) {
        if (v->frozenLayerHandles) {
            if (k < v->frozenLayerHandleCount) v->frozenLayers[k] = layers.Find(v->frozenLayerHandles[k]);
        } else if (v->frozenLayerNames && k < v->frozenLayerNameCount && v->frozenLayerNames[k]) {
            v->frozenLayers[k] = layers.Find(*v->frozenLayerNames[k]);
        }
    }
}

// A record's style (text style or dimension style) by its style handle,
// else by its style name.
template <class Record, class Style>
void LinkStyle(DxfEntity* e, const RecordIndex<Style>& styles) {
    auto* record = static_cast<Record*>(e);
    if constexpr (requires { record->styleHandle; }) {
        record->styleRecord = ByHandleElseName(styles, record->styleHandle, record->styleName);
    } else {
        record->styleRecord = styles.Find(record->styleName);
    }
}

// A DWG viewport's header says whether it is on: a header the read named
// "0" is off, "1" gives the viewport's id, any other name leaves it on.
void LinkViewportHeader(DxfEntityViewport* v, const RecordIndex<DxfTable>& headers) {
    const DxfTable* header = headers.Find(v->viewportHeaderHandle);
    if (!header || !header->name.buffer) return;
    if (header->name == "1") {
        v->viewportId = 1;
    } else {
        v->status = header->name == "0" ? 0 : 1;
    }
}

// An owned record (ATTRIB, VERTEX) takes its owner's records.
void Inherit(DxfEntity* item, const DxfEntity* owner) {
    item->ownerBlock = owner->ownerBlock;
    item->blockRecord = owner->blockRecord;
    item->linetypeRecord = owner->linetypeRecord;
    item->layerRecord = owner->layerRecord;
}

}  // namespace

void LinkEntityRecords(PemdraAPI& document, const OCObjectList* viewportHeaders) {
    OCObjectList& blocks = document.blocks;
    EntityLinks links{TableIndex<DxfTableBlock>(document.tableBlock), TableIndex<DxfTableLtype>(document.tableLtype),
                      TableIndex<DxfTableLayer>(document.tableLayer), document.tableLayer, viewportHeaders != nullptr};
    const OCObjectList& tableStyle = document.tableStyle;
    const OCObjectList& tableDimstyle = document.tableDimstyle;
    const OCObjectList& tableUcs = document.tableUcs;
    const OCObjectList& objectMlinestyle = document.objectMlinestyle;
    const auto styles = TableIndex<DxfTableStyle>(tableStyle);
    const auto dimstyles = TableIndex<DxfTableDimstyle>(tableDimstyle);
    const auto ucses = TableIndex<DxfTableUcs>(tableUcs);
    const auto blockIndex = BlockIndex(blocks);
    RecordIndex<DxfObjectMlinestyle> mlinestyles(
        objectMlinestyle, [](DxfObjectMlinestyle* s) -> const OCString& { return s->name; },
        [](DxfObjectMlinestyle* s) { return s->handle; });
    const OCObjectList noHeaders(1);
    const auto viewportIndex = TableIndex<DxfTable>(viewportHeaders ? *viewportHeaders : noHeaders);
    // Entities by handle, built at the first viewport that needs it.
    std::unordered_map<uint32_t, DxfEntity*> entities;
    auto findEntity = [&](uint32_t handle) -> DxfEntity* {
        if (handle == 0) return nullptr;
        if (entities.empty()) {
            ForEachEntity(document, [&](DxfEntity* e) {
                entities.try_emplace(e->handle, e);
                return true;
            });
        }
        const auto at = entities.find(handle);
        return at == entities.end() ? nullptr : at->second;
    };

    for (int b = 0; b < blocks.count; ++b) {
        auto* block = static_cast<DxfEntityBlock*>(blocks.items[b]);
        links.Link(block);
        for (int i = 0; i < block->entities.count; ++i) {
            auto* e = static_cast<DxfEntity*>(block->entities.items[i]);
            e->ownerBlock = block;
            links.Link(e);
            switch (e->type) {
            case DxfEntityTypeArcalignedtext: LinkStyle<DxfEntityArcalignedtext>(e, styles); break;
            case DxfEntityTypeAttdef: LinkStyle<DxfEntityAttdef>(e, styles); break;
            case DxfEntityTypeAttrib: LinkStyle<DxfEntityAttrib>(e, styles); break;
            case DxfEntityTypeMtext: LinkStyle<DxfEntityMtext>(e, styles); break;
            case DxfEntityTypeRtext: LinkStyle<DxfEntityRtext>(e, styles); break;
            case DxfEntityTypeText: LinkStyle<DxfEntityText>(e, styles); break;
            case DxfEntityTypeDimension: {
                auto* d = static_cast<DxfEntityDimension*>(e);
                d->block = ByHandleElseName(blockIndex, d->blockHandle, d->blockName);
                d->styleRecord = ByHandleElseName(dimstyles, d->styleHandle, d->styleName);
                break;
            }
            case DxfEntityTypeInsert: {
                auto* insert = static_cast<DxfEntityInsert*>(e);
                insert->block = ByHandleElseName(blockIndex, insert->blockHeaderHandle, insert->blockName);
                for (int k = 0; k < insert->attributes.count; ++k) {
                    auto* a = static_cast<DxfEntity*>(insert->attributes.items[k]);
                    Inherit(a, insert);
                    if (a->type == DxfEntityTypeAttrib) LinkStyle<DxfEntityAttrib>(a, styles);
                }
                break;
            }
            case DxfEntityTypeLeader: LinkStyle<DxfEntityLeader>(e, dimstyles); break;
            case DxfEntityTypeTolerance: LinkStyle<DxfEntityTolerance>(e, dimstyles); break;
            case DxfEntityTypeMline: {
                auto* m = static_cast<DxfEntityMline*>(e);
                // A DXF names the style, a DWG gives its handle first.
                const bool byName = !links.dwg && m->styleName.buffer && m->styleName.length > 0;
                m->style = byName ? mlinestyles.Find(m->styleName)
                                  : ByHandleElseName(mlinestyles, m->styleHandle, m->styleName);
                break;
            }
            case DxfEntityTypePolyline: {
                auto* p = static_cast<DxfEntityPolyline*>(e);
                for (int k = 0; k < p->vertices.count; ++k) Inherit(static_cast<DxfEntity*>(p->vertices.items[k]), p);
                break;
            }
            case DxfEntityTypeViewport: {
                auto* v = static_cast<DxfEntityViewport*>(e);
                if (viewportHeaders) LinkViewportHeader(v, viewportIndex);
                v->clipBoundary = findEntity(v->clipBoundaryHandle);
                v->ucs = ucses.Find(v->ucsHandle);
                v->baseUcs = ucses.Find(v->baseUcsHandle);
                LinkFrozenLayers(v, links.layers);
                break;
            }
            default: break;
            }
        }
    }
}
