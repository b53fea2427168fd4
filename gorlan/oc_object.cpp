// OCObject: the root class. Its only job is the virtual destructor, so that
// lists and owners can delete any record through an OCObject pointer.
#include "oc_object.h"

OCObject::~OCObject() {}
