// SceneOptions: the leading block of a scene document: display options,
// section plane, base, sun inputs and the two scene-file passwords.
//
// The document starts with this block, and a slide keeps a block of the
// same form holding the document's display options at the time it was
// taken; the scene file writes both with the same options record. The block
// holds no pointers, so its layout is the same in every build.
#pragma once

#include <cstddef>
#include <cstdint>

// Values of the option fields: the ids of the commands that set them.
enum RenderMode : uint32_t { RenderModeWireframe = 1011, RenderModeSolid = 1012, RenderModeOpenGL = 1108 };
enum BaseType : uint32_t { BaseTypePlain = 1118, BaseTypeCheckered = 1119 };

constexpr int PasswordSize = 21;  // up to 20 characters and the terminator

// A plain record: a value-initialised block is all zeros. The document's
// constructor gives it the document defaults.
struct SceneOptions {
    uint8_t lightVisible;   // light symbol shown
    uint8_t shadows;        // cast shadows
    uint8_t baseVisible;    // base plane under the model
    uint8_t outlines;       // outlines drawn
    uint32_t outlineStyle;  // CmdOutlineStandard, ...Optimised, ...Realistic
    uint8_t backFaceCulling;
    uint8_t autoOrientedFaces;
    uint8_t antiAliasing;          // render at twice the view size
    uint8_t smoothingFilter;       // 3 x 3 smoothing of the software frame
    uint32_t renderMode;           // RenderMode
    uint8_t inverseFaces;          // face normals negated
    uint8_t layersOffInWireframe;  // hidden layers still drawn in wireframe
    uint8_t reserved18[2];
    uint32_t layerMode;    // CmdLayerModeAll, ...Active, ...Current
    int32_t currentLayer;  // -1 none
    uint8_t sectionCut;
    uint8_t reserved29[3];
    // Section plane a, b, c, d: points with a*x + b*y + c*z + d at or below
    // 0 are cut away; all FLT_MAX until placed.
    float clipPlane[4];
    uint32_t baseType;   // BaseType
    uint32_t baseCells;  // cells of the checkered base

    // The place, date and local standard time the sun is computed for.
    float sunLongitude;  // degrees, east positive
    float sunLatitude;   // degrees, north positive
    float sunTimeZone;   // hours from universal time, east positive
    uint32_t sunDay, sunMonth, sunYear;
    uint32_t sunHour, sunMinute, sunSecond;

    // Stored form of the passwords (the viewer transforms what the user
    // types); an empty text means none.
    char openPassword[PasswordSize];
    char writePassword[PasswordSize];
};

static_assert(sizeof(SceneOptions) == 136);
static_assert(offsetof(SceneOptions, outlineStyle) == 4 && offsetof(SceneOptions, backFaceCulling) == 8);
static_assert(offsetof(SceneOptions, renderMode) == 12 && offsetof(SceneOptions, inverseFaces) == 16);
static_assert(offsetof(SceneOptions, layerMode) == 20 && offsetof(SceneOptions, currentLayer) == 24);
static_assert(offsetof(SceneOptions, sectionCut) == 28 && offsetof(SceneOptions, clipPlane) == 32);
static_assert(offsetof(SceneOptions, baseType) == 48 && offsetof(SceneOptions, baseCells) == 52);
static_assert(offsetof(SceneOptions, sunLongitude) == 56 && offsetof(SceneOptions, sunDay) == 68);
static_assert(offsetof(SceneOptions, sunSecond) == 88 && offsetof(SceneOptions, openPassword) == 92);
static_assert(offsetof(SceneOptions, writePassword) == 113);
