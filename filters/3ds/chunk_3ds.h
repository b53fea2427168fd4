// Chunk3ds: one chunk of a 3DS file as read, with its sub-chunks and the
// values of its payload that the scene conversion uses. Payload values the
// conversion does not use are read past and not kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The chunk ids the filter knows.
enum ChunkId3ds : uint16_t {
    ChunkColourF = 0x0010,
    ChunkColour24 = 0x0011,
    ChunkLinColour24 = 0x0012,
    ChunkLinColourF = 0x0013,
    ChunkIntPercentage = 0x0030,
    ChunkFloatPercentage = 0x0031,
    ChunkSolidBackground = 0x1200,
    ChunkAmbientLight = 0x2100,
    ChunkMeshData = 0x3D3D,
    ChunkNamedObject = 0x4000,
    ChunkTriangleObject = 0x4100,
    ChunkPointArray = 0x4110,
    ChunkFaceArray = 0x4120,
    ChunkMaterialGroup = 0x4130,
    ChunkMeshMatrix = 0x4160,
    ChunkDirectLight = 0x4600,
    ChunkSpotlight = 0x4610,
    ChunkCamera = 0x4700,
    ChunkCameraRanges = 0x4720,
    ChunkMain = 0x4D4D,
    ChunkMaterialName = 0xA000,
    ChunkMaterialAmbient = 0xA010,
    ChunkMaterialDiffuse = 0xA020,
    ChunkMaterialTransparency = 0xA050,
    ChunkMaterialEntry = 0xAFFF,
};

struct Chunk3ds {
    uint16_t id = 0;
    uint32_t start = 0;   // offset of the id in the file
    uint32_t length = 0;  // the whole chunk, head included
    std::vector<Chunk3ds> children;

    // Payload values, by kind: a name (named object, material name, the
    // material group's name); a colour 0x00BBGGRR; a percentage; the point
    // of a light; spotlight target; camera position, target, bank, lens;
    // camera ranges.
    std::string name;
    uint32_t colour = 0;
    double value = 0;
    float point[3] = {};
    float target[3] = {};
    float bank = 0, lens = 0;
    float nearRange = 0, farRange = 0;
    // Point array: x, y, z per point; face array: a, b, c, flags per face;
    // material group: face indices.
    std::vector<float> points;
    std::vector<uint16_t> faces;
    std::vector<uint16_t> faceIndices;

    // The first sub-chunk with the id, or null.
    const Chunk3ds* Find(uint16_t childId) const {
        for (const Chunk3ds& c : children)
            if (c.id == childId) return &c;
        return nullptr;
    }
};
