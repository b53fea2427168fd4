// The annotation records: DIMENSION, LEADER and TOLERANCE. Each names a
// dimension style and may carry overrides of that style's variables in its
// "ACAD" extended data, read by a fourth operation, GetEntityXdata, into a
// list of DxfStyleOverride items. A LEADER's vertices are sized by the
// count it announces; the count is checked before anything is allocated
// and no vertex lands outside the array.
#pragma once

#include <cstdint>

#include "dxf_entity.h"
#include "oc_object_list.h"

class DxfTableDimstyle;

// One overridden dimension variable: its code, the group code of the value
// pair and the value as text (a binary file's number formatted as text).
class PEMDRA_API DxfStyleOverride : public OCObject {
public:
    int32_t variableCode;
    int32_t groupCode;
    OCString value;

    DxfStyleOverride();
    ~DxfStyleOverride() override;
};

// Where an entity's extended-data reader stands: overrides are collected
// only between the braces of the "ACAD" application's "DSTYLE" group, so
// that the data of other applications, before or after it, never becomes
// an override.
enum DxfOverrideGroup {
    DxfOverrideGroupNone = 0,    // outside the "ACAD" application's data
    DxfOverrideGroupAcad = 1,    // in the "ACAD" data, before its "DSTYLE" text
    DxfOverrideGroupDstyle = 2,  // after "DSTYLE": its opening brace starts the overrides
};

class PEMDRA_API DxfEntityDimension : public DxfEntity {
public:
    int32_t overrideState;          // 0 expects a variable code, 1 its value
    int32_t overrideCode;           // the variable code waiting for its value
    OCString text;                  // 1
    OCString blockName;             // 2: the block of the dimension's picture
    OCString styleName;             // 3
    OCPoint3D definitionPoint;      // 10/20/30
    OCPoint3D textMidpoint;         // 11/21/31
    OCPoint3D clonePoint;           // 12/22/32
    OCPoint3D definitionPoint13;    // 13/23/33: linear and angular
    OCPoint3D definitionPoint14;    // 14/24/34: linear and angular
    OCPoint3D definitionPoint15;    // 15/25/35: diameter, radius and angular
    OCPoint3D arcPoint;             // 16/26/36: angular
    double leaderLength;            // 40
    double lineSpacingFactor;       // 41
    double measurement;             // 42
    double rotation;                // 50, radians
    double horizontalDirection;     // 51, radians
    double obliqueAngle;            // 52, radians
    double textRotation;            // 53, radians
    int32_t dimensionType;          // 70: the kind in its low three bits, and flags
    int32_t attachmentPoint;        // 71
    int32_t lineSpacingStyle;       // 72
    uint32_t styleHandle;           // filled by the DWG reader
    uint32_t blockHandle;           // filled by the DWG reader
    bool collectingOverrides;       // inside the "DSTYLE" braces
    OCObjectList overrides;         // owns its DxfStyleOverride items, in file order
    DxfEntityBlock* block;          // not owned: the block named blockName
    DxfTableDimstyle* styleRecord;  // not owned: the DIMSTYLE named styleName
    int32_t overrideGroup;          // DxfOverrideGroup

    DxfEntityDimension();
    ~DxfEntityDimension() override;
    bool GetEntity(DxfPair* pair) override;
    // The extended data (codes from 1000 up): true for every such pair.
    virtual bool GetEntityXdata(DxfPair* pair);
};

class PEMDRA_API DxfEntityLeader : public DxfEntity {
public:
    int32_t vertexIndex;    // the vertex the last 10 opened; -1 before the first
    int32_t overrideState;  // as in DxfEntityDimension
    int32_t overrideCode;
    OCString styleName;             // 3
    OCPoint3D* vertices;            // owned, vertexCount entries: 10/20/30
    double textHeight;              // 40
    double textWidth;               // 41
    int32_t arrowhead;              // 71
    int32_t pathType;               // 72
    int32_t creationFlag;           // 73
    int32_t hooklineDirection;      // 74
    int32_t hookline;               // 75
    int32_t vertexCount;            // 76
    int32_t annotationColor;        // 77
    OCPoint3D horizontalDirection;  // 211/221/231
    OCPoint3D blockOffset;          // 212/222/232
    OCPoint3D annotationOffset;     // 213/223/233
    uint32_t annotationHandle;      // 340
    uint32_t styleHandle;           // filled by the DWG reader
    bool collectingOverrides;
    OCObjectList overrides;         // owns its DxfStyleOverride items
    DxfTableDimstyle* styleRecord;  // not owned: the DIMSTYLE named styleName
    int32_t overrideGroup;          // DxfOverrideGroup

    DxfEntityLeader();
    ~DxfEntityLeader() override;
    bool GetEntity(DxfPair* pair) override;
    virtual bool GetEntityXdata(DxfPair* pair);

private:
    bool SetVertexCount(int32_t count);
};

class PEMDRA_API DxfEntityTolerance : public DxfEntity {
public:
    int32_t overrideState;  // as in DxfEntityDimension
    int32_t overrideCode;
    OCString text;             // 1
    OCString styleName;        // 3
    OCPoint3D insertionPoint;  // 10/20/30
    OCPoint3D xAxisDirection;  // 11/21/31
    bool collectingOverrides;
    OCObjectList overrides;         // owns its DxfStyleOverride items
    uint32_t styleHandle;           // filled by the DWG reader
    DxfTableDimstyle* styleRecord;  // not owned: the DIMSTYLE named styleName
    int32_t overrideGroup;          // DxfOverrideGroup

    DxfEntityTolerance();
    ~DxfEntityTolerance() override;
    bool GetEntity(DxfPair* pair) override;
    virtual bool GetEntityXdata(DxfPair* pair);
};
