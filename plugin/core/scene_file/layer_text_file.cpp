// Layer texts in the scene file: the text record and the text chunk.
#include <cstring>

#include "plugin/core/heap_text.h"
#include "plugin/core/layer.h"
#include "plugin/core/layer_text.h"
#include "plugin/core/scene_fields.h"
#include "plugin/core/scene_file_blocks.h"
#include "plugin/core/scene_file_chunks.h"
#include "plugin/core/scene_record_chunks.h"

namespace {

constexpr uint32_t FixedRecordLength = 105;  // every field but the characters of the two strings
constexpr uint8_t OldTextVersion = 0x01;     // records stored as they are

template <typename Io, typename Text>
bool TextFields(Io& io, Text& t) {
    return io.Float(t.x) && io.Float(t.y) && io.Float(t.z) && io.Float(t.height) && io.Float(t.widthFactor) &&
           io.Float(t.rotation) && io.Float(t.oblique) && io.Float(t.scale) && io.HeapText(t.text) &&
           io.U8(t.horizontalJustify) && io.U8(t.verticalJustify) && io.U8(t.justifyFlag) && io.Float(t.alignX) &&
           io.Float(t.alignY) && io.Float(t.alignZ) && io.Text(t.faceName, sizeof(t.faceName)) && io.U32(t.colour) &&
           io.U8(t.strikeOut) && io.U8(t.underline) && io.U8(t.italic) && io.U32(t.weight) &&
           io.Floats(t.insertionScreen, 5) && io.Float(t.screenHeight) && io.Floats(t.alignScreen, 5) &&
           io.U8(t.textFlag);
}

}  // namespace

uint32_t LayerText::RecordLength() const {
    size_t length = (text ? std::strlen(text) : 0) + strnlen(faceName, sizeof(faceName) - 1) + FixedRecordLength;
    return length <= UINT32_MAX ? uint32_t(length) : 0;
}

bool LayerText::Write(SceneTarget& target) const {
    FieldWriter io{target};
    return TextFields(io, *this);
}

bool LayerText::Read(SceneReader& reader) {
    FreeText();
    FieldReader io{reader};
    if (!TextFields(io, *this)) return false;
    if (!text) text = HeapCopy("");
    return text != nullptr || reader.Fail();
}

bool Layer::SerialiseTexts(std::vector<uint8_t>& block) const {
    uint64_t length = 0;
    for (int i = 0; i < textCount; ++i) length += texts[i]->RecordLength();
    return SerialiseBlock(length, [this](SceneTarget& target) {
        for (int i = 0; i < textCount; ++i) {
            if (!texts[i]->Write(target)) return false;
        }
        return true;
    }, block);
}

bool Layer::ReadTexts(SceneReader& reader, uint32_t n) {
    // Every record takes at least its fixed fields.
    if (!reader.Has(uint64_t(n) * FixedRecordLength)) return false;
    for (uint32_t i = 0; i < n; ++i) {
        if (!AddText(nullptr)->Read(reader)) return false;
    }
    return true;
}

bool Layer::WriteTextChunk(SceneTarget& target) const {
    const uint32_t count = uint32_t(textCount > 0 ? textCount : 0);
    std::vector<uint8_t> payload;
    int64_t position;
    return OpenChunk(target, ChunkTag(TextChunk, TextVersion), position) && WriteU32(target, count) &&
           (count == 0 || (SerialiseTexts(payload) && WritePackedBlock(target, payload))) &&
           CloseChunk(target, position);
}

bool Layer::ReadTextChunk(SceneReader& reader) {
    uint8_t version;
    uint32_t count;
    if (!ReadChunkOf(reader, TextChunk, 1, TextVersion, version) || !ReadU32(reader, count)) return false;
    if (count == 0) return true;
    if (version == OldTextVersion) return ReadTexts(reader, count);
    std::vector<uint8_t> payload;
    if (!ReadPackedBlock(reader, payload)) return false;
    const uint8_t* cursor = payload.data();
    SceneReader records = SceneReader::OnMemory(&cursor, payload.data() + payload.size());
    return ReadTexts(records, count) || reader.Fail();
}
