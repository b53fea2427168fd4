// The chunk kinds of the scene file (".jov") and their tags.
//
// Every chunk starts with a tag, 0xFFFF0000 + (kind << 8) + version, and a
// u32 length of what follows up to the chunk's end, nested chunks included.
// Writers write the highest version below; readers accept every version
// from 1 (0 for groups and attributes) up to it, and a layer chunk also
// accepts its instance and primitives forms.
#pragma once

#include <cstdint>

enum SceneChunkKind : uint8_t {
    FileVersionTag = 0x00,
    DocumentChunk = 0x01,
    LayerListChunk = 0x02,
    LayerChunk = 0x03,
    VertexChunk = 0x04,
    EdgeChunk = 0x05,
    TriangleChunk = 0x06,
    LightChunk = 0x07,
    CameraChunk = 0x08,
    SlideChunk = 0x09,
    OptionsChunk = 0x0A,
    TextChunk = 0x0B,
    PageSetupChunk = 0x0C,
    AnimationChunk = 0x0D,
    AnnotationChunk = 0x0E,
    MatrixChunk = 0x0F,
    GroupChunk = 0x10,
    AttributeChunk = 0x11,
    EndChunk = 0xFF,
};

constexpr uint32_t ChunkTag(uint8_t kind, uint8_t version) { return 0xFFFF0000u + (uint32_t(kind) << 8) + version; }

constexpr uint8_t ChunkKindOf(uint32_t tag) { return uint8_t(tag >> 8); }
constexpr uint8_t ChunkVersionOf(uint32_t tag) { return uint8_t(tag); }

// True when tag is a chunk of the kind with a version from first to last.
constexpr bool IsChunkTag(uint32_t tag, uint8_t kind, uint8_t first, uint8_t last) {
    return (tag & 0xFFFF0000u) == 0xFFFF0000u && ChunkKindOf(tag) == kind && ChunkVersionOf(tag) >= first &&
           ChunkVersionOf(tag) <= last;
}

// The versions written.
constexpr uint8_t FileVersion = 0x09;
constexpr uint8_t DocumentVersion = 0x0A;
constexpr uint8_t LayerListVersion = 0x03;
constexpr uint8_t LayerVersion = 0x03;
constexpr uint8_t LayerInstanceVersion = 0xA1;
constexpr uint8_t LayerPrimitivesOldVersion = 0xA2;  // read only: entities not compressed
constexpr uint8_t LayerPrimitivesVersion = 0xA3;
constexpr uint8_t VertexRawVersion = 0x01;  // precision 32: three floats per vertex
constexpr uint8_t VertexQuantisedVersion = 0x02;
constexpr uint8_t EdgeVersion = 0x03;
constexpr uint8_t TriangleVersion = 0x02;
constexpr uint8_t LightVersion = 0x01;
constexpr uint8_t CameraVersion = 0x02;
constexpr uint8_t SlideVersion = 0x02;
constexpr uint8_t OptionsVersion = 0x06;
constexpr uint8_t TextVersion = 0x02;
constexpr uint8_t PageSetupVersion = 0x01;
constexpr uint8_t AnimationVersion = 0x02;
constexpr uint8_t AnnotationVersion = 0x01;
constexpr uint8_t MatrixVersion = 0x01;
constexpr uint8_t GroupVersion = 0x00;
constexpr uint8_t AttributeVersion = 0x00;

constexpr uint32_t EndChunkTag = ChunkTag(EndChunk, 0x01);  // 0xFFFFFF01

// A chunk's tag and length as read.
struct ChunkHead {
    uint32_t tag;
    uint32_t length;
};

// Size of a chunk's tag and length fields.
constexpr uint32_t ChunkHeadSize = 8;
