// Under Wine and Xvfb: the viewer's file and sharing commands with their
// real dialogs, driven from a second thread as a user would (the dialog
// found among this process's windows, its controls filled, its buttons
// pressed): scenes dropped on the view and opened, failed opens, imports
// through a filter plug-in, a filter's reason for refusing a file, Save as
// with each precision, packages through the packaging tool's stand-in,
// password-protected scenes, mail through our MAPI32.DLL stand-in, the
// clipboard copy and the About window.
#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>
#include <commdlg.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "about_window_win32.h"
#include "command_dispatcher.h"
#include "drawing_scene.h"
#include "dropped_files.h"
#include "file_dialogs_win32.h"
#include "file_position.h"
#include "filter_calls.h"
#include "heap_text.h"
#include "layer_list.h"
#include "module_library.h"
#include "recent_files.h"
#include "resource.h"
#include "scene_file.h"
#include "scene_file_fixture.h"
#include "scene_reader.h"
#include "test_image.h"
#include "test_scene.h"
#include "test_wait.h"
#include "view_document.h"
#include "viewer_app_state.h"
#include "viewer_filters.h"
#include "viewer_link_win32.h"
#include "viewer_state.h"
#include "window_picture_win32.h"

namespace {

// The visible dialog of this process with that title; null after ms (a
// short ms where the test expects that no such dialog comes).
HWND WaitForDialog(const char* title, int ms = TestWaitLimitMs) {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindProcessWindow("#32770", title)) != nullptr; }, ms);
    return found;
}

BOOL CALLBACK CollectStatic(HWND window, LPARAM parameter) {
    char cls[32] = "", text[512] = "";
    GetClassNameA(window, cls, sizeof cls);
    if (_stricmp(cls, "Static") == 0 && GetWindowTextA(window, text, sizeof text) > 0)
        *reinterpret_cast<std::string*>(parameter) += text;
    return TRUE;
}

std::string TextsOf(HWND dialog) {
    std::string all;
    EnumChildWindows(dialog, CollectStatic, reinterpret_cast<LPARAM>(&all));
    return all;
}

void Press(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Answers the next message box of the viewer with OK and keeps its text.
struct MessageAnswer {
    std::string text;
    std::thread thread;
    MessageAnswer()
        : thread([this] {
              if (HWND box = WaitForDialog("QEB|JOV")) {
                  text = TextsOf(box);
                  Press(box, IDOK);
              }
          }) {}
    ~MessageAnswer() {
        if (thread.joinable()) thread.join();
    }
    const std::string& Text() {
        thread.join();
        return text;
    }
};

// A control of the save dialog's own part (a child dialog of the standard
// one), by its id.
struct FieldSearch {
    int id;
    HWND found;
};

BOOL CALLBACK VisitField(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<FieldSearch*>(param);
    char name[16] = "";
    GetClassNameA(GetParent(window), name, sizeof name);
    if (GetDlgCtrlID(window) != search->id || std::strcmp(name, "#32770") != 0) return TRUE;
    search->found = window;
    return FALSE;
}

HWND SaveField(HWND dialog, int id) {
    FieldSearch search = {id, nullptr};
    EnumChildWindows(dialog, VisitField, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The dialog's own fields lie below every standard control (the file list,
// the name and type fields, the buttons) and inside the dialog.
void ExpectOwnFieldsBelowStandardOnes(HWND dialog) {
    LONG standardBottom = 0;
    for (int id : {IDOK, IDCANCEL, 0x460, 0x470, 0x47c, 0x480}) {
        HWND control = GetDlgItem(dialog, id);
        RECT r;
        if (control && IsWindowVisible(control) && GetWindowRect(control, &r))
            standardBottom = std::max(standardBottom, r.bottom);
    }
    ASSERT_GT(standardBottom, 0);
    RECT inside;
    GetClientRect(dialog, &inside);
    MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&inside), 2);
    for (int id : {SaveOpenPasswordId, SaveWritePasswordId, SavePrecisionId}) {
        HWND field = SaveField(dialog, id);
        ASSERT_NE(field, nullptr) << id;
        RECT r;
        GetWindowRect(field, &r);
        EXPECT_TRUE(IsWindowVisible(field)) << id;
        EXPECT_GE(r.top, standardBottom) << id;
        EXPECT_LE(r.bottom, inside.bottom) << id;
        EXPECT_LE(r.right, inside.right) << id;
    }
}

// The save dialog: the file's path, the passwords and the precision item.
void FillSaveDialog(const std::string& path, const char* open, const char* write, int precisionItem) {
    HWND dialog = WaitForDialog("Save as...");
    ASSERT_NE(dialog, nullptr);
    ExpectOwnFieldsBelowStandardOnes(dialog);
    SendMessageA(dialog, CDM_SETCONTROLTEXT, 0x480, reinterpret_cast<LPARAM>(path.c_str()));
    SendMessageA(dialog, CDM_SETCONTROLTEXT, 0x47c, reinterpret_cast<LPARAM>(path.c_str()));
    HWND openEdit = SaveField(dialog, SaveOpenPasswordId);
    ASSERT_NE(openEdit, nullptr);
    EXPECT_TRUE(GetWindowLongA(openEdit, GWL_STYLE) & ES_PASSWORD);
    SetWindowTextA(openEdit, open);
    SetWindowTextA(SaveField(dialog, SaveWritePasswordId), write);
    if (precisionItem >= 0) SendMessageA(SaveField(dialog, SavePrecisionId), CB_SETCURSEL, WPARAM(precisionItem), 0);
    Press(dialog, IDOK);
}

void TypePasswords(const char* open, const char* write) {
    HWND dialog = WaitForDialog("Password");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(dialog, 143), GWL_STYLE) & ES_PASSWORD);
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(dialog, 144), GWL_STYLE) & ES_PASSWORD);
    SetDlgItemTextA(dialog, 143, open);
    SetDlgItemTextA(dialog, 144, write);
    Press(dialog, IDOK);
}

// Chooses a radio button of the package or send dialog, then OK.
void ChooseKind(const char* title, int button) {
    HWND dialog = WaitForDialog(title);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    Press(dialog, IDOK);
}

// A scene as a scene file holds it, read from where the file stands.
std::unique_ptr<ViewDocument> LoadAt(const std::string& path, int64_t start) {
    auto d = std::make_unique<ViewDocument>(64, 64);
    d->layers = new LayerList();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    bool read = FileSeek(file, start) && [&] {
        SceneReader reader = SceneReader::OnFile(file);
        return LoadScene(reader, *d, false) == SceneLoaded;
    }();
    std::fclose(file);
    return read ? std::move(d) : nullptr;
}

// The viewer started once for the program, showing a drawing's scene.
struct FilesWinTest : ::testing::Test {
    static ViewerLink* link;
    static TestDocument* drawn;
    static DrawingScene drawing;
    ScratchPath folder{"plan.jov"};
    std::string Path(const char* name) { return folder.path.substr(0, folder.path.size() - 8) + name; }

    static void SetUpTestSuite() {
        link = new ViewerLink(GetModuleHandleA(nullptr));
        ASSERT_TRUE(link->Start());
        drawn = new TestDocument(545, 431);
        Layer* square = AddSquare(drawn->list);
        square->triangles[0].colour = square->triangles[1].colour = 0x00C0FF;
        drawn->list.UpdateBounds();
        drawn->document.ComputeNormals();
        const float eye[3] = {0.5f, 0.5f, 5.0f}, target[3] = {0.5f, 0.5f, 0.0f};
        drawn->document.camera = MakeCamera(eye, target, 400, 545, 431, false);
        drawn->document.baseVisible = 0;
        drawing.scene = &drawn->document;
        link->SendDrawing(&drawing);
    }
    static void TearDownTestSuite() {
        link->ReleaseScene(&drawn->document);
        delete link;
        delete drawn;
    }
    void Run(int32_t command) { SendMessageA(link->drawWindow, WM_COMMAND, WPARAM(command), 0); }
    void Drop(const std::string& path) {
        HGLOBAL memory = MakeFileDrop(path);
        SendMessageA(link->drawWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    }
    void Show(const std::string& path) {
        ASSERT_TRUE(SaveScene(drawn->document, path.c_str(), 0));
        Drop(path);
        ASSERT_STREQ(ViewerApp().currentPath, path.c_str());
    }
};
ViewerLink* FilesWinTest::link = nullptr;
TestDocument* FilesWinTest::drawn = nullptr;
DrawingScene FilesWinTest::drawing;

// An opened scene shows its information text in the note over the view; a
// scene without one shows none.
TEST_F(FilesWinTest, AnOpenedSceneShowsItsInformationText) {
    auto note = [&] { return FindWindowExA(link->drawWindow, nullptr, "HastrelViewerCommentWindowClass", nullptr); };
    drawn->document.informationText = HeapCopy("About this plan");
    Show(folder.path);
    std::free(drawn->document.informationText);
    drawn->document.informationText = nullptr;
    HWND shown = note();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(IsWindowVisible(shown));
    Show(Path("plain.jov"));
    EXPECT_EQ(note(), nullptr);
}

TEST_F(FilesWinTest, ADroppedSceneOpensAndAFailedOneLeavesTheSceneShown) {
    Show(folder.path);
    ViewDocument* shown = Viewer().CurrentDocument;
    EXPECT_NE(shown, &drawn->document);
    EXPECT_EQ(shown->layers->layerCount, 1);
    EXPECT_STREQ(ReadRecentFiles().paths[0], folder.path.c_str());
    std::vector<uint8_t> bytes = ReadWholeFile(folder.path);
    std::vector<uint8_t> newer = bytes, incompatible = bytes, damaged(bytes.begin(), bytes.begin() + 60);
    newer[0] = 0x0A;
    incompatible[8 + 3] = 'X';
    const struct {
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {newer, "This file was made by a more recent version of the viewer."},
        {incompatible, "This file is incompatible with this version of the viewer."},
        {damaged, "Incorrect or damaged file."},
    };
    std::string other = Path("other.jov");
    for (const auto& c : cases) {
        WriteWholeFile(other, c.bytes);
        MessageAnswer answer;
        Drop(other);
        EXPECT_EQ(answer.Text().rfind(c.message, 0), 0u) << answer.Text();
        EXPECT_EQ(Viewer().CurrentDocument, shown);
        EXPECT_STREQ(ViewerApp().currentPath, folder.path.c_str());
    }
    // A path longer than the drop takes is refused with a message.
    MessageAnswer answer;
    Drop("C:\\" + std::string(1100, 'a') + ".jov");
    EXPECT_EQ(answer.Text(), "This path is too long.");
    EXPECT_EQ(Viewer().CurrentDocument, shown);
    // A drawing's scene sent by the host afterwards is shown under no
    // scene file's name.
    link->SendDrawing(&drawing);
    EXPECT_EQ(Viewer().CurrentDocument, &drawn->document);
    EXPECT_STREQ(ViewerApp().currentPath, "");
}

TEST_F(FilesWinTest, AnImportGoesThroughTheFilterPlugIn) {
    HMODULE module = LoadLibraryA("hv_test_filter.dll");
    ASSERT_NE(module, nullptr);
    auto dispatch = reinterpret_cast<FilterDispatch>(reinterpret_cast<void*>(GetProcAddress(module, "Dispatch")));
    LoadedFilter filter{dispatch, 3, FilterKindImport};
    AddLoadedFilter(&filter);
    Drop("C:\\models\\house.TST");
    EXPECT_STREQ(ViewerApp().currentPath, "C:\\models\\house.TST");
    ViewDocument* shown = Viewer().CurrentDocument;
    {
        MessageAnswer answer;
        Drop("C:\\models\\unsupported.tst");
        EXPECT_EQ(answer.Text(), "This DWG file format is not supported.");
    }
    EXPECT_EQ(Viewer().CurrentDocument, shown);
    ClearLoadedFilters();
    FreeLibrary(module);
}

// A filter module beside the program that refuses a file says why in the
// viewer's message, below the viewer's own words.
TEST_F(FilesWinTest, AFailedImportShowsTheFiltersReason) {
    ASSERT_GE(LoadViewerFilters(ModuleLibrary::ProgramDirectory().c_str()), 1);
    Show(folder.path);
    ViewDocument* shown = Viewer().CurrentDocument;
    const std::string broken = Path("broken.dgn");
    WriteWholeFile(broken, std::vector<uint8_t>(64, 0x55));
    {
        MessageAnswer answer;
        Drop(broken);
        EXPECT_EQ(answer.Text(), "File corrupted, import aborted.\n\nNot a valid DGN file");
    }
    EXPECT_EQ(Viewer().CurrentDocument, shown);
    EXPECT_STREQ(ViewerApp().currentPath, folder.path.c_str());
    UnloadViewerFilters();
}

TEST_F(FilesWinTest, SaveAsWritesEachPrecisionAndTheFilesOpenAgain) {
    Show(folder.path);
    const uint32_t precisions[] = {32, 16, 12, 8};
    for (int item = 0; item < 4; ++item) {
        std::string saved = Path(("saved" + std::to_string(item) + ".jov").c_str());
        std::thread user(FillSaveDialog, saved, "", "", item);
        Run(CmdSaveAs);
        user.join();
        ASSERT_TRUE(FileExists(saved)) << item;
        EXPECT_STREQ(ViewerApp().currentPath, saved.c_str());
        Drop(saved);
        ASSERT_STREQ(ViewerApp().currentPath, saved.c_str());
        EXPECT_EQ(Viewer().CurrentDocument->layers->geometryPrecision, precisions[item]);
        EXPECT_NEAR(Viewer().CurrentDocument->layers->layers[0]->vertices[2].x, 1.0f, 0.01f);
    }
}

// An export type of the save dialog: the name takes the type's extension
// and the export filter writes the file.
// The dialog opens in the shown scene's folder.
void ChooseExportType(const char* name, std::string* shownName) {
    HWND dialog = WaitForDialog("Save as...");
    ASSERT_NE(dialog, nullptr);
    SendMessageA(dialog, CDM_SETCONTROLTEXT, 0x480, reinterpret_cast<LPARAM>(name));
    SendMessageA(dialog, CDM_SETCONTROLTEXT, 0x47c, reinterpret_cast<LPARAM>(name));
    HWND types = GetDlgItem(dialog, 0x470);
    ASSERT_NE(types, nullptr);
    SendMessageA(types, CB_SETCURSEL, 1, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
    char shown[MAX_PATH] = "";
    SendMessageA(dialog, CDM_GETSPEC, sizeof shown, reinterpret_cast<LPARAM>(shown));
    *shownName = shown;
    Press(dialog, IDOK);
}

TEST_F(FilesWinTest, AnExportTypeGoesThroughItsFilter) {
    Show(folder.path);
    HMODULE module = LoadLibraryA("hv_test_filter.dll");
    ASSERT_NE(module, nullptr);
    auto dispatch = reinterpret_cast<FilterDispatch>(reinterpret_cast<void*>(GetProcAddress(module, "Dispatch")));
    LoadedFilter filter{dispatch, 3, FilterKindImport | FilterKindExport};
    AddLoadedFilter(&filter);
    std::string shownName;
    std::thread user(ChooseExportType, "copy.jov", &shownName);
    Run(CmdSaveAs);
    user.join();
    EXPECT_EQ(shownName, "copy.tst");
    char last[260] = "";
    CallFilter(3, 100, last, 0);
    EXPECT_STREQ(last, Path("copy.tst").c_str());
    EXPECT_STREQ(ViewerApp().currentPath, last);
    ClearLoadedFilters();
    FreeLibrary(module);
}

TEST_F(FilesWinTest, ANameLongerThanTheDialogTakesIsRefusedWithAMessage) {
    Show(folder.path);
    // A current path whose name has no room in the dialog's file buffer.
    std::string named = "C:\\" + std::string(256, 'n');
    std::strcpy(ViewerApp().currentPath, named.c_str());
    MessageAnswer answer;
    Run(CmdSaveAs);
    EXPECT_EQ(answer.Text(), "This path is too long.");
    EXPECT_EQ(WaitForDialog("Save as...", 300), nullptr);
    EXPECT_STREQ(ViewerApp().currentPath, named.c_str());
}

TEST_F(FilesWinTest, PasswordsGuardOpeningAndSaving) {
    Show(folder.path);
    std::string locked = Path("locked.jov");
    std::thread saver(FillSaveDialog, locked, "sesame", "scribe", -1);
    Run(CmdSaveAs);
    saver.join();
    ASSERT_TRUE(FileExists(locked));
    std::vector<uint8_t> bytes = ReadWholeFile(locked);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("sesame"), std::string::npos);
    Show(folder.path);
    ViewDocument* shown = Viewer().CurrentDocument;
    // A wrong open password does not open the scene at all.
    std::thread wrong(TypePasswords, "Sesame", "scribe");
    Drop(locked);
    wrong.join();
    EXPECT_EQ(Viewer().CurrentDocument, shown);
    EXPECT_STREQ(ViewerApp().currentPath, folder.path.c_str());
    EXPECT_EQ(ViewerApp().sceneSavable, 1);
    // The right ones open it for saving.
    std::thread right(TypePasswords, "sesame", "scribe");
    Drop(locked);
    right.join();
    EXPECT_STREQ(ViewerApp().currentPath, locked.c_str());
    EXPECT_EQ(ViewerApp().sceneSavable, 1);
    // A wrong write password opens it without saving.
    std::thread reader(TypePasswords, "sesame", "");
    Drop(locked);
    reader.join();
    EXPECT_STREQ(ViewerApp().currentPath, locked.c_str());
    EXPECT_EQ(ViewerApp().sceneSavable, 0);
    // Saving, packaging and mailing are refused: no dialog opens.
    for (int32_t command : {CmdSaveAs, CmdPackage, CmdSendByMail}) {
        bool opened = false;
        std::thread watcher([&] {
            for (const char* title : {"Save as...", "Package", "Send"}) {
                if (HWND dialog = WaitForDialog(title, 300)) {
                    opened = true;
                    Press(dialog, IDCANCEL);
                }
            }
        });
        Run(command);
        watcher.join();
        EXPECT_FALSE(opened) << command;
    }
    Show(folder.path);
}

TEST_F(FilesWinTest, PackagesAreBuiltByThePackagingTool) {
    Show(folder.path);
    const struct {
        int button;
        uint32_t kind;
    } cases[] = {{IDC_PACKAGE_BASIC, 100}, {IDC_PACKAGE_EXTENDED, 101}};
    for (const auto& c : cases) {
        std::string program = Path(("package" + std::to_string(c.kind) + ".exe").c_str());
        std::thread user([&] {
            ChooseKind("Package", c.button);
            FillSaveDialog(program, "", "", 1);
        });
        Run(CmdPackage);
        user.join();
        std::vector<uint8_t> bytes = ReadWholeFile(program);
        ASSERT_GT(bytes.size(), 16u) << c.kind;
        size_t start = bytes.size() - 4 - U32At(bytes, bytes.size() - 4);
        EXPECT_EQ(U32At(bytes, start - 4), c.kind);
        auto loaded = LoadAt(program, int64_t(start));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->layers->geometryPrecision, 16u);
        EXPECT_STREQ(ViewerApp().currentPath, folder.path.c_str());
    }
}

// Our MAPI32.DLL in the system folder, which the Wine session loads
// before its own.
void InstallMapiStandIn() {
    char here[MAX_PATH], system[MAX_PATH];
    GetModuleFileNameA(nullptr, here, MAX_PATH);
    *std::strrchr(here, '\\') = '\0';
    GetSystemDirectoryA(system, MAX_PATH);
    ASSERT_TRUE(
        CopyFileA((std::string(here) + "\\MAPI32.DLL").c_str(), (std::string(system) + "\\MAPI32.DLL").c_str(), FALSE));
}

TEST_F(FilesWinTest, MailHandsOverATemporaryFileThatIsGoneAfterwards) {
    InstallMapiStandIn();
    std::string named = Path("a;b.old.jov");
    Show(named);
    std::string record = Path("mail.txt");
    SetEnvironmentVariableA("MAPI_RECORD", record.c_str());
    std::thread user(ChooseKind, "Send", IDC_SEND_SCENE);
    Run(CmdSendByMail);
    user.join();
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string sent = std::string(temp) + (temp[std::strlen(temp) - 1] == '\\' ? "" : "\\") + "a;b.old.jov";
    std::vector<uint8_t> told = ReadWholeFile(record);
    EXPECT_EQ(std::string(told.begin(), told.end()),
              "flags=9 parent=1 subject= files=1\npath=" + sent + "\nname=a;b.old.jov\n");
    EXPECT_FALSE(FileExists(sent));
    auto attached = LoadAt(record + ".0", 0);
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->layers->layerCount, 1);
    // A mail client that fails still leaves no file behind.
    SetEnvironmentVariableA("MAPI_FAIL", "2");
    std::thread again(ChooseKind, "Send", IDC_SEND_SCENE);
    Run(CmdSendByMail);
    again.join();
    EXPECT_FALSE(FileExists(sent));
    SetEnvironmentVariableA("MAPI_FAIL", nullptr);
    SetEnvironmentVariableA("MAPI_RECORD", nullptr);
}

TEST_F(FilesWinTest, TheClipboardHoldsThePictureOfTheView) {
    Show(folder.path);
    {
        MessageAnswer answer;
        Run(CmdCopy);
        EXPECT_EQ(answer.Text(), "Image have been copy in the clipboard");
    }
    int width = 0, height = 0;
    std::vector<uint32_t> view = PrintClientPixels(link->drawWindow, &width, &height);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, width);
    EXPECT_EQ(info.bmHeight, height);
    BITMAPINFO header = {};
    header.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> copied(size_t(width) * size_t(height));
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, UINT(height), copied.data(), &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    CloseClipboard();
    for (uint32_t& p : copied) p &= 0xFFFFFF;
    SaveTestImage("clipboard_copy", copied, width, height);
    // The scene's picture, as OpenGL drew it in the window; the widget that
    // the paint draws over it in the corner is not in it.
    const ViewDocument* house = Viewer().HouseDocument;
    int cornerX = width - (house ? house->viewWidth : 0), cornerY = height - (house ? house->viewHeight : 0);
    size_t same = 0, compared = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (x >= cornerX && y >= cornerY) continue;
            size_t i = size_t(y) * width + x;
            same += copied[i] == view[i];
            ++compared;
        }
    EXPECT_EQ(same, compared);
    // The square stands out of the background around the view's centre.
    size_t square = 0;
    for (int y = height / 4; y < height * 3 / 4; ++y)
        for (int x = width / 4; x < width * 3 / 4; ++x) square += copied[size_t(y) * width + x] != copied[0];
    EXPECT_GT(square, 2000u);
}

// A clipboard held by another window takes no copy, and no message says
// it did.
TEST_F(FilesWinTest, ACopyThatFailedIsNotAnnounced) {
    Show(folder.path);
    ASSERT_TRUE(OpenClipboard(nullptr));
    bool announced = false;
    std::thread watcher([&] {
        if (HWND box = WaitForDialog("QEB|JOV", 1500)) {
            announced = true;
            Press(box, IDOK);
        }
    });
    Run(CmdCopy);
    watcher.join();
    CloseClipboard();
    EXPECT_FALSE(announced);
}

TEST_F(FilesWinTest, TheAboutWindowShowsItsPictureAndClosesOnAClick) {
    Run(CmdAbout);
    HWND about = FindProcessWindow(AboutWindowClass);
    ASSERT_NE(about, nullptr);
    RECT r, main;
    GetWindowRect(about, &r);
    GetWindowRect(link->mainWindow, &main);
    EXPECT_EQ(r.right - r.left, 350);
    EXPECT_EQ(r.bottom - r.top, 213);
    EXPECT_EQ(r.left, (main.left + main.right) / 2 - 175);
    int width = 0, height = 0;
    std::vector<uint32_t> shown = PrintClientPixels(about, &width, &height);
    SaveTestImage("about_window", shown, width, height);
    // The picture of the resources lies under the texts.
    HBITMAP picture = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(163));
    ASSERT_NE(picture, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    auto pictureAt = [&](int x, int y) {
        COLORREF c = GetPixel(dc, x, y);
        return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
    };
    for (POINT p : {POINT{2, 2}, POINT{340, 10}, POINT{20, 120}, POINT{300, 205}}) {
        EXPECT_EQ(shown[size_t(p.y) * size_t(width) + size_t(p.x)], pictureAt(p.x, p.y)) << p.x << "," << p.y;
    }
    // The copyright line is whole: no text runs into the right edge, where
    // a line too long for the window would be cut.
    int touched = 0;
    for (int y = 170; y < height; ++y) {
        for (int x = width - 8; x < width; ++x)
            touched += shown[size_t(y) * size_t(width) + size_t(x)] != pictureAt(x, y);
    }
    EXPECT_EQ(touched, 0);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    PostMessageA(about, WM_RBUTTONDOWN, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); }));
}

}  // namespace
