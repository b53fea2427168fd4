// The native side of the system services: messages go to standard error
// and the last one is kept for tests.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include "system_services.h"

namespace {

std::string& LastMessage()
{
    static std::string text;
    return text;
}

}  // namespace

void ShowErrorMessage(const char* title, const char* text)
{
    LastMessage() = text ? text : "";
    std::fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
}

void EndProcess(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

unsigned long long PhysicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize);
}

unsigned long long ProcessMemoryLimitBytes() {
    unsigned long long least = 0;
    for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        struct rlimit limit = {};
        if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) continue;
        const auto bytes = static_cast<unsigned long long>(limit.rlim_cur);
        if (least == 0 || bytes < least) least = bytes;
    }
    return least;
}

void* AllocateWrittenBlock(size_t size) {
#ifdef MADV_HUGEPAGE
    constexpr size_t Large = size_t(2) << 20;
    if (size >= Large / 2 && size <= SIZE_MAX - Large) {
        // aligned_alloc wants a multiple of the alignment; the memory past
        // the block is never touched.
        const size_t rounded = (size + Large - 1) & ~(Large - 1);
        void* block = std::aligned_alloc(Large, rounded);
        if (block) madvise(block, rounded, MADV_HUGEPAGE);
        return block;
    }
#endif
    return std::malloc(size);
}

const char* LastErrorMessage()
{
    return LastMessage().c_str();
}
