/*
 * Implements allocation, reference counting and copy-on-write for the framework's records. A
 * record starts with one reference, and retain and release move the count under the shared lock.
 * make_writable uses that count to choose between a new id and a copy.
 */
#include "ht_object.h"

#include <atomic>
#include <cstdlib>

#include "heidi_global.h"

namespace {
std::atomic<int32_t> g_live_objects{0};
}

void* HT_Object::operator new(size_t size) noexcept {
    // At least one byte is requested, so a null result can only mean failure.
    void* block = std::malloc(size ? size : 1);
    if (!block) return nullptr;
    ++g_live_objects;
    return block;
}

void HT_Object::operator delete(void* block) {
    if (!block) return;
    --g_live_objects;
    std::free(block);
}

int32_t HT_Object::live_count() { return g_live_objects.load(); }

HT_Counted::HT_Counted() : count_(1), id_(HEIDI.new_id()) {}

HT_Counted::HT_Counted(const HT_Counted&) : HT_Object(), count_(1), id_(HEIDI.new_id()) {}

HT_Counted::~HT_Counted() = default;

HT_Counted* HT_Counted::copy() const { return nullptr; }

void HT_Counted::retain() {
    HEIDI.count_lock.lock();
    ++count_;
    HEIDI.count_lock.unlock();
}

void HT_Counted::release() {
    HEIDI.count_lock.lock();
    // Decided under the lock, so only one of several releasing threads sees the count reach zero.
    const bool last = --count_ == 0;
    HEIDI.count_lock.unlock();
    // Destroyed with the count lock free: a destructor may take other locks
    // (a driver's cache registry) and must not nest them inside this one.
    if (last) delete this;
}

int32_t HT_Counted::reference_count() const {
    HEIDI.count_lock.lock();
    const int32_t count = count_;
    HEIDI.count_lock.unlock();
    return count;
}

void HT_Counted::renew_id() { id_ = HEIDI.new_id(); }

HT_Counted* HT_Counted::make_writable(HT_Counted*& slot) {
    if (!slot) return nullptr;
    if (slot->reference_count() < 2) {
        slot->renew_id();
        return slot;
    }
    // Copied before the old record is released: if the copy fails, the slot still holds its record
    // and reference. The copy's own first reference passes to the slot.
    HT_Counted* fresh = slot->copy();
    if (!fresh) return nullptr;
    slot->release();
    slot = fresh;
    return fresh;
}
