/*
 * Turns options, cameras, the light, matrices and the page setup into chunks and back. For
 * options, cameras and lights one template names the fields in file order and runs with a
 * FieldWriter to save and a FieldReader to load, so both directions share one order. The write
 * functions run it inside WriteChunk; the readers start behind the tag and length, which
 * ReadChunkOf consumes, and then derive what the file does not hold. They fill the caller's record
 * directly, so a failed read can leave it partly changed.
 */
#include "scene_record_chunks.h"

#include "mesh_records.h"
#include "print_setup.h"
#include "scene_fields.h"
#include "scene_file_chunks.h"
#include "scene_light.h"
#include "scene_options.h"
#include "scene_viewer_settings.h"
#include "view_camera.h"

namespace {

// Options versions that brought fields in.
constexpr uint8_t OptionsWithSection = 0x02;
constexpr uint8_t OptionsWithSun = 0x03;
constexpr uint8_t OptionsWithLightSymbol = 0x04;
constexpr uint8_t OptionsWithPreferences = 0x05;
constexpr uint8_t OptionsWithRotateMode = 0x06;
constexpr uint8_t CameraWithName = 0x02;

// A light of the former 0..15 scale.
constexpr float FormerLightScale = 0.06666667f;

template <typename Io, typename Options, typename Viewer>
bool OptionsFields(Io& io, uint8_t version, Options& o, Viewer& v) {
    // Versions 04 to 06 put their additions in front of the older fields: version 06 has eight U8
    // fields before shadows, version 05 seven, version 04 one and version 03 none. Moving one of
    // these tests would shift everything read after it.
    if (version >= OptionsWithLightSymbol && !io.U8(o.lightVisible)) return false;
    if (version >= OptionsWithPreferences &&
        !(io.U8(v.showHouse) && io.U8(v.showPattern) && io.U8(v.wireframeToggle) && io.U8(v.stepByStepRendering) &&
          io.U8(v.tooltipsOn) && io.U8(v.autoRefresh))) {
        return false;
    }
    if (version >= OptionsWithRotateMode && !io.U8(v.rotateObjectMode)) return false;
    if (!(io.U8(o.shadows) && io.U8(o.baseVisible) && io.U8(o.outlines) && io.U32(o.outlineStyle) &&
          io.U8(o.backFaceCulling) && io.U8(o.autoOrientedFaces) && io.U8(o.antiAliasing) && io.U8(o.smoothingFilter) &&
          io.U32(o.renderMode) && io.U8(o.inverseFaces) && io.U8(o.layersOffInWireframe) && io.U32(o.layerMode) &&
          io.I32(o.currentLayer))) {
        return false;
    }
    if (version >= OptionsWithSection && !(io.U8(o.sectionCut) && io.Floats(o.clipPlane, 4))) return false;
    // Versions 02 and 03 grew at the end instead, so an older body is complete here. The base, sun
    // and password fields are then not touched by this function.
    if (version < OptionsWithSun) return true;
    return io.U32(o.baseType) && io.U32(o.baseCells) && io.Float(o.sunLongitude) && io.Float(o.sunLatitude) &&
           io.Float(o.sunTimeZone) && io.U32(o.sunDay) && io.U32(o.sunMonth) && io.U32(o.sunYear) &&
           io.U32(o.sunHour) && io.U32(o.sunMinute) && io.U32(o.sunSecond) && io.Bytes(o.openPassword, PasswordSize) &&
           io.Bytes(o.writePassword, PasswordSize);
}

template <typename Io, typename Camera>
bool CameraFields(Io& io, uint8_t version, Camera& c) {
    if (version >= CameraWithName && !io.Text(c.name, sizeof(c.name))) return false;
    return io.U32(c.viewKind) && io.Float(c.focal) && io.Float(c.eye.x) && io.Float(c.eye.y) && io.Float(c.eye.z) &&
           io.Float(c.target.x) && io.Float(c.target.y) && io.Float(c.target.z) && io.Float(c.distance) &&
           io.Float(c.azimuth) && io.Float(c.elevation) && io.U32(c.cameraValue) && io.U8(c.parallel);
}

template <typename Io, typename Light>
bool LightFields(Io& io, Light& l) {
    return io.Float(l.ambiance) && io.Float(l.intensity) && io.Float(l.azimuth) && io.Float(l.elevation) &&
           io.U8(l.glossiness);
}

}  // namespace

bool ReadChunkOf(SceneReader& reader, uint8_t kind, uint8_t first, uint8_t last, uint8_t& version) {
    ChunkHead head;
    if (!ReadChunkHead(reader, head)) return false;
    version = ChunkVersionOf(head.tag);
    return IsChunkTag(head.tag, kind, first, last) || reader.Fail();
}

bool WritePoint(SceneTarget& target, const MeshVertex& point) {
    return WriteFloat(target, point.x) && WriteFloat(target, point.y) && WriteFloat(target, point.z);
}

bool ReadPoint(SceneReader& reader, MeshVertex& point) {
    if (!(ReadFloat(reader, point.x) && ReadFloat(reader, point.y) && ReadFloat(reader, point.z))) return false;
    point.origX = point.x;
    point.origY = point.y;
    point.origZ = point.z;
    return true;
}

bool WriteOptionsChunk(SceneTarget& target, const SceneOptions& options, const SceneViewerSettings& viewer) {
    FieldWriter io{target};
    return WriteChunk(target, ChunkTag(OptionsChunk, OptionsVersion),
                      [&] { return OptionsFields(io, OptionsVersion, options, viewer); });
}

bool ReadOptions(SceneReader& reader, uint8_t version, SceneOptions& options, SceneViewerSettings& viewer) {
    FieldReader io{reader};
    if (!OptionsFields(io, version, options, viewer)) return false;
    // The stored forms hold at most 20 characters: whatever a file holds,
    // the fields stay terminated.
    options.openPassword[PasswordSize - 1] = '\0';
    options.writePassword[PasswordSize - 1] = '\0';
    return true;
}

bool WriteCameraChunk(SceneTarget& target, const ViewCamera& camera) {
    FieldWriter io{target};
    return WriteChunk(target, ChunkTag(CameraChunk, CameraVersion),
                      [&] { return CameraFields(io, CameraVersion, camera); });
}

bool ReadCamera(SceneReader& reader, uint8_t version, ViewCamera& camera) {
    FieldReader io{reader};
    // A version 01 body carries no name, so without this the record would keep the one it had
    // before.
    camera.name[0] = '\0';
    if (!CameraFields(io, version, camera)) return false;
    // Sines and cosines are not among the stored fields, so they can be refreshed only after both
    // angles have been read.
    camera.Update(CameraAzimuthChanged | CameraElevationChanged);
    return true;
}

bool WriteLightChunk(SceneTarget& target, const SceneLight& light) {
    FieldWriter io{target};
    return WriteChunk(target, ChunkTag(LightChunk, LightVersion), [&] { return LightFields(io, light); });
}

bool ReadLight(SceneReader& reader, SceneLight& light) {
    FieldReader io{reader};
    if (!LightFields(io, light)) return false;
    // Only the size of a value tells the two scales apart: a stored 9 becomes 0.6 and 15 about 1,
    // while 0.6 or 1.0 stays as it is. Ambiance and intensity are judged separately.
    if (light.ambiance > 1.0f) light.ambiance *= FormerLightScale;
    if (light.intensity > 1.0f) light.intensity *= FormerLightScale;
    light.UpdateDirection();
    return true;
}

bool WriteMatrixChunk(SceneTarget& target, const float matrix[16]) {
    return WriteChunk(target, ChunkTag(MatrixChunk, MatrixVersion), [&] { return WriteFloats(target, matrix, 16); });
}

// ReadFloats asks for all 64 bytes before it copies any, so a source with fewer left leaves the
// matrix as it was.
bool ReadMatrix(SceneReader& reader, float matrix[16]) { return ReadFloats(reader, matrix, 16); }

bool WritePageSetupChunk(SceneTarget& target, const PrintSetup& setup) {
    // The camera goes in as a complete chunk with its own tag and length, as the last part of this
    // body.
    return WriteChunk(target, ChunkTag(PageSetupChunk, PageSetupVersion), [&] {
        return WriteFloat(target, setup.offsetX) && WriteFloat(target, setup.offsetY) &&
               WriteBytes(target, &setup.zoom, sizeof(setup.zoom)) && WriteCameraChunk(target, setup.camera);
    });
}

bool ReadPageSetup(SceneReader& reader, PrintSetup& setup) {
    uint8_t version;
    // zoom is copied as raw bytes, as many as its type has, so changing that type changes the
    // format. The nested camera must carry exactly CameraVersion: one of version 01 is refused
    // here, although ReadCamera can read it.
    return ReadFloat(reader, setup.offsetX) && ReadFloat(reader, setup.offsetY) &&
           ReadBytes(reader, &setup.zoom, sizeof(setup.zoom)) &&
           ReadChunkOf(reader, CameraChunk, CameraVersion, CameraVersion, version) &&
           ReadCamera(reader, version, setup.camera);
}
