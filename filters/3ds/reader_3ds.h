// Reader3ds: reads a 3DS file held in memory into its chunk tree through
// the checked chunk reader. Every known chunk's payload is read as its
// kind gives it, then its sub-chunks up to its end; an unknown chunk is
// passed over whole. A sub-chunk that claims more than its parent holds
// ends at its parent's end, and so ends its parent; when what it holds
// does not fit there it is left out and the read goes on after the parent.
// A file cut short is read the same way, its top-level chunk ending at the
// end of the data. What a cut left out is said in LeftOut().
// The tree keeps only the chunks the scene conversion reads (and the
// chunks around them), each charged to the memory budget before it is
// kept, so that a file of chunks the scene does not use costs no memory
// and one that asks for more than the budget is refused. A damaged file
// fails with a one-line reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "chunk_3ds.h"

class Reader3ds {
public:
    // Called with the read percentage (0 to 50) as the read goes on.
    using Progress = std::function<void(int32_t)>;

    // The one top-level chunk of data into root, its records within budget
    // bytes; false with a reason.
    bool Read(const uint8_t* data, size_t size, Chunk3ds* root, const Progress& progress, uint64_t budget = UINT64_MAX);
    const std::string& Reason() const { return reason; }
    // What a successful read left out of a damaged file: where a file cut
    // short ends, the chunks cut short and left out, and the bytes passed
    // over after a cut chunk's values; empty when every chunk was whole.
    const std::string& LeftOut() const { return leftOut; }
    // Chunks read into the tree.
    int32_t ChunkCount() const { return chunkCount; }
    // The bytes the tree's records were charged.
    uint64_t Charged() const { return charged; }

private:
    std::string reason;
    std::string leftOut;
    int32_t chunkCount = 0;
    uint64_t charged = 0;
};
