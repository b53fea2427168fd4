// Documents read from DXF built in code: what goes where, how records are
// linked, what a damaged file answers, and the real damaged files.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dxf_entity_block.h"
#include "dxf_entity_line.h"
#include "dxf_entity_polyline.h"
#include "dxf_header.h"
#include "dxf_table.h"
#include "entity_test_cases.h"
#include "oc_string.h"
#include "pemdra_document.h"
#include "pemdra_test_support.h"

namespace {

using pemdra_test::Pairs;
using pemdra_test::TextPairs;

constexpr DxfObjectMask All = ~DxfObjectMask(0);

Pairs Section(const char* name, const Pairs& body) {
    Pairs p = {{0, "SECTION"}, {2, name}};
    p.insert(p.end(), body.begin(), body.end());
    p.push_back({0, "ENDSEC"});
    return p;
}

Pairs Join(std::initializer_list<Pairs> parts) {
    Pairs all;
    for (const Pairs& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

const Pairs Eof = {{0, "EOF"}};

Pairs Block(const char* name, const Pairs& entities) {
    Pairs p = {{0, "BLOCK"}, {2, name}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {3, name}};
    p.insert(p.end(), entities.begin(), entities.end());
    p.insert(p.end(), {{0, "ENDBLK"}, {8, "0"}});
    return p;
}

Pairs Line(const char* layer, const char* handle = "") {
    Pairs p = {{0, "LINE"}, {8, layer}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}};
    if (*handle) p.insert(p.begin() + 1, {5, handle});
    return p;
}

int Open(PemdraAPI& document, const Pairs& pairs, DxfObjectMask mask = All) {
    const std::string text = TextPairs(pairs);
    static std::string kept;  // the reading works on the caller's bytes
    kept = text;
    return document.OpenDxfMemory({reinterpret_cast<const unsigned char*>(kept.data()), kept.size()}, mask);
}

DxfEntityBlock* BlockAt(PemdraAPI& d, int i) { return static_cast<DxfEntityBlock*>(d.blocks.items[i]); }
DxfEntity* EntityAt(DxfEntityBlock* b, int i) { return static_cast<DxfEntity*>(b->entities.items[i]); }

TEST(PemdraDocument, ReadsAndLinksAFile) {
    PemdraAPI d;
    const Pairs file =
        Join({Section("HEADER", {{9, "$ACADVER"}, {1, "AC1009"}, {9, "$TILEMODE"}, {70, "0"}}),
              Section("TABLES", {{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "WALLS"}, {62, "3"}, {0, "ENDTAB"}}),
              Section("ENTITIES", Join({Line("WALLS", "1A"), Line("walls"), {{0, "3DLINE"}, {8, "WALLS"}, {67, "1"}}})),
              Eof});
    ASSERT_EQ(Open(d, file), 1);
    ASSERT_NE(d.header, nullptr);
    EXPECT_STREQ(d.header->ACADVER.buffer, "AC1009");
    EXPECT_EQ(d.header->TILEMODE, 0);
    ASSERT_EQ(d.blocks.count, 2);
    DxfEntityBlock* model = d.FindBlock("*MODEL_SPACE");
    DxfEntityBlock* paper = d.FindBlock("*PAPER_SPACE");
    ASSERT_EQ(model, BlockAt(d, 0));
    ASSERT_EQ(model->entities.count, 2);
    ASSERT_EQ(paper->entities.count, 1);
    EXPECT_EQ(EntityAt(paper, 0)->type, DxfEntityTypeLine);  // 3DLINE is a LINE
    DxfEntity* first = EntityAt(model, 0);
    EXPECT_EQ(first->ownerBlock, model);
    EXPECT_EQ(first->layerRecord, d.FindTableLayer("WALLS"));
    EXPECT_EQ(d.FindEntity(0x1Au), first);
    // A layer name that differs in letter case gets a record of its own,
    // after the table's.
    ASSERT_EQ(d.tableLayer.count, 2);
    EXPECT_STREQ(static_cast<DxfTable*>(d.tableLayer.items[1])->name.buffer, "walls");
    EXPECT_EQ(EntityAt(model, 1)->layerRecord, d.tableLayer.items[1]);
}

// The linetype names most records carry are shared by every record that
// names them, read where the library keeps them; any other name, and one
// that differs in letter case, is the record's own copy. Either reads as
// the file says, and the document is freed without freeing the shared text.
TEST(PemdraDocument, RecordsShareTheCommonLinetypeNames) {
    PemdraAPI d;
    const auto lineOf = [](const char* linetype) {
        Pairs p = Line("0");
        if (*linetype) p.push_back({6, linetype});
        return p;
    };
    const char* linetypes[] = {"", "", "BYBLOCK", "BYBLOCK", "CONTINUOUS", "DASHED", "bylayer"};
    Pairs entities;
    for (const char* linetype : linetypes) entities = Join({entities, lineOf(linetype)});
    ASSERT_EQ(Open(d, Join({Section("ENTITIES", entities), Eof})), 1);
    DxfEntityBlock* model = d.FindBlock("*MODEL_SPACE");
    ASSERT_EQ(model->entities.count, 7);
    const struct {
        const char* text;
        bool shared;
    } expected[] = {{"BYLAYER", true},    {"BYLAYER", true}, {"BYBLOCK", true}, {"BYBLOCK", true},
                    {"CONTINUOUS", true}, {"DASHED", false}, {"bylayer", false}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const OCString& linetype = EntityAt(model, i)->linetype;
        EXPECT_STREQ(linetype.buffer, expected[i].text);
        EXPECT_EQ(linetype.capacity == 0, expected[i].shared);
    }
    EXPECT_EQ(EntityAt(model, 0)->linetype.buffer, EntityAt(model, 1)->linetype.buffer);
    EXPECT_EQ(EntityAt(model, 2)->linetype.buffer, EntityAt(model, 3)->linetype.buffer);
}

TEST(PemdraDocument, MaskDropsKinds) {
    const Pairs file = Join({Section("TABLES", {{0, "LAYER"}, {2, "0"}}), Section("BLOCKS", Block("B", Line(""))),
                             Section("ENTITIES", Line("")), Eof});
    struct Case {
        int clearBit;
        int layers, blocks, modelEntities;
    };
    for (const Case c : {Case{-1, 1, 3, 1}, Case{7, 0, 3, 1}, Case{23, 1, 2, 1}, Case{32, 1, 3, 0}}) {
        SCOPED_TRACE(c.clearBit);
        PemdraAPI d;
        ASSERT_EQ(Open(d, file, c.clearBit < 0 ? All : All & ~(DxfObjectMask(1) << c.clearBit)), 1);
        EXPECT_EQ(d.FindTableLayer("0") != nullptr, c.layers == 1);
        EXPECT_EQ(d.blocks.count, c.blocks);
        EXPECT_EQ(d.FindBlock("*MODEL_SPACE")->entities.count, c.modelEntities);
    }
}

TEST(PemdraDocument, OwnedRecordsFollowTheirOwner) {
    PemdraAPI d;
    const Pairs file = Join({Section("ENTITIES", Join({{{0, "INSERT"}, {66, "1"}, {2, "B"}},
                                                       {{0, "ATTRIB"}, {1, "a"}},
                                                       {{0, "ATTRIB"}, {1, "b"}},
                                                       {{0, "SEQEND"}, {8, "0"}},
                                                       {{0, "POLYLINE"}, {8, "P"}},  // no 66: vertices follow
                                                       {{0, "VERTEX"}, {10, "1"}},
                                                       {{0, "SEQEND"}},
                                                       Line("0")})),
                             Eof});
    ASSERT_EQ(Open(d, file), 1);
    DxfEntityBlock* model = d.FindBlock("*MODEL_SPACE");
    ASSERT_EQ(model->entities.count, 3);
    auto* insert = static_cast<DxfEntityInsert*>(EntityAt(model, 0));
    ASSERT_EQ(insert->attributes.count, 2);
    auto* polyline = static_cast<DxfEntityPolyline*>(EntityAt(model, 1));
    ASSERT_EQ(polyline->vertices.count, 1);
    auto* vertex = static_cast<DxfEntity*>(polyline->vertices.items[0]);
    EXPECT_EQ(vertex->layerRecord, polyline->layerRecord);
    EXPECT_NE(vertex->layerRecord, nullptr);
    EXPECT_EQ(EntityAt(model, 2)->type, DxfEntityTypeLine);

    // INSERT unselected: its ATTRIBs stand alone in model space.
    PemdraAPI noInsert;
    ASSERT_EQ(Open(noInsert, file, All & ~(DxfObjectMask(1) << 30)), 1);
    EXPECT_EQ(noInsert.FindBlock("*MODEL_SPACE")->entities.count, 4);
}

// A missing SEQEND ends the owned records at the first record of another
// kind, which stays in model space, and never at the section's end.
TEST(PemdraDocument, MissingSeqendSwallowsNothing) {
    PemdraAPI d;
    const Pairs file = Join({Section("ENTITIES", Join({{{0, "POLYLINE"}, {66, "1"}},
                                                       {{0, "VERTEX"}, {10, "1"}},
                                                       Line("0"),
                                                       {{0, "INSERT"}, {66, "1"}},
                                                       {{0, "ATTRIB"}, {1, "a"}}})),
                             Section("BLOCKS", Block("B", Line("0"))), Eof});
    ASSERT_EQ(Open(d, file), 1);
    DxfEntityBlock* model = d.FindBlock("*MODEL_SPACE");
    ASSERT_EQ(model->entities.count, 3);
    EXPECT_EQ(static_cast<DxfEntityPolyline*>(EntityAt(model, 0))->vertices.count, 1);
    EXPECT_EQ(EntityAt(model, 1)->type, DxfEntityTypeLine);
    EXPECT_EQ(static_cast<DxfEntityInsert*>(EntityAt(model, 2))->attributes.count, 1);
    ASSERT_NE(d.FindBlock("B"), nullptr);
    EXPECT_EQ(d.FindBlock("B")->entities.count, 1);
}

// The file's own layout blocks replace the made ones whatever their
// letter case, and an ENTITIES section before them loses nothing.
TEST(PemdraDocument, LayoutBlocksInAnyCaseKeepEveryEntity) {
    struct Case {
        const char* name;
        Pairs file;
    };
    const Case cases[] = {
        {"lower-case blocks", Join({Section("BLOCKS", Join({Block("*model_space", {}), Block("*paper_space", {})})),
                                    Section("ENTITIES", Join({Line("0"), Line("0")})), Eof})},
        {"entities first",
         Join({Section("ENTITIES", Line("0")),
               Section("BLOCKS", Join({Block("*Model_Space", Line("0")), Block("*Paper_Space", {})})), Eof})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PemdraAPI d;
        ASSERT_EQ(Open(d, c.file), 1);
        ASSERT_EQ(d.blocks.count, 2);
        EXPECT_EQ(BlockAt(d, 0)->name.CompareNoCase("*MODEL_SPACE"), 0);
        EXPECT_NE(BlockAt(d, 0)->name, "*MODEL_SPACE");  // the file's own block
        EXPECT_EQ(BlockAt(d, 0)->entities.count, 2);
        EXPECT_EQ(BlockAt(d, 1)->entities.count, 0);
        EXPECT_EQ(EntityAt(BlockAt(d, 0), 0)->ownerBlock, BlockAt(d, 0));
    }
}

// A file's own "*PAPER_SPACE0" replaces the one the document holds, in any
// letter case, taking over its entities; a block of another name given
// twice is kept twice.
TEST(PemdraDocument, PaperSpaceZeroReplacesTheOneHeld) {
    PemdraAPI d;
    ASSERT_EQ(Open(d, Join({Section("BLOCKS", Join({Block("*Paper_Space0", Line("A")), Block("X", {}),
                                                    Block("*PAPER_SPACE0", Line("B")), Block("X", {})})),
                            Eof})),
              1);
    ASSERT_EQ(d.blocks.count, 5);  // model and paper space, one *PAPER_SPACE0, X twice
    DxfEntityBlock* zero = BlockAt(d, 2);
    EXPECT_STREQ(zero->name.buffer, "*PAPER_SPACE0");
    ASSERT_EQ(zero->entities.count, 2);
    EXPECT_STREQ(EntityAt(zero, 0)->layer.buffer, "A");
    EXPECT_STREQ(EntityAt(zero, 1)->layer.buffer, "B");
    EXPECT_EQ(EntityAt(zero, 0)->ownerBlock, zero);
    EXPECT_STREQ(BlockAt(d, 3)->name.buffer, "X");
    EXPECT_STREQ(BlockAt(d, 4)->name.buffer, "X");
}

std::vector<double> progressHeard;

// A read reports 0.0 when the file is opened, then its share of the file
// at the first pair and every thousandth after, and 0.5 once, last, when
// the document is read and linked, whether the file was whole or not.
TEST(PemdraDocument, ProgressEndsAtHalfOnce) {
    Pairs lines;
    for (int i = 0; i < 400; ++i) lines = Join({lines, Line("0")});  // 2404 pairs with the rest
    for (const char* form : {"whole", "damaged"}) {
        SCOPED_TRACE(form);
        Pairs file = Join({Section("ENTITIES", lines), Eof});
        if (std::string(form) == "damaged") file.resize(file.size() - 3);
        progressHeard.clear();
        PemdraAPI d;
        d.SetProgressCallback([](double fraction) { progressHeard.push_back(fraction); });
        EXPECT_EQ(Open(d, file), std::string(form) == "whole" ? 1 : 0);
        ASSERT_EQ(progressHeard.size(), 5u);  // the start, pairs 1, 1001 and 2001, the end
        EXPECT_EQ(progressHeard.front(), 0.0);
        EXPECT_EQ(progressHeard.back(), 0.5);
        EXPECT_GT(progressHeard[1], 0.0);
        EXPECT_LT(progressHeard[2], 0.5);
        for (size_t i = 1; i < progressHeard.size(); ++i) EXPECT_LT(progressHeard[i - 1], progressHeard[i]);
    }
}

TEST(PemdraDocument, FailureKeepsWhatWasReadLinked) {
    PemdraAPI d;
    ASSERT_EQ(Open(d, Join({Section("TABLES", {{0, "LAYER"}, {2, "L"}}), Section("ENTITIES", Line("L"))})), 0);
    ASSERT_NE(d.header, nullptr);
    ASSERT_EQ(d.FindBlock("*MODEL_SPACE")->entities.count, 1);
    EXPECT_EQ(EntityAt(d.FindBlock("*MODEL_SPACE"), 0)->layerRecord, d.FindTableLayer("L"));

    PemdraAPI missing;
    EXPECT_EQ(missing.OpenDxf(pemdra_test::TempPath("absent.dxf").c_str(), All), 0);
    EXPECT_EQ(missing.header, nullptr);
    EXPECT_EQ(missing.blocks.count, 0);
}

// Counts that a file cannot back (one past a record's limit, or large ones
// in a small file, each a full allocation) mark it damaged: a file of n
// bytes announces at most 8n bytes of arrays, a little more for a tiny
// file; a vertex of a light-weight polyline takes 40.
TEST(PemdraDocument, CountsPastWhatTheFileHoldsAreRefused) {
    const Pairs padding = Section("HEADER", {{9, "$MENU"}, {1, std::string(40000, 'm')}});
    auto lwpolyline = [](const char* count) { return Pairs{{0, "LWPOLYLINE"}, {90, count}}; };
    struct Case {
        const char* name;
        Pairs entities;
        int result;
    };
    const Case cases[] = {{"within the budget", Join({lwpolyline("4000"), lwpolyline("4000")}), 1},
                          {"past the budget", Join({lwpolyline("4000"), lwpolyline("6000")}), 0},
                          {"past the limit", lwpolyline("2147483647"), 0},
                          {"negative", lwpolyline("-2"), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PemdraAPI d;
        EXPECT_EQ(Open(d, Join({padding, Section("ENTITIES", Join({Line("0"), c.entities})), Eof})), c.result);
        EXPECT_GE(d.FindBlock("*MODEL_SPACE")->entities.count, 1);  // what came before stays
    }
}

// Summary of a document: enough to tell two reads apart.
std::string Summary(PemdraAPI& d) {
    std::string s = d.header ? std::string("h:") + (d.header->ACADVER.buffer ? d.header->ACADVER.buffer : "") : "-";
    s += " layers " + std::to_string(d.tableLayer.count) + " blocks " + std::to_string(d.blocks.count);
    for (int b = 0; b < d.blocks.count; ++b) s += " " + std::to_string(BlockAt(d, b)->entities.count);
    return s + (d.thumbnail ? " thumb" : "");
}

TEST(PemdraDocument, CloseThenOpenStartsClean) {
    const Pairs first = Join({Section("HEADER", {{9, "$ACADVER"}, {1, "AC1015"}}),
                              Section("TABLES", {{0, "LAYER"}, {2, "A"}, {0, "LAYER"}, {2, "B"}}),
                              Section("THUMBNAILIMAGE", {{90, "1"}, {310, "01"}}),
                              Section("BLOCKS", Block("X", Line("0"))), Section("ENTITIES", Line("C")), Eof});
    const Pairs second = Join({Section("ENTITIES", Line("D")), Eof});
    PemdraAPI fresh;
    ASSERT_EQ(Open(fresh, second), 1);
    PemdraAPI reused;
    ASSERT_EQ(Open(reused, first), 1);
    EXPECT_EQ(Summary(reused), "h:AC1015 layers 4 blocks 3 1 0 1 thumb");
    reused.CloseDxf();
    EXPECT_EQ(Summary(reused), "- layers 0 blocks 0");
    reused.CloseDxf();
    ASSERT_EQ(Open(reused, second), 1);
    EXPECT_EQ(Summary(reused), Summary(fresh));
    EXPECT_EQ(Summary(reused), "h: layers 1 blocks 2 1 0");
}

// A read's records live in blocks of its document; a caller's records,
// made before, between or after reads, are heap records of their own.
// Each is deleted the way any record is: one taken out and deleted while
// its document lives, the rest by the close, before the blocks go (the
// sanitizers see a record freed twice, a heap record freed as a block
// record, or a caller's record made in blocks already freed). The lines
// fill the small first blocks and run on into several large ones.
TEST(PemdraDocument, RecordsLiveInTheirDocumentsBlocks) {
    constexpr int Lines = 30000;
    Pairs entities;
    for (int i = 0; i < Lines; ++i) {
        const Pairs line = Line(i % 2 ? "EVEN" : "ODD");
        entities.insert(entities.end(), line.begin(), line.end());
    }
    entities.insert(entities.end(), {{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {0, "VERTEX"}, {10, "1"}, {0, "SEQEND"}});
    const Pairs file = Join({Section("ENTITIES", entities), Eof});
    auto* before = new DxfEntityLine;
    {
        PemdraAPI d;
        for (int read = 0; read < 2; ++read) {
            d.CloseDxf();
            ASSERT_EQ(Open(d, file), 1);
            DxfEntityBlock* model = d.FindBlock("*MODEL_SPACE");
            ASSERT_EQ(model->entities.count, Lines + 1);
            for (int i = 0; i < model->entities.count; ++i) {
                DxfEntity* e = EntityAt(model, i);
                ASSERT_EQ(reinterpret_cast<uintptr_t>(e) % alignof(std::max_align_t), 0u);
                ASSERT_STREQ(e->layer, i == Lines ? "0" : i % 2 ? "EVEN" : "ODD");
            }
            EXPECT_EQ(static_cast<DxfEntityPolyline*>(EntityAt(model, Lines))->vertices.count, 1);
            DxfEntity* taken = EntityAt(model, 0);
            model->entities.RemoveAt(&model->entities.items[0]);
            delete taken;
        }
    }
    auto* after = new DxfEntityLine;
    after->layer = "AFTER";
    EXPECT_STREQ(after->layer, "AFTER");
    delete before;
    delete after;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The corpus's damaged files: the truncated ones answer 0, none crashes,
// and the sanitizers see everything freed. A block that inserts itself is
// well-formed DXF: reading does not expand blocks.
TEST(PemdraDocument, DamagedCorpusFiles) {
    const std::string root = pemdra_test::TestData();
    if (root.empty()) GTEST_SKIP() << "corpus not found (set HV_TESTDATA)";
    struct Case {
        const char* file;
        int result;
    };
    for (const Case c : {Case{"dxf_bad_counts.dxf", 0}, Case{"dxf_r12_truncated.dxf", 0},
                         Case{"dxfb_r2000_truncated.dxf", 0}, Case{"dxf_recursive_insert.dxf", 1}}) {
        SCOPED_TRACE(c.file);
        const std::string path = root + "/damaged/" + c.file;
        PemdraAPI d;
        EXPECT_EQ(d.OpenDxf(path.c_str(), All), c.result);
        ASSERT_NE(d.header, nullptr);
        // Every prefix of the file read from memory answers without a read
        // past its end.
        const std::string bytes = FileText(path);
        for (size_t n = 1; n < bytes.size(); n += 1 + bytes.size() / 50) {
            PemdraAPI part;
            part.OpenDxfMemory({reinterpret_cast<const unsigned char*>(bytes.data()), n}, All);
        }
    }
}

}  // namespace
