// Layer groups in the scene file: the group chunk and its attribute chunk.
//
// The attribute chunk holds, when the group has attributes, the pairs in
// list order (newest first) as name, NUL, value, NUL, one more zero byte
// after the last, compressed: the block's length, the compressed length,
// the pair count and the compressed bytes. Reading adds each pair at the
// head of the list, so a load reverses the order and the next save writes
// the pairs back in the order they had in the file.
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "layer_group.h"
#include "layer_list.h"
#include "load_budget.h"
#include "resize_or_fail.h"
#include "scene_fields.h"
#include "scene_file_blocks.h"
#include "scene_file_chunks.h"
#include "scene_file_zlib.h"
#include "scene_records.h"

namespace {

// The count of the items the list holds, then their places.
template <typename T>
bool WriteIndices(SceneTarget& target, T* const* items, int32_t count,
                  const std::unordered_map<const T*, uint32_t>& places) {
    std::vector<uint32_t> indices;
    for (int32_t i = 0; i < count; ++i) {
        auto found = places.find(items[i]);
        if (found != places.end()) indices.push_back(found->second);
    }
    return WriteU32(target, uint32_t(indices.size())) &&
           (indices.empty() || WriteBytes(target, indices.data(), 4 * uint32_t(indices.size())));
}

bool WriteAttributes(SceneTarget& target, const GroupAttribute* attributes) {
    if (!attributes) return true;
    std::vector<uint8_t> pairs;
    uint32_t count = 0;
    for (const GroupAttribute* a = attributes; a; a = a->next, ++count) {
        for (const char* text : {a->name, a->value}) {
            if (text) pairs.insert(pairs.end(), text, text + std::strlen(text));
            pairs.push_back(0);
        }
    }
    pairs.push_back(0);
    std::vector<uint8_t> block;
    return pairs.size() <= UINT32_MAX && CompressBlock(pairs.data(), uint32_t(pairs.size()), block) &&
           WriteU32(target, uint32_t(pairs.size())) && WriteU32(target, uint32_t(block.size())) &&
           WriteU32(target, count) && WriteBytes(target, block.data(), uint32_t(block.size()));
}

// The next NUL-terminated text of the block, or null when none is left.
const char* NextText(const std::vector<uint8_t>& block, size_t& at) {
    if (at >= block.size()) return nullptr;
    const void* nul = std::memchr(block.data() + at, 0, block.size() - at);
    if (!nul) return nullptr;
    const char* text = reinterpret_cast<const char*>(block.data() + at);
    at = size_t(static_cast<const uint8_t*>(nul) - block.data()) + 1;
    return text;
}

bool ReadAttributes(SceneReader& reader, LayerGroup& group) {
    ChunkHead head;
    if (!ReadChunkHead(reader, head)) return false;
    if (head.tag != ChunkTag(AttributeChunk, AttributeVersion)) return reader.Fail();
    if (head.length == 0) return true;
    uint32_t expanded, compressed, count;
    std::vector<uint8_t> pairs;
    if (!(ReadU32(reader, expanded) && ReadU32(reader, compressed) && ReadU32(reader, count) &&
          ReadCompressed(reader, expanded, compressed, pairs))) {
        return false;
    }
    // The list holds the newest attribute first and is written from its
    // head: the pairs are added last to first, so that the list reads back
    // in the order it was written and a scene saved again stores them in
    // the same order. Every pair takes at least its two terminators.
    if (count > pairs.size() / 2) return reader.Fail();
    // Each pair becomes a list node and two heap texts, charged to the load
    // budget before any is made: first as if every text were empty, then
    // what longer texts take beyond that.
    std::vector<std::pair<const char*, const char*>> read;
    const uint64_t least = HeapBlockBytes(1);
    const uint64_t each = sizeof(read[0]) + HeapBlockBytes(sizeof(GroupAttribute)) + 2 * least;
    if (!ChargeLoad(uint64_t(count) * each) || !ReserveOrFail(read, count)) return reader.Fail();
    uint64_t longer = 0;
    size_t at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const char* name = NextText(pairs, at);
        const char* value = name ? NextText(pairs, at) : nullptr;
        if (!value) return reader.Fail();
        read.emplace_back(name, value);
        longer += HeapBlockBytes(std::strlen(name) + 1) + HeapBlockBytes(std::strlen(value) + 1) - 2 * least;
    }
    if (!ChargeLoad(longer)) return reader.Fail();
    for (auto pair = read.rbegin(); pair != read.rend(); ++pair) group.AddAttribute(pair->first, pair->second);
    return true;
}

// count indices below limit, each handed to add.
template <typename Add>
bool ReadIndices(SceneReader& reader, int32_t limit, Add add) {
    uint32_t count;
    if (!ReadCount(reader, count, 4)) return false;
    // The pointer array grows by half: at most twice the pointers held.
    if (!ChargeLoad(2 * uint64_t(count) * sizeof(void*))) return reader.Fail();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index;
        if (!ReadU32(reader, index)) return false;
        if (index >= uint32_t(limit)) return reader.Fail();
        add(index);
    }
    return true;
}

}  // namespace

namespace {

// The places of the items of a pointer array.
template <typename T>
std::unordered_map<const T*, uint32_t> Places(T* const* items, int32_t count) {
    std::unordered_map<const T*, uint32_t> places;
    places.reserve(size_t(count > 0 ? count : 0));
    for (int32_t i = 0; i < count; ++i) places.emplace(items[i], uint32_t(i));
    return places;
}

}  // namespace

LayerListPlaces::LayerListPlaces(const LayerList& list)
    : layers(Places<Layer>(list.layers, list.layerCount)), groups(Places<LayerGroup>(list.groups, list.groupCount)) {}

bool WriteLayerGroup(SceneTarget& target, const LayerGroup& group, const LayerListPlaces& places) {
    const auto& layerPlaces = places.layers;
    const auto& groupPlaces = places.groups;
    FieldWriter io{target};
    return WriteChunk(target, ChunkTag(GroupChunk, GroupVersion),
                      [&] {
                          return WriteIndices(target, group.members, group.memberCount, layerPlaces) &&
                                 WriteIndices(target, group.subgroups, group.subgroupCount, groupPlaces) &&
                                 io.U32(group.groupValueA) && io.U32(group.groupValueB) &&
                                 io.U32(group.flags & GroupFlagBits) && io.Text(group.name, sizeof(group.name));
                      }) &&
           WriteChunk(target, ChunkTag(AttributeChunk, AttributeVersion),
                      [&] { return WriteAttributes(target, group.attributes); });
}

bool ReadLayerGroup(SceneReader& reader, LayerGroup& group, const LayerList& list) {
    uint32_t storedFlags;
    if (!(ReadIndices(reader, list.layerCount, [&](uint32_t i) { group.AddMember(list.layers[i]); }) &&
          ReadIndices(reader, list.groupCount, [&](uint32_t i) { group.AddSubgroup(list.groups[i]); }) &&
          ReadU32(reader, group.groupValueA) && ReadU32(reader, group.groupValueB) && ReadU32(reader, storedFlags) &&
          ReadString(reader, group.name, sizeof(group.name)))) {
        return false;
    }
    group.flags = (group.flags & ~GroupFlagBits) | (storedFlags & GroupFlagBits);
    return ReadAttributes(reader, group);
}
