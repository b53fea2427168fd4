/*
 * Gets the pixels of the X screen by having a Unix program write a dump to a temporary file, then
 * decodes that dump and compares the part under a window with the window's own pixels.
 * RunUnixProgram hands on a complete dump or nothing, so decoding never starts on a half-written
 * file. Failures travel as empty vectors with a text in the error string, and the comparison stops
 * at the first one. No state is kept between calls: each comparison takes a new photograph, and
 * AwaitScreenMatch repeats it while the window's messages are pumped.
 */
#include "screen_photo_win32.h"

#include <algorithm>
#include <cstdlib>

#include "window_picture_win32.h"

namespace {

// The file header of an X window dump: 25 big-endian 32-bit fields.
enum XwdField {
    // The values are field indices, not byte offsets: field i starts at byte 4 * i, so ColourCount
    // is read from byte 76.
    HeaderSize = 0,
    PixmapFormat = 2,
    PixmapWidth = 4,
    PixmapHeight = 5,
    ByteOrder = 7,
    BitsPerPixel = 11,
    BytesPerLine = 12,
    RedMask = 14,
    GreenMask = 15,
    BlueMask = 16,
    ColourCount = 19,
    FieldCount = 25
};
// The colour entries lie between the header and the pixels, so their total size must be skipped to
// find the first row.
constexpr uint32_t ZPixmap = 2, ColourEntrySize = 12;

// Each byte is widened before its shift, since a byte of 128 or more shifted by 24 would not fit a
// signed int.
uint32_t BigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// A channel of a pixel, by its mask, scaled to 8 bits.
uint32_t Channel(uint32_t pixel, uint32_t mask) {
    // A zero mask has no lowest set bit, and the loop below would never end on it.
    if (mask == 0) return 0;
    int shift = 0;
    while (!(mask >> shift & 1)) ++shift;
    // With a 10-bit mask 0x3FF00000, shift is 20 and top is 1023, so a value of 512 becomes 512 *
    // 255 / 1023 = 127.
    uint32_t top = mask >> shift, value = (pixel & mask) >> shift;
    return top == 255 ? value : value * 255 / top;
}

// Whether the dump holds as many bytes as its header announces.
bool XwdComplete(const std::vector<uint8_t>& dump) {
    if (dump.size() < FieldCount * 4) return false;
    // The sums are made in 64 bits, as the 32-bit fields of a partly written or foreign file could
    // wrap round and make a short dump look complete.
    uint64_t start =
        uint64_t(BigEndian(&dump[HeaderSize * 4])) + uint64_t(BigEndian(&dump[ColourCount * 4])) * ColourEntrySize;
    return start + uint64_t(BigEndian(&dump[BytesPerLine * 4])) * BigEndian(&dump[PixmapHeight * 4]) <= dump.size();
}

// The pixels of a dump of a true-colour screen; false on a dump of any
// other kind or one shorter than its header says.
bool DecodeXwd(const std::vector<uint8_t>& dump, std::vector<uint32_t>* pixels, int* width, int* height,
               std::string* error) {
    if (dump.size() < FieldCount * 4) {
        *error = "the screen dump is shorter than its header";
        return false;
    }
    uint32_t f[FieldCount];
    for (int i = 0; i < FieldCount; ++i) f[i] = BigEndian(&dump[size_t(i) * 4]);
    uint32_t bytesPerPixel = f[BitsPerPixel] / 8;
    // Rows may be padded, so BytesPerLine may exceed the pixels' own bytes but not fall below
    // them. The limit of 16384 also keeps that 32-bit product, at most 65536, from overflowing.
    if (f[PixmapFormat] != ZPixmap || (bytesPerPixel != 3 && bytesPerPixel != 4) || f[PixmapWidth] == 0 ||
        f[PixmapWidth] > 16384 || f[PixmapHeight] == 0 || f[PixmapHeight] > 16384 ||
        f[BytesPerLine] < f[PixmapWidth] * bytesPerPixel) {
        *error = "the screen dump is not of a true-colour screen";
        return false;
    }
    uint64_t start = uint64_t(f[HeaderSize]) + uint64_t(f[ColourCount]) * ColourEntrySize;
    if (start + uint64_t(f[BytesPerLine]) * f[PixmapHeight] > dump.size()) {
        *error = "the screen dump is shorter than its picture";
        return false;
    }
    *width = int(f[PixmapWidth]);
    *height = int(f[PixmapHeight]);
    pixels->assign(size_t(*width) * size_t(*height), 0);
    for (int y = 0; y < *height; ++y) {
        const uint8_t* row = dump.data() + start + uint64_t(y) * f[BytesPerLine];
        for (int x = 0; x < *width; ++x) {
            const uint8_t* p = row + size_t(x) * bytesPerPixel;
            uint32_t value = 0;
            for (uint32_t k = 0; k < bytesPerPixel; ++k) {
                uint32_t byte = p[k];
                // ByteOrder 0 means the least significant byte comes first: the bytes 11 22 33 00
                // (hex) give 0x00332211, and 0x11223300 in the other order.
                value |= f[ByteOrder] == 0 ? byte << (8 * k) : byte << (8 * (bytesPerPixel - 1 - k));
            }
            (*pixels)[size_t(y) * size_t(*width) + size_t(x)] =
                Channel(value, f[RedMask]) << 16 | Channel(value, f[GreenMask]) << 8 | Channel(value, f[BlueMask]);
        }
    }
    return true;
}

// A Windows path as the Unix programs of the Wine session see it; empty
// outside Wine.
std::string UnixPath(const char* path) {
    using ToUnix = char* (*)(const wchar_t*);
    // Only Wine's kernel32 exports this function, so a null pointer here is how plain Windows is
    // recognised.
    auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    wchar_t wide[MAX_PATH];
    if (!toUnix || !MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH)) return {};
    char* unix = toUnix(wide);
    if (!unix) return {};
    std::string result = unix;
    // Wine allocates the returned path on the process heap and leaves it to the caller to free,
    // hence the copy first.
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

// Runs a Unix program of the Wine session (its command line names its
// output file by its Unix path, {out}) and reads the file it wrote.
bool RunUnixProgram(const std::string& program, std::vector<uint8_t>* output, std::string* error) {
    char folder[MAX_PATH], file[MAX_PATH];
    // GetTempFileNameA, given 0, also creates the file, so every return after this point has to
    // delete it.
    if (!GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "scr", 0, file)) {
        *error = "no file for the screen dump";
        return false;
    }
    std::string unixFile = UnixPath(file);
    if (unixFile.empty()) {
        DeleteFileA(file);
        *error = "the X screen is photographed under Wine only";
        return false;
    }
    std::string line = program;
    // The program must contain {out}: without it find returns npos and replace throws. Only the
    // first occurrence is replaced.
    line.replace(line.find("{out}"), 5, unixFile);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        DeleteFileA(file);
        *error = "cannot run " + line;
        return false;
    }
    // A Unix program's end is not reported through its handle: the file is
    // read once it holds what the program writes, at most for a while.
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    // Up to 100 attempts with 50 ms between them, so about five seconds beyond the wait above.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Sharing for writing lets the file be opened while the Unix program may still be filling
        // it.
        HANDLE h =
            CreateFileA(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            LARGE_INTEGER size = {};
            GetFileSizeEx(h, &size);
            output->assign(size_t(size.QuadPart), 0);
            DWORD got = 0;
            if (size.QuadPart > 0 && !ReadFile(h, output->data(), DWORD(output->size()), &got, nullptr))
                output->clear();
            // Keeps just the bytes really read; an empty file or a failed read leaves the vector
            // empty.
            output->resize(got);
            CloseHandle(h);
        }
        if (XwdComplete(*output)) break;
        // A partial dump is dropped, so that after the last attempt an empty output means failure,
        // which the return value relies on.
        output->clear();
        Sleep(50);
    }
    DeleteFileA(file);
    if (output->empty()) *error = line + " wrote no screen dump";
    return !output->empty();
}

// The largest gap of the three colour channels, not their sum: 0x102030 against 0x10282F has gaps
// of 0, 8 and 1 and gives 8, which CompareScreenWith still accepts as equal.
int Difference(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int d = std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF));
        if (d > most) most = d;
    }
    return most;
}

}  // namespace

std::vector<uint32_t> PhotographScreen(int* width, int* height, std::string* error) {
    std::vector<uint8_t> dump;
    std::vector<uint32_t> pixels;
    *width = *height = 0;
    // Wine maps Z: to the Unix root by default, which lets CreateProcessA start a Unix binary by a
    // Windows path.
    if (!RunUnixProgram("Z:\\usr\\bin\\xwd -root -silent -out {out}", &dump, error)) return pixels;
    if (!DecodeXwd(dump, &pixels, width, height, error)) pixels.clear();
    return pixels;
}

std::vector<uint32_t> AreaOfPhoto(const std::vector<uint32_t>& photo, int photoWidth, int photoHeight, RECT area,
                                  int* width, int* height) {
    // Right and bottom are exclusive. An area from -10 to 50 is cut to 0 to 50 and gives 50
    // columns, beginning at the photograph's first.
    area.left = std::max<LONG>(area.left, 0);
    area.top = std::max<LONG>(area.top, 0);
    area.right = std::min<LONG>(area.right, photoWidth);
    area.bottom = std::min<LONG>(area.bottom, photoHeight);
    std::vector<uint32_t> part;
    *width = *height = 0;
    if (area.right <= area.left || area.bottom <= area.top || photo.size() < size_t(photoWidth) * size_t(photoHeight))
        return part;
    *width = area.right - area.left;
    *height = area.bottom - area.top;
    part.reserve(size_t(*width) * size_t(*height));
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x) part.push_back(photo[size_t(y) * size_t(photoWidth) + size_t(x)]);
    return part;
}

std::vector<uint32_t> ClientAreaOfPhoto(const std::vector<uint32_t>& photo, int photoWidth, int photoHeight,
                                        HWND window, int* width, int* height) {
    RECT client = {};
    GetClientRect(window, &client);
    // The rectangle is passed as two points, its top left and bottom right corners; a null target
    // window means screen coordinates.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return AreaOfPhoto(photo, photoWidth, photoHeight, client, width, height);
}

ScreenMatch CompareScreenWithPrint(HWND window) {
    int printWidth = 0, printHeight = 0;
    // The print is taken before the photograph, so a repaint between the two can show as a
    // difference.
    std::vector<uint32_t> print = PrintClientPixels(window, &printWidth, &printHeight);
    return CompareScreenWith(window, print, printWidth, printHeight);
}

ScreenMatch CompareScreenWith(HWND window, const std::vector<uint32_t>& print, int printWidth, int printHeight) {
    ScreenMatch match;
    int photoWidth = 0, photoHeight = 0;
    std::vector<uint32_t> photo = PhotographScreen(&photoWidth, &photoHeight, &match.error);
    // The photograph's error takes precedence: an empty print is reported only once a photograph
    // was had.
    if (photo.empty()) return match;
    if (print.empty()) {
        match.error = "the window printed nothing";
        return match;
    }
    int width = 0, height = 0;
    std::vector<uint32_t> seen = ClientAreaOfPhoto(photo, photoWidth, photoHeight, window, &width, &height);
    if (seen.empty()) {
        match.error = "the window is not on the screen";
        return match;
    }
    // Only the overlap of the two sizes is compared, each picture indexed by its own row width. A
    // size mismatch is therefore not counted as differing; it shows only in a smaller compared.
    for (int y = 0; y < height && y < printHeight; ++y) {
        for (int x = 0; x < width && x < printWidth; ++x) {
            ++match.compared;
            if (Difference(seen[size_t(y) * size_t(width) + size_t(x)],
                           print[size_t(y) * size_t(printWidth) + size_t(x)]) > 8)
                ++match.differing;
        }
    }
    return match;
}

ScreenMatch AwaitScreenMatch(HWND window, void (*pump)(int ms), int limitMs) {
    // The empty print is the signal to print the window anew in each round.
    return AwaitScreenMatch(window, {}, 0, 0, pump, limitMs);
}

ScreenMatch AwaitScreenMatch(HWND window, const std::vector<uint32_t>& print, int printWidth, int printHeight,
                             void (*pump)(int ms), int limitMs) {
    ScreenMatch match;
    DWORD start = GetTickCount();
    // The test comes last, so even a limit of 0 pumps and compares once, and a call may outlast
    // limitMs by one comparison. On a timeout the last result is returned with its differences and
    // no error.
    do {
        pump(50);
        // No pixels given: the window's own print, taken again each time.
        match =
            print.empty() ? CompareScreenWithPrint(window) : CompareScreenWith(window, print, printWidth, printHeight);
        // Zero differences count as agreement only if something was compared.
        if (!match.error.empty() || (match.compared > 0 && match.differing == 0)) break;
    } while (GetTickCount() - start < DWORD(limitMs));
    return match;
}
