// The render cache of a document drawn in the frame's three passes.
#include <GL/gl.h>

#include "command_ids.h"
#include "gl_context_win32.h"
#include "gl_frame_win32.h"
#include "gl_render_cache_win32.h"
#include "layer.h"
#include "layer_list.h"
#include "render_cache.h"
#include "view_document.h"

namespace {

// The base layer, the ground grid a frame appends for its own duration, is
// the only layer with ignoreSection set; it is always the last one.
bool IsBaseLayer(const Layer* layer) { return layer->ignoreSection == 1; }

Layer* FrameBaseLayer(const LayerList* list) {
    if (list->layerCount == 0) return nullptr;
    Layer* last = list->layers[list->layerCount - 1];
    return IsBaseLayer(last) ? last : nullptr;
}

// The base is drawn in every layer mode, as the software renderers do.
bool Shown(const ViewDocument* document, int i) {
    const Layer* layer = document->layers->layers[i];
    return IsBaseLayer(layer) || layer->IsShown(document->layerMode, i == document->currentLayer);
}

// The outline list of an outline style: Realistic for any unknown value.
int OutlineListOf(uint32_t style) {
    if (style == CmdOutlineStandard) return OutlineListStandard;
    if (style == CmdOutlineOptimised) return OutlineListOptimised;
    return OutlineListRealistic;
}

// The cache entry of layer i: its own, or the base's of this draw.
const LayerRenderCache* EntryOf(const RenderCache* cache, const LayerRenderCache* baseEntry, const Layer* layer,
                                int i) {
    if (IsBaseLayer(layer) && baseEntry) return baseEntry;
    return i < cache->count ? cache->layers[i] : nullptr;
}

// The base, and the transparent layers, are drawn unlit: their colours
// times the shade, with the given opacity. GL_COLOR_MATERIAL lets those
// colours into the material, so the lit material sent last is forgotten.
void DrawUnlit(const LayerRenderCache* entry, float shade, float opacity) {
    glDisable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    DrawLayerCacheShaded(entry, shade, opacity);
    glEnable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    ForgetLitMaterial();
}

// The light factor of a transparent layer, as the software renderer
// shades one: the ambient light plus a constant share of the diffuse.
float TransparentShade(const ViewDocument* document) {
    const SceneLight& light = document->light;
    return light.intensity * 0.5f * light.intensity * 1.25f + light.ambiance;
}

bool IsOpaque(const Layer* layer) { return layer->opacity >= 1.0f; }

// The filled polygons, pushed back from the lines by a depth offset that
// grows with the polygon's depth slope, so the outlines and edges drawn at
// the same depth stay in front of their own faces in both camera kinds and
// at every scale. Opaque layers first, with depth written; then the layers
// with an opacity below 1 blended over them, depth tested but not written.
void FilledPass(const ViewDocument* document, const RenderCache* cache, const LayerRenderCache* baseEntry) {
    const LayerList* list = document->layers;
    bool picking = GLFrame().picking == 1;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    EnableClientArrays();
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        for (int i = 0; i < list->layerCount; ++i) {
            const Layer* layer = list->layers[i];
            const LayerRenderCache* entry = EntryOf(cache, baseEntry, layer, i);
            if (!entry || layer->alwaysWireframe || !Shown(document, i) || IsOpaque(layer) != (pass == 0)) continue;
            // The base names no layer: a pick that meets only the ground
            // finds nothing.
            if (picking) glLoadName(IsBaseLayer(layer) ? 0 : GLuint(i + 1));
            if (IsBaseLayer(layer)) DrawUnlit(entry, 1.0f, layer->opacity);
            else if (pass == 1) DrawUnlit(entry, TransparentShade(document), layer->opacity);
            else DrawLayerCacheLit(entry);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void WireframePass(const ViewDocument* document, const RenderCache* cache) {
    const LayerList* list = document->layers;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    for (int i = 0; i < list->layerCount && i < cache->count; ++i) {
        const Layer* layer = list->layers[i];
        if (!layer->alwaysWireframe || IsBaseLayer(layer) || !Shown(document, i)) continue;
        if (GLFrame().picking) glLoadName(GLuint(i + 1));
        DrawLayerCacheLit(cache->layers[i]);
    }
}

// The outlines, at the depth of their edges: the filled pass pushed the
// faces behind them.
void OutlinePass(const ViewDocument* document, const RenderCache* cache) {
    const LayerList* list = document->layers;
    glDisableClientState(GL_NORMAL_ARRAY);
    glColor3f(0.0f, 0.0f, 0.0f);
    glDisable(GL_LIGHTING);
    int outlineList = OutlineListOf(document->outlineStyle);
    for (int i = 0; i < list->layerCount && i < cache->count; ++i) {
        const Layer* layer = list->layers[i];
        if (IsBaseLayer(layer) || layer->alwaysWireframe || !Shown(document, i)) continue;
        DrawLayerOutline(cache->layers[i], outlineList);
    }
}

}  // namespace

int32_t CachedLayerCount(const LayerList* list) {
    return FrameBaseLayer(list) ? list->layerCount - 1 : list->layerCount;
}

void DrawCachedScene(const ViewDocument* document, const RenderCache* cache, const LayerRenderCache* baseEntry) {
    FilledPass(document, cache, baseEntry);
    WireframePass(document, cache);
    if (document->outlines == 1 && !GLFrame().picking) OutlinePass(document, cache);
    DisableClientArrays();
}

void DrawCachedDocument(ViewDocument* document) {
    LayerList* list = document->layers;
    if (!list) return;
    // The cache covers the scene's own layers; a scene whose layer count
    // changed since the build gets a new one.
    int32_t count = CachedLayerCount(list);
    if (document->renderCache && document->renderCache->count != count) FreeDocumentRenderCache(document);
    if (!document->renderCache) {
        document->renderCache = BuildRenderCache(list, count);
        if (GLContext().kind == GLContextWindow) CreateRenderBuffers(document->renderCache);
    }
    // The base is made anew for every frame: its entry lives for this draw.
    LayerRenderCache* baseEntry = nullptr;
    if (Layer* base = FrameBaseLayer(list)) baseEntry = BuildLayerRenderCache(base);
    DrawCachedScene(document, document->renderCache, baseEntry);
    FreeLayerRenderCache(baseEntry);
}

void FreeDocumentRenderCache(ViewDocument* document) {
    FreeRenderCache(document->renderCache);
    document->renderCache = nullptr;
}
