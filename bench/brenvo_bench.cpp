// Importing a large VRML 2.0 file and its VRML 1.0 twin (about 40 MB and a
// million triangles each, made by scripts/make-large-vrml.py) through the
// filter host and the VRML filter module, beside Coin's reader on the same
// files (coin_read: read all, then the bounding box), alternately in one
// run (filter_bench.h).
//   brenvo_bench <large2.wrl> <large1.wrl>
// Goals: 1.5 times Coin's speed, a peak no higher than Coin's.
#include "filter_bench.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: brenvo_bench <large2.wrl> <large1.wrl>\n");
        return 2;
    }
    const std::string coin = ModuleLibrary::ProgramDirectory() + "coin_read";
    bool ok = true;
    for (int i = 1; i <= 2; ++i) ok = CompareWithPeer("Brenvo", argv[i], 1.5, "coin_read", {coin, argv[i]}) && ok;
    return ok ? 0 : 1;
}
