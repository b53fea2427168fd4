// DxfEntity: the base of the entity records, one record per graphical
// object of a drawing. A record takes the pairs of its entity one at a
// time (GetEntity: true when the code is its own; every subclass tries its
// own codes first and hands the others to the base) and writes itself back
// as pairs (Write). The common fields are the ones every entity carries:
// handle, layer, linetype, colour, thickness, extrusion, proxy graphics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "oc_object.h"
#include "oc_point.h"
#include "oc_string.h"
#include "pemdra_api.h"

class DxfFile;
class DxfPair;
class DxfEntityBlock;
class DxfTableBlock;
class DxfTableLayer;
class DxfTableLtype;

// Entity types.
enum DxfEntityType {
    DxfEntityType3Dface = 1,
    DxfEntityType3Dsolid = 2,
    DxfEntityTypeAcadProxy = 3,
    DxfEntityTypeArc = 4,
    DxfEntityTypeArcalignedtext = 5,
    DxfEntityTypeAttdef = 6,
    DxfEntityTypeAttrib = 7,
    DxfEntityTypeBlock = 8,
    DxfEntityTypeBody = 9,
    DxfEntityTypeCircle = 10,
    DxfEntityTypeDimension = 11,
    DxfEntityTypeEllipse = 12,
    DxfEntityTypeHatch = 13,
    DxfEntityTypeImage = 14,
    DxfEntityTypeInsert = 15,
    DxfEntityTypeLeader = 16,
    DxfEntityTypeLine = 17,
    DxfEntityTypeLWpolyline = 18,
    DxfEntityTypeMline = 19,
    DxfEntityTypeMtext = 20,
    DxfEntityTypeOleframe = 21,
    DxfEntityTypeOle2frame = 22,
    DxfEntityTypePoint = 23,
    DxfEntityTypePolyline = 24,
    DxfEntityTypeRay = 25,
    DxfEntityTypeRegion = 26,
    DxfEntityTypeRtext = 27,
    DxfEntityTypeShape = 28,
    DxfEntityTypeSolid = 29,
    DxfEntityTypeSpline = 30,
    DxfEntityTypeText = 31,
    DxfEntityTypeTolerance = 32,
    DxfEntityTypeTrace = 33,
    DxfEntityTypeVertex = 34,
    DxfEntityTypeViewport = 35,
    DxfEntityTypeWipeout = 36,
    DxfEntityTypeXline = 37,
};

// The entity name written for a type ("ACADPROXY" for type 3); null
// outside 1..37.
PEMDRA_API const char* DxfEntityWrittenName(int type);
// The bit of the document's object mask that selects a type; -1 outside
// 1..37. OLEFRAME and OLE2FRAME have each other's bit.
PEMDRA_API int DxfEntityMaskBit(int type);

// The most entries one count of an entity may announce (vertices, knots,
// control or fit points, element parameters, the cells of a multiline's
// parameter grid): a million. No real drawing comes near it; a larger or
// negative count marks a damaged file, and its pair is refused rather than
// turned into a huge allocation.
inline constexpr int32_t DxfEntityMaxCount = 1 << 20;
// The most proxy-graphics bytes an entity may announce.
inline constexpr int32_t DxfEntityMaxProxyBytes = 1 << 24;

class PEMDRA_API DxfEntity : public OCObject {
public:
    int32_t proxyDataIndex;         // proxy-graphics bytes stored so far
    int32_t type;                   // DxfEntityType
    uint32_t handle;                // 5: hexadecimal text
    OCString linetype;              // 6
    OCString layer;                 // 8
    double elevation;               // 38
    double thickness;               // 39
    double linetypeScale;           // 48
    int32_t visibility;             // 60: 0 visible, 1 invisible
    int32_t color;                  // 62: 0 by block, 256 by layer
    int32_t paperSpace;             // 67
    int32_t proxyDataSize;          // 92: bytes in proxyData
    OCVector extrusion;             // 210/220/230
    unsigned char* proxyData;       // owned: 310 data, proxyDataSize bytes
    uint32_t ownerHandle;           // 330: the owning BLOCK_RECORD
    OCString layout;                // 410
    uint32_t layerHandle;           // filled by the DWG reader
    uint32_t linetypeHandle;        // filled by the DWG reader
    uint32_t dwgOwnerHandle;        // filled by the DWG reader
    DxfEntityBlock* ownerBlock;     // not owned: the block whose list holds the entity
    DxfTableBlock* blockRecord;     // not owned: the BLOCK_RECORD of ownerHandle
    DxfTableLtype* linetypeRecord;  // not owned: the LTYPE named linetype
    DxfTableLayer* layerRecord;     // not owned: the LAYER named layer

    DxfEntity();
    ~DxfEntity() override;
    DxfEntity(const DxfEntity&) = delete;
    DxfEntity& operator=(const DxfEntity&) = delete;

    // The records a document's read makes live in blocks the document
    // owns, the others in heap blocks of their own; a record of either
    // kind is made and deleted as any object is.
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* record, size_t size) noexcept;
    static void operator delete(void* record, const std::nothrow_t&) noexcept;

    // Name, handle, "AcDbEntity", layer, linetype and colour, stopping with
    // false at the first pair that cannot be written; the records with a
    // writer of their own add their fields after these.
    virtual bool Write(DxfFile* file, unsigned version, int precision);
    // Takes the pair when its code is the record's; false otherwise, and
    // false for a count the record refuses (the record is then unchanged).
    virtual bool GetEntity(DxfPair* pair);
};
