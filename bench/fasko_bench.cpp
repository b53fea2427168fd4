// Importing a large 3DS (about 20 MB, a million triangles in 16 tiles, made
// by scripts/make-terrain-3ds.py) through the filter host and the 3DS
// filter module, beside assimp's reader on the same file (filter_bench.h).
//   fasko_bench <terrain.3ds>
// Goals: ten times assimp's speed, a peak no higher than assimp's.
#include "filter_bench.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fasko_bench <terrain.3ds>\n");
        return 2;
    }
    return CompareWithAssimp("Fasko", argv[1], 10) ? 0 : 1;
}
