// The dialog templates: caption, size, font and controls of each.
#include <gtest/gtest.h>

#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

#include "resource.h"

namespace {

// Checks the dialog templates linked into the running program against tables of expected values.
// ReadTemplate finds a template by id and walks its bytes with a TemplateReader, whose cursor p
// moves past each field as it is read, so fields must be taken in their stored order, even those
// whose value is dropped. The resulting Template, with one Control per item, is what both tests
// compare: one checks caption, size, font and the list of ids, the other the placing of chosen
// controls.
struct Control {
    int id;
    int x, y, cx, cy;
};

struct Template {
    DWORD style = 0;
    int cx = 0, cy = 0;
    std::string caption, font;
    int pointSize = 0;
    std::vector<Control> controls;
};

// Reads a DLGTEMPLATE and its DLGITEMTEMPLATEs.
struct TemplateReader {
    // Base for AlignDword, which rounds the offset from here rather than the address.
    const uint8_t* start;
    const uint8_t* p;

    uint16_t Word() {
        uint16_t v;
        // Copied bytewise because p is a byte pointer with no promise of 2-byte alignment.
        memcpy(&v, p, 2);
        p += 2;
        return v;
    }
    uint32_t Dword() { return Word() | uint32_t(Word()) << 16; }
    // A wide string; ASCII texts only are expected here.
    std::string Text() {
        // The closing zero is consumed too, so an empty text still moves p by two bytes.
        std::string s;
        while (uint16_t c = Word()) s += char(c);
        return s;
    }
    // A menu, class or title field: none, an ordinal or a text.
    std::string NameOrOrdinal() {
        uint16_t first;
        // Peeks without moving p: unless it is the 0xFFFF mark, this word is the text's first
        // character or its closing zero, and Text has to read it.
        memcpy(&first, p, 2);
        if (first == 0xFFFF) {
            p += 2;
            return "#" + std::to_string(Word());
        }
        return Text();
    }
    // Rounds the offset up to a multiple of 4: 30 becomes 33 & ~3 = 32, while 32 stays 32.
    void AlignDword() { p = start + ((p - start + 3) & ~3); }
};

// Returns false only when the resource is not found. Controls are appended to t, so callers pass a
// fresh Template each time.
bool ReadTemplate(int id, Template& t) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (!found) return false;
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    TemplateReader r{data, data};
    t.style = r.Dword();
    r.Dword();  // extended style
    const int count = r.Word();
    r.Word(), r.Word();  // x, y
    t.cx = int16_t(r.Word());
    t.cy = int16_t(r.Word());
    r.NameOrOrdinal();  // menu
    r.NameOrOrdinal();  // class
    t.caption = r.Text();
    // Point size and face name are stored only under this flag; reading them without it would eat
    // into the first item.
    if (t.style & DS_SETFONT) {
        t.pointSize = r.Word();
        t.font = r.Text();
    }
    for (int i = 0; i < count; ++i) {
        // Each item starts on a 4-byte boundary, but the variable-length fields before it can end
        // off one.
        r.AlignDword();
        r.Dword(), r.Dword();  // style, extended style
        Control c;
        c.x = int16_t(r.Word());
        c.y = int16_t(r.Word());
        c.cx = int16_t(r.Word());
        c.cy = int16_t(r.Word());
        // The sign matters: a stored id of 0xFFFF becomes the -1 that the expected lists use for
        // labels and frames.
        c.id = int16_t(r.Word());
        r.NameOrOrdinal();  // class
        r.NameOrOrdinal();  // title
        r.p += r.Word();    // creation data
        t.controls.push_back(c);
    }
    return true;
}

TEST(Dialogs, EachDialogHasItsCaptionSizeFontAndControls) {
    struct Dialog {
        int id;
        const char* caption;
        int cx, cy;
        std::vector<int> controls;  // -1 for labels and frames
    };
    const Dialog dialogs[] = {
        {IDD_PASSWORD, "Password", 143, 71, {143, 144, 1, 2, -1, -1}},
        {IDD_PACKAGE, "Package", 287, 106, {146, 147, 1, 2, -1}},
        {IDD_SEND, "Send", 287, 106, {213, 214, 215, 1, 2, -1}},
        {IDD_PAGE_SETUP, "Mise en page", 200, 300, {174, 171, 172, 175, 173, 178, 176, 177, 1}},
        {IDD_INFORMATION, "Information", 200, 122, {181, 1, 2}},
        {IDD_PAGE_FOOT, "Page foot", 200, 50, {184, 1, 2}},
        {IDD_ANNOTATION_OPTIONS,
         "Options",
         149,
         111,
         {-1, 198, -1, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 1, 2}},
    };
    for (const Dialog& d : dialogs) {
        Template t;
        ASSERT_TRUE(ReadTemplate(d.id, t)) << d.id;
        EXPECT_EQ(t.caption, d.caption) << d.id;
        EXPECT_EQ(t.cx, d.cx) << d.id;
        EXPECT_EQ(t.cy, d.cy) << d.id;
        EXPECT_EQ(t.font, "MS Sans Serif") << d.id;
        EXPECT_EQ(t.pointSize, 8) << d.id;
        std::vector<int> ids;
        for (const Control& c : t.controls) ids.push_back(c.id);
        // Compares number and order as well as values, so a control added, dropped or moved within
        // the template fails here.
        EXPECT_EQ(ids, d.controls) << d.id;
    }
}

TEST(Dialogs, ControlsStandWhereTheDialogsPlaceThem) {
    struct Placed {
        int dialog;
        Control control;
    };
    const Placed placed[] = {
        {IDD_PASSWORD, {143, 58, 7, 73, 14}},    {IDD_PASSWORD, {144, 58, 28, 73, 14}},
        {IDD_PASSWORD, {1, 14, 50, 50, 14}},     {IDD_PASSWORD, {2, 78, 50, 50, 14}},
        {IDD_PACKAGE, {146, 57, 15, 39, 10}},    {IDD_PACKAGE, {147, 159, 15, 46, 10}},
        {IDD_PACKAGE, {1, 85, 84, 50, 14}},      {IDD_PACKAGE, {2, 151, 84, 50, 14}},
        {IDD_SEND, {213, 30, 15, 70, 10}},       {IDD_SEND, {214, 110, 15, 70, 10}},
        {IDD_SEND, {215, 190, 15, 70, 10}},      {IDD_SEND, {1, 85, 84, 50, 14}},
        {IDD_SEND, {2, 151, 84, 50, 14}},        {IDD_INFORMATION, {181, 10, 7, 180, 85}},
        {IDD_INFORMATION, {1, 40, 100, 50, 14}}, {IDD_INFORMATION, {2, 110, 100, 50, 14}},
    };
    for (const Placed& p : placed) {
        Template t;
        ASSERT_TRUE(ReadTemplate(p.dialog, t)) << p.dialog;
        // Without this flag a control absent from the template would pass, since the loop below
        // would compare nothing.
        bool seen = false;
        for (const Control& c : t.controls) {
            if (c.id != p.control.id) continue;
            seen = true;
            EXPECT_EQ(c.x, p.control.x) << p.dialog << " " << c.id;
            EXPECT_EQ(c.y, p.control.y) << p.dialog << " " << c.id;
            EXPECT_EQ(c.cx, p.control.cx) << p.dialog << " " << c.id;
            EXPECT_EQ(c.cy, p.control.cy) << p.dialog << " " << c.id;
        }
        EXPECT_TRUE(seen) << p.dialog << " " << p.control.id;
    }
}

}  // namespace
