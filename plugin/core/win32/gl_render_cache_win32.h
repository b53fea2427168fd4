// Drawing the render cache with OpenGL: array binding, lit and unlit colour
// batches, outline lists, and the material last sent, which spares a state
// change when consecutive batches share their colour.
#pragma once

struct LayerRenderCache;
struct RenderBatch;

void DrawLayerCacheLit(const LayerRenderCache* entry);
// Unlit: each batch's colour times shade (each channel at most 1) with the
// given opacity as the current colour.
void DrawLayerCacheShaded(const LayerRenderCache* entry, float shade, float opacity);
// list: 0 Standard, 1 Optimised, 2 Realistic; nothing for an entry without
// outline lists or another list number.
void DrawLayerOutline(const LayerRenderCache* entry, int list);
// The batch's colour as the front and back material, then its draw.
void DrawBatchLit(const RenderBatch* batch);

// The client states of the filled pass: the vendor element array (with the
// object-buffer path), normals and vertices.
void EnableClientArrays();
void DisableClientArrays();

// Forgets the remembered material, so that the next batch sends
// its own: a new context starts from OpenGL's defaults, and drawing with
// GL_COLOR_MATERIAL changes the material behind the remembered one.
void ForgetBatchState();
void ForgetLitMaterial();
