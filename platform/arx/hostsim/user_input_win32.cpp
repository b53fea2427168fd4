/*
 * Turns a key name or a mouse action into INPUT records and queues them with one SendInput call.
 * PressKey resolves the name first and sends nothing when that fails; MouseAt places the cursor
 * first, so that button events land at the point asked for. Both report success only when the
 * system took the whole batch.
 */
#include "user_input_win32.h"

#include <cctype>
#include <cstdlib>

namespace {

struct KeyName {
    const char* name;
    WORD key;
};
constexpr KeyName KeyNames[] = {{"ESC", VK_ESCAPE}, {"ENTER", VK_RETURN}, {"SPACE", VK_SPACE}, {"TAB", VK_TAB},
                                {"LEFT", VK_LEFT},  {"RIGHT", VK_RIGHT},  {"UP", VK_UP},       {"DOWN", VK_DOWN},
                                {"HOME", VK_HOME},  {"END", VK_END},      {"PGUP", VK_PRIOR},  {"PGDN", VK_NEXT},
                                {"DEL", VK_DELETE}};

// Tries the forms in order; 0 means none matched. A lone digit is its key, so "5" gives 0x35 and
// not code 5, while "13" and "0x0D" both reach strtol, whose base 0 reads either.
WORD KeyCode(const std::string& key) {
    if (key.size() == 1 && (std::isalnum(static_cast<unsigned char>(key[0])) != 0))
        return WORD(std::toupper(static_cast<unsigned char>(key[0])));
    for (const KeyName& k : KeyNames)
        if (key == k.name) return k.key;
    if (key.size() >= 2 && key[0] == 'F' && std::isdigit(static_cast<unsigned char>(key[1]))) {
        int n = std::atoi(key.c_str() + 1);
        // The function keys have consecutive codes: "F5" gives VK_F1 + 4.
        if (n >= 1 && n <= 12) return WORD(VK_F1 + n - 1);
    }
    char* end = nullptr;
    long code = std::strtol(key.c_str(), &end, 0);
    if (end && *end == 0 && code > 0 && code < 256) return WORD(code);
    return 0;
}

bool Send(INPUT* inputs, UINT count) { return SendInput(count, inputs, sizeof(INPUT)) == count; }

INPUT MouseInput(DWORD flags) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

}  // namespace

bool PressKey(const std::string& key) {
    WORD code = KeyCode(key);
    if (code == 0) return false;
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = code;
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return Send(inputs, 2);
}

bool MouseAt(HWND window, int x, int y, MouseAction action, char button) {
    if (!window) return false;
    POINT p = {x, y};
    // SetCursorPos takes screen coordinates, so the point is converted in place.
    ClientToScreen(window, &p);
    if (!SetCursorPos(p.x, p.y)) return false;
    INPUT inputs[3] = {MouseInput(MOUSEEVENTF_MOVE), MouseInput(0), MouseInput(0)};
    DWORD down = button == 'R' ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    DWORD up = button == 'R' ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    // The move goes out for every action; a Click adds down, then up, making 3.
    UINT count = 1;
    if (action == MouseAction::Down || action == MouseAction::Click) inputs[count++].mi.dwFlags = down;
    if (action == MouseAction::Up || action == MouseAction::Click) inputs[count++].mi.dwFlags = up;
    return Send(inputs, count);
}
