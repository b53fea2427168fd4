// Geometry coding of the scene file: a layer's vertices as raw floats or
// quantised inside their box, its edges and triangles as bit streams that
// follow shared vertices (strips) and repeat colours.
//
// The encoders read the records they are given and change nothing; the
// decoders take exactly the bytes stored and fill records the caller owns,
// failing (false) on an index at or above vertexCount or a stream that ends
// before its count of records.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh_records.h"

// Bits per quantised coordinate that can be coded; 32 stores raw floats.
constexpr uint32_t RawPrecision = 32;
bool IsQuantisedPrecision(uint32_t precision);  // 1 to 31 when writing

// The box (xmin, xmax, ymin, ymax, zmin, zmax) of the captured positions,
// hidden vertices included, vertices marked out of bounds (z = FLT_MAX)
// left out; empty (FLT_MAX, -FLT_MAX) when no vertex counts.
void QuantisationBox(const MeshVertex* vertices, uint32_t vertexCount, float box[6]);

// p bits per coordinate, x, y, z of each vertex in turn, relative to box:
// (vertexCount x p x 3) / 8 + 1 bytes. Coordinates outside the box (the
// vertices marked out of bounds) are held to its faces.
std::vector<uint8_t> EncodeVertices(const MeshVertex* vertices, uint32_t vertexCount, uint32_t p, const float box[6]);
// Sets the captured and the current position of each vertex (the other
// fields are left as they are); p from 1 to 32.
bool DecodeVertices(const uint8_t* data, uint32_t size, uint32_t p, const float box[6], MeshVertex* vertices,
                    uint32_t vertexCount);
// Bytes that hold vertexCount vertices of p bits per coordinate.
uint64_t QuantisedBytes(uint32_t vertexCount, uint32_t p);

// Full precision: the three captured coordinates of each vertex, 12 bytes.
std::vector<uint8_t> EncodeRawVertices(const MeshVertex* vertices, uint32_t vertexCount);
bool DecodeRawVertices(const uint8_t* data, uint32_t size, MeshVertex* vertices, uint32_t vertexCount);

// Edge stream. Every index must lie below vertexCount. The decoder turns
// each edge so that vertexA is not above vertexB and sets the other fields
// to 0. The edge and triangle encoders answer an empty stream when memory
// for it cannot be had; a stream of one record or more is never empty.
std::vector<uint8_t> EncodeEdges(const MeshEdge* edges, uint32_t edgeCount, uint32_t vertexCount);
bool DecodeEdges(const uint8_t* data, uint32_t size, MeshEdge* edges, uint32_t edgeCount, uint32_t vertexCount);

// Triangle stream. Every slot's vertex index must lie below vertexCount;
// slots are compared as stored, and only their index bits are coded. The
// decoded triangles come in the order written, each turned so that it
// starts where its strip entered it, and their other fields are 0.
std::vector<uint8_t> EncodeTriangles(const MeshTriangle* triangles, uint32_t triangleCount, uint32_t vertexCount);
bool DecodeTriangles(const uint8_t* data, uint32_t size, MeshTriangle* triangles, uint32_t triangleCount,
                     uint32_t vertexCount);

// The most records a stream of size bytes can hold: after the first, an
// edge takes at least 2 bits and a triangle at least 3.
uint64_t MaxEdgesInStream(uint32_t size);
uint64_t MaxTrianglesInStream(uint32_t size);
