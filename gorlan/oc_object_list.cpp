// OCObjectList: a growable array of untyped item pointers, grown with
// realloc in whole steps of growBy slots. The list never owns its items,
// except through DeleteObjectList.
#include "oc_object_list.h"

#include <cstdlib>
#include <cstring>

#include "oc_heap.h"

OCObjectList::OCObjectList() : OCObjectList(100) {}

OCObjectList::OCObjectList(int step)
    : growBy(step < 1 ? 1 : step), end(nullptr), capacity(0), items(nullptr), count(0)
{
}

// A copy whose slot array cannot be had is empty.
OCObjectList::OCObjectList(const OCObjectList& other)
    : OCObject(), growBy(other.growBy), end(nullptr), capacity(0), items(nullptr), count(0)
{
    *this = other;
}

// The copy gets its own slot array with the same item pointers; the items
// themselves are shared. The new array is had before the old one is let
// go, so that a list whose copy cannot be had keeps its own items.
OCObjectList& OCObjectList::operator=(const OCObjectList& other)
{
    if (this == &other)
        return *this;
    void** copy = nullptr;
    if (other.items != nullptr && other.capacity > 0) {
        copy = static_cast<void**>(OCHeap::MallocArray(other.capacity, sizeof(void*)));
        if (copy == nullptr)
            return *this;
        if (other.count > 0)
            std::memcpy(copy, other.items, sizeof(void*) * other.count);
    }
    RemoveAll();
    growBy = other.growBy;
    if (copy != nullptr) {
        items = copy;
        capacity = other.capacity;
        count = other.count;
        end = items + count;
    }
    return *this;
}

OCObjectList::~OCObjectList()
{
    std::free(items);
}

// Makes room for n slots: the capacity grows by at least a quarter of
// itself, so that a list filled one item at a time is copied a logarithmic
// number of times, and becomes a multiple of growBy. New slots are not
// cleared. False, with the array as it was, when the larger array cannot
// be had or its capacity would not fit an int32.
bool OCObjectList::DoRealloc(int64_t n)
{
    if (capacity >= n)
        return true;
    int64_t newCapacity = (n + growBy - 1) / growBy * growBy;
    const int64_t grown = (capacity + capacity / 4 + growBy - 1) / growBy * growBy;
    if (grown > newCapacity && grown <= INT32_MAX)
        newCapacity = grown;
    if (newCapacity > INT32_MAX)
        return false;
    void* block = OCHeap::ReallocArray(items, static_cast<size_t>(newCapacity), sizeof(void*));
    if (block == nullptr)
        return false;
    items = static_cast<void**>(block);
    capacity = static_cast<int32_t>(newCapacity);
    end = items + count;
    return true;
}

void** OCObjectList::AddTail(void* item)
{
    if (!DoRealloc(static_cast<int64_t>(count) + 1))
        return nullptr;
    void** slot = items + count;
    *slot = item;
    ++count;
    end = items + count;
    return slot;
}

void** OCObjectList::AddHead(void* item)
{
    if (!DoRealloc(static_cast<int64_t>(count) + 1))
        return nullptr;
    if (count > 0)
        std::memmove(items + 1, items, sizeof(void*) * count);
    items[0] = item;
    ++count;
    end = items + count;
    return items;
}

void OCObjectList::SetAt(void** position, void* item)
{
    *position = item;
}

void OCObjectList::SetAt(int index, void* item)
{
    items[index] = item;
}

// Moves the following items down one slot and nulls the freed last slot.
void OCObjectList::RemoveAt(void** position)
{
    if (position == nullptr || count == 0)
        return;
    void** p = position;
    while (p + 1 < end) {
        *p = *(p + 1);
        ++p;
    }
    *(end - 1) = nullptr;
    --count;
    --end;
}

void OCObjectList::RemoveAll()
{
    std::free(items);
    items = nullptr;
    end = nullptr;
    capacity = 0;
    count = 0;
}

void** OCObjectList::GetHeadPos() const
{
    return count > 0 ? items : nullptr;
}

void** OCObjectList::GetTailPos() const
{
    return count > 0 ? end - 1 : nullptr;
}

void* OCObjectList::GetAt(void** position) const
{
    return *position;
}

void* OCObjectList::GetAt(int index) const
{
    return items[index];
}

void OCObjectList::GetNext(void**& position) const
{
    if (position + 1 < end)
        ++position;
    else
        position = nullptr;
}

void OCObjectList::GetPrev(void**& position) const
{
    if (position > items)
        --position;
    else
        position = nullptr;
}

// The one operation that destroys items: each non-null item is an OCObject
// made with new, deleted through its virtual destructor in slot order.
void OCObjectList::DeleteObjectList()
{
    for (int i = 0; i < count; ++i) {
        OCObject* object = static_cast<OCObject*>(items[i]);
        delete object;
    }
    RemoveAll();
}
