// Record layouts that the filters' host addresses by position: the layer,
// its texts, the layer list and the scene document, in the 32-bit build
// that ships. The mesh
// records and the camera are the same in every build and are checked in
// their headers.
#include <cstddef>

#include "animation.h"
#include "layer.h"
#include "layer_list.h"
#include "layer_text.h"
#include "view_document.h"

#if defined(_WIN32) && !defined(_WIN64)

// The compiler tests these, so a moved field stops the 32-bit build instead of giving the host
// wrong values at run time. Here x, y and z take three times four bytes, which puts height at 12.
static_assert(offsetof(LayerText, height) == 12);
static_assert(offsetof(LayerText, scale) == 28);
static_assert(offsetof(LayerText, text) == 32);
// The text pointer fills bytes 32 to 35. With eight-byte pointers this field and all after it
// would move, which is why the checks are limited to the 32-bit target.
static_assert(offsetof(LayerText, horizontalJustify) == 36);
static_assert(offsetof(LayerText, justifyFlag) == 38);
static_assert(offsetof(LayerText, alignX) == 40);
static_assert(offsetof(LayerText, faceName) == 52);
// 52 plus the 256 bytes of faceName gives 308; another size for that buffer would shift every
// field from here on.
static_assert(offsetof(LayerText, colour) == 308);
static_assert(offsetof(LayerText, strikeOut) == 312);
static_assert(offsetof(LayerText, italic) == 314);
static_assert(offsetof(LayerText, weight) == 316);
static_assert(offsetof(LayerText, insertionScreen) == 320);
static_assert(offsetof(LayerText, screenHeight) == 340);
static_assert(offsetof(LayerText, alignScreen) == 344);
static_assert(offsetof(LayerText, textFlag) == 364);
// textFlag at 364 and three reserved bytes end the record at 368. The size catches a field
// appended at the end, which no offset above would notice.
static_assert(sizeof(LayerText) == 368);

// Layer and LayerList embed an OCObjectList, whose virtual destructor makes
// them non-standard-layout, where offsetof is only conditionally supported.
// GCC lays them out as plain structs (the embedded list keeps its vtable
// pointer inside its own bytes), which is exactly what these checks pin down.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

static_assert(offsetof(Layer, useProgressive) == 4);
static_assert(offsetof(Layer, progressiveSlices) == 8);
static_assert(offsetof(Layer, usePrimitives) == 12);
static_assert(offsetof(Layer, segments) == 16);
static_assert(offsetof(Layer, sliceSegments) == 20);
// From sliceSegments at 20 to here are 36 bytes, the same as from sliceMinorSegments at 60 to
// sliceThresholds at 96, so the two tables have equal room.
static_assert(offsetof(Layer, minorSegments) == 56);
static_assert(offsetof(Layer, sliceMinorSegments) == 60);
static_assert(offsetof(Layer, sliceThresholds) == 96);
static_assert(offsetof(Layer, hasGeometry) == 168);
// An odd offset works only for a field of byte alignment. The name has at most the 43 bytes up to
// creaseAngle at 212.
static_assert(offsetof(Layer, name) == 169);
static_assert(offsetof(Layer, creaseAngle) == 212);
static_assert(offsetof(Layer, opacity) == 216);
static_assert(offsetof(Layer, visible) == 220);
static_assert(offsetof(Layer, alwaysWireframe) == 221);
static_assert(offsetof(Layer, instance) == 224);
static_assert(offsetof(Layer, primitivesOnly) == 228);
static_assert(offsetof(Layer, primitivesLayer) == 232);
static_assert(offsetof(Layer, entities) == 236);
// Adds the position of the list in the layer to that of count in the list, 236 + 20, so a change
// inside OCObjectList is caught as well as a move of the list.
static_assert(offsetof(Layer, entities) + offsetof(OCObjectList, count) == 256);
static_assert(offsetof(Layer, index) == 260);
static_assert(offsetof(Layer, vertexCount) == 264);
static_assert(offsetof(Layer, vertexCapacity) == 268);
static_assert(offsetof(Layer, vertices) == 272);
static_assert(offsetof(Layer, edgeCount) == 276);
// Eight bytes after edgeCount, as vertices is after vertexCount, with four bytes for another field
// between them. The texts differ: their pointer at 304 directly follows the count at 300.
static_assert(offsetof(Layer, edges) == 284);
static_assert(offsetof(Layer, triangleCount) == 288);
static_assert(offsetof(Layer, triangles) == 296);
static_assert(offsetof(Layer, textCount) == 300);
static_assert(offsetof(Layer, texts) == 304);
static_assert(offsetof(Layer, screenBounds) == 308);
// The four floats of screenBounds, which picking reads as a box, run from 308 to 324.
static_assert(offsetof(Layer, bounds) == 324);
static_assert(offsetof(Layer, partlyBehind) == 348);
static_assert(offsetof(Layer, cornerNormals) == 352);
static_assert(offsetof(Layer, ignoreSection) == 356);
static_assert(offsetof(Layer, owner) == 368);
static_assert(sizeof(Layer) == 376);

static_assert(offsetof(LayerList, hostObjects) == 4);
static_assert(offsetof(LayerList, layerCount) == 8);
static_assert(offsetof(LayerList, layerCapacity) == 12);
static_assert(offsetof(LayerList, layers) == 16);
static_assert(offsetof(LayerList, groupCount) == 20);
// groupCapacity has no check of its own, but groupCount at 20 and groups at 28 leave exactly its
// four bytes.
static_assert(offsetof(LayerList, groups) == 28);
static_assert(offsetof(LayerList, modelUnit) == 32);
static_assert(offsetof(LayerList, geometryPrecision) == 36);
static_assert(offsetof(LayerList, bounds) == 40);
// Six floats of bounds from 40 end at 64, and the four of this rectangle end at 80.
static_assert(offsetof(LayerList, screenRect) == 64);
static_assert(offsetof(LayerList, partlyBehind) == 80);
// partlyBehind is one byte at 80; three bytes of padding follow, since the list needs an address
// divisible by four.
static_assert(offsetof(LayerList, hostList) == 84);
static_assert(offsetof(LayerList, hostList) + offsetof(OCObjectList, count) == 104);
static_assert(offsetof(LayerList, hasPrimitiveLayers) == 108);
static_assert(offsetof(LayerList, modelMatrix) == 112);
// Sixteen floats from 112 take 64 bytes, so the matrix ends here.
static_assert(offsetof(LayerList, viewHistoryCount) == 176);
static_assert(offsetof(LayerList, viewHistoryIndex) == 180);
static_assert(offsetof(LayerList, viewHistoryCameras) == 184);
static_assert(offsetof(LayerList, viewHistoryMatrices) == 188);
static_assert(offsetof(LayerList, counting) == 192);
// counting is one byte at 192, padded to 196. A further byte placed after it would fit into that
// padding and leave this size unchanged.
static_assert(sizeof(LayerList) == 196);

// ViewDocument starts with its options block (checked in its header).
static_assert(offsetof(ViewDocument, layerMode) == 20 && offsetof(ViewDocument, clipPlane) == 32);
// An assertion that joins two offsets fails if either is wrong, so check both fields when it does.
static_assert(offsetof(ViewDocument, sunLongitude) == 56 && offsetof(ViewDocument, writePassword) == 113);
static_assert(offsetof(ViewDocument, informationText) == 136);
static_assert(offsetof(ViewDocument, slideshowManual) == 140);
static_assert(offsetof(ViewDocument, slideDelay) == 144);
static_assert(offsetof(ViewDocument, showHeader) == 148);
static_assert(offsetof(ViewDocument, headerText) == 152);
static_assert(offsetof(ViewDocument, loadFlags) == 156);
static_assert(offsetof(ViewDocument, loadScratch) == 160);
static_assert(offsetof(ViewDocument, savedOptions) == 168);
// The saved options are checked through their own fields, at 4 and 8 bytes into the block; layers
// at 180 leaves the block 12 bytes in all.
static_assert(offsetof(ViewDocument, savedOptions) + offsetof(SavedOptions, outlineStyle) == 172);
static_assert(offsetof(ViewDocument, savedOptions) + offsetof(SavedOptions, stepByStepRendering) == 176);
static_assert(offsetof(ViewDocument, layers) == 180);
static_assert(offsetof(ViewDocument, cameraLoaded) == 184);
static_assert(offsetof(ViewDocument, camera) == 188);
// camera, savedCamera, workCamera and light start 224 bytes apart: 188, 412, 636, 860. If each
// camera grew by four bytes, light would move by twelve.
static_assert(offsetof(ViewDocument, savedCamera) == 412);
static_assert(offsetof(ViewDocument, workCamera) == 636);
static_assert(offsetof(ViewDocument, light) == 860);
static_assert(offsetof(ViewDocument, viewWidth) == 892);
static_assert(offsetof(ViewDocument, viewHeight) == 896);
static_assert(offsetof(ViewDocument, bufferWidth) == 900);
static_assert(offsetof(ViewDocument, bufferHeight) == 904);
static_assert(offsetof(ViewDocument, cutSavedAntiAliasing) == 912);
static_assert(offsetof(ViewDocument, depthBuffer) == 916);
static_assert(offsetof(ViewDocument, shadowMap) == 920);
static_assert(offsetof(ViewDocument, cutSavedRenderMode) == 928);
static_assert(offsetof(ViewDocument, frameValue) == 932);
static_assert(offsetof(ViewDocument, kind) == 936);
static_assert(offsetof(ViewDocument, canvas) == 940);
static_assert(offsetof(ViewDocument, frameFocusCheck) == 1008);
static_assert(offsetof(ViewDocument, slideCount) == 1012);
static_assert(offsetof(ViewDocument, slides) == 1016);
static_assert(offsetof(ViewDocument, animationCount) == 1020);
static_assert(offsetof(ViewDocument, animations) == 1024);
static_assert(offsetof(ViewDocument, boundingBoxVisible) == 1028);
static_assert(offsetof(ViewDocument, modified) == 1029);
// boundingBoxVisible and modified sit side by side at 1028 and 1029, and the bounds start at the
// next multiple of four. They have 24 bytes, up to loading at 1056.
static_assert(offsetof(ViewDocument, visibleBounds) == 1032);
static_assert(offsetof(ViewDocument, loading) == 1056);
static_assert(offsetof(ViewDocument, currentSlide) == 1060);
static_assert(offsetof(ViewDocument, printSetup) == 1064);
static_assert(offsetof(ViewDocument, pathPointCount) == 1068);
static_assert(offsetof(ViewDocument, pathPoints) == 1072);
static_assert(offsetof(ViewDocument, toolStage) == 1080);
static_assert(offsetof(ViewDocument, toolSavedCamera) == 1084);
// Again 224 bytes after the camera before it: 1084 + 224 = 1308. The last four bytes, up to 1312,
// leave room for one pointer.
static_assert(offsetof(ViewDocument, renderCache) == 1308);
static_assert(sizeof(ViewDocument) == 1312);

// Only the size is pinned here, so two fields of an Animation could change places without failing
// this check.
static_assert(sizeof(Animation) == 224);

#pragma GCC diagnostic pop

#endif
