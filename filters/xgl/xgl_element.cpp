#include "xgl_element.h"

XglElement* XglElement::FindChild(int childTag) const {
    for (XglElement* c = firstChild; c; c = c->nextSibling)
        if (c->tag == childTag) return c;
    return nullptr;
}

void XglTree::ReleaseChildren(XglElement* element) {
    // Depth first without a stack: a child's children are spliced in
    // before its next sibling as it is released.
    XglElement* e = element->firstChild;
    element->firstChild = nullptr;
    element->childCount = 0;
    while (e) {
        XglElement* next = e->nextSibling;
        if (XglElement* last = e->firstChild) {
            while (last->nextSibling) last = last->nextSibling;
            last->nextSibling = next;
            next = e->firstChild;
        }
        *e = XglElement();
        e->nextSibling = released;
        released = e;
        --count;
        e = next;
    }
}
