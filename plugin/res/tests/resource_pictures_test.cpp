// The pictures: the icon, the cursors, the about picture and the toolbar
// strip with a picture in every cell that the viewer copies from.
#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>
#include <vector>

#include "resource.h"
#include "strip_cells.h"

namespace {

HINSTANCE Module() { return GetModuleHandleA(nullptr); }

// The cursors in the order the viewer loads them.
const int CursorIds[] = {102, 117, 103, 104, 106, 110, 108, 109, 111, 114, 112, 115, 113, 116, 125, 127, 129, 130,
                         131, 132, 133, 134, 135, 136, 137, 138, 162, 179, 189, 190, 192, 193, 194, 195, 196};

TEST(Pictures, TheIconLoads) {
    HICON icon = LoadIconA(Module(), MAKEINTRESOURCEA(IDI_VIEWER));
    ASSERT_NE(icon, nullptr);
    DestroyIcon(icon);
}

TEST(Pictures, EveryCursorLoadsWithItsOwnPictureAndAHotspotInside) {
    ASSERT_EQ(std::size(CursorIds), 35u);
    std::set<std::vector<uint8_t>> pictures;
    for (int id : CursorIds) {
        HCURSOR cursor = LoadCursorA(Module(), MAKEINTRESOURCEA(id));
        ASSERT_NE(cursor, nullptr) << id;
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(cursor, &info)) << id;
        EXPECT_FALSE(info.fIcon) << id;
        EXPECT_LT(info.xHotspot, 32u) << id;
        EXPECT_LT(info.yHotspot, 32u) << id;
        // A monochrome cursor: its mask holds the AND and XOR halves.
        BITMAP mask = {};
        GetObjectA(info.hbmMask, sizeof mask, &mask);
        std::vector<uint8_t> bits(size_t(mask.bmWidthBytes) * mask.bmHeight);
        GetBitmapBits(info.hbmMask, LONG(bits.size()), bits.data());
        EXPECT_TRUE(pictures.insert(bits).second) << "cursor " << id << " looks like another one";
        DeleteObject(info.hbmMask);
        if (info.hbmColor) DeleteObject(info.hbmColor);
    }
}

// A bitmap resource's header, palette and pixels as the module holds it.
struct BitmapResource {
    const BITMAPINFOHEADER* header = nullptr;
    const RGBQUAD* palette = nullptr;
    const uint8_t* pixels = nullptr;
    int stride = 0;

    explicit BitmapResource(int id) {
        HRSRC found = FindResourceA(Module(), MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));  // RT_BITMAP
        if (!found) return;
        header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(Module(), found)));
        const uint32_t colours =
            header->biClrUsed ? header->biClrUsed : (header->biBitCount <= 8 ? 1u << header->biBitCount : 0);
        palette = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(header) + header->biSize);
        pixels = reinterpret_cast<const uint8_t*>(palette + colours);
        stride = ((header->biWidth * header->biBitCount + 31) / 32) * 4;
    }
    // The colour at (x, y), y down, of an 8-bit bitmap, as 0x00RRGGBB.
    uint32_t At(int x, int y) const {
        const uint8_t index = pixels[size_t(header->biHeight - 1 - y) * stride + x];
        const RGBQUAD& c = palette[index];
        return uint32_t(c.rgbRed) << 16 | uint32_t(c.rgbGreen) << 8 | c.rgbBlue;
    }
};

TEST(Pictures, TheBitmapsHaveTheirSizes) {
    struct Size {
        int id, width, height, bits;
    };
    const Size sizes[] = {{IDB_TOOLBAR, strip::Width, strip::Height, 8}, {IDB_ABOUT, 350, 213, 0}};
    for (const Size& s : sizes) {
        HBITMAP bitmap = HBITMAP(LoadImageA(Module(), MAKEINTRESOURCEA(s.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(bitmap, nullptr) << s.id;
        DIBSECTION dib = {};
        ASSERT_EQ(GetObjectA(bitmap, sizeof dib, &dib), int(sizeof dib)) << s.id;
        EXPECT_EQ(dib.dsBm.bmWidth, s.width) << s.id;
        EXPECT_EQ(dib.dsBm.bmHeight, s.height) << s.id;
        if (s.bits) {
            EXPECT_EQ(dib.dsBm.bmBitsPixel, s.bits) << s.id;
        }
        DeleteObject(bitmap);
    }
}

constexpr uint32_t Key = uint32_t(strip::KeyRed) << 16 | uint32_t(strip::KeyGreen) << 8 | strip::KeyBlue;

struct Strip : ::testing::Test {
    BitmapResource bitmap{IDB_TOOLBAR};

    void SetUp() override {
        ASSERT_NE(bitmap.header, nullptr);
        ASSERT_EQ(bitmap.header->biBitCount, 8);
        ASSERT_EQ(bitmap.header->biCompression, DWORD(BI_RGB));
        ASSERT_EQ(bitmap.header->biWidth, strip::Width);
        ASSERT_EQ(bitmap.header->biHeight, strip::Height);
    }
    std::vector<uint32_t> CellPixels(const strip::Cell& c) const {
        std::vector<uint32_t> p;
        for (int y = c.y; y < c.y + c.height; ++y)
            for (int x = c.x; x < c.x + c.width; ++x) p.push_back(bitmap.At(x, y));
        return p;
    }
};

TEST_F(Strip, EveryCellLiesInsideTheStrip) {
    for (const strip::Cell& c : strip::Cells) {
        EXPECT_GE(c.x, 0) << c.label;
        EXPECT_GE(c.y, 0) << c.label;
        EXPECT_LE(c.x + c.width, strip::Width) << c.label;
        EXPECT_LE(c.y + c.height, strip::Height) << c.label;
    }
}

TEST_F(Strip, EveryCellHoldsAPictureOnItsBackground) {
    for (const strip::Cell& c : strip::Cells) {
        const std::vector<uint32_t> p = CellPixels(c);
        const size_t drawn = p.size() - size_t(std::count(p.begin(), p.end(), Key));
        // At least a quarter of the cell is drawn, and in more than one
        // colour: a picture, not an empty or flat cell.
        EXPECT_GE(drawn * 4, p.size()) << c.x << ", " << c.y << " " << c.label;
        EXPECT_GE(std::set<uint32_t>(p.begin(), p.end()).size(), 2u) << c.x << ", " << c.y << " " << c.label;
        // Opaque cells are copied as they are: nothing of them may be the
        // key colour, which would show as blue.
        const bool keyed = c.kind == strip::CellTab || c.kind == strip::CellTabChecked || c.kind == strip::CellRadio ||
                           c.kind == strip::CellSpin || c.kind == strip::CellDropDown ||
                           c.kind == strip::CellWalkMarker || c.kind == strip::CellNode;
        if (!keyed) {
            EXPECT_EQ(drawn, p.size()) << c.x << ", " << c.y << " " << c.label;
        }
    }
}

TEST_F(Strip, KeyedCellsAreFramedByTheKeyColour) {
    // The walk marker and the panel tabs are copied skipping the key
    // colour: their corners are key, so nothing square shows around them.
    for (const strip::Cell& c : strip::Cells) {
        if (c.kind != strip::CellWalkMarker && c.kind != strip::CellTab && c.kind != strip::CellTabChecked) continue;
        EXPECT_EQ(bitmap.At(c.x, c.y), Key) << c.label;
        EXPECT_EQ(bitmap.At(c.x + c.width - 1, c.y), Key) << c.label;
    }
}

TEST_F(Strip, EachButtonShowsItsOwnPictureAndADifferentCheckedOne) {
    std::set<std::vector<uint32_t>> normal;
    for (const strip::Cell& c : strip::Cells) {
        if (c.kind != strip::CellButton && c.kind != strip::CellTab) continue;
        EXPECT_EQ(c.y, strip::ButtonY) << c.label;
        EXPECT_EQ(c.width, strip::ButtonSize) << c.label;
        EXPECT_EQ(c.height, strip::ButtonSize) << c.label;
        EXPECT_TRUE(normal.insert(CellPixels(c)).second) << "the picture at " << c.x << " is not its own";
        strip::Cell checked = c;
        checked.y = strip::ButtonCheckedY;
        EXPECT_NE(CellPixels(checked), CellPixels(c)) << "the checked picture at " << c.x;
    }
}

TEST_F(Strip, NothingIsDrawnOutsideTheCells) {
    std::vector<uint8_t> inCell(size_t(strip::Width) * strip::Height);
    for (const strip::Cell& c : strip::Cells)
        for (int y = c.y; y < c.y + c.height; ++y)
            for (int x = c.x; x < c.x + c.width; ++x) inCell[size_t(y) * strip::Width + x] = 1;
    int stray = 0;
    for (int y = 0; y < strip::Height; ++y)
        for (int x = 0; x < strip::Width; ++x)
            if (!inCell[size_t(y) * strip::Width + x] && bitmap.At(x, y) != Key) ++stray;
    EXPECT_EQ(stray, 0);
}

}  // namespace
