// The whole geometry class library.
#pragma once

#include "entity.h"
#include "oc_matrice.h"
#include "oc_object.h"
#include "oc_object_list.h"
#include "oc_point.h"
#include "oc_spline.h"
#include "oc_string.h"
#include "triangulation.h"
