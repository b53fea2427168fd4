// The simplest entity records, each a few points: 3DFACE, LINE (also read
// from 3DLINE), POINT, SOLID, TRACE, RAY and XLINE. 3DFACE, LINE and POINT
// write themselves back; the others write the common pairs only.
#pragma once

#include <cstdint>

#include "dxf_entity.h"

class PEMDRA_API DxfEntity3Dface : public DxfEntity {
public:
    OCPoint3D corner1;  // 10/20/30
    OCPoint3D corner2;  // 11/21/31
    OCPoint3D corner3;  // 12/22/32
    OCPoint3D corner4;  // 13/23/33
    int32_t edgeFlags;  // 70: invisible edges

    DxfEntity3Dface();
    ~DxfEntity3Dface() override;
    bool Write(DxfFile* file, unsigned version, int precision) override;
    bool GetEntity(DxfPair* pair) override;
};

// A filled quadrilateral: the four corners of a 3DFACE, without flags.
class PEMDRA_API DxfEntitySolid : public DxfEntity {
public:
    OCPoint3D corner1;  // 10/20/30
    OCPoint3D corner2;  // 11/21/31
    OCPoint3D corner3;  // 12/22/32
    OCPoint3D corner4;  // 13/23/33

    DxfEntitySolid();
    ~DxfEntitySolid() override;
    bool GetEntity(DxfPair* pair) override;
};

class PEMDRA_API DxfEntityTrace : public DxfEntity {
public:
    OCPoint3D corner1;  // 10/20/30
    OCPoint3D corner2;  // 11/21/31
    OCPoint3D corner3;  // 12/22/32
    OCPoint3D corner4;  // 13/23/33

    DxfEntityTrace();
    ~DxfEntityTrace() override;
    bool GetEntity(DxfPair* pair) override;
};

class PEMDRA_API DxfEntityLine : public DxfEntity {
public:
    OCPoint3D start;  // 10/20/30
    OCPoint3D end;    // 11/21/31

    DxfEntityLine();
    ~DxfEntityLine() override;
    bool Write(DxfFile* file, unsigned version, int precision) override;
    bool GetEntity(DxfPair* pair) override;
};

// A half-infinite line from its base point.
class PEMDRA_API DxfEntityRay : public DxfEntity {
public:
    OCPoint3D basePoint;  // 10/20/30
    OCPoint3D direction;  // 11/21/31: unit vector

    DxfEntityRay();
    ~DxfEntityRay() override;
    bool GetEntity(DxfPair* pair) override;
};

// A line infinite both ways through its base point.
class PEMDRA_API DxfEntityXline : public DxfEntity {
public:
    OCPoint3D basePoint;  // 10/20/30
    OCPoint3D direction;  // 11/21/31: unit vector

    DxfEntityXline();
    ~DxfEntityXline() override;
    bool GetEntity(DxfPair* pair) override;
};

class PEMDRA_API DxfEntityPoint : public DxfEntity {
public:
    OCPoint3D location;  // 10/20/30
    double xAxisAngle;   // 50, radians: the X axis of the UCS the point was drawn in

    DxfEntityPoint();
    ~DxfEntityPoint() override;
    bool Write(DxfFile* file, unsigned version, int precision) override;
    bool GetEntity(DxfPair* pair) override;
};
