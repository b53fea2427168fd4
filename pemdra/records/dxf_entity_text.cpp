/*
 * Reads the text-bearing DXF entities one pair at a time and writes TEXT, MTEXT and ATTRIB back.
 * Each GetEntity ties group codes to fields in static tables and offers the pair to one Take
 * helper after another; a pair that none of them takes goes on to DxfEntity::GetEntity. The
 * constructors set what holds when the file leaves a pair out. Each Write emits the common pairs
 * first, then a subclass marker and its own pairs in a fixed order. Angles pass through
 * Utils::AngleToAcad on the way out, because the fields hold radians.
 */
#include "dxf_entity_text.h"

#include <cstring>
#include <string>
#include <string_view>

#include "dxf_file.h"
#include "dxf_table_fields.h"
#include "utils.h"

// --- TEXT

DxfEntityText::DxfEntityText()
    : height(0.0),
      widthFactor(1.0),
      rotation(0.0),
      oblique(0.0),
      generationFlags(0),
      horizontalJustification(0),
      verticalJustification(0),
      styleHandle(0),
      styleRecord(nullptr) {
    // The type is an inherited member, so it cannot stand in the initializer list and is set once
    // the base is built.
    type = DxfEntityTypeText;
    // A file may omit the 7 pair, and the name then stays at this default; a 7 pair read later
    // replaces it.
    styleName = "STANDARD";
}

// The style record is not owned, so the destructor must not delete it.
DxfEntityText::~DxfEntityText() {}

bool DxfEntityText::GetEntity(DxfPair* pair) {
    using R = DxfEntityText;
    // The tables are constexpr and static, built once and shared by all calls; adding a field of a
    // known kind means adding one entry here, and one in Write if it is to survive a save.
    static constexpr DxfCodeField<R, OCString> texts[] = {{1, &R::text}, {7, &R::styleName}};
    // An entry names only the code of the X coordinate: 10 also covers 20 and 30, and 11 covers 21
    // and 31.
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::alignPoint1}, {11, &R::alignPoint2}};
    static constexpr DxfCodeField<R, double> reals[] = {{40, &R::height}, {41, &R::widthFactor}};
    static constexpr DxfCodeField<R, double> angles[] = {{50, &R::rotation}, {51, &R::oblique}};
    // 73 is the vertical justification in a TEXT, while ATTDEF and ATTRIB read theirs from 74 and
    // use 73 for the field length. The tables of these classes are therefore not interchangeable.
    static constexpr DxfCodeField<R, int32_t> ints[] = {
        {71, &R::generationFlags}, {72, &R::horizontalJustification}, {73, &R::verticalJustification}};
    // The || chain stops at the first helper that takes the pair, so the base class sees only what
    // the tables do not list. A 50 pair of 90 degrees, for example, passes the text, point and
    // real tables and ends in rotation as about 1.5708.
    return TakeText(*this, texts, pair) || TakePoint(*this, points, pair) || TakeReal(*this, reals, pair) ||
           TakeAngle(*this, angles, pair) || TakeInt(*this, ints, pair) || DxfEntity::GetEntity(pair);
}

bool DxfEntityText::Write(DxfFile* file, unsigned version, int precision) {
    const int p = precision;
    // The && chain writes strictly from left to right and stops at the first failure, so a false
    // result can leave the entity partly written. Thickness and extrusion are inherited, which is
    // why no table of this class lists them.
    return DxfEntity::Write(file, version, precision) && file->WritePair(100, "AcDbText") &&
           file->WriteReal(39, thickness, p) && WritePoint(file, 10, alignPoint1, p) &&
           file->WriteReal(40, height, p) && file->WritePair(1, text) &&
           file->WriteReal(50, Utils::AngleToAcad(rotation), p) && file->WriteReal(41, widthFactor, p) &&
           file->WriteReal(51, Utils::AngleToAcad(oblique), p) && file->WritePair(7, styleName) &&
           file->WriteInt(71, generationFlags) && file->WriteInt(72, horizontalJustification) &&
           WritePoint(file, 11, alignPoint2, p) && WritePoint(file, 210, extrusion, p) &&
           file->WriteInt(73, verticalJustification);
}

// An attribute writes its text's pairs, then its tag and flags.
bool DxfEntityAttrib::Write(DxfFile* file, unsigned version, int precision) {
    const int p = precision;
    // The attribute has two subclass sections. The placement and style pairs stand under AcDbText
    // with the value as the 1 pair; tag, flags, field length and vertical justification follow
    // under AcDbAttribute. Moving a pair across the second marker would put it in the other
    // section.
    return DxfEntity::Write(file, version, precision) && file->WritePair(100, "AcDbText") &&
           WritePoint(file, 10, alignPoint1, p) && file->WriteReal(40, height, p) && file->WritePair(1, value) &&
           file->WriteReal(50, Utils::AngleToAcad(rotation), p) && file->WriteReal(41, widthFactor, p) &&
           file->WriteReal(51, Utils::AngleToAcad(oblique), p) && file->WritePair(7, styleName) &&
           file->WriteInt(71, generationFlags) && file->WriteInt(72, horizontalJustification) &&
           WritePoint(file, 11, alignPoint2, p) && file->WritePair(100, "AcDbAttribute") && file->WritePair(2, tag) &&
           file->WriteInt(70, flags) && file->WriteInt(73, fieldLength) && file->WriteInt(74, verticalJustification);
}

// --- MTEXT

DxfEntityMtext::DxfEntityMtext()
    : height(0.0),
      referenceWidth(0.0),
      horizontalWidth(0.0),
      verticalHeight(0.0),
      lineSpacingFactor(1.0),
      rotation(0.0),
      attachmentPoint(0),
      drawingDirection(1),
      lineSpacingStyle(1),
      styleHandle(0),
      styleRecord(nullptr) {
    // The defaults above give a text without a 44 pair single line spacing (factor 1.0), and one
    // without 72 or 73 the value 1 for each.
    type = DxfEntityTypeMtext;
    styleName = "STANDARD";
}

DxfEntityMtext::~DxfEntityMtext() {}

// Unlike the other records here, this one collects its text over several pairs, so a record must
// be filled by one entity only: a second one would be appended to the first.
bool DxfEntityMtext::GetEntity(DxfPair* pair) {
    using R = DxfEntityMtext;
    // Codes 1 and 3 are left out of this table because they are appended separately below instead
    // of being stored as a single value.
    static constexpr DxfCodeField<R, OCString> texts[] = {{7, &R::styleName}};
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::insertionPoint}, {11, &R::xAxisDirection}};
    static constexpr DxfCodeField<R, double> reals[] = {{40, &R::height},
                                                        {41, &R::referenceWidth},
                                                        {42, &R::horizontalWidth},
                                                        {43, &R::verticalHeight},
                                                        {44, &R::lineSpacingFactor}};
    static constexpr DxfCodeField<R, double> angles[] = {{50, &R::rotation}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {
        {71, &R::attachmentPoint}, {72, &R::drawingDirection}, {73, &R::lineSpacingStyle}};
    // 1 and 3 are treated alike, so the result depends only on the order of the pairs: 3 "AB", 3
    // "CD" and 1 "EF" give "ABCDEF". No separator is put between the pieces.
    if (pair->code == 1 || pair->code == 3) {
        // A long text comes in pieces; they are joined in file order.
        text += pair->text;
        return true;
    }
    return TakeText(*this, texts, pair) || TakePoint(*this, points, pair) || TakeReal(*this, reals, pair) ||
           TakeAngle(*this, angles, pair) || TakeInt(*this, ints, pair) || DxfEntity::GetEntity(pair);
}

namespace {

// The text in pieces of at most 250 characters, as a reader of any
// version takes them: every full piece but the last as a 3 pair, the rest
// (possibly empty) as the one 1 pair.
bool WriteTextPieces(DxfFile* file, const OCString& text) {
    // With 600 characters the loop writes two 3 pairs of 250 and leaves 100 for the 1 pair.
    constexpr size_t piece = 250;
    // A null buffer becomes an empty view, so an empty text skips the loop and still gets its 1
    // pair.
    std::string_view rest = text.buffer ? std::string_view(text.buffer, size_t(text.length)) : std::string_view();
    // The comparison is strict, so that a text of exactly 250 characters goes out whole as the 1
    // pair, and one of 500 as a single 3 pair followed by a full 1 pair.
    while (rest.size() > piece) {
        // The view has no terminator at the end of a piece, so the piece is copied into a
        // std::string whose c_str() ends where it should.
        if (!file->WritePair(3, std::string(rest.substr(0, piece)).c_str())) return false;
        // Only the view moves forward; the entity's text is untouched. The loop condition
        // guarantees that at least 250 characters are left to drop.
        rest.remove_prefix(piece);
    }
    return file->WritePair(1, std::string(rest).c_str());
}

}  // namespace

bool DxfEntityMtext::Write(DxfFile* file, unsigned version, int precision) {
    const int p = precision;
    // WriteTextPieces may emit several pairs at its place in the chain, and GetEntity joins them
    // again on reading. As in TEXT, the first failed write ends the chain and the pairs already
    // written stay.
    return DxfEntity::Write(file, version, precision) && file->WritePair(100, "AcDbMText") &&
           WritePoint(file, 10, insertionPoint, p) && file->WriteReal(40, height, p) &&
           file->WriteReal(41, referenceWidth, p) && file->WriteInt(71, attachmentPoint) &&
           file->WriteInt(72, drawingDirection) && WriteTextPieces(file, text) && file->WritePair(7, styleName) &&
           WritePoint(file, 210, extrusion, p) && WritePoint(file, 11, xAxisDirection, p) &&
           file->WriteReal(42, horizontalWidth, p) && file->WriteReal(43, verticalHeight, p) &&
           file->WriteReal(50, Utils::AngleToAcad(rotation), p) && file->WriteInt(73, lineSpacingStyle) &&
           file->WriteReal(44, lineSpacingFactor, p);
}

// --- ATTDEF and ATTRIB

DxfEntityAttdef::DxfEntityAttdef()
    : height(0.0),
      widthFactor(1.0),
      rotation(0.0),
      oblique(0.0),
      flags(0),
      generationFlags(0),
      horizontalJustification(0),
      fieldLength(0),
      verticalJustification(0),
      styleHandle(0),
      styleRecord(nullptr) {
    // The tag, prompt and default value keep their own default construction; only the style name
    // is given a starting value.
    type = DxfEntityTypeAttdef;
    styleName = "STANDARD";
}

DxfEntityAttdef::~DxfEntityAttdef() {}

bool DxfEntityAttdef::GetEntity(DxfPair* pair) {
    using R = DxfEntityAttdef;
    // Code 3 is the prompt here, not a further piece of text as in MTEXT.
    static constexpr DxfCodeField<R, OCString> texts[] = {
        {1, &R::defaultValue}, {2, &R::tag}, {3, &R::prompt}, {7, &R::styleName}};
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::alignPoint1}, {11, &R::alignPoint2}};
    static constexpr DxfCodeField<R, double> reals[] = {{40, &R::height}, {41, &R::widthFactor}};
    static constexpr DxfCodeField<R, double> angles[] = {{50, &R::rotation}, {51, &R::oblique}};
    // 73 and 74 differ in meaning from TEXT: 73 is the field length and 74 the vertical
    // justification.
    static constexpr DxfCodeField<R, int32_t> ints[] = {{70, &R::flags},
                                                        {71, &R::generationFlags},
                                                        {72, &R::horizontalJustification},
                                                        {73, &R::fieldLength},
                                                        {74, &R::verticalJustification}};
    return TakeText(*this, texts, pair) || TakePoint(*this, points, pair) || TakeReal(*this, reals, pair) ||
           TakeAngle(*this, angles, pair) || TakeInt(*this, ints, pair) || DxfEntity::GetEntity(pair);
}

DxfEntityAttrib::DxfEntityAttrib()
    : height(0.0),
      widthFactor(1.0),
      rotation(0.0),
      oblique(0.0),
      flags(0),
      generationFlags(0),
      horizontalJustification(0),
      fieldLength(0),
      verticalJustification(0),
      styleHandle(0),
      styleRecord(nullptr) {
    // The initial values match those of ATTDEF, so an attribute and its definition start alike
    // when the file is silent.
    type = DxfEntityTypeAttrib;
    styleName = "STANDARD";
}

DxfEntityAttrib::~DxfEntityAttrib() {}

bool DxfEntityAttrib::GetEntity(DxfPair* pair) {
    using R = DxfEntityAttrib;
    // An ATTRIB has no prompt, so a 3 pair is not taken here and goes on to the base class.
    static constexpr DxfCodeField<R, OCString> texts[] = {{1, &R::value}, {2, &R::tag}, {7, &R::styleName}};
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::alignPoint1}, {11, &R::alignPoint2}};
    static constexpr DxfCodeField<R, double> reals[] = {{40, &R::height}, {41, &R::widthFactor}};
    static constexpr DxfCodeField<R, double> angles[] = {{50, &R::rotation}, {51, &R::oblique}};
    // These codes must stay in step with Write, which puts out the same five fields under the same
    // codes.
    static constexpr DxfCodeField<R, int32_t> ints[] = {{70, &R::flags},
                                                        {71, &R::generationFlags},
                                                        {72, &R::horizontalJustification},
                                                        {73, &R::fieldLength},
                                                        {74, &R::verticalJustification}};
    return TakeText(*this, texts, pair) || TakePoint(*this, points, pair) || TakeReal(*this, reals, pair) ||
           TakeAngle(*this, angles, pair) || TakeInt(*this, ints, pair) || DxfEntity::GetEntity(pair);
}

// --- ARCALIGNEDTEXT

DxfEntityArcalignedtext::DxfEntityArcalignedtext()
    : radius(0.0),
      widthFactor(1.0),
      textHeight(0.0),
      characterSpacing(0.0),
      offsetFromArc(0.0),
      rightOffset(0.0),
      leftOffset(0.0),
      startAngle(0.0),
      endAngle(0.0),
      reversed(0),
      direction(0),
      alignment(0),
      side(0),
      bold(0),
      italic(0),
      underline(0),
      characterSet(0),
      pitchAndFamily(0),
      fontType(0),
      textColor(0),
      wizardFlag(0),
      arcHandle(0),
      styleRecord(nullptr) {
    // No style name is set here, unlike in TEXT, so an entity without a 7 pair does not claim
    // "STANDARD".
    type = DxfEntityTypeArcalignedtext;
}

DxfEntityArcalignedtext::~DxfEntityArcalignedtext() {}

// Every 330 is the arc's handle here, the owner's among the common pairs too,
// so ownerHandle stays 0.
bool DxfEntityArcalignedtext::GetEntity(DxfPair* pair) {
    using R = DxfEntityArcalignedtext;
    static constexpr DxfCodeField<R, OCString> texts[] = {
        {1, &R::text}, {2, &R::fontName}, {3, &R::bigFontName}, {7, &R::styleName}};
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::center}};
    // 40 is the radius of the arc and the text height comes from 42, whereas the other text
    // records here take their height from 40.
    static constexpr DxfCodeField<R, double> reals[] = {
        {40, &R::radius},        {41, &R::widthFactor}, {42, &R::textHeight}, {43, &R::characterSpacing},
        {44, &R::offsetFromArc}, {45, &R::rightOffset}, {46, &R::leftOffset}};
    static constexpr DxfCodeField<R, double> angles[] = {{50, &R::startAngle}, {51, &R::endAngle}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {
        {70, &R::reversed},       {71, &R::direction}, {72, &R::alignment}, {73, &R::side},
        {74, &R::bold},           {75, &R::italic},    {76, &R::underline}, {77, &R::characterSet},
        {78, &R::pitchAndFamily}, {79, &R::fontType},  {90, &R::textColor}, {280, &R::wizardFlag}};
    static constexpr DxfCodeField<R, uint32_t> handles[] = {{330, &R::arcHandle}};
    // TakeHandle has to come before the base class; in the other order the base could claim the
    // 330 pair and arcHandle would miss it.
    return TakeText(*this, texts, pair) || TakePoint(*this, points, pair) || TakeReal(*this, reals, pair) ||
           TakeAngle(*this, angles, pair) || TakeInt(*this, ints, pair) || TakeHandle(*this, handles, pair) ||
           DxfEntity::GetEntity(pair);
}

// --- RTEXT

DxfEntityRtext::DxfEntityRtext() : height(0.0), rotation(0.0), flags(0), styleRecord(nullptr) {
    // As with ARCALIGNEDTEXT, the style name gets no default.
    type = DxfEntityTypeRtext;
}

DxfEntityRtext::~DxfEntityRtext() {}

bool DxfEntityRtext::GetEntity(DxfPair* pair) {
    using R = DxfEntityRtext;
    static constexpr DxfCodeField<R, OCString> texts[] = {{1, &R::text}, {7, &R::styleName}};
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::insertionPoint}};
    // 50 stands among the reals instead of in an angle table, so no conversion takes place: 90
    // stays 90.0, where a TEXT would hold about 1.5708. Code that shares rotation between the two
    // must convert.
    static constexpr DxfCodeField<R, double> reals[] = {{40, &R::height}, {50, &R::rotation}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {{70, &R::flags}};
    return TakeText(*this, texts, pair) || TakePoint(*this, points, pair) || TakeReal(*this, reals, pair) ||
           TakeInt(*this, ints, pair) || DxfEntity::GetEntity(pair);
}

// --- SHAPE

DxfEntityShape::DxfEntityShape() : size(0.0), xScale(1.0), rotation(0.0), oblique(0.0), styleHandle(0) {
    // An xScale of 1.0 leaves the width unscaled when the file has no 41 pair.
    type = DxfEntityTypeShape;
}

DxfEntityShape::~DxfEntityShape() {}

bool DxfEntityShape::GetEntity(DxfPair* pair) {
    using R = DxfEntityShape;
    // The shape is named by the 2 pair; no table here reads a 7 pair or fills styleHandle.
    static constexpr DxfCodeField<R, OCString> texts[] = {{2, &R::shapeName}};
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::insertionPoint}};
    static constexpr DxfCodeField<R, double> reals[] = {{40, &R::size}, {41, &R::xScale}};
    static constexpr DxfCodeField<R, double> angles[] = {{50, &R::rotation}, {51, &R::oblique}};
    return TakeText(*this, texts, pair) || TakePoint(*this, points, pair) || TakeReal(*this, reals, pair) ||
           TakeAngle(*this, angles, pair) || DxfEntity::GetEntity(pair);
}
