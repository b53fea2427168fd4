// Opening, saving, packaging and mailing scenes through the viewer's file
// commands, with the dialogs answered by a scripted shell: passwords in
// their stored form, the recent files, the mail command's temporary file,
// and opens that fail leaving the current scene as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "file_commands.h"
#include "file_paths.h"
#include "files_test_shell.h"
#include "filter_calls.h"
#include "load_budget.h"
#include "recent_files.h"
#include "scene_file.h"
#include "scene_file_fixture.h"
#include "scene_open.h"
#include "scene_passwords.h"
#include "test_scene.h"
#include "toolbar_layout.h"
#include "user_settings.h"
#include "viewer_app_state.h"
#include "viewer_settings.h"
#include "viewer_state.h"

namespace {

// Stores a typed password the way a scene keeps it. ScramblePassword rewrites the buffer in place,
// so the returned text is the digest, or stays empty for empty input.
std::string Stored(const char* typed) {
    char text[PasswordSize] = {};
    std::snprintf(text, sizeof text, "%s", typed);
    ScramblePassword(text);
    return text;
}

TEST(ScenePasswords, AreStoredAsSaltedDigestsThatOnlyTheTypedTextMatches) {
    std::string stored = Stored("secret");
    EXPECT_EQ(stored.size(), 20u);
    EXPECT_EQ(stored.find("secret"), std::string::npos);
    EXPECT_NE(Stored("secret"), stored);  // a fresh salt each time
    EXPECT_TRUE(PasswordMatches("secret", stored.c_str()));
    EXPECT_TRUE(PasswordMatches("secret", Stored("secret").c_str()));
    for (const char* wrong : {"Secret", "secre", "secret!", ""}) EXPECT_FALSE(PasswordMatches(wrong, stored.c_str()));
    // Empty stays empty; a stored text that is not a digest matches nothing.
    EXPECT_EQ(Stored(""), "");
    EXPECT_FALSE(PasswordMatches("secret", "secret"));
    // Of a typed password, 19 characters count.
    std::string twenty = Stored("abcdefghijklmnopqrst");
    EXPECT_TRUE(PasswordMatches("abcdefghijklmnopqrst", twenty.c_str()));
    EXPECT_TRUE(PasswordMatches("abcdefghijklmnopqrs", twenty.c_str()));
    // Eighteen characters fail where 19 pass, so the 19th still counts and just the 20th is
    // ignored.
    EXPECT_FALSE(PasswordMatches("abcdefghijklmnopqr", twenty.c_str()));
}

// One known digest, so that a change of the transformation (which would
// lock every saved scene out) is seen.
TEST(ScenePasswords, KeepTheirTransformation) { EXPECT_TRUE(PasswordMatches("plan", "abcd.TDxy0VQkKrwoFIt")); }

// The list lives in the user's settings, which outlast a test and the process. It is therefore
// emptied both before and after each test, so that neither an earlier run nor this one leaks
// entries.
struct RecentFilesTest : ::testing::Test {
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        UserSettingsKey key(ViewerSettingsKey);
        for (const char* name :
             {"Last File Open0", "Last File Open1", "Last File Open2", "Last File Open3", "Last File Open4"})
            key.DeleteValue(name);
    }
    // Joins the paths in order, each followed by a semicolon, so one string comparison checks
    // content, order and count together.
    static std::string List() {
        RecentFiles r = ReadRecentFiles();
        std::string all;
        for (int i = 0; i < r.count; ++i) all += std::string(r.paths[i]) + ";";
        return all;
    }
};

TEST_F(RecentFilesTest, NewestFirstFiveAtMostWithoutRegardToCase) {
    static const std::string tooLong(300, 'p');
    const char* TooLong = tooLong.c_str();
    // The starting list is written straight to the settings, so its order does not depend on
    // AddRecentFile. With a to e stored, adding f pushes e out. Adding c:\x.JOV removes the entry
    // C:\X.jov from the middle and puts the new spelling first. A 300 character path leaves the
    // list as it was.
    const struct {
        std::vector<const char*> before;
        const char* added;
        const char* after;
    } cases[] = {
        {{}, "a", "a;"},
        {{"a", "b", "c", "d"}, "e", "e;a;b;c;d;"},
        {{"a", "b", "c", "d", "e"}, "f", "f;a;b;c;d;"},
        {{"a", "b", "C:\\X.jov", "d", "e"}, "c:\\x.JOV", "c:\\x.JOV;a;b;d;e;"},
        {{"a", "b", "c"}, "a", "a;b;c;"},
        {{"a", "b"}, TooLong, "a;b;"},
    };
    for (const auto& c : cases) {
        Clear();
        for (size_t i = 0; i < c.before.size(); ++i)
            WriteSettingString(("Last File Open" + std::to_string(i)).c_str(), c.before[i]);
        AddRecentFile(c.added);
        EXPECT_EQ(List(), c.after) << c.added;
    }
    // The list ends at the first missing value.
    Clear();
    // Value 1 is absent, so c in value 2 is not reached although it is stored.
    WriteSettingString("Last File Open0", "a");
    WriteSettingString("Last File Open2", "c");
    EXPECT_EQ(List(), "a;");
}

TEST(FilePaths, TheHelpPageLiesInTheModulesFolder) {
    char page[64];
    EXPECT_TRUE(HelpPagePath(page, sizeof page, "C:\\acad 2002\\Plexund.arx"));
    EXPECT_STREQ(page, "C:\\acad 2002\\help_files\\jovlink\\help.htm");
    // A refusal also empties the buffer, which still holds the path from the call before. A caller
    // that ignores the result does not pick up a stale page.
    EXPECT_FALSE(HelpPagePath(page, sizeof page, "Plexund.arx"));  // no folder
    EXPECT_STREQ(page, "");
    const char* module = "C:\\a\\Plexund.arx";
    // The exact size including the terminating null: 32 characters plus 1 is 33. A buffer of 33 is
    // enough, while 32 is refused.
    const size_t needed = std::strlen("C:\\a\\help_files\\jovlink\\help.htm") + 1;
    EXPECT_TRUE(HelpPagePath(page, needed, module));
    EXPECT_FALSE(HelpPagePath(page, needed - 1, module));
    EXPECT_STREQ(page, "");
}

TEST(FilePaths, TheMailFileTakesTheSceneNameAndTheKindsExtension) {
    // Just the last extension is replaced, so tower.old keeps its inner dot. The dot in the folder
    // my.models is not taken for an extension. An empty current path, as with a scene not yet
    // saved, falls back to 3D_model. Kind 0 gives .jov, kinds 100 and 101 give .exe.
    const struct {
        const char* current;
        uint32_t kind;
        const char* file;
    } cases[] = {
        {"C:\\models\\tower.old.jov", 100, "T\\tower.old.exe"},
        {"C:\\models\\tower.old.jov", 0, "T\\tower.old.jov"},
        {"C:\\my.models\\tower", 101, "T\\tower.exe"},
        {"", 0, "T\\3D_model.jov"},
    };
    char buffer[RunFilePathSize];
    for (const auto& c : cases) {
        ASSERT_TRUE(MailFilePath(buffer, sizeof buffer, "T\\", c.current, c.kind));
        EXPECT_STREQ(buffer, c.file);
    }
    // A result that does not fit is refused, not cut.
    char small[16];
    // T\tower.old.jov has 15 characters and needs 16 with its null, so size 15 is one short and
    // size 16 fits exactly.
    EXPECT_FALSE(MailFilePath(small, 15, "T\\", "a\\tower.old.jov", 0));
    EXPECT_STREQ(small, "");
    EXPECT_TRUE(MailFilePath(small, 16, "T\\", "a\\tower.old.jov", 0));
}

// A scene file with one coloured square, and the viewer with a scene of
// its own shown, whose state the failed opens must keep.
struct OpenSceneTest : ::testing::Test {
    FilesTestShell shell;
    // The scene on show while a test runs. Viewer() holds a plain pointer to it, which TearDown
    // has to clear before this member is destroyed.
    TestDocument shown;
    ScratchPath folder{"plan.jov"};
    // Initialised from folder, so it must stay declared after it. The path ends in plan.jov, and
    // tests cut its last 4 or 8 characters to build other names.
    std::string path = folder.path;

    // Saves the file under the medium scheme and then switches the viewer to the light one. A load
    // that touches viewer state shows up as a change from light to medium.
    void SetUp() override {
        TestDocument scene;
        Layer* layer = AddSquare(scene.list);
        // A colour other than zero keeps the scene from counting as uncoloured, which would make
        // the load recolour it.
        layer->triangles[0].colour = 0x0000FF;
        scene.list.UpdateBounds();
        Viewer().ColourScheme = SchemeMedium;
        ASSERT_TRUE(SaveScene(scene.document, path.c_str(), 0));
        // The shown scene's colours differ from the file's.
        Viewer().CurrentDocument = &shown.document;
        Viewer().ColourScheme = SchemeLight;
        std::strcpy(ViewerApp().currentPath, "C:\\shown.jov");
        ViewerApp().sceneSavable = 1;
    }
    // Viewer() and the loaded filters are shared by the whole process, so both are reset here. The
    // shown document dies with the fixture right after this, and the viewer must not go on
    // pointing at it.
    void TearDown() override {
        Viewer().CurrentDocument = nullptr;
        ClearLoadedFilters();
    }
    // Checks the document, its path and the colour scheme. It does not check sceneSavable, so a
    // test that cares about that flag compares it separately.
    void ExpectShownSceneKept() {
        EXPECT_EQ(Viewer().CurrentDocument, &shown.document);
        EXPECT_STREQ(ViewerApp().currentPath, "C:\\shown.jov");
        EXPECT_EQ(Viewer().ColourScheme, uint32_t(SchemeLight));
    }
    // Saves the scene with the passwords typed in the save dialog.
    std::string savedOpen, savedWrite;
    // Gives the scene file new passwords by opening it, saving it over itself and then putting the
    // shown document and path back. The colour scheme and sceneSavable are not put back, so a
    // caller that goes on to use ExpectShownSceneKept must set the scheme to light first.
    void SaveWithPasswords(const char* open, const char* write) {
        // The file may already carry passwords from an earlier call, so the prompt is answered
        // with the ones saved last. They are empty on the first call, when the file has none.
        shell.promptOpen = savedOpen;
        shell.promptWrite = savedWrite;
        shell.promptAnswer = 1;
        ASSERT_TRUE(OpenScene(path.c_str(), nullptr));
        savedOpen = open;
        savedWrite = write;
        shell.chosenPath = path;
        shell.typedOpen = open;
        shell.typedWrite = write;
        SaveSceneAs();
        // The open made the loaded scene current and the save set its path, so both are pointed
        // back at the shown scene.
        Viewer().CurrentDocument = &shown.document;
        std::strcpy(ViewerApp().currentPath, "C:\\shown.jov");
    }
};

TEST_F(OpenSceneTest, AnOpenedSceneBecomesCurrentWithItsPath) {
    Viewer().ColourScheme = SchemeLight;
    ASSERT_TRUE(OpenScene(path.c_str(), nullptr));
    ViewDocument* d = Viewer().CurrentDocument;
    ASSERT_EQ(d, OpenedScene());
    EXPECT_STREQ(ViewerApp().currentPath, path.c_str());
    EXPECT_EQ(d->layers->layerCount, 1);
    EXPECT_EQ(d->viewWidth, 120);
    EXPECT_EQ(ViewerApp().sceneSavable, 1);
    EXPECT_EQ(shell.prompts, 0);
    EXPECT_TRUE(shell.messages.empty());
    // The scene's own colour scheme came with it.
    EXPECT_EQ(Viewer().ColourScheme, uint32_t(SchemeMedium));
}

// A dropped scene shows the toolbar groups kept for the next start, added
// to those shown, and leaves the kept value as it was.
TEST_F(OpenSceneTest, ADroppedSceneShowsTheKeptToolbarGroupsAndKeepsThem) {
    // The kept groups are combined bit by bit with those shown: 0x20A together with 6 gives 0x20E.
    // Bit 1 is set in both values, so adding them as numbers would give 0x210 instead.
    const uint32_t kept = 0x20A;
    ViewerApp().toolbarState = kept;
    // The value is placed in the settings as well as in the viewer's state, because the drop must
    // leave both copies alone.
    WriteSettingDword("Toolbar State", &kept);
    ToolbarLayout().current = 6;
    ASSERT_TRUE(OpenDroppedFile(path.c_str()));
    EXPECT_EQ(ToolbarLayout().current, 0x20Eu);
    EXPECT_EQ(ViewerApp().toolbarState, kept);
    uint32_t stored = 0;
    ASSERT_TRUE(ReadSettingDword("Toolbar State", &stored));
    EXPECT_EQ(stored, kept);
    // The toolbar layout and state are global and TearDown does not touch them, so they are put
    // back here for the tests that follow.
    ToolbarLayout() = ToolbarLayoutState{};
    ViewerApp().toolbarState = 3;
}

TEST_F(OpenSceneTest, TheExtensionIsFoundWithoutRegardToCase) {
    // Cuts the 8 characters of plan.jov and puts the upper case name in their place. The file
    // itself is renamed too, so that it is found on a file system that tells case apart.
    std::string upper = path.substr(0, path.size() - 8) + "PLAN.JOV";
    std::rename(path.c_str(), upper.c_str());
    EXPECT_TRUE(OpenScene(upper.c_str(), nullptr));
    EXPECT_STREQ(ViewerApp().currentPath, upper.c_str());
}

TEST_F(OpenSceneTest, ANewerIncompatibleOrDamagedFileGivesItsMessageAndKeepsTheScene) {
    std::vector<uint8_t> bytes = ReadWholeFile(path);
    // Each variant starts from a copy of the good file and differs in one respect, so each message
    // can be traced to its own cause. The damaged one ends halfway through.
    std::vector<uint8_t> newer = bytes, incompatible = bytes, damaged = bytes;
    newer[0] = 0x0A;
    incompatible[8 + 14] = 'X';
    damaged.resize(bytes.size() / 2);
    const struct {
        std::vector<uint8_t> bytes;
        uint32_t message;
    } cases[] = {{newer, 12500}, {incompatible, 12501}, {damaged, 12502}};
    for (const auto& c : cases) {
        WriteWholeFile(path, c.bytes);
        // The shell collects messages, so the list is emptied per case to show that each failure
        // gives exactly one.
        shell.messages.clear();
        EXPECT_FALSE(OpenScene(path.c_str(), nullptr));
        EXPECT_EQ(shell.messages, std::vector<uint32_t>{c.message});
        ExpectShownSceneKept();
    }
}

// A scene that asks for more than the load's budget fails as too large:
// the memory message, the shown scene kept, and the next open works.
TEST_F(OpenSceneTest, ASceneLargerThanTheBudgetGivesTheMemoryMessageAndKeepsTheScene) {
    SetLoadBudget(64);
    shell.messages.clear();
    EXPECT_FALSE(OpenScene(path.c_str(), nullptr));
    // Zero takes the small limit off again, and the same file then opens at the end of the test.
    // The budget is global, so leaving it at 64 would make later opens fail.
    SetLoadBudget(0);
    EXPECT_EQ(shell.messages, std::vector<uint32_t>{StringOutOfMemory});
    ExpectShownSceneKept();
    EXPECT_TRUE(OpenScene(path.c_str(), nullptr));
}

TEST_F(OpenSceneTest, ScenesAreOpenedOnlyAsFilesOrFromAGivenProgramFile) {
    // Four refusals without any message: no extension, a program name without an open file, a
    // scene file that does not exist, and an extension that no filter handles.
    EXPECT_FALSE(OpenScene((path.substr(0, path.size() - 4)).c_str(), nullptr));
    EXPECT_FALSE(OpenScene((path.substr(0, path.size() - 4) + ".exe").c_str(), nullptr));
    EXPECT_FALSE(OpenScene((path + "x.jov").c_str(), nullptr));
    // An extension no filter takes: silently refused.
    EXPECT_FALSE(OpenScene((path.substr(0, path.size() - 4) + ".dgn").c_str(), nullptr));
    EXPECT_TRUE(shell.messages.empty());
    ExpectShownSceneKept();
    // A path longer than the viewer's path is refused with a message.
    std::string longPath = std::string(300, 'a') + ".jov";
    EXPECT_FALSE(OpenScene(longPath.c_str(), nullptr));
    EXPECT_EQ(shell.messages, std::vector<uint32_t>{StringPathTooLong});
    ExpectShownSceneKept();
    // A scene appended to a program is read from where its file stands.
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // With a file handed in, the scene is read from that handle and the program path need not
    // exist. The upper case extension is accepted as well. The caller keeps the handle and closes
    // it afterwards.
    EXPECT_TRUE(OpenScene("C:\\viewer\\plan.EXE", file));
    std::fclose(file);
    EXPECT_EQ(Viewer().CurrentDocument->layers->layerCount, 1);
}

TEST_F(OpenSceneTest, TheOpenPasswordGuardsTheSceneAndTheWritePasswordItsSaving) {
    SaveWithPasswords("open sesame", "scribe");
    std::vector<uint8_t> bytes = ReadWholeFile(path);
    std::string text(bytes.begin(), bytes.end());
    // Neither password may be readable in the saved bytes. Searching for part of the open password
    // is enough to find it.
    EXPECT_EQ(text.find("sesame"), std::string::npos);
    EXPECT_EQ(text.find("scribe"), std::string::npos);
    // The open password decides whether the scene opens, and the write password whether it can be
    // saved. A wrong or empty write password still opens the scene, but not for saving. A right
    // write password does not make up for a wrong open one. Answers 2 and 0 refuse even when both
    // passwords are right.
    const struct {
        const char *open, *write;
        int32_t answer;
        bool opens, savable;
    } cases[] = {
        {"open sesame", "scribe", 1, true, true},
        {"open sesame", "wrong", 1, true, false},
        {"open sesame", "", 1, true, false},
        {"Open sesame", "scribe", 1, false, false},
        {"", "scribe", 1, false, false},
        {"open sesame", "scribe", 2, false, false},
        {"open sesame", "scribe", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.open) + "/" + c.write + "/" + std::to_string(c.answer));
        // A case that opens replaces the document, path, scheme and savable flag, so all four are
        // set again before each case. Otherwise a later refusal would be compared with the scene
        // opened before it.
        Viewer().CurrentDocument = &shown.document;
        Viewer().ColourScheme = SchemeLight;
        std::strcpy(ViewerApp().currentPath, "C:\\shown.jov");
        ViewerApp().sceneSavable = 1;
        shell.promptOpen = c.open;
        shell.promptWrite = c.write;
        shell.promptAnswer = c.answer;
        EXPECT_EQ(OpenScene(path.c_str(), nullptr), c.opens);
        EXPECT_TRUE(shell.askedOpen && shell.askedWrite);
        if (!c.opens) {
            ExpectShownSceneKept();
            EXPECT_EQ(ViewerApp().sceneSavable, 1);  // the shown scene's
        } else {
            EXPECT_EQ(ViewerApp().sceneSavable, c.savable ? 1 : 0);
        }
    }
    // Only a write password: the scene opens, its saving follows the entry.
    SaveWithPasswords("", "scribe");
    for (const char* entry : {"scribe", "wrong"}) {
        shell.promptWrite = entry;
        shell.promptAnswer = 1;
        ASSERT_TRUE(OpenScene(path.c_str(), nullptr));
        EXPECT_FALSE(shell.askedOpen);
        // The first letter tells the right entry, scribe, from wrong.
        EXPECT_EQ(ViewerApp().sceneSavable, entry[0] == 's' ? 1 : 0);
    }
    // Only an open password: the right one opens the scene for saving.
    shell.promptWrite = "scribe";
    // The file still has the write password scribe at this point. The helper answers the prompt
    // with it and then saves the scene without one.
    SaveWithPasswords("sesame", "");
    shell.promptOpen = "sesame";
    ASSERT_TRUE(OpenScene(path.c_str(), nullptr));
    // The prompt asks just for passwords the scene has. The write entry left over in the shell
    // therefore plays no part, and the scene is savable.
    EXPECT_FALSE(shell.askedWrite);
    EXPECT_EQ(ViewerApp().sceneSavable, 1);
}

TEST_F(OpenSceneTest, AnUncolouredSceneIsShownInTheDefaultColour) {
    TestDocument plain;
    Layer* square = AddSquare(plain.list);
    // Zero in both triangles makes the whole scene count as uncoloured, and the load then gives
    // each triangle the default colour.
    square->triangles[0].colour = square->triangles[1].colour = 0;
    ASSERT_TRUE(SaveScene(plain.document, path.c_str(), 0));
    ASSERT_TRUE(OpenScene(path.c_str(), nullptr));
    const Layer* layer = Viewer().CurrentDocument->layers->layers[0];
    EXPECT_EQ(layer->triangles[0].colour, 15377542u);
    EXPECT_EQ(layer->triangles[1].colour, 15377542u);
    // One coloured triangle keeps every colour.
    TestDocument coloured;
    square = AddSquare(coloured.list);
    square->triangles[0].colour = 0;
    square->triangles[1].colour = 0x00FF00;
    ASSERT_TRUE(SaveScene(coloured.document, path.c_str(), 0));
    ASSERT_TRUE(OpenScene(path.c_str(), nullptr));
    // The second open replaced the current document, so the layer is fetched anew instead of using
    // the earlier pointer.
    layer = Viewer().CurrentDocument->layers->layers[0];
    EXPECT_EQ(layer->triangles[0].colour, 0u);
    EXPECT_EQ(layer->triangles[1].colour, 0x00FF00u);
}

// The filters' answers to an import, and an import that runs out of memory.
int32_t importAnswer = 1;
// Stands in for an import filter. It claims the pattern *.tst, reads no file and returns whatever
// importAnswer holds. A negative value throws bad_alloc instead, as an import that runs out of
// memory would.
intptr_t HV_FILTER_CALL ImportingDispatch(int32_t op, void* arg, int32_t) {
    switch (op) {
    case FilterOpPattern: std::strcpy(static_cast<char*>(arg), "*.tst"); return 1;
    case FilterOpImport:
        if (importAnswer < 0) throw std::bad_alloc();
        return importAnswer;
    default: return 0;
    }
}

TEST_F(OpenSceneTest, ImportsGoThroughTheFilterOfTheExtension) {
    LoadedFilter filter{ImportingDispatch, 4, FilterKindImport};
    AddLoadedFilter(&filter);
    // Answers 2 and 3 have messages of their own, while 0 and the unknown 7 share 12102. The
    // successful answer 1 comes last, because it replaces the shown scene that the refused cases
    // are checked against.
    const struct {
        int32_t answer;
        bool opens;
        std::vector<uint32_t> messages;
    } cases[] = {{2, false, {12100}},
                 {3, false, {12101}},
                 {0, false, {12102}},
                 {7, false, {12102}},
                 {-1, false, {StringOutOfMemory}},
                 {1, true, {}}};
    for (const auto& c : cases) {
        importAnswer = c.answer;
        shell.messages.clear();
        // The upper case extension has to match the filter's lower case pattern.
        EXPECT_EQ(OpenScene("C:\\in\\model.TST", nullptr), c.opens) << c.answer;
        EXPECT_EQ(shell.messages, c.messages) << c.answer;
        if (!c.opens) ExpectShownSceneKept();
    }
    EXPECT_STREQ(ViewerApp().currentPath, "C:\\in\\model.TST");
    EXPECT_EQ(shell.prompts, 0);
}

TEST_F(OpenSceneTest, SaveAsWritesEachPrecisionAndTheSceneLoadsAgain) {
    ASSERT_TRUE(OpenScene(path.c_str(), nullptr));
    ViewDocument* d = Viewer().CurrentDocument;
    // Gives the dialog a known precision to show first. After that each round shows the precision
    // saved in the round before: 12, 32, 16, then 12.
    d->layers->geometryPrecision = 12;
    for (uint32_t precision : {32u, 16u, 12u, 8u}) {
        ScratchPath saved("copy.jov");
        shell.chosenPath = saved.path;
        shell.chosenPrecision = precision;
        d->modified = 1;
        // The save changes both the path and the precision, so the values the dialog should
        // propose are noted beforehand.
        std::string proposal = ViewerApp().currentPath;
        uint32_t shown = d->layers->geometryPrecision;
        SaveSceneAs();
        EXPECT_EQ(shell.proposedPath, proposal.substr(0, proposal.size() - 4));
        EXPECT_EQ(shell.shownPrecision, shown);
        EXPECT_EQ(d->layers->geometryPrecision, precision);
        EXPECT_EQ(d->modified, 0);
        EXPECT_STREQ(ViewerApp().currentPath, saved.path.c_str());
        EXPECT_STREQ(ReadRecentFiles().paths[0], saved.path.c_str());
        ASSERT_TRUE(OpenScene(saved.path.c_str(), nullptr)) << precision;
        // Opening the saved copy makes a new scene current, so the next round must work on that
        // one and not on the old pointer.
        d = Viewer().CurrentDocument;
        EXPECT_EQ(d->layers->geometryPrecision, precision);
        // The coordinate is compared with a tolerance because the lower precisions round it.
        EXPECT_NEAR(d->layers->layers[0]->vertices[2].x, 1.0f, 0.01f);
    }
    // The dialog proposed the current path without its extension, the scene
    // type first.
    EXPECT_EQ(std::string(shell.filter.data()), "QEB|JOV (*.jov)");
    // The filter is a list of null terminated strings closed by one more null. The description
    // takes 15 characters plus its null, so the pattern starts at 16. The pattern takes 6 with its
    // null, and the closing null makes 23 in all.
    EXPECT_EQ(std::string(shell.filter.data() + 16), "*.jov");
    EXPECT_EQ(shell.filter.size(), 16u + 6u + 1u);
}

TEST_F(OpenSceneTest, AFailedSaveKeepsThePathAndTheChanges) {
    ASSERT_TRUE(OpenScene(path.c_str(), nullptr));
    ViewDocument* d = Viewer().CurrentDocument;
    d->modified = 1;
    // folder.path names the scene file itself, so no folder can exist beneath it and the write has
    // to fail.
    shell.chosenPath = folder.path + "/missing/copy.jov";
    SaveSceneAs();
    EXPECT_STREQ(ViewerApp().currentPath, path.c_str());
    EXPECT_EQ(d->modified, 1);
    // Cancelled: nothing is written, the passwords stay.
    std::strcpy(d->openPassword, Stored("kept").c_str());
    shell.fileType = 0;
    SaveSceneAs();
    EXPECT_TRUE(PasswordMatches("kept", d->openPassword));
}

TEST_F(OpenSceneTest, APackageLeavesTheScenesOwnPasswords) {
    ASSERT_TRUE(OpenScene(path.c_str(), nullptr));
    ViewDocument* d = Viewer().CurrentDocument;
    // Kept as text because a second digest of the same password would have another salt. The
    // comparison below thus shows that the stored digest itself is back, not merely one that
    // matches.
    std::string own = Stored("own");
    std::strcpy(d->openPassword, own.c_str());
    shell.packageKind = 100;
    shell.chosenPath = folder.path + ".exe";
    shell.typedOpen = "package";
    PackageScene();
    EXPECT_EQ(std::string(d->openPassword), own);
    EXPECT_EQ(d->writePassword[0], '\0');
    EXPECT_EQ(std::string(shell.filter.data()), "QEB|JOV (*.exe)");
    // Unlike Save As, packaging does not make the written file the current one.
    EXPECT_STREQ(ViewerApp().currentPath, path.c_str());
    // Cancel in the package dialog asks for no file.
    shell.proposedPath.clear();
    // Kind 2 is the cancelled dialog. The proposed path was cleared just before, so it would be
    // filled again if a file were asked for.
    shell.packageKind = 2;
    PackageScene();
    EXPECT_TRUE(shell.proposedPath.empty());
}

TEST_F(OpenSceneTest, MailSendsATemporaryFileThatIsGoneAfterwards) {
    ASSERT_TRUE(OpenScene(path.c_str(), nullptr));
    ScratchPath temporary("x");
    // Drops the one letter name and leaves the folder with its trailing separator, since the mail
    // file's name is appended directly.
    shell.temporaryFolder = temporary.path.substr(0, temporary.path.size() - 1);
    // Without a current path the mail file takes the fallback name, which then also becomes the
    // current path.
    ViewerApp().currentPath[0] = '\0';
    shell.sendKind = 0;
    SendSceneByMail();
    ASSERT_EQ(shell.mails.size(), 1u);
    EXPECT_EQ(shell.mails[0].path, shell.temporaryFolder + "3D_model.jov");
    EXPECT_EQ(shell.mails[0].name, "3D_model.jov");
    // The shell takes the bytes while the mail is being sent, as the file is gone once the command
    // returns.
    EXPECT_GT(shell.mails[0].bytes.size(), 100u);
    EXPECT_FALSE(FileExists(shell.mails[0].path));
    EXPECT_STREQ(ViewerApp().currentPath, "3D_model.jov");
    // A file that could not be written is not sent; Cancel sends nothing.
    shell.temporaryFolder += "missing/";
    // The folder does not exist, so the temporary file cannot be written. The count of mails at
    // the end stays at 1 after both this call and the cancelled one.
    SendSceneByMail();
    shell.sendKind = 2;
    SendSceneByMail();
    EXPECT_EQ(shell.mails.size(), 1u);
}

}  // namespace
