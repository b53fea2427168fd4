// DxfTable: the base of the symbol-table records, one record per entry of
// the APPID, BLOCK_RECORD, DIMSTYLE, LAYER, LTYPE, STYLE, UCS, VIEW and
// VPORT tables; and the records APPID, BLOCK_RECORD, LAYER, LTYPE with its
// dash elements, and STYLE. Each record takes the pairs of its entry one
// at a time (GetTable: true when the code is its own) and writes itself
// back as pairs (Write).
#pragma once

#include <cstdint>

#include "oc_object.h"
#include "oc_string.h"
#include "pemdra_api.h"

class DxfFile;
class DxfPair;

// Table types.
enum DxfTableType {
    DxfTableTypeAppid = 1,
    DxfTableTypeBlockRecord = 2,
    DxfTableTypeDimstyle = 3,
    DxfTableTypeLayer = 4,
    DxfTableTypeLtype = 5,
    DxfTableTypeStyle = 6,
    DxfTableTypeUcs = 7,
    DxfTableTypeView = 8,
    DxfTableTypeVport = 9,
};

// The entry name ("LAYER") and subclass marker ("AcDbLayerTableRecord")
// of a table type; null outside 1..9.
PEMDRA_API const char* DxfTableEntryName(int type);
PEMDRA_API const char* DxfTableSubclassMarker(int type);

class PEMDRA_API DxfTable : public OCObject {
public:
    int32_t type;
    uint32_t handle;  // 5, or 105 for a DIMSTYLE: hexadecimal text
    OCString name;    // 2
    int32_t flags;    // 70: for a LAYER, bit value 1 means frozen

    DxfTable();
    ~DxfTable() override;
    DxfTable(const DxfTable&) = delete;
    DxfTable& operator=(const DxfTable&) = delete;

    // The entry's pairs, stopping with false at the first that cannot be
    // written: the common ones here, each record's own after them.
    virtual bool Write(DxfFile* file, unsigned version, int precision);
    // Takes the pair when its code is the record's; false otherwise.
    virtual bool GetTable(DxfPair* pair);
};

class PEMDRA_API DxfTableAppid : public DxfTable {
public:
    DxfTableAppid();
    ~DxfTableAppid() override;
};

class PEMDRA_API DxfTableBlock : public DxfTable {
public:
    int32_t xdataIndex;     // extended-data pairs of codes 1000..1002 and 1070 taken so far
    uint32_t layoutHandle;  // 340
    int32_t insertUnits;    // the second 1070 of the "DesignCenter Data" group

    DxfTableBlock();
    ~DxfTableBlock() override;
    bool Write(DxfFile* file, unsigned version, int precision) override;
    bool GetTable(DxfPair* pair) override;

protected:
    virtual bool GetTableXdata(DxfPair* pair);
};

class DxfTableLtype;

class PEMDRA_API DxfTableLayer : public DxfTable {
public:
    OCString linetype;              // 6
    int32_t color;                  // 62, always positive
    int32_t plot;                   // 290
    int32_t lineweight;             // 370
    uint32_t plotStyleHandle;       // 390
    int32_t off;                    // 1 when the file gave a negative colour
    uint32_t linetypeHandle;        // filled by the DWG reader
    DxfTableLtype* linetypeRecord;  // not owned: the LTYPE named linetype

    DxfTableLayer();
    ~DxfTableLayer() override;
    bool Write(DxfFile* file, unsigned version, int precision) override;
    bool GetTable(DxfPair* pair) override;
};

class DxfTableStyle;

class PEMDRA_API DxfLtypeElement : public OCObject {
public:
    OCString text;         // 9
    double xOffset;        // 44
    double yOffset;        // 45
    double scale;          // 46
    double length;         // 49
    double rotation;       // 50, radians
    int32_t elementType;   // 74
    int32_t shapeNumber;   // 75
    uint32_t styleHandle;  // 340
    DxfTableStyle* style;  // not owned: the STYLE of styleHandle

    DxfLtypeElement();
    ~DxfLtypeElement() override;
    bool GetElement(DxfPair* pair);
};

class PEMDRA_API DxfTableLtype : public DxfTable {
public:
    OCString description;       // 3
    double patternLength;       // 40
    int32_t alignment;          // 72
    int32_t elementCount;       // dash elements held in elements
    DxfLtypeElement* elements;  // owned
    int32_t elementIndex;       // the element the last 49 opened; -1 before the first
    int32_t elementsDeclared;   // 73: the number of elements the entry announces
    int32_t elementCapacity;    // slots allocated in elements

    DxfTableLtype();
    ~DxfTableLtype() override;
    bool GetTable(DxfPair* pair) override;

private:
    bool OpenElement();
    void DropElements();
};

class PEMDRA_API DxfTableStyle : public DxfTable {
public:
    int32_t xdataState;       // extended-data reader state 0..3
    OCString fontFile;        // 3; the TrueType family from the extended data plus ".ttf"
    OCString bigFontFile;     // 4
    double fixedHeight;       // 40
    double widthFactor;       // 41
    double lastHeight;        // 42
    double obliqueAngle;      // 50, radians
    int32_t generationFlags;  // 71

    DxfTableStyle();
    ~DxfTableStyle() override;
    bool Write(DxfFile* file, unsigned version, int precision) override;
    bool GetTable(DxfPair* pair) override;

private:
    bool GetTableXdata(DxfPair* pair);
};
