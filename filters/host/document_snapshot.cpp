/*
 * Records a document's cameras, light, layer count and per-layer record counts when constructed,
 * and on Restore brings the document back to them. Only counts are kept, not the records, so the
 * undo relies on new records, texts, entities and host objects being appended behind the old ones.
 * The snapshot must be built before the import touches the document, and the layers it points to
 * must still exist when Restore runs.
 */
#include "document_snapshot.h"

#include "entity.h"
#include "layer.h"
#include "layer_list.h"
#include "layer_text.h"
#include "view_document.h"

DocumentSnapshot::DocumentSnapshot(ViewDocument& d)
    : document(d), camera(d.camera), savedCamera(d.savedCamera), light(d.light) {
    if (!d.layers) {
        d.layers = new LayerList();
        listCreated = true;
    }
    LayerList& list = *d.layers;
    layerCount = list.layerCount;
    hostObjectCount = list.hostList.count;
    layers.reserve(size_t(list.layerCount));
    for (int32_t i = 0; i < list.layerCount; ++i) {
        Layer* l = list.layers[i];
        layers.push_back({l, l->vertexCount, l->edgeCount, l->triangleCount, l->textCount, l->entities.count,
                          l->opacity, l->visible});
    }
}

void DocumentSnapshot::Restore() {
    ViewDocument& d = document;
    d.camera = camera;
    d.savedCamera = savedCamera;
    d.light = light;
    if (listCreated) {
        // The constructor made this list, so deleting it drops whatever layers the import added.
        delete d.layers;
        d.layers = nullptr;
        return;
    }
    LayerList& list = *d.layers;
    while (list.layerCount > layerCount) list.RemoveLayer(-1);
    for (const LayerState& s : layers) {
        Layer& l = *s.layer;
        if (l.vertexCount > s.vertexCount) l.vertexCount = s.vertexCount;
        if (l.edgeCount > s.edgeCount) l.edgeCount = s.edgeCount;
        if (l.triangleCount > s.triangleCount) l.triangleCount = s.triangleCount;
        while (l.textCount > s.textCount) delete l.texts[--l.textCount];
        while (l.entities.count > s.entityCount) {
            void** tail = l.entities.GetTailPos();
            delete static_cast<Entity*>(l.entities.GetAt(tail));
            l.entities.RemoveAt(tail);
        }
        l.opacity = s.opacity;
        l.visible = s.visible;
    }
    while (list.hostList.count > hostObjectCount) {
        void** tail = list.hostList.GetTailPos();
        delete static_cast<OCObject*>(list.hostList.GetAt(tail));
        list.hostList.RemoveAt(tail);
    }
    // Last, since the bounds must be taken from the layers and records that remain.
    list.UpdateBounds();
}
