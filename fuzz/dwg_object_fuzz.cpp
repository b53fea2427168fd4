// Fuzz target: DWG objects read by the object walks, each framed with its
// correct size and check value so that what the fuzzer makes reaches the
// object readers rather than stopping at the frame. The first byte picks
// the version (R13, R14, R2000), the second how many objects (1 to 4); the
// rest is cut into that many objects' data (each starting with its type),
// listed by the object map under the handles 0x10, 0x11, ...
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "dwg_test_objects.h"
#include "pemdra_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static const char* const versions[3] = {"AC1012", "AC1014", "AC1015"};
    const char* version = versions[data[0] % 3];
    const size_t count = 1 + data[1] % 4;
    const std::span<const unsigned char> rest(data + 2, size - 2);
    std::vector<std::pair<uint32_t, pemdra_test::DwgBytes>> objects;
    const size_t each = rest.size() / count;
    for (size_t i = 0; i < count; ++i) {
        const auto part = rest.subspan(i * each, i + 1 == count ? rest.size() - i * each : each);
        objects.emplace_back(uint32_t(0x10 + i),
                             pemdra_test::DwgFramed(pemdra_test::DwgBytes(part.begin(), part.end())));
    }
    PemdraAPI document;
    document.OpenDwgMemory(pemdra_test::DwgDrawing(version, objects), ~DxfObjectMask(0));
    document.CloseDxf();
    return 0;
}
