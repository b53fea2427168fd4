// The entity records that carry data the library does not interpret: the
// ACIS solids (3DSOLID, BODY, REGION) with their modeler text, the raster
// IMAGE reference with its clip boundary, the OLE frames with their binary
// data, and the proxy entity with its graphics, its entity data and its
// object handles. Every buffer is sized by a count the file announces,
// checked before anything is allocated, and never takes more than that
// count; the lists without a count grow as their pairs arrive.
#pragma once

#include <cstdint>

#include "dxf_entity.h"

// The reader the three ACIS solids share: each 1 pair is one line of the
// modeler text, each 3 pair continues the line before it.
class PEMDRA_API DxfEntityAcis : public DxfEntity {
public:
    OCString acisData;       // 1 and 3: encoded as in the file until the reader decodes it
    int32_t modelerVersion;  // 70

    DxfEntityAcis();
    ~DxfEntityAcis() override;
    bool GetEntity(DxfPair* pair) override;
};

class PEMDRA_API DxfEntity3Dsolid : public DxfEntityAcis {
public:
    DxfEntity3Dsolid();
    ~DxfEntity3Dsolid() override;
};

class PEMDRA_API DxfEntityBody : public DxfEntityAcis {
public:
    DxfEntityBody();
    ~DxfEntityBody() override;
};

class PEMDRA_API DxfEntityRegion : public DxfEntityAcis {
public:
    DxfEntityRegion();
    ~DxfEntityRegion() override;
};

class PEMDRA_API DxfEntityImage : public DxfEntity {
public:
    int32_t clipVertexIndex;         // the clip vertex the last 14 opened; -1 before the first
    OCPoint3D insertionPoint;        // 10/20/30
    OCVector uVector;                // 11/21/31: one pixel along U
    OCVector vVector;                // 12/22/32: one pixel along V
    OCPoint2D imageSize;             // 13/23: in pixels
    OCPoint2D* clipVertices;         // owned, clipVertexCount entries: 14/24
    int32_t displayProperties;       // 70
    int32_t clippingType;            // 71
    int32_t classVersion;            // 90
    int32_t clipVertexCount;         // 91
    int32_t clippingState;           // 280
    int32_t brightness;              // 281
    int32_t contrast;                // 282
    int32_t fade;                    // 283
    uint32_t imageDefHandle;         // 340
    uint32_t imageDefReactorHandle;  // 360

    DxfEntityImage();
    ~DxfEntityImage() override;
    bool GetEntity(DxfPair* pair) override;
};

class PEMDRA_API DxfEntityOleframe : public DxfEntity {
public:
    int32_t dataIndex;    // bytes stored so far
    int32_t version;      // 70
    int32_t dataLength;   // 90
    unsigned char* data;  // owned, dataLength bytes: 310

    DxfEntityOleframe();
    ~DxfEntityOleframe() override;
    bool GetEntity(DxfPair* pair) override;
};

class PEMDRA_API DxfEntityOle2frame : public DxfEntity {
public:
    int32_t dataIndex;        // bytes stored so far
    OCString objectTypeName;  // 3
    OCPoint3D upperLeft;      // 10/20/30
    OCPoint3D lowerRight;     // 11/21/31
    int32_t version;          // 70
    int32_t objectType;       // 71: link, embedded or static
    int32_t tileMode;         // 72
    int32_t dataLength;       // 90
    unsigned char* data;      // owned, dataLength bytes: 310

    DxfEntityOle2frame();
    ~DxfEntityOle2frame() override;
    bool GetEntity(DxfPair* pair) override;
};

// A proxy entity. Its 92, 310 and 330 are its own: the graphics never
// reach the base's proxy data, and its common-part 330 is its first object
// handle.
class PEMDRA_API DxfEntityAcadProxy : public DxfEntity {
public:
    int32_t entityDataIndex;      // entity-data bytes stored so far
    int32_t graphicsIndex;        // graphics bytes stored so far
    bool readingEntityData;       // set by 93: 310 data go to entityData
    bool readingGraphics;         // set by 92: 310 data go to graphicsData
    int32_t objectDataFormat;     // 70
    int32_t proxyClassId;         // 90
    int32_t applicationClassId;   // 91
    int32_t graphicsSize;         // 92
    unsigned char* graphicsData;  // owned, graphicsSize bytes
    int32_t entityDataSize;       // 93
    unsigned char* entityData;    // owned, entityDataSize bytes
    int32_t objectIdCount;        // handles held in objectIds
    uint32_t* objectIds;          // owned: 330/340/350/360 handles, in file order
    int32_t drawingFormat;        // 95
    int32_t objectIdCapacity;     // slots allocated in objectIds

    DxfEntityAcadProxy();
    ~DxfEntityAcadProxy() override;
    bool GetEntity(DxfPair* pair) override;
};
