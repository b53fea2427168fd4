// The benchmarks' scene: a terrain grid of quads, two triangles each, cut
// into layers of equal bands of rows, with wave-shaped heights. Each
// benchmark states its sizes, shape and colours, so that its figures keep
// counting the same scene.
#pragma once

#include <cstdint>

class Layer;
class LayerList;

struct BenchTerrain {
    int layerCount = 10;
    int rowsPerLayer = 100;  // quads along y in each layer
    int columns = 500;       // quads along x
    // The extent in x and in y; 0 gives one unit per quad.
    float width = 0.0f, depth = 0.0f;
    // Height amplitude sin(0.05 i) cos(rowWave j) at step (i, j) of a grid
    // of waveColumns x waveRows steps laid over the whole terrain, so that
    // terrains of other sizes keep one shape; 0 gives one step per quad.
    float amplitude = 2.0f, rowWave = 0.03f;
    int waveColumns = 0, waveRows = 0;
    uint8_t isPoint = 0;  // the flag every vertex is added with
    // The colour of the quad at (row within its layer, column); null: 0x808080.
    uint32_t (*colour)(int row, int column) = nullptr;

    int Rows() const { return layerCount * rowsPerLayer; }
};

// Adds the vertices and triangles of layer l of the terrain (0 to
// layerCount - 1) to layer, and marks it as holding geometry. The same
// calls fill a layer in the counting pass of a capture and in its filling
// pass.
void FillBenchTerrainLayer(Layer& layer, const BenchTerrain& terrain, int l);
// Adds the terrain to the list, one layer "terrain" per band.
void AddBenchTerrain(LayerList& list, const BenchTerrain& terrain);
