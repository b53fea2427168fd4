// Importing a large XGL (about 90 MB: 7 mesh tiles, 229,327 points and
// normals, 453,600 faces with material references, made by
// scripts/make-large-xgl.py) and the same text as ZGL through the filter
// host and the XGL/ZGL filter module, beside assimp's reader on the same
// files (filter_bench.h).
//   ebrin_bench <large.xgl> <large.zgl>
// Goals: three times assimp's speed, a peak no higher than assimp's.
#include "filter_bench.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ebrin_bench <large.xgl> <large.zgl>\n");
        return 2;
    }
    bool ok = CompareWithAssimp("Ebrin", argv[1], 3);
    ok = CompareWithAssimp("Ebrin", argv[2], 3) && ok;
    return ok ? 0 : 1;
}
