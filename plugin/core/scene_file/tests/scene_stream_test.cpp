// The scene file's byte streams: field writers into files and memory
// blocks, chunk framing, and the checked reader over both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "scene_file_chunks.h"
#include "scene_file_fixture.h"
#include "scene_file_stream.h"
#include "scene_reader.h"

namespace {

// Writes with `write` into a scratch file and gives back its bytes.
template <typename Write>
std::vector<uint8_t> WrittenFile(Write write) {
    ScratchPath scratch("stream.bin");
    FILE* file = std::fopen(scratch.path.c_str(), "w+b");
    EXPECT_NE(file, nullptr);
    if (!file) return {};
    SceneTarget target = SceneTarget::OnFile(file);
    EXPECT_TRUE(write(target));
    std::fclose(file);
    return ReadWholeFile(scratch.path);
}

TEST(SceneStream, StringsInBothModes) {
    std::vector<uint8_t> block(200);
    SceneTarget target = SceneTarget::OnMemory(block.data(), uint32_t(block.size()));
    std::string sixty(60, 'x');
    sixty[38] = 'L';
    ASSERT_TRUE(WriteString(target, nullptr));
    ASSERT_TRUE(WriteString(target, "abc"));
    ASSERT_TRUE(WriteString(target, sixty.c_str()));
    ASSERT_TRUE(WriteU32(target, 0xCAFE));
    EXPECT_EQ(target.cursor - block.data(), 1 + 4 + 61 + 4);

    const uint8_t* cursor = block.data();
    SceneReader reader = SceneReader::OnMemory(&cursor, target.cursor);
    char* text = nullptr;
    char field[40];
    ASSERT_TRUE(ReadString(reader, &text));
    EXPECT_EQ(text, nullptr);  // an empty string allocates nothing
    ASSERT_TRUE(ReadString(reader, &text));
    EXPECT_STREQ(text, "abc");
    std::free(text);
    ASSERT_TRUE(ReadString(reader, field, sizeof(field)));
    EXPECT_EQ(std::string(field), sixty.substr(0, 39));  // the rest read and dropped
    uint32_t after = 0;
    ASSERT_TRUE(ReadU32(reader, after));
    EXPECT_EQ(after, 0xCAFEu);
    EXPECT_EQ(cursor, target.cursor);

    // An absent string in fixed-buffer mode reads as empty.
    const uint8_t zero = 0;
    const uint8_t* at = &zero;
    SceneReader one = SceneReader::OnMemory(&at, &zero + 1);
    std::strcpy(field, "old");
    ASSERT_TRUE(ReadString(one, field, sizeof(field)));
    EXPECT_STREQ(field, "");
}

TEST(SceneStream, MemoryReadsAdvanceExactlyAndFailStickily) {
    const uint8_t bytes[10] = {1, 0, 0, 0, 2, 0, 0, 0, 'a', 'b'};
    const uint8_t* cursor = bytes;
    SceneReader reader = SceneReader::OnMemory(&cursor, bytes + sizeof(bytes));
    uint32_t value;
    ASSERT_TRUE(ReadU32(reader, value));
    EXPECT_EQ(cursor, bytes + 4);
    EXPECT_EQ(reader.Remaining(), 6u);
    // A count of records larger than what remains is refused before use.
    uint32_t count;
    EXPECT_FALSE(ReadCount(reader, count, 4));
    EXPECT_TRUE(reader.failed);
    EXPECT_FALSE(ReadBytes(reader, &value, 1));  // every later read fails

    cursor = bytes + 8;
    SceneReader tail = SceneReader::OnMemory(&cursor, bytes + sizeof(bytes));
    char* text = nullptr;
    EXPECT_FALSE(ReadString(tail, &text));  // no NUL before the end
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(cursor, bytes + sizeof(bytes));

    uint8_t small[6];
    SceneTarget target = SceneTarget::OnMemory(small, sizeof(small));
    EXPECT_TRUE(WriteU32(target, 7));
    EXPECT_FALSE(WriteU32(target, 8));  // no room: refused, nothing written past the block
    EXPECT_EQ(target.cursor, small + 4);
}

TEST(SceneStream, FileReaderChecksWhatRemains) {
    ScratchPath scratch("read.bin");
    WriteWholeFile(scratch.path, {3, 0, 0, 0, 9, 9, 9, 9, 'h', 'i', 0});
    FILE* file = std::fopen(scratch.path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    SceneReader reader = SceneReader::OnFile(file);
    uint32_t count;
    ASSERT_TRUE(ReadCount(reader, count, 2));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(reader.Remaining(), 7u);
    ASSERT_TRUE(SkipBytes(reader, 4));
    char text[8];
    ASSERT_TRUE(ReadString(reader, text, sizeof(text)));
    EXPECT_STREQ(text, "hi");
    uint8_t extra;
    EXPECT_FALSE(ReadU8(reader, extra));
    EXPECT_TRUE(reader.failed);
    std::fclose(file);
}

TEST(SceneStream, ChunksPatchTheirLengths) {
    std::vector<uint8_t> bytes = WrittenFile([](SceneTarget& target) {
        int64_t outer, inner, empty;
        return OpenChunk(target, ChunkTag(LayerChunk, LayerVersion), outer) &&
               OpenChunk(target, ChunkTag(MatrixChunk, MatrixVersion), inner) && CloseChunk(target, inner) &&
               CloseChunk(target, outer) && OpenChunk(target, ChunkTag(LightChunk, LightVersion), empty) &&
               CloseChunk(target, empty);
    });
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(U32At(bytes, 0), 0xFFFF0303u);
    EXPECT_EQ(U32At(bytes, 4), 8u);  // one nested empty chunk
    EXPECT_EQ(U32At(bytes, 8), 0xFFFF0F01u);
    EXPECT_EQ(U32At(bytes, 12), 0u);  // no body
    EXPECT_EQ(U32At(bytes, 20), 0u);

    SceneTarget memory = SceneTarget::OnMemory(bytes.data(), 8);
    int64_t position;
    EXPECT_FALSE(OpenChunk(memory, EndChunkTag, position));  // chunks go to files only
}

TEST(SceneStream, SceneEndCountsTheSceneBytes) {
    std::vector<uint8_t> bytes =
        WrittenFile([](SceneTarget& target) { return WriteU32(target, 0xAAAAAAAA) && WriteMinimalScene(target.file); });
    // 4 bytes before the scene; the scene is a 24-byte header chunk and
    // the 8-byte end chunk, then the size word.
    ASSERT_EQ(bytes.size(), 4u + 24 + 8 + 4);
    EXPECT_EQ(U32At(bytes, 4), ChunkTag(FileVersionTag, FileVersion));
    EXPECT_EQ(U32At(bytes, 8), 16u);
    EXPECT_EQ(U32At(bytes, bytes.size() - 12), 0xFFFFFF01u);
    EXPECT_EQ(U32At(bytes, bytes.size() - 8), 0u);
    EXPECT_EQ(U32At(bytes, bytes.size() - 4), 32u);
}

}  // namespace
