#include "shared_gl_registry.h"

void RegistryListNode::LinkAtHead(RegistryListNode*& head) {
    next = head;
    if (next) next->link = &next;
    head = this;
    link = &head;
}

void RegistryListNode::Unlink() {
    if (!link) return;
    *link = next;
    if (next) next->link = link;
    next = nullptr;
    link = nullptr;
}

SharedGLRegistry& Registry() {
    // Made on first use and kept to the end of the process, so a cache
    // released late in shutdown still finds its lock.
    static SharedGLRegistry* registry = new SharedGLRegistry();
    return *registry;
}

int32_t CountLinked(RegistryList list) {
    SharedGLRegistry& r = Registry();
    DriverLockHold hold(r.lock);
    int32_t count = 0;
    for (RegistryListNode* n = r.lists[list]; n; n = n->next) ++count;
    return count;
}

void DropGLObjects(RegistryList list) {
    SharedGLRegistry& r = Registry();
    DriverLockHold hold(r.lock);
    for (RegistryListNode* n = r.lists[list]; n; n = n->next) n->DropGLObject();
}
