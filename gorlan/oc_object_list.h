// OCObjectList: a growable list of untyped item pointers.
//
// A position is the address of an item slot (void**); null means none. Any
// insertion may move the slot array, so positions taken before it are stale.
// The list never owns its items; DeleteObjectList is the one operation that
// destroys them (each must then be an OCObject made with new).
//
// An operation whose slot array cannot be had leaves the list as it was.
#pragma once

#include <cstdint>

#include "oc_object.h"

class GORLAN_API OCObjectList : public OCObject {
public:
    int32_t growBy;    // allocation step in slots, at least 1
    void** end;        // slot just past the last item (items + count)
    int32_t capacity;  // slots allocated, a multiple of growBy
    void** items;      // slot array, null until the first insertion
    int32_t count;     // number of items

    OCObjectList();
    explicit OCObjectList(int growBy);
    OCObjectList(const OCObjectList& other);
    OCObjectList& operator=(const OCObjectList& other);
    ~OCObjectList() override;

    int GetCount() const { return count; }

    // The new item's position; null, with the list unchanged, when the
    // slot array cannot grow.
    void** AddTail(void* item);
    void** AddHead(void* item);
    void SetAt(void** position, void* item);
    void SetAt(int index, void* item);
    void RemoveAt(void** position);
    void RemoveAll();

    void** GetHeadPos() const;
    void** GetTailPos() const;
    void* GetAt(void** position) const;
    void* GetAt(int index) const;
    void GetNext(void**& position) const;
    void GetPrev(void**& position) const;

    void DeleteObjectList();

private:
    bool DoRealloc(int64_t n);
};
