// The text-bearing entity records: TEXT, MTEXT, ATTDEF, ATTRIB,
// ARCALIGNEDTEXT, RTEXT and SHAPE. Angles are held in radians, except the
// rotation of an RTEXT, which is kept in degrees as read. TEXT and MTEXT
// write themselves back; the others write the common pairs only.
#pragma once

#include <cstdint>

#include "dxf_entity.h"

class DxfTableStyle;

class PEMDRA_API DxfEntityText : public DxfEntity {
public:
    OCString text;                    // 1
    OCString styleName;               // 7: "STANDARD" until the file names one
    OCPoint3D alignPoint1;            // 10/20/30
    OCPoint3D alignPoint2;            // 11/21/31
    double height;                    // 40
    double widthFactor;               // 41
    double rotation;                  // 50, radians
    double oblique;                   // 51, radians
    int32_t generationFlags;          // 71
    int32_t horizontalJustification;  // 72
    int32_t verticalJustification;    // 73
    uint32_t styleHandle;             // filled by the DWG reader
    DxfTableStyle* styleRecord;       // not owned: the STYLE named styleName

    DxfEntityText();
    ~DxfEntityText() override;
    bool Write(DxfFile* file, unsigned version, int precision) override;
    bool GetEntity(DxfPair* pair) override;
};

class PEMDRA_API DxfEntityMtext : public DxfEntity {
public:
    OCString text;               // 1 and 3, appended in file order
    OCString styleName;          // 7: "STANDARD" until the file names one
    OCPoint3D insertionPoint;    // 10/20/30
    OCPoint3D xAxisDirection;    // 11/21/31
    double height;               // 40
    double referenceWidth;       // 41
    double horizontalWidth;      // 42
    double verticalHeight;       // 43
    double lineSpacingFactor;    // 44
    double rotation;             // 50, radians
    int32_t attachmentPoint;     // 71
    int32_t drawingDirection;    // 72
    int32_t lineSpacingStyle;    // 73
    uint32_t styleHandle;        // filled by the DWG reader
    DxfTableStyle* styleRecord;  // not owned: the STYLE named styleName

    DxfEntityMtext();
    ~DxfEntityMtext() override;
    bool Write(DxfFile* file, unsigned version, int precision) override;
    bool GetEntity(DxfPair* pair) override;
};

class PEMDRA_API DxfEntityAttdef : public DxfEntity {
public:
    OCString defaultValue;            // 1
    OCString tag;                     // 2
    OCString prompt;                  // 3
    OCString styleName;               // 7: "STANDARD" until the file names one
    OCPoint3D alignPoint1;            // 10/20/30: the insertion point
    OCPoint3D alignPoint2;            // 11/21/31
    double height;                    // 40
    double widthFactor;               // 41
    double rotation;                  // 50, radians
    double oblique;                   // 51, radians
    int32_t flags;                    // 70
    int32_t generationFlags;          // 71
    int32_t horizontalJustification;  // 72
    int32_t fieldLength;              // 73
    int32_t verticalJustification;    // 74
    uint32_t styleHandle;             // filled by the DWG reader
    DxfTableStyle* styleRecord;       // not owned: the STYLE named styleName

    DxfEntityAttdef();
    ~DxfEntityAttdef() override;
    bool GetEntity(DxfPair* pair) override;
};

class PEMDRA_API DxfEntityAttrib : public DxfEntity {
public:
    OCString value;                   // 1
    OCString tag;                     // 2
    OCString styleName;               // 7: "STANDARD" until the file names one
    OCPoint3D alignPoint1;            // 10/20/30: the insertion point
    OCPoint3D alignPoint2;            // 11/21/31
    double height;                    // 40
    double widthFactor;               // 41
    double rotation;                  // 50, radians
    double oblique;                   // 51, radians
    int32_t flags;                    // 70
    int32_t generationFlags;          // 71
    int32_t horizontalJustification;  // 72
    int32_t fieldLength;              // 73
    int32_t verticalJustification;    // 74
    uint32_t styleHandle;             // filled by the DWG reader
    DxfTableStyle* styleRecord;       // not owned: the STYLE named styleName

    DxfEntityAttrib();
    ~DxfEntityAttrib() override;
    bool Write(DxfFile* file, unsigned version, int precision) override;
    bool GetEntity(DxfPair* pair) override;
};

// A text laid along an arc.
class PEMDRA_API DxfEntityArcalignedtext : public DxfEntity {
public:
    OCString text;               // 1
    OCString fontName;           // 2
    OCString bigFontName;        // 3
    OCString styleName;          // 7
    OCPoint3D center;            // 10/20/30: of the arc
    double radius;               // 40
    double widthFactor;          // 41
    double textHeight;           // 42
    double characterSpacing;     // 43
    double offsetFromArc;        // 44
    double rightOffset;          // 45
    double leftOffset;           // 46
    double startAngle;           // 50, radians
    double endAngle;             // 51, radians
    int32_t reversed;            // 70
    int32_t direction;           // 71
    int32_t alignment;           // 72
    int32_t side;                // 73
    int32_t bold;                // 74
    int32_t italic;              // 75
    int32_t underline;           // 76
    int32_t characterSet;        // 77
    int32_t pitchAndFamily;      // 78
    int32_t fontType;            // 79
    int32_t textColor;           // 90
    int32_t wizardFlag;          // 280
    uint32_t arcHandle;          // 330: every 330 of the entity, the last one winning
    DxfTableStyle* styleRecord;  // not owned: the STYLE named styleName

    DxfEntityArcalignedtext();
    ~DxfEntityArcalignedtext() override;
    bool GetEntity(DxfPair* pair) override;
};

// A text whose content comes from an expression or a file.
class PEMDRA_API DxfEntityRtext : public DxfEntity {
public:
    OCString text;               // 1
    OCString styleName;          // 7
    OCPoint3D insertionPoint;    // 10/20/30
    double height;               // 40
    double rotation;             // 50, degrees as read
    int32_t flags;               // 70
    DxfTableStyle* styleRecord;  // not owned: the STYLE named styleName

    DxfEntityRtext();
    ~DxfEntityRtext() override;
    bool GetEntity(DxfPair* pair) override;
};

class PEMDRA_API DxfEntityShape : public DxfEntity {
public:
    OCString shapeName;        // 2
    OCPoint3D insertionPoint;  // 10/20/30
    double size;               // 40
    double xScale;             // 41
    double rotation;           // 50, radians
    double oblique;            // 51, radians
    uint32_t styleHandle;      // filled by the DWG reader: the STYLE of the shape file

    DxfEntityShape();
    ~DxfEntityShape() override;
    bool GetEntity(DxfPair* pair) override;
};
