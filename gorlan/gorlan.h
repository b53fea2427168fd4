// The whole geometry class library.
#pragma once

#include "gorlan/oc_object.h"
#include "gorlan/oc_object_list.h"
#include "gorlan/oc_string.h"
#include "gorlan/oc_point.h"
#include "gorlan/oc_matrice.h"
#include "gorlan/oc_spline.h"
#include "gorlan/entity.h"
#include "gorlan/triangulation.h"
