// The document written as DXF: the sections it writes, the TABLE and
// ENDBLK handles, the progress it reports through the host callback, the
// Dispatch entry, and a written document read back unchanged in what it
// counts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dxf_entity_block.h"
#include "dxf_entity_line.h"
#include "dxf_entity_polyline.h"
#include "dxf_entity_text.h"
#include "dxf_header.h"
#include "dxf_object.h"
#include "dxf_table.h"
#include "pemdra_document.h"
#include "pemdra_entry.h"
#include "pemdra_test_support.h"

namespace {

using pemdra_test::TextPairs;

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Saved(PemdraAPI& d, int version, bool binary = false, unsigned firstHandle = 1) {
    const std::string path = pemdra_test::TempPath("saved.dxf");
    if (!d.SaveDxf(path.c_str(), version, binary, 2, firstHandle)) return "<failed>";
    return FileText(path);
}

template <class T>
T* Add(OCObjectList& list) {
    T* record = new T;
    list.AddTail(record);
    return record;
}

template <class T>
T* Add(OCObjectList& list, const char* name) {
    T* record = Add<T>(list);
    record->name = name;
    return record;
}

std::vector<int> reports;
intptr_t HV_FILTER_CALL Hear(int32_t code, void* data, int32_t zero) {
    if (code == HostCbProgress && zero == 0) reports.push_back(static_cast<ProgressArgs*>(data)->percent);
    return 0;
}

const std::string Sentinel(reinterpret_cast<const char*>(DxfBinarySentinel), 22);

// An empty document writes its end alone, except where readers would take
// a binary file's two-byte codes for one-byte codes: without a version
// header they read one-byte codes, so such a file states its version.
TEST(PemdraWriter, EmptyDocumentWritesOnlyItsEnd) {
    PemdraAPI d;
    EXPECT_EQ(Saved(d, 3), TextPairs({{0, "EOF"}}));
    EXPECT_EQ(Saved(d, 1, true), Sentinel + std::string("\0EOF\0", 5));
    using namespace std::string_literals;
    const std::string header = "\0\0SECTION\0\2\0HEADER\0\x09\0$ACADVER\0\1\0AC1015\0\0\0ENDSEC\0"s;
    EXPECT_EQ(Saved(d, 3, true), Sentinel + header + std::string("\0\0EOF\0", 6));
}

// A binary file's $ACADVER agrees with its code width: a header without a
// version, or with one of the other width, is written with the version
// the file uses; the document keeps its own. Text files keep theirs.
TEST(PemdraWriter, BinaryFilesStateTheirCodeWidth) {
    struct Case {
        const char* held;
        int version;
        bool binary;
        const char* written;
    };
    for (const Case& c : {Case{"", 3, true, "AC1015"}, Case{"", 2, true, "AC1012"}, Case{"AC1009", 3, true, "AC1015"},
                          Case{"AC1015", 1, true, "AC1009"}, Case{"AC1014", 3, true, "AC1014"}, Case{"", 1, true, ""},
                          Case{"", 3, false, ""}, Case{"AC1009", 3, false, "AC1009"}}) {
        SCOPED_TRACE(std::string(c.held) + " " + std::to_string(c.version) + (c.binary ? " binary" : " text"));
        PemdraAPI d;
        d.header = new DxfHeader;
        d.header->ACADVER = c.held;
        const std::string path = pemdra_test::TempPath("acadver.dxf");
        ASSERT_TRUE(d.SaveDxf(path.c_str(), c.version, c.binary, 6, 1));
        EXPECT_STREQ(d.header->ACADVER.buffer, c.held);
        PemdraAPI back;
        ASSERT_EQ(back.OpenDxf(path.c_str(), ~DxfObjectMask(0)), 1);
        ASSERT_TRUE(back.header);
        EXPECT_STREQ(back.header->ACADVER.buffer, c.written);
    }
}

TEST(PemdraWriter, TableHeadersAndBlockEnds) {
    PemdraAPI d;
    Add<DxfTableLayer>(d.tableLayer, "A");
    Add<DxfTableLayer>(d.tableLayer, "B");
    Add<DxfTableLtype>(d.tableLtype, "CONTINUOUS");
    auto* block = Add<DxfEntityBlock>(d.blocks, "B1");
    block->handle = 0x1F;
    block->layer = "0";
    const std::string text = Saved(d, 3, false, 30);
    EXPECT_NE(text.find(TextPairs({{0, "TABLE"}, {2, "LTYPE"}, {5, "1E"}, {100, "AcDbSymbolTable"}, {70, "1"}})),
              std::string::npos);
    EXPECT_NE(text.find(TextPairs({{0, "TABLE"}, {2, "LAYER"}, {5, "1F"}, {100, "AcDbSymbolTable"}, {70, "2"}})),
              std::string::npos);
    EXPECT_LT(text.find("LTYPE"), text.find("LAYER"));
    EXPECT_EQ(text.find("APPID"), std::string::npos);
    EXPECT_NE(text.find(TextPairs({{0, "ENDBLK"}, {5, "20"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"}})),
              std::string::npos);
}

// A DXF handle is never 0: records without one are written under fresh
// handles above every handle the document holds, and keep none after.
TEST(PemdraWriter, RecordsWithoutHandlesGetDistinctOnes) {
    PemdraAPI d;
    Add<DxfTableLayer>(d.tableLayer, "A");
    auto* block = Add<DxfEntityBlock>(d.blocks, "*MODEL_SPACE");
    auto* line = new DxfEntityLine;
    line->handle = 0x40;
    block->entities.AddTail(line);
    block->entities.AddTail(new DxfEntityLine);
    const std::string text = Saved(d, 3);
    std::vector<std::string> handles;
    for (size_t at = text.find("\r\n  5\r\n"); at != std::string::npos; at = text.find("\r\n  5\r\n", at + 1))
        handles.push_back(text.substr(at + 7, text.find("\r\n", at + 7) - at - 7));
    // TABLE, LAYER, BLOCK, two LINEs, ENDBLK.
    EXPECT_EQ(handles, (std::vector<std::string>{"1", "41", "42", "40", "44", "43"}));
    EXPECT_EQ(block->handle, 0u);
    EXPECT_EQ(static_cast<DxfTable*>(d.tableLayer.items[0])->handle, 0u);
}

TEST(PemdraWriter, ClassesFromVersion2AndProgress) {
    PemdraAPI d;
    d.header = new DxfHeader;
    Add<DxfClass>(d.classes)->recordName = "C";
    Add<DxfTableLayer>(d.tableLayer, "A");
    auto* block = Add<DxfEntityBlock>(d.blocks, "*MODEL_SPACE");
    block->entities.AddTail(new DxfEntityLine);
    Dispatch(FilterOpSetCallback, reinterpret_cast<void*>(&Hear), 0);
    reports.clear();
    EXPECT_NE(Saved(d, 2).find("CLASSES"), std::string::npos);
    EXPECT_EQ(reports, (std::vector<int>{0, 62, 75, 87, 100, 100}));
    // Unwritten classes still count: the reports stay below 100 until the
    // last.
    reports.clear();
    EXPECT_EQ(Saved(d, 1).find("CLASSES"), std::string::npos);
    EXPECT_EQ(reports, (std::vector<int>{0, 62, 75, 87, 100}));
    Dispatch(FilterOpSetCallback, nullptr, 0);
    reports.clear();
    Saved(d, 2);
    EXPECT_TRUE(reports.empty());
    // A file that cannot be created: the first report only.
    Dispatch(FilterOpSetCallback, reinterpret_cast<void*>(&Hear), 0);
    EXPECT_FALSE(d.SaveDxf((pemdra_test::TempPath("x") + "/absent/saved.dxf").c_str(), 2, false, 2, 1));
    EXPECT_EQ(reports, (std::vector<int>{0}));
    Dispatch(FilterOpSetCallback, nullptr, 0);
}

TEST(PemdraWriter, DispatchAnswersOnlyItsTwoOperations) {
    const intptr_t descriptor = Dispatch(FilterOpDescriptor, nullptr, 0);
    ASSERT_NE(descriptor, 0);
    EXPECT_EQ(Dispatch(FilterOpDescriptor, nullptr, 0), descriptor);
    EXPECT_EQ(reinterpret_cast<const FilterDescriptor*>(descriptor)->tag, 0x646D6550u);  // "Pemd"
    EXPECT_EQ(reinterpret_cast<const FilterDescriptor*>(descriptor)->kinds, 1);
    for (int32_t op : {0, 7, 12, 14, -1}) EXPECT_EQ(Dispatch(op, nullptr, 0), 0);
}

// What the writer saves the reader loads: the same blocks, entities by
// kind, a POLYLINE's VERTEXes and an INSERT's ATTRIBs (each run ended by a
// SEQEND) and the layers, text and binary alike.
TEST(PemdraWriter, SavedDocumentReadsBack) {
    PemdraAPI d;
    d.header = new DxfHeader;
    d.header->ACADVER = "AC1015";
    d.header->EXTMAX.x = 1e300;
    Add<DxfTableLayer>(d.tableLayer, "WALLS");
    auto* model = Add<DxfEntityBlock>(d.blocks, "*Model_Space");
    Add<DxfEntityBlock>(d.blocks, "*Paper_Space");
    auto* line = new DxfEntityLine;
    line->layer = "WALLS";
    line->end.x = 5;
    model->entities.AddTail(line);
    auto* polyline = new DxfEntityPolyline;
    polyline->vertices.AddTail(new DxfEntityVertex);
    polyline->vertices.AddTail(new DxfEntityVertex);
    model->entities.AddTail(polyline);
    auto* insert = new DxfEntityInsert;
    for (const char* tag : {"WIDTH", "MAKER"}) {
        auto* attribute = new DxfEntityAttrib;
        attribute->tag = tag;
        attribute->value = "v";
        insert->attributes.AddTail(attribute);
    }
    model->entities.AddTail(insert);
    model->entities.AddTail(new DxfEntityInsert);  // no attributes: no SEQEND
    model->entities.AddTail(new DxfEntityLine);
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        const std::string path = pemdra_test::TempPath("roundtrip.dxf");
        ASSERT_TRUE(d.SaveDxf(path.c_str(), 3, binary, 6, 1));
        PemdraAPI back;
        ASSERT_EQ(back.OpenDxf(path.c_str(), ~DxfObjectMask(0)), 1);
        EXPECT_STREQ(back.header->ACADVER.buffer, "AC1015");
        EXPECT_EQ(back.header->EXTMAX.x, 1e300);
        ASSERT_EQ(back.blocks.count, 2);
        auto* m = static_cast<DxfEntityBlock*>(back.blocks.items[0]);
        ASSERT_EQ(m->entities.count, 5);
        EXPECT_EQ(static_cast<DxfEntityLine*>(m->entities.items[0])->end.x, 5.0);
        EXPECT_EQ(static_cast<DxfEntity*>(m->entities.items[0])->layerRecord, back.FindTableLayer("WALLS"));
        EXPECT_EQ(static_cast<DxfEntityPolyline*>(m->entities.items[1])->vertices.count, 2);
        auto* door = static_cast<DxfEntityInsert*>(m->entities.items[2]);
        ASSERT_EQ(door->type, DxfEntityTypeInsert);
        ASSERT_EQ(door->attributes.count, 2);
        EXPECT_STREQ(static_cast<DxfEntityAttrib*>(door->attributes.items[1])->tag.buffer, "MAKER");
        EXPECT_STREQ(static_cast<DxfEntityAttrib*>(door->attributes.items[1])->value.buffer, "v");
        EXPECT_EQ(static_cast<DxfEntityInsert*>(m->entities.items[3])->attributes.count, 0);
        EXPECT_EQ(static_cast<DxfEntity*>(m->entities.items[4])->type, DxfEntityTypeLine);
        EXPECT_TRUE(back.skippedEntities.empty());  // every SEQEND ended its owner's records
    }
}

}  // namespace
