// The set-up of a software solid frame: which layers it draws, and which of
// their triangles, with the screen box of each.
#pragma once

#include <cstdint>

class Layer;
class ViewDocument;
struct MeshTriangle;

// Scratch bits of MeshTriangle::flags during a solid frame.
constexpr uint8_t TriangleDrawn = 0x01;  // drawn in this frame
constexpr uint8_t TriangleCut = 0x02;    // crossed by the section plane: pixels tested
constexpr uint8_t TriangleNearCut = 0x04;  // crossed by the near plane: drawn in front of it only

// The layers of a solid frame: the base layer always, any other layer that
// is shown and not kept in wireframe; either only when it has triangles and
// lies near the buffer.
bool IsSolidLayer(const ViewDocument* document, int index);

// The triangle's screen box (xmin, xmax, ymin, ymax) from its corners'
// truncated screen positions, held within the 16-bit range of the field.
void ComputeScreenBox(const Layer* layer, MeshTriangle& triangle);
// Whether a screen box overlaps a buffer of width x height.
bool BoxOverlapsBuffer(const int16_t box[4], int32_t width, int32_t height);

// Marks the triangles of the solid layers for this frame: culled when
// facing the viewer under backFaceCulling (never on the base layer), wholly
// behind the near plane (camera depth below nearDepth), off the buffer, or
// wholly cut away by the section plane. Triangles the section plane
// crosses get TriangleCut; those the near plane crosses get TriangleNearCut
// and the screen box of their part in front of it.
void SetUpSolidTriangles(ViewDocument* document, uint8_t backFaceCulling, const float view[3], float nearDepth);
