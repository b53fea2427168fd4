// Text DXF pairs: a code line and a value line, the value as text, integer
// and real; comments skipped; every line end read the same; long lines
// whole; a code line that is not a number fails the read.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "dxf_file.h"
#include "pemdra_test_support.h"

namespace {

using pemdra_test::Bytes;
using pemdra_test::ToBytes;

struct Pair {
    int code;
    std::string text;
    int integer;
    double real;
    bool operator==(const Pair&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Pair& p) {
    return out << p.code << " '" << p.text << "' " << p.integer << " " << p.real;
}

// Every pair the file gives, and whether reading ended without a failure
// other than the end of the data.
std::vector<Pair> ReadAll(const Bytes& bytes, DxfFile& file) {
    std::vector<Pair> pairs;
    if (!file.OpenMemory(bytes)) return pairs;
    DxfPair* pair = nullptr;
    while (file.GetNextPair(&pair)) pairs.push_back({pair->code, pair->text.buffer, pair->integer, pair->real});
    return pairs;
}

std::vector<Pair> ReadAll(const std::string& text) {
    DxfFile file;
    return ReadAll(ToBytes(text), file);
}

TEST(DxfTextPairs, ValueAsTextIntegerAndReal) {
    const struct {
        const char* file;
        Pair expected;
    } cases[] = {
        {"  0\nSECTION\n", {0, "SECTION", 0, 0.0}},
        {"70\n  -5\n", {70, "  -5", -5, -5.0}},
        {" 10\n1.5e3\n", {10, "1.5e3", 1, 1500.0}},
        {" 90\n99999999999\n", {90, "99999999999", INT_MAX, 99999999999.0}},
        {"  1\nnan\n", {1, "nan", 0, 0.0}},
        {"  1\n\n", {1, "", 0, 0.0}},
        {"1071\n-2147483648\n", {1071, "-2147483648", INT_MIN, -2147483648.0}},
    };
    for (const auto& c : cases) {
        const auto pairs = ReadAll(c.file);
        ASSERT_EQ(pairs.size(), 1u) << c.file;
        EXPECT_EQ(pairs[0], c.expected);
    }
}

TEST(DxfTextPairs, CommentsAreSkipped) {
    const auto pairs = ReadAll("999\nany text\n  0\nEOF\n999\nlast\n");
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0], (Pair{0, "EOF", 0, 0.0}));
}

TEST(DxfTextPairs, EveryLineEndReadsTheSame) {
    const std::vector<Pair> expected = {{0, "SECTION", 0, 0.0}, {2, "HEADER", 0, 0.0}, {40, " 2.5", 2, 2.5}};
    for (const char* file : {"  0\r\nSECTION\r\n  2\r\nHEADER\r\n 40\r\n 2.5\r\n",
                             "  0\nSECTION\n  2\nHEADER\n 40\n 2.5\n", "  0\nSECTION\r\n  2\nHEADER\n 40\n 2.5"}) {
        EXPECT_EQ(ReadAll(file), expected) << file;
    }
}

TEST(DxfTextPairs, CodeLineThatIsNotANumberFailsTheRead) {
    for (const char* bad : {"abc\nx\n", "\nx\n", "1x\nx\n", "  \nx\n", "99999999999\nx\n", "1.5\nx\n"}) {
        const std::string file = std::string("  0\nSECTION\n") + bad + "  0\nEOF\n";
        const auto pairs = ReadAll(file);
        ASSERT_EQ(pairs.size(), 1u) << bad;  // the pair before, then the failure: never a code 0
        EXPECT_EQ(pairs[0].text, "SECTION");
    }
}

TEST(DxfTextPairs, FileEndingAfterACodeLineFailsThePair) {
    EXPECT_TRUE(ReadAll("  0\n").empty());
    EXPECT_TRUE(ReadAll("  0\nSECTION\n  2\n").size() == 1);
}

TEST(DxfTextPairs, LongLinesAreReadWholeNeverSplit) {
    for (size_t length : {4095u, 4096u, 4097u, 70000u}) {
        const std::string value(length, 'A');
        const auto pairs = ReadAll("  1\n" + value + "\r\n  0\nEOF\n");
        ASSERT_EQ(pairs.size(), 2u) << length;
        EXPECT_EQ(pairs[0].text, value);
        EXPECT_EQ(pairs[1], (Pair{0, "EOF", 0, 0.0}));
    }
}

// A file is read a block at a time, each line handed out where it lies
// in the block unless it runs into the next: lines of every length across
// several blocks, with both line ends, read from the file as from memory.
TEST(DxfTextPairs, LinesAcrossTheFilesBlocksReadAsFromMemory) {
    std::string text;
    for (int i = 0; text.size() < 300000; ++i) {
        text += " 10\n" + std::string(size_t(i % 97), '7') + (i % 3 ? ".5\r\n" : ".5\n");
        text += "  1\n" + std::string(size_t(i % 13), 'x') + "\n";
    }
    text += "  0\nEOF\n";
    const std::string path = pemdra_test::TempPath("blocks.dxf");
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(out);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    DxfFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    std::vector<Pair> fromFile;
    DxfPair* pair = nullptr;
    while (file.GetNextPair(&pair)) fromFile.push_back({pair->code, pair->text.buffer, pair->integer, pair->real});
    file.Close();
    std::remove(path.c_str());
    const std::vector<Pair> fromMemory = ReadAll(text);
    EXPECT_EQ(fromMemory.back(), (Pair{0, "EOF", 0, 0.0}));
    EXPECT_EQ(fromFile, fromMemory);
}

std::vector<double> reported;
void Record(double fraction) { reported.push_back(fraction); }

TEST(DxfTextPairs, ProgressBeforeTheFirstPairAndEveryThousandth) {
    std::string text;
    for (int i = 0; i < 1001; ++i) text += " 70\n1\n";
    reported.clear();
    DxfFile file;
    file.progress = Record;
    EXPECT_EQ(ReadAll(ToBytes(text), file).size(), 1001u);
    // Open reports 0.0; then before the 1st pair (nothing read but its two
    // lines) and before the 1001st.
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0], 0.0);
    EXPECT_DOUBLE_EQ(reported[1], 6.0 / text.size() * 0.5);
    EXPECT_DOUBLE_EQ(reported[2], 1.0 * 0.5);
}

TEST(DxfTextPairs, OpenFromAFile) {
    const std::string path = pemdra_test::TempPath("open.dxf");
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(out);
    std::fputs(
        "  0\r\nSECTION\r\n  1\r\nA\x1A"
        "B\r\n  0\r\nEOF\r\n",
        out);
    std::fclose(out);
    DxfFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_FALSE(file.binary);
    EXPECT_EQ(file.GetSize(), 34u);
    DxfPair* pair = nullptr;
    ASSERT_TRUE(file.GetNextPair(&pair));
    EXPECT_STREQ(pair->text, "SECTION");
    ASSERT_TRUE(file.GetNextPair(&pair));  // a Ctrl-Z inside a value does not end the file
    EXPECT_STREQ(pair->text,
                 "A\x1A"
                 "B");
    ASSERT_TRUE(file.GetNextPair(&pair));
    EXPECT_STREQ(pair->text, "EOF");
    EXPECT_FALSE(file.GetNextPair(&pair));
    file.Close();

    out = std::fopen(path.c_str(), "wb");
    std::fclose(out);
    EXPECT_FALSE(file.Open(path.c_str()));  // empty
    std::remove(path.c_str());
    EXPECT_FALSE(file.Open(path.c_str()));  // missing
    EXPECT_FALSE(file.OpenMemory({}));
}

}  // namespace
