/*
 * Reads and writes symbol-table records. A derived GetTable tries its own group codes and passes
 * what it does not take to DxfTable::GetTable, which knows the name, handle and flags; a derived
 * Write runs the base Write first, because the common pairs open the record. Block and style
 * records also follow their extended data with a counter kept between calls, so pairs must arrive
 * in file order. A linetype likewise builds its dash elements as pairs come in, after the count
 * that announces them.
 */
#include "dxf_table.h"

#include <climits>
#include <new>

#include "dxf_file.h"
#include "utils.h"

namespace {

struct TableKind {
    const char* entryName;
    const char* subclassMarker;
};

// KindOf finds a row by type number less one, so the order must follow the table types: 1 is APPID
// and 9 is VPORT. A type inserted in between needs its row at the same place.
constexpr TableKind TableKinds[] = {
    {"APPID", "AcDbRegAppTableRecord"},      {"BLOCK_RECORD", "AcDbBlockTableRecord"},
    {"DIMSTYLE", "AcDbDimStyleTableRecord"}, {"LAYER", "AcDbLayerTableRecord"},
    {"LTYPE", "AcDbLinetypeTableRecord"},    {"STYLE", "AcDbTextStyleTableRecord"},
    {"UCS", "AcDbUCSTableRecord"},           {"VIEW", "AcDbViewTableRecord"},
    {"VPORT", "AcDbViewportTableRecord"},
};

const TableKind* KindOf(int type) {
    // Type 0, which a plain DxfTable starts with, has no row; callers must expect null.
    if (type < 1 || type > int(sizeof(TableKinds) / sizeof(TableKinds[0]))) return nullptr;
    return &TableKinds[type - 1];
}

}  // namespace

const char* DxfTableEntryName(int type) { return KindOf(type) ? KindOf(type)->entryName : nullptr; }

const char* DxfTableSubclassMarker(int type) { return KindOf(type) ? KindOf(type)->subclassMarker : nullptr; }

// --- DxfTable

DxfTable::DxfTable() : type(0), handle(0), flags(0) {}

DxfTable::~DxfTable() {}

bool DxfTable::GetTable(DxfPair* pair) {
    switch (pair->code) {
    case 2: name = pair->text; return true;
    case 5:
        // A dimension style has its handle in 105 and the other types have it in 5. The code that
        // does not fit the type is still reported as taken, but leaves the handle unchanged.
        if (type != DxfTableTypeDimstyle) handle = Utils::Hextoi(pair->text);
        return true;
    case 105:
        if (type == DxfTableTypeDimstyle) handle = Utils::Hextoi(pair->text);
        return true;
    case 70: flags = pair->integer; return true;
    default: return false;
    }
}

bool DxfTable::Write(DxfFile* file, unsigned, int) {
    const TableKind* kind = KindOf(type);
    // A record of unknown type is written without its entry name and subclass marker; the common
    // pairs still follow.
    if (kind && !file->WritePair(0, kind->entryName)) return false;
    if (!file->WriteHex(type == DxfTableTypeDimstyle ? 105 : 5, handle)) return false;
    if (!file->WritePair(100, "AcDbSymbolTableRecord")) return false;
    if (kind && !file->WritePair(100, kind->subclassMarker)) return false;
    return file->WritePair(2, name) && file->WriteInt(70, flags);
}

// --- APPID

DxfTableAppid::DxfTableAppid() { type = DxfTableTypeAppid; }

DxfTableAppid::~DxfTableAppid() {}

// --- BLOCK_RECORD

DxfTableBlock::DxfTableBlock() : xdataIndex(0), layoutHandle(0), insertUnits(0) { type = DxfTableTypeBlockRecord; }

DxfTableBlock::~DxfTableBlock() {}

bool DxfTableBlock::GetTable(DxfPair* pair) {
    if (pair->code == 340) {
        layoutHandle = Utils::Hextoi(pair->text);
        return true;
    }
    return GetTableXdata(pair) || DxfTable::GetTable(pair);
}

// Counts the extended-data pairs of the "DesignCenter Data" group, whose
// fifth pair (the second 1070) holds the drawing's insertion units.
bool DxfTableBlock::GetTableXdata(DxfPair* pair) {
    const int code = pair->code;
    // The index is tested before this pair is counted. For 1001, 1000, 1002, 1070, 1070 the
    // indexes are 0 to 4, so the first 1070 is only counted and the second is stored. The four
    // codes below move the index; other codes leave it alone.
    if (code == 1070 && xdataIndex == 4) insertUnits = pair->integer;
    if (code != 1000 && code != 1001 && code != 1002 && code != 1070) return false;
    // Stops at the top instead of overflowing, so a long run of pairs cannot bring the index round
    // to 4 again.
    if (xdataIndex < INT_MAX) ++xdataIndex;
    return true;
}

bool DxfTableBlock::Write(DxfFile* file, unsigned version, int precision) {
    if (!DxfTable::Write(file, version, precision)) return false;
    if (version < 3) return true;
    // A handle of 0 means no layout, so no pair is written for it.
    if (layoutHandle != 0 && !file->WriteHex(340, layoutHandle)) return false;
    return file->WritePair(1001, "ACAD") && file->WritePair(1000, "DesignCenter Data") && file->WritePair(1002, "{") &&
           file->WritePair(1070, "0") && file->WritePair(1070, "0") && file->WritePair(1002, "}");
}

// --- LAYER

DxfTableLayer::DxfTableLayer()
    : color(7), plot(1), lineweight(-3), plotStyleHandle(0), off(0), linetypeHandle(0), linetypeRecord(nullptr) {
    type = DxfTableTypeLayer;
    // Stays in force when the entry has no group 6.
    linetype = "CONTINUOUS";
}

DxfTableLayer::~DxfTableLayer() {}

bool DxfTableLayer::GetTable(DxfPair* pair) {
    switch (pair->code) {
    case 6: linetype = pair->text; return true;
    case 62:
        color = pair->integer;
        // The sign moves into off and the field keeps the positive number: -5 gives colour 5 with
        // off set to 1. INT_MIN cannot be negated in an int, so it becomes INT_MAX.
        if (color < 0) {
            // A negative colour marks a layer that is off.
            color = color == INT_MIN ? INT_MAX : -color;
            off = 1;
        }
        return true;
    case 290: plot = pair->integer; return true;
    case 370: lineweight = pair->integer; return true;
    case 390: plotStyleHandle = Utils::Hextoi(pair->text); return true;
    default: return DxfTable::GetTable(pair);
    }
}

bool DxfTableLayer::Write(DxfFile* file, unsigned version, int precision) {
    if (!DxfTable::Write(file, version, precision)) return false;
    if (!file->WriteInt(62, color) || !file->WritePair(6, linetype)) return false;
    // The plot flag, lineweight and plot style handle are written from version 3 on.
    if (version < 3) return true;
    if (!file->WriteInt(290, plot) || !file->WriteInt(370, lineweight)) return false;
    return plotStyleHandle == 0 || file->WriteHex(390, plotStyleHandle);
}

// --- LTYPE and its dash elements

DxfLtypeElement::DxfLtypeElement()
    : xOffset(0.0),
      yOffset(0.0),
      scale(1.0),
      length(0.0),
      rotation(0.0),
      elementType(0),
      shapeNumber(0),
      styleHandle(0),
      style(nullptr) {}

DxfLtypeElement::~DxfLtypeElement() {}

bool DxfLtypeElement::GetElement(DxfPair* pair) {
    switch (pair->code) {
    case 9: text = pair->text; return true;
    case 44: xOffset = pair->real; return true;
    case 45: yOffset = pair->real; return true;
    case 46: scale = pair->real; return true;
    case 49: length = pair->real; return true;
    case 50: rotation = Utils::AcadAngle(pair->real); return true;
    case 74: elementType = pair->integer; return true;
    case 75: shapeNumber = pair->integer; return true;
    case 340: styleHandle = Utils::Hextoi(pair->text); return true;
    default: return false;
    }
}

DxfTableLtype::DxfTableLtype()
    : patternLength(0.0),
      alignment(0),
      elementCount(0),
      elements(nullptr),
      elementIndex(-1),
      elementsDeclared(0),
      elementCapacity(0) {
    type = DxfTableTypeLtype;
}

DxfTableLtype::~DxfTableLtype() { DropElements(); }

// Leaves elementsDeclared alone; the 73 case sets it straight after this call.
void DxfTableLtype::DropElements() {
    delete[] elements;
    elements = nullptr;
    elementCount = 0;
    elementCapacity = 0;
    elementIndex = -1;
}

// Makes the element that a 49 pair opens, as long as the entry announced
// it. Elements are made as their pairs arrive, so what the record holds
// grows with what the file holds, not with the count it announces.
bool DxfTableLtype::OpenElement() {
    // Moves on even when no element can be made, so that the pairs of a refused element do not
    // land in the one before it. With 2 declared, a third 49 sets the index to 2, which is outside
    // the 2 elements held. After a failed allocation the index stays ahead of elementCount, so
    // later 49 pairs make no element either.
    if (elementIndex < INT_MAX) ++elementIndex;
    if (elementIndex >= elementsDeclared || elementIndex != elementCount) return false;
    if (elementCount == elementCapacity) {
        // Without memory for more elements the pair is simply not taken.
        if (elementCapacity > INT_MAX / 2) return false;
        // Capacity goes 4, 8, 16 and so on; the check above keeps the doubling within an int.
        const int32_t capacity = elementCapacity == 0 ? 4 : elementCapacity * 2;
        DxfLtypeElement* grown = new (std::nothrow) DxfLtypeElement[size_t(capacity)];
        if (!grown) return false;
        for (int32_t i = 0; i < elementCount; ++i) grown[i] = elements[i];
        delete[] elements;
        elements = grown;
        elementCapacity = capacity;
    }
    ++elementCount;
    return true;
}

bool DxfTableLtype::GetTable(DxfPair* pair) {
    if (elementsDeclared > 0) {
        if (pair->code == 49) OpenElement();
        // The 49 that opened an element is also its first value, the dash length. The index is -1
        // before the first 49 and past the end after a refused one; in both cases the pair goes on
        // to the record's own codes.
        if (elementIndex >= 0 && elementIndex < elementCount && elements[elementIndex].GetElement(pair)) return true;
    }
    switch (pair->code) {
    case 3: description = pair->text; return true;
    case 40: patternLength = pair->real; return true;
    case 72: alignment = pair->integer; return true;
    case 73:
        // A second count replaces the elements read so far.
        DropElements();
        // A negative count is taken as zero, and with zero declared no 49 opens an element.
        elementsDeclared = pair->integer > 0 ? pair->integer : 0;
        return true;
    default: return DxfTable::GetTable(pair);
    }
}

// --- STYLE

DxfTableStyle::DxfTableStyle()
    : xdataState(0), fixedHeight(0.0), widthFactor(0.0), lastHeight(0.0), obliqueAngle(0.0), generationFlags(0) {
    type = DxfTableTypeStyle;
}

DxfTableStyle::~DxfTableStyle() {}

bool DxfTableStyle::GetTable(DxfPair* pair) {
    switch (pair->code) {
    case 3: fontFile = pair->text; return true;
    case 4: bigFontFile = pair->text; return true;
    case 40: fixedHeight = pair->real; return true;
    case 41: widthFactor = pair->real; return true;
    case 42: lastHeight = pair->real; return true;
    case 50: obliqueAngle = Utils::AcadAngle(pair->real); return true;
    case 71: generationFlags = pair->integer; return true;
    // Extended data is tried before the base codes, and in states 1 and 2 it takes whatever pair
    // reaches it. The record's own pairs therefore have to come before the "ACAD" group.
    default: return GetTableXdata(pair) || DxfTable::GetTable(pair);
    }
}

// The extended data of a TrueType style: 1001 "ACAD", then the font
// family name, which replaces the font file, then the font flags. Other
// applications' data may come first (an annotative style's
// "AcadAnnotative" block): their values are no font.
bool DxfTableStyle::GetTableXdata(DxfPair* pair) {
    switch (xdataState) {
    case 0:
        // Until the "ACAD" name arrives, in any letter case, the state stays 0 and pairs are left
        // to the base class.
        if (pair->code != 1001 || !pair->text.buffer || pair->text.CompareNoCase("ACAD") != 0) return false;
        xdataState = 1;
        return true;
    case 1:
        // The family name "Arial" becomes the font file "Arial.ttf", in place of what group 3
        // gave.
        fontFile = pair->text;
        fontFile += ".ttf";
        xdataState = 2;
        return true;
    // Takes the font flags without storing them. State 3 then refuses all further pairs, so a
    // later group cannot change the font.
    case 2: xdataState = 3; return true;
    default: return false;
    }
}

bool DxfTableStyle::Write(DxfFile* file, unsigned version, int precision) {
    // The angle is converted back to the file's unit, undoing what GetTable did on reading group
    // 50.
    return DxfTable::Write(file, version, precision) && file->WriteReal(40, fixedHeight, precision) &&
           file->WriteReal(41, widthFactor, precision) &&
           file->WriteReal(50, Utils::AngleToAcad(obliqueAngle), precision) && file->WriteInt(71, generationFlags) &&
           file->WriteReal(42, lastHeight, precision) && file->WritePair(3, fontFile) &&
           file->WritePair(4, bigFontFile);
}
