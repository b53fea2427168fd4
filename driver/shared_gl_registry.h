// The process-wide record of what all devices share: the shared context
// through which cached GL objects are deleted, the count of live device
// contexts, the DC of the device that made the first context, and the
// lists of live caches of display lists and textures.
//
// Its lock is taken inside a device lock or with none, never the other way
// round; the framework's count and id locks are never held while it is
// taken.
#pragma once

#include <cstdint>

#include "driver_lock.h"

// A cache that holds a GL object in the shared name space. The lists are
// doubly linked through the caches themselves: `link` points at whatever
// points to this cache (the list head or the previous cache's next), so a
// cache unlinks itself without a search.
struct RegistryListNode {
    virtual ~RegistryListNode() = default;
    // Deletes the cache's display list or texture in the current context
    // and marks it gone; the cache stays linked and is rebuilt on next use.
    virtual void DropGLObject() {}

    RegistryListNode* next = nullptr;
    RegistryListNode** link = nullptr;

    void LinkAtHead(RegistryListNode*& head);
    void Unlink();
    bool IsLinked() const { return link != nullptr; }
};

enum RegistryList : int32_t { kStripCacheList = 0, kTextureCacheList = 1, kShellCacheList = 2, kRegistryListCount };

struct SharedGLRegistry {
    void* first_dc = nullptr;        // HDC
    void* shared_context = nullptr;  // HGLRC
    int32_t context_count = 0;
    RegistryListNode* lists[kRegistryListCount] = {};
    DriverLock lock{kRegistryLockRank};
};

SharedGLRegistry& Registry();

// Drops the GL object of every cache in the list, under its own hold of
// the registry lock.
void DropGLObjects(RegistryList list);

// Counts the caches linked in a list (under the registry lock).
int32_t CountLinked(RegistryList list);
