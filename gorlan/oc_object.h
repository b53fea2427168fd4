// OCObject: the root class of the library and of the records built on it.
#pragma once

#include "gorlan_api.h"

class GORLAN_API OCObject {
public:
    OCObject() {}
    OCObject(const OCObject&) {}
    OCObject& operator=(const OCObject&) { return *this; }
    // The one virtual operation: deleting any record through an OCObject
    // pointer runs the most derived destructor.
    virtual ~OCObject();
};
