// Importing a large VRML 2.0 file and its VRML 1.0 twin (about 40 MB and a
// million triangles each, made by scripts/make-large-vrml.py) through the
// filter host and the VRML filter module, beside Coin's reader on the same
// files (coin_read: read all, then the bounding box), alternately in one
// run (filter_bench.h).
//   brenvo_bench <large2.wrl> <large1.wrl>
// Goals: 1.5 times Coin's speed, a peak no higher than Coin's. The scene
// the host keeps (its vertex, edge and triangle records) is part of our
// peak and alone outweighs Coin's, so the filter's own share is printed
// beside it: our peak less the records the host holds at the end.
#include <sys/resource.h>

#include "filter_bench.h"
#include "layer.h"
#include "mesh_records.h"

namespace {

// What coin_read does that the import does not, and the reverse.
constexpr const char* CoinDifference =
    "coin_read builds Coin's scene graph and walks it for the bounding box of its points; the import also "
    "triangulates every face and sends each face's sides as edges into the host's layers, which the host checks";

// One more import in a child of its own: prints its peak, the host's
// records at the end and the rest, which is the filter's; false when the
// import failed.
bool PrintFilterShare(const char* path, double peerPeakMegabytes) {
    const std::string modulePath = ModuleLibrary::ProgramDirectory() + "Brenvo" + ModuleLibrary::Suffix();
    const Run run = InChild([&] {
        return ImportThroughHost(modulePath, path, [&](const ViewDocument& document) {
            double held = 0;
            for (int32_t i = 0; i < document.layers->layerCount; ++i) {
                const Layer& layer = *document.layers->layers[i];
                held += double(layer.vertexCount) * sizeof(MeshVertex) + double(layer.edgeCount) * sizeof(MeshEdge) +
                        double(layer.triangleCount) * sizeof(MeshTriangle);
            }
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            const double peak = double(usage.ru_maxrss) / 1024.0, scene = held / (1024.0 * 1024.0);
            std::printf(
                "  host's scene records %.0f MB of the peak %.0f MB: the filter's own share %.0f MB, %.2f x "
                "coin_read's peak (goal 1 at most)\n",
                scene, peak, peak - scene, (peak - scene) / peerPeakMegabytes);
            std::fflush(stdout);
        });
    });
    return run.ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: brenvo_bench <large2.wrl> <large1.wrl>\n");
        return 2;
    }
    const std::string coin = ModuleLibrary::ProgramDirectory() + "coin_read";
    bool ok = true;
    for (int i = 1; i <= 2; ++i) {
        ok = CompareWithPeer("Brenvo", argv[i], 1.5, "coin_read", {coin, argv[i]}, 5, CoinDifference) && ok;
        const Run peer = Command({coin, argv[i]});
        ok = peer.ok && PrintFilterShare(argv[i], peer.peakMegabytes) && ok;
    }
    return ok ? 0 : 1;
}
