// DWG entity objects of many parts built in code and read by the entity
// readers: polylines and vertices, light-weight polylines, splines,
// multilines, images, ACIS solids and viewports with their extended data;
// and objects whose counts announce more than the object holds, which fail
// the read where the count stands instead of being allocated or read past.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "dwg_entity_objects.h"
#include "dxf_entity_curve.h"
#include "dxf_entity_embedded.h"
#include "dxf_entity_polyline.h"
#include "dxf_entity_viewport.h"

namespace {

using namespace dwg_entity_test;

// A row names the case, the version (15 for R2000, 14 for R14), the object type number, a lambda
// that writes the type's own fields, and a check of the resulting entity. The fields form a packed
// bit stream without tags, so the writer calls must follow the reader's order exactly; one field
// too many or too few shifts everything behind it.
TEST(DwgEntity, PolylinesAndVertices) {
    RunFieldCases({
        {"3D POLYLINE, cubic and closed", 15, 16, [](BitWriter& w) { w.RC(0x03).RC(0x01); },
         Check<DxfEntityPolyline>([](DxfEntityPolyline& p) {
             // The first byte selects the curve: 0x03 gives 6 here and 0x01 gives 5 in the next
             // row. The second byte supplies only the closed flag 1. Flags 4 and 8 are not stored
             // in the object; the reader adds them.
             EXPECT_EQ(p.curveType, 6);
             EXPECT_EQ(p.flags, 1 + 4 + 8);
             EXPECT_EQ(p.verticesFollow, 1);
         })},
        {"3D POLYLINE, quadratic", 14, 16, [](BitWriter& w) { w.RC(0x01).RC(0x00); },
         Check<DxfEntityPolyline>([](DxfEntityPolyline& p) {
             EXPECT_EQ(p.curveType, 5);
             EXPECT_EQ(p.flags, 4 + 8);
         })},
        {"polyface mesh", 15, 29, [](BitWriter& w) { w.BS(5).BS(3); },
         Check<DxfEntityPolyline>([](DxfEntityPolyline& p) {
             // No flag is written for this type. The 64 follows from object type 29 alone, and the
             // two shorts are the mesh counts.
             EXPECT_EQ(p.flags, 64);
             EXPECT_EQ(p.meshM, 5);
             EXPECT_EQ(p.meshN, 3);
         })},
        {"polygon mesh", 14, 30, [](BitWriter& w) { w.BS(1).BS(6).BS(3).BS(4).BS(5).BS(6); },
         Check<DxfEntityPolyline>([](DxfEntityPolyline& p) {
             // The stored flag 1 is combined with 16, which comes from object type 30. The
             // remaining shorts land in order: curve type 6, mesh sizes 3 and 4, smooth sizes 5
             // and 6.
             EXPECT_EQ(p.flags, 1 + 16);
             EXPECT_EQ(p.curveType, 6);
             EXPECT_EQ(p.meshN, 4);
             EXPECT_EQ(p.smoothN, 6);
         })},
        {"2D POLYLINE at elevation 2", 15, 15,
         [](BitWriter& w) { w.BS(1).BS(0).BD(0.5).BD(0.75).B(true).BD(2).B(true); },
         Check<DxfEntityPolyline>([](DxfEntityPolyline& p) {
             // The elevation is stored as a single number and becomes the z of a point whose x and
             // y are 0. The true bits on either side of it stand for the default thickness and
             // extrusion, so no value follows them.
             EXPECT_EQ(p.elevationPoint, OCPoint3D(0, 0, 2));
             EXPECT_EQ(p.flags, 1);
             EXPECT_EQ(p.endWidth, 0.75);
         })},
        {"2D VERTEX, one width for both", 15, 10, [](BitWriter& w) { w.RC(1).BD3(1, 2, 3).BD(-0.5).BD(0.25).BD(1); },
         Check<DxfEntityVertex>([](DxfEntityVertex& v) {
             EXPECT_EQ(v.flags, 1);
             // A negative start width means that one value serves both ends: -0.5 gives 0.5 twice,
             // and the number after it is already the bulge. If the sign were ignored, 0.25 would
             // be taken as the end width and the later fields would shift.
             EXPECT_EQ(v.startWidth, 0.5);
             EXPECT_EQ(v.endWidth, 0.5);
             EXPECT_EQ(v.bulge, 0.25);
             EXPECT_EQ(v.tangentDirection, 1.0);
         })},
        {"2D VERTEX, two widths", 14, 10, [](BitWriter& w) { w.RC(0).BD3(1, 2, 3).BD(0.5).BD(0.75).BD(0.25).BD(0); },
         Check<DxfEntityVertex>([](DxfEntityVertex& v) {
             EXPECT_EQ(v.endWidth, 0.75);
             EXPECT_EQ(v.bulge, 0.25);
         })},
        {"polyface face", 15, 14, [](BitWriter& w) { w.BS(1).BS(2).BS(-3).BS(0); },
         Check<DxfEntityVertex>([](DxfEntityVertex& v) {
             // A face record holds four vertex indexes and neither flags nor a point, so both keep
             // their defaults. The sign of an index must survive the read, as in -3.
             EXPECT_EQ(v.flags, 0);
             EXPECT_EQ(v.faceIndex3, -3);
             EXPECT_EQ(v.location, OCPoint3D());
         })},
        {"mesh vertex", 15, 12, [](BitWriter& w) { w.RC(64).BD3(1, 2, 3); },
         Check<DxfEntityVertex>([](DxfEntityVertex& v) {
             EXPECT_EQ(v.flags, 64);
             EXPECT_EQ(v.location, OCPoint3D(1, 2, 3));
         })},
        {"R2000 LWPOLYLINE, closed with a constant width", 15, 77,
         [](BitWriter& w) { w.BS(0x204).BD(1.5).BL(2).RD2(1, 2).DDKept().DDKept(); },
         Check<DxfEntityLWpolyline>([](DxfEntityLWpolyline& p) {
             // The stored bits are not the entity's flags. In 0x204, 0x200 marks the polyline
             // closed and becomes flag 1, while 0x4 only announces the constant width 1.5 that
             // follows.
             EXPECT_EQ(p.flags, 1);
             ASSERT_EQ(p.vertexCount, 2);
             EXPECT_EQ(p.vertices[1], OCPoint2D(1, 2)) << "a later vertex defaults to the one before";
             EXPECT_EQ(p.startWidths[1], 1.5);
             EXPECT_EQ(p.endWidths[0], 1.5);
         })},
        {"R2000 LWPOLYLINE with bulges and widths", 15, 77,
         [](BitWriter& w) {
             // 0x3A is 0x20 + 0x10 + 0x08 + 0x02: widths, bulges, elevation and thickness are
             // present. After elevation 7 and thickness 0.5 come the counts: 3 vertices, 2 bulges,
             // 1 width pair. The first vertex is whole; each later coordinate has a two-bit code,
             // where 3 brings a full double and the kept code repeats the previous vertex. The
             // points are therefore (1, 2), (3, 4) and (3, 4).
             w.BS(0x3A).BD(7).BD(0.5).BL(3).BL(2).BL(1).RD2(1, 2).Put(3, 2).RD(3).Put(3, 2).RD(4).DDKept().DDKept();
             w.BD(0.5).BD(0.25).BD(0.1).BD(0.2);
         },
         Check<DxfEntityLWpolyline>([](DxfEntityLWpolyline& p) {
             EXPECT_EQ(p.flags, 0);
             EXPECT_EQ(p.elevation, 7.0);
             EXPECT_EQ(p.thickness, 0.5);
             ASSERT_EQ(p.vertexCount, 3);
             EXPECT_EQ(p.vertices[2], OCPoint2D(3, 4));
             EXPECT_EQ(p.bulges[1], 0.25);
             // Fewer bulges or width pairs than vertices are allowed. The arrays are still as long
             // as the vertex list, and the entries that were not stored read as 0.
             EXPECT_EQ(p.bulges[2], 0.0);
             EXPECT_EQ(p.startWidths[0], 0.1);
             EXPECT_EQ(p.endWidths[0], 0.2);
             EXPECT_EQ(p.endWidths[1], 0.0);
         })},
        {"LWPOLYLINE without vertices", 15, 77, [](BitWriter& w) { w.BS(0).BL(0); },
         Check<DxfEntityLWpolyline>([](DxfEntityLWpolyline& p) {
             EXPECT_EQ(p.vertexCount, 0);
             // With no vertices the arrays stay null, so code that uses them has to go by the
             // count.
             EXPECT_EQ(p.vertices, nullptr);
             EXPECT_EQ(p.bulges, nullptr);
         })},
    });
}

// A type number from 500 upwards selects a class by position: 500 is the first name in the list,
// 501 the second. Read returns 1 when it delivers an entity, 2 when it passes over an object, and
// 0 when the read fails, as the count tests below expect.
TEST(DwgEntity, ClassDefinedAndSkippedTypes) {
    const std::vector<std::string> classes = {"IMAGE", "LWPOLYLINE", "HATCH"};
    Common r14;
    r14.version = 14;
    // The holder owns the entity that was read; the typed pointer beside it only gives access to
    // it and must not be deleted.
    std::unique_ptr<DxfEntity> holder;
    DxfEntityLWpolyline* polyline = nullptr;
    const Bytes lwpolyline = Entity(501, r14, [](BitWriter& w) { w.BS(0).BL(2).RD2(1, 2).RD2(3, 4); });
    ASSERT_EQ(Read(14, lwpolyline, &holder, &polyline, classes), 1);
    ASSERT_TRUE(polyline);
    EXPECT_EQ(polyline->vertices[1], OCPoint2D(3, 4)) << "R14 gives every vertex whole";
    struct Skipped {
        const char* name;
        int16_t type;
    };
    // With three class names, 502 reaches "HATCH", which is skipped, and 503 is index 3, one past
    // the end of the list. That must also count as a skip and not as a failed read.
    for (const Skipped& c :
         {Skipped{"ENDBLK", 5}, Skipped{"SEQEND", 6}, Skipped{"DICTIONARY", 42}, Skipped{"HATCH class", 502},
          Skipped{"type without a class", 503}, Skipped{"LWPOLYLINE's fixed type before R2000", 76}}) {
        SCOPED_TRACE(c.name);
        // A fresh null pointer in each round shows that a skipped object leaves the caller's
        // pointer alone.
        DxfEntity* entity = nullptr;
        EXPECT_EQ(Read(14, Entity(c.type, r14, [](BitWriter&) {}), &holder, &entity, classes), 2);
        EXPECT_EQ(entity, nullptr);
    }
}

// An IMAGE object (the class at index 0): its fields up to the clipping
// type, then what follows.
Bytes ImageObject(int16_t clipping, const std::function<void(BitWriter&)>& boundary) {
    // Type 500 is index 0 of the class list, so the caller has to pass a list that begins with
    // "IMAGE". The boundary lambda runs last because its layout depends on the clipping type
    // written just before it.
    return Entity(
        500, Common{},
        [&](BitWriter& w) {
            w.BL(0).BD3(1, 2, 0).BD3(0.5, 0, 0).BD3(0, 0.5, 0).RD2(640, 480).BS(7).B(true).RC(50).RC(60).RC(5);
            w.BS(clipping);
            boundary(w);
        },
        [](BitWriter& w) { w.H(5, 0x50).H(5, 0x51); });
}

TEST(DwgEntity, ImageClipBoundaries) {
    std::unique_ptr<DxfEntity> holder;
    DxfEntityImage* image = nullptr;
    // A rectangle has two corners, whatever follows them.
    ASSERT_EQ(
        Read(15, ImageObject(1, [](BitWriter& w) { w.RD2(0, 0).RD2(640, 480).BL(5); }), &holder, &image, {"IMAGE"}), 1);
    ASSERT_TRUE(image);
    // Clipping type 1 carries no count. The two corners imply it, and the 5 written behind them
    // must not be taken for one.
    EXPECT_EQ(image->clipVertexCount, 2);
    EXPECT_EQ(image->clipVertices[1], OCPoint2D(640, 480));
    EXPECT_EQ(image->imageSize, OCPoint2D(640, 480));
    EXPECT_EQ(image->uVector, OCPoint3D(0.5, 0, 0));
    EXPECT_EQ(image->displayProperties, 7);
    EXPECT_EQ(image->contrast, 60);
    EXPECT_EQ(image->fade, 5);
    // The object ends with two handle references, yet the field is expected to stay 0: the reader
    // does not fill it from them.
    EXPECT_EQ(image->imageDefHandle, 0u);
    // Clipping type 2 stores its vertex count ahead of the points, here 3.
    ASSERT_EQ(Read(15, ImageObject(2, [](BitWriter& w) { w.BL(3).RD2(0, 0).RD2(1, 0).RD2(0, 1); }), &holder, &image,
                   {"IMAGE"}),
              1);
    ASSERT_EQ(image->clipVertexCount, 3);
    EXPECT_EQ(image->clipVertices[2], OCPoint2D(0, 1));
}

TEST(DwgEntity, SplinesAndMultilines) {
    RunFieldCases({
        {"control points, not rational", 15, 36,
         [](BitWriter& w) {
             // The leading short picks the layout: 1 for knots and control points, 2 for fit
             // points. Degree, three flag bits and two tolerances follow, then both counts and the
             // bit that says whether weights are stored. Only after these come the knots and the
             // points.
             w.BS(1).BS(3).B(false).B(true).B(false).BD(1e-9).BD(1e-8).BL(2).BL(2).B(false);
             w.BD(0).BD(1).BD3(1, 2, 3).BD3(4, 5, 6);
         },
         Check<DxfEntitySpline>([](DxfEntitySpline& s) {
             // The three bits map to different flags: the first gives 4, the second 1, the third
             // 2. Here only the second is set; the rational row sets the first and third and gets
             // 6.
             EXPECT_EQ(s.flags, 1);
             EXPECT_EQ(s.degree, 3);
             EXPECT_EQ(s.knotTolerance, 1e-9);
             ASSERT_EQ(s.knotCount, 2);
             EXPECT_EQ(s.knots[1], 1.0);
             ASSERT_EQ(s.controlPointCount, 2);
             EXPECT_EQ(s.controlPoints[1], OCPoint3D(4, 5, 6));
             // No weights are stored in this row, but the array exists and is filled with 1, so
             // that a consumer can treat every control point alike.
             EXPECT_EQ(s.weights[0], 1.0);
             EXPECT_EQ(s.weights[1], 1.0);
             EXPECT_EQ(s.fitPointCount, 0);
         })},
        {"control points, rational", 14, 36,
         [](BitWriter& w) {
             w.BS(1).BS(2).B(true).B(false).B(true).BD(0).BD(0).BL(1).BL(2).B(true);
             // A weight follows its own control point rather than standing in a list after all of
             // them. Reading the two points first would take 0.5 as a coordinate.
             w.BD(0.5).BD3(1, 2, 3).BD(0.5).BD3(4, 5, 6).BD(2);
         },
         Check<DxfEntitySpline>([](DxfEntitySpline& s) {
             EXPECT_EQ(s.flags, 4 + 2);
             EXPECT_EQ(s.weights[0], 0.5);
             EXPECT_EQ(s.weights[1], 2.0);
             EXPECT_EQ(s.controlPoints[1], OCPoint3D(4, 5, 6));
         })},
        {"fit points", 15, 36,
         [](BitWriter& w) { w.BS(2).BS(3).BD(0.01).BD3(1, 0, 0).BD3(0, 1, 0).BL(2).BD3(1, 2, 3).BD3(4, 5, 6); },
         Check<DxfEntitySpline>([](DxfEntitySpline& s) {
             EXPECT_EQ(s.knotCount, 0);
             EXPECT_EQ(s.controlPointCount, 0);
             EXPECT_EQ(s.fitTolerance, 0.01);
             EXPECT_EQ(s.endTangent, OCPoint3D(0, 1, 0));
             ASSERT_EQ(s.fitPointCount, 2);
             EXPECT_EQ(s.fitPoints[1], OCPoint3D(4, 5, 6));
             // The fit layout has no knot tolerance. Comparing with a newly constructed entity
             // checks that the default is kept without repeating its value here.
             EXPECT_EQ(s.knotTolerance, DxfEntitySpline().knotTolerance);
         })},
        {"closed MLINE of two lines", 15, 47,
         [](BitWriter& w) {
             // The short 3 marks the multiline closed and yields flag 2; the open one below stores
             // 1 and yields 0. Then come the number of lines as a byte and the number of vertices
             // as a short.
             w.BD(2).RC(1).BD3(1, 2, 0).BD3(0, 0, 1).BS(3).RC(2).BS(2);
             for (int vertex = 0; vertex < 2; ++vertex) {
                 // Each vertex starts with its position and two direction vectors, then holds one
                 // parameter list and one fill list per line. Both lists carry their own count,
                 // which is why the two lines can differ in length.
                 w.BD3(vertex, 0, 0).BD3(1, 0, 0).BD3(0, 1, 0);
                 w.BS(2).BD(0).BD(vertex + 1).BS(0);  // first line: two parameters, no fill
                 w.BS(1).BD(-vertex).BS(1).BD(9);     // second line: one parameter, one fill
             }
         },
         Check<DxfEntityMline>([](DxfEntityMline& m) {
             EXPECT_EQ(m.flags, 2);
             EXPECT_EQ(m.scale, 2.0);
             EXPECT_EQ(m.justification, 1);
             ASSERT_EQ(m.vertexCount, 2);
             ASSERT_EQ(m.styleElementCount, 2);
             EXPECT_EQ(m.vertices[1], OCPoint3D(1, 0, 0));
             // The elements of all vertices lie in one flat array, at vertex * styleElementCount +
             // line. Vertex 1 with two lines starts at 1 * 2 + 0 = 2, and its second line is at 3.
             const DxfMlineElement& first = m.elementParameters[2];  // vertex 1, line 0
             ASSERT_EQ(first.parameterCount, 2);
             EXPECT_EQ(first.parameters[1], 2.0);
             const DxfMlineElement& second = m.elementParameters[3];
             ASSERT_EQ(second.fillParameterCount, 1);
             EXPECT_EQ(second.parameters[0], -1.0);
             EXPECT_EQ(second.fillParameters[0], 9.0);
             EXPECT_EQ(m.styleHandle, 0u);
         })},
        {"open MLINE", 14, 47, [](BitWriter& w) { w.BD(1).RC(0).BD3(1, 2, 0).BD3(0, 0, 1).BS(1).RC(0).BS(0); },
         Check<DxfEntityMline>([](DxfEntityMline& m) {
             EXPECT_EQ(m.flags, 0);
             // A vertex count of 0 is valid and leaves the array null.
             EXPECT_EQ(m.vertices, nullptr);
         })},
    });
}

// The ACIS solid's leading bits: not empty, then version 1.
TEST(DwgEntity, AcisTextDecodedAndSolidsInBlocksKeepTheirOwner) {
    Common inBlock;
    // Mode 0 makes the object carry the handle of its owning block. The expected owner 0x30
    // depends on it.
    inBlock.mode = 0;
    const Bytes solid = Entity(38, inBlock, [](BitWriter& w) {
        AcisStart(w);
        // "ab", then bytes 63, 158, 32, 13 and 10, in two blocks.
        w.BL(2).RC(159 - 'a').RC(159 - 'b').BL(5).RC(63).RC(158).RC(32).RC(13).RC(10).BL(0);
    });
    std::unique_ptr<DxfEntity> holder;
    DxfEntity3Dsolid* record = nullptr;
    ASSERT_EQ(Read(15, solid, &holder, &record), 1);
    ASSERT_TRUE(record);
    // Text bytes are stored as 159 minus the character: 62 gives 97, 'a', and 63 gives 96, the
    // backquote. Bytes 158, 32 and 10 pass through unchanged, and 13 turns into a space. The two
    // blocks join into one string, and the block of length 0 ends the text.
    EXPECT_STREQ(record->acisData, "ab`\x9E  \n");
    EXPECT_EQ(record->dwgOwnerHandle, 0x30u) << "a solid in a block names its block";
    EXPECT_EQ(record->layerHandle, Layer);
    EXPECT_EQ(record->modelerVersion, 0);

    // An empty solid holds no text, and still names its owner.
    inBlock.version = 14;
    // The first bit, true, marks the solid as empty, so no text blocks follow. The owner is read
    // from the handle references behind the data, which means the reader still has to get past the
    // rest of the fields.
    const Bytes empty = Entity(37, inBlock, [](BitWriter& w) { w.B(true).B(false).Put(2, 2); });
    DxfEntityRegion* region = nullptr;
    ASSERT_EQ(Read(14, empty, &holder, &region), 1);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->acisData.length, 0);
    EXPECT_EQ(region->dwgOwnerHandle, 0x30u);
}

// Extended data written item by item, as the DWG object holds it.
struct Xdata {
    // An item starts with one byte, its DXF group code less 1000: 0 for a string, 2 for a brace, 3
    // for a layer, 4 for a binary chunk, 10 for a point, 40 for a real and 70 for a short. The
    // methods append and return the object, so the order of the calls is the order of the bytes.
    Bytes bytes;
    Xdata& String(const std::string& text) {
        bytes.push_back(0);
        // The length takes a single byte, so the text may have at most 255 characters. It counts
        // neither the code page nor a terminator, and none is written.
        bytes.push_back(static_cast<unsigned char>(text.size()));
        bytes.push_back(0x1E), bytes.push_back(0x04);  // the code page
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    Xdata& Brace(bool closing) { return Raw({2, closing ? 1 : 0}); }
    // Low byte first: 100 becomes 100, 0. The masks keep a negative value within two bytes, so -1
    // becomes 255, 255.
    Xdata& Short(int16_t value) { return Raw({70, value & 0xFF, (value >> 8) & 0xFF}); }
    Xdata& Real(double value) {
        bytes.push_back(40);
        return Double(value);
    }
    // One code byte covers all three coordinates, making the item 25 bytes long.
    Xdata& Point(double x, double y, double z) {
        bytes.push_back(10);
        return Double(x).Double(y).Double(z);
    }
    // Unlike the numbers, a handle is stored as eight bytes with the highest first: 0x1A2 ends in
    // 01 A2. Only the low 16 bits of the argument are written, so handles must not exceed 0xFFFF.
    Xdata& Layer(int handle) { return Raw({3, 0, 0, 0, 0, 0, 0, (handle >> 8) & 0xFF, handle & 0xFF}); }
    Xdata& Raw(std::initializer_list<int> values) {
        for (int v : values) bytes.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    Xdata& Double(double value) {
        const uint64_t raw = std::bit_cast<uint64_t>(value);
        // Shifting the bit pattern gives the low byte first whatever the byte order of the machine
        // running the test.
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<unsigned char>(raw >> (8 * i)));
        return *this;
    }
};

// The MVIEW group of a viewport's "ACAD" extended data, up to the brace
// that opens its frozen layers.
Xdata MviewGroup() {
    Xdata x;
    // After the name and the opening brace come the short 16, view target, view direction, twist
    // in degrees, view height and the two view center coordinates. The group has no field names,
    // so the reader can tell the values apart only by position. The outer brace is left open for
    // the caller to continue.
    x.String("MVIEW").Brace(false).Short(16).Point(1, 2, 3).Point(0, 0, 1).Real(90).Real(10).Real(5).Real(6);
    x.Real(50).Real(0).Real(0);
    for (int16_t value : {1, 100, 1, 0, 1, 0, 0, 0}) x.Short(value);  // view mode to snap isometric plane
    x.Real(0).Real(0).Real(0).Real(1).Real(1).Real(2).Real(2).Short(0);
    return x;
}

// Builds a viewport in paper space (mode 1), reads it and hands over ownership. EXPECT is used
// because the ASSERT macros need a function returning void. The result can therefore be null after
// a failed read, and callers test the pointer they cast from it.
std::unique_ptr<DxfEntity> ReadViewport(int version, const std::vector<Bytes>& xdata,
                                        const std::function<void(BitWriter&)>& fields,
                                        const std::function<void(BitWriter&)>& handles) {
    Common common;
    common.version = version;
    common.mode = 1;
    common.xdata = xdata;
    std::unique_ptr<DxfEntity> holder;
    DxfEntityViewport* viewport = nullptr;
    EXPECT_EQ(Read(version, Entity(34, common, fields, handles), &holder, &viewport), 1);
    return holder;
}

// The R14 object itself holds just the center, the width and the height.
void R14ViewportFields(BitWriter& w) { w.BD3(5, 4, 0).BD(8).BD(6); }

TEST(DwgEntity, ViewportOfR14TakesItsViewFromTheMviewGroup) {
    Xdata frozen = MviewGroup();
    // Only the list of frozen layers is closed; the group's outer brace stays open. The reader has
    // to accept the end of the data in its place.
    frozen.Brace(false).Layer(0xA1).Layer(0x1A2).Brace(true);
    Xdata withChunk = frozen;
    // A binary chunk of three bytes follows the layers. It must be stepped over by its length, and
    // the viewport must come out the same as without it.
    withChunk.Raw({4, 3, 7, 7, 7});
    // Other applications' blocks before and after the group change nothing.
    const Bytes before = Xdata().String("MVIEWS").Short(1).bytes;
    // The block before shares its first five letters with "MVIEW", so the name must match as a
    // whole. The point in this block would replace the view target if the group were carried on
    // past its own block.
    const Bytes after = Xdata().String("Acme").Point(7, 7, 7).bytes;
    for (const Xdata* x : {&frozen, &withChunk}) {
        std::unique_ptr<DxfEntity> holder =
            ReadViewport(14, {before, x->bytes, after}, R14ViewportFields, [](BitWriter& w) { w.H(5, 0x60); });
        auto* v = dynamic_cast<DxfEntityViewport*>(holder.get());
        ASSERT_TRUE(v);
        EXPECT_EQ(v->center, OCPoint3D(5, 4, 0));
        EXPECT_EQ(v->width, 8.0);
        EXPECT_EQ(v->viewportHeaderHandle, 0x60u);
        EXPECT_EQ(v->viewTarget, OCPoint3D(1, 2, 3));
        EXPECT_EQ(v->viewDirection, OCPoint3D(0, 0, 1));
        // The extended data gives 90 degrees and the entity keeps radians.
        EXPECT_DOUBLE_EQ(v->twistAngle, std::numbers::pi / 2);
        EXPECT_EQ(v->viewHeight, 10.0);
        EXPECT_EQ(v->viewCenter, OCPoint2D(5, 6));
        EXPECT_EQ(v->lensLength, 50.0);
        EXPECT_EQ(v->circleZoom, 100);
        // View mode 1 gives 1, fast zoom gives 128 and snap gives 256. The isometric plane 0 is
        // expressed by setting both plane bits, 4096 + 8192 = 12288, so a zero in the data still
        // sets flags.
        EXPECT_EQ(v->statusFlags, 1 + 128 + 256 + 12288);
        EXPECT_EQ(v->snapSpacing, OCPoint2D(1, 1));
        EXPECT_EQ(v->gridSpacing, OCPoint2D(2, 2));
        ASSERT_EQ(v->frozenLayerCount, 2);
        EXPECT_EQ(v->frozenLayerHandles[0], 0xA1u);
        EXPECT_EQ(v->frozenLayerHandles[1], 0x1A2u);
    }
    // Extended data without a string item never starts the group.
    Xdata numbers;
    numbers.Point(1, 2, 3).Real(90).Short(1);
    std::unique_ptr<DxfEntity> holder =
        ReadViewport(14, {numbers.bytes}, R14ViewportFields, [](BitWriter& w) { w.H(5, 0x60); });
    auto* v = dynamic_cast<DxfEntityViewport*>(holder.get());
    ASSERT_TRUE(v);
    // The point and the real have the same codes as values of the group, but without its name they
    // must not reach the view.
    EXPECT_EQ(v->viewTarget, OCPoint3D());
    EXPECT_EQ(v->statusFlags, 0);
}

TEST(DwgEntity, ViewportOfR2000KeepsItsFieldsAndAddsFrozenLayers) {
    auto fields = [](BitWriter& w) {
        w.BD3(5, 4, 0).BD(8).BD(6).BD3(1, 1, 1).BD3(0, 0, 1).BD(0.5).BD(12).BD(50).BD(0).BD(0).BD(0.25);
        // The 3 after the circle zoom is the number of frozen layers. Only the count stands among
        // the fields; the layers themselves are handle references.
        w.RD2(3, 4).RD2(0, 0).RD2(1, 1).RD2(2, 2).BS(1000).BL(3).BL(0x8000).T("mono.ctb").RC(2).B(true).B(false);
        w.BD3(0, 0, 0).BD3(1, 0, 0).BD3(0, 1, 0).BD(7).BS(4);
    };
    // The first three references belong to the frozen layers because the count says 3. The clip
    // boundary, header and two UCS handles follow, so a wrong count would shift all four.
    auto handles = [](BitWriter& w) { w.H(5, 0xB1).H(5, 0xB2).H(5, 0xB3).H(5, 0x70).H(5, 0x71).H(5, 0x72).H(5, 0x73); };
    std::unique_ptr<DxfEntity> holder = ReadViewport(15, {}, fields, handles);
    auto* v = dynamic_cast<DxfEntityViewport*>(holder.get());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->twistAngle, 0.5) << "radians as stored";
    EXPECT_EQ(v->viewHeight, 12.0);
    EXPECT_EQ(v->snapAngle, 0.25);
    EXPECT_EQ(v->viewCenter, OCPoint2D(3, 4));
    EXPECT_EQ(v->circleZoom, 1000);
    EXPECT_EQ(v->statusFlags, 0x8000);
    EXPECT_STREQ(v->plotStyleSheet, "mono.ctb");
    EXPECT_EQ(v->renderMode, 2);
    EXPECT_EQ(v->ucsIcon, 1);
    EXPECT_EQ(v->ucsElevation, 7.0);
    EXPECT_EQ(v->orthographicType, 4);
    ASSERT_EQ(v->frozenLayerCount, 3);
    EXPECT_EQ(v->frozenLayerHandles[2], 0xB3u);
    EXPECT_EQ(v->clipBoundaryHandle, 0x70u);
    EXPECT_EQ(v->viewportHeaderHandle, 0x71u);
    EXPECT_EQ(v->ucsHandle, 0x72u);
    EXPECT_EQ(v->baseUcsHandle, 0x73u);

    // One more frozen layer in the extended data comes after the three.
    Xdata frozen = MviewGroup();
    frozen.Brace(false).Layer(0xC4).Brace(true).Brace(true);
    holder = ReadViewport(15, {frozen.bytes}, fields, handles);
    // Assigning to the holder destroyed the first viewport, so the old pointer is dangling and has
    // to be fetched again.
    v = dynamic_cast<DxfEntityViewport*>(holder.get());
    ASSERT_TRUE(v);
    ASSERT_EQ(v->frozenLayerCount, 4);
    EXPECT_EQ(v->frozenLayerHandles[2], 0xB3u);
    EXPECT_EQ(v->frozenLayerHandles[3], 0xC4u);
}

// Extended data that ends inside an item, or holds a code of no known
// length, ends the walk there and never reads past the data.
TEST(DwgEntity, ViewportExtendedDataCutShortEndsTheWalk) {
    // The name takes 9 bytes, the brace 2 and the short 3, so the first point starts at byte 14
    // and needs 25. A cut at 30 falls inside it. The other inputs announce a string of 200 and a
    // chunk of 9 with one byte each, a point with two bytes, and the code 6 after a complete
    // string.
    const Bytes whole = MviewGroup().bytes;
    for (const Bytes& cut : {Bytes(whole.begin(), whole.begin() + 30), Bytes{0, 200, 0, 0, 'A'}, Bytes{10, 1, 2},
                             Bytes{4, 9, 1}, Bytes{0, 1, 0, 0, 'A', 6, 1, 2, 3, 40}}) {
        std::unique_ptr<DxfEntity> holder =
            ReadViewport(14, {cut}, R14ViewportFields, [](BitWriter& w) { w.H(5, 0x60); });
        // Damaged items inside a block cost only the view data; the viewport itself is still
        // delivered.
        EXPECT_TRUE(holder);
    }
}

// Where a count that does not fit its object is refused: right after the
// count, or where the handle references start (the reactors), or after
// the common handle references (a viewport's frozen layers).
enum class RefusedAt { Count, HandlesStart, AfterHandles };

struct CountCase {
    const char* name;
    int version;
    int16_t type;
    std::function<void(BitWriter&)> fields;  // up to and with the count
    RefusedAt at = RefusedAt::Count;
    // The loop overwrites the version in here with the one above, so that the common data and the
    // read agree.
    Common common = {};
    // Set for the surplus bulges and widths, whose values really are in the object. A test against
    // the remaining data alone would let those counts through; they have to be compared with the
    // vertex count, such as 3 bulges for 2 vertices.
    std::function<void(BitWriter&)> rest = {};  // what the object holds after the count
};

// Each object announces more than it holds. The read fails where the
// count stands: nothing is allocated for it, and nothing after it is read
// (an unchecked count would read on through the zeros that follow, or
// store values past its array).
TEST(DwgEntity, CountsBeyondTheObjectFailWhereTheyStand) {
    const std::vector<CountCase> cases = {
        {"LWPOLYLINE vertices", 15, 77, [](BitWriter& w) { w.BS(0).BL(100000); }},
        {"LWPOLYLINE negative vertex count", 15, 77, [](BitWriter& w) { w.BS(0).BL(-1); }},
        {"LWPOLYLINE bulges beyond its vertices",
         15,
         77,
         [](BitWriter& w) { w.BS(0x10).BL(2).BL(3); },
         RefusedAt::Count,
         {},
         [](BitWriter& w) { w.RD2(1, 2).DDKept().DDKept().BD(1).BD(2).BD(3); }},
        {"LWPOLYLINE widths beyond its vertices",
         14,
         77,
         [](BitWriter& w) { w.BS(0x20).BL(1).BL(2); },
         RefusedAt::Count,
         {},
         [](BitWriter& w) { w.RD2(1, 2).BD(1).BD(2).BD(3).BD(4); }},
        {"SPLINE knots", 15, 36,
         [](BitWriter& w) { w.BS(1).BS(3).B(false).B(false).B(false).BD(0).BD(0).BL(100000).BL(2).B(false); }},
        {"SPLINE control points", 15, 36,
         [](BitWriter& w) { w.BS(1).BS(3).B(true).B(false).B(false).BD(0).BD(0).BL(0).BL(100000).B(true); }},
        {"SPLINE fit points", 14, 36, [](BitWriter& w) { w.BS(2).BS(3).BD(0).BD3(1, 0, 0).BD3(1, 0, 0).BL(100000); }},
        {"SPLINE negative knot count", 15, 36,
         [](BitWriter& w) { w.BS(1).BS(3).B(false).B(false).B(false).BD(0).BD(0).BL(-5).BL(0).B(false); }},
        {"MLINE vertices", 15, 47, [](BitWriter& w) { w.BD(1).RC(0).BD3(0, 0, 0).BD3(0, 0, 1).BS(0).RC(2).BS(30000); }},
        {"MLINE negative vertex count", 15, 47,
         [](BitWriter& w) { w.BD(1).RC(0).BD3(0, 0, 0).BD3(0, 0, 1).BS(0).RC(2).BS(-2); }},
        {"MLINE parameters", 14, 47,
         [](BitWriter& w) {
             // One line and one vertex with its three vectors are valid, which brings the reader
             // to the parameter count nested inside the vertex.
             w.BD(1).RC(0).BD3(0, 0, 0).BD3(0, 0, 1).BS(0).RC(1).BS(1).BD3(0, 0, 0).BD3(0, 0, 0).BD3(0, 0, 0);
             w.BS(20000);
         }},
        {"LEADER vertices", 15, 45, [](BitWriter& w) { w.B(false).BS(0).BS(0).BL(100000); }},
        {"IMAGE clip vertices", 15, 500,
         [](BitWriter& w) {
             w.BL(0).BD3(0, 0, 0).BD3(1, 0, 0).BD3(0, 1, 0).RD2(8, 8).BS(0).B(true).RC(0).RC(0).RC(0).BS(2).BL(1000);
         }},
        {"ACIS block", 15, 38, [](BitWriter& w) { AcisStart(w), w.BL(100000); }},
        {"reactors", 15, 19, [](BitWriter& w) { w.B(true).RD(0).DDKept().RD(0).DDKept().B(true).B(true); },
         RefusedAt::HandlesStart, Common{15, 2, 100000}},
        {"VIEWPORT frozen layers", 15, 34,
         [](BitWriter& w) {
             // The count of 100000 stands in the middle of the fields, and those after it are well
             // formed. It is refused only when the layer handles are due, after the common
             // references.
             w.BD3(5, 4, 0).BD(8).BD(6).BD3(1, 1, 1).BD3(0, 0, 1).BD(0).BD(12).BD(50).BD(0).BD(0).BD(0);
             w.RD2(3, 4).RD2(0, 0).RD2(1, 1).RD2(2, 2).BS(1000).BL(100000).BL(0).T("").RC(0).B(true).B(false);
             w.BD3(0, 0, 0).BD3(1, 0, 0).BD3(0, 1, 0).BD(0).BS(0);
         },
         RefusedAt::AfterHandles},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        Common common = c.common;
        common.version = c.version;
        Object object(c.type, common);
        c.fields(object.w);
        // The mark is the bit position after everything the fields lambda wrote. For the spline
        // knots this includes the second count and the weight bit, which are read before either
        // count is judged.
        size_t refusedAt = object.w.bits;
        if (c.rest) c.rest(object.w);
        // These 64 zero bytes, and the 64 after the handles, keep a reader that ran on from
        // failing merely because the data ended. The position check can then tell an early refusal
        // from a late one.
        for (int i = 0; i < 64; ++i) object.w.RC(0);
        object.Handles();
        // Handles() both writes the references and records where they begin, so these two marks
        // can be taken only after it has run.
        if (c.at == RefusedAt::HandlesStart) refusedAt = object.handlesAt;
        if (c.at == RefusedAt::AfterHandles) refusedAt = object.w.bits;
        for (int i = 0; i < 64; ++i) object.w.RC(0);
        std::unique_ptr<DxfEntity> holder;
        DxfEntity* entity = nullptr;
        EXPECT_EQ(Read(c.version, object.w.bytes, &holder, &entity, {"IMAGE"}), 0);
        EXPECT_EQ(entity, nullptr);
        // The position belongs to the most recent read and is shared by all of them, so it has to
        // be checked before the next Read.
        EXPECT_EQ(DwgEntityProbe::lastPosition, refusedAt);
    }
}

// The sizes in an entity's common data: an extended-data block or proxy
// graphics larger than the object fail the read where the size stands.
TEST(DwgEntity, CommonDataSizesBeyondTheObjectFail) {
    struct Case {
        const char* name;
        std::function<void(BitWriter&)> sizes;
    };
    const std::vector<Case> cases = {
        {"extended data", [](BitWriter& w) { w.BS(30000).H(5, 0x12); }},
        {"negative extended-data size", [](BitWriter& w) { w.BS(-8).H(5, 0x12); }},
        {"proxy graphics", [](BitWriter& w) { w.BS(0).B(true).RL(0x7FFFFFF0); }},
        {"negative proxy-graphics size", [](BitWriter& w) { w.BS(0).B(true).RL(0xFFFFFFF0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitWriter w;
        // The start of the object is written by hand, as type, size in bits and own handle,
        // because the bad size has to stand inside the common data that comes next.
        w.BS(19).RL(0).H(0, Self);
        c.sizes(w);
        // For extended data the mark lies after the application handle, which is read together
        // with the size; for proxy graphics it lies directly after the size.
        const size_t refusedAt = w.bits;
        for (int i = 0; i < 64; ++i) w.RC(0);
        std::unique_ptr<DxfEntity> holder;
        DxfEntity* entity = nullptr;
        EXPECT_EQ(Read(15, w.bytes, &holder, &entity), 0);
        EXPECT_EQ(DwgEntityProbe::lastPosition, refusedAt);
    }
}

}  // namespace
