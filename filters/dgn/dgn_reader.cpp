/*
 * Turns the bytes of a design file into a tree of elements with coordinates in master units. Parse
 * checks the opening bytes and calls ReadElement until the design ends. ReadElement frames one
 * element, picks its kind, reads the common part and the fields of that kind, then comes back to
 * itself through ReadComponentsTo or ReadComponentCount for the components. The opening bytes are
 * themselves the header of a type 9 element, so a fresh reader has its units, origin and dimension
 * before the first coordinate is read. The methods share one byte reader, whose limit is narrowed
 * to an element while its fields are read.
 */
#include "dgn_reader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Offsets of an element's frame and display header, from its first byte.
constexpr size_t HeaderBytes = 4;
// Counted from the element's first byte, like the control block offsets below, and not from the
// reader's position after the frame.
constexpr size_t PropertiesOffset = 32;

// Fields of the design's control block (type 9), from its first byte.
constexpr size_t TcbSubunitsPerMaster = 1112;
constexpr size_t TcbUorPerSubunit = 1116;
// The two names are two bytes each and lie back to back, so neither has room for a terminator when
// both characters are used.
constexpr size_t TcbMasterUnitName = 1120;
constexpr size_t TcbSubUnitName = 1122;
constexpr size_t TcbDimensionFlags = 1214;
constexpr size_t TcbGlobalOrigin = 1240;
// 1240 plus three reals of 8 bytes. One check of the block's length against this covers the fields
// above, which are read straight from the bytes without the reader's own checks.
constexpr size_t TcbEnd = 1264;

// Angles are counted in 1/360000 degree.
constexpr double AngleUnit = 4.84813681109536e-8;
// Unit fractions are longs over 2^31 - 1.
constexpr double UnitFraction = 4.656612875245797e-10;

// Low byte first: the bytes 34 12 give 0x1234. The caller makes sure that two bytes are there.
uint16_t WordAt(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The high word comes first, but each word has its low byte first: the bytes 01 00 02 00 give
// 0x00010002, or 65538. The bytes are widened to unsigned before the shift, so a top byte of 0x80
// or more does not overflow an int.
int32_t LongAt(const uint8_t* p) {
    return int32_t(uint32_t(p[2]) | uint32_t(p[3]) << 8 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 24);
}

// The rows of a quaternion's rotation (w, x, y, z), for row vectors.
void QuaternionRows(double w, double x, double y, double z, double r[3][3]) {
    // Nothing is normalised here: the result is a pure rotation only for a quaternion of length
    // one. (1, 0, 0, 0) gives the identity, and so does a quaternion of four zeros, because the
    // ones on the diagonal do not depend on w.
    r[0][0] = 1 - 2 * y * y - 2 * z * z;
    r[0][1] = 2 * x * y - 2 * z * w;
    r[0][2] = 2 * x * z + 2 * y * w;
    r[1][0] = 2 * x * y + 2 * z * w;
    r[1][1] = 1 - 2 * x * x - 2 * z * z;
    r[1][2] = 2 * y * z - 2 * x * w;
    r[2][0] = 2 * x * z - 2 * y * w;
    r[2][1] = 2 * y * z + 2 * x * w;
    r[2][2] = 1 - 2 * x * x - 2 * y * y;
}

// A turn about z by angle, for row vectors: (1, 0, 0) goes to (cos, sin, 0).
void AngleRows(double angle, double r[3][3]) {
    const double c = std::cos(angle), s = std::sin(angle);
    // At 90 degrees the rows are (0, 1, 0), (-1, 0, 0) and (0, 0, 1), so x turns to y and y to
    // minus x. The full 3 x 3 is written for flat designs too.
    double rows[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    std::memcpy(r, rows, sizeof rows);
}

}  // namespace

// The first reason stays. A failure deep in nested components is reported again by the callers
// above it, and their more general words must not replace the cause. The return value lets a
// caller fail and leave in one statement.
bool DgnReader::Fail(const std::string& why) {
    if (reason.empty()) reason = why;
    return false;
}

// Called after the reader has moved past the element, since the percentage comes from its
// position. A large element that crosses several steps gives one report, and the remainder is
// carried over to the next.
void DgnReader::Account(size_t bytes) {
    progressBytes += int64_t(bytes);
    if (progressBytes < progressStep) return;
    progressBytes %= progressStep;
    // Reading fills the first half of the scale: 3,000,000 bytes read of 4,000,000 report 37. The
    // product is taken in 64 bits before the division.
    if (progress) progress(int32_t(int64_t(in->Position()) * 50 / int64_t(in->Size())));
}

// Elements already read stay in the list when a later one fails, so the return value has to be
// looked at before the list is used.
bool DgnReader::Parse(const uint8_t* data, size_t size, const Progress& progress_) {
    progress = progress_;
    // Bytes 1 to 3 are the type and length of the first element: type 9, not deleted, and 0x02FE =
    // 766 words to follow, which makes a block of 4 + 1532 = 1536 bytes. The size is tested first
    // so that a shorter input is not indexed.
    if (size <= 3 || data[1] != 0x09 || data[2] != 0xFE || data[3] != 0x02) {
        const bool gzip = size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
        return Fail(gzip ? "Not a valid DGN file (it may be a gzip archive)" : "Not a valid DGN file");
    }
    // The reader lives on this stack frame, so the member pointer is valid only during the loop
    // and is cleared on both ways out.
    DgnByteReader reader(data, size);
    in = &reader;
    // A first answer only: the control block can still turn the third dimension on.
    threeD = data[0] == 0xC8;
    // At least 1, because Account takes a remainder by it: a file of under 200 bytes would
    // otherwise give 0 or 1 by division.
    progressStep = int64_t(size / 100) > 1 ? int64_t(size / 100) : 1;
    progressBytes = 0;
    for (;;) {
        std::unique_ptr<DgnElement> element;
        const int32_t result = ReadElement(&element, nullptr, 0);
        if (result == ReadFailed) {
            in = nullptr;
            return false;
        }
        if (result == ReadEnd) break;
        // An element of no kept kind comes back as ReadNothing and leaves no entry; the loop just
        // goes on behind it.
        if (result == ReadRecord) elements.push_back(std::move(element));
    }
    in = nullptr;
    return true;
}

// Reads one element with all its components. The out pointer is filled only for ReadRecord;
// ReadEnd leaves the reader where it was. The owner is the complex element being filled, or null
// at top level, and serves the components whose size is stated in their owner.
int32_t DgnReader::ReadElement(std::unique_ptr<DgnElement>* out, const DgnElement* owner, int depth) {
    DgnByteReader& r = *in;
    // Each element starts with the whole file in view; its own limit is set once its length is
    // known.
    r.SetLimit(r.Size());
    const size_t start = r.Position();
    // A design that ends cleanly between two top-level elements has ended,
    // marker or not; inside a complex element the components are missing.
    if (start == r.Size() && depth == 0) return ReadEnd;
    if (r.Size() - start >= 2 && WordAt(r.Data() + start) == 0xFFFF) return ReadEnd;
    if (r.Size() - start < HeaderBytes) {
        Fail(depth == 0 ? "the design ends inside an element's header" : "a complex element's components are missing");
        return ReadFailed;
    }
    const uint16_t head = WordAt(r.Data() + start);
    // The length word counts 16-bit words after the 4-byte header, so even a length of zero moves
    // the reader on by 4 bytes and the loops that call this cannot stand still.
    const size_t end = start + HeaderBytes + 2 * size_t(WordAt(r.Data() + start + 2));
    if (end > r.Size()) {
        Fail("an element's length runs past the end of the file");
        return ReadFailed;
    }
    // The header word holds the level in bits 0 to 5, the complex flag in bit 7, the type in bits
    // 8 to 14 and the deleted flag in bit 15. 0x03C2 is a type 3 element on level 2 with the
    // complex flag set.
    const int32_t type = (head >> 8) & 0x7F;
    const int32_t level = head & 0x3F;
    const bool deleted = (head & 0x8000) != 0;

    auto element = std::make_unique<DgnElement>();
    element->type = type;
    element->startWord = uint32_t(std::min<size_t>(start / 2, UINT32_MAX));
    element->level = level;
    element->complex = (head & 0x80) != 0;
    element->wordsToFollow = int32_t((end - start - HeaderBytes) / 2);
    element->threeD = threeD;
    int32_t& kind = element->kind;
    // A deleted element is looked up as type 0, which has no case, so it gets no kind and is
    // passed over below.
    switch (deleted ? 0 : type) {
    case 2: kind = DgnKindCellHeader; break;
    case 3: kind = DgnKindLine; break;
    case 4: kind = DgnKindLineString; break;
    // For types 5 and 66 the level field tells what the element holds, so it takes part in the
    // choice of kind.
    case 5: kind = level == 1 ? DgnKindColourTable : level == 9 ? DgnKindReferenceAttachment : DgnKindNone; break;
    case 66: kind = level == 5 ? DgnKindReferenceAttachment : DgnKindNone; break;
    case 6: kind = DgnKindShape; break;
    case 7: kind = DgnKindTextNode; break;
    case 11: kind = DgnKindCurve; break;
    case 12: kind = DgnKindComplexChain; break;
    case 14: kind = DgnKindComplexShape; break;
    case 15: kind = DgnKindEllipse; break;
    case 16: kind = DgnKindArc; break;
    case 17: kind = DgnKindText; break;
    case 18: kind = DgnKindSurface; break;
    case 19: kind = DgnKindSolid; break;
    case 21: kind = DgnKindBSplinePole; break;
    case 22: kind = DgnKindPointString; break;
    case 23: kind = DgnKindCone; break;
    case 24: kind = DgnKindBSplineSurface; break;
    case 25: kind = DgnKindBSplineBoundary; break;
    case 26: kind = DgnKindBSplineKnot; break;
    case 27: kind = DgnKindBSplineCurve; break;
    case 28: kind = DgnKindBSplineWeights; break;
    case 34: kind = DgnKindSharedCellDef; break;
    case 35: kind = DgnKindSharedCell; break;
    default: break;
    }
    // Only the first control block counts; a later one is passed over. It is read by offsets from
    // its first byte, so the reader's position does not matter yet.
    if (!deleted && type == 9 && !controlBlockSeen && !ReadControlBlock(start, end)) return ReadFailed;
    // Only this element's own bytes are skipped. Components behind a skipped header are met next
    // as elements in their own right.
    if (kind == DgnKindNone) {
        r.Seek(end);
        Account(end - start);
        return ReadNothing;
    }

    // The limit must be set before the fields are read: it bounds the counts they claim, and
    // several kinds work out the bytes of their components from what is left up to it.
    r.SetLimit(end);
    r.Seek(start + HeaderBytes);
    if (!ReadCommon(*element) || !ReadFields(*element, owner)) {
        Fail(r.Reason().empty() ? "an element cannot be read" : r.Reason());
        return ReadFailed;
    }
    // The limit is lifted before the seek, and the seek drops whatever the field readers left
    // unread at the element's end.
    r.SetLimit(r.Size());
    r.Seek(end);
    // Components are counted as well, each by its own call, and skipped elements are not.
    ++elementCount;
    if (kind != DgnKindColourTable && kind != DgnKindReferenceAttachment) Widen(*element);
    Account(end - start);

    // Complex elements read their components after their own end.
    bool ok = true;
    // Chains and shapes state how many components follow, the other complex kinds how many bytes.
    // For both the number travels in componentCount, so its unit depends on the kind.
    if (kind == DgnKindComplexChain || kind == DgnKindComplexShape)
        ok = ReadComponentCount(*element, element->componentCount, depth + 1);
    else if (kind == DgnKindCellHeader || kind == DgnKindTextNode || kind == DgnKindSurface || kind == DgnKindSolid ||
             kind == DgnKindSharedCellDef || kind == DgnKindBSplineCurve || kind == DgnKindBSplineSurface)
        ok = ReadComponentsTo(*element, size_t(element->componentCount), depth + 1);
    if (!ok) return ReadFailed;
    *out = std::move(element);
    return ReadRecord;
}

bool DgnReader::ReadControlBlock(size_t start, size_t end) {
    // The unit and origin fields lie near the block's end; a shorter block
    // cannot hold them.
    if (end - start < TcbEnd) return Fail("the design's control block is too short");
    const uint8_t* p = in->Data() + start;
    controlBlockSeen = true;
    const int64_t subunits = LongAt(p + TcbSubunitsPerMaster);
    const int64_t uors = LongAt(p + TcbUorPerSubunit);
    // A zero or negative unit would divide by zero or turn the design over.
    if (subunits <= 0 || uors <= 0) return Fail("the design's units are zero or negative");
    masterUnitName.assign(reinterpret_cast<const char*>(p + TcbMasterUnitName), 2);
    subUnitName.assign(reinterpret_cast<const char*>(p + TcbSubUnitName), 2);
    masterUnitName = masterUnitName.c_str();
    subUnitName = subUnitName.c_str();
    // The flag can only add the third dimension; a clear bit leaves the answer from the first byte
    // as it is.
    if (p[TcbDimensionFlags] & 0x40) threeD = true;
    // Both factors are positive 32-bit values, so their 64-bit product cannot overflow. With 1000
    // subunits of 100 units each the scale is 0.00001, and a stored 250000 becomes 2.5 master
    // units.
    unitScale = 1.0 / double(subunits * uors);
    // The origin is scaled here, after unitScale is set, because the point readers scale a
    // coordinate first and subtract the origin afterwards.
    globalOrigin.x = DgnVaxToDouble(p + TcbGlobalOrigin) * unitScale;
    globalOrigin.y = DgnVaxToDouble(p + TcbGlobalOrigin + 8) * unitScale;
    globalOrigin.z = DgnVaxToDouble(p + TcbGlobalOrigin + 16) * unitScale;
    return true;
}

bool DgnReader::ReadCommon(DgnElement& e) {
    DgnByteReader& r = *in;
    // Range longs carry an offset of 2^31.
    int32_t range[6] = {0, 0, 0, 0, 0, 0};
    for (int32_t& v : range)
        if (!r.ReadLong(&v)) return false;
    // Flipping the top bit takes the offset away: 0x80000000 becomes 0 and 0x7FFFFFFF becomes -1.
    auto toMaster = [this](int32_t v, double origin) {
        return double(int32_t(uint32_t(v) ^ 0x80000000u)) * unitScale - origin;
    };
    // Six longs are stored in flat designs too, but their z values are not used there and z is set
    // to 0.
    e.rangeLow = {toMaster(range[0], globalOrigin.x), toMaster(range[1], globalOrigin.y),
                  threeD ? toMaster(range[2], globalOrigin.z) : 0.0};
    e.rangeHigh = {toMaster(range[3], globalOrigin.x), toMaster(range[4], globalOrigin.y),
                   threeD ? toMaster(range[5], globalOrigin.z) : 0.0};
    // The 4 header bytes and the six range longs end at 28, so 4 bytes are passed over to reach
    // the properties at 32.
    if (!r.Skip(PropertiesOffset - 28)) return false;
    uint16_t properties = 0, symbology = 0;
    if (!r.ReadWord(&properties) || !r.ReadWord(&symbology)) return false;
    e.elementClass = properties & 0x0F;
    e.hole = (properties & 0x8000) != 0;
    // The style is in the low three bits and the colour in the high byte: 0x0502 is style 2,
    // colour 5. Bits 3 to 7 are dropped.
    e.lineStyle = symbology & 0x07;
    e.colourIndex = symbology >> 8;
    return true;
}

// Takes 8 bytes in a flat design and 12 in a three-dimensional one, so a wrong threeD would shift
// every field behind the point. The point is not written when a read fails.
bool DgnReader::ReadPoint(DgnPoint* p) {
    int32_t x = 0, y = 0, z = 0;
    if (!in->ReadLong(&x) || !in->ReadLong(&y) || (threeD && !in->ReadLong(&z))) return false;
    p->x = double(x) * unitScale - globalOrigin.x;
    p->y = double(y) * unitScale - globalOrigin.y;
    p->z = threeD ? double(z) * unitScale - globalOrigin.z : 0.0;
    return true;
}

// The same conversion for coordinates stored as reals, which can hold fractions of a unit of
// resolution: 16 or 24 bytes.
bool DgnReader::ReadRealPoint(DgnPoint* p) {
    double x = 0, y = 0, z = 0;
    if (!in->ReadReal(&x) || !in->ReadReal(&y) || (threeD && !in->ReadReal(&z))) return false;
    p->x = x * unitScale - globalOrigin.x;
    p->y = y * unitScale - globalOrigin.y;
    p->z = threeD ? z * unitScale - globalOrigin.z : 0.0;
    return true;
}

bool DgnReader::ReadPoints(DgnElement& e) {
    uint16_t count = 0;
    if (!in->ReadWord(&count)) return false;
    // The count is checked against the element's bytes before anything is
    // allocated for it.
    const size_t pointBytes = threeD ? 12 : 8;
    // In a flat design 100 points need 800 bytes up to the element's end. The 16-bit count keeps
    // the product small.
    if (size_t(count) * pointBytes > in->Left()) return in->Fail("an element claims more vertices than it holds");
    e.points.resize(count);
    for (DgnPoint& p : e.points)
        if (!ReadPoint(&p)) return false;
    return true;
}

// Takes 16 bytes in three dimensions and 4 in two. Either way a full 3 x 3 comes out, so users of
// the rotation need not ask which form was stored.
bool DgnReader::ReadRotation(DgnElement& e) {
    if (threeD) {
        int32_t q[4] = {0, 0, 0, 0};
        for (int32_t& v : q)
            if (!in->ReadLong(&v)) return false;
        QuaternionRows(q[0] * UnitFraction, q[1] * UnitFraction, q[2] * UnitFraction, q[3] * UnitFraction, e.rotation);
        return true;
    }
    int32_t angle = 0;
    if (!in->ReadLong(&angle)) return false;
    // A stored 32400000 is 90 degrees and becomes 1.5708 radians.
    AngleRows(angle * AngleUnit, e.rotation);
    return true;
}

bool DgnReader::ReadArcOrEllipse(DgnElement& e, bool arc) {
    if (arc) {
        int32_t start = 0, sweep = 0;
        if (!in->ReadLong(&start) || !in->ReadLong(&sweep)) return false;
        // The sweep is stored in sign-magnitude form.
        const int64_t magnitude = int64_t(uint32_t(sweep) & 0x7FFFFFFFu);
        // 0x01EE6280 is 32400000, a sweep of 90 degrees; 0x81EE6280 is the same sweep turned the
        // other way, which a plain signed reading would get wrong. A sweep of zero is passed on as
        // zero.
        const int64_t signedSweep = (uint32_t(sweep) & 0x80000000u) ? -magnitude : magnitude;
        e.startAngle = start * AngleUnit;
        e.sweepAngle = double(signedSweep) * AngleUnit;
    }
    double primary = 0, secondary = 0;
    if (!in->ReadReal(&primary) || !in->ReadReal(&secondary)) return false;
    e.primaryAxis = primary * unitScale;
    e.secondaryAxis = secondary * unitScale;
    return ReadRotation(e) && ReadRealPoint(&e.origin);
}

bool DgnReader::ReadText(DgnElement& e) {
    uint8_t font = 0, justification = 0, length = 0, editFields = 0;
    int32_t lengthMultiplier = 0, heightMultiplier = 0;
    if (!in->ReadByte(&font) || !in->ReadByte(&justification) || !in->ReadLong(&lengthMultiplier) ||
        !in->ReadLong(&heightMultiplier) || !ReadRotation(e))
        return false;
    e.font = font;
    e.justification = justification;
    e.lengthMultiplier = lengthMultiplier * unitScale * 0.006;
    e.heightMultiplier = heightMultiplier * unitScale * 0.006;
    e.points.resize(1);
    // The text's position follows the rotation and goes into the only entry of points. The length
    // is one byte, so a text has at most 255 characters.
    if (!ReadPoint(&e.points[0]) || !in->ReadByte(&length) || !in->ReadByte(&editFields)) return false;
    if (length > in->Left()) return in->Fail("a text claims more characters than it holds");
    e.text.assign(reinterpret_cast<const char*>(in->Data() + in->Position()), length);
    // A NUL inside the characters ends the text.
    e.text = e.text.c_str();
    // The stated length is skipped even when a NUL cut the text short.
    return in->Skip(length);
}

bool DgnReader::ReadBSplineHeader(DgnElement& e) {
    int32_t descriptorWords = 0;
    uint16_t flags = 0, poles = 0, knots = 0;
    if (!in->ReadLong(&descriptorWords)) return false;
    // The components end 2 x descriptor words after the long; the rest of
    // this element is part of that.
    const int64_t rest = int64_t(descriptorWords) * 2 - int64_t(in->Limit() - in->Position());
    // A descriptor of 500 words spans 1000 bytes; with 200 of them left in this element, 800
    // belong to the components. This must be worked out before the next reads move the position. A
    // negative rest means no components.
    e.componentCount = rest > 0 ? int32_t(std::min<int64_t>(rest, INT32_MAX)) : 0;
    if (!in->ReadWord(&flags) || !in->ReadWord(&poles) || !in->ReadWord(&knots)) return false;
    // The four bits hold the order less two: a stored 2 is order 4, a cubic.
    e.order = (flags & 0x0F) + 2;
    e.rational = (flags & 0x40) != 0;
    e.closed = (flags & 0x80) != 0;
    e.poleCount = poles;
    e.knotCount = knots;
    return true;
}

bool DgnReader::ReadBSplineValues(DgnElement& e, const DgnElement* owner) {
    // Knots and weights take their count from the curve that owns them; a
    // component without one holds none.
    int32_t count = 0;
    // The owner's counts are known by now because its fields are read before its components. Under
    // a B-spline surface the count stays 0 and the values are left empty.
    if (owner && owner->kind == DgnKindBSplineCurve)
        count = e.kind == DgnKindBSplineKnot ? owner->knotCount : owner->poleCount;
    if (size_t(count) * 4 > in->Left()) return in->Fail("a B-spline component claims more values than it holds");
    e.values.resize(size_t(count));
    for (double& v : e.values) {
        int32_t raw = 0;
        if (!in->ReadLong(&raw)) return false;
        v = raw * UnitFraction;
    }
    return true;
}

bool DgnReader::ReadFields(DgnElement& e, const DgnElement* owner) {
    DgnByteReader& r = *in;
    uint16_t word = 0;
    switch (e.kind) {
    case DgnKindLine: e.points.resize(2); return ReadPoint(&e.points[0]) && ReadPoint(&e.points[1]);
    case DgnKindLineString:
    case DgnKindShape:
    case DgnKindCurve:
    case DgnKindPointString:
    case DgnKindBSplinePole: return ReadPoints(e);
    case DgnKindColourTable:
        // The leading word is read only to get past it; the 768 bytes behind it are 256 colours of
        // three bytes.
        if (!r.ReadWord(&word) || r.Left() < 768) return r.Fail("a colour table holds fewer than 256 colours");
        e.colours.assign(r.Data() + r.Position(), r.Data() + r.Position() + 768);
        return r.Skip(768);
    case DgnKindEllipse: return ReadArcOrEllipse(e, false);
    case DgnKindArc: return ReadArcOrEllipse(e, true);
    case DgnKindText: return ReadText(e);
    case DgnKindComplexChain:
    case DgnKindComplexShape: {
        uint16_t count = 0;
        // The first word is passed over: the extent of a chain or shape comes from the component
        // count in the second.
        if (!r.ReadWord(&word) || !r.ReadWord(&count)) return false;
        e.componentCount = count;
        return true;
    }
    case DgnKindCellHeader:
    case DgnKindTextNode:
    case DgnKindSurface:
    case DgnKindSolid:
    case DgnKindSharedCellDef: {
        // The total length counts the words after itself: the components
        // follow until that many bytes after it are consumed.
        if (!r.ReadWord(&word)) return false;
        // A word of 100 stands for 200 bytes; with 60 of them left in this element, the components
        // take 140. It has to be computed right after the word is read, as the position is part of
        // the sum.
        e.componentCount = int32_t(word) * 2 - int32_t(r.Limit() - r.Position());
        if (e.componentCount < 0) e.componentCount = 0;
        if (e.kind == DgnKindSharedCellDef) return r.Skip(126) && ReadName(&e.name, 16, 16);
        if (e.kind != DgnKindSurface && e.kind != DgnKindSolid) return true;
        uint8_t surfaceType = 0, boundaries = 0;
        if (!r.ReadWord(&word) || !r.ReadByte(&surfaceType) || !r.ReadByte(&boundaries)) return false;
        e.surfaceType = surfaceType;
        // The byte holds one less than the number of boundaries, so 0 means one.
        e.boundaryCount = int32_t(boundaries) + 1;
        return true;
    }
    case DgnKindReferenceAttachment: return ReadReference(e);
    case DgnKindSharedCell: return ReadSharedCell(e);
    case DgnKindCone: return ReadCone(e);
    case DgnKindBSplineCurve: return ReadBSplineHeader(e);
    case DgnKindBSplineSurface: {
        int32_t descriptorWords = 0;
        if (!r.ReadLong(&descriptorWords)) return false;
        const int64_t rest = int64_t(descriptorWords) * 2 - int64_t(r.Limit() - r.Position());
        e.componentCount = rest > 0 ? int32_t(std::min<int64_t>(rest, INT32_MAX)) : 0;
        return true;
    }
    case DgnKindBSplineKnot:
    case DgnKindBSplineWeights: return ReadBSplineValues(e, owner);
    default:
        // Records kept for their kind and common part: B-spline boundaries.
        return true;
    }
}

// The field always takes up its full width in the element, while the claimed length only limits
// how much of it is used: a claimed 200 in a field of 65 gives at most 65 characters, and the
// reader moves on by 65.
bool DgnReader::ReadName(std::string* name, size_t bytes, size_t length) {
    // At most `length` of the `bytes` stored characters, up to the first
    // NUL: a name never reaches past its field.
    if (in->Left() < bytes) return in->Fail("an element's name runs past its end");
    const char* text = reinterpret_cast<const char*>(in->Data() + in->Position());
    const size_t n = std::min(length, bytes);
    name->assign(text, n);
    *name = name->c_str();
    return in->Skip(bytes);
}

bool DgnReader::ReadMatrix(double m[3][3], int size) {
    // Row by row. With size 2 only the upper left four values are written, and the rest of the
    // matrix keeps what it held.
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
            if (!in->ReadReal(&m[row][column])) return false;
    return true;
}

bool DgnReader::ReadReference(DgnElement& e) {
    uint16_t nameLength = 0, flags1 = 0, flags2 = 0;
    uint8_t fileNumber = 0;
    if (!in->ReadWord(&nameLength)) return false;
    // The reference's file name field holds 65 bytes; a longer claimed name
    // is cut there.
    if (!ReadName(&e.name, 65, nameLength) || !in->ReadByte(&fileNumber) || !in->ReadWord(&flags1) ||
        !in->ReadWord(&flags2) || !in->Skip(16 + 64 + 12) || !ReadMatrix(e.rotation, 3) || !in->ReadReal(&e.scale))
        return false;
    e.displayed = (flags2 & 0x02) != 0;
    // The points list is borrowed to read the position and emptied again, so the attachment
    // carries its place in origin alone.
    e.points.resize(1);
    if (!ReadPoint(&e.points[0])) return false;
    e.origin = e.points[0];
    e.points.clear();
    return true;
}

bool DgnReader::ReadSharedCell(DgnElement& e) {
    DgnPoint unused;
    // The two points are read only to get past them, since their width depends on the dimension.
    if (!in->Skip(16) || !ReadPoint(&unused) || !ReadPoint(&unused) || !ReadMatrix(e.rotation, threeD ? 3 : 2))
        return false;
    // The origin is stored in hundredths of a unit of resolution.
    int32_t x = 0, y = 0, z = 0;
    if (!in->ReadLong(&x) || !in->ReadLong(&y) || (threeD && !in->ReadLong(&z))) return false;
    // A stored 12345 is 123.45 units of resolution, which is then scaled and shifted like other
    // coordinates.
    e.origin.x = x * 0.01 * unitScale - globalOrigin.x;
    e.origin.y = y * 0.01 * unitScale - globalOrigin.y;
    e.origin.z = threeD ? z * 0.01 * unitScale - globalOrigin.z : 0.0;
    return in->Skip(4) && ReadName(&e.name, 16, 16);
}

bool DgnReader::ReadCone(DgnElement& e) {
    // A cone always carries a quaternion and three reals a centre: cones
    // belong to three-dimensional designs.
    uint16_t unused = 0;
    int32_t q[4] = {0, 0, 0, 0};
    if (!in->ReadWord(&unused)) return false;
    for (int32_t& v : q)
        if (!in->ReadLong(&v)) return false;
    QuaternionRows(q[0] * UnitFraction, q[1] * UnitFraction, q[2] * UnitFraction, q[3] * UnitFraction, e.rotation);
    e.points.resize(2);
    for (int i = 0; i < 2; ++i) {
        double c[3] = {0, 0, 0}, radius = 0;
        // Three reals are read whatever threeD says, which is why ReadRotation and ReadRealPoint
        // are not used for a cone. Each centre is followed by its own radius.
        for (double& v : c)
            if (!in->ReadReal(&v)) return false;
        if (!in->ReadReal(&radius)) return false;
        e.points[size_t(i)] = {c[0] * unitScale - globalOrigin.x, c[1] * unitScale - globalOrigin.y,
                               c[2] * unitScale - globalOrigin.z};
        (i == 0 ? e.radius1 : e.radius2) = radius * unitScale;
    }
    return true;
}

bool DgnReader::ReadComponentsTo(DgnElement& e, size_t bytes, int depth) {
    // Each level of nesting is a further round of calls on the stack, and this bound keeps a file
    // from setting how deep that goes.
    if (depth > MaxDepth) return Fail("complex elements are nested too deeply");
    const size_t end = in->Position() + bytes;
    if (end > in->Size()) return Fail("a complex element's components run past the end of the file");
    // Only a component's start is tested against the end, so one that starts before it is read
    // whole, with its own components, even when it reaches beyond.
    while (in->Position() < end) {
        std::unique_ptr<DgnElement> component;
        const int32_t result = ReadElement(&component, &e, depth);
        if (result == ReadFailed) return false;
        if (result == ReadEnd) return Fail("a complex element's components are missing");
        if (result == ReadRecord) e.components.push_back(std::move(component));
    }
    return true;
}

bool DgnReader::ReadComponentCount(DgnElement& e, int32_t count, int depth) {
    if (depth > MaxDepth) return Fail("complex elements are nested too deeply");
    // Each component takes at least its 4-byte header.
    if (int64_t(count) * 4 > int64_t(in->Size() - in->Position()))
        return Fail("a complex element claims more components than follow");
    // Skipped elements use up the count too, so fewer components may be kept than the element
    // states.
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<DgnElement> component;
        const int32_t result = ReadElement(&component, &e, depth);
        if (result == ReadFailed) return false;
        if (result == ReadEnd) return Fail("a complex element claims more components than follow");
        if (result == ReadRecord) e.components.push_back(std::move(component));
    }
    return true;
}

// Uses the range stored with the element, not its points, and runs for components as well as for
// their owners. Both corners are held against both extents, so a range stored with low and high
// exchanged still widens them rightly.
void DgnReader::Widen(const DgnElement& e) {
    const DgnPoint* corners[2] = {&e.rangeLow, &e.rangeHigh};
    for (const DgnPoint* p : corners) {
        extentsMin.x = std::min(extentsMin.x, p->x);
        extentsMin.y = std::min(extentsMin.y, p->y);
        extentsMin.z = std::min(extentsMin.z, p->z);
        extentsMax.x = std::max(extentsMax.x, p->x);
        extentsMax.y = std::max(extentsMax.y, p->y);
        extentsMax.z = std::max(extentsMax.z, p->z);
    }
}
