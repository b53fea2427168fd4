#include "layer_group.h"

#include <cstdlib>
#include <cstring>

#include "checked_alloc.h"
#include "heap_text.h"
#include "record_array.h"

namespace {

// Appends item to a pointer array that grows by half its size, ten slots
// at least: a group read from a file with many members is built in
// amortised constant time per member.
template <typename T>
void Append(T**& array, int32_t& capacity, int32_t& count, T* item) {
    if (count == capacity) {
        capacity = GrownCapacity(capacity);
        array = static_cast<T**>(CheckedRealloc(array, sizeof(T*) * size_t(capacity)));
    }
    array[count++] = item;
}

}  // namespace

LayerGroup::LayerGroup(int32_t index_, const char* name_) {
    members = nullptr;
    memberCapacity = memberCount = 0;
    subgroups = nullptr;
    subgroupCapacity = subgroupCount = 0;
    groupValueA = groupValueB = 0;
    attributes = nullptr;
    index = index_;
    flags = 0;
    std::memset(name, 0, sizeof(name));
    if (name_) std::strncpy(name, name_, sizeof(name) - 1);
}

LayerGroup::~LayerGroup() {
    while (attributes) {
        GroupAttribute* next = attributes->next;
        std::free(attributes->name);
        std::free(attributes->value);
        delete attributes;
        attributes = next;
    }
    std::free(members);
    std::free(subgroups);
}

void LayerGroup::AddMember(Layer* layer) { Append(members, memberCapacity, memberCount, layer); }

void LayerGroup::AddSubgroup(LayerGroup* group) { Append(subgroups, subgroupCapacity, subgroupCount, group); }

void LayerGroup::AddAttribute(const char* name_, const char* value) {
    attributes = new GroupAttribute{HeapCopy(name_ ? name_ : ""), HeapCopy(value ? value : ""), attributes};
}

int LayerGroup::CountAttributes() const {
    int n = 0;
    for (const GroupAttribute* a = attributes; a; a = a->next) ++n;
    return n;
}
