// CaptureCopyCost: the least that a block reference adds to a capture's
// scene, reckoned from the host's stored entities before the host is asked
// to expand it. A reference whose copies would take more than the capture's
// load budget has left is left out whole (CaptureGeometry), so that a small
// drawing of blocks that insert the next one twice, forty deep, or of
// arrays of arrays, costs a walk of its blocks, not billions of copies.
//
// A line adds its two vertices and its edge, a reference or an array its
// cells' blocks (each cell a vertex at least), an entity on a layer that is
// not captured nothing, and any other entity a vertex at least. Each block
// is reckoned once a capture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "acdb.h"
#include "block_copy_cost.h"

class AcDbBlockReference;
class CaptureSink;

// Blocks nested deeper than this are not reckoned there: they add nothing
// to the least a reference adds.
constexpr size_t CaptureMaxBlockDepth = 64;

class CaptureCopyCost {
public:
    explicit CaptureCopyCost(const CaptureSink* sink) : sink(sink) {}

    // The bytes the reference's copies add to the scene at least.
    uint64_t ReferenceBytes(const AcDbBlockReference& reference);
    // What the reference places, for the message that leaves it out: "a
    // reference to block "B"" or "an array of R x C copies of block "B"".
    static std::string Describe(const AcDbBlockReference& reference);
    // A new capture: the blocks may have changed since the last.
    void Forget() { blocks.Forget(); }

private:
    uint64_t BlockBytes(const AcDbObjectId& block);
    uint64_t EntityBytes(const AcDbEntity& entity);

    const CaptureSink* sink;
    BlockCopyCost<AcDbBlockTableRecord> blocks{CaptureMaxBlockDepth};
};
