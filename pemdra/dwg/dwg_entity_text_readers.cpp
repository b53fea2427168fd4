// The DWG readers of the entities that carry text or dimension data:
// TEXT, ATTRIB, ATTDEF, MTEXT, SHAPE, the seven DIMENSION kinds, LEADER
// and TOLERANCE. Style, block and dimension-style names are not in the
// objects: the records get the handles, which the matching pass resolves.
#include "dwg_entity_text_readers.h"

#include <cstdio>

#include "dwg_entity_common.h"
#include "dwg_read_context.h"
#include "dxf_entity_dimension.h"
#include "dxf_entity_text.h"

namespace {

// The text block TEXT, ATTRIB and ATTDEF share; value is the record's
// first text field. R2000 leaves out every field whose data flag is set,
// which then keeps its default; the second alignment point defaults to
// the first.
template <class Record>
bool GetTextBlock(DwgBitReader& in, int version, Record* record, OCString Record::*value) {
    // The file holds these three as 16-bit shorts, so they pass through locals and reach the
    // record only at the end, once every read has succeeded.
    int16_t generation = 0, horizontal = 0, vertical = 0;
    if (version == 15) {
        unsigned char flags = 0;
        // The byte comes first because it decides which later fields are in the stream at all.
        // With 0x03, for example, the elevation and the second point are absent and the next bits
        // read are the extrusion's.
        in.GetRC(&flags);
        if (!(flags & 0x01)) in.GetRD(&record->elevation);
        OCPoint2D first;
        if (in.Get2RD(&first)) record->alignPoint1 = first;
        if (!(flags & 0x02)) {
            // This copy has to come before the two reads: a DD takes the value already in its
            // variable as the default, and its shortest form stores only "same as the default". A
            // second point with x in that form gets the first point's x.
            record->alignPoint2 = record->alignPoint1;
            in.GetDD(&record->alignPoint2.x);
            in.GetDD(&record->alignPoint2.y);
        }
        // BE and BT are the short forms of R2000: a single bit can stand for the extrusion 0,0,1
        // or for a zero thickness. The other branch reads both in full.
        in.GetBE(&record->extrusion);
        in.GetBT(&record->thickness);
        if (!(flags & 0x04)) in.GetRD(&record->oblique);
        if (!(flags & 0x08)) in.GetRD(&record->rotation);
        in.GetRD(&record->height);
        if (!(flags & 0x10)) in.GetRD(&record->widthFactor);
        // The string sits in the middle of the fields, so it must be read here, before the
        // justification shorts that follow it.
        if (!DwgGetWholeText(in, &(record->*value))) return false;
        // The shorts start from the record's own values, because the assignments at the end run
        // whether or not a field was present. With flags 0xE0 none of the three is read, and each
        // default is written back unchanged.
        generation = int16_t(record->generationFlags);
        horizontal = int16_t(record->horizontalJustification);
        vertical = int16_t(record->verticalJustification);
        if (!(flags & 0x20)) in.GetBS(&generation);
        if (!(flags & 0x40)) in.GetBS(&horizontal);
        if (!(flags & 0x80)) in.GetBS(&vertical);
    } else {
        // Without a flag byte every field is present, in a different order from R2000: both points
        // stand together and the height comes after the rotation.
        OCPoint2D first, second;
        in.GetBD(&record->elevation);
        if (in.Get2RD(&first)) record->alignPoint1 = first;
        if (in.Get2RD(&second)) record->alignPoint2 = second;
        in.Get3BD(&record->extrusion);
        in.GetBD(&record->thickness);
        in.GetBD(&record->oblique);
        in.GetBD(&record->rotation);
        in.GetBD(&record->height);
        in.GetBD(&record->widthFactor);
        if (!DwgGetWholeText(in, &(record->*value))) return false;
        in.GetBS(&generation);
        in.GetBS(&horizontal);
        in.GetBS(&vertical);
    }
    // The single reads above go unchecked; this one test answers for all of them. On false the
    // record may already be partly filled.
    if (in.Failed()) return false;
    record->generationFlags = generation;
    record->horizontalJustification = horizontal;
    record->verticalJustification = vertical;
    return true;
}

// ATTRIB and ATTDEF after the text block: the tag, the field length and
// the flags.
template <class Record>
bool GetAttributeFields(DwgBitReader& in, Record* record) {
    int16_t fieldLength = 0;
    unsigned char flags = 0;
    // The order of the operands is the order in the stream, and the two fields are stored only
    // when all three reads succeed.
    if (!DwgGetWholeText(in, &record->tag) || !in.GetBS(&fieldLength) || !in.GetRC(&flags)) return false;
    record->fieldLength = fieldLength;
    record->flags = flags;
    return true;
}

}  // namespace

bool DwgGetEntityText(DwgReadContext& read, DwgBitReader& in, DxfEntityText* text) {
    DwgEntityCommon common;
    // The chain follows the object's layout: common data, own fields, common handles, then the
    // style handle. What the first call leaves in common is needed by the third, so the steps
    // can't be reordered. The record's handle is passed to GetH because a DWG reference may be
    // stored as an offset from it: for a record 2A, the "next handle" form means 2B.
    return DwgGetEntityCommonData(read, in, text, &common) &&
           GetTextBlock(in, read.version, text, &DxfEntityText::text) &&
           DwgGetEntityCommonHandles(read, in, text, common) && in.GetH(text->handle, &text->styleHandle);
}

bool DwgGetEntityAttrib(DwgReadContext& read, DwgBitReader& in, DxfEntityAttrib* attrib) {
    DwgEntityCommon common;
    // The attribute fields lie between the text block and the handles, so they must be consumed
    // before the common handles are read.
    return DwgGetEntityCommonData(read, in, attrib, &common) &&
           GetTextBlock(in, read.version, attrib, &DxfEntityAttrib::value) && GetAttributeFields(in, attrib) &&
           DwgGetEntityCommonHandles(read, in, attrib, common) && in.GetH(attrib->handle, &attrib->styleHandle);
}

bool DwgGetEntityAttdef(DwgReadContext& read, DwgBitReader& in, DxfEntityAttdef* attdef) {
    DwgEntityCommon common;
    // The shared text block fills defaultValue here, and the prompt is a further string that
    // ATTRIB lacks, placed after the flags and before the handles.
    return DwgGetEntityCommonData(read, in, attdef, &common) &&
           GetTextBlock(in, read.version, attdef, &DxfEntityAttdef::defaultValue) && GetAttributeFields(in, attdef) &&
           DwgGetWholeText(in, &attdef->prompt) && DwgGetEntityCommonHandles(read, in, attdef, common) &&
           in.GetH(attdef->handle, &attdef->styleHandle);
}

bool DwgGetEntityMtext(DwgReadContext& read, DwgBitReader& in, DxfEntityMtext* mtext) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, mtext, &common)) return false;
    int16_t attachment = 0, direction = 0;
    double extents = 0.0;
    in.Get3BD(&mtext->insertionPoint);
    in.Get3BD(&mtext->extrusion);
    in.Get3BD(&mtext->xAxisDirection);
    in.GetBD(&mtext->referenceWidth);
    in.GetBD(&mtext->height);
    in.GetBS(&attachment);
    in.GetBS(&direction);
    in.GetBD(&extents);  // the extents' height and width, not kept
    in.GetBD(&extents);
    if (!DwgGetWholeText(in, &mtext->text)) return false;
    // These are stored before the reads are tested, so after a false return they may hold the
    // zeros the locals began with.
    mtext->attachmentPoint = attachment;
    mtext->drawingDirection = direction;
    // Only R2000 objects carry line spacing; for older ones the record keeps the values it came
    // with.
    if (read.version == 15) {
        int16_t spacing = 0;
        unsigned char unused = 0;
        if (in.GetBS(&spacing)) mtext->lineSpacingStyle = spacing;
        in.GetBD(&mtext->lineSpacingFactor);
        in.GetB(&unused);
    }
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, mtext, common) &&
           in.GetH(mtext->handle, &mtext->styleHandle);
}

bool DwgGetEntityShape(DwgReadContext& read, DwgBitReader& in, DxfEntityShape* shape) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, shape, &common)) return false;
    // The object identifies its shape by number, and the record's name becomes that number in
    // decimal digits: 132 gives "132".
    int16_t number = 0;
    in.Get3BD(&shape->insertionPoint);
    in.GetBD(&shape->size);
    in.GetBD(&shape->rotation);
    in.GetBD(&shape->xScale);
    in.GetBD(&shape->oblique);
    in.GetBD(&shape->thickness);
    if (in.GetBS(&number)) shape->shapeName.Format("%i", number);
    in.GetBE(&shape->extrusion);
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, shape, common) &&
           in.GetH(shape->handle, &shape->styleHandle);
}

bool DwgGetEntityDimension(DwgReadContext& read, DwgBitReader& in, DxfEntityDimension* dimension, int kind) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, dimension, &common)) return false;
    OCPoint2D point;
    // The flag byte turns into bits of dimensionType: 0x02 alone gives 128 + 32 = 160, while 0x01
    // alone gives 0. Bits are only added in this function, so whatever the record held there
    // before stays.
    unsigned char flags = 0;
    in.Get3BD(&dimension->extrusion);
    if (in.Get2RD(&point)) dimension->textMidpoint = point;
    in.GetBD(&dimension->elevation);
    // Bit 0x01 clear: the text stands where the user put it.
    if (in.GetRC(&flags)) dimension->dimensionType |= ((flags & 0x01) ? 0 : 128) | ((flags & 0x02) ? 32 : 0);
    if (!DwgGetWholeText(in, &dimension->text)) return false;
    in.GetBD(&dimension->textRotation);
    in.GetBD(&dimension->horizontalDirection);
    // The insert scale and rotation have no place in the record; they are read to reach the fields
    // behind them.
    OCPoint3D insertScale;
    double insertRotation = 0.0;
    in.Get3BD(&insertScale);
    in.GetBD(&insertRotation);
    if (read.version == 15) {
        int16_t attachment = 0, spacing = 0;
        in.GetBS(&attachment);
        in.GetBS(&spacing);
        in.GetBD(&dimension->lineSpacingFactor);
        in.GetBD(&dimension->measurement);
        dimension->attachmentPoint = attachment;
        dimension->lineSpacingStyle = spacing;
    }
    if (in.Get2RD(&point)) dimension->clonePoint = point;
    // The kind's points in the order the format gives them, and the kind
    // number in the low bits of dimensionType.
    static constexpr int kindNumbers[] = {6, 0, 1, 5, 2, 4, 3};
    // The range test guards the table index below. It comes after the shared fields, so a bad kind
    // returns false with the record partly filled.
    if (kind < 1 || kind > 7) return false;
    // Kind 1 adds 6, kind 2 adds 0 and kind 7 adds 3. An ordinate dimension with flag byte 0x03
    // and its own bit 0x01 set ends as 32 + 6 + 64 = 102.
    dimension->dimensionType |= kindNumbers[kind - 1];
    switch (kind) {
    case 1: {
        unsigned char second = 0;
        in.Get3BD(&dimension->definitionPoint);
        in.Get3BD(&dimension->definitionPoint13);
        in.Get3BD(&dimension->definitionPoint14);
        if (in.GetRC(&second) && (second & 0x01)) dimension->dimensionType |= 64;
        break;
    }
    // Linear and aligned share one layout, except that only linear ends with a rotation. Reading
    // one for an aligned dimension would consume bits that belong to what follows.
    case 2:
    case 3:
        in.Get3BD(&dimension->definitionPoint13);
        in.Get3BD(&dimension->definitionPoint14);
        in.Get3BD(&dimension->definitionPoint);
        in.GetBD(&dimension->obliqueAngle);
        if (kind == 2) in.GetBD(&dimension->rotation);
        break;
    case 4:
        in.Get3BD(&dimension->definitionPoint);
        in.Get3BD(&dimension->definitionPoint13);
        in.Get3BD(&dimension->definitionPoint14);
        in.Get3BD(&dimension->definitionPoint15);
        break;
    // Here the 2D arc point leads and definitionPoint comes last, whereas the 3-point angular kind
    // above starts with definitionPoint.
    case 5:
        if (in.Get2RD(&point)) dimension->arcPoint = point;
        in.Get3BD(&dimension->definitionPoint13);
        in.Get3BD(&dimension->definitionPoint14);
        in.Get3BD(&dimension->definitionPoint15);
        in.Get3BD(&dimension->definitionPoint);
        break;
    case 6:
        in.Get3BD(&dimension->definitionPoint);
        in.Get3BD(&dimension->definitionPoint15);
        in.GetBD(&dimension->leaderLength);
        break;
    // Only kind 7, the diameter, gets here after the range test. Its two points come in the
    // opposite order to the radius case.
    default:
        in.Get3BD(&dimension->definitionPoint15);
        in.Get3BD(&dimension->definitionPoint);
        in.GetBD(&dimension->leaderLength);
        break;
    }
    // The style reference precedes the block reference; swapping the two reads would exchange the
    // handles without any read failing.
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, dimension, common) &&
           in.GetH(dimension->handle, &dimension->styleHandle) && in.GetH(dimension->handle, &dimension->blockHandle);
}

bool DwgGetEntityLeader(DwgReadContext& read, DwgBitReader& in, DxfEntityLeader* leader) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, leader, &common)) return false;
    unsigned char bit = 0;
    int16_t creation = 0, path = 0;
    // A vertex is three BD values of at least 2 bits each, which gives the 6 passed with the
    // count: 600 bits left can hold at most 100 vertices.
    int32_t count = 0;
    in.GetB(&bit);
    in.GetBS(&creation);
    in.GetBS(&path);
    leader->creationFlag = creation;
    leader->pathType = path;
    // Each vertex takes at least 6 bits.
    if (!in.GetBL(&count) || !DwgNewArray(in, count, 6, &leader->vertices)) return false;
    // The count is stored only after the array exists, so the record doesn't announce vertices it
    // has no room for.
    leader->vertexCount = count;
    // A failed read does not stop the loop; it is caught by the Failed() test at the end, and the
    // array stays with the record.
    for (int32_t i = 0; i < count; ++i) in.Get3BD(&leader->vertices[i]);
    OCPoint3D unusedPoint;
    double unusedReal = 0.0;
    int16_t unusedShort = 0;
    in.Get3BD(&leader->annotationOffset);
    in.Get3BD(&leader->extrusion);
    in.Get3BD(&leader->horizontalDirection);
    in.Get3BD(&leader->blockOffset);
    in.Get3BD(&unusedPoint);                        // the end point's projection
    if (read.version != 15) in.GetBD(&unusedReal);  // the dimension gap
    in.GetBD(&leader->textHeight);
    in.GetBD(&leader->textWidth);
    unsigned char hookline = 0, arrowhead = 0;
    in.GetB(&hookline);
    in.GetB(&arrowhead);
    leader->hooklineDirection = hookline;
    leader->arrowhead = arrowhead;
    if (read.version != 15) {
        // The arrowhead's type and size and three values not kept, then
        // the annotation's colour and two bits not kept. The type is not
        // a path type: pathType keeps the one read above.
        int16_t color = 0;
        in.GetBS(&unusedShort);
        in.GetBD(&unusedReal);
        in.GetB(&bit);
        in.GetB(&bit);
        in.GetBS(&unusedShort);
        if (in.GetBS(&color)) leader->annotationColor = color;
        in.GetB(&bit);
        in.GetB(&bit);
    } else {
        // R2000 stores just one short and two bits here, so annotationColor keeps its default.
        in.GetBS(&unusedShort);
        in.GetB(&bit);
        in.GetB(&bit);
    }
    // The annotation's handle comes before the style's, unlike the other readers here, where the
    // style is the first reference after the common handles.
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, leader, common) &&
           in.GetH(leader->handle, &leader->annotationHandle) && in.GetH(leader->handle, &leader->styleHandle);
}

bool DwgGetEntityTolerance(DwgReadContext& read, DwgBitReader& in, DxfEntityTolerance* tolerance) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, tolerance, &common)) return false;
    // Older objects put three extra values ahead of the insertion point; they must be consumed or
    // the points would be read from the wrong bits.
    if (read.version != 15) {
        int16_t unusedShort = 0;
        double unusedReal = 0.0;
        in.GetBS(&unusedShort);
        in.GetBD(&unusedReal);  // the height
        in.GetBD(&unusedReal);  // the dimension gap
    }
    in.Get3BD(&tolerance->insertionPoint);
    in.Get3BD(&tolerance->xAxisDirection);
    in.Get3BD(&tolerance->extrusion);
    // The tolerance's text is all it shows.
    if (!DwgGetWholeText(in, &tolerance->text)) return false;
    return DwgGetEntityCommonHandles(read, in, tolerance, common) &&
           in.GetH(tolerance->handle, &tolerance->styleHandle);
}
