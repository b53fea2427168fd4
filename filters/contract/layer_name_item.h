// LayerNameItem: one host layer that the design-file filter made, by name
// (a level's layer or a shared cell's), as its extended import reads them
// from and gives them back to the caller's list. Items the filter puts in
// the list are made by the filter module, so the caller deletes them
// (OCObjectList::DeleteObjectList) before it unloads that module.
#pragma once

#include "oc_object.h"
#include "oc_string.h"

class Layer;

class LayerNameItem : public OCObject {
public:
    OCString name;
    Layer* layer = nullptr;
};
