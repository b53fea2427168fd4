// Objects of the framework: allocated through the framework's allocator
// (HT_Object), counted and identified (HT_Counted).
//
// A counted object carries a reference count and a 32-bit id; the id is
// new whenever the object's content changes, so a driver that remembers the
// id of what it last loaded can skip the work while the id is unchanged.
// Counts change under HEIDI.count_lock; the last release destroys the
// object through its virtual destructor (slot 0) after the lock is left.
// Copy-on-write: a record held twice or more is replaced by its copy
// (slot 1) before it is changed; a record held once only takes a new id.
#pragma once

#include <cstddef>
#include <cstdint>

#include "heidi_api.h"

class HT_API HT_Object {
public:
    // Answers null when the memory cannot be had: a new-expression then gives
    // null too and constructs nothing (no exception leaves the framework).
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);
    // Live objects made through the allocator, for leak checks in tests.
    static int32_t live_count();
};

class HT_API HT_Counted : public HT_Object {
public:
    HT_Counted();
    HT_Counted(const HT_Counted& other);  // a copy has one reference and a new id
    HT_Counted& operator=(const HT_Counted&) = delete;

    virtual ~HT_Counted();             // slot 0
    virtual HT_Counted* copy() const;  // slot 1: null when the object cannot be copied

    void retain();
    // Drops one reference; the last one destroys the object (outside the lock).
    void release();
    int32_t reference_count() const;

    uint32_t id() const { return id_; }
    // The content changed: a new id from the framework's counter.
    void renew_id();

    // Makes *slot safe to change: a record held more than once is replaced by
    // its copy (the old one released), else it takes a new id. Answers the
    // record to change, or null when a needed copy cannot be made.
    static HT_Counted* make_writable(HT_Counted*& slot);

protected:
    int32_t count_;
    uint32_t id_;
};

// Typed form of HT_Counted::make_writable.
template <typename T>
T* HT_Make_Writable(T*& slot) {
    HT_Counted* base = slot;
    HT_Counted* result = HT_Counted::make_writable(base);
    slot = static_cast<T*>(base);
    return static_cast<T*>(result);
}
