// What the entity record tests share: a record fed pairs as the text
// reader makes them, table-driven cases of one record class each, the
// bytes a record writes, and the pairs of real entities of the corpus fed
// to a record as the file gives them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dxf_entity.h"
#include "pemdra_test_support.h"

namespace pemdra_test {

using Pairs = std::vector<std::pair<int, std::string>>;

int FeedEntity(DxfEntity& entity, const Pairs& pairs);

template <class T>
std::function<std::unique_ptr<DxfEntity>()> Maker() {
    return [] { return std::unique_ptr<DxfEntity>(new T); };
}

// One case of a family: a record of class T fed the pairs, then checked.
struct Case {
    std::string name;
    std::function<std::unique_ptr<DxfEntity>()> make;
    Pairs pairs;
    std::function<void(DxfEntity&)> check;
};

template <class T>
Case Make(const std::string& name, const Pairs& pairs, std::function<void(T&)> check) {
    return {name, Maker<T>(), pairs, [check](DxfEntity& e) { check(static_cast<T&>(e)); }};
}

void RunCases(const std::vector<Case>& cases);

// The text file a record writes: version 3, precision decimals.
std::string WrittenEntity(DxfEntity& entity, int precision);
// The six pairs every record writes first.
Pairs Head(const char* name, const char* handle = "1F");
Pairs Concat(Pairs a, const Pairs& b);

// One pair of a file, kept.
struct SavedPair {
    int code;
    std::string text;
    int integer;
    double real;
};

// Gives visit the pairs of every entity named `name` in the corpus file
// at `path` (relative to the corpus folder), in file order, until visit
// answers false.
void ForEachEntity(const std::string& path, const std::string& name,
                   const std::function<bool(const std::vector<SavedPair>&)>& visit);

// The pairs of the entity named `name` in the corpus file at `path`
// (relative to the corpus folder) whose handle text is `handle`, or of
// the first entity of that name when `handle` is empty.
std::vector<SavedPair> EntityPairs(const std::string& path, const std::string& name, const std::string& handle);

// Feeds a record the kept pairs of a file, in order.
void FeedPairs(DxfEntity& entity, const std::vector<SavedPair>& pairs);

// A real entity of the corpus fed to a record of class T, then checked.
struct CorpusCase {
    std::string file;
    std::string name;
    std::string handle;
    std::function<std::unique_ptr<DxfEntity>()> make;
    std::function<void(DxfEntity&)> check;
};

template <class T>
CorpusCase Entity(const std::string& file, const std::string& name, const std::string& handle,
                  std::function<void(T&)> check) {
    return {file, name, handle, Maker<T>(), [check](DxfEntity& e) { check(static_cast<T&>(e)); }};
}

// Skips the test, with the reason, when the corpus is absent.
void RunCorpus(const std::vector<CorpusCase>& cases);

}  // namespace pemdra_test
