// The polyline family: POLYLINE with the VERTEX records that follow it in
// the file, LWPOLYLINE with its vertices inside the entity, and MLINE with
// its vertices and, per vertex and style element, a DxfMlineElement of
// parameters. The arrays of LWPOLYLINE and MLINE are sized by counts the
// entity announces; every count is checked before anything is allocated,
// an array always holds at least as many entries as its count says, and
// no value lands outside its array.
#pragma once

#include <cstdint>

#include "dxf_entity.h"
#include "oc_object_list.h"

class DxfObjectMlinestyle;

class PEMDRA_API DxfEntityPolyline : public DxfEntity {
public:
    OCPoint3D elevationPoint;  // 10/20/30: its Z is the elevation
    double startWidth;         // 40
    double endWidth;           // 41
    int32_t verticesFollow;    // 66: 1 until the file says otherwise
    int32_t flags;             // 70
    int32_t meshM;             // 71
    int32_t meshN;             // 72
    int32_t smoothM;           // 73
    int32_t smoothN;           // 74
    int32_t curveType;         // 75
    OCObjectList vertices;     // owns its DxfEntityVertex items, in file order

    DxfEntityPolyline();
    ~DxfEntityPolyline() override;
    bool GetEntity(DxfPair* pair) override;
};

class PEMDRA_API DxfEntityVertex : public DxfEntity {
public:
    OCPoint3D location;       // 10/20/30
    double startWidth;        // 40
    double endWidth;          // 41
    double bulge;             // 42
    double tangentDirection;  // 50, radians
    int32_t flags;            // 70
    int32_t faceIndex1;       // 71: polyface mesh vertex indices
    int32_t faceIndex2;       // 72
    int32_t faceIndex3;       // 73
    int32_t faceIndex4;       // 74

    DxfEntityVertex();
    ~DxfEntityVertex() override;
    bool GetEntity(DxfPair* pair) override;
};

class PEMDRA_API DxfEntityLWpolyline : public DxfEntity {
public:
    int32_t vertexIndex;   // the vertex the last 10 opened; -1 before the first
    OCPoint2D* vertices;   // owned, vertexCount entries: 10/20
    double* startWidths;   // owned, vertexCount entries: 40
    double* endWidths;     // owned, vertexCount entries: 41
    double* bulges;        // owned, vertexCount entries: 42
    double constantWidth;  // 43
    int32_t flags;         // 70
    int32_t vertexCount;   // 90

    DxfEntityLWpolyline();
    ~DxfEntityLWpolyline() override;
    bool GetEntity(DxfPair* pair) override;

private:
    bool SetVertexCount(int32_t count);
};

// The parameters of one multiline-style element at one MLINE vertex.
class PEMDRA_API DxfMlineElement : public OCObject {
public:
    int32_t parameterCount;      // 74
    double* parameters;          // owned, parameterCount entries: 41
    int32_t fillParameterCount;  // 75
    double* fillParameters;      // owned, fillParameterCount entries: 42
    int32_t parametersRead;      // parameters stored so far
    int32_t fillParametersRead;  // fill parameters stored so far

    DxfMlineElement();
    ~DxfMlineElement() override;
    DxfMlineElement(const DxfMlineElement&) = delete;
    DxfMlineElement& operator=(const DxfMlineElement&) = delete;
};

class PEMDRA_API DxfEntityMline : public DxfEntity {
public:
    int32_t vertexIndex;                 // the vertex the last 11 opened; -1 before the first
    int32_t elementIndex;                // the element the last 74 opened at that vertex; -1 before
    OCString styleName;                  // 2
    OCPoint3D startPoint;                // 10/20/30
    OCPoint3D* vertices;                 // owned, vertexCount entries: 11/21/31
    OCPoint3D* segmentDirections;        // owned, vertexCount entries: 12/22/32
    OCPoint3D* miterDirections;          // owned, vertexCount entries: 13/23/33
    double scale;                        // 40
    int32_t justification;               // 70
    int32_t flags;                       // 71
    int32_t vertexCount;                 // 72
    int32_t styleElementCount;           // 73
    DxfMlineElement* elementParameters;  // owned: vertexCount x styleElementCount, vertex-major
    uint32_t styleHandle;                // 340
    DxfObjectMlinestyle* style;          // not owned: the MLINESTYLE of styleName, else of styleHandle
    int32_t parametersHeld;              // parameters and fill parameters held by all elements

    DxfEntityMline();
    ~DxfEntityMline() override;
    bool GetEntity(DxfPair* pair) override;

private:
    bool SetVertexCount(int32_t count);
    bool SetStyleElementCount(int32_t count);
    bool ReplaceGrid(int32_t vertices, int32_t elements);
    DxfMlineElement* CurrentElement();
    bool SetParameterCount(int32_t count, bool fill);
};
