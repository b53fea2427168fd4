// Steps the 3D actions share: the projection, the line tests that send a
// primitive to the framework, the client arrays of a vertex set, its strip
// cache and the display-list protocol of the cached drawing variants.
#pragma once

#include <cstdint>
#include <vector>

#include "ht_geometry.h"
#include "ht_rendition.h"

class OpenGLDevice;
class StripCache;

// The 3D projection when the window's key moved, else the front face
// wanted (the facet front face, or the saved ordinary one).
void Set3DProjection(OpenGLDevice& device, const HT_Rendition& rendition, bool facet);

// Stereo: wanted by the rendition and possible on the device's pixel
// format. BeginStereo marks the primitive as stereo, draws into the
// current eye's back buffer and makes the eye renditions for this
// rendition when they were made for another.
bool StereoWanted(const OpenGLDevice& device, const HT_Rendition& rendition);
void BeginStereo(OpenGLDevice& device, const HT_Rendition& rendition);
// Outside stereo, the plain back buffer.
void UsePlainBackBuffer(OpenGLDevice& device);
// BeginStereo for a stereo primitive, else the plain back buffer.
void BeginStereoOrBackBuffer(OpenGLDevice& device, const HT_Rendition& rendition, bool stereo);
// The framework's routine for each eye in turn, with the eye's rendition;
// the eye is switched between the two (its buffer only: each eye
// rendition carries its camera) and the stereo primitive ends.
void EndStereo(OpenGLDevice& device);

// Ends the stereo primitive, if one was begun, however the action returns.
struct StereoPrimitive {
    OpenGLDevice& device;
    bool on;
    ~StereoPrimitive() {
        if (on) EndStereo(device);
    }
};
const HT_Rendition& CurrentEyeRendition(const OpenGLDevice& device, const HT_Rendition& rendition);
void SwitchEyeBuffer(OpenGLDevice& device);

template <typename Routine>
void FallbackPerEye(OpenGLDevice& device, const HT_Rendition& rendition, Routine routine) {
    routine(CurrentEyeRendition(device, rendition));
    SwitchEyeBuffer(device);
    routine(CurrentEyeRendition(device, rendition));
    EndStereo(device);
}

// Line styles above 3, and lines wider than a pixel with joins or ends of
// their own, are the framework's to draw.
bool LineGivesUp(const HT_Line_Record& line);

// Packed colours as GL takes them: 4 floats each.
void RGBAFloats(const std::vector<HT_RGB32>& colors, std::vector<float>& rgba);

// The vertex set's strip cache, made afresh when the one attached is not
// this process's cache for the set as it is now; null when none can be
// made. The registry lock is held.
StripCache* StripCacheFor(HT_Vertex_Set_Data& data);

// The client arrays through the device's shadows: a null array is
// switched off.
void SetPointArray(OpenGLDevice& device, const float* points, const double* double_points);
void SetNormalArray(OpenGLDevice& device, const float* normals);
void SetColorArray(OpenGLDevice& device, const float* rgba);
// Texture coordinates 3 floats a vertex.
void SetTexCoordArray(OpenGLDevice& device, const float* parameters);
void NoClientArrays(OpenGLDevice& device);

// The facet paths' facet arrays: facet normals, and facet colours (4
// floats each) when given, else off. FacetArraysOff switches both off once
// a primitive is drawn, so that no later one draws with them.
void SetFacetArrays(const float* normals, const float* rgba);
void FacetArraysOff();

// Lit: the lights and material, the primitive's colours as the material
// when it has them; unlit: the drawing colour.
void SetStripLighting(OpenGLDevice& device, const HT_Rendition& rendition, bool lit, bool colored);

// The drawing of a variant under the cache's display list: replayed when
// the list holds it, compiled (and drawn) when compiling, else drawn.
void BeginVariantList(StripCache& cache);
void EndVariantList(StripCache& cache, uint32_t tag);
bool ReplayVariantList(const StripCache& cache, uint32_t tag);
template <typename Draw>
void DrawUnderDisplayList(StripCache& cache, uint32_t tag, bool compile, Draw draw) {
    if (ReplayVariantList(cache, tag)) return;
    if (!compile) {
        draw();
        return;
    }
    BeginVariantList(cache);
    draw();
    EndVariantList(cache, tag);
}
