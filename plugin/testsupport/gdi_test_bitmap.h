// A 32-bit top-down DIB section in a memory device context, for reading
// back what GDI drew.
#pragma once

#include <windows.h>
#include <cstdint>

struct TestBitmap {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    uint32_t* bits = nullptr;
    int width, height;

    TestBitmap(int w, int h, COLORREF fill = 0xFFFFFF) : width(w), height(h) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        void* memory = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        bits = static_cast<uint32_t*>(memory);
        previous = SelectObject(dc, bitmap);
        Fill(fill);
    }
    ~TestBitmap() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    TestBitmap(const TestBitmap&) = delete;
    TestBitmap& operator=(const TestBitmap&) = delete;

    void Fill(COLORREF colour) {
        GdiFlush();
        uint32_t pixel = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
        for (int i = 0; i < width * height; ++i) bits[i] = pixel;
    }
    // The pixel as a COLORREF; white outside the bitmap.
    COLORREF At(int x, int y) const {
        GdiFlush();
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFF;
        uint32_t p = bits[y * width + x];
        return (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    }
    // The box of the pixels of a colour (or, with `other`, of any colour
    // but it); false when there is none.
    bool Box(COLORREF colour, RECT* box, bool other = false) const {
        bool found = false;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if ((At(x, y) == colour) == other) continue;
                if (!found) *box = RECT{x, y, x, y};
                found = true;
                box->left = x < box->left ? x : box->left;
                box->right = x > box->right ? x : box->right;
                box->top = y < box->top ? y : box->top;
                box->bottom = y > box->bottom ? y : box->bottom;
            }
        }
        return found;
    }
};
