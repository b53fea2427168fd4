// The layer list in the scene file: the layer-list chunk.
#include <cstring>
#include <memory>
#include <vector>

#include "block_copy_cost.h"
#include "instance_record.h"
#include "layer.h"
#include "layer_group.h"
#include "layer_list.h"
#include "load_budget.h"
#include "progress_bar.h"
#include "scene_fields.h"
#include "scene_file_chunks.h"
#include "scene_records.h"

namespace {

constexpr uint8_t ListWithUnitVersion = 0x02;
constexpr uint8_t ListWithGroupsVersion = 0x03;

// Shows the share of items done, when asked to.
void Progress(bool show, int64_t done, int64_t total) {
    if (show && total > 0) ShowProgress(int32_t(100 * done / total));
}

bool IsLayerTag(uint32_t tag) {
    if (!IsChunkTag(tag, LayerChunk, 0x01, 0xFF)) return false;
    uint8_t version = ChunkVersionOf(tag);
    return version <= LayerVersion || version == LayerInstanceVersion || version == LayerPrimitivesOldVersion ||
           version == LayerPrimitivesVersion;
}

// A new layer of the list in the form the tag names.
Layer* AddLayerFor(LayerList& list, uint8_t version) {
    switch (version) {
    case LayerInstanceVersion: return list.AddInstanceLayer("", -1, nullptr);
    case LayerPrimitivesOldVersion:
    case LayerPrimitivesVersion: return list.AddPrimitivesLayer("");
    default: return list.AddLayer("");
    }
}

// The first primitives-only layer read before `layer` with its name.
Layer* PrimitivesLayerOf(const LayerList& list, const Layer& layer) {
    for (int i = 0; i < list.layerCount && list.layers[i] != &layer; ++i) {
        Layer* other = list.layers[i];
        if (other->primitivesOnly && std::strcmp(other->name, layer.name) == 0) return other;
    }
    return nullptr;
}

// Makes the copies of the instance layers read from `first` on, in file
// order (an instance of an instance after its source), once what they all
// take is charged to the load budget: a file of many copies is refused
// before the first is made. A copy takes what the viewer holds for its
// source once shown and smoothed; an instance of a layer not read before it
// (or of itself) stays empty.
bool BuildInstances(SceneReader& reader, LayerList& list, int first) {
    std::vector<uint64_t> bytes(size_t(list.layerCount), 0);  // of each layer once made
    uint64_t copies = 0;
    for (int i = 0; i < list.layerCount; ++i) {
        const Layer& layer = *list.layers[i];
        if (i < first || !layer.instance) {
            bytes[size_t(i)] = SaturatingAdd(layer.ShownGeometryBytes(), layer.SmoothingBytes());
            continue;
        }
        const int source = layer.instance->sourceLayer;
        bytes[size_t(i)] = source >= 0 && source < i ? bytes[size_t(source)] : 0;
        copies = SaturatingAdd(copies, bytes[size_t(i)]);
    }
    if (copies > 0 && !ChargeLoad(copies)) return reader.Fail();
    for (int i = first; i < list.layerCount; ++i) {
        Layer& layer = *list.layers[i];
        if (!layer.instance || layer.instance->sourceLayer >= i) continue;
        layer.BuildInstanceGeometry();
        layer.hasGeometry = 1;
    }
    return true;
}

bool ReadLayers(SceneReader& reader, LayerList& list, bool showProgress) {
    const int first = list.layerCount;
    uint32_t count;
    if (!ReadCount(reader, count, ChunkHeadSize)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        Progress(showProgress, i, count);
        ChunkHead head;
        if (!ReadChunkHead(reader, head)) return false;
        if (!IsLayerTag(head.tag)) return reader.Fail();
        const uint8_t version = ChunkVersionOf(head.tag);
        if (!ChargeLoad(HeapBlockBytes(sizeof(Layer)) + 2 * sizeof(Layer*))) return reader.Fail();
        Layer* layer = AddLayerFor(list, version);
        if (!ReadLayer(reader, version, *layer)) return false;
        if (!layer->primitivesOnly && !layer->instance) layer->primitivesLayer = PrimitivesLayerOf(list, *layer);
        layer->hasGeometry = 1;
    }
    Progress(showProgress, 1, 1);
    return BuildInstances(reader, list, first);
}

bool ReadGroups(SceneReader& reader, LayerList& list) {
    uint32_t count;
    // A group takes at least its two chunk heads and five words.
    if (!ReadCount(reader, count, 2 * ChunkHeadSize + 20)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        ChunkHead head;  // neither tag nor length is checked: the fields are
        if (!ReadChunkHead(reader, head)) return false;
        if (!ChargeLoad(HeapBlockBytes(sizeof(LayerGroup)) + 2 * sizeof(LayerGroup*))) return reader.Fail();
        auto group = std::make_unique<LayerGroup>(list.groupCount, nullptr);
        if (!ReadLayerGroup(reader, *group, list)) return false;
        list.AddGroup(group.release());
    }
    return true;
}

}  // namespace

bool WriteLayerList(SceneTarget& target, const LayerList& list, bool showProgress) {
    const int64_t total = int64_t(list.layerCount) + list.groupCount;
    return WriteChunk(target, ChunkTag(LayerListChunk, LayerListVersion), [&] {
        if (!WriteU32(target, uint32_t(list.layerCount))) return false;
        for (int i = 0; i < list.layerCount; ++i) {
            Progress(showProgress, i, total);
            if (!WriteLayer(target, *list.layers[i], list.geometryPrecision)) return false;
        }
        if (!WriteU32(target, uint32_t(list.groupCount))) return false;
        const LayerListPlaces places(list);
        for (int i = 0; i < list.groupCount; ++i) {
            Progress(showProgress, list.layerCount + i, total);
            if (!WriteLayerGroup(target, *list.groups[i], places)) return false;
        }
        Progress(showProgress, total, total);
        return WriteU32(target, list.modelUnit) && WriteU32(target, list.geometryPrecision);
    });
}

bool ReadLayerList(SceneReader& reader, uint8_t version, LayerList& list, bool showProgress) {
    if (!ReadLayers(reader, list, showProgress)) return false;
    if (version >= ListWithGroupsVersion && !ReadGroups(reader, list)) return false;
    if (version < ListWithUnitVersion) return true;
    return ReadU32(reader, list.modelUnit) && ReadU32(reader, list.geometryPrecision);
}
