// The symbol-table records that describe coordinate systems and views:
// UCS, VIEW and VPORT. Angles are held in radians; the file gives degrees.
#pragma once

#include <cstdint>

#include "dxf_table.h"
#include "oc_point.h"

// A named coordinate system. A new record has the X and Y axes of the world system; no Z axis is
// stored, as it follows from the other two.
class PEMDRA_API DxfTableUcs : public DxfTable {
public:
    OCPoint3D origin;              // 10/20/30
    OCPoint3D xAxis;               // 11/21/31
    OCPoint3D yAxis;               // 12/22/32
    OCPoint3D orthographicOrigin;  // 13/23/33
    int32_t orthographicType;      // 71
    // Kept under its bare code, apart from orthographicType, which the other two records read from
    // 79.
    int32_t code79;                // 79
    double elevation;              // 146
    uint32_t baseUcsHandle;        // 346
    // Null after reading, which fills just the handle; check it before use even when baseUcsHandle
    // is not 0.
    DxfTableUcs* baseUcs;          // not owned: the UCS of baseUcsHandle

    DxfTableUcs();
    ~DxfTableUcs() override;
    bool GetTable(DxfPair* pair) override;
};

// A named view with a UCS of its own. Its codes overlap those of DxfTableVport with other
// meanings, 11, 12, 41, 50 and 72 among them.
class PEMDRA_API DxfTableView : public DxfTable {
public:
    OCPoint2D center;          // 10/20
    OCPoint3D viewDirection;   // 11/21/31
    OCPoint3D target;          // 12/22/32
    double viewHeight;         // 40
    double viewWidth;          // 41
    double lensLength;         // 42
    double frontClip;          // 43
    double backClip;           // 44
    double twistAngle;         // 50, radians
    int32_t viewMode;          // 71
    // Stored as read. GetTable takes the UCS points and handles whatever this holds, so their
    // presence does not depend on it.
    int32_t hasUcs;            // 72
    int32_t orthographicType;  // 79
    OCPoint3D ucsOrigin;       // 110/120/130
    OCPoint3D ucsXAxis;        // 111/121/131
    OCPoint3D ucsYAxis;        // 112/122/132
    double elevation;          // 146
    int32_t renderMode;        // 281
    uint32_t ucsHandle;        // 345
    uint32_t baseUcsHandle;    // 346
    // The UCS of ucsHandle; null until it is linked.
    DxfTableUcs* ucs;          // not owned
    DxfTableUcs* baseUcs;      // not owned

    DxfTableView();
    ~DxfTableView() override;
    bool GetTable(DxfPair* pair) override;
};

// One viewport configuration entry, and the one record of this header with a Write of its own. A
// pair added to GetTable needs its counterpart there to survive a round trip.
class PEMDRA_API DxfTableVport : public DxfTable {
public:
    OCPoint2D lowerLeft;       // 10/20
    OCPoint2D upperRight;      // 11/21
    OCPoint2D viewCenter;      // 12/22
    OCPoint2D snapBase;        // 13/23
    OCPoint2D snapSpacing;     // 14/24
    OCPoint2D gridSpacing;     // 15/25
    OCPoint3D viewDirection;   // 16/26/36
    OCPoint3D viewTarget;      // 17/27/37
    double viewHeight;         // 40
    // A ratio, where a VIEW entry has a width under the same code. It starts at 0.0, so test it
    // before dividing by it.
    double aspectRatio;        // 41
    double lensLength;         // 42
    double frontClip;          // 43
    double backClip;           // 44
    double snapAngle;          // 50, radians
    double twistAngle;         // 51, radians
    // Written from version 3 on, like the UCS points, orthographicType, elevation and renderMode
    // below.
    int32_t ucsVp;             // 65
    int32_t status;            // 68
    int32_t viewportId;        // 69
    int32_t viewMode;          // 71
    int32_t circleZoom;        // 72
    int32_t fastZoom;          // 73
    int32_t ucsIcon;           // 74
    int32_t snapOn;            // 75
    int32_t gridOn;            // 76
    int32_t snapStyle;         // 77
    int32_t snapIsopair;       // 78
    int32_t orthographicType;  // 79
    OCPoint3D ucsOrigin;       // 110/120/130
    OCPoint3D ucsXAxis;        // 111/121/131
    OCPoint3D ucsYAxis;        // 112/122/132
    double elevation;          // 146
    int32_t renderMode;        // 281
    // 0 when there is no named UCS; Write then leaves out the 345 pair.
    uint32_t ucsHandle;        // 345
    uint32_t baseUcsHandle;    // 346
    DxfTableUcs* ucs;          // not owned
    DxfTableUcs* baseUcs;      // not owned

    DxfTableVport();
    ~DxfTableVport() override;
    bool Write(DxfFile* file, unsigned version, int precision) override;
    bool GetTable(DxfPair* pair) override;
};
