// Where an entity lands: its host layer, its colour, its line style and
// its points in scene coordinates, through the insertions, the dimension
// and the paper-space viewport being converted.
#include <cmath>
#include <cstring>

#include "dxf_entity.h"
#include "dxf_importer.h"
#include "dxf_table.h"
#include "host_linetype.h"
#include "layer.h"
#include "layer_list.h"
#include "view_document.h"

namespace {

bool EqualNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return *a == *b;
}

const char* Text(const OCString& s) { return s.buffer ? s.buffer : ""; }

}  // namespace

uint32_t DxfImporter::ColourForAci(int32_t aci, const DxfTableLayer* layerRecord) const {
    if (aci < 0) aci = 256;
    if (aci == 256) {
        // BYLAYER: the layer's own colour (kept positive by the library);
        // without a layer, or a layer that is itself BYLAYER, black.
        aci = layerRecord ? std::abs(layerRecord->color) : 7;
        if (aci == 256) aci = 7;
    }
    if (aci == 0) {
        if (dimensionActive) return dimension.colour;
        return insertStack.empty() ? 0 : insertStack.back().colour;
    }
    // Index 7 is black on the white background the import sets; indices
    // past the table (a damaged file's) are black as well.
    if (aci == 7 || aci > 255) return 0;
    return AciColour(aci);
}

Layer* DxfImporter::SceneLayer(const std::string& full) const {
    // The host keeps the first 42 characters of a name; layers of derived
    // meshes are not the drawing's.
    const LayerList* list = scene->layers;
    const std::string held = full.substr(0, LayerNameSize - 1);
    for (int32_t k = 0; k < list->layerCount; ++k)
        if (!list->layers[k]->primitivesOnly && held == list->layers[k]->name) return list->layers[k];
    return nullptr;
}

Layer* DxfImporter::LayerNamed(const std::string& full) {
    auto found = layers.find(full);
    if (found != layers.end()) return found->second;
    // A layer the drawing's table lacks: the scene's layer of that name,
    // else a new one, as the drawing program makes it on first use.
    Layer* layer = SceneLayer(full);
    if (!layer) {
        AddLayerArgs add{scene->layers, full.c_str()};
        layer = reinterpret_cast<Layer*>(Send(HostCbAddLayer, &add));
    }
    if (layer) layers.emplace(full, layer);
    return layer;
}

Layer* DxfImporter::LayerFor(const DxfEntity& e) {
    Layer* layer = nullptr;
    bool layerZero = false;
    LayerLookup& last = lastLookup.last;
    if (e.layerRecord && e.layerRecord != last.record) {
        // The names of a layer record are looked up once: entities come in
        // runs on one layer, or go round a few.
        const auto known = lastLookup.byRecord.find(e.layerRecord);
        if (known != lastLookup.byRecord.end()) last = known->second;
    }
    if (e.layerRecord && e.layerRecord == last.record) {
        layer = last.layer;
        layerZero = last.layerZero;
    } else {
        const char* name = e.layerRecord ? Text(e.layerRecord->name) : Text(e.layer);
        if (!*name) name = "0";
        layer = LayerNamed(layerPrefix + name);
        layerZero = std::strcmp(name, "0") == 0;
        if (e.layerRecord && layer) {
            last = {e.layerRecord, layer, layerZero, LinetypeIndex(Text(e.layerRecord->linetype), nullptr)};
            lastLookup.byRecord[e.layerRecord] = last;
        }
    }
    if (!insertStack.empty() && layerZero) layer = insertStack.back().layer;
    else if (insertStack.empty() && dimensionActive) layer = dimension.layer;
    if (viewportActive && layer)
        for (Layer* frozen : viewport.frozenLayers)
            if (frozen == layer) return nullptr;
    return layer;
}

int32_t DxfImporter::LinetypeIndex(const char* name, const DxfTableLayer* layerRecord) const {
    // No linetype at all is BYLAYER, as the format's default.
    if (!name || !*name || EqualNoCase(name, "bylayer")) {
        if (!layerRecord) return -1;
        return LinetypeIndex(Text(layerRecord->linetype), nullptr);
    }
    const std::string full = layerPrefix + name;
    const OCObjectList& list = scene->layers->hostList;
    for (int32_t i = 0; i < list.count; ++i) {
        const auto* item = static_cast<const HostLinetype*>(const_cast<OCObjectList&>(list).GetAt(i));
        if (item && item->name.buffer && EqualNoCase(item->name.buffer, full.c_str())) return i;
    }
    return -1;
}

bool DxfImporter::TransformPoint(DxfVec& p) const {
    for (auto it = insertStack.rbegin(); it != insertStack.rend(); ++it) p = Apply(it->extrusion, Apply(it->matrix, p));
    if (dimensionActive) {
        p.x += dimension.point.x;
        p.y += dimension.point.y;
        p.z += dimension.point.z;
    }
    if (viewportActive) p = Apply(viewport.matrix, p);
    return FitsScene(p);
}

void DxfImporter::AddRotation(double& angle) const {
    for (auto it = insertStack.rbegin(); it != insertStack.rend(); ++it) angle += it->rotation;
    if (viewportActive) angle += viewport.rotation;
}

bool DxfImporter::RunPreamble(const DxfEntity& e, Preamble* out) {
    if (e.visibility == 1) return false;
    out->layer = LayerFor(e);
    if (!out->layer) return false;
    out->colour = ColourForAci(e.color, e.layerRecord);
    const char* linetype = Text(e.linetype);
    // BYLAYER takes the layer's linetype, found with the layer.
    if (e.layerRecord && e.layerRecord == lastLookup.last.record && (!*linetype || EqualNoCase(linetype, "bylayer")))
        out->lineStyle = lastLookup.last.linetype;
    else out->lineStyle = LinetypeIndex(linetype, e.layerRecord);
    return true;
}
