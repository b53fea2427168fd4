// The printed page's header, and the annotation options and page foot text
// as their dialogs commit them, with the settings they store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "annotation_options.h"
#include "print_options.h"
#include "view_camera.h"
#include "viewer_app_state.h"
#include "viewer_settings.h"

namespace {

// Calls the header formatter and the two commit functions directly, without their dialogs. The
// annotation test depends on its order: the commit with no colour checked comes first, while the
// starting colour is still there to be kept, and the next one replaces it.
TEST(PrintHeader, FileNameWithTheScaleOutsidePerspective) {
    struct Case {
        const char* path;
        uint32_t viewKind;
        double scale;
        const char* expected;
    } cases[] = {
        {"C:\\scenes\\plate.jov", 1, 0.01, "plate.jov 0.010000"},
        {"C:\\scenes\\plate.jov", ViewKindPerspective, 0.01, "plate.jov"},
        {"plate.jov", 1, 0.5, " 0.500000"},  // no backslash: no name
        {"", ViewKindPerspective, 0.0, ""},
    };
    for (const auto& c : cases) {
        char text[64];
        FormatPrintHeader(text, sizeof text, c.path, c.viewKind, c.scale);
        EXPECT_STREQ(text, c.expected) << c.path << " " << c.viewKind;
    }
}

TEST(AnnotationOptionsCommit, AuthorIsCutAndTheCheckedColourKept) {
    ViewerApp().annotationColour = 0x00808080;
    // A colour outside the table gives -1, the same value that stands for no colour checked in the
    // commit below.
    EXPECT_EQ(AnnotationColourIndex(0x00808080), -1);
    EXPECT_EQ(AnnotationColourIndex(0x00FF00FF), 5);
    CommitAnnotationOptions("", -1);  // an empty author is saved; no colour checked keeps it
    char author[64] = "x";
    ASSERT_TRUE(ReadSettingString("Author", author, sizeof author));
    EXPECT_STREQ(author, "");
    EXPECT_EQ(ViewerApp().annotationColour, 0x00808080u);
    const char* longName = "0123456789012345678901234567890123456789012345678901234";
    CommitAnnotationOptions(longName, 1);
    // The buffer has room for the whole 55-character name, so a shorter result was cut by the
    // commit and not by this read.
    ASSERT_TRUE(ReadSettingString("Author", author, sizeof author));
    EXPECT_EQ(std::strlen(author), size_t(AuthorMaxLength));
    EXPECT_EQ(std::strncmp(author, longName, AuthorMaxLength), 0);
    uint32_t colour = 0;
    ASSERT_TRUE(ReadSettingDword("Annotation Color", &colour));
    EXPECT_EQ(colour, 0x0000FF00u);
}

TEST(PageFootCommit, TypedTextReplacesTheOldAndEmptyRemovesIt) {
    // On the heap because the commit replaces the text through the pointer. The empty commit
    // leaves null, so nothing remains to free.
    char* text = static_cast<char*>(std::malloc(4));
    std::strcpy(text, "old");
    CommitPageFoot(&text, "new foot");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "new foot");
    CommitPageFoot(&text, "");
    EXPECT_EQ(text, nullptr);
}

}  // namespace
