// Layer texts in the scene file: the text record and the text chunk.
#include <cstring>

#include "heap_text.h"
#include "layer.h"
#include "layer_text.h"
#include "load_budget.h"
#include "scene_fields.h"
#include "scene_file_blocks.h"
#include "scene_file_chunks.h"
#include "scene_record_chunks.h"
#include "scene_records.h"

namespace {

// The fields of TextFields add up to 103 bytes, and each of the two strings adds one terminator:
// 105. A field added there must be counted here too.
constexpr uint32_t FixedRecordLength = 105;  // every field but the characters of the two strings
constexpr uint8_t OldTextVersion = 0x01;     // records stored as they are

// Reader and writer both run through this one list, so its order is the stored layout and the two
// directions cannot drift apart.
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

// A null text counts as empty, and the face name is measured within its array even if
// unterminated. With text "AB" and face "Arial" the result is 2 + 5 + 105 = 112; a length beyond
// 32 bits gives 0.
uint32_t LayerTextRecordLength(const LayerText& t) {
    size_t length =
        (t.text ? std::strlen(t.text) : 0) + strnlen(t.faceName, sizeof(t.faceName) - 1) + FixedRecordLength;
    return length <= UINT32_MAX ? uint32_t(length) : 0;
}

bool WriteLayerText(SceneTarget& target, const LayerText& text) {
    FieldWriter io{target};
    return TextFields(io, text);
}

bool ReadLayerText(SceneReader& reader, LayerText& text) {
    text.FreeText();
    FieldReader io{reader};
    if (!TextFields(io, text)) return false;
    // A successful read leaves a non-null text, which ReadLayerTexts relies on when it calls
    // strlen.
    if (!text.text) text.text = HeapCopy("");
    return text.text != nullptr || reader.Fail();
}

bool SerialiseLayerTexts(const Layer& layer, std::vector<uint8_t>& block) {
    uint64_t length = 0;
    for (int i = 0; i < layer.textCount; ++i) length += LayerTextRecordLength(*layer.texts[i]);
    return SerialiseBlock(
        length,
        [&layer](SceneTarget& target) {
            for (int i = 0; i < layer.textCount; ++i) {
                if (!WriteLayerText(target, *layer.texts[i])) return false;
            }
            return true;
        },
        block);
}

bool ReadLayerTexts(SceneReader& reader, Layer& layer, uint32_t n) {
    // Every record takes at least its fixed fields.
    if (!reader.Has(uint64_t(n) * FixedRecordLength)) return false;
    // Charged before the first record is made, once the check above has bounded n by the data
    // present. The characters are charged one record at a time below, as their length is known
    // only after reading.
    if (!ChargeLoad(uint64_t(n) * (sizeof(LayerText*) + HeapBlockBytes(sizeof(LayerText))))) return reader.Fail();
    for (uint32_t i = 0; i < n; ++i) {
        LayerText& text = *layer.AddText(nullptr);
        if (!ReadLayerText(reader, text)) return false;
        if (!ChargeLoad(HeapBlockBytes(std::strlen(text.text) + 1))) return reader.Fail();
    }
    return true;
}

bool WriteLayerTextChunk(SceneTarget& target, const Layer& layer) {
    const uint32_t count = uint32_t(layer.textCount > 0 ? layer.textCount : 0);
    std::vector<uint8_t> payload;
    int64_t position;
    // The steps short-circuit in file order: CloseChunk needs the position OpenChunk set. An empty
    // layer stores just a zero count with no block, which the reader expects.
    return OpenChunk(target, ChunkTag(TextChunk, TextVersion), position) && WriteU32(target, count) &&
           (count == 0 || (SerialiseLayerTexts(layer, payload) && WritePackedBlock(target, payload))) &&
           CloseChunk(target, position);
}

bool ReadLayerTextChunk(SceneReader& reader, Layer& layer) {
    uint8_t version;
    uint32_t count;
    if (!ReadChunkOf(reader, TextChunk, 1, TextVersion, version) || !ReadU32(reader, count)) return false;
    if (count == 0) return true;
    if (version == OldTextVersion) return ReadLayerTexts(reader, layer, count);
    std::vector<uint8_t> payload;
    if (!ReadPackedBlock(reader, payload)) return false;
    // The records reader works on this cursor and the payload, so both must outlive it.
    const uint8_t* cursor = payload.data();
    SceneReader records = SceneReader::OnMemory(&cursor, payload.data() + payload.size());
    // The records are read through a separate reader, so a failure there is passed on to the outer
    // one.
    return ReadLayerTexts(records, layer, count) || reader.Fail();
}
