// Importing a large three-dimensional design file (about 90 MB over 63
// levels: line strings, complex chains and shapes, shapes, points and
// texts, written by GDAL's DGN writer through scripts/make-large-dgn.py)
// through the filter host and the design-file filter module, beside
// `ogr2ogr -f Memory` (gdal-bin) on the same file, which decodes every
// element into a geometry as the import does (`ogrinfo -so` decodes none,
// and is no peer of an import). The two run in pairs, alternately, each in
// a process of its own; the median of the pairs' ratios is printed.
//   calvex_bench <large.dgn>
// Goals: one and a half times GDAL's speed, a peak no higher than today's.
#include "filter_bench.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: calvex_bench <large.dgn>\n");
        return 2;
    }
    const char* path = argv[1];
    return CompareWithPeer("Calvex", path, 1.5, "ogr2ogr -f Memory",
                           {"ogr2ogr", "-f", "Memory", "/vsimem/calvex_bench", path}, 5,
                           "GDAL makes a feature with its geometry and fields of every element and copies it into a "
                           "layer in memory; the import also tessellates curves, fills closed shapes with triangles, "
                           "and cleans and bounds the scene's layers")
               ? 0
               : 1;
}
