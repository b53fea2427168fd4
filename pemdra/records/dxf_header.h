// DxfHeader: the header variables of one drawing, one public field per
// variable, named after it without the dollar sign ($TILEMODE in
// TILEMODE). The HEADER section reader hands it each value pair with the
// name of the variable before it (GetHeader); the writer writes a small
// subset back (Write).
#pragma once

#include <cstdint>

#include "dxf_header_fields.h"
#include "oc_point.h"
#include "oc_string.h"
#include "pemdra_api.h"

class DxfFile;
class DxfPair;

#define DXF_HEADER_TYPE_INT int32_t
#define DXF_HEADER_TYPE_REAL double
#define DXF_HEADER_TYPE_ANGLE double
#define DXF_HEADER_TYPE_HANDLE uint32_t
#define DXF_HEADER_TYPE_HANDLE_BY_REFERENCE uint32_t
#define DXF_HEADER_TYPE_STRING OCString
#define DXF_HEADER_TYPE_POINT2 OCPoint2D
#define DXF_HEADER_TYPE_POINT3 OCPoint3D

class PEMDRA_API DxfHeader {
public:
#define DXF_HEADER_DECLARE(kind, name, value) DXF_HEADER_TYPE_##kind name;
    DXF_HEADER_FIELDS(DXF_HEADER_DECLARE)
#undef DXF_HEADER_DECLARE

    DxfHeader();
    virtual ~DxfHeader();
    DxfHeader(const DxfHeader&) = delete;
    DxfHeader& operator=(const DxfHeader&) = delete;

    // Stores the pair into the variable called name ("$" included, exact
    // letter case). True when the name is one the record knows, whatever
    // the pair holds; false, with the record unchanged, for any other.
    // Point variables take X, Y and Z from codes 10, 20 and 30; every
    // other kind takes the pair whatever its code.
    bool GetHeader(const char* name, const DxfPair* pair);
    // The 16 variables of the writer's subset, fewer for later versions;
    // false at the first pair that cannot be written.
    bool Write(DxfFile* file, unsigned version, int precision);
};
