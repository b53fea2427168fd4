// Builds 3DS chunks in memory for the tests and the fuzz seeds: a chunk is
// its id, its length (the head included, or a length given on purpose) and
// its payload followed by its sub-chunks.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

inline void PutU32(Bytes& b, uint32_t v) {
    PutU16(b, v & 0xFFFF);
    PutU16(b, v >> 16);
}

inline void PutFloat(Bytes& b, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(b, v);
}

inline void PutFloats(Bytes& b, std::initializer_list<float> values) {
    for (float f : values) PutFloat(b, f);
}

inline void PutName(Bytes& b, const std::string& name) {
    b.insert(b.end(), name.begin(), name.end());
    b.push_back(0);
}

// A chunk with its true length, or lengthOverride when it is not 0.
inline Bytes Chunk(uint16_t id, const Bytes& payload, std::initializer_list<Bytes> children = {},
                   uint32_t lengthOverride = 0) {
    Bytes body = payload;
    for (const Bytes& c : children) body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    PutU16(b, id);
    PutU32(b, lengthOverride ? lengthOverride : uint32_t(body.size() + 6));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

inline Bytes NameBytes(const std::string& name) {
    Bytes b;
    PutName(b, name);
    return b;
}

inline Bytes Points(std::initializer_list<float> xyz) {
    Bytes b;
    PutU16(b, uint32_t(xyz.size() / 3));
    PutFloats(b, xyz);
    return b;
}

// Faces of (a, b, c, flags).
inline Bytes Faces(std::initializer_list<uint16_t> abcf) {
    Bytes b;
    PutU16(b, uint32_t(abcf.size() / 4));
    for (uint16_t v : abcf) PutU16(b, v);
    return b;
}

inline Bytes Group(const std::string& material, std::initializer_list<uint16_t> faces) {
    Bytes b;
    PutName(b, material);
    PutU16(b, uint32_t(faces.size()));
    for (uint16_t f : faces) PutU16(b, f);
    return b;
}

inline Bytes Rgb(uint8_t r, uint8_t g, uint8_t bl) { return Bytes{r, g, bl}; }

inline Bytes U16Bytes(uint32_t v) {
    Bytes b;
    PutU16(b, v);
    return b;
}

inline Bytes FloatBytes(std::initializer_list<float> values) {
    Bytes b;
    PutFloats(b, values);
    return b;
}

// A whole file: the main chunk around the mesh data chunk around children.
inline Bytes File3ds(std::initializer_list<Bytes> meshData) {
    Bytes version;
    PutU32(version, 3);
    Bytes mdata;
    for (const Bytes& c : meshData) mdata.insert(mdata.end(), c.begin(), c.end());
    return Chunk(0x4D4D, {}, {Chunk(0x0002, version), Chunk(0x3D3D, mdata)});
}

// A named object with a mesh of the given point and face arrays.
inline Bytes MeshObject(const std::string& name, const Bytes& points, const Bytes& faces,
                        std::initializer_list<Bytes> faceChildren = {}) {
    return Chunk(0x4000, NameBytes(name),
                 {Chunk(0x4100, {}, {Chunk(0x4110, points), Chunk(0x4120, faces, faceChildren)})});
}

inline Bytes Material(const std::string& name, std::initializer_list<Bytes> children) {
    Bytes body = Chunk(0xA000, NameBytes(name));
    for (const Bytes& c : children) body.insert(body.end(), c.begin(), c.end());
    return Chunk(0xAFFF, body);
}

// Meshes whose chunks claim more than their named objects hold: "a" reads
// whole up to its object's end; the faces of "c" do not fit there and are
// left out, so "c" makes no layer; "b" and "d" after them read as they
// are.
inline Bytes OverrunningMeshes() {
    const Bytes points = Points({0, 0, 0, 1, 0, 0, 0, 1, 0});
    const Bytes face = Faces({0, 1, 2, 7});
    return File3ds({
        Chunk(0x4000, NameBytes("a"), {Chunk(0x4100, {}, {Chunk(0x4110, points), Chunk(0x4120, face)}, 500)}),
        MeshObject("b", points, face),
        Chunk(0x4000, NameBytes("c"),
              {Chunk(0x4100, {}, {Chunk(0x4110, points), Chunk(0x4120, U16Bytes(40), {}, 300)})}),
        MeshObject("d", points, face),
    });
}

// A file cut short inside its key-frame data, after a whole mesh: the
// main chunk claims 30 bytes more than the file holds.
inline Bytes CutInKeyframes() {
    Bytes b = Chunk(0x4D4D, {},
                    {Chunk(0x3D3D, {}, {MeshObject("m", Points({0, 0, 0, 1, 0, 0, 0, 1, 0}), Faces({0, 1, 2, 7}))}),
                     Chunk(0xB000, Bytes(40))});
    b.erase(b.end() - 30, b.end());
    return b;
}

// A mesh whose point array claims 100,000 bytes more than it holds: the
// face array after it lies within what it claims.
inline Bytes PointsTakingFaces() {
    return File3ds({Chunk(0x4000, NameBytes("m"),
                          {Chunk(0x4100, {},
                                 {Chunk(0x4110, Points({0, 0, 0, 1, 0, 0, 0, 1, 0}), {}, 44 + 100000),
                                  Chunk(0x4120, Faces({0, 1, 2, 7}))})})});
}

// A main chunk around a mesh data chunk of count 6-byte chunks, each of
// one of the ids in turn.
inline Bytes EmptyChunks(size_t count, std::initializer_list<uint16_t> ids) {
    Bytes mdata;
    mdata.reserve(count * 6);
    for (size_t i = 0; i < count; ++i) {
        PutU16(mdata, ids.begin()[i % ids.size()]);
        PutU32(mdata, 6);
    }
    return Chunk(0x4D4D, {}, {Chunk(0x3D3D, mdata)});
}
