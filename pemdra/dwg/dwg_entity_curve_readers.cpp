// The DWG readers of the entities made of several points or of repeated
// parts: the four POLYLINE kinds with the five VERTEX kinds, LWPOLYLINE,
// SPLINE, MLINE and IMAGE. Their arrays are sized by counts the objects
// give; each count is checked against the bits the object has left (at
// the fewest bits one entry can take) before anything is allocated, so a
// damaged count fails the reader instead of becoming a huge allocation,
// and no value lands outside its array.
#include "dwg_entity_curve_readers.h"

#include "dwg_entity_common.h"
#include "dwg_read_context.h"
#include "dxf_entity_curve.h"
#include "dxf_entity_embedded.h"
#include "dxf_entity_polyline.h"

namespace {

// The fewest bits of the repeated entries: a bit double, three bit
// doubles, a raw point.
constexpr int64_t BitDoubleBits = 2;
// Comes to 6 bits, reached when each coordinate is 0.0 or 1.0, which a bit double stores as a
// two-bit code with no number after it. It is a lower bound for the count checks, not the size of
// a typical point.
constexpr int64_t BitPointBits = 3 * BitDoubleBits;
// Raw doubles are not compressed, so 128 bits is the exact size of such a point as well as the
// least.
constexpr int64_t RawPoint2Bits = 2 * 64;

}  // namespace

// Follows the pattern shared by the readers here: common data first, then the fields in stream
// order, then the handle references. Most single reads go unchecked because a failure stays with
// the bit reader and is tested once before the handles. On false, ReadNew deletes the half-filled
// record.
bool DwgGetEntityPolyline(DwgReadContext& read, DwgBitReader& in, DxfEntityPolyline* polyline, int kind) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, polyline, &common)) return false;
    int16_t values[6] = {};
    switch (kind) {
    case 1:
        in.GetBS(&values[0]);
        in.GetBS(&values[1]);
        in.GetBD(&polyline->startWidth);
        in.GetBD(&polyline->endWidth);
        in.GetBT(&polyline->thickness);
        in.GetBD(&polyline->elevationPoint.z);
        in.GetBE(&polyline->extrusion);
        polyline->flags = values[0];
        polyline->curveType = values[1];
        break;
    case 2: {
        // Spline flags 0x01 quadratic, 0x02 cubic (both: cubic); closed
        // flag 0x01.
        unsigned char spline = 0, closed = 0;
        in.GetRC(&spline);
        in.GetRC(&closed);
        // The order of these two tests matters: with both bits set the second overwrites 5 with 6.
        // For example, spline 0x02 and closed 0x01 give curveType 6 and add 4, 1 and 8 to the
        // flags, 13 in all.
        if (spline & 0x01) polyline->curveType = 5;
        if (spline & 0x02) polyline->curveType = 6;
        if (spline & 0x03) polyline->flags |= 4;
        if (closed & 0x01) polyline->flags |= 1;
        polyline->flags |= 8;
        break;
    }
    case 3:
        // A polyface mesh has no M by N grid; as in DXF, the two fields carry its number of
        // vertices and its number of faces instead.
        in.GetBS(&values[0]);
        in.GetBS(&values[1]);
        polyline->meshM = values[0];
        polyline->meshN = values[1];
        polyline->flags |= 64;
        break;
    default:
        for (int16_t& value : values) in.GetBS(&value);
        // The file's own flag bits are kept and the DXF polygon mesh bit is added, so a stored 1
        // becomes 17.
        polyline->flags = values[0] | 16;
        polyline->curveType = values[1];
        polyline->meshM = values[2];
        polyline->meshN = values[3];
        polyline->smoothM = values[4];
        polyline->smoothN = values[5];
        break;
    }
    // The common handles are found by seeking to the object's size in bits, so this does not
    // depend on where the fields above stopped.
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, polyline, common);
}

bool DwgGetEntityVertex(DwgReadContext& read, DwgBitReader& in, DxfEntityVertex* vertex, int kind) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, vertex, &common)) return false;
    // A polyface face holds four vertex indices and neither flags nor a location, so those members
    // keep the record's initial values. The indices stay signed because DXF marks an invisible
    // edge by a negative index.
    if (kind == 5) {
        int16_t indices[4] = {};
        for (int16_t& index : indices) in.GetBS(&index);
        vertex->faceIndex1 = indices[0];
        vertex->faceIndex2 = indices[1];
        vertex->faceIndex3 = indices[2];
        vertex->faceIndex4 = indices[3];
    } else {
        unsigned char flags = 0;
        if (in.GetRC(&flags)) vertex->flags = flags;
        in.Get3BD(&vertex->location);
        if (kind == 1) {
            // A negative start width stands for both widths.
            in.GetBD(&vertex->startWidth);
            // In the negative case the stream has no end width, and reading one would take the
            // bulge's bits for it. A stored -0.5 gives 0.5 at both ends; a stored 0 still has its
            // end width following.
            if (vertex->startWidth < 0) {
                vertex->startWidth = -vertex->startWidth;
                vertex->endWidth = vertex->startWidth;
            } else {
                in.GetBD(&vertex->endWidth);
            }
            in.GetBD(&vertex->bulge);
            in.GetBD(&vertex->tangentDirection);
        }
    }
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, vertex, common);
}

bool DwgGetEntityLWpolyline(DwgReadContext& read, DwgBitReader& in, DxfEntityLWpolyline* polyline) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, polyline, &common)) return false;
    int16_t flags = 0;
    if (!in.GetBS(&flags)) return false;
    if (flags & 0x200) polyline->flags |= 1;
    // The optional fields are tested in stream order, not in the order of their flag bits.
    // Swapping two of these lines would read one field's bits as another's. A field whose bit is
    // clear takes no bits and keeps the record's initial value.
    if (flags & 0x04) in.GetBD(&polyline->constantWidth);
    if (flags & 0x08) in.GetBD(&polyline->elevation);
    if (flags & 0x02) in.GetBD(&polyline->thickness);
    if (flags & 0x01) in.Get3BD(&polyline->extrusion);
    int32_t count = 0, bulgeCount = 0, widthCount = 0;
    in.GetBL(&count);
    // Without its flag bit a count is absent from the stream and stays 0, so its loop below does
    // nothing.
    if (flags & 0x10) in.GetBL(&bulgeCount);
    if (flags & 0x20) in.GetBL(&widthCount);
    if (in.Failed()) return false;
    // The bulges and widths belong to the vertices: no more of them than
    // vertices. A later vertex takes at least 4 bits (two default doubles).
    const int64_t vertexBits = read.version == 15 ? 4 : RawPoint2Bits;
    // The three counts draw on the same remaining bits, so they are checked as a sum: each could
    // fit alone while together they overrun the object. The comparisons with count matter
    // separately, since the bulge and width loops write into arrays of count entries.
    if (!DwgCountsFit(in, {{count, vertexBits}, {bulgeCount, BitDoubleBits}, {widthCount, 2 * BitDoubleBits}}) ||
        bulgeCount > count || widthCount > count) {
        in.Fail();
        return false;
    }
    // All four arrays get one entry per vertex, even when fewer bulges or widths are stored, so
    // one index serves them all.
    if (!DwgNewArray(in, count, vertexBits, &polyline->vertices) ||
        !DwgNewArray(in, count, vertexBits, &polyline->startWidths) ||
        !DwgNewArray(in, count, vertexBits, &polyline->endWidths) ||
        !DwgNewArray(in, count, vertexBits, &polyline->bulges)) {
        return false;
    }
    polyline->vertexCount = count;
    for (int32_t i = 0; i < count; ++i) {
        // Every vertex starts with the constant width, and the width loop below then replaces it
        // for the first widthCount vertices. This has to run before that loop.
        polyline->startWidths[i] = polyline->endWidths[i] = polyline->constantWidth;
        OCPoint2D& vertex = polyline->vertices[i];
        if (read.version == 15 && i > 0) {
            // GetDD takes the variable's present value as its default, so the previous vertex is
            // copied in first. After (10, 20), a vertex that differs only in x spends two bits on
            // y and keeps 20.
            vertex = polyline->vertices[i - 1];
            in.GetDD(&vertex.x);
            in.GetDD(&vertex.y);
        } else {
            in.Get2RD(&vertex);
        }
    }
    // The bulges form one run and the width pairs another after it; they are not interleaved with
    // the vertices.
    for (int32_t i = 0; i < bulgeCount; ++i) in.GetBD(&polyline->bulges[i]);
    for (int32_t i = 0; i < widthCount; ++i) {
        in.GetBD(&polyline->startWidths[i]);
        in.GetBD(&polyline->endWidths[i]);
    }
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, polyline, common);
}

bool DwgGetEntitySpline(DwgReadContext& read, DwgBitReader& in, DxfEntitySpline* spline) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, spline, &common)) return false;
    int16_t scenario = 0, degree = 0;
    if (!in.GetBS(&scenario) || !in.GetBS(&degree)) return false;
    spline->degree = degree;
    // Scenario 2 gives a curve by fit points, scenario 1 by knots and control points. The arrays
    // are only allocated in these branches; the loops after them fill whatever counts the record
    // then holds.
    if (scenario == 2) {
        int32_t fitCount = 0;
        in.GetBD(&spline->fitTolerance);
        in.Get3BD(&spline->startTangent);
        in.Get3BD(&spline->endTangent);
        if (!in.GetBL(&fitCount) || !DwgNewArray(in, fitCount, BitPointBits, &spline->fitPoints)) return false;
        spline->fitPointCount = fitCount;
    } else if (scenario == 1) {
        unsigned char rational = 0, closed = 0, periodic = 0, weighted = 0;
        int32_t knotCount = 0, controlCount = 0;
        in.GetB(&rational);
        in.GetB(&closed);
        in.GetB(&periodic);
        // Packs the bits as DXF does: a rational closed spline that is not periodic adds 4 and 1,
        // making 5.
        spline->flags |= (rational ? 4 : 0) | (closed ? 1 : 0) | (periodic ? 2 : 0);
        in.GetBD(&spline->knotTolerance);
        in.GetBD(&spline->controlPointTolerance);
        in.GetBL(&knotCount);
        in.GetBL(&controlCount);
        in.GetB(&weighted);
        // The knots and the control points (a weight each when rational)
        // must fit together.
        const int64_t controlBits = BitPointBits + (rational ? BitDoubleBits : 0);
        // With 8 knots and 4 control points that are not rational, the object must have at least 8
        // * 2 + 4 * 6 = 40 bits left.
        if (in.Failed() || !DwgCountsFit(in, {{knotCount, BitDoubleBits}, {controlCount, controlBits}})) {
            in.Fail();
            return false;
        }
        if (!DwgNewArray(in, knotCount, BitDoubleBits, &spline->knots) ||
            !DwgNewArray(in, controlCount, controlBits, &spline->controlPoints) ||
            !DwgNewArray(in, controlCount, controlBits, &spline->weights)) {
            return false;
        }
        spline->knotCount = knotCount;
        spline->controlPointCount = controlCount;
        // A weight of 1.0 is neutral, so control points without a stored weight act as those of an
        // ordinary spline.
        for (int32_t i = 0; i < controlCount; ++i) spline->weights[i] = 1.0;
    }
    for (int32_t i = 0; i < spline->knotCount; ++i) in.GetBD(&spline->knots[i]);
    for (int32_t i = 0; i < spline->controlPointCount; ++i) {
        in.Get3BD(&spline->controlPoints[i]);
        if (spline->flags & 4) in.GetBD(&spline->weights[i]);
    }
    for (int32_t i = 0; i < spline->fitPointCount; ++i) in.Get3BD(&spline->fitPoints[i]);
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, spline, common);
}

bool DwgGetEntityMline(DwgReadContext& read, DwgBitReader& in, DxfEntityMline* mline) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, mline, &common)) return false;
    unsigned char justification = 0, elements = 0;
    int16_t closed = 0, count = 0;
    in.GetBD(&mline->scale);
    in.GetRC(&justification);
    in.Get3BD(&mline->startPoint);
    in.Get3BD(&mline->extrusion);
    in.GetBS(&closed);
    in.GetRC(&elements);
    in.GetBS(&count);
    if (in.Failed()) return false;
    mline->justification = justification;
    if (closed == 3) mline->flags |= 2;
    mline->styleElementCount = elements;
    // A vertex takes at least its three points and, per line of the
    // style, two counts.
    const int64_t vertexBits = 3 * BitPointBits + int64_t(elements) * 2 * 2;
    if (!DwgNewArray(in, count, vertexBits, &mline->vertices) ||
        !DwgNewArray(in, count, vertexBits, &mline->segmentDirections) ||
        !DwgNewArray(in, count, vertexBits, &mline->miterDirections) ||
        !DwgNewArray(in, int32_t(count) * elements, 4, &mline->elementParameters)) {
        return false;
    }
    mline->vertexCount = count;
    for (int32_t i = 0; i < count; ++i) {
        in.Get3BD(&mline->vertices[i]);
        in.Get3BD(&mline->segmentDirections[i]);
        in.Get3BD(&mline->miterDirections[i]);
        for (int32_t j = 0; j < elements; ++j) {
            DxfMlineElement& element = mline->elementParameters[i * elements + j];
            // The first pass reads the line's parameters, the second its fill parameters, each
            // behind its own count. values is a reference to the record's pointer, so the new
            // array is stored in the element at once.
            for (bool fill : {false, true}) {
                int16_t n = 0;
                double*& values = fill ? element.fillParameters : element.parameters;
                if (!in.GetBS(&n) || !DwgNewArray(in, n, BitDoubleBits, &values)) return false;
                (fill ? element.fillParameterCount : element.parameterCount) = n;
                // Keeps a running total over both kinds of parameter and all vertices.
                mline->parametersHeld += n;
                for (int16_t k = 0; k < n; ++k) in.GetBD(&values[k]);
            }
        }
    }
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, mline, common);
}

bool DwgGetEntityImage(DwgReadContext& read, DwgBitReader& in, DxfEntityImage* image) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, image, &common)) return false;
    int16_t display = 0, clipping = 0;
    unsigned char state = 0, brightness = 0, contrast = 0, fade = 0;
    in.GetBL(&image->classVersion);
    in.Get3BD(&image->insertionPoint);
    in.Get3BD(&image->uVector);
    in.Get3BD(&image->vVector);
    in.Get2RD(&image->imageSize);
    in.GetBS(&display);
    in.GetB(&state);
    in.GetRC(&brightness);
    in.GetRC(&contrast);
    in.GetRC(&fade);
    in.GetBS(&clipping);
    if (in.Failed()) return false;
    image->displayProperties = display;
    image->clippingState = state;
    image->brightness = brightness;
    image->contrast = contrast;
    image->fade = fade;
    image->clippingType = clipping;
    // A rectangle is given by two corners; any other boundary by its
    // count of vertices.
    int32_t count = 2;
    // For a rectangle the test stops before GetBL, as no count is stored; reading one would
    // consume bits of the first corner.
    if (clipping != 1 && !in.GetBL(&count)) return false;
    if (!DwgNewArray(in, count, RawPoint2Bits, &image->clipVertices)) return false;
    image->clipVertexCount = count;
    for (int32_t i = 0; i < count; ++i) in.Get2RD(&image->clipVertices[i]);
    uint32_t unused = 0;
    // Two more references follow the common ones and can only be read after them. Their values are
    // dropped, but an image that lacks either fails.
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, image, common) && in.GetH(image->handle, &unused) &&
           in.GetH(image->handle, &unused);
}
