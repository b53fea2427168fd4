// OCString: unset and empty texts, 32-byte allocation steps, shared texts,
// searches, trims, slices, comparisons, the 1023-character cut of Format,
// and what a block that cannot be had leaves.
#include <gtest/gtest.h>

#include <string>

#include "heap_trial.h"
#include "oc_string.h"

namespace {

// Texts are built through assignment from a C string, so the capacities the tests expect are the
// ones assignment chooses. A null text would leave the result unset, because assigning null
// changes nothing.
OCString Make(const char* text)
{
    OCString s;
    s = text;
    return s;
}

// An unset string fails here even against "", since its buffer is null. That check comes first
// because building a std::string from a null pointer is undefined. A failed ASSERT returns from
// this helper only, and the calling test goes on. Length is checked apart from the characters, so
// an edit that moves the terminator but leaves the old length is caught.
void ExpectText(const OCString& s, const std::string& text)
{
    ASSERT_NE(s.buffer, nullptr);
    EXPECT_EQ(std::string(s.buffer), text);
    EXPECT_EQ(s.length, static_cast<int>(text.size()));
}

}  // namespace

TEST(OCString, UnsetDiffersFromEveryTextEvenEmpty)
{
    OCString unset;
    OCString otherUnset;
    // The empty text still takes a block: one byte for the terminator, rounded up to 32. The
    // non-null buffer is what sets it apart from an unset string.
    OCString empty = Make("");

    EXPECT_EQ(unset.GetLength(), 0);
    EXPECT_EQ(static_cast<const char*>(unset), nullptr);
    EXPECT_EQ(unset == "", 0);
    EXPECT_EQ(unset != "", 1);
    // Two unset strings are not equal to each other, so equality can't be used to ask whether a
    // string is unset; a null buffer tells that.
    EXPECT_EQ(unset == otherUnset, 0);
    EXPECT_EQ(unset != otherUnset, 1);
    EXPECT_EQ(unset == empty, 0);
    EXPECT_EQ(empty == unset, 0);
    EXPECT_EQ(empty != unset, 1);

    EXPECT_EQ(empty.capacity, 32);
    EXPECT_EQ(empty.length, 0);
    EXPECT_EQ(empty == "", 1);
    EXPECT_EQ(empty == Make(""), 1);
    EXPECT_EQ(empty != "", 0);
}

TEST(OCString, EqualityIsExactAndCaseSensitive)
{
    OCString abc = Make("abc");
    EXPECT_EQ(abc == "abc", 1);
    EXPECT_EQ(abc == "ABC", 0);
    EXPECT_EQ(abc == "ab", 0);
    EXPECT_EQ(abc == "abcd", 0);
    EXPECT_EQ(abc == Make("abc"), 1);
    EXPECT_EQ(abc != Make("abd"), 1);
}

TEST(OCString, AssignmentKeepsUnsetAndEmptyApart)
{
    OCString s = Make("keep");
    // Null neither clears the text nor makes the string unset.
    s = static_cast<const char*>(nullptr);
    ExpectText(s, "keep");

    OCString fromUnset;
    // Assigning an unset string gives an empty text with a block, whereas copy construction from
    // an unset string gives another unset one.
    fromUnset = OCString();
    ExpectText(fromUnset, "");
    EXPECT_EQ(fromUnset.capacity, 32);

    OCString c;
    c = 'x';
    ExpectText(c, "x");
    EXPECT_EQ(c.capacity, 32);
}

TEST(OCString, CapacityIsLengthPlusOneRoundedTo32)
{
    // The pairs sit on both sides of each step: length 31 needs 32 bytes with its terminator and
    // fits one step, length 32 needs 33 and takes 64. Length 200 needs 201, which rounds up to 7 *
    // 32 = 224.
    const std::pair<int, int> lengthToCapacity[] = {
        {0, 32}, {1, 32}, {31, 32}, {32, 64}, {63, 64}, {64, 96}, {200, 224}};
    for (const auto& [length, capacity] : lengthToCapacity) {
        OCString s = Make(std::string(length, 'q').c_str());
        EXPECT_EQ(s.capacity, capacity) << length;
        EXPECT_EQ(s.length, length);
    }
    OCString shrinking = Make(std::string(40, 'q').c_str());
    EXPECT_EQ(shrinking.capacity, 64);
    // Assignment fits the block to the new text in both directions: 40 characters took 64 bytes,
    // and "ab" needs 3 and goes back to 32.
    shrinking = "ab";
    EXPECT_EQ(shrinking.capacity, 32);
    ExpectText(shrinking, "ab");
}

TEST(OCString, CopiesOwnTheirBuffer)
{
    OCString source = Make("text");
    OCString copy(source);
    EXPECT_NE(copy.buffer, source.buffer);
    source = "changed";
    ExpectText(copy, "text");

    OCString unset;
    OCString copyOfUnset(unset);
    EXPECT_EQ(copyOfUnset.buffer, nullptr);
    EXPECT_EQ(copyOfUnset.capacity, 0);

    // A trimmed string keeps its larger block, and so does its copy.
    OCString trimmed = Make(std::string(40, ' ').c_str());
    trimmed.TrimRight();
    // The copy's block follows the source's capacity. Its length is 0 by now, which alone would
    // give 32.
    OCString copyOfTrimmed(trimmed);
    EXPECT_EQ(copyOfTrimmed.capacity, 64);
    ExpectText(copyOfTrimmed, "");
}

// A shared text is read where it lies and never written or freed: every
// change first gives the string a block of its own holding the text (a
// write into the literal would fault, a free of it the sanitizer flags); a
// copy shares the text too; a block refused leaves the shared text.
TEST(OCString, SharedTextsAreNeverWrittenAndChangesTakeABlock)
{
    // The string keeps this pointer instead of copying the characters, so the array must outlive
    // every string that shares it; static storage ensures that. The two trailing spaces give
    // TrimRight something to cut.
    static const char shared[] = "BYLAYER  ";
    struct Case {
        const char* name;
        void (*change)(OCString& s);
        const char* text;
    };
    const Case cases[] = {
        {"assign", [](OCString& s) { s = "CONTINUOUS"; }, "CONTINUOUS"},
        {"assign its own text", [](OCString& s) { s = s.buffer + 2; }, "LAYER  "},
        {"append a character", [](OCString& s) { s += 'x'; }, "BYLAYER  x"},
        {"append itself", [](OCString& s) { s += s; }, "BYLAYER  BYLAYER  "},
        {"trim right", [](OCString& s) { s.TrimRight(); }, "BYLAYER"},
        {"trim left", [](OCString& s) { s.TrimLeft(); }, "BYLAYER  "},
        {"format", [](OCString& s) { s.Format("%s!", s.buffer); }, "BYLAYER  !"},
        {"share another", [](OCString& s) { s.ShareStatic("BYBLOCK"); }, "BYBLOCK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OCString s;
        s.ShareStatic(shared);
        EXPECT_EQ(s.buffer, shared);
        // Capacity 0 beside a non-null buffer marks a text the string doesn't own. An unset string
        // has capacity 0 too, but with a null buffer.
        EXPECT_EQ(s.capacity, 0);
        ExpectText(s, shared);
        // The copy is made before the change, so a write into the shared array would show up in
        // the copy as well as in the array.
        OCString copy(s);
        EXPECT_EQ(copy.buffer, shared);
        c.change(s);
        ExpectText(s, c.text);
        ExpectText(copy, shared);
        EXPECT_STREQ(shared, "BYLAYER  ");
    }
    // An owned block given up for a shared text is freed (the leak checker
    // would see it), and the string reads the shared text.
    OCString owned = Make("some name");
    owned.ShareStatic(shared);
    EXPECT_EQ(owned.buffer, shared);
    EXPECT_EQ(owned.capacity, 0);
}

TEST(OCString, ASharedTextWhoseBlockIsRefusedStaysShared)
{
    SKIP_WITHOUT_HEAP_TRIAL();
    static const char shared[] = "BYLAYER";
    OCString s;
    s.ShareStatic(shared);
    {
        RefusedHeap heap;
        // Both changes need a block of their own. The append runs on the text the refused
        // assignment left, and must not write its 'x' into the shared array.
        s = "CONTINUOUS";
        s += 'x';
        EXPECT_TRUE(heap.Refused());
    }
    EXPECT_EQ(s.buffer, shared);
    ExpectText(s, shared);
}

TEST(OCString, AssignsAndAppendsFromItsOwnText)
{
    OCString s = Make(std::string(40, 'a').append("tail").c_str());
    // 44 characters sit in a 64-byte block and the 4 that remain need only 32, so the tail has to
    // be copied out before the old block is freed.
    s = s.buffer + 40;  // the source lies inside the block being shrunk
    ExpectText(s, "tail");
    EXPECT_EQ(s.capacity, 32);

    s = s;
    ExpectText(s, "tail");

    OCString grow = Make(std::string(31, 'g').c_str());
    grow += grow.buffer;  // the source moves when the block grows
    ExpectText(grow, std::string(62, 'g'));
    // The operand is the string being changed, so its buffer and length may alter during the
    // append. The result must be exactly 62 + 62 = 124 characters.
    grow += grow;
    ExpectText(grow, std::string(124, 'g'));
}

TEST(OCString, AppendsAtTheEnd)
{
    OCString s;
    s += "xy";
    ExpectText(s, "xy");
    s += 'z';
    ExpectText(s, "xyz");
    s += Make("12");
    ExpectText(s, "xyz12");
    s += static_cast<const char*>(nullptr);
    ExpectText(s, "xyz12");

    OCString grown = Make(std::string(31, 'c').c_str());
    grown += 'd';
    EXPECT_EQ(grown.capacity, 64);
    ExpectText(grown, std::string(31, 'c') + "d");

    OCString unset;
    unset += 'k';
    ExpectText(unset, "k");
}

TEST(OCString, FindsCharactersAndTexts)
{
    OCString s = Make("abcabc");
    struct Case {
        char c;
        int start;
        int expected;
    };
    // The search includes the start index: from 2 the next 'b' is at 4, and from 5 only "c" is
    // left. A start equal to the length, 6, finds nothing.
    const Case chars[] = {{'b', 0, 1}, {'b', 2, 4}, {'b', 5, -1}, {'a', 6, -1}, {'z', 0, -1}};
    for (const Case& c : chars)
        EXPECT_EQ(s.Find(c.c, c.start), c.expected) << c.c << " from " << c.start;
    EXPECT_EQ(Make("abc").Find('b', 3), -1);

    EXPECT_EQ(s.Find("ca", 0), 2);
    EXPECT_EQ(s.Find("bc", 2), 4);
    EXPECT_EQ(s.Find("bc", 5), -1);
    // "abc" matches at 0 and at 3, but neither place goes on with 'd'.
    EXPECT_EQ(s.Find("abcd", 0), -1);

    EXPECT_EQ(s.ReverseFind('a'), 3);
    EXPECT_EQ(s.ReverseFind('q'), -1);

    OCString unset;
    EXPECT_EQ(unset.Find('a'), -1);
    EXPECT_EQ(unset.Find("a"), -1);
    EXPECT_EQ(unset.ReverseFind('a'), -1);
}

TEST(OCString, TrimsOnlySpaces)
{
    struct Case {
        const char* text;
        const char* left;
        const char* right;
    };
    // A tab at either end stops the trim. A text of spaces alone becomes empty and not unset, as
    // ExpectText demands a buffer.
    const Case cases[] = {
        {"  ab ", "ab ", "  ab"}, {"\tab\t", "\tab\t", "\tab\t"}, {"   ", "", ""}, {"ab", "ab", "ab"}, {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OCString left = Make(c.text);
        left.TrimLeft();
        ExpectText(left, c.left);
        EXPECT_EQ(left.capacity, 32);

        OCString right = Make(c.text);
        right.TrimRight();
        ExpectText(right, c.right);
    }

    OCString longSpaces = Make(std::string(40, ' ').c_str());
    longSpaces.TrimRight();
    ExpectText(longSpaces, "");
    EXPECT_EQ(longSpaces.capacity, 64);  // TrimRight keeps the block

    OCString unset;
    unset.TrimLeft();
    unset.TrimRight();
    EXPECT_EQ(unset.buffer, nullptr);
}

TEST(OCString, LeftAndRightSlices)
{
    struct Case {
        const char* text;
        int n;
        const char* left;
        const char* right;
    };
    // Counts are clamped to the text: -1 acts as 0, and 10 on "abc" gives all of it. Even a slice
    // of the whole text gets its own block.
    const Case cases[] = {
        {"abcd", -1, "", ""},        {"abcd", 0, "", ""},       {"abcd", 2, "ab", "cd"},
        {"abcd", 4, "abcd", "abcd"}, {"abc", 10, "abc", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.n));
        OCString s = Make(c.text);
        OCString left = s.Left(c.n);
        OCString right = s.Right(c.n);
        ExpectText(left, c.left);
        ExpectText(right, c.right);
        EXPECT_NE(left.buffer, s.buffer);
    }
    // Slices of an unset string are empty texts, not unset strings.
    OCString unset;
    ExpectText(unset.Left(3), "");
    ExpectText(unset.Right(0), "");
}

TEST(OCString, ComparesAsIfLettersWereLowerCase)
{
    struct Case {
        const char* text;
        const char* other;
        int expected;
    };
    // Folding to lower case decides where the characters between 'Z' and 'a' fall: '_' is 95,
    // above 'A' at 65 but below 'a' at 97, so it sorts first. An unset string ranks equal to ""
    // here, although == holds them different.
    const Case cases[] = {
        {"abc", "ABC", 0},   {"ABC", "abd", -1}, {"b", "A", 1},
        {"abc", "abcd", -1}, {"abcd", "ABC", 1}, {"[", "a", -1},  // '[' sorts before 'a', though after 'A'
        {"_", "A", -1},      {nullptr, "", 0},   {nullptr, "a", -1},
    };
    for (const Case& c : cases) {
        OCString s;
        if (c.text != nullptr)
            s = c.text;
        EXPECT_EQ(s.CompareNoCase(c.other), c.expected) << (c.text ? c.text : "(unset)") << " vs " << c.other;
        // Compare ignores case as well, so "abc" and "ABC" compare as 0 while == tells them apart.
        EXPECT_EQ(s.Compare(c.other), c.expected);
    }
}

TEST(OCString, FormatKeepsAtMost1023Characters)
{
    OCString s;
    s.Format("%d-%s-%.2f", 42, "x", 1.5);
    ExpectText(s, "42-x-1.50");

    const std::pair<int, int> lengths[] = {{1022, 1022}, {1023, 1023}, {1024, 1023}, {5000, 1023}};
    for (const auto& [produced, kept] : lengths) {
        std::string text;
        // The cycling letters make each position checkable; a text of one repeated letter would
        // hide a shifted or wrongly chosen part.
        for (int i = 0; i < produced; ++i)
            text.push_back(static_cast<char>('a' + i % 26));
        OCString formatted;
        formatted.Format("%s", text.c_str());
        ExpectText(formatted, text.substr(0, kept));
        // One capacity serves all rows: 1022 + 1 rounds up to 1024, and 1023 + 1 fills it exactly.
        EXPECT_EQ(formatted.capacity, 1024);
    }

    OCString self = Make("abc");
    // The arguments point into the string's own buffer, so the result must be complete before that
    // buffer is overwritten or freed.
    self.Format("%s%s", self.buffer, self.buffer);
    ExpectText(self, "abcabc");
}

TEST(OCString, RefusedGrowthKeepsTheOldText)
{
    SKIP_WITHOUT_HEAP_TRIAL();
    struct Case {
        const char* name;
        void (*grow)(OCString& s, const OCString& longer);
    };
    // Every change needs more than the 32 bytes held: one more character makes 31 + 1 + 1 = 33,
    // and "%040d" pads the 7 with zeros to 40 characters.
    const Case cases[] = {
        {"assign a text", [](OCString& s, const OCString& longer) { s = longer.buffer; }},
        {"assign a string", [](OCString& s, const OCString& longer) { s = longer; }},
        {"append a character", [](OCString& s, const OCString&) { s += 'x'; }},
        {"append a text", [](OCString& s, const OCString& longer) { s += longer.buffer; }},
        {"append itself", [](OCString& s, const OCString&) { s += s; }},
        {"format", [](OCString& s, const OCString&) { s.Format("%040d", 7); }},
    };
    const std::string old(31, 'o');  // fills its 32-byte block
    const OCString longer = Make(std::string(40, 'n').c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OCString s = Make(old.c_str());
        // Keeping the address shows that the very same block survives, not just an equal text in
        // another one.
        const char* block = s.buffer;
        {
            RefusedHeap heap;
            c.grow(s, longer);
            EXPECT_TRUE(heap.Refused());
        }
        EXPECT_EQ(s.buffer, block);
        EXPECT_EQ(s.capacity, 32);
        ExpectText(s, old);
    }
}

TEST(OCString, RefusedShrinkKeepsTheLargerBlock)
{
    SKIP_WITHOUT_HEAP_TRIAL();
    // Both strings start in 64-byte blocks, needing 41 and 43 bytes, and end as "ab", which would
    // fit in 32. When the smaller block is refused, the change must still succeed within the old
    // one.
    OCString assigned = Make(std::string(40, 'a').c_str());
    OCString trimmed = Make((std::string(40, ' ') + "ab").c_str());
    {
        RefusedHeap heap;
        assigned = "ab";
        trimmed.TrimLeft();
        EXPECT_TRUE(heap.Refused());
    }
    for (const OCString* s : {&assigned, &trimmed}) {
        ExpectText(*s, "ab");
        EXPECT_EQ(s->capacity, 64);
    }
}

TEST(OCString, StringsThatCannotGetABlockStayUnassigned)
{
    SKIP_WITHOUT_HEAP_TRIAL();
    // The source needs its block before the refusals begin, so that only the strings made from it
    // go without.
    const OCString source = Make("text");
    RefusedHeap heap;
    OCString assigned;
    assigned = "text";
    // The assignment has just failed, so this append starts from an unset string and must not
    // write through its null buffer.
    assigned += 'x';
    OCString character;
    character = 'c';
    OCString copy(source);
    OCString left = source.Left(2);
    // The list holds addresses because a list of OCString values would copy each string, and the
    // checks would then see the copies.
    for (const OCString* s : {&assigned, &character, &copy, &left}) {
        EXPECT_EQ(s->buffer, nullptr);
        EXPECT_EQ(s->length, 0);
        EXPECT_EQ(s->capacity, 0);
    }
    EXPECT_TRUE(heap.Refused());
}
