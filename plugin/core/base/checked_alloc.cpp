#include "checked_alloc.h"

#include <cstdlib>

#include "system_services.h"

void OutOfMemory() {
    ShowErrorMessage("JOV|Link", "Not enought Memory, program will be closed");
    EndProcess(EXIT_FAILURE);
}

// A request for 0 bytes behaves as the plain function does (its result may
// be null); only a failed request for memory ends the process.
void* CheckedMalloc(size_t size) {
    void* block = std::malloc(size);
    if (!block && size) OutOfMemory();
    return block;
}

void* CheckedCalloc(size_t count, size_t size) {
    void* block = std::calloc(count, size);
    if (!block && count && size) OutOfMemory();
    return block;
}

void* CheckedRealloc(void* block, size_t size) {
    void* grown = std::realloc(block, size);
    if (!grown && size) OutOfMemory();
    return grown;
}
