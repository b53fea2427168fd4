// The XGL text reader and the ZGL stream on text and bytes built in code:
// the tree's shape and fields, the tags it passes over, and the texts and
// streams it refuses with their reasons.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>
#include <zlib.h>

#include "xgl_parser.h"
#include "xgl_reference_index.h"
#include "zgl_stream.h"

namespace {

std::string Deflated(const std::string& text) {
    uLongf size = compressBound(uLong(text.size()));
    std::string out(size, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                       uLong(text.size())),
              Z_OK);
    out.resize(size);
    return out;
}

// A zlib stream of n zero bytes, made a megabyte at a time.
std::string Bomb(size_t n) {
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, 9), Z_OK);
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[1 << 14];
    for (size_t done = 0; done < n;) {
        const size_t piece = std::min(zeros.size(), n - done);
        done += piece;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = uInt(piece);
        const int flush = done == n ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

bool Inflate(const std::string& bytes, std::string* text, std::string* reason) {
    ZglStream stream;
    XglText inflated;
    bool ok = stream.ReadBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), true, &inflated);
    *text = inflated.View();
    *reason = stream.Reason();
    return ok;
}

const XglElement* Child(const XglElement* e, int i) {
    const XglElement* c = e->firstChild;
    while (c && i-- > 0) c = c->nextSibling;
    return c;
}

TEST(XglParser, BuildsTheTreeWithIdsAttributesAndTrimmedTexts) {
    const std::string text =
        "<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<world>\n"
        "<OBJECT first id=\"12\"><NAME> Box </NAME><MESH ID=3>\r\n<P ID=\"7\">1,2,3</P>\n  \n"
        "<!-- <P>9,9,9</P> --><SURFACE/><DATA ORG=\"a>b\"><STR Id=7>x</STR></DATA></MESH></OBJECT>"
        "</WORLD> not read <";
    XglTree tree;
    XglParser parser;
    ASSERT_TRUE(parser.Parse(text, &tree, nullptr)) << parser.Reason();
    const XglElement* world = tree.root;
    EXPECT_EQ(world->tag, XglWorld);
    ASSERT_EQ(world->childCount, 1u);
    const XglElement* object = Child(world, 0);
    EXPECT_EQ(object->tag, XglObject);
    EXPECT_EQ(object->attribute, "first");
    EXPECT_EQ(object->id, 12);
    EXPECT_EQ(object->parent, world);
    EXPECT_EQ(object->FindChild(XglName)->content, "Box");
    const XglElement* mesh = object->FindChild(XglMesh);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->id, 3);
    EXPECT_EQ(mesh->content, "");
    // The commented point is passed over; the self-closed SURFACE has no
    // children; a '>' in quotes stays in its tag.
    ASSERT_EQ(mesh->childCount, 3u);
    EXPECT_EQ(Child(mesh, 0)->tag, XglP);
    EXPECT_EQ(Child(mesh, 0)->id, 7);
    EXPECT_EQ(Child(mesh, 0)->content, "1,2,3");
    EXPECT_EQ(text.compare(size_t(Child(mesh, 0)->position), 2, "P "), 0);
    EXPECT_EQ(Child(mesh, 1)->tag, XglSurface);
    EXPECT_EQ(Child(mesh, 1)->firstChild, nullptr);
    const XglElement* data = Child(mesh, 2);
    EXPECT_EQ(data->attribute, "ORG=\"a>b\"");
    EXPECT_EQ(Child(data, 0)->id, -1);  // only ID= and id= name the ID
}

TEST(XglParser, RefusesBrokenTextWithAReason) {
    std::string nested;
    for (int i = 0; i < 100000; ++i) nested += "<WORLD>";
    struct Case {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "the text holds no element"},
        {"<WORLD><MESH></WORLD>", "</WORLD> closes <MESH> at byte 14"},
        {"<WORLD><FOO></FOO></WORLD>", "unknown tag <FOO> at byte 8"},
        {std::string("<WORLD><P\0X></P>", 16), "unknown tag <P"},
        {"<!DOCTYPE x><WORLD></WORLD>", "unknown tag <!DOCTYPE>"},
        {"<WORLD><MESH><P>1,2,3</P>", "the text ends before </MESH>"},
        {"<WORLD><P ID=\"1>2,3</P></WORLD>", "the text ends inside a tag at byte 8"},
        {"<WORLD><!-- open", "a comment is not closed"},
        {"</WORLD>", "</WORLD> closes no element"},
        {nested, "elements nest deeper than 512 at byte 3585"},
    };
    for (const Case& c : cases) {
        XglTree tree;
        XglParser parser;
        EXPECT_FALSE(parser.Parse(c.text, &tree, nullptr)) << c.reason;
        EXPECT_EQ(parser.Reason().rfind(c.reason, 0), 0u) << parser.Reason();
    }
}

// IDs and reference texts are read as atoi reads them, held to 32 bits.
TEST(XglParser, ReadsLeadingNumbersAsAtoiDoes) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"12", 12},
        {"7\"", 7},
        {" \t42", 42},
        {"+5", 5},
        {"-3", -3},
        {"", 0},
        {"x1", 0},
        {"123456789", 123456789},
        {"1234567890", 1234567890},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
        {"2147483647x", INT32_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(XglLeadingNumber(c.text), c.value) << c.text;
}

// Releasing a mesh's points reuses the blocks they filled and leaves the
// elements before and after them as they were, in blocks shared with them.
TEST(XglTree, ReleasedDescendantsAreReusedAndTheRestKept) {
    std::string text = "<WORLD><OBJECT><NAME>a</NAME><MESH>";
    for (int i = 0; i < 20000; ++i) text += "<P>" + std::to_string(i) + ",0,0</P>";
    text += "</MESH><NAME>b</NAME></OBJECT><MAT ID=3/></WORLD>";
    XglTree tree;
    XglParser parser;
    ASSERT_TRUE(parser.Parse(text, &tree, nullptr)) << parser.Reason();
    XglElement* object = tree.root->firstChild;
    XglElement* mesh = object->FindChild(XglMesh);
    ASSERT_EQ(mesh->childCount, 20000u);
    const int64_t last = Child(mesh, 19999)->position;
    const size_t before = tree.Size();
    tree.ReleaseDescendants(mesh, last);
    EXPECT_EQ(tree.Size(), before - 20000);
    EXPECT_EQ(mesh->firstChild, nullptr);
    // New elements take the released places; the kept ones stay.
    std::vector<XglElement*> added;
    for (int i = 0; i < 20000; ++i) {
        added.push_back(tree.Add());
        added.back()->position = int64_t(text.size()) + i;
        added.back()->content = "new";
    }
    const XglElement* kept[] = {tree.root, object, Child(object, 0), mesh, Child(object, 2), Child(tree.root, 1)};
    const char* contents[] = {"", "", "a", "", "b", ""};
    const int tags[] = {XglWorld, XglObject, XglName, XglMesh, XglName, XglMat};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(kept[k]->tag, tags[k]) << k;
        EXPECT_EQ(kept[k]->content, contents[k]) << k;
        for (const XglElement* a : added) ASSERT_NE(a, kept[k]);
    }
    EXPECT_EQ(Child(tree.root, 1)->id, 3);
}

TEST(ZglStream, InflatesAZlibStreamAndRefusesBrokenOnes) {
    const std::string text = "<WORLD>" + std::string(50000, ' ') + "</WORLD>";
    const std::string zlib = Deflated(text);
    std::string out, reason;
    ASSERT_TRUE(Inflate(zlib, &out, &reason)) << reason;
    EXPECT_EQ(out, text);
    // The same stream with its Adler-32 changed, cut anywhere, or in a
    // gzip wrapper.
    std::string badCheck = zlib;
    badCheck.back() = char(badCheck.back() ^ 1);
    EXPECT_FALSE(Inflate(badCheck, &out, &reason));
    EXPECT_NE(reason.find("incorrect data check"), std::string::npos) << reason;
    for (size_t cut = 0; cut < zlib.size(); cut += 7) {
        EXPECT_FALSE(Inflate(zlib.substr(0, cut), &out, &reason)) << cut;
        EXPECT_FALSE(reason.empty());
    }
    EXPECT_FALSE(Inflate("\x1f\x8b\x08\x00" + zlib, &out, &reason));
    EXPECT_NE(reason.find("Maybe a .gz archive"), std::string::npos) << reason;
}

// The file and its text are held within the budget: a stream whose text
// passes what the budget leaves beside the compressed bytes is refused
// before its text takes any memory; a text that just fits is read whole.
TEST(ZglStream, TextStaysWithinTheBudget) {
    const std::string bomb = Bomb(size_t(64) << 20);
    const uint64_t budget = uint64_t(4) << 20;
    ZglStream stream(budget);
    XglText text;
    EXPECT_FALSE(stream.ReadBytes(reinterpret_cast<const uint8_t*>(bomb.data()), bomb.size(), true, &text));
    EXPECT_NE(stream.Reason().find("the text inflates past the import's memory budget of 4 MB"), std::string::npos)
        << stream.Reason();
    EXPECT_EQ(text.Capacity(), 0u);
    // 100,000 bytes of text: the budget of exactly the stream and its text
    // reads it, one byte less refuses it; a plain text larger than the
    // budget is refused before it is copied.
    const std::string small = Bomb(100000);
    for (uint64_t slack : {0, 1}) {
        ZglStream exact(small.size() + 100000 - slack);
        XglText out;
        EXPECT_EQ(exact.ReadBytes(reinterpret_cast<const uint8_t*>(small.data()), small.size(), true, &out), slack == 0)
            << exact.Reason();
        if (slack == 0) {
            EXPECT_EQ(out.View().size(), 100000u);
        }
    }
    ZglStream plain(1000);
    EXPECT_FALSE(plain.ReadBytes(reinterpret_cast<const uint8_t*>(small.data()), 1001, false, &text));
    EXPECT_EQ(plain.Reason(), "the file is larger than the import's memory budget of 1 MB");
}

TEST(ZglStream, ChoosesInflateByTheExtension) {
    EXPECT_TRUE(ZglStream::IsCompressedPath("C:\\a\\b.zgl"));
    EXPECT_TRUE(ZglStream::IsCompressedPath("b.ZGL"));
    EXPECT_FALSE(ZglStream::IsCompressedPath("b.zgl.bak"));
    EXPECT_FALSE(ZglStream::IsCompressedPath("zgl"));
    EXPECT_FALSE(ZglStream::IsCompressedPath("b.xgl"));
}

}  // namespace
