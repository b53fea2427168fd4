// The XGL text reader and the ZGL stream on text and bytes built in code:
// the tree's shape and fields, the tags it passes over, and the texts and
// streams it refuses with their reasons.
#include <gtest/gtest.h>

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

TEST(ZglStream, ChoosesInflateByTheExtension) {
    EXPECT_TRUE(ZglStream::IsCompressedPath("C:\\a\\b.zgl"));
    EXPECT_TRUE(ZglStream::IsCompressedPath("b.ZGL"));
    EXPECT_FALSE(ZglStream::IsCompressedPath("b.zgl.bak"));
    EXPECT_FALSE(ZglStream::IsCompressedPath("zgl"));
    EXPECT_FALSE(ZglStream::IsCompressedPath("b.xgl"));
}

}  // namespace
