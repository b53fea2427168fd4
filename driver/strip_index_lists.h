// Index lists of a strip primitive built from the framework's connectivity
// list, for drawing it strip by strip with glDrawElements: one index
// array, the start of each strip in it and, for the facet paths, the face
// each vertex completes. Triangle strips with vertex normals are rebuilt
// so that every triangle drawn faces along the normal of its middle
// vertex, cut into several GL strips where a GL strip's alternating
// winding would turn one the wrong way.
//
// Connectivity lists (signed entries, a strip's last vertex complemented):
//   kind 0, one run of points: vertex indices;
//   kind 1, linestrips: first vertex, then (vertex, segment) pairs;
//   kind 2, triangle strips: two vertices, then (vertex, face) pairs;
// the entry after a strip's last vertex is complemented at the list's end.
#pragma once

#include <cstdint>
#include <vector>

#include "ht_geometry.h"

enum StripListKind : int32_t { kPointRun = 0, kLinestripLists = 1, kTristripLists = 2, kNoLists = 255 };

struct StripIndexLists {
    int32_t kind = kNoLists;
    std::vector<uint32_t> indices;
    std::vector<int32_t> strip_starts;  // ascending offsets into indices
    std::vector<int32_t> face_indices;  // with the facet flag: one per index
};

struct StripSource {
    const std::vector<int32_t>* connectivity = nullptr;
    const HT_Point* points = nullptr;
    const double* double_points = nullptr;  // 3 a point, or null
    int32_t point_count = 0;
    const HT_Vector* normals = nullptr;  // one a point, or null
};

// The work space the builders reuse from call to call.
struct StripScratch {
    std::vector<int32_t> vertices;
    std::vector<int32_t> faces;
    std::vector<int32_t> starts;
};

// Builds the lists of the kind; false (and empty lists) for another kind
// or a list that names a point out of range or breaks off.
bool BuildStripIndexLists(const StripSource& source, int32_t kind, bool facet, StripScratch& scratch,
                          StripIndexLists& out);

// A shell's faces as the framework cuts them: triangle strips over
// consecutive corners (strip k holds strip_lengths[k] corners, following
// those of strip k - 1), with a position and maybe a normal per corner.
struct ShellCorners {
    const std::vector<int32_t>* strip_lengths = nullptr;
    const HT_Point* positions = nullptr;
    const HT_Vector* normals = nullptr;  // one a corner, or null
    int32_t corner_count = 0;
};

// The GL strips of a shell, as corner numbers. With corner normals, and
// unless asked to take the strips as they stand, every triangle faces along
// the normal of its middle corner, as the triangle strips with normals are
// rebuilt: a triangle that a GL strip would draw turned round starts a run
// of its own, whichever parity it has in the strip. Otherwise each strip
// of 3 corners or more is copied. False (and empty lists) when the lengths
// name corners the shell does not have.
bool BuildShellStripLists(const ShellCorners& shell, bool as_they_stand, StripScratch& scratch, StripIndexLists& out);

// The orientation test of the strip builders: the normal of (a, b, c)
// against b's vertex normal; 0 within the tolerance of 0.001.
float TriangleFacing(const StripSource& source, int32_t a, int32_t b, int32_t c);
