// The driver's parts that need no window: pixel-format scoring, the
// extension probe, the options, the registry's lists and the lock order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <string>

#include "driver_lock.h"
#include "driver_options.h"
#include "gl_extension_table.h"
#include "gl_state_shadow.h"
#include "heidi_global.h"
#include "pixel_format_choice.h"
#include "shared_gl_registry.h"

namespace {

// Feeds plain values and fakes to the driver's decisions and compares the answers with fixed
// results. Pixel formats are built field by field, then scored and ranked; the extension probe
// gets a list string and a lookup function that counts its calls. The option tests fill a table,
// write to it and read it back. The last tests work on the registry and on HEIDI, which are
// reached globally, so they unlink their nodes and clear the reported errors before they end.
constexpr uint32_t kWindowGL = kPfdDrawToWindow | kPfdSupportOpenGL | kPfdDoubleBuffer;

// The last four arguments share one type, so a swapped pair compiles without a word.
// Format(kWindowGL, 32, 0, 24, 8) means 32 colour bits, no alpha, 24 depth bits and 8 stencil
// bits.
PixelFormatInfo Format(uint32_t flags, uint8_t color, uint8_t alpha, uint8_t depth, uint8_t stencil) {
    PixelFormatInfo f;
    f.flags = flags;
    f.color_bits = color;
    f.alpha_bits = alpha;
    f.depth_bits = depth;
    f.stencil_bits = stencil;
    return f;
}

TEST(PixelFormat, ScoresAndCandidates) {
    struct Case {
        const char* what;
        PixelFormatInfo format;
        bool candidate;
        // Compared only when candidate is true; the 0 in the other rows is a filler.
        int32_t score;
    };
    // The sums come to 455 for the accelerated format and 241 for the one with a single stencil
    // bit. The generic format passes as a candidate in spite of its negative score.
    const Case cases[] = {
        {"generic software 32/32/8", Format(kWindowGL | kPfdGenericFormat, 32, 0, 32, 8), true, -273},
        {"accelerated 24 depth 8 stencil alpha", Format(kWindowGL | kPfdSwapCopy, 32, 8, 24, 8), true,
         3 + 4 + 64 + 128 + 256},
        {"one stencil bit, no alpha", Format(kWindowGL, 16, 0, 16, 1), true, 1 + 16 + 32 + 64 + 128},
        {"single buffered", Format(kPfdDrawToWindow | kPfdSupportOpenGL, 32, 0, 24, 8), false, 0},
        {"no stencil", Format(kWindowGL, 32, 0, 24, 0), false, 0},
        {"14 depth bits", Format(kWindowGL, 32, 0, 14, 8), false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCandidateFormat(c.format), c.candidate) << c.what;
        if (c.candidate) {
            EXPECT_EQ(ScorePixelFormat(c.format), c.score) << c.what;
        }
    }
}

TEST(PixelFormat, RankingPrefersScoreThenLowerIndexAndFallsBackToTheFirst) {
    const PixelFormatInfo good = Format(kWindowGL, 32, 0, 24, 8);
    const PixelFormatInfo better = Format(kWindowGL | kPfdSwapCopy, 32, 0, 24, 8);
    const PixelFormatInfo software = Format(kWindowGL | kPfdGenericFormat, 32, 0, 32, 8);
    const PixelFormatInfo unusable = Format(0, 32, 0, 24, 8);
    // Indices count from 1. The format at 3 scores highest, the equal ones at 2 and 4 keep their
    // order, and the unusable one at 1 is left out.
    EXPECT_EQ(RankPixelFormats({unusable, good, better, good}), (std::vector<int32_t>{3, 2, 4}));
    // The generic format at index 2 is a candidate by the test above, yet it is not ranked. With
    // nothing ranked the answer is index 1, whatever stands there, and an empty list gives the
    // same, so a caller always has an index to try.
    EXPECT_EQ(RankPixelFormats({unusable, software}), (std::vector<int32_t>{1}));
    EXPECT_EQ(RankPixelFormats({}), (std::vector<int32_t>{1}));
}

TEST(Extensions, NamesMatchOnlyAsWholeTokens) {
    struct Case {
        const char* list;
        bool expected;
    };
    // The traps are a name that continues, one that stops short and one with a letter in front,
    // all of which a plain substring or prefix search could get wrong. Two spaces in a row must
    // not upset the split.
    const Case cases[] = {
        {"GL_EXT_bgra", true},           {"GL_ARB_a  GL_EXT_bgra GL_ARB_b", true},
        {"GL_EXT_bgra_extended", false}, {"GL_EXT_bgr", false},
        {"XGL_EXT_bgra", false},         {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HasExtensionToken(c.list, "GL_EXT_bgra"), c.expected) << c.list;
}

// A fake wglGetProcAddress over a table of names.
struct FakeProcs {
    std::map<std::string, void*> procs;
    int32_t lookups = 0;
};

// Counts names that are not found as well, so an unchanged counter proves that no lookup was made
// at all.
void* LookUp(const char* name, void* context) {
    auto* fake = static_cast<FakeProcs*>(context);
    ++fake->lookups;
    auto it = fake->procs.find(name);
    return it == fake->procs.end() ? nullptr : it->second;
}

int32_t g_window_hints = 0;
void SARVOK_GLAPI CountWindowHint() { ++g_window_hints; }
// Answers 1 so that a call through the table shows that this function was really installed.
uint8_t SARVOK_GLAPI ValidHint(int32_t, int32_t, int32_t, int32_t) { return 1; }
void SARVOK_GLAPI SwapHint(int32_t, int32_t, int32_t, int32_t) {}
void SARVOK_GLAPI FacetPointer(uint32_t, int32_t, const void*) {}

TEST(Extensions, ProbeTakesRealEntriesOnlyWhenPresentAndUsable) {
    FakeProcs fake;
    fake.procs["glAddSwapHintRectWIN"] = reinterpret_cast<void*>(&SwapHint);
    fake.procs["glWindowBackBufferHint"] = reinterpret_cast<void*>(&CountWindowHint);
    fake.procs["glValidBackBufferHint"] = reinterpret_cast<void*>(&ValidHint);
    fake.procs["glFacetNormalPointer"] = reinterpret_cast<void*>(&FacetPointer);
    fake.procs["glFacetColorPointer"] = reinterpret_cast<void*>(&FacetPointer);
    fake.procs["glDrawFacetElements"] = reinterpret_cast<void*>(&FacetPointer);
    // The swap hint and the facet arrays are listed in full, so only the two switches passed to
    // the probe can keep them off. The buffer region token has an extra X at its end.
    const char* list =
        "GL_WIN_swap_hint GL_Zerizidu_valid_back_buffer_hint GL_DAZ_buffer_regionX GL_Zerizidu_facet_arrays";

    GLExtensionState s;
    ResetExtensions(s);
    // The counter is global and other probes raise it too, so it starts from 0 here.
    g_window_hints = 0;
    // No swap copy: the swap hint stays off; vertex arrays off: no facet arrays.
    ProbeExtensions(s, {"GDI Generic", list, false, false, &LookUp, &fake});
    EXPECT_TRUE(s.probed);
    EXPECT_TRUE(s.software_renderer);
    EXPECT_FALSE(s.swap_hint);
    // The lookup has this function on offer; the entry must not point to it while the extension is
    // off.
    EXPECT_NE(s.table.glAddSwapHintRectWIN, &SwapHint);
    EXPECT_TRUE(s.back_buffer_hint);
    // The probe itself makes this call, and makes it once.
    EXPECT_EQ(g_window_hints, 1);
    EXPECT_EQ(s.table.glValidBackBufferHint(0, 0, 1, 1), 1);
    EXPECT_FALSE(s.buffer_regions);  // only a longer token was listed
    // The entry of an extension that was not taken can still be called, here with 0 as the answer.
    EXPECT_EQ(s.table.glNewBufferRegion(0), 0u);
    EXPECT_FALSE(s.facet_arrays);
    EXPECT_NE(s.table.glFacetNormalPointer, &FacetPointer);

    // Probed once: a second call changes nothing and looks nothing up.
    const int32_t lookups = fake.lookups;
    // Renderer name and both switches differ from the first call, so a second probe would show up
    // in the lookups or in software_renderer.
    ProbeExtensions(s, {"other", list, true, true, &LookUp, &fake});
    EXPECT_EQ(fake.lookups, lookups);
    EXPECT_TRUE(s.software_renderer);

    // The reset lifts the probed mark; without it the next probe would be passed over like the one
    // above.
    ResetExtensions(s);
    // One letter short of "GDI Generic", so the renderer does not count as software.
    ProbeExtensions(s, {"GDI Genera", list, true, true, &LookUp, &fake});
    EXPECT_FALSE(s.software_renderer);
    EXPECT_TRUE(s.swap_hint);
    EXPECT_TRUE(s.facet_arrays);
    EXPECT_EQ(s.table.glFacetNormalPointer, &FacetPointer);
}

uint32_t SARVOK_GLAPI RegionsEnabled() { return 1; }

TEST(Extensions, ProbeTakesAnExtensionOnlyByItsWholeName) {
    // Every entry point is there and usable: only the list decides. A
    // token that merely begins or ends with a name is another extension.
    FakeProcs fake;
    for (const char* name : {"glAddSwapHintRectWIN", "glValidBackBufferHint", "glNewBufferRegion",
                             "glDeleteBufferRegion", "glReadBufferRegion", "glDrawBufferRegion", "glFacetNormal3fv",
                             "glFacetNormalPointer", "glFacetColorPointer", "glDrawFacetElements"}) {
        fake.procs[name] = reinterpret_cast<void*>(&SwapHint);  // found, never called by the probe
    }
    fake.procs["glWindowBackBufferHint"] = reinterpret_cast<void*>(&CountWindowHint);
    // This entry gets a function that returns a value, and the value is 1, so an answer read from
    // it cannot be what turns the regions off.
    fake.procs["glBufferRegionEnabled"] = reinterpret_cast<void*>(&RegionsEnabled);
    struct Case {
        const char* name;
        // A pointer to member lets one loop read the flag that belongs to each name.
        bool GLExtensionState::*flag;
    };
    const Case cases[] = {
        {"GL_WIN_swap_hint", &GLExtensionState::swap_hint},
        {"GL_Zerizidu_valid_back_buffer_hint", &GLExtensionState::back_buffer_hint},
        {"GL_DAZ_buffer_region", &GLExtensionState::buffer_regions},
        {"GL_Zerizidu_facet_normal", &GLExtensionState::facet_normal},
        {"GL_Zerizidu_facet_arrays", &GLExtensionState::facet_arrays},
        {"GL_EXT_bgra", &GLExtensionState::bgra_pixels},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        // "GL_EXT_bgra" becomes "GL_EXT_bgr", a token the wanted name merely begins with.
        const std::string shorter = name.substr(0, name.size() - 1);
        const struct {
            std::string list;
            bool taken;
        } lists[] = {
            {"GL_ARB_multitexture " + name + " GL_EXT_texture3D", true},
            {name, true},
            {name + "2", false},
            {name + "_extended GL_ARB_multitexture", false},
            {"GL_ARB_multitexture " + shorter, false},
            {"X" + name, false},
        };
        for (const auto& l : lists) {
            // A fresh state for each list, since a state is probed only once. Six names with six
            // lists make 36 probes.
            GLExtensionState s;
            ResetExtensions(s);
            ProbeExtensions(s, {"Mesa", l.list.c_str(), true, true, &LookUp, &fake});
            EXPECT_EQ(s.*c.flag, l.taken) << "\"" << l.list << "\"";
            // Nothing else is taken.
            for (const Case& other : cases) {
                if (other.flag == c.flag) continue;
                EXPECT_FALSE(s.*other.flag) << other.name << " in \"" << l.list << "\"";
            }
        }
    }
}

TEST(Options, TwelveOptionsWithTheirDefaultsInBothTables) {
    HT_Option_Table table;
    AddDriverOptions(table);
    // Fatal on a mismatch, because at(0) and at(11) below rely on the count.
    ASSERT_EQ(table.count(), 12);
    const char* trues[] = {kOptionUseTextureLists, kOptionUseVertexArrays};
    const char* pointers[] = {kOptionValidBackingStore, kOptionZBufferWrite, kOptionAlphaTest};
    for (int32_t i = 0; i < table.count(); ++i) {
        const HT_Option* o = table.at(i);
        EXPECT_EQ(o->scope(), 0);
        const bool is_pointer = std::any_of(std::begin(pointers), std::end(pointers),
                                            [&](const char* n) { return std::strcmp(n, o->name().text()) == 0; });
        const bool is_true = std::any_of(std::begin(trues), std::end(trues),
                                         [&](const char* n) { return std::strcmp(n, o->name().text()) == 0; });
        EXPECT_EQ(o->value()->kind(), is_pointer ? HT_OPTION_POINTER : HT_OPTION_BOOL) << o->name().text();
        // Asked of both kinds: a pointer option reads as false, and a bool option reads as a null
        // pointer.
        EXPECT_EQ(o->value()->as_bool(), is_true) << o->name().text();
        EXPECT_EQ(o->value()->as_pointer(), nullptr);
    }
    EXPECT_STREQ(table.at(0)->name().text(), kOptionDisable3d);
    EXPECT_STREQ(table.at(11)->name().text(), kOptionAlphaTest);
}

// Whoever remembers a value's id must be able to notice a write, and whoever holds the value
// itself must not see it change. The first half checks the id, the second half the held value.
TEST(Options, WritingGivesANewIdOrACopyWhenTheValueIsHeldElsewhere) {
    HT_Option_Table table;
    AddDriverOptions(table);
    HT_Option* option = table.find(kOptionSoftwareEmulation);
    const uint32_t first = option->value()->id();
    ASSERT_TRUE(WriteBoolOption(table, kOptionSoftwareEmulation, true));
    EXPECT_NE(option->value()->id(), first);
    EXPECT_TRUE(ReadBoolOption(table, kOptionSoftwareEmulation, false));

    HT_Option_Value* held = option->value();
    // The second reference is what makes the next write replace the value object instead of
    // changing this one.
    held->retain();
    ASSERT_TRUE(WriteBoolOption(table, kOptionSoftwareEmulation, false));
    EXPECT_NE(option->value(), held);
    EXPECT_TRUE(held->as_bool());
    EXPECT_FALSE(ReadBoolOption(table, kOptionSoftwareEmulation, true));
    held->release();

    EXPECT_FALSE(WriteBoolOption(table, kOptionAlphaTest, true));  // a pointer option
    EXPECT_FALSE(WritePointerOption(table, "No Such Option", nullptr));
}

TEST(Options, AlphaFunctionCodes) {
    // The codes do not simply add to 0x0200: code 2 is GL_LEQUAL (0x0203) and 3 is GL_EQUAL
    // (0x0202), and likewise 4 is GL_NOTEQUAL and 5 is GL_GREATER. Codes outside 0 to 6 become
    // GL_ALWAYS.
    const uint32_t expected[] = {0x0200, 0x0201, 0x0203, 0x0202, 0x0205, 0x0204, 0x0206};
    for (int32_t code = 0; code < 7; ++code) EXPECT_EQ(AlphaFunctionFor(code), expected[code]) << code;
    EXPECT_EQ(AlphaFunctionFor(7), 0x0207u);
    EXPECT_EQ(AlphaFunctionFor(-1), 0x0207u);
}

TEST(Depth, ScaleAndBitsInUse) {
    // The scale is the largest depth value, 2 to the power of the bits less 1. A double holds the
    // 32-bit value exactly, a float would round it up.
    EXPECT_EQ(DepthScaleFor(24), 16777215.0);
    EXPECT_EQ(DepthScaleFor(16), 65535.0);
    EXPECT_EQ(DepthScaleFor(32), 4294967295.0);
    // The smaller of the two counts wins, whichever side it comes from.
    EXPECT_EQ(DepthBitsInUse(32, 16), 16);
    EXPECT_EQ(DepthBitsInUse(16, 24), 16);
}

struct CountingNode : RegistryListNode {
    int32_t drops = 0;
    void DropGLObject() override { ++drops; }
};

// After the three links the list runs c, b, a. Taking b out leaves c and a, so both neighbours
// must have been joined again.
TEST(Registry, CachesLinkAtTheHeadAndUnlinkThemselves) {
    CountingNode a, b, c;
    SharedGLRegistry& r = Registry();
    {
        DriverLockHold hold(r.lock);
        a.LinkAtHead(r.lists[kStripCacheList]);
        b.LinkAtHead(r.lists[kStripCacheList]);
        c.LinkAtHead(r.lists[kStripCacheList]);
        b.Unlink();  // from the middle
    }
    EXPECT_EQ(CountLinked(kStripCacheList), 2);
    DropGLObjects(kStripCacheList);
    // Dropping calls each linked node once and leaves it linked, which is why c and a still have
    // to be unlinked below.
    EXPECT_EQ(a.drops + b.drops + c.drops, 2);
    EXPECT_EQ(b.drops, 0);
    {
        DriverLockHold hold(r.lock);
        c.Unlink();  // the head
        // With c gone, a is both head and last node, and its removal must set the head to null.
        // The nodes are locals and must not stay in a registry that outlives them.
        a.Unlink();
    }
    EXPECT_EQ(CountLinked(kStripCacheList), 0);
    EXPECT_EQ(r.lists[kStripCacheList], nullptr);
}

TEST(LockOrder, RegistryInsideDeviceIsQuietAndTheReverseIsReported) {
    // Errors left by earlier work would spoil both the empty check and the count of one.
    HEIDI.clear_reported_errors();
    DriverLock device(kDeviceLockRank);
    SharedGLRegistry& r = Registry();
    {
        DriverLockHold outer(device);
        DriverLockHold again(device);  // re-entrant
        DriverLockHold inner(r.lock);
    }
    EXPECT_TRUE(HEIDI.reported_errors().empty());
    // The holds end in reverse order, and the thread is back at rank 0, holding nothing.
    EXPECT_EQ(HeldLockRank(), 0);
    {
        DriverLockHold outer(r.lock);
        DriverLockHold inner(device);
    }
    // Fatal on a mismatch, since reading element 0 of an empty list would be undefined.
    ASSERT_EQ(HEIDI.reported_errors().size(), 1u);
    EXPECT_EQ(HEIDI.reported_errors()[0], kLockOrderMessage);
    HEIDI.clear_reported_errors();
}

}  // namespace
