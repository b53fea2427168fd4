// The primitive entities a layer can keep besides its triangles: cones,
// arcs and ellipses, solids of revolution or projection, profiles and boxes.
// Users switch on `type` before casting. Assignment returns a pointer: null
// when a block it needs cannot be had, the target then left as it was.
#pragma once

#include <cstdint>

#include "oc_object.h"
#include "oc_object_list.h"

enum EntityType : int32_t {
    EntityTypeNone = -1,
    EntityTypeCone = 0,
    EntityTypeArc = 1,
    EntityTypeSolid = 2,
    EntityTypeProfil = 3,
    EntityTypeCube = 4,
};

class GORLAN_API Entity : public OCObject {
public:
    int32_t type;       // EntityType
    int32_t colour;     // 0x00BBGGRR
    float matrix[16];   // placement, row-major, row vectors (translation 12..14)

    Entity();
    Entity(const Entity& o);
    Entity* operator=(const Entity& o);
    ~Entity() override;
};

class GORLAN_API EntityCone : public Entity {
public:
    float radius1;
    float centre1[3];
    float radius2;      // 0 makes this end an apex
    float centre2[3];
    int32_t lineStyle;  // -1 continuous
    int32_t lineWeight;
    bool filled;        // the mantle is made of triangles
    bool capped;        // the end discs are filled too

    EntityCone();
    EntityCone(const EntityCone& o);
    EntityCone* operator=(const EntityCone& o);
    ~EntityCone() override;
};

class GORLAN_API EntityArc : public Entity {
public:
    float startAngle;   // radians
    float sweepAngle;   // radians; 0 is the full ellipse
    float primaryRadius;
    float secondaryRadius;
    int32_t lineStyle;
    int32_t lineWeight;
    bool filled;        // a full ellipse is also filled as a disc

    EntityArc();
    EntityArc(const EntityArc& o);
    EntityArc* operator=(const EntityArc& o);
    ~EntityArc() override;
};

class GORLAN_API EntityProfil : public Entity {
public:
    int32_t nPoints;
    float (*points)[3];  // nPoints triples, owned; null for 0
    int32_t lineStyle;
    int32_t lineWeight;
    bool profileFlagA;
    bool profileFlagB;

    EntityProfil();
    explicit EntityProfil(int nPoints);
    EntityProfil(const EntityProfil& o);
    EntityProfil* operator=(const EntityProfil& o);
    ~EntityProfil() override;
};

class GORLAN_API EntitySolid : public Entity {
public:
    int32_t solidKind;  // 0 revolution, 1 projection
    float axisPoint[3];
    OCObjectList boundaryA;  // EntityArc / EntityProfil items, owned
    OCObjectList boundaryB;
    OCObjectList boundaryC;
    EntityArc* sweep;        // swept angle of a revolution, owned, may be null
    bool filled;
    bool startCap;
    bool endCap;

    EntitySolid();
    EntitySolid(const EntitySolid& o);
    EntitySolid* operator=(const EntitySolid& o);
    ~EntitySolid() override;
};

class GORLAN_API EntityCube : public Entity {
public:
    bool filled;
    bool startCap;
    bool endCap;

    EntityCube();
    EntityCube(const EntityCube& o);
    EntityCube* operator=(const EntityCube& o);
    ~EntityCube() override;
};
