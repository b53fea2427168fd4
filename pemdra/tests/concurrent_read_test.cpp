// Documents read at once on several threads: each read has its own pair,
// budget and progress, so a file refused for its counts on one thread
// never makes another thread's file fail, and a DWG read beside them
// keeps its own state too. Run under the sanitizers in the native build.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dwg_test_objects.h"
#include "dxf_entity_block.h"
#include "pemdra_document.h"
#include "pemdra_test_support.h"

namespace {

using pemdra_test::Bytes;
using pemdra_test::ToBytes;

// A file of about 40 KB with two light-weight polylines announcing
// vertices: 4000 and 4000 fit its read budget, 4000 and 6000 do not.
Bytes PolylineFile(const char* secondCount) {
    return ToBytes(pemdra_test::TextPairs({{0, "SECTION"},
                                           {2, "HEADER"},
                                           {9, "$MENU"},
                                           {1, std::string(40000, 'm')},
                                           {0, "ENDSEC"},
                                           {0, "SECTION"},
                                           {2, "ENTITIES"},
                                           {0, "LWPOLYLINE"},
                                           {90, "4000"},
                                           {0, "LWPOLYLINE"},
                                           {90, secondCount},
                                           {0, "LINE"},
                                           {8, "last"},
                                           {0, "ENDSEC"},
                                           {0, "EOF"}}));
}

int ModelEntities(PemdraAPI& d) {
    DxfEntityBlock* model = d.FindBlock("*MODEL_SPACE");
    return model ? model->entities.count : -1;
}

// What one read of the bytes gives, alone: its answer and the entities of
// model space.
std::pair<int, int> ReadAlone(const Bytes& bytes, bool dwg) {
    PemdraAPI d;
    const int result = dwg ? d.OpenDwgMemory(bytes, ~DxfObjectMask(0)) : d.OpenDxfMemory(bytes, ~DxfObjectMask(0));
    return {result, ModelEntities(d)};
}

TEST(ConcurrentRead, TwoDocumentsReadAtOnceShareNothing) {
    const Bytes fits = PolylineFile("4000");
    const Bytes refused = PolylineFile("6000");
    const Bytes drawing = pemdra_test::DwgDrawing("AC1015", {});
    constexpr int Rounds = 40;
    std::atomic<int> wrong{0};
    std::atomic<bool> go{false};
    ASSERT_EQ(ReadAlone(fits, false), std::make_pair(1, 3));
    ASSERT_EQ(ReadAlone(refused, false).first, 0);
    ASSERT_EQ(ReadAlone(drawing, true).first, 1);
    auto reader = [&](const Bytes& bytes, bool dwg) {
        const std::pair<int, int> alone = ReadAlone(bytes, dwg);
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < Rounds; ++i) {
            if (ReadAlone(bytes, dwg) != alone) ++wrong;
        }
    };
    std::vector<std::thread> threads;
    threads.emplace_back(reader, std::cref(fits), false);
    threads.emplace_back(reader, std::cref(refused), false);
    threads.emplace_back(reader, std::cref(drawing), true);
    go = true;
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
