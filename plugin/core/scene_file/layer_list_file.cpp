// The layer list in the scene file: the layer-list chunk.
#include <cstring>
#include <memory>

#include "plugin/core/layer.h"
#include "plugin/core/layer_group.h"
#include "plugin/core/layer_list.h"
#include "plugin/core/progress_bar.h"
#include "plugin/core/scene_fields.h"
#include "plugin/core/scene_file_chunks.h"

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

bool ReadLayers(SceneReader& reader, LayerList& list, bool showProgress) {
    uint32_t count;
    if (!ReadCount(reader, count, ChunkHeadSize)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        Progress(showProgress, i, count);
        ChunkHead head;
        if (!ReadChunkHead(reader, head)) return false;
        if (!IsLayerTag(head.tag)) return reader.Fail();
        const uint8_t version = ChunkVersionOf(head.tag);
        Layer* layer = AddLayerFor(list, version);
        if (!layer->Read(reader, version)) return false;
        if (!layer->primitivesOnly && !layer->instance) layer->primitivesLayer = PrimitivesLayerOf(list, *layer);
        layer->hasGeometry = 1;
    }
    Progress(showProgress, 1, 1);
    return true;
}

bool ReadGroups(SceneReader& reader, LayerList& list) {
    uint32_t count;
    // A group takes at least its two chunk heads and five words.
    if (!ReadCount(reader, count, 2 * ChunkHeadSize + 20)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        ChunkHead head;  // neither tag nor length is checked: the fields are
        if (!ReadChunkHead(reader, head)) return false;
        auto group = std::make_unique<LayerGroup>(list.groupCount, nullptr);
        if (!group->Read(reader, list)) return false;
        list.AddGroup(group.release());
    }
    return true;
}

}  // namespace

bool LayerList::Write(SceneTarget& target, bool showProgress) const {
    const int64_t total = int64_t(layerCount) + groupCount;
    return WriteChunk(target, ChunkTag(LayerListChunk, LayerListVersion), [&] {
        if (!WriteU32(target, uint32_t(layerCount))) return false;
        for (int i = 0; i < layerCount; ++i) {
            Progress(showProgress, i, total);
            if (!layers[i]->Write(target, geometryPrecision)) return false;
        }
        if (!WriteU32(target, uint32_t(groupCount))) return false;
        for (int i = 0; i < groupCount; ++i) {
            Progress(showProgress, layerCount + i, total);
            if (!groups[i]->Write(target, *this)) return false;
        }
        Progress(showProgress, total, total);
        return WriteU32(target, modelUnit) && WriteU32(target, geometryPrecision);
    });
}

bool LayerList::Read(SceneReader& reader, uint8_t version, bool showProgress) {
    if (!ReadLayers(reader, *this, showProgress)) return false;
    if (version >= ListWithGroupsVersion && !ReadGroups(reader, *this)) return false;
    if (version < ListWithUnitVersion) return true;
    return ReadU32(reader, modelUnit) && ReadU32(reader, geometryPrecision);
}
