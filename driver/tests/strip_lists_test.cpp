// Index lists of strip primitives built from connectivity lists: plain
// copies for lines, points and the facet paths, rebuilt runs for triangle
// strips with normals, and lists that name no point they should not.
#include <gtest/gtest.h>

#include <vector>

#include "strip_index_lists.h"

namespace {

// A zig-zag strip in the plane z = 0 whose triangles, as a GL strip draws
// them, all face -z.
const std::vector<HT_Point> kZigZag = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}};

StripIndexLists Build(const std::vector<int32_t>& list, int32_t kind, bool facet, const std::vector<HT_Vector>& normals,
                      const std::vector<HT_Point>& points = kZigZag, bool* ok = nullptr) {
    StripSource source;
    source.connectivity = &list;
    source.points = points.data();
    source.point_count = static_cast<int32_t>(points.size());
    source.normals = normals.empty() ? nullptr : normals.data();
    StripScratch scratch;
    StripIndexLists out;
    const bool built = BuildStripIndexLists(source, kind, facet, scratch, out);
    if (ok) *ok = built;
    return out;
}

using U = std::vector<uint32_t>;
using I = std::vector<int32_t>;

TEST(StripLists, TriangleStripsRebuiltToFaceTheirNormals) {
    const std::vector<int32_t> strip = {0, 1, 2, 0, 3, 1, ~4, ~2};
    const HT_Vector down = {0, 0, -1}, up = {0, 0, 1}, across = {1, 0, 0};
    struct Case {
        const char* what;
        HT_Vector middle;  // the normal of vertex 2, the middle of the second triangle
        U indices;
        I starts;
    };
    const Case cases[] = {
        {"all facing as drawn", down, {0, 1, 2, 3, 4}, {0}},
        {"the second turned", up, {0, 1, 2, 1, 2, 3, 2, 3, 4}, {0, 3, 6}},
        {"the second edge-on", across, {0, 1, 2, 2, 3, 4}, {0, 3}},
    };
    for (const Case& c : cases) {
        std::vector<HT_Vector> normals(5, down);
        normals[2] = c.middle;
        const StripIndexLists lists = Build(strip, kTristripLists, false, normals);
        EXPECT_EQ(lists.kind, kTristripLists) << c.what;
        EXPECT_EQ(lists.indices, c.indices) << c.what;
        EXPECT_EQ(lists.strip_starts, c.starts) << c.what;
        EXPECT_TRUE(lists.face_indices.empty()) << c.what;
    }
    // A one-triangle strip facing away is turned round.
    const StripIndexLists one = Build({0, 1, ~2, ~0}, kTristripLists, false, std::vector<HT_Vector>(5, up));
    EXPECT_EQ(one.indices, (U{1, 0, 2}));
    EXPECT_EQ(one.strip_starts, (I{0}));
}

TEST(StripLists, ShellStripsFaceTheirCornerNormalsWhateverTheirParity) {
    // One strip of the zig-zag's five corners, then a lone triangle of
    // three more corners (the zig-zag's first three again).
    std::vector<HT_Point> corners = kZigZag;
    corners.insert(corners.end(), kZigZag.begin(), kZigZag.begin() + 3);
    const std::vector<int32_t> lengths = {5, 3};
    const HT_Vector down = {0, 0, -1}, up = {0, 0, 1}, across = {1, 0, 0};
    struct Case {
        const char* what;
        HT_Vector middle;  // the normal of corner 2, the middle of the second triangle
        HT_Vector lone;    // the normals of the lone triangle
        bool as_they_stand;
        U indices;
        I starts;
    };
    const Case cases[] = {
        {"all facing as drawn", down, down, false, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 5}},
        // The second triangle, odd in its GL strip, is drawn turned round:
        // it faces up as listed, and stays so in a run of its own.
        {"the second turned", up, down, false, {0, 1, 2, 1, 2, 3, 2, 3, 4, 5, 6, 7}, {0, 3, 6, 9}},
        {"the second edge-on", across, down, false, {0, 1, 2, 2, 3, 4, 5, 6, 7}, {0, 3, 6}},
        {"the lone triangle turned", down, up, false, {0, 1, 2, 3, 4, 6, 5, 7}, {0, 5}},
        {"as they stand", up, up, true, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 5}},
    };
    for (const Case& c : cases) {
        std::vector<HT_Vector> normals(8, down);
        normals[2] = c.middle;
        normals[5] = normals[6] = normals[7] = c.lone;
        ShellCorners shell;
        shell.strip_lengths = &lengths;
        shell.positions = corners.data();
        shell.normals = normals.data();
        shell.corner_count = 8;
        StripScratch scratch;
        StripIndexLists out;
        ASSERT_TRUE(BuildShellStripLists(shell, c.as_they_stand, scratch, out)) << c.what;
        EXPECT_EQ(out.indices, c.indices) << c.what;
        EXPECT_EQ(out.strip_starts, c.starts) << c.what;
    }
    // Lengths past the corners the shell has give nothing.
    const std::vector<int32_t> too_long = {5, 4};
    ShellCorners shell;
    shell.strip_lengths = &too_long;
    shell.positions = corners.data();
    shell.corner_count = 8;
    StripScratch scratch;
    StripIndexLists out;
    EXPECT_FALSE(BuildShellStripLists(shell, false, scratch, out));
    EXPECT_TRUE(out.indices.empty());
}

TEST(StripLists, PlainCopiesForLinesPointsAndFacets) {
    std::vector<HT_Point> eight(8, HT_Point{0, 0, 0});
    StripIndexLists lines = Build({5, 6, 0, ~7, ~1}, kLinestripLists, true, {}, eight);
    EXPECT_EQ(lines.indices, (U{5, 6, 7}));
    EXPECT_EQ(lines.strip_starts, (I{0}));
    EXPECT_EQ(lines.face_indices, (I{0, 0, 1}));
    lines = Build({5, 6, 0, ~7, 1, 2, ~3, ~2}, kLinestripLists, false, {}, eight);
    EXPECT_EQ(lines.indices, (U{5, 6, 7, 2, 3}));
    EXPECT_EQ(lines.strip_starts, (I{0, 3}));
    EXPECT_TRUE(lines.face_indices.empty());

    const StripIndexLists facets = Build({0, 1, 2, 0, 3, 1, ~4, ~2}, kTristripLists, true, {});
    EXPECT_EQ(facets.indices, (U{0, 1, 2, 3, 4}));
    EXPECT_EQ(facets.face_indices, (I{0, 0, 0, 1, 2}));

    const StripIndexLists points = Build({3, 1, ~2, 4}, kPointRun, false, {});
    EXPECT_EQ(points.indices, (U{3, 1, 2}));
    EXPECT_TRUE(points.strip_starts.empty());
}

TEST(StripLists, ListsNamingMissingPointsOrBreakingOffGiveNothing) {
    struct Case {
        const char* what;
        std::vector<int32_t> list;
        int32_t kind;
    };
    const Case cases[] = {
        {"a vertex past the points", {0, 1, 9, 0, ~4, ~1}, kTristripLists},
        {"a complemented vertex past the points", {0, 1, 2, 0, ~9, ~1}, kTristripLists},
        {"broken off inside a strip", {0, 1, 2, 0, 3}, kTristripLists},
        {"a line without its last pair", {0}, kLinestripLists},
        {"a run without its end", {0, 1, 2}, kPointRun},
        {"a run past the points", {0, ~7}, kPointRun},
        {"an unknown kind", {0, 1, ~2, ~0}, 3},
    };
    for (const Case& c : cases) {
        bool ok = true;
        const StripIndexLists lists =
            Build(c.list, c.kind, false, std::vector<HT_Vector>(5, HT_Vector{0, 0, -1}), kZigZag, &ok);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_TRUE(lists.indices.empty()) << c.what;
        EXPECT_EQ(lists.kind, kNoLists) << c.what;
    }
}

}  // namespace
