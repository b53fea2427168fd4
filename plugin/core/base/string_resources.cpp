/*
 * Hands out string table texts from a ring of static buffers, so that a caller can use several at
 * once and frees none.
 */
#include "string_resources.h"

namespace {

constexpr int TextRingSize = 10;
constexpr int TextBufferSize = 256;
constexpr int LoadSize = 255;

StringTableLoader stringTableLoader = nullptr;
char textRing[TextRingSize][TextBufferSize];
int textRingIndex = 0;  // buffer used last

}  // namespace

void SetStringTableLoader(StringTableLoader loader) { stringTableLoader = loader; }

const char* LoadResString(uint32_t id) {
    textRingIndex = (textRingIndex + 1) % TextRingSize;
    char* text = textRing[textRingIndex];
    text[0] = '\0';
    // Cleared again, since a loader that reports failure may have written to the buffer.
    if (stringTableLoader != nullptr && stringTableLoader(id, text, LoadSize) <= 0) text[0] = '\0';
    return text;
}
