// What a block's copies cost before any is made. Whatever expands blocks
// from outside data (a drawing imported through a filter, a host drawing
// captured) reckons the least that one copy of a block adds to the scene,
// in the bytes the viewer holds for it once shown (layer.h), through every
// array and nesting, before expanding a reference to it: a small drawing
// whose blocks insert the next one twice, forty deep, or arrays of arrays,
// is refused at the cost of its stored entities, not after building
// billions of copies.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "layer.h"

// A line: its two vertices and its edge.
constexpr uint64_t ShownLineBytes = 2 * ShownVertexBytes + ShownEdgeBytes;

// The cells of an array of copies of a block whose one copy adds
// blockBytes: each cell a vertex at least, so that an array of an empty
// block counts too.
inline uint64_t CopiesBytes(uint64_t cells, uint64_t blockBytes) {
    return SaturatingProduct(cells, std::max(blockBytes, ShownVertexBytes));
}

// One copy's cost of each block, reckoned once and kept. A block already
// being reckoned further out (one that inserts itself, directly or through
// others) or nested past the depth adds nothing there, as it expands to
// nothing there.
template <typename Block>
class BlockCopyCost {
public:
    explicit BlockCopyCost(size_t maxDepth) : maxDepth(maxDepth) {}

    // The bytes of one copy of the block: sumEntities(block) adds up its
    // entities' costs, reckoning the blocks they insert through Of again.
    template <typename SumEntities>
    uint64_t Of(const Block* block, SumEntities&& sumEntities) {
        if (!block) return 0;
        if (const auto found = known.find(block); found != known.end()) return found->second;
        if (reckoning.size() >= maxDepth || std::find(reckoning.begin(), reckoning.end(), block) != reckoning.end())
            return 0;
        reckoning.push_back(block);
        const uint64_t total = sumEntities(block);
        reckoning.pop_back();
        known.emplace(block, total);
        return total;
    }

    // The blocks may have changed: each is reckoned again.
    void Forget() { known.clear(); }

private:
    size_t maxDepth;
    std::unordered_map<const Block*, uint64_t> known;
    std::vector<const Block*> reckoning;  // outermost first
};
