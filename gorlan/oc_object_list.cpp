// OCObjectList: a growable array of untyped item pointers, grown with
// realloc in whole steps of growBy slots. The list never owns its items,
// except through DeleteObjectList.
#include "oc_object_list.h"

#include <cstdlib>
#include <cstring>

OCObjectList::OCObjectList() : OCObjectList(100) {}

OCObjectList::OCObjectList(int step)
    : growBy(step < 1 ? 1 : step), end(nullptr), capacity(0), items(nullptr), count(0)
{
}

OCObjectList::OCObjectList(const OCObjectList& other)
    : OCObject(), growBy(other.growBy), end(nullptr), capacity(0), items(nullptr), count(0)
{
    *this = other;
}

// The copy gets its own slot array with the same item pointers; the items
// themselves are shared.
OCObjectList& OCObjectList::operator=(const OCObjectList& other)
{
    if (this == &other)
        return *this;
    RemoveAll();
    growBy = other.growBy;
    if (other.items != nullptr && other.capacity > 0) {
        items = static_cast<void**>(std::malloc(sizeof(void*) * other.capacity));
        capacity = other.capacity;
        count = other.count;
        if (count > 0)
            std::memcpy(items, other.items, sizeof(void*) * count);
        end = items + count;
    }
    return *this;
}

OCObjectList::~OCObjectList()
{
    std::free(items);
}

// Makes room for n slots: the capacity becomes n raised to the next
// multiple of growBy. New slots are not cleared.
void OCObjectList::DoRealloc(int n)
{
    if (capacity >= n)
        return;
    int newCapacity = (n / growBy) * growBy;
    if (n % growBy != 0)
        newCapacity += growBy;
    void* block = std::realloc(items, sizeof(void*) * newCapacity);
    items = static_cast<void**>(block);
    capacity = newCapacity;
    end = items + count;
}

void** OCObjectList::AddTail(void* item)
{
    DoRealloc(count + 1);
    void** slot = items + count;
    *slot = item;
    ++count;
    end = items + count;
    return slot;
}

void** OCObjectList::AddHead(void* item)
{
    DoRealloc(count + 1);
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
