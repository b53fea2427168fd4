// The header variables record and the class, MLINESTYLE and preview
// records: defaults, what each pair stores, and what the writers write.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dxf_header.h"
#include "dxf_object.h"
#include "entity_test_cases.h"
#include "pemdra_test_support.h"

namespace {

using pemdra_test::Feed;
using pemdra_test::TextPairs;
using pemdra_test::Written;

constexpr double Pi = 3.14159265358979323846;

// Feeds the header one (name, code, value) pair; returns GetHeader's answer.
bool Give(DxfHeader& h, const char* name, int code, const std::string& value) {
    // The lambda returns and also keeps GetHeader's answer through the captured reference, so the
    // caller gets the yes or no for this one pair and Feed's own result can be dropped.
    bool known = false;
    Feed([&](DxfPair* p) { return known = h.GetHeader(name, p); }, {{code, value}});
    return known;
}

TEST(DxfHeader, DefaultsDifferingFromZero) {
    DxfHeader h;
    EXPECT_EQ(h.TILEMODE, 1);
    EXPECT_EQ(h.ATTMODE, 1);
    EXPECT_EQ(h.AUNITS, 1);
    EXPECT_EQ(h.LUNITS, 2);
    EXPECT_EQ(h.LUPREC, 2);
    EXPECT_EQ(h.DIMLUNIT, 2);
    EXPECT_EQ(h.DIMLWD, -3);
    EXPECT_EQ(h.DIMLWE, -3);
    EXPECT_EQ(h.SHADEDIF, 70);
    EXPECT_EQ(h.SPLINETYPE, 5);
    EXPECT_EQ(h.SURFTYPE, 5);
    for (double one : {h.CELTSCALE, h.CMLSCALE, h.DIMALTF, h.DIMFAC, h.DIMSCALE, h.DIMTFAC, h.LTSCALE})
        EXPECT_EQ(one, 1.0);
    // DIMLFAC is checked apart from the scales above because it starts at 0, not 1; adding it to
    // that list would fail.
    EXPECT_EQ(h.DIMLFAC, 0.0);
    // A text variable that was never read is a null pointer, not an empty string, so code that
    // uses the buffer has to allow for null.
    EXPECT_EQ(h.ACADVER.buffer, nullptr);
    EXPECT_EQ(h.EXTMIN.x, 0.0);
    EXPECT_EQ(h.UCSNAMEHANDLE, 0u);
}

TEST(DxfHeader, EachKindStoresItsPair) {
    DxfHeader h;
    EXPECT_TRUE(Give(h, "$ACADVER", 1, "AC1015"));
    EXPECT_STREQ(h.ACADVER.buffer, "AC1015");
    // Angles arrive in degrees and are held in radians: 90 becomes Pi / 2. WriteValues checks the
    // way back.
    EXPECT_TRUE(Give(h, "$ANGBASE", 50, "90"));
    EXPECT_DOUBLE_EQ(h.ANGBASE, Pi / 2);
    EXPECT_TRUE(Give(h, "$SNAPANG", 50, "180"));
    EXPECT_DOUBLE_EQ(h.SNAPANG, Pi);
    // Handles are hexadecimal text: 2A0 is 2 * 256 + 10 * 16 + 0 = 672. The next pair gives the
    // same digits in lower case under another code and must yield the same number.
    EXPECT_TRUE(Give(h, "$HANDSEED", 5, "2A0"));
    EXPECT_EQ(h.HANDSEED, 672u);
    EXPECT_TRUE(Give(h, "$CEPSNID", 390, "2a0"));
    EXPECT_EQ(h.CEPSNID, 672u);
    EXPECT_TRUE(Give(h, "$PDSIZE", 40, "0.5"));
    EXPECT_EQ(h.PDSIZE, 0.5);
    // Both variables are set before either is checked, so a value that landed in the other's field
    // would show up.
    EXPECT_TRUE(Give(h, "$DIMDLE", 40, "2"));
    EXPECT_TRUE(Give(h, "$DIMRND", 40, "3"));
    EXPECT_EQ(h.DIMDLE, 2.0);
    EXPECT_EQ(h.DIMRND, 3.0);
    EXPECT_TRUE(Give(h, "$XEDIT", 290, "1"));  // the last field of the table
    EXPECT_EQ(h.XEDIT, 1);
    EXPECT_TRUE(Give(h, "$ACADMAINTVER", 70, "6"));  // the first
    EXPECT_EQ(h.ACADMAINTVER, 6);
    EXPECT_TRUE(Give(h, "$TILEMODE", 70, "0"));
    EXPECT_TRUE(Give(h, "$TILEMODE", 70, "4"));  // a second value pair wins
    EXPECT_EQ(h.TILEMODE, 4);
}

TEST(DxfHeader, PointsTakeOnlyTheirCoordinateCodes) {
    DxfHeader h;
    // Z is preset to 7 so that the test can tell an untouched coordinate from one reset to 0. The
    // Y pair then comes before the X pair, which shows that each code stores on its own and in any
    // order.
    h.EXTMIN.z = 7;
    EXPECT_TRUE(Give(h, "$EXTMIN", 20, "2"));
    EXPECT_TRUE(Give(h, "$EXTMIN", 10, "1"));
    EXPECT_EQ(h.EXTMIN.x, 1.0);
    EXPECT_EQ(h.EXTMIN.y, 2.0);
    EXPECT_EQ(h.EXTMIN.z, 7.0);
    // The answer is true although nothing is stored: it says that the name is known, not that the
    // code suited the variable.
    EXPECT_TRUE(Give(h, "$LIMMIN", 30, "5"));  // a 2D point has no Z
    EXPECT_TRUE(Give(h, "$LIMMIN", 40, "5"));
    EXPECT_EQ(h.LIMMIN.x, 0.0);
    EXPECT_EQ(h.LIMMIN.y, 0.0);
}

TEST(DxfHeader, UnknownNamesChangeNothing) {
    DxfHeader h;
    // Names must match exactly, so another case, a trailing blank or a missing dollar sign is
    // enough to be refused. $UCSNAMEHANDLE is refused too, although the record has a field of that
    // name.
    for (const char* name : {"$tilemode", "$TILEMODE ", "TILEMODE", "$UCSNAMEHANDLE", "$PUCSNAMEHANDLE", "", "$ZZZ"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Give(h, name, 70, "9"));
    }
    EXPECT_EQ(h.TILEMODE, 1);
    EXPECT_EQ(h.UCSNAMEHANDLE, 0u);
    // For these names only the answer is checked: they count as known, so a caller does not treat
    // them as foreign variables.
    for (const char* dropped : {"$DIMFRAC", "$OLESTARTUP", "$STYLESHEET"}) EXPECT_TRUE(Give(h, dropped, 70, "9"));
}

// The names written, in order, by Write for a version.
std::string WrittenNames(unsigned version) {
    DxfHeader h;
    const std::string text = Written(int(version), false, [&](DxfFile& f) { return h.Write(&f, version, 2); });
    std::string names;
    // Each name runs from the character after the dollar sign to the carriage return. With the
    // sign at 10 and the return at 17, the length is 17 - 10 - 1 = 6, as for ATTDIA. Searching on
    // from at + 1 keeps the loop from finding the same sign again.
    for (size_t at = text.find("$"); at != std::string::npos; at = text.find("$", at + 1))
        names += text.substr(at + 1, text.find('\r', at) - at - 1) + " ";
    return names;
}

TEST(DxfHeader, WriteSubsetByVersion) {
    // Versions 0 and 1 share this list of 16 names. Version 2 leaves out AXISMODE and AXISUNIT,
    // and version 3 also ATTDIA, ATTREQ and BLIPMODE; the order of the rest stays the same.
    const std::string all =
        "ACADMAINTVER ACADVER ANGBASE ANGDIR ATTDIA ATTREQ ATTMODE AUNITS AUPREC AXISMODE AXISUNIT BLIPMODE "
        "CECOLOR EXTMAX EXTMIN LUNITS ";
    EXPECT_EQ(WrittenNames(0), all);
    EXPECT_EQ(WrittenNames(1), all);
    EXPECT_EQ(WrittenNames(2),
              "ACADMAINTVER ACADVER ANGBASE ANGDIR ATTDIA ATTREQ ATTMODE AUNITS AUPREC BLIPMODE CECOLOR EXTMAX "
              "EXTMIN LUNITS ");
    EXPECT_EQ(WrittenNames(3),
              "ACADMAINTVER ACADVER ANGBASE ANGDIR ATTMODE AUNITS AUPREC CECOLOR EXTMAX EXTMIN LUNITS ");
}

TEST(DxfHeader, WriteValues) {
    DxfHeader h;
    // The 9 must not reach the output: the pairs expected below hold 0 for $ACADMAINTVER. They
    // also show that the unset $ACADVER is written as an empty value.
    h.ACADMAINTVER = 9;
    h.ANGBASE = Pi / 2;
    h.EXTMAX.x = 1;
    h.EXTMIN.x = 1e308;  // a fixed-point form of 309 digits
    for (int precision : {6, 0}) {
        const std::string text = Written(3, false, [&](DxfFile& f) { return h.Write(&f, 3, precision); });
        SCOPED_TRACE(precision);
        EXPECT_NE(text.find(TextPairs({{9, "$ACADMAINTVER"}, {70, "0"}, {9, "$ACADVER"}, {1, ""}})), std::string::npos);
        EXPECT_NE(text.find(TextPairs({{50, precision ? "90.000000" : "90"}})), std::string::npos);
        EXPECT_NE(text.find(TextPairs({{9, "$EXTMAX"}, {10, precision ? "1.000000" : "1"}})), std::string::npos);
        // 309 digits before the decimals, whole.
        const size_t value = text.find("$EXTMIN\r\n 10\r\n") + 14;
        // The 14 added above skips "$EXTMIN", its line end, " 10" and another line end: 7 + 2 + 3
        // + 2. Precision 6 adds a point and six decimals to the 309 digits, giving 316 characters;
        // precision 0 adds no point either. A number buffer of modest fixed size would fail here.
        EXPECT_EQ(text.find("\r\n", value) - value, 309u + (precision ? 7u : 0u));
    }
}

TEST(DxfClass, ReadsAndWritesItsSixGroups) {
    DxfClass c;
    const pemdra_test::Pairs pairs = {{1, "ACDBDICTIONARYWDFLT"},
                                      {2, "AcDbDictionaryWithDefault"},
                                      {3, "ObjectDBX Classes"},
                                      {90, "0"},
                                      {280, "0"},
                                      {281, "1"}};
    // Feed returns how many pairs were taken, so 6 means that each group was accepted. The 5 on
    // the next line is refused.
    EXPECT_EQ(Feed([&](DxfPair* p) { return c.ReadPair(p); }, pairs), 6);
    EXPECT_EQ(Feed([&](DxfPair* p) { return c.ReadPair(p); }, {{5, "1F"}}), 0);
    EXPECT_EQ(c.isEntity, 1);
    pemdra_test::Pairs expected = {{0, "CLASS"}};
    expected.insert(expected.end(), pairs.begin(), pairs.end());
    // The list that was read serves as the expected output as well, with only the CLASS entry put
    // in front. This holds the writer to the same order and text.
    EXPECT_EQ(Written(2, false, [&](DxfFile& f) { return c.Write(&f, 2, 6); }), TextPairs(expected));
    // Below version 2 the record writes nothing at all, not even its entry name.
    EXPECT_EQ(Written(1, false, [&](DxfFile& f) { return c.Write(&f, 1, 6); }), "");
}

TEST(DxfObjectMlinestyle, AnglesAndElements) {
    DxfObjectMlinestyle fresh;
    EXPECT_DOUBLE_EQ(fresh.startAngle, Pi / 2);
    EXPECT_DOUBLE_EQ(fresh.endAngle, Pi / 2);
    EXPECT_EQ(fresh.fillColor, 256);

    DxfObjectMlinestyle s;
    // The 71 announces three elements and each 49 moves on to the next one; a 62 or 6 belongs to
    // the element opened last. The third 49 sets element 2 to 0, and the fourth finds no further
    // element and overwrites that with 9.
    const int taken = Feed([&](DxfPair* p) { return s.ReadPair(p); }, {{5, "18"},
                                                                       {2, "STANDARD"},
                                                                       {51, "180"},
                                                                       {52, "90"},
                                                                       {71, "3"},
                                                                       {49, "0.5"},
                                                                       {62, "1"},
                                                                       {6, "DASHED"},
                                                                       {49, "-0.5"},
                                                                       {62, "2"},
                                                                       {49, "0"},
                                                                       {49, "9"},
                                                                       {62, "3"}});
    EXPECT_EQ(taken, 13);
    EXPECT_EQ(s.handle, 0x18u);
    EXPECT_DOUBLE_EQ(s.startAngle, Pi);
    ASSERT_EQ(s.elementCount, 3);
    EXPECT_EQ(s.elements[0].offset, 0.5);
    EXPECT_STREQ(s.elements[0].linetype.buffer, "DASHED");
    EXPECT_EQ(s.elements[1].offset, -0.5);
    EXPECT_EQ(s.elements[1].color, 2);
    // No 6 followed the second 49, so this element keeps its default linetype.
    EXPECT_STREQ(s.elements[1].linetype.buffer, "BYLAYER");
    EXPECT_EQ(s.elements[2].offset, 9.0);  // a fourth offset stays with the last element
    EXPECT_EQ(s.elements[2].color, 3);
    // A negative count is refused, and the three elements already read survive it.
    EXPECT_FALSE(Feed([&](DxfPair* p) { return s.ReadPair(p); }, {{71, "-1"}}));
    EXPECT_EQ(s.elementCount, 3);
}

TEST(DxfThumbnailimage, StoresTheBytesItHasRoomFor) {
    DxfThumbnailimage t;
    // The 90 makes room for four bytes. The FF before it has nowhere to go and is dropped, the
    // next two lines fill the room, and the 05 no longer fits.
    Feed([&](DxfPair* p) { return t.ReadPair(p); },
         {{310, "FF"}, {90, "4"}, {310, "0102"}, {310, "0304"}, {310, "05"}});
    ASSERT_EQ(t.byteCount, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(t.data), 4), std::string("\x01\x02\x03\x04", 4));
    EXPECT_EQ(t.writePosition, 4);

    DxfThumbnailimage odd;
    // Two digits make one byte: AB is stored, and the single C left over is not, so the position
    // stops at 1 although there is room for 2.
    Feed([&](DxfPair* p) { return odd.ReadPair(p); }, {{90, "2"}, {310, "ABC"}});
    EXPECT_EQ(odd.data[0], 0xAB);
    EXPECT_EQ(odd.writePosition, 1);
}

}  // namespace
