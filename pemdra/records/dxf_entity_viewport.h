// The paper-space viewport: a window on the paper that shows model space
// from a camera, with its own snap, grid, UCS and frozen layers. Newer
// files give these as the entity's group codes; older files give many of
// them only in the viewport's "ACAD" extended data, a fixed sequence of
// values that a private reader walks with a state counter.
//
// Frozen layers arrive as handles (341) or as names (1003 in the extended
// data). Each list has its own count and grows as its pairs arrive, never
// past what it holds; frozenLayerCount is the count of the list the
// matching pass resolves: the handles when there are any, else the names.
#pragma once

#include <cstdint>

#include "dxf_entity.h"

class DxfTableUcs;

class PEMDRA_API DxfEntityViewport : public DxfEntity {
public:
    bool collectFrozenLayers;           // set once the extended data passed its fixed items
    int32_t xdataState;                 // 0..34: the extended-data item expected next
    OCString plotStyleSheet;            // 1
    OCPoint3D center;                   // 10/20/30: in paper space
    OCPoint2D viewCenter;               // 12/22
    OCPoint2D snapBase;                 // 13/23
    OCPoint2D snapSpacing;              // 14/24
    OCPoint2D gridSpacing;              // 15/25
    OCPoint3D viewDirection;            // 16/26/36
    OCPoint3D viewTarget;               // 17/27/37
    double width;                       // 40: paper-space units
    double height;                      // 41
    double lensLength;                  // 42
    double frontClip;                   // 43
    double backClip;                    // 44
    double viewHeight;                  // 45: model-space units
    double snapAngle;                   // 50, radians
    double twistAngle;                  // 51, radians
    int32_t status;                     // 68
    int32_t viewportId;                 // 69
    int32_t ucsPerViewport;             // 71
    int32_t circleZoom;                 // 72
    int32_t ucsIcon;                    // 74
    int32_t orthographicType;           // 79
    int32_t statusFlags;                // 90
    OCPoint3D ucsOrigin;                // 110/120/130
    OCPoint3D ucsXAxis;                 // 111/121/131
    OCPoint3D ucsYAxis;                 // 112/122/132
    double ucsElevation;                // 146
    int32_t renderMode;                 // 281
    uint32_t clipBoundaryHandle;        // 340
    uint32_t* frozenLayerHandles;       // owned, frozenLayerHandleCount entries: 341
    OCString** frozenLayerNames;        // owned with its items, frozenLayerNameCount entries: 1003
    DxfTableLayer** frozenLayers;       // owned array, frozenLayerCount entries (matching pass)
    int32_t frozenLayerCount;           // the handles' count when there are handles, else the names'
    uint32_t ucsHandle;                 // 345
    uint32_t baseUcsHandle;             // 346
    uint32_t viewportHeaderHandle;      // filled by the DWG reader
    DxfEntity* clipBoundary;            // not owned: the entity of clipBoundaryHandle
    DxfTableUcs* ucs;                   // not owned: the UCS of ucsHandle
    DxfTableUcs* baseUcs;               // not owned: the UCS of baseUcsHandle
    int32_t frozenLayerHandleCount;     // handles held in frozenLayerHandles
    int32_t frozenLayerHandleCapacity;  // slots allocated in frozenLayerHandles
    int32_t frozenLayerNameCount;       // names held in frozenLayerNames
    int32_t frozenLayerNameCapacity;    // slots allocated in frozenLayerNames

    DxfEntityViewport();
    ~DxfEntityViewport() override;
    bool GetEntity(DxfPair* pair) override;
    // One item of the "ACAD" MVIEW extended data, taken by its place in
    // the fixed sequence (state 4 for the first view-target coordinate up
    // to 32 for the hidden-in-plot flag); the other states fill nothing.
    void TakeViewItem(int32_t state, const DxfPair* pair);
    bool AddFrozenLayerHandle(uint32_t handle);

private:
    bool GetEntityXdata(DxfPair* pair);
    bool AddFrozenLayerName(const OCString& name);
};
