// ViewCamera: the viewer's camera record.
//
// An eye, a target (the orbit centre), the spherical angles and distance
// between them, a zoom as a focal length in buffer pixels, the projection
// centre and pan, and the cached sines and cosines the projection reads.
// Cameras are copied as whole 224-byte blocks (documents, slides, page
// setup, view history, link messages), so the record holds no pointers.
//
// The direction from the target to the eye is
// D = (sinElevation cosAzimuth, sinElevation sinAzimuth, cosElevation):
// azimuth counted from +X in the XY plane, elevation from +Z.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mesh_records.h"

class LayerList;
struct SceneProjection;

// Flags of ViewCamera::Update.
enum CameraUpdateFlags : uint32_t {
    CameraAzimuthChanged = 1,
    CameraElevationChanged = 2,
    CameraMoveEye = 8,        // eye = target + distance D
    CameraMoveTarget = 16,    // target = eye - distance D
    CameraFromEyeTarget = 64  // distance and angles from eye and target
};

// Standard view kinds kept in viewKind (1 Top ... 8 Back); 4 is the
// perspective view of any direction.
constexpr uint32_t ViewKindPerspective = 4;

struct ViewCamera {
    char name[40];
    uint32_t viewKind;
    float focal;        // zoom: focal length in render-buffer pixels
    MeshVertex eye;     // projection fields are scratch
    MeshVertex target;  // orbit centre
    float distance;     // eye to target
    float azimuth;      // radians
    float elevation;    // radians from +Z
    uint8_t parallel;   // 1 orthographic
    uint8_t reserved157[3];
    float centreX, centreY;  // half the render buffer
    float panX, panY;        // pixel offset of the projection centre
    float cosAzimuth, sinAzimuth;
    float cosElevation, sinElevation;
    // cosElevation cosAzimuth, cosElevation sinAzimuth,
    // sinElevation cosAzimuth, sinElevation sinAzimuth
    float basis[4];
    uint8_t reserved208[8];
    float step;            // length of one keyboard move
    uint32_t cameraValue;  // kept in the scene file only

    // Screen centre from the buffer size, no pan, keyboard step from the
    // scene's size.
    void Init(const LayerList* layers, int width, int height);
    void SetScreenCentre(int width, int height);
    void Update(uint32_t flags);
    // Keyboard navigation: mode CmdOrbit, CmdRotate or CmdDolly; command
    // CmdStepRight .. CmdStepDown.
    void RotateByCommand(uint32_t mode, uint32_t command, int steps, float stepAngle);
    // Moves eye and target in the view plane so that the target's model
    // point moves by (dx, dy) pixels (screen y down).
    void Pan(int dx, int dy);
    // Places target, eye and focal length for the document's scene: fit
    // modes CmdFitMode1125 (wide angle, close), CmdFitMode1126 (normal) and
    // CmdFitMode1127 (telephoto, far) show the whole scene from above its
    // +X -Y side, inside the buffer with a margin; other modes only turn the
    // camera to the scene's centre.
    void FitScene(const SceneProjection& projection, uint32_t fitMode);
    void Zoom(float factor);
    bool Equals(const ViewCamera& other, uint8_t halveOther) const;
    // Moves the target along the line of sight to face the centre of the
    // document's shown vertices that lie on screen.
    void FitVisibleLayers(const SceneProjection& projection);
    // Sets the vertex's viewX, viewY, depth from its x, y, z.
    void ToCameraSpace(MeshVertex& vertex) const;
};

// The box a camera is fitted to: the scene's bounds, or a unit box when the
// scene is empty (around the origin) or a single point (around it), so that
// eye, distance, focal and key step stay finite and distinct.
void FittingBox(const LayerList* layers, float box[6]);

static_assert(sizeof(ViewCamera) == 224);
static_assert(offsetof(ViewCamera, focal) == 44 && offsetof(ViewCamera, eye) == 48);
static_assert(offsetof(ViewCamera, target) == 96 && offsetof(ViewCamera, distance) == 144);
static_assert(offsetof(ViewCamera, parallel) == 156 && offsetof(ViewCamera, centreX) == 160);
static_assert(offsetof(ViewCamera, cosAzimuth) == 176 && offsetof(ViewCamera, basis) == 192);
static_assert(offsetof(ViewCamera, step) == 216 && offsetof(ViewCamera, cameraValue) == 220);
