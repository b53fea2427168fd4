/*
 * Builds a height grid from a BenchTerrain. AddBenchTerrain makes one layer per band and passes it
 * to FillBenchTerrainLayer, which adds vertices row by row and then triangles that index them, so
 * the layer must arrive empty for the indices to fit.
 */
#include "bench_terrain.h"

#include <cmath>

#include "layer.h"
#include "layer_list.h"

void FillBenchTerrainLayer(Layer& layer, const BenchTerrain& t, int l) {
    const int rows = t.Rows(), columns = t.columns, firstRow = l * t.rowsPerLayer;
    const float width = t.width > 0.0f ? t.width : float(columns), depth = t.depth > 0.0f ? t.depth : float(rows);
    const int waveColumns = t.waveColumns > 0 ? t.waveColumns : columns, waveRows = t.waveRows > 0 ? t.waveRows : rows;
    // Runs one row past the band, so neighbouring layers each hold a copy of their common row:
    // with 100 rows per layer, row 100 ends layer 0 and starts layer 1.
    for (int r = 0; r <= t.rowsPerLayer; ++r) {
        const int row = firstRow + r, j = row * waveRows / rows;
        for (int c = 0; c <= columns; ++c) {
            const int i = c * waveColumns / columns;
            layer.AddVertex(width * c / columns, depth * row / rows,
                            t.amplitude * std::sin(i * 0.05f) * std::cos(j * t.rowWave), t.isPoint);
        }
    }
    for (int r = 0; r < t.rowsPerLayer; ++r) {
        for (int c = 0; c < columns; ++c) {
            const uint32_t v = uint32_t(r * (columns + 1) + c), colour = t.colour ? t.colour(r, c) : 0x808080u;
            // With 500 columns the first quad has corners 0, 1, 502 and 501, split along 0-502.
            layer.AddTriangle(v, v + 1, v + uint32_t(columns) + 2, colour, 0);
            layer.AddTriangle(v, v + uint32_t(columns) + 2, v + uint32_t(columns) + 1, colour, 0);
        }
    }
    layer.hasGeometry = 1;
}

void AddBenchTerrain(LayerList& list, const BenchTerrain& terrain) {
    for (int l = 0; l < terrain.layerCount; ++l) FillBenchTerrainLayer(*list.AddLayer("terrain"), terrain, l);
}
