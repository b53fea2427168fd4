// Writing a scene: the scene file, and the self-running package.
#include <string>

#include "animation.h"
#include "file_position.h"
#include "file_replace.h"
#include "layer_list.h"
#include "print_setup.h"
#include "scene_fields.h"
#include "scene_file.h"
#include "scene_file_chunks.h"
#include "scene_package.h"
#include "scene_record_chunks.h"
#include "scene_records.h"
#include "scene_viewer_settings.h"
#include "slide.h"
#include "view_document.h"

namespace {

// The name a scene file is written under before it takes the place of
// the file at path: in the same folder, so that the move replaces it in
// one step.
std::string TemporaryPath(const char* path) { return std::string(path) + ".saving"; }

// The document chunk's body: options, sizes, texts, slideshow settings,
// then the chunks of the model matrix, the cameras, the light, the layer
// list, the slides, the animations and the page setup.
bool WriteDocument(SceneTarget& target, const ViewDocument& d, const LayerList& list, const SceneViewerSettings& viewer,
                   bool showProgress) {
    FieldWriter io{target};
    if (!(WriteOptionsChunk(target, d, viewer) && io.I32(d.viewWidth) && io.I32(d.viewHeight) &&
          io.I32(d.bufferWidth) && io.I32(d.bufferHeight) && io.HeapText(d.informationText) &&
          io.HeapText(d.headerText) && io.U8(d.slideshowManual) && io.U32(d.slideDelay) && io.U8(d.showHeader) &&
          WriteMatrixChunk(target, list.modelMatrix) && WriteCameraChunk(target, d.camera) &&
          WriteCameraChunk(target, d.savedCamera) && WriteLightChunk(target, d.light) &&
          WriteLayerList(target, list, showProgress))) {
        return false;
    }
    for (int i = 0; i < d.slideCount; ++i) {
        if (!WriteSlide(target, d.slides[i], d, viewer)) return false;
    }
    for (int i = 0; i < d.animationCount; ++i) {
        if (!WriteChunk(target, ChunkTag(AnimationChunk, AnimationVersion),
                        [&] { return WriteAnimation(target, d.animations[i]); })) {
            return false;
        }
    }
    return WritePageSetupChunk(target, *d.printSetup);
}

// A scene file at path, written beside it and moved in place once
// complete.
bool SaveSceneFile(const char* path, const ViewDocument& document) {
    const std::string temporary = TemporaryPath(path);
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool written = WriteScene(file, document, true);
    written = std::fflush(file) == 0 && !std::ferror(file) && written;
    written = std::fclose(file) == 0 && written;
    if (written && ReplaceFileWith(temporary.c_str(), path)) return true;
    std::remove(temporary.c_str());
    return false;
}

bool SavePackage([[maybe_unused]] const char* path, [[maybe_unused]] uint32_t kind,
                 [[maybe_unused]] const ViewDocument& document) {
#ifdef _WIN32
    return WriteScenePackage(path, kind, [&](FILE* file) { return WriteScene(file, document, true); });
#else
    // The viewer runtime and the packaging tool exist on Windows only.
    return false;
#endif
}

}  // namespace

bool WriteScene(FILE* file, const ViewDocument& document, bool showProgress) {
    const int64_t start = FileTell(file);
    if (start < 0) return false;
    SceneTarget target = SceneTarget::OnFile(file);
    const SceneViewerSettings viewer = SceneViewerSettings::Current();
    const LayerList none;
    const LayerList& list = document.layers ? *document.layers : none;
    FieldWriter io{target};
    // The viewer writes no author.
    return WriteChunk(target, ChunkTag(FileVersionTag, FileVersion),
                      [&] {
                          return io.Bytes(SceneVersionTag, sizeof(SceneVersionTag)) && io.U32(viewer.colourScheme) &&
                                 io.Bytes(viewer.customColours, sizeof(viewer.customColours)) && io.U8(0) &&
                                 WriteChunk(target, ChunkTag(DocumentChunk, DocumentVersion), [&] {
                                     return WriteDocument(target, document, list, viewer, showProgress);
                                 });
                      }) &&
           WriteSceneEnd(target, start);
}

bool SaveScene(ViewDocument& document, const char* path, uint32_t packageKind) {
    if (!path) return false;
    bool saved = false;
    if (packageKind == 0) saved = SaveSceneFile(path, document);
    else if (packageKind == BasicPackage || packageKind == ExtendedPackage) {
        saved = SavePackage(path, packageKind, document);
    }
    if (saved) document.modified = 0;
    return saved;
}
