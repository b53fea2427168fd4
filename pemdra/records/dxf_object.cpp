/*
 * Reads and writes small records by group code: each ReadPair stores the value in the field of its
 * code and answers false for a pair it does not take. A multiline style offers a pair to its
 * current element first, then to its own codes, and last to DxfObject. The style's elements and
 * the thumbnail's bytes both need their count pair (71 or 90) first, because that pair makes the
 * array which later pairs fill.
 */
#include "dxf_object.h"

#include "dxf_entity_arrays.h"
#include "dxf_file.h"
#include "utils.h"

DxfClass::DxfClass() : proxyFlags(0), wasProxy(0), isEntity(0) {}
DxfClass::~DxfClass() = default;

bool DxfClass::ReadPair(const DxfPair* pair) {
    switch (pair->code) {
    case 1: recordName = pair->text; return true;
    case 2: cppClassName = pair->text; return true;
    case 3: applicationName = pair->text; return true;
    case 90: proxyFlags = pair->integer; return true;
    case 280: wasProxy = pair->integer; return true;
    case 281: isEntity = pair->integer; return true;
    default: return false;
    }
}

bool DxfClass::Write(DxfFile* file, unsigned version, int) {
    if (version < 2) return true;
    // A string without a buffer is written as an empty value, so the CLASS record keeps its full
    // set of pairs.
    auto text = [](const OCString& s) { return s.buffer ? s.buffer : ""; };
    return file->WritePair(0, "CLASS") && file->WritePair(1, text(recordName)) &&
           file->WritePair(2, text(cppClassName)) && file->WritePair(3, text(applicationName)) &&
           file->WriteInt(90, proxyFlags) && file->WriteInt(280, wasProxy) && file->WriteInt(281, isEntity);
}

DxfObject::DxfObject() : objectType(DxfObjectTypePlain), handle(0) {}
DxfObject::~DxfObject() = default;

bool DxfObject::ReadPair(const DxfPair* pair) {
    if (pair->code != 5) return false;
    handle = Utils::Hextoi(pair->text);
    return true;
}

DxfMlinestyleElement::DxfMlinestyleElement() : offset(0.0), color(0) { linetype = "BYLAYER"; }
DxfMlinestyleElement::~DxfMlinestyleElement() = default;

bool DxfMlinestyleElement::ReadPair(const DxfPair* pair) {
    switch (pair->code) {
    case 6: linetype = pair->text; return true;
    case 49: offset = pair->real; return true;
    case 62: color = pair->integer; return true;
    default: return false;
    }
}

DxfObjectMlinestyle::DxfObjectMlinestyle()
    : flags(0),
      startAngle(Utils::AcadAngle(90.0)),
      endAngle(Utils::AcadAngle(90.0)),
      fillColor(256),
      elementCount(0),
      elements(nullptr),
      elementIndex(0),
      offsetsTaken(0) {
    objectType = DxfObjectTypeMlinestyle;
}

DxfObjectMlinestyle::~DxfObjectMlinestyle() { delete[] elements; }

bool DxfObjectMlinestyle::ReadPair(const DxfPair* pair) {
    // With a count of 3, the first three offsets go to elements 0, 1 and 2, and a fourth
    // overwrites the offset of element 2. Before a 71 pair has made the array, codes 6, 49 and 62
    // are not taken.
    if (elements) {
        // Each element's groups start with its offset, so every 49 after
        // the first moves on to the next element, never past the last.
        if (pair->code == 49 && offsetsTaken++ > 0 && elementIndex + 1 < elementCount) ++elementIndex;
        if (IsEntry(elementIndex, elementCount) && elements[elementIndex].ReadPair(pair)) return true;
    }
    switch (pair->code) {
    case 2: name = pair->text; return true;
    case 3: description = pair->text; return true;
    case 22: fillColor = pair->integer; return true;
    case 51: startAngle = Utils::AcadAngle(pair->real); return true;
    case 52: endAngle = Utils::AcadAngle(pair->real); return true;
    case 70: flags = pair->integer; return true;
    case 71: {
        // A count the record refuses (negative, past the limit, past the
        // document's budget) leaves the elements it has.
        DxfMlinestyleElement* made = nullptr;
        if (!NewCountedArray(pair->integer, &made)) return false;
        // The old elements are freed only once the new array exists. Both counters then restart,
        // so the next 49 belongs to element 0.
        delete[] elements;
        elements = made;
        elementCount = pair->integer;
        elementIndex = 0;
        offsetsTaken = 0;
        return true;
    }
    default: return DxfObject::ReadPair(pair);
    }
}

DxfThumbnailimage::DxfThumbnailimage() : writePosition(0), byteCount(0), data(nullptr) {}
DxfThumbnailimage::~DxfThumbnailimage() { delete[] data; }

bool DxfThumbnailimage::ReadPair(const DxfPair* pair) {
    if (pair->code == 90) {
        unsigned char* made = nullptr;
        if (!NewCountedArray(pair->integer, &made, DxfEntityMaxProxyBytes)) return false;
        delete[] data;
        data = made;
        byteCount = pair->integer;
        // A new count discards the bytes stored so far, so filling starts again at the first byte.
        writePosition = 0;
        return true;
    }
    if (pair->code == 310) {
        // A chunk that comes before the 90 pair is accepted but not stored. writePosition carries
        // over between calls, so a chunk continues where the one before it ended.
        if (data) AppendHexBytes(pair->text, data, byteCount, writePosition);
        return true;
    }
    return false;
}
