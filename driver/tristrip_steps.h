// Steps the tristrip action and its facet path share.
#pragma once

#include <cstdint>

#include "ht_primitives.h"
#include "ht_rendition.h"

class OpenGLDevice;

// The faces the tristrip's list names (of its natural list while it has
// none); -1 when the list does not hold together, or there are fewer
// than 3 points: nothing is drawn then.
int32_t TristripFaces(const HT_Tristrip_Data& data);
bool TristripHasFaceNormals(const HT_Tristrip_Data& data, int32_t faces);
bool TristripHasVertexNormals(const HT_Tristrip_Data& data);
bool TristripHasParameters(const HT_Tristrip_Data& data);

// Face patterns past the table, too many clip planes, lights or a
// texture GL cannot do, and parameters not 3 a vertex, are the
// framework's to draw. The classifications are made before.
bool TristripGivesUp(const OpenGLDevice& device, const HT_Rendition& rendition, const HT_Tristrip_Data& data,
                     bool normals);

// Back faces culled, or no culling, through the shadow.
void SetTristripCulling(OpenGLDevice& device, bool on);
// The texture bound, or 2D texturing off; false when the strip is drawn
// untextured.
bool SetTristripTexture(OpenGLDevice& device, const HT_Rendition& rendition, bool textured);
// The contrast colour behind a pattern: unlit, untextured, solid, flat.
void SetTristripContrastState(OpenGLDevice& device, const HT_Rendition& rendition);
// The face pattern's stipple (its direct mask with bit 1 of the pattern
// mode), switched on unless the pattern is solid.
void BeginTristripStipple(OpenGLDevice& device, const HT_Rendition& rendition);
void EndTristripStipple(OpenGLDevice& device, const HT_Rendition& rendition);
