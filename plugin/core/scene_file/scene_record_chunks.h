// The small record chunks of the scene file: display options (with the
// passwords and the viewer preferences), cameras, the light, model
// matrices and the page setup; and the helpers every chunk reader shares.
//
// Writers write a whole chunk (tag, back-patched length, body) to a file.
// Readers take the body of a chunk whose tag the caller has read, with the
// version from that tag, and read the fields of that version in order.
#pragma once

#include <cstdint>

struct MeshVertex;
struct SceneLight;
struct SceneOptions;
struct SceneReader;
struct SceneTarget;
struct SceneViewerSettings;
struct ViewCamera;
class PrintSetup;

// Reads a chunk's tag and length; false (the reader failed) unless the tag
// is of the kind with a version from first to last.
bool ReadChunkOf(SceneReader& reader, uint8_t kind, uint8_t first, uint8_t last, uint8_t& version);

// A point of the file: x, y, z. Reading sets both the current and the
// captured position.
bool WritePoint(SceneTarget& target, const MeshVertex& point);
bool ReadPoint(SceneReader& reader, MeshVertex& point);

// The options block of a document or a slide, and the viewer preferences
// (versions 05 and 06). The two passwords are copied as stored, 21 bytes
// each, and always come back terminated.
bool WriteOptionsChunk(SceneTarget& target, const SceneOptions& options, const SceneViewerSettings& viewer);
bool ReadOptions(SceneReader& reader, uint8_t version, SceneOptions& options, SceneViewerSettings& viewer);

// Version 01 has no name. Reading refreshes the sines and cosines.
bool WriteCameraChunk(SceneTarget& target, const ViewCamera& camera);
bool ReadCamera(SceneReader& reader, uint8_t version, ViewCamera& camera);

// Reading brings values of the former 0..15 scale into 0..1 and derives
// the direction again.
bool WriteLightChunk(SceneTarget& target, const SceneLight& light);
bool ReadLight(SceneReader& reader, SceneLight& light);

bool WriteMatrixChunk(SceneTarget& target, const float matrix[16]);
bool ReadMatrix(SceneReader& reader, float matrix[16]);

// Offsets, zoom and the page-setup camera (a nested camera chunk 0802).
// The camera's screen values are set by the document's reader once the
// scene's bounds are known.
bool WritePageSetupChunk(SceneTarget& target, const PrintSetup& setup);
bool ReadPageSetup(SceneReader& reader, PrintSetup& setup);
