#include "dxf_record_blocks.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#if defined(__linux__)
#include <sys/mman.h>
#if defined(MADV_HUGEPAGE)
#define PEMDRA_LARGE_PAGES 1
#endif
#endif

#if defined(__SANITIZE_ADDRESS__)
#define PEMDRA_POISON_RECORDS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PEMDRA_POISON_RECORDS 1
#endif
#endif
#if defined(PEMDRA_POISON_RECORDS)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Records are aligned as the heap aligns; the word that says where a
// record lives takes the 8 bytes before it.
constexpr size_t Alignment = 16;
constexpr size_t WordBytes = sizeof(uint64_t);
constexpr uint64_t OnHeap = 0x4845415052454344;   // a record with a heap block of its own
constexpr uint64_t InBlock = 0x424c4f434b524344;  // a record in a document's block
// A document's first blocks are small, so that a small drawing holds
// little; the rest are large, and natively each is backed by one large
// page: a fault and a translation entry for 2 MB instead of 512 of each,
// which on a virtual machine were a third of a large read.
constexpr size_t SmallBlockBytes = size_t(256) << 10;  // large enough to make the heap's share vanish
constexpr size_t LargeBlockBytes = size_t(2) << 20;    // one large page
constexpr size_t SmallBlocks = LargeBlockBytes / SmallBlockBytes;
constexpr size_t LargestInBlock = SmallBlockBytes / 64;  // larger records take a heap block

size_t BlockBytes(size_t index) { return index < SmallBlocks ? SmallBlockBytes : LargeBlockBytes; }

std::atomic<size_t> mappedBytes{0};

#if defined(PEMDRA_LARGE_PAGES)
// A large block mapped on a large page's boundary, no header beside it:
// twice its size is mapped and what lies outside the aligned block given
// back.
unsigned char* MapLargeBlock() {
    void* mapped = mmap(nullptr, 2 * LargeBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto* start = static_cast<unsigned char*>(mapped);
    const uintptr_t address = reinterpret_cast<uintptr_t>(start);
    const size_t before = (LargeBlockBytes - address % LargeBlockBytes) % LargeBlockBytes;
    if (before) munmap(start, before);
    munmap(start + before + LargeBlockBytes, LargeBlockBytes - before);
    madvise(start + before, LargeBlockBytes, MADV_HUGEPAGE);
    mappedBytes += LargeBlockBytes;
    return start + before;
}
#endif

unsigned char* NewBlock(size_t index) {
#if defined(PEMDRA_LARGE_PAGES)
    if (BlockBytes(index) == LargeBlockBytes) return MapLargeBlock();
#endif
    return static_cast<unsigned char*>(std::malloc(BlockBytes(index)));
}

void FreeBlock(unsigned char* block, size_t index) {
#if defined(PEMDRA_LARGE_PAGES)
    if (BlockBytes(index) == LargeBlockBytes) {
        munmap(block, LargeBlockBytes);
        mappedBytes -= LargeBlockBytes;
        return;
    }
#endif
    std::free(block);
}

thread_local DxfRecordBlocks* current = nullptr;

size_t RoundUp(size_t n) { return (n + Alignment - 1) / Alignment * Alignment; }

uint64_t& WordOf(void* record) { return *reinterpret_cast<uint64_t*>(static_cast<unsigned char*>(record) - WordBytes); }

void Poison([[maybe_unused]] void* at, [[maybe_unused]] size_t bytes) {
#if defined(PEMDRA_POISON_RECORDS)
    ASAN_POISON_MEMORY_REGION(at, bytes);
#endif
}

void Unpoison([[maybe_unused]] void* at, [[maybe_unused]] size_t bytes) {
#if defined(PEMDRA_POISON_RECORDS)
    ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#endif
}

}  // namespace

DxfRecordBlocks::~DxfRecordBlocks() {
    for (size_t i = 0; i < blocks_.size(); ++i) {
        Unpoison(blocks_[i], BlockBytes(i));
        FreeBlock(blocks_[i], i);
    }
}

DxfRecordBlocks::Scope::Scope(DxfRecordBlocks* blocks) : previous_(current) { current = blocks; }

DxfRecordBlocks::Scope::~Scope() { current = previous_; }

void* DxfRecordBlocks::Take(size_t bytes) noexcept {
    // A record's word and its bytes, the next word kept 8 bytes short of
    // an aligned address so that every record starts on one.
    const size_t step = RoundUp(WordBytes + bytes);
    if (step > left_) {
        if (blocks_.size() == blocks_.capacity()) {
            try {
                blocks_.reserve(blocks_.empty() ? 64 : 2 * blocks_.size());
            } catch (...) {
                return nullptr;
            }
        }
        const size_t bytes = BlockBytes(blocks_.size());
        unsigned char* block = NewBlock(blocks_.size());
        if (!block) return nullptr;
        blocks_.push_back(block);
        next_ = block + Alignment - WordBytes;
        left_ = bytes - (Alignment - WordBytes);
    }
    void* record = next_ + WordBytes;
    WordOf(record) = InBlock;
    next_ += step;
    left_ -= step;
    return record;
}

void* DxfRecordBlocks::NewRecord(size_t size) noexcept {
    if (current && size <= LargestInBlock) {
        if (void* record = current->Take(size)) return record;
    }
    if (size > SIZE_MAX - Alignment) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(Alignment + size));
    if (!block) return nullptr;
    void* record = block + Alignment;
    WordOf(record) = OnHeap;
    return record;
}

void DxfRecordBlocks::DeleteRecord(void* record, size_t size) noexcept {
    if (!record) return;
    if (WordOf(record) == InBlock) {
        // The block keeps the bytes until the document closes; a record
        // read after its deletion is still a fault the sanitizer reports.
        Poison(record, size);
        return;
    }
    std::free(static_cast<unsigned char*>(record) - Alignment);
}

size_t DxfRecordBlocks::MappedBytes() noexcept { return mappedBytes.load(); }
