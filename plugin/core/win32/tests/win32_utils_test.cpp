// The platform wrappers: the string table through LoadStringA, the colour
// dialog, the browser started from the ".htm" association, client size
// and point tests.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "annotation.h"
#include "string_resources.h"
#include "test_wait.h"
#include "viewer_windows_win32.h"
#include "win32_utils.h"

namespace {

// The loader is shared by the whole process, so it is installed before the first lookup and
// removed at the end, leaving none set for other tests. An id without a string, here 4242, reads
// as an empty text.
TEST(Win32Utils, StringTableComesFromTheModule) {
    InstallStringTableLoader();
    Annotation note = {};
    note.type = AnnotationArrow;
    EXPECT_STREQ(note.TypeName(), "Arrow");
    EXPECT_STREQ(LoadResString(13102), "Ellipse");
    EXPECT_STREQ(LoadResString(4242), "");
    SetStringTableLoader(nullptr);
}

// Closes the colour dialog of this thread with a button once it is open.
WPARAM closingButton = IDOK;

// EnumThreadWindows goes on while this returns TRUE and stops at FALSE. The class "#32770" is the
// one Windows gives its standard dialogs, so other windows of the thread are passed over.
BOOL CALLBACK CloseDialog(HWND window, LPARAM found) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof(name));
    if (std::string(name) != "#32770") return TRUE;
    // The message is posted, not sent, so the enumeration finishes before the dialog acts on it. A
    // WM_COMMAND with the button's id works like a click.
    PostMessageA(window, WM_COMMAND, closingButton, 0);
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

// Called from the dialog's own message loop, on the test's thread. While no dialog is found the
// timer stays alive and tries again 50 ms later.
void CALLBACK CloseColourDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    bool found = false;
    EnumThreadWindows(GetCurrentThreadId(), CloseDialog, LPARAM(&found));
    if (found) KillTimer(nullptr, timer);
}

// The colour must come back unchanged either way: OK returns the colour the dialog started from,
// and Cancel stores nothing.
TEST(Win32Utils, ColourDialogAnswersOkOrCancel) {
    const struct {
        WPARAM button;
        bool chosen;
    } cases[] = {{IDOK, true}, {IDCANCEL, false}};
    for (const auto& c : cases) {
        closingButton = c.button;
        // The timer has to start first, because ChooseColour blocks until the dialog closes.
        // Without a window SetTimer picks its own id, which must be kept for KillTimer.
        UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseColourDialog);
        COLORREF colour = 0x123456;
        EXPECT_EQ(ChooseColour(&colour), c.chosen);
        EXPECT_EQ(colour, 0x123456u);
        // Stops the timer if the dialog never appeared; after a successful close it is already
        // gone and the call changes nothing.
        KillTimer(nullptr, timer);
    }
}

// A ".htm" association whose open command writes a file named by the
// target: the command line is the command, a blank and the target.
TEST(Win32Utils, BrowserStartsTheRegisteredOpenCommand) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string marker = std::string(temp) + "hv_browser_opened.txt";
    // A marker left by an earlier run would make the wait below succeed at once.
    DeleteFileA(marker.c_str());
    HKEY key;
    // If the key cannot be created, the test ends here, before the ".htm" association has been
    // touched.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "HvTestPage\\shell\\open\\command", 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // With the blank and the target appended, the shell runs "echo opened> <marker path>" and so
    // creates the marker. The size stored below includes the terminator.
    const char command[] = "cmd.exe /c echo opened>";
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command), sizeof(command));
    RegCloseKey(key);
    // The current association is kept so that it can be put back after the browser call.
    char previous[100] = {};
    LONG size = sizeof(previous);
    bool hadType = RegQueryValueA(HKEY_CLASSES_ROOT, ".htm", previous, &size) == ERROR_SUCCESS;
    RegSetValueA(HKEY_CLASSES_ROOT, ".htm", REG_SZ, "HvTestPage", 10);

    OpenInBrowser(marker.c_str());
    // OpenInBrowser does not wait for the process it starts, so the file may appear some time
    // after the call returns.
    EXPECT_TRUE(WaitUntil([&] { return GetFileAttributesA(marker.c_str()) != INVALID_FILE_ATTRIBUTES; }));

    if (hadType) RegSetValueA(HKEY_CLASSES_ROOT, ".htm", REG_SZ, previous, DWORD(std::strlen(previous)));
    else RegDeleteKeyA(HKEY_CLASSES_ROOT, ".htm");
    // RegDeleteKeyA refuses a key that still has subkeys, so the deepest goes first.
    RegDeleteKeyA(HKEY_CLASSES_ROOT, "HvTestPage\\shell\\open\\command");
    RegDeleteKeyA(HKEY_CLASSES_ROOT, "HvTestPage\\shell\\open");
    RegDeleteKeyA(HKEY_CLASSES_ROOT, "HvTestPage\\shell");
    RegDeleteKeyA(HKEY_CLASSES_ROOT, "HvTestPage");
    DeleteFileA(marker.c_str());
}

TEST(Win32Utils, ClientSizeAndPointInRect) {
    // A bare WS_POPUP window has no border or caption, so its client area equals the 120 x 80
    // asked for.
    HWND window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 120, 80, nullptr, nullptr, nullptr, nullptr);
    int width = 0, height = 0;
    GetClientSize(window, &width, &height);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 80);
    DestroyWindow(window);
    const RECT r = {10, 10, 20, 20};
    EXPECT_TRUE(PointInRect(r, 10, 19));
    EXPECT_FALSE(PointInRect(r, 20, 15));  // right and bottom are outside
}

}  // namespace
