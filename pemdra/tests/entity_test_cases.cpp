/*
 * Feeds entity records with DXF pairs, written out in a test or read from corpus files, and hands
 * each record to its case's check. For a corpus case the pairs of one entity are copied out of the
 * file first, then fed to a fresh record one by one. The search through a file ends at the first
 * entity that matches, and corpus cases are skipped when there is no corpus folder.
 */
#include "entity_test_cases.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dxf_file.h"

namespace pemdra_test {

int FeedEntity(DxfEntity& entity, const Pairs& pairs) {
    return Feed([&](DxfPair* p) { return entity.GetEntity(p); }, pairs);
}

void RunCases(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto entity = c.make();
        FeedEntity(*entity, c.pairs);
        c.check(*entity);
    }
}

std::string WrittenEntity(DxfEntity& entity, int precision) {
    return Written(3, false, [&](DxfFile& f) { return entity.Write(&f, 3, precision); });
}

Pairs Head(const char* name, const char* handle) {
    return {{0, name}, {5, handle}, {100, "AcDbEntity"}, {8, "L"}, {6, "BYLAYER"}, {62, "256"}};
}

Pairs Concat(Pairs a, const Pairs& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void ForEachEntity(const std::string& path, const std::string& name,
                   const std::function<bool(const std::vector<SavedPair>&)>& visit) {
    DxfFile dxf;
    if (!dxf.Open((TestData() + "/" + path).c_str())) return;
    std::vector<SavedPair> current;
    bool inEntity = false;
    DxfPair* pair = nullptr;
    while (dxf.GetNextPair(&pair)) {
        if (pair->code == 0) {
            // An entity is complete only when the next code 0 arrives, so its pairs go to visit
            // here, before the new name is looked at. The code 0 pair itself is not among them.
            if (inEntity && !visit(current)) return;
            current.clear();
            inEntity = name == pair->text.buffer;
            continue;
        }
        if (inEntity)
            current.push_back({pair->code, pair->text.buffer ? pair->text.buffer : "", pair->integer, pair->real});
    }
}

std::vector<SavedPair> EntityPairs(const std::string& path, const std::string& name, const std::string& handle) {
    std::vector<SavedPair> found;
    ForEachEntity(path, name, [&](const std::vector<SavedPair>& pairs) {
        if (!handle.empty()) {
            // Only the first code 5 counts, and it is compared as text: 1f does not find 1F. An
            // entity without one is passed over.
            const auto named = std::find_if(pairs.begin(), pairs.end(), [](const SavedPair& p) { return p.code == 5; });
            if (named == pairs.end() || named->text != handle) return true;
        }
        found = pairs;
        return false;
    });
    return found;
}

void FeedPairs(DxfEntity& entity, const std::vector<SavedPair>& pairs) {
    DxfPair pair;
    for (const auto& p : pairs) {
        pair.code = p.code;
        pair.text = p.text.c_str();
        pair.integer = p.integer;
        pair.real = p.real;
        entity.GetEntity(&pair);
    }
}

void RunCorpus(const std::vector<CorpusCase>& cases) {
    if (TestData().empty()) GTEST_SKIP() << "the DXF corpus (HV_TESTDATA or ../shared/testdata) is absent";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " " + c.name + " " + c.handle);
        const auto pairs = EntityPairs(c.file, c.name, c.handle);
        // The pairs are empty when the file does not open or holds no matching entity. The
        // assertion then leaves RunCorpus, so the cases after it do not run.
        ASSERT_FALSE(pairs.empty());
        auto entity = c.make();
        FeedPairs(*entity, pairs);
        c.check(*entity);
    }
}

}  // namespace pemdra_test
