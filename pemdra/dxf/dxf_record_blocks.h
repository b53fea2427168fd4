// DxfRecordBlocks: the memory the entity records of one document live in.
// A drawing holds millions of small records, and one heap block each made
// the allocator the largest part of a read: the records a read makes are
// instead laid one after the other in large blocks that the document owns
// and frees when it closes, after every record in them is gone. Internal
// to the library.
//
// The records make themselves through DxfEntity's operator new, which
// knows nothing of the read, so a read makes its document's blocks the
// ones its thread takes records from for as long as a Scope lives; records
// made elsewhere (by a caller, on another thread, between reads) take a
// heap block each. Every record carries a word before it that says where
// it lives, so that deleting one, wherever and whenever, does the right
// thing: a heap record is freed, a record in a block is left to its block.
#pragma once

#include <cstddef>
#include <vector>

#include "pemdra_api.h"

class PEMDRA_API DxfRecordBlocks {
public:
    DxfRecordBlocks() = default;
    // Frees the blocks: the records in them must have been deleted.
    ~DxfRecordBlocks();
    DxfRecordBlocks(const DxfRecordBlocks&) = delete;
    DxfRecordBlocks& operator=(const DxfRecordBlocks&) = delete;

    // Makes blocks the ones this thread's records are made in while the
    // scope lives (the heap for null); the ones before come back when it
    // ends.
    class Scope {
    public:
        explicit Scope(DxfRecordBlocks* blocks);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DxfRecordBlocks* previous_;
    };

    // What the records' operator new and delete call: room for a record of
    // size bytes, aligned as the heap aligns, in this thread's blocks or
    // on the heap; null when the memory cannot be had.
    static void* NewRecord(size_t size) noexcept;
    static void DeleteRecord(void* record, size_t size) noexcept;

    // The bytes of the large blocks now mapped outside the C library's
    // heap, in every document: what a count of the heap does not see.
    static size_t MappedBytes() noexcept;

private:
    void* Take(size_t bytes) noexcept;

    std::vector<unsigned char*> blocks_;
    unsigned char* next_ = nullptr;  // where the next record's word goes
    size_t left_ = 0;                // bytes from next_ to the block's end
};
