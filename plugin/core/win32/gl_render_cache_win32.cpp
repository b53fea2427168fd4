/*
 * Draws cached layers as indexed vertex arrays: an entry's arrays are bound once, then each of its
 * batches issues one draw from them. Each array comes from the vendor's object buffers if that
 * path is in use and the array has a buffer, otherwise from client memory. DrawBatchLit binds
 * nothing itself, so a caller must have bound the arrays its indices refer to. The lit path shares
 * litMaterial across calls, so code that changes the OpenGL material elsewhere has to forget it
 * before the next lit batch.
 */
#include "gl_render_cache_win32.h"

#include <algorithm>

#include "gl_extensions_win32.h"
#include "render_cache.h"

namespace {

// A colour and opacity last sent; the start value is one no batch has.
struct SentColour {
    uint32_t colour = 0xFFFFFFFF;
    float opacity = -1.0f;
};

SentColour litMaterial;  // by DrawBatchLit

// The batch's colour as r, g, b, opacity; whether it differs from sent, which
// then takes it.
bool Changed(SentColour& sent, const RenderBatch* batch, GLfloat rgba[4]) {
    // On false rgba stays unwritten, so a caller may read it only after true.
    if (sent.colour == batch->colour && sent.opacity == batch->opacity) return false;
    sent.colour = batch->colour;
    sent.opacity = batch->opacity;
    rgba[0] = GLfloat(batch->colour & 0xFF) / 255.0f;
    // Red is the lowest byte, and the shift binds before the mask: 0xFF8040 gives red 0x40, green
    // 0x80 (about 0.5) and blue 0xFF (1.0).
    rgba[1] = GLfloat(batch->colour >> 8 & 0xFF) / 255.0f;
    rgba[2] = GLfloat(batch->colour >> 16 & 0xFF) / 255.0f;
    rgba[3] = batch->opacity;
    return true;
}

void DrawIndices(const RenderBatch* batch) {
    const GLVendorEntryPoints& ati = GLVendor();
    // The choice is made per batch: an index buffer of 0 falls back to the client indices even
    // while other arrays come from object buffers.
    if (UsesObjectBuffers() && batch->indexBuffer != 0) {
        ati.arrayObject(GlElementArrayAti, 1, GL_UNSIGNED_INT, 0, batch->indexBuffer, 0);
        ati.drawElementArray(batch->primitive, batch->indexCount);
    } else {
        glDrawElements(batch->primitive, batch->indexCount, GL_UNSIGNED_INT, batch->indices);
    }
}

void BindVertexArray(const LayerRenderCache* entry) {
    if (UsesObjectBuffers() && entry->vertexBuffer != 0) {
        GLVendor().arrayObject(GL_VERTEX_ARRAY, 3, GL_FLOAT, 0, entry->vertexBuffer, 0);
    } else {
        glVertexPointer(3, GL_FLOAT, 0, entry->vertices);
    }
}

void BindArrays(const LayerRenderCache* entry) {
    if (UsesObjectBuffers() && entry->normalBuffer != 0) {
        GLVendor().arrayObject(GL_NORMAL_ARRAY, 3, GL_FLOAT, 0, entry->normalBuffer, 0);
    } else {
        glNormalPointer(GL_FLOAT, 0, entry->normals);
    }
    BindVertexArray(entry);
}

}  // namespace

void DrawBatchLit(const RenderBatch* batch) {
    GLfloat rgba[4];
    if (Changed(litMaterial, batch, rgba)) glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, rgba);
    DrawIndices(batch);
}

void DrawLayerCacheLit(const LayerRenderCache* entry) {
    if (entry->batchCount == 0) return;
    BindArrays(entry);
    for (int i = 0; i < entry->batchCount; ++i) DrawBatchLit(entry->batches[i]);
}

void DrawLayerCacheShaded(const LayerRenderCache* entry, float shade, float opacity) {
    if (entry->batchCount == 0) return;
    BindArrays(entry);
    for (int i = 0; i < entry->batchCount; ++i) {
        const RenderBatch* batch = entry->batches[i];
        // A shade above 1 brightens, so each channel is clamped: 200 at shade 1.5 gives about 1.18
        // and is sent as 1.
        glColor4f(std::min(GLfloat(batch->colour & 0xFF) / 255.0f * shade, 1.0f),
                  std::min(GLfloat(batch->colour >> 8 & 0xFF) / 255.0f * shade, 1.0f),
                  std::min(GLfloat(batch->colour >> 16 & 0xFF) / 255.0f * shade, 1.0f), opacity);
        DrawIndices(batch);
    }
}

void DrawLayerOutline(const LayerRenderCache* entry, int list) {
    if (list < 0 || list > 2 || !entry->outlines[list]) return;
    BindVertexArray(entry);
    DrawBatchLit(entry->outlines[list]);
}

void EnableClientArrays() {
    if (UsesObjectBuffers()) glEnableClientState(GlElementArrayAti);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
}

void DisableClientArrays() {
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (UsesObjectBuffers()) glDisableClientState(GlElementArrayAti);
}

void ForgetBatchState() { litMaterial = SentColour{}; }

void ForgetLitMaterial() { litMaterial = SentColour{}; }
