// The objects of a DWG file after the two walks: entities placed in the
// owners their handles name, the BLOCK entities merged with the blocks
// their headers made, the view tables read, the references linked by
// handle, and the header's dates and drawing flags. Entities come from a
// stand-in for the entity readers; tables and headers are built in code.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dwg_owners.h"
#include "dwg_test_objects.h"
#include "dwg_test_read.h"
#include "dxf_document_links.h"
#include "dxf_entity_block.h"
#include "dxf_entity_line.h"
#include "dxf_entity_polyline.h"
#include "dxf_entity_text.h"
#include "dxf_entity_viewport.h"
#include "dxf_header.h"
#include "dxf_object.h"
#include "dxf_table.h"
#include "dxf_table_dimstyle.h"
#include "dxf_table_view.h"
#include "pemdra_document.h"

namespace {

using pemdra_test::BitWriter;
using pemdra_test::DwgBytes;
using pemdra_test::DwgDrawing;
using pemdra_test::DwgFramed;
using pemdra_test::DwgObject;

template <class T>
T* Item(const OCObjectList& list, int i) {
    return static_cast<T*>(list.items[i]);
}

DxfEntityBlock* AddBlock(PemdraAPI& document, const char* name, uint32_t handle, uint32_t blockEntity) {
    auto* block = new DxfEntityBlock;
    block->name = block->name2 = name;
    block->handle = handle;
    block->blockHeaderHandle = blockEntity;
    document.blocks.AddTail(block);
    return block;
}

template <class T>
T* Make(uint32_t handle, uint32_t owner, int paperSpace = 0) {
    auto* entity = new T;
    entity->handle = handle;
    entity->dwgOwnerHandle = owner;
    entity->paperSpace = paperSpace;
    return entity;
}

// A document with model space, paper space and the block "Door" (header
// 0x40, BLOCK entity 0x41), as the first walk leaves it.
struct Owned {
    PemdraAPI document;
    DxfEntityBlock* model = AddBlock(document, "*MODEL_SPACE", 0x1F, 0x20);
    DxfEntityBlock* paper = AddBlock(document, "*PAPER_SPACE", 0x1B, 0x1C);
    DxfEntityBlock* door = AddBlock(document, "Door", 0x40, 0x41);
    DwgOwners owners{document};
};

// A VERTEX goes to the POLYLINE its owner handle names, also when another
// polyline came in between or its own comes later; one whose handle names
// nothing, or no handle, is dropped.
TEST(DwgOwners, VertexesFollowThePolylineTheyName) {
    Owned o;
    auto* first = Make<DxfEntityPolyline>(0x50, 0);
    auto* second = Make<DxfEntityPolyline>(0x60, 0x40);
    auto* late = Make<DxfEntityPolyline>(0x70, 0);
    ASSERT_TRUE(o.owners.Place(first));
    ASSERT_TRUE(o.owners.Place(second));
    for (auto [handle, owner] : std::vector<std::pair<uint32_t, uint32_t>>{
             {0x51, 0x50}, {0x61, 0x60}, {0x52, 0x50}, {0x71, 0x70}, {0x99, 0x98}, {0x9A, 0}}) {
        ASSERT_TRUE(o.owners.Place(Make<DxfEntityVertex>(handle, owner)));
    }
    ASSERT_TRUE(o.owners.Place(late));
    EXPECT_EQ(o.owners.Finish(), 1);
    EXPECT_EQ(o.owners.Dropped(), 2);
    auto handles = [](DxfEntityPolyline* p) {
        std::vector<uint32_t> out;
        for (int i = 0; i < p->vertices.count; ++i) out.push_back(Item<DxfEntity>(p->vertices, i)->handle);
        return out;
    };
    EXPECT_EQ(handles(first), (std::vector<uint32_t>{0x51, 0x52}));
    EXPECT_EQ(handles(second), (std::vector<uint32_t>{0x61}));
    EXPECT_EQ(handles(late), (std::vector<uint32_t>{0x71}));
    ASSERT_EQ(o.door->entities.count, 1);
    EXPECT_EQ(o.door->entities.items[0], second);
}

// Each entity lands in the owner of its kind that its handle names: an
// entity of a block (a SOLID too) stays in that block, an ATTRIB goes to
// its INSERT, one without an owner handle to model or paper space; a
// handle naming a record of another kind places nothing.
TEST(DwgOwners, EntitiesLandInTheOwnerTheirHandleNames) {
    Owned o;
    auto* insert = Make<DxfEntityInsert>(0x80, 0x40);
    auto* line = Make<DxfEntityLine>(0x90, 0);
    ASSERT_TRUE(o.owners.Place(insert));
    ASSERT_TRUE(o.owners.Place(line));
    struct Case {
        const char* name;
        std::function<DxfEntity*()> make;
        std::function<OCObjectList*()> expected;  // null: dropped
    };
    const std::vector<Case> cases = {
        {"line in a block", [] { return Make<DxfEntityLine>(0x101, 0x40); }, [&] { return &o.door->entities; }},
        {"solid in a block", [] { return Make<DxfEntitySolid>(0x102, 0x40); }, [&] { return &o.door->entities; }},
        {"model space", [] { return Make<DxfEntityLine>(0x103, 0, 0); }, [&] { return &o.model->entities; }},
        {"paper space", [] { return Make<DxfEntityLine>(0x104, 0, 1); }, [&] { return &o.paper->entities; }},
        {"attribute of an insert", [] { return Make<DxfEntityAttrib>(0x105, 0x80); },
         [&] { return &insert->attributes; }},
        {"attribute of a block", [] { return Make<DxfEntityAttrib>(0x106, 0x40); }, [&] { return &o.door->entities; }},
        {"attribute of a line", [] { return Make<DxfEntityAttrib>(0x107, 0x90); }, [] { return nullptr; }},
        {"line owned by an insert", [] { return Make<DxfEntityLine>(0x108, 0x80); }, [] { return nullptr; }},
        {"vertex owned by a block", [] { return Make<DxfEntityVertex>(0x109, 0x40); }, [] { return nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DxfEntity* entity = c.make();
        OCObjectList* expected = c.expected();
        const int before = expected ? expected->count : 0;
        const int dropped = o.owners.Dropped();
        ASSERT_TRUE(o.owners.Place(entity));
        if (expected) {
            ASSERT_EQ(expected->count, before + 1);
            EXPECT_EQ(expected->items[before], entity);
        } else {
            EXPECT_EQ(o.owners.Finish(), 1);
            EXPECT_EQ(o.owners.Dropped(), dropped + 1);
        }
    }
}

// A BLOCK entity fills the block its header made, found by the BLOCK's
// handle or, for a space, by its name in any letter case; a numbered
// paper layout is a block of its own.
TEST(DwgOwners, BlockEntitiesMergeWithTheirHeadersBlocks) {
    Owned o;
    auto block = [](uint32_t handle, const char* name) {
        auto* b = Make<DxfEntityBlock>(handle, 0);
        b->name = b->name2 = name;
        b->layerHandle = 0x10;
        return b;
    };
    ASSERT_TRUE(o.owners.MergeBlock(block(0x41, "Door")));
    ASSERT_TRUE(o.owners.MergeBlock(block(0x99, "*Model_Space")));
    ASSERT_TRUE(o.owners.MergeBlock(block(0x98, "*Paper_Space0")));
    ASSERT_EQ(o.document.blocks.count, 4);
    EXPECT_EQ(o.door->layerHandle, 0x10u);
    EXPECT_STREQ(o.model->name.buffer, "*Model_Space");
    EXPECT_EQ(o.model->layerHandle, 0x10u);
    EXPECT_EQ(o.paper->layerHandle, 0u);
    EXPECT_STREQ(Item<DxfEntityBlock>(o.document.blocks, 3)->name.buffer, "*Paper_Space0");
    // A header's BLOCK entity of another name leaves the block its
    // header's name: here the paper-space header names "*Paper_Space0".
    ASSERT_TRUE(o.owners.MergeBlock(block(0x1C, "*Paper_Space0")));
    EXPECT_STREQ(o.paper->name.buffer, "*PAPER_SPACE");
    EXPECT_EQ(o.paper->layerHandle, 0x10u);
    ASSERT_EQ(o.document.blocks.count, 4);
    // An entity of model space still finds the renamed block.
    ASSERT_TRUE(o.owners.Place(Make<DxfEntityLine>(0x200, 0)));
    EXPECT_EQ(o.model->entities.count, 1);
}

// The entity readers replaced by records made from the object's type:
// LINE, POLYLINE and its VERTEX (owned by the POLYLINE's handle), VIEWPORT
// (naming the viewport-entity header 0x30); any other type is skipped.
struct StandInReader {
    std::vector<int> types;
    int failType = -1;

    int Read(const DwgObjectEntry& entry, DxfEntity** entity) {
        types.push_back(entry.type);
        if (entry.type == failType) return 0;
        switch (entry.type) {
        case 19: *entity = Make<DxfEntityLine>(entry.handle, 0); return 1;
        case 15: *entity = Make<DxfEntityPolyline>(entry.handle, 0); return 1;
        case 10: *entity = Make<DxfEntityVertex>(entry.handle, 0x50); return 1;
        case 34: {
            auto* viewport = Make<DxfEntityViewport>(entry.handle, 0, 1);
            viewport->status = 7;
            viewport->viewportHeaderHandle = 0x30;
            *entity = viewport;
            return 1;
        }
        default: return 2;
        }
    }
    // Stands in for the entity readers of the read.
    void Into(DwgTestRead& file) {
        file.read.readEntity = [this](DwgReadContext&, DwgBitReader&, const DwgObjectEntry& entry, DxfEntity** entity) {
            return Read(entry, entity);
        };
    }
};

// An R14 APPID object (type 67) with that handle and name.
DwgBytes AppidObject(unsigned handle, const std::string& name) {
    BitWriter w;
    w.Put(1, 2).RC(67);
    pemdra_test::TableStart(w, 14, handle, name);
    w.RC(0).H(4, 1).H(3, 0).H(5, 0);
    return DwgFramed(w.bytes);
}

// An R14 viewport-entity header (type 71): its table data and its on bit.
DwgBytes ViewportHeaderObject(unsigned handle, bool on) {
    BitWriter w;
    w.Put(1, 2).RC(71);
    pemdra_test::TableStart(w, 14, handle, "");
    w.Put(on ? 1 : 0, 1).H(4, 1).H(3, 0).H(5, 0);
    return DwgFramed(w.bytes);
}

const std::vector<std::pair<uint32_t, DwgBytes>> WalkedObjects = {
    {0x30, ViewportHeaderObject(0x30, false)},
    {0x31, AppidObject(0x31, "ACAD")},
    {0x48, DwgObject(50, 24)},
    {0x50, DwgObject(15, 1)},
    {0x51, DwgObject(10, 1)},
    {0x52, DwgObject(6, 1)},
    {0x53, DwgObject(19, 1)},
    {0x54, DwgObject(42, 1)},
    {0x55, DwgObject(34, 1)},
};

std::vector<double> progressSeen;

// Tables and headers are read by the walk itself; every other object goes
// to the entity readers and what they return to its owner; progress rises
// once an object and never goes back.
TEST(DwgObjectWalk, ObjectsReadAndPlaced) {
    StandInReader stand;
    progressSeen.clear();
    PemdraAPI document;
    DwgTestRead file(document, [](double fraction) { progressSeen.push_back(fraction); });
    stand.Into(file);
    ASSERT_EQ(file.Open(DwgDrawing("AC1014", WalkedObjects)), 1);
    EXPECT_EQ(stand.types, (std::vector<int>{15, 10, 6, 19, 42, 34}));
    ASSERT_EQ(document.tableAppid.count, 1);
    EXPECT_STREQ(Item<DxfTable>(document.tableAppid, 0)->name.buffer, "ACAD");
    ASSERT_EQ(file.read.viewportHeaders.count, 1);
    DxfEntityBlock* model = document.FindBlock("*MODEL_SPACE");
    DxfEntityBlock* paper = document.FindBlock("*PAPER_SPACE");
    ASSERT_TRUE(model && paper);
    ASSERT_EQ(model->entities.count, 2);
    auto* polyline = Item<DxfEntityPolyline>(model->entities, 0);
    EXPECT_EQ(polyline->vertices.count, 1);
    ASSERT_EQ(paper->entities.count, 1);

    // The viewport's header says its viewport is off.
    EXPECT_EQ(Item<DxfEntityViewport>(paper->entities, 0)->status, 0);

    ASSERT_EQ(progressSeen.size(), 4 + WalkedObjects.size() + 1);
    EXPECT_EQ(progressSeen.front(), 0.0);
    EXPECT_EQ(progressSeen.back(), 0.5);
    for (size_t i = 1; i < progressSeen.size(); ++i) EXPECT_LE(progressSeen[i - 1], progressSeen[i]) << i;
    EXPECT_LT(progressSeen[4], progressSeen[5]);

    // A reader that fails ends the read with 0; what came before stays.
    StandInReader failing;
    failing.failType = 19;
    PemdraAPI partial;
    DwgTestRead failingRead(partial);
    failing.Into(failingRead);
    EXPECT_EQ(failingRead.Open(DwgDrawing("AC1014", WalkedObjects)), 0);
    EXPECT_EQ(partial.tableAppid.count, 1);
}

// A viewport of that version: its view, whose view-mode bits are given
// as the file holds them (perspective, front clip, back clip, front clip
// at eye), then its corners and settings.
DwgBytes VportObject(int version, double height, double width, unsigned modeBits) {
    BitWriter w;
    w.Put(1, 2).RC(65);
    const size_t sizeField = w.bits;
    pemdra_test::TableStart(w, version, 0x70, "*Active");
    auto p2 = [&](double x, double y) { w.RD(x).RD(y); };
    auto p3 = [&](double x, double y, double z) { w.BD(x).BD(y).BD(z); };
    w.BD(height).BD(width);
    p2(5, 6);
    p3(0, 0, 0);
    p3(0, 0, 1);
    w.BD(0).BD(50).BD(0).BD(0).Put(modeBits, 4);
    if (version == 15) w.RC(0);
    p2(0, 0);
    p2(1, 1);
    w.Put(1, 1).BS(100).Put(1, 1).Put(3, 2).Put(1, 1);  // UCS follow, zoom, fast zoom, icon, grid
    p2(0.5, 0.5);
    w.Put(0, 1).Put(0, 1).BS(0).BD(0);  // snap, style, isopair, angle
    p2(0, 0);
    p2(0.25, 0.25);
    if (version == 15) {
        w.Put(0, 1).Put(1, 1);
        p3(0, 0, 0);
        p3(2, 0, 0);
        p3(0, 1, 0);
        w.BD(0).BS(0);
    }
    if (version == 15) w.PatchRL(sizeField, uint32_t(w.bits));
    w.H(4, 1).H(3, 0).H(5, 0);
    if (version == 15) w.H(5, 0x61).H(5, 0x62);
    return DwgFramed(w.bytes);
}

// A VIEW of R14 with these view-mode bits.
DwgBytes ViewObject(unsigned modeBits) {
    BitWriter w;
    w.Put(1, 2).RC(61);
    pemdra_test::TableStart(w, 14, 0x72, "Front");
    w.BD(10).BD(20).RD(1).RD(2).BD(0).BD(0).BD(0).BD(0).BD(0).BD(1).BD(0).BD(50).BD(0).BD(0);
    w.Put(modeBits, 4).Put(1, 1);  // a paper-space view
    w.H(4, 1).H(3, 0).H(5, 0);
    return DwgFramed(w.bytes);
}

// The viewport's ratio is its width over its height, as DXF gives it
// (the file holds the width); the front-clip-at-eye bit means the same
// in a VIEW and a VPORT: DXF's 16, "not at eye", when it is clear.
TEST(DwgTables, ViewportsAndViewsRead) {
    struct Case {
        const char* name;
        int version;
        unsigned modeBits;
        int mode;  // with UCS follow (8)
    };
    for (const Case& c : {Case{"R2000 perspective, clip not at eye", 15, 0b1000, 1 | 8 | 16},
                          Case{"R2000 both clips at eye", 15, 0b0111, 2 | 4 | 8},
                          Case{"R14 front clip not at eye", 14, 0b0100, 2 | 8 | 16}}) {
        SCOPED_TRACE(c.name);
        const char* version = c.version == 15 ? "AC1015" : "AC1014";
        PemdraAPI document;
        ASSERT_EQ(document.OpenDwgMemory(DwgDrawing(version, {{0x70, VportObject(c.version, 4, 6, c.modeBits)}}),
                                         ~DxfObjectMask(0)),
                  1);
        ASSERT_EQ(document.tableVport.count, 1);
        const auto* v = Item<DxfTableVport>(document.tableVport, 0);
        EXPECT_STREQ(v->name.buffer, "*Active");
        EXPECT_EQ(v->viewHeight, 4.0);
        EXPECT_EQ(v->aspectRatio, 1.5);
        EXPECT_EQ(v->viewCenter.x, 5.0);
        EXPECT_EQ(v->lensLength, 50.0);
        EXPECT_EQ(v->viewMode, c.mode);
        EXPECT_EQ(v->circleZoom, 100);
        EXPECT_EQ(v->ucsIcon, 3);
        EXPECT_EQ(v->gridSpacing.x, 0.5);
        EXPECT_EQ(v->snapSpacing.y, 0.25);
        EXPECT_EQ(v->ucsVp, c.version == 15 ? 1 : 0);
        EXPECT_EQ(v->ucsXAxis.x, c.version == 15 ? 2.0 : DxfTableVport().ucsXAxis.x);
    }
    for (auto [bits, mode] : {std::pair<unsigned, int>{0b0001, 0}, {0b1100, 1 | 2 | 16}}) {
        PemdraAPI document;
        ASSERT_EQ(document.OpenDwgMemory(DwgDrawing("AC1014", {{0x72, ViewObject(bits)}}), ~DxfObjectMask(0)), 1);
        ASSERT_EQ(document.tableView.count, 1);
        const auto* v = Item<DxfTableView>(document.tableView, 0);
        EXPECT_EQ(v->viewWidth, 20.0);
        EXPECT_EQ(v->center.y, 2.0);
        EXPECT_EQ(v->lensLength, 50.0);
        EXPECT_EQ(v->viewMode, mode);
        EXPECT_EQ(v->flags & 1, 1);
    }
}

// Records linked by handle after a read: the handle comes before the
// name, a handle that names nothing or a record of another kind leaves
// the pointer null (a layer handle gets a layer of its own, shared).
TEST(DwgLinks, ReferencesFollowHandles) {
    PemdraAPI d;
    DwgTestRead file(d);
    ASSERT_EQ(file.Open(DwgDrawing("AC1015", {})), 1);
    auto table = [](OCObjectList& list, auto* record, uint32_t handle, const char* name) {
        record->handle = handle;
        record->name = name;
        list.AddTail(record);
        return record;
    };
    auto* walls = table(d.tableLayer, new DxfTableLayer, 0x20, "Walls");
    auto* other = table(d.tableLayer, new DxfTableLayer, 0x21, "Other");
    auto* dashed = table(d.tableLtype, new DxfTableLtype, 0x30, "Dashed");
    auto* standard = table(d.tableStyle, new DxfTableStyle, 0x3F, "STANDARD");
    auto* mono = table(d.tableStyle, new DxfTableStyle, 0x40, "Mono");
    auto* dimstyle = table(d.tableDimstyle, new DxfTableDimstyle, 0x45, "Iso");
    walls->linetypeHandle = 0x30;
    dimstyle->dimtxstyHandle = 0x40;
    dimstyle->dimblkName = "Door";
    DxfEntityBlock* door = AddBlock(d, "Door", 0x48, 0x49);
    DxfEntityBlock* model = d.FindBlock("*MODEL_SPACE");

    auto* line = Make<DxfEntityLine>(0x100, 0);
    line->layerHandle = 0x20;
    line->layer = "Other";
    line->linetypeHandle = 0x30;
    line->linetype = "BYLAYER";
    auto* lost1 = Make<DxfEntityLine>(0x101, 0);
    auto* lost2 = Make<DxfEntityLine>(0x102, 0);
    lost1->layerHandle = lost2->layerHandle = 0x77;
    auto* text = Make<DxfEntityText>(0x103, 0);
    text->styleHandle = 0x40;
    auto* wrongKind = Make<DxfEntityText>(0x104, 0);
    wrongKind->styleHandle = 0x20;  // a layer's handle
    auto* insert = Make<DxfEntityInsert>(0x105, 0);
    insert->blockHeaderHandle = 0x48;
    insert->blockName = "Elsewhere";
    insert->layerHandle = 0x21;
    auto* attrib = Make<DxfEntityAttrib>(0x106, 0x105);
    attrib->layerHandle = 0x20;
    insert->attributes.AddTail(attrib);
    for (DxfEntity* e : std::vector<DxfEntity*>{line, lost1, lost2, text, wrongKind, insert})
        model->entities.AddTail(e);

    LinkTableRecords(d);
    LinkEntityRecords(d, &file.read.viewportHeaders);
    EXPECT_EQ(walls->linetypeRecord, dashed);
    EXPECT_EQ(dimstyle->textStyle, mono);
    EXPECT_EQ(dimstyle->dimblk, door);
    EXPECT_EQ(line->layerRecord, walls);
    EXPECT_EQ(line->linetypeRecord, dashed);
    EXPECT_STREQ(line->linetype.buffer, "Dashed");
    ASSERT_TRUE(lost1->layerRecord);
    EXPECT_EQ(lost1->layerRecord, lost2->layerRecord);
    EXPECT_EQ(lost1->layerRecord->handle, 0x77u);
    EXPECT_EQ(d.tableLayer.count, 3);
    EXPECT_EQ(text->styleRecord, mono);
    EXPECT_EQ(wrongKind->styleRecord, nullptr);
    EXPECT_NE(standard, nullptr);
    EXPECT_EQ(insert->block, door);
    EXPECT_EQ(attrib->layerRecord, other);
    EXPECT_EQ(attrib->ownerBlock, model);
}

// The R2000 header variables from the dates on: all before them zero bits
// (each value its code-0 form), so that the dates start at a known bit.
// Widths in bits of a zero value of each kind.
constexpr size_t B = 1, BS = 18, BL = 34, BD = 66, T = 18, H = 8, P2 = 128, P3 = 3 * BD;
// Paper space or model space: insertion base, extents, limits, elevation,
// UCS origin and axes, UCS handle; R2000's orthographic UCS after.
constexpr size_t Space = 3 * P3 + 2 * P2 + BD + 3 * P3 + H + H + BS + H + 6 * P3;
constexpr size_t BeforeDates = 4 * BD + 4 * T + 2 * BL + H + 20 * B + 27 * BS + 21 * BD + T;
// From after $HANDSEED to the drawing flags.
constexpr size_t BeforeFlags = 5 * H + BD + 2 * Space + 2 * T + 9 * BD + 6 * B + 3 * BS + 8 * BD + BD + B + BS + 4 * B +
                               3 * BS + 11 * BS + 2 * B + 4 * BS + B + BS + 5 * H + 2 * BS + 13 * H + 2 * BS + 2 * T +
                               3 * H;

TEST(DwgHeader, DatesFlagsAndPlotStyle) {
    struct Case {
        int32_t flags;
        int16_t plotStyleType;
        int endcaps, joinstyle, lwdisplay, xedit, extnames, pstylemode;
        uint32_t plotStyle;
    };
    for (const Case& c : {Case{0x0260, 3, 96, 0, 0, 1, 0, 0, 0x33}, Case{0x2D80, 1, 0, 384, 1, 0, 2048, 8192, 0}}) {
        SCOPED_TRACE(c.flags);
        BitWriter w;
        w.Put(0, int(BeforeDates % 64));
        for (size_t i = 0; i < BeforeDates / 64; ++i) w.Put(0, 64);
        w.BL(2451545).BL(43200000).BL(2451546).BL(0).BL(0).BL(21600000).BL(3).BL(86399999);
        w.BS(5).H(0, 0x2A);
        for (size_t left = BeforeFlags; left > 0; left -= std::min<size_t>(left, 64))
            w.Put(0, int(std::min<size_t>(left, 64)));
        w.BL(c.flags).BS(4).BS(c.plotStyleType);
        if (c.plotStyleType == 3) w.H(5, 0x33);
        w.T("{G}").T("");
        w.Put(0, 64).Put(0, 64).Put(0, 64);
        PemdraAPI document;
        ASSERT_EQ(document.OpenDwgMemory(DwgDrawing("AC1015", {}, w.bytes), ~DxfObjectMask(0)), 1);
        const DxfHeader& h = *document.header;
        EXPECT_EQ(h.TDCREATE, 2451545.5);
        EXPECT_EQ(h.TDUPDATE, 2451546.0);
        EXPECT_EQ(h.TDINDWG, 0.25);
        EXPECT_NEAR(h.TDUSRTIMER, 4.0, 1e-7);
        EXPECT_LT(h.TDUSRTIMER, 4.0);
        EXPECT_EQ(h.CECOLOR, 5);
        EXPECT_EQ(h.HANDSEED, 0x2Au);
        EXPECT_EQ(h.ENDCAPS, c.endcaps);
        EXPECT_EQ(h.JOINSTYLE, c.joinstyle);
        EXPECT_EQ(h.LWDISPLAY, c.lwdisplay);
        EXPECT_EQ(h.XEDIT, c.xedit);
        EXPECT_EQ(h.EXTNAMES, c.extnames);
        EXPECT_EQ(h.PSTYLEMODE, c.pstylemode);
        EXPECT_EQ(h.INSUNITS, 4);
        EXPECT_EQ(h.CEPSNTYPE, c.plotStyleType);
        EXPECT_EQ(h.CEPSNID, c.plotStyle);
        EXPECT_STREQ(h.FINGERPRINTGUID.buffer, "{G}");
    }
}

}  // namespace
