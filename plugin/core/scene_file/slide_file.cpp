// Slides in the scene file: the slide chunk with its layer records and
// annotations.
#include <cstdlib>

#include "annotation.h"
#include "checked_alloc.h"
#include "identity_matrix.h"
#include "layer.h"
#include "layer_list.h"
#include "load_budget.h"
#include "scene_fields.h"
#include "scene_file_chunks.h"
#include "scene_record_chunks.h"
#include "scene_records.h"
#include "slide.h"
#include "view_document.h"

namespace {

// Slide chunks below this version end after the slide's flags, so ReadSlide looks for annotations
// only from here on.
constexpr uint8_t SlideWithAnnotationsVersion = 0x02;
// The shortest layer record (0302 with empty geometry) and annotation chunk.
constexpr uint32_t MinLayerRecordLength = ChunkHeadSize + 13 + 3 * (ChunkHeadSize + 4);
// The 38 bytes are the type and four floats (20), two empty texts of one byte each (2) and the
// four closing numbers (16). A field added to AnnotationFields changes this sum.
constexpr uint32_t MinAnnotationLength = ChunkHeadSize + 38;

// One field list serves both directions: Io is a FieldWriter over a const annotation or a
// FieldReader over one to fill, so the written and read order cannot drift apart. The chain stops
// at the first field that fails and leaves the later ones untouched.
template <typename Io, typename Record>
bool AnnotationFields(Io& io, Record& a) {
    return io.U32(a.type) && io.Float(a.x1) && io.Float(a.y1) && io.Float(a.x2) && io.Float(a.y2) &&
           io.HeapText(a.text) && io.HeapText(a.author) && io.U32(a.colour) && io.U32(a.date) && io.U32(a.time) &&
           io.U32(a.flags);
}

// A document without a layer list counts as having no layers, for writing and reading alike.
int32_t LayerCountOf(const ViewDocument& document) { return document.layers ? document.layers->layerCount : 0; }

// One layer record per layer of the document, written from the slide's
// states through an empty layer that carries them: a record holds the
// settings and empty geometry chunks.
bool WriteLayerStates(SceneTarget& target, const Slide& slide, const ViewDocument& document) {
    Layer carrier(0, "");
    const int32_t n = LayerCountOf(document);
    // Without a layer list the loop below does not run, so the 32 is never used to write a record.
    const uint32_t precision = document.layers ? document.layers->geometryPrecision : 32;
    for (int32_t i = 0; i < n; ++i) {
        LayerState state;
        // The file stores no count of these records; the reader takes it from the document. A
        // slide with fewer states than layers is therefore filled up from the layers themselves:
        // with 2 states and 3 layers, records 0 and 1 come from the slide and record 2 from the
        // layer as it is now.
        if (slide.layerStates && i < slide.layerStateCount) state = slide.layerStates[i];
        else state.Take(*document.layers->layers[i]);
        carrier.creaseAngle = state.creaseAngle;
        carrier.opacity = state.opacity;
        carrier.visible = state.visible;
        carrier.alwaysWireframe = state.alwaysWireframe;
        if (!WriteLayer(target, carrier, precision)) return false;
    }
    return true;
}

// Each stored layer record is read into a layer of its own, of which the
// slide keeps the four settings.
bool ReadLayerStates(SceneReader& reader, Slide& slide, int32_t n) {
    if (n <= 0) return true;
    // Checked before anything is allocated, in 64 bits so that the product cannot wrap: the bytes
    // left must be able to hold n records of the shortest kind.
    if (!reader.Has(uint64_t(n) * MinLayerRecordLength)) return false;
    if (!ChargeLoad(uint64_t(n) * sizeof(LayerState))) return reader.Fail();
    slide.layerStates = static_cast<LayerState*>(CheckedCalloc(size_t(n), sizeof(LayerState)));
    if (!slide.layerStates) return reader.Fail();
    // The zeroed array belongs to the slide from here, so a record that fails further on leaves a
    // full-length array whose remaining states are zero.
    slide.layerStateCount = n;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t version;
        if (!ReadChunkOf(reader, LayerChunk, 0x02, LayerVersion, version)) return false;
        Layer record(0, "");
        if (!ReadLayer(reader, version, record)) return false;
        slide.layerStates[i].Take(record);
    }
    return true;
}

bool ReadAnnotations(SceneReader& reader, Slide& slide) {
    uint32_t count;
    if (!ReadCount(reader, count, MinAnnotationLength)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t version;
        // Starts zeroed, so that FreeText after a failure partway finds null for a text not yet
        // reached.
        Annotation annotation = {};
        if (!ReadChunkOf(reader, AnnotationChunk, 0x01, AnnotationVersion, version)) return false;
        if (!ReadAnnotation(reader, annotation)) {
            // The slide does not have this annotation yet, so the texts read so far must be let go
            // here.
            annotation.FreeText();
            return false;
        }
        slide.AddAnnotation(annotation);
    }
    return true;
}

// The model matrix, which may be missing, then the light, which may not.
bool ReadMatrixAndLight(SceneReader& reader, Slide& slide) {
    ChunkHead head;
    if (!ReadChunkHead(reader, head)) return false;
    // Set first, so a slide stored without a matrix chunk gets the identity.
    SetIdentityMatrix(slide.modelMatrix);
    // Reading a chunk head consumes it. If it was the matrix's, the next head must be read before
    // the light can be checked; if not, the head in hand is already the one to check.
    if (head.tag == ChunkTag(MatrixChunk, MatrixVersion)) {
        if (!ReadMatrix(reader, slide.modelMatrix) || !ReadChunkHead(reader, head)) return false;
    }
    if (head.tag != ChunkTag(LightChunk, LightVersion)) return reader.Fail();
    return ReadLight(reader, slide.light);
}

}  // namespace

// Writes the fields only; the chunk head around them is the caller's, as in WriteSlide.
bool WriteAnnotation(SceneTarget& target, const Annotation& annotation) {
    FieldWriter io{target};
    return AnnotationFields(io, annotation);
}

// Expects the chunk head to be read already. On failure the annotation may hold texts, which the
// caller has to free.
bool ReadAnnotation(SceneReader& reader, Annotation& annotation) {
    FieldReader io{reader};
    return AnnotationFields(io, annotation);
}

// The order of the fields here is the file format, and ReadSlide follows it step by step.
bool WriteSlide(SceneTarget& target, const Slide& slide, const ViewDocument& document,
                const SceneViewerSettings& viewer) {
    FieldWriter io{target};
    return WriteChunk(target, ChunkTag(SlideChunk, SlideVersion), [&] {
        if (!(io.Text(slide.name, sizeof(slide.name)) && WriteCameraChunk(target, slide.camera) &&
              WriteLayerStates(target, slide, document) && WriteOptionsChunk(target, slide.options, viewer) &&
              WriteMatrixChunk(target, slide.modelMatrix) && WriteLightChunk(target, slide.light) &&
              io.U32(slide.colourScheme) && io.Bytes(slide.customColours, sizeof(slide.customColours)) &&
              io.U32(slide.flags))) {
            return false;
        }
        // A null array or a count of zero or less is written as 0; a negative count cast directly
        // would announce billions of annotations.
        const uint32_t count = uint32_t(slide.annotations && slide.annotationCount > 0 ? slide.annotationCount : 0);
        if (!io.U32(count)) return false;
        for (uint32_t i = 0; i < count; ++i) {
            if (!WriteChunk(target, ChunkTag(AnnotationChunk, AnnotationVersion),
                            [&] { return WriteAnnotation(target, slide.annotations[i]); })) {
                return false;
            }
        }
        return true;
    });
}

// The document's layers must be in place before its slides are read, since their number says how
// many layer records to expect. A failure leaves the slide partly filled, with nothing undone
// here.
bool ReadSlide(SceneReader& reader, uint8_t version, Slide& slide, const ViewDocument& document,
               SceneViewerSettings& viewer) {
    uint8_t cameraVersion, optionsVersion;
    if (!(ReadString(reader, slide.name, sizeof(slide.name)) &&
          ReadChunkOf(reader, CameraChunk, CameraVersion, CameraVersion, cameraVersion) &&
          ReadCamera(reader, cameraVersion, slide.camera) && ReadLayerStates(reader, slide, LayerCountOf(document)) &&
          ReadChunkOf(reader, OptionsChunk, 0x01, OptionsVersion, optionsVersion) &&
          ReadOptions(reader, optionsVersion, slide.options, viewer) && ReadMatrixAndLight(reader, slide) &&
          ReadU32(reader, slide.colourScheme) && ReadBytes(reader, slide.customColours, sizeof(slide.customColours)) &&
          ReadU32(reader, slide.flags))) {
        return false;
    }
    // A version 1 slide is complete at this point and succeeds without reading further.
    return version < SlideWithAnnotationsVersion || ReadAnnotations(reader, slide);
}
