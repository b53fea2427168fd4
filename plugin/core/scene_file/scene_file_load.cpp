// Reading a scene: the file header, the chunk loop and the document
// chunks, into a document of its own that takes the place of the
// caller's scene only when the whole file was read.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "animation.h"
#include "identity_matrix.h"
#include "layer.h"
#include "layer_list.h"
#include "load_budget.h"
#include "print_setup.h"
#include "record_array.h"
#include "scene_fields.h"
#include "scene_file.h"
#include "scene_file_chunks.h"
#include "scene_record_chunks.h"
#include "scene_records.h"
#include "scene_validator.h"
#include "scene_viewer_settings.h"
#include "slide.h"
#include "view_document.h"
#include "viewer_state.h"

namespace {

constexpr uint32_t FirstFileTag = ChunkTag(FileVersionTag, 0x01);
constexpr uint32_t NewerFileTag = ChunkTag(FileVersionTag, FileVersion + 1);
constexpr uint32_t PastFileTags = ChunkTag(FileVersionTag, 0xFF);
// File versions that brought header fields in.
constexpr uint8_t FileWithCustomColours = 2;
constexpr uint8_t FileWithAuthor = 3;
constexpr uint8_t FileWithVersionTag = 4;
// Document chunks before 0106 hold their options themselves.
constexpr uint8_t FirstDocumentWithOptions = 0x06;

// What one read keeps besides the document.
struct SceneLoad {
    SceneReader& reader;
    ViewDocument& document;
    SceneViewerSettings& viewer;
    bool showProgress;
    int camerasRead = 0;
    bool pageSetupRead = false;
};

uint32_t ReadFileHeader(SceneReader& reader, SceneViewerSettings& viewer) {
    ChunkHead head;
    if (!ReadChunkHead(reader, head)) return SceneDamaged;
    if (head.tag < FirstFileTag || head.tag >= PastFileTags) return SceneDamaged;
    if (head.tag >= NewerFileTag) return SceneNewer;
    const uint8_t version = ChunkVersionOf(head.tag);
    if (head.length == 0) return SceneDamaged;
    if (version >= FileWithVersionTag) {
        char tag[sizeof(SceneVersionTag) + 1] = {};
        if (!ReadBytes(reader, tag, sizeof(SceneVersionTag))) return SceneDamaged;
        if (std::strcmp(tag, SceneVersionTag) != 0) return SceneIncompatible;
    }
    uint32_t scheme;
    if (!ReadU32(reader, scheme)) return SceneDamaged;
    bool known = scheme == SchemeLight || scheme == SchemeMedium || scheme == SchemeDark || scheme == SchemeCustom;
    viewer.colourScheme = known ? scheme : SchemeMedium;
    if (version >= FileWithCustomColours) ReadBytes(reader, viewer.customColours, sizeof(viewer.customColours));
    if (version >= FileWithAuthor) ReadString(reader, viewer.author, sizeof(viewer.author));
    return reader.failed ? SceneDamaged : SceneLoaded;
}

// Render modes of old files.
void UpdateRenderMode(ViewDocument& d) {
    if (d.renderMode == 0) d.renderMode = RenderModeWireframe;
    else if (d.renderMode == 12) d.renderMode = RenderModeSolid;
}

// Document chunks 0101 to 0105: the options are fields of their own.
bool ReadOldDocument(SceneReader& reader, uint8_t v, ViewDocument& d) {
    FieldReader io{reader};
    uint8_t ignored;
    if (!(SkipBytes(reader, 16) && io.U8(d.shadows) && (v < 0x03 || io.U8(d.baseVisible)) && io.U8(d.outlines) &&
          (v < 0x02 || io.U32(d.outlineStyle)) && io.U8(d.backFaceCulling) && io.U8(d.autoOrientedFaces) &&
          io.U8(d.antiAliasing) && io.U8(ignored) && io.U8(d.smoothingFilter) && io.U32(d.renderMode) &&
          io.U32(d.layerMode) && io.I32(d.currentLayer) && (v < 0x04 || io.U8(d.layersOffInWireframe)) &&
          (v < 0x05 || io.U8(d.inverseFaces)))) {
        return false;
    }
    UpdateRenderMode(d);
    return true;
}

// Replaces a heap text by the one read (none when empty).
bool ReadHeapText(SceneReader& reader, char*& text) {
    std::free(text);
    text = nullptr;
    return ReadString(reader, &text);
}

// Document chunks 0106 to 010A: an options chunk, the four sizes (not
// used) and the fields of the version.
bool ReadDocument(SceneLoad& load, uint8_t v) {
    SceneReader& reader = load.reader;
    ViewDocument& d = load.document;
    uint8_t optionsVersion;
    if (!(ReadChunkOf(reader, OptionsChunk, 0x01, OptionsVersion, optionsVersion) &&
          ReadOptions(reader, optionsVersion, d, load.viewer) && SkipBytes(reader, 16) &&
          (v != 0x06 || SkipBytes(reader, 1)) && (v < 0x08 || ReadHeapText(reader, d.informationText)) &&
          (v < 0x0A || ReadHeapText(reader, d.headerText)) &&
          (v < 0x09 || (ReadU8(reader, d.slideshowManual) && ReadU32(reader, d.slideDelay))) &&
          (v < 0x0A || ReadU8(reader, d.showHeader)))) {
        return false;
    }
    UpdateRenderMode(d);
    return true;
}

// The first camera read is the current one, the second the saved one;
// any further one is read and dropped.
bool ReadSceneCamera(SceneLoad& load, uint8_t version) {
    ViewDocument& d = load.document;
    ViewCamera dropped = {};
    ViewCamera& camera = load.camerasRead == 0 ? d.camera : (load.camerasRead == 1 ? d.savedCamera : dropped);
    ++load.camerasRead;
    d.cameraLoaded = 1;
    return ReadCamera(load.reader, version, camera);
}

bool ReadSceneAnimation(SceneLoad& load, uint8_t version) {
    ViewDocument& d = load.document;
    Animation* animation = AppendRecord(d.animations, d.animationCount);
    *animation = Animation{};
    return ReadAnimation(load.reader, version, *animation);
}

// One chunk of the scene by its tag; false for a tag that has no place
// here or a chunk that cannot be read. end is set at the end chunk.
bool ReadChunk(SceneLoad& load, uint32_t tag, bool& end) {
    SceneReader& reader = load.reader;
    ViewDocument& d = load.document;
    const uint8_t v = ChunkVersionOf(tag);
    auto is = [tag](uint8_t kind, uint8_t first, uint8_t last) { return IsChunkTag(tag, kind, first, last); };
    if (is(DocumentChunk, 0x01, FirstDocumentWithOptions - 1)) return ReadOldDocument(reader, v, d);
    if (is(DocumentChunk, FirstDocumentWithOptions, DocumentVersion)) return ReadDocument(load, v);
    if (is(LayerListChunk, 0x01, LayerListVersion)) return ReadLayerList(reader, v, *d.layers, load.showProgress);
    if (is(LightChunk, 0x01, LightVersion)) return ReadLight(reader, d.light);
    if (is(CameraChunk, 0x01, CameraVersion)) return ReadSceneCamera(load, v);
    if (is(SlideChunk, 0x01, SlideVersion)) return ReadSlide(reader, v, *d.AppendSlide(), d, load.viewer);
    if (is(PageSetupChunk, 0x01, PageSetupVersion)) {
        load.pageSetupRead = true;
        return ReadPageSetup(reader, *d.printSetup);
    }
    if (is(AnimationChunk, 0x01, AnimationVersion)) return ReadSceneAnimation(load, v);
    if (is(MatrixChunk, 0x01, MatrixVersion)) return ReadMatrix(reader, d.layers->modelMatrix);
    end = tag == EndChunkTag;
    return end;
}

// Every chunk up to the end chunk; each takes at least its head, so the
// loop ends with the data.
bool ReadChunks(SceneLoad& load) {
    for (bool end = false; !end;) {
        ChunkHead head;
        if (!ReadChunkHead(load.reader, head) || !ReadChunk(load, head.tag, end)) return false;
    }
    return true;
}

// What smoothing the loaded layers will take once they are adopted; an
// instance's was charged with its copy.
bool ChargeSmoothing(const LayerList& layers) {
    for (int i = 0; i < layers.layerCount; ++i) {
        const Layer& layer = *layers.layers[i];
        if (!layer.instance && !ChargeLoad(layer.SmoothingBytes())) return false;
    }
    return true;
}

}  // namespace

uint32_t LoadScene(SceneReader& reader, ViewDocument& document, bool showProgress) {
    // Everything the load builds counts against one budget set from the
    // machine's and the process's memory; past it the file is answered as
    // too large.
    LoadBudget budget(MachineLoadBudget());
    SceneViewerSettings viewer = SceneViewerSettings::Current();
    uint32_t result = ReadFileHeader(reader, viewer);
    if (result != SceneLoaded) return result;

    ViewDocument loaded(0, 0, document.antiAliasing, 0, document.kind);
    loaded.layers = new LayerList();
    SceneLoad load{reader, loaded, viewer, showProgress};
    const bool read = ReadChunks(load);
    if (budget.refused) return SceneTooLarge;
    if (!read) return SceneDamaged;
    LayerList& layers = *loaded.layers;
    if (!IsIdentityMatrix(layers.modelMatrix)) layers.Transform(layers.modelMatrix, true);
    layers.UpdateBounds();
    // The page-setup camera's screen values, for the scene's size: before
    // the rules are checked, since a scene whose extent a float cannot hold
    // gives that camera no finite step.
    if (load.pageSetupRead) loaded.printSetup->camera.Init(loaded.layers, document.viewWidth, document.viewHeight);
    // A scene that read but breaks a rule of the model is as damaged as
    // one that did not read.
    if (!ValidateScene(loaded)) return SceneDamaged;
    if (!ChargeSmoothing(layers)) return SceneTooLarge;

    ViewDocument& d = document;
    d.AdoptScene(loaded);
    viewer.Apply();
    d.UpdateVisibleBounds();
    d.ComputeNormals();
    d.ComputeSmoothing(false);
    return SceneLoaded;
}
