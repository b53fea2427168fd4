// The small records of a document that are neither header, entity nor
// symbol-table record: a CLASS of the CLASSES section, the MLINESTYLE
// objects with their elements, and the preview image of the
// THUMBNAILIMAGE section. Each takes its own pairs (ReadPair: true when
// the code is its own).
#pragma once

#include <cstdint>

#include "oc_object.h"
#include "oc_string.h"
#include "pemdra_api.h"

class DxfFile;
class DxfPair;

class PEMDRA_API DxfClass : public OCObject {
public:
    OCString recordName;       // 1
    OCString cppClassName;     // 2
    OCString applicationName;  // 3
    int32_t proxyFlags;        // 90
    int32_t wasProxy;          // 280
    int32_t isEntity;          // 281

    DxfClass();
    ~DxfClass() override;
    DxfClass(const DxfClass&) = delete;
    DxfClass& operator=(const DxfClass&) = delete;
    virtual bool ReadPair(const DxfPair* pair);
    // Nothing before version 2: older files have no CLASSES section.
    bool Write(DxfFile* file, unsigned version, int precision);
};

enum DxfObjectType { DxfObjectTypePlain = 0, DxfObjectTypeMlinestyle = 1 };

class PEMDRA_API DxfObject : public OCObject {
public:
    int32_t objectType;  // DxfObjectType
    uint32_t handle;     // 5

    DxfObject();
    ~DxfObject() override;
    DxfObject(const DxfObject&) = delete;
    DxfObject& operator=(const DxfObject&) = delete;
    virtual bool ReadPair(const DxfPair* pair);
};

class PEMDRA_API DxfMlinestyleElement : public OCObject {
public:
    OCString linetype;  // 6: "BYLAYER" until the file names one
    double offset;      // 49
    int32_t color;      // 62

    DxfMlinestyleElement();
    ~DxfMlinestyleElement() override;
    bool ReadPair(const DxfPair* pair);
};

class PEMDRA_API DxfObjectMlinestyle : public DxfObject {
public:
    OCString name;                   // 2
    int32_t flags;                   // 70
    OCString description;            // 3
    double startAngle;               // 51, radians
    double endAngle;                 // 52, radians
    int32_t fillColor;               // 22
    int32_t elementCount;            // 71
    DxfMlinestyleElement* elements;  // owned, elementCount entries
    int32_t elementIndex;            // the element that receives element groups
    int32_t offsetsTaken;            // 49 pairs seen: each after the first opens the next element

    DxfObjectMlinestyle();
    ~DxfObjectMlinestyle() override;
    bool ReadPair(const DxfPair* pair) override;
};

class PEMDRA_API DxfThumbnailimage : public OCObject {
public:
    int32_t writePosition;  // index of the next byte to store
    int32_t byteCount;      // 90
    unsigned char* data;    // owned, byteCount bytes: the 310 chunks

    DxfThumbnailimage();
    ~DxfThumbnailimage() override;
    DxfThumbnailimage(const DxfThumbnailimage&) = delete;
    DxfThumbnailimage& operator=(const DxfThumbnailimage&) = delete;
    virtual bool ReadPair(const DxfPair* pair);
};
