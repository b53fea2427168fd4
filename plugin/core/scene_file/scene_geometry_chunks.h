// The geometry chunks nested in an ordinary layer chunk of the scene file:
// vertices, edges and triangles, in the forms written and the older forms
// still read.
//
// Vertex chunk 0401 (raw floats) or 0402 (quantised): the vertex count;
// when above 0 the compressed length and the zlib block, and for 0402 then
// the block's expanded length, the box (6 floats) and the bits per
// coordinate. Edge chunk 0503 and triangle chunk 0602: the count; when
// above 0 the stream length and the stream, not compressed. The older edge
// chunks 0501 and 0502 and triangle chunk 0601 hold zlib blocks of plain
// records.
//
// Readers read the chunk's tag and length themselves and fail on a tag of
// another kind or version. They decode into new arrays and hand them to the
// layer only when the whole chunk decoded, the arrays exactly as long as
// the stored count; a chunk that fails leaves the layer as it was.
#pragma once

#include <cstdint>

class Layer;
struct SceneReader;
struct SceneTarget;

// precision 32 (or one the coding cannot quantise to) stores raw floats.
bool WriteVertexChunk(SceneTarget& target, const Layer& layer, uint32_t precision);
bool WriteEdgeChunk(SceneTarget& target, const Layer& layer);
bool WriteTriangleChunk(SceneTarget& target, const Layer& layer);

// Edges and triangles refer to the vertices read before them.
bool ReadVertexChunk(SceneReader& reader, Layer& layer);
// oldColour is the colour of every edge of a chunk 0501 (the layer colour
// that layer chunks 0301 carry).
bool ReadEdgeChunk(SceneReader& reader, Layer& layer, uint32_t oldColour);
bool ReadTriangleChunk(SceneReader& reader, Layer& layer);
