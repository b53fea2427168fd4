// Reader3ds: reads a 3DS file held in memory into its chunk tree through
// the checked chunk reader. Every known chunk's payload is read as its
// kind gives it, then its sub-chunks up to its end; an unknown chunk is
// passed over whole. A damaged file fails with a one-line reason.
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

    // The one top-level chunk of data into root; false with a reason.
    bool Read(const uint8_t* data, size_t size, Chunk3ds* root, const Progress& progress);
    const std::string& Reason() const { return reason; }
    // Chunks read into the tree.
    int32_t ChunkCount() const { return chunkCount; }

private:
    std::string reason;
    int32_t chunkCount = 0;
};
