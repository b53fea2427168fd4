// The DWG container built in code: the file header with its locators and
// check value, and a section framed by its size and check value. Every
// locator, size and check value that does not fit the file makes the
// open answer 0; versions other than R13 to R2000 answer 3.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dwg_crc.h"
#include "dwg_test_objects.h"
#include "dwg_test_read.h"
#include "dxf_header.h"
#include "dxf_table.h"
#include "pemdra_document.h"

namespace {

using Bytes = pemdra_test::DwgBytes;
using pemdra_test::BitWriter;
using pemdra_test::DwgFileHeader;
using pemdra_test::DwgFramed;
using pemdra_test::DwgObject;
using pemdra_test::DwgObjectMap;
using pemdra_test::DwgSection;
using pemdra_test::PutLittle;

int Open(const Bytes& bytes, PemdraAPI* document) { return document->OpenDwgMemory(bytes, ~DxfObjectMask(0)); }

TEST(DwgFile, VersionsAndFileHeaderFields) {
    struct Case {
        const char* text;
        int result;
        int version;
        int maintenance;
    };
    for (const Case& c :
         {Case{"AC1012", 1, 12, 0}, Case{"AC1013", 1, 12, 0}, Case{"AC1014", 1, 14, 7}, Case{"AC1015", 1, 15, 0},
          Case{"AC1018", 3, 0, 0}, Case{"AC1009", 3, 0, 0}, Case{"ac1015", 3, 0, 0}}) {
        SCOPED_TRACE(c.text);
        PemdraAPI document;
        EXPECT_EQ(Open(DwgFileHeader(c.text, {}), &document), c.result);
        ASSERT_TRUE(document.header);
        EXPECT_STREQ(document.header->ACADVER.buffer, c.text);
        EXPECT_EQ(document.lastRead.dwgVersion, c.version);
        EXPECT_EQ(document.header->ACADMAINTVER, c.maintenance);
        if (c.result == 1) {
            EXPECT_STREQ(document.header->DWGCODEPAGE.buffer, "30");
        }
    }
    PemdraAPI empty;
    EXPECT_EQ(Open(Bytes(), &empty), 0);
}

// Every locator, count and check value of the file header checked
// against the file: a damaged header answers 0.
TEST(DwgFile, DamagedFileHeadersAnswerZero) {
    {
        PemdraAPI document;
        // Only the container is checked here: the locators name sections
        // that are not read.
        Bytes noHeader = DwgFileHeader("AC1015", {{5, 60, 10}, {9, 0, 80}});
        noHeader.resize(80, 0);
        EXPECT_EQ(Open(noHeader, &document), 1);
        PemdraAPI again;
        DwgTestRead file(again);
        ASSERT_EQ(file.Open(noHeader, false), 1);
        ASSERT_EQ(file.sections.locators.size(), 2u);
        EXPECT_EQ(file.sections.locators[1].number, 9);
        EXPECT_EQ(file.sections.locators[0].seeker, 60);
    }
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
    };
    const std::vector<Case> cases = {
        {"check value", [](Bytes& b) { b[25 + 2 * 9] ^= 1; }},
        {"locator past the end",
         [](Bytes& b) {
             b = DwgFileHeader("AC1015", {{5, 60, 21}}), b.resize(80, 0);
         }},
        {"negative seeker",
         [](Bytes& b) {
             b = DwgFileHeader("AC1015", {{5, -4, 8}}), b.resize(80, 0);
         }},
        {"negative size",
         [](Bytes& b) {
             b = DwgFileHeader("AC1015", {{5, 60, -1}}), b.resize(80, 0);
         }},
        {"seeker and size overflow",
         [](Bytes& b) {
             b = DwgFileHeader("AC1015", {{5, 0x7FFFFFF0, 0x7FFFFFF0}}), b.resize(80, 0);
         }},
        {"locator count past the file", [](Bytes& b) { PutLittle(b, 21, 1000, 4); }},
        {"negative locator count", [](Bytes& b) { PutLittle(b, 21, 0xFFFFFFFF, 4); }},
        {"cut inside the locators", [](Bytes& b) { b.resize(40); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = DwgFileHeader("AC1015", {{5, 60, 10}, {9, 0, 80}});
        damaged.resize(80, 0);
        c.damage(damaged);
        PemdraAPI document;
        EXPECT_EQ(Open(damaged, &document), 0);
    }
}

// The header-variables section is read inside its own frame: its size is
// checked against its locator and its check value against its bytes.
TEST(DwgFile, HeaderSectionFrameChecked) {
    // Enough zero bits for every variable: each BS, BL and BD reads code 0
    // and a raw zero, so the section is long enough whatever the fields.
    const Bytes data(2000, 0);
    const Bytes section = DwgSection(data);
    auto build = [&](const Bytes& body, int32_t locatorSize) {
        Bytes file = DwgFileHeader("AC1015", {{0, 80, locatorSize}});
        file.resize(80, 0);
        file.insert(file.end(), body.begin(), body.end());
        return file;
    };
    {
        PemdraAPI document;
        EXPECT_EQ(Open(build(section, int32_t(section.size())), &document), 1);
        EXPECT_EQ(document.header->LTSCALE, 0.0) << "read from the section, not the default";
    }
    Bytes badCrc = section;
    badCrc[20 + 5] ^= 0x10;
    Bytes longSize = section;
    PutLittle(longSize, 16, uint32_t(data.size() + 100), 4);
    Bytes negativeSize = section;
    PutLittle(negativeSize, 16, 0xFFFFFFF0, 4);
    const Bytes shortData = DwgSection(Bytes(20, 0));
    struct Case {
        const char* name;
        Bytes body;
        int32_t locatorSize;
    };
    for (const Case& c : {Case{"check value", badCrc, int32_t(badCrc.size())},
                          Case{"size past the locator", longSize, int32_t(longSize.size())},
                          Case{"negative size", negativeSize, int32_t(negativeSize.size())},
                          Case{"locator shorter than the frame", section, int32_t(section.size() - 40)},
                          Case{"variables past the section's data", shortData, int32_t(shortData.size())}}) {
        SCOPED_TRACE(c.name);
        PemdraAPI document;
        EXPECT_EQ(Open(build(c.body, c.locatorSize), &document), 0);
    }
}

// A file of two objects at 40 and 50 (types 72 and 42, neither read
// further) and its map at 60.
Bytes FileWithObjects(const std::vector<std::pair<int, int>>& pairs, const std::function<void(Bytes&)>& damage = {}) {
    Bytes file = DwgFileHeader("AC1014", {{2, 60, 0}});
    file.resize(60, 0);
    const Bytes first = DwgObject(72, 3);
    const Bytes second = DwgObject(42, 1);
    std::copy(first.begin(), first.end(), file.begin() + 40);
    std::copy(second.begin(), second.end(), file.begin() + 50);
    const Bytes map = DwgObjectMap(pairs);
    file.insert(file.end(), map.begin(), map.end());
    if (damage) damage(file);
    // The locator sized to the map, and the header's check value again.
    const Bytes header = DwgFileHeader("AC1014", {{2, 60, int32_t(map.size())}});
    std::copy(header.begin(), header.end(), file.begin());
    return file;
}

TEST(DwgFile, ObjectMapAndObjectFrames) {
    PemdraAPI document;
    DwgTestRead read(document);
    ASSERT_EQ(read.Open(FileWithObjects({{1, 40}, {2, 10}})), 1);
    const std::vector<DwgObjectEntry>& objects = read.sections.objects;
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].handle, 1u);
    EXPECT_EQ(objects[0].type, 72);
    EXPECT_EQ(objects[1].handle, 3u);
    EXPECT_EQ(objects[1].offset, 50);
    EXPECT_EQ(objects[1].type, 42);
    EXPECT_EQ(objects[1].dataSize, 3);

    // A handle listed twice is kept once, at its first place.
    PemdraAPI twice;
    DwgTestRead readTwice(twice);
    ASSERT_EQ(readTwice.Open(FileWithObjects({{1, 40}, {0, 10}})), 1);
    ASSERT_EQ(readTwice.sections.objects.size(), 1u);
    EXPECT_EQ(readTwice.sections.objects[0].offset, 40);

    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> pairs;
        std::function<void(Bytes&)> damage;
    };
    const std::vector<Case> cases = {
        {"offset past the end", {{1, 40}, {1, 63}}, {}},
        {"negative offset", {{1, 40}, {1, -41}}, {}},
        {"map check value", {{1, 40}}, [](Bytes& b) { b[62] ^= 1; }},
        {"object check value", {{1, 40}}, [](Bytes& b) { b[44] ^= 1; }},
        {"object size past the end", {{1, 50}}, [](Bytes& b) { b[50] = 100; }},
        {"chunk size past the map", {{1, 40}}, [](Bytes& b) { b[61] = 0x7F; }},
        {"object map without its end", {{1, 40}}, [](Bytes& b) { b.erase(b.end() - 4, b.end()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PemdraAPI damaged;
        EXPECT_EQ(Open(FileWithObjects(c.pairs, c.damage), &damaged), 0);
    }
}

// A LAYER object (type 51) of that version: flags as the version gives
// them, a colour, then its handle references.
Bytes LayerObject(int version, const std::function<void(BitWriter&)>& flagsAndColor) {
    BitWriter w;
    w.Put(1, 2).RC(51);  // type as a one-byte bit short
    const size_t sizeField = w.bits;
    if (version == 15) w.RL(0);  // the handles' start, patched below
    w.H(0, 0x20).Put(2, 2);      // handle 0x20, no extended data
    if (version != 15) w.RL(0);
    w.Put(2, 2);  // no reactors
    w.T("Walls").Put(0, 1).Put(2, 2).Put(0, 1);
    flagsAndColor(w);
    const size_t handles = w.bits;
    w.H(4, 2).H(3, 0).H(5, 0);  // control, extended dictionary, xref block
    if (version == 15) w.H(5, 0x0F);
    w.H(5, 0x16);
    if (version == 15) w.PatchRL(sizeField, uint32_t(handles));
    return DwgFramed(w.bytes);
}

TEST(DwgFile, LayerFlagsAndColours) {
    struct Case {
        const char* name;
        int version;
        std::function<void(BitWriter&)> fields;
        int color, flags, off, lineweight;
    };
    // R13 and R14 give no lineweight: the record keeps its own.
    const int keptLineweight = DxfTableLayer().lineweight;
    const std::vector<Case> cases = {
        {"R2000 frozen and off", 15, [](BitWriter& w) { w.BS(0x0003).BS(3); }, 3, 1, 1, 0},
        {"R2000 lineweight 3, locked", 15, [](BitWriter& w) { w.BS(0x0068).BS(1); }, 1, 4, 0, 3},
        {"R2000 negative colour", 15, [](BitWriter& w) { w.BS(0).BS(-7); }, 7, 0, 1, 0},
        {"R14 bits", 14, [](BitWriter& w) { w.Put(0b1011, 4).BS(5); }, 5, 7, 0, keptLineweight},
        {"R14 off bit", 14, [](BitWriter& w) { w.Put(0b0100, 4).BS(-2); }, 2, 0, 1, keptLineweight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes object = LayerObject(c.version, c.fields);
        const Bytes map = DwgObjectMap({{0x20, 40}});
        const char* version = c.version == 15 ? "AC1015" : "AC1014";
        Bytes file = DwgFileHeader(version, {{2, int32_t(40 + object.size()), int32_t(map.size())}});
        file.resize(40, 0);
        file.insert(file.end(), object.begin(), object.end());
        file.insert(file.end(), map.begin(), map.end());
        PemdraAPI document;
        ASSERT_EQ(Open(file, &document), 1);
        ASSERT_EQ(document.tableLayer.count, 1);
        const auto* layer = static_cast<DxfTableLayer*>(document.tableLayer.items[0]);
        EXPECT_STREQ(layer->name.buffer, "Walls");
        EXPECT_EQ(layer->handle, 0x20u);
        EXPECT_EQ(layer->color, c.color);
        EXPECT_EQ(layer->flags, c.flags);
        EXPECT_EQ(layer->off, c.off);
        EXPECT_EQ(layer->lineweight, c.lineweight);
        EXPECT_EQ(layer->linetypeHandle, 0x16u);
        EXPECT_EQ(layer->plotStyleHandle, c.version == 15 ? 0x0Fu : 0u);
    }
}

// An R14 LAYER control object (type 50) naming these layer handles.
Bytes LayerControlObject(const std::vector<unsigned>& entries) {
    BitWriter w;
    w.Put(1, 2).RC(50).H(0, 0x02).Put(2, 2).RL(0).Put(2, 2).BS(int16_t(entries.size()));
    w.H(4, 0).H(3, 0);  // owner, extended dictionary
    for (unsigned entry : entries) w.H(2, entry);
    return DwgFramed(w.bytes);
}

// The control object orders the layers; a handle it names twice is one
// record held once (the document frees each record once on close), and a
// layer read before or after the control takes its place in that order.
TEST(DwgFile, LayerControlOrdersLayersOnce) {
    const Bytes layer = LayerObject(14, [](BitWriter& w) { w.Put(0, 4).BS(3); });
    for (bool layerFirst : {false, true}) {
        SCOPED_TRACE(layerFirst ? "layer before its control" : "control before the layer");
        const Bytes control = LayerControlObject({0x30, 0x20, 0x30, 0x20, 0});
        const Bytes& first = layerFirst ? layer : control;
        const Bytes& second = layerFirst ? control : layer;
        const unsigned firstHandle = layerFirst ? 0x20 : 0x02;
        const int delta = layerFirst ? 0x02 - 0x20 : 0x20 - 0x02;
        // The map lists handles in rising order: the one of the two read
        // second is listed first when it is smaller.
        std::vector<std::pair<int, int>> pairs;
        if (delta > 0) {
            pairs = {{int(firstHandle), 40}, {delta, int(first.size())}};
        } else {
            pairs = {{int(firstHandle) + delta, 40 + int(first.size())}, {-delta, -int(first.size())}};
        }
        const Bytes map = DwgObjectMap(pairs);
        Bytes file = DwgFileHeader("AC1014", {{2, int32_t(40 + first.size() + second.size()), int32_t(map.size())}});
        file.resize(40, 0);
        file.insert(file.end(), first.begin(), first.end());
        file.insert(file.end(), second.begin(), second.end());
        file.insert(file.end(), map.begin(), map.end());
        auto document = std::make_unique<PemdraAPI>();
        ASSERT_EQ(Open(file, document.get()), 1);
        ASSERT_EQ(document->tableLayer.count, 2);
        const auto* placeholder = static_cast<DxfTableLayer*>(document->tableLayer.items[0]);
        const auto* walls = static_cast<DxfTableLayer*>(document->tableLayer.items[1]);
        EXPECT_EQ(placeholder->handle, 0x30u);
        EXPECT_EQ(placeholder->name.length, 0);
        EXPECT_EQ(walls->handle, 0x20u);
        EXPECT_STREQ(walls->name.buffer, "Walls");
        EXPECT_EQ(walls->color, 3);
        document->CloseDxf();
        document.reset();
    }
}

TEST(DwgFile, OpenByExtensionInAnyCase) {
    const std::string path = ::testing::TempDir() + "dwg_file_test.DwG";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    const Bytes bytes = DwgFileHeader("AC1014", {});
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    PemdraAPI document;
    EXPECT_EQ(document.OpenDxf(path.c_str(), ~DxfObjectMask(0)), 1);
    EXPECT_EQ(document.lastRead.dwgVersion, 14);
    std::remove(path.c_str());
    PemdraAPI missing;
    EXPECT_EQ(missing.OpenDxf((path + ".absent.dwg").c_str(), ~DxfObjectMask(0)), 0);
}

}  // namespace
