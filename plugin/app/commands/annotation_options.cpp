/*
 * Keeps the annotation author and colour in the app state and writes them to the settings, and
 * replaces a document's page foot text.
 */
#include "annotation_options.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "viewer_app_state.h"
#include "viewer_settings.h"

const uint32_t AnnotationColours[AnnotationColourCount] = {0x000000FF, 0x0000FF00, 0x00FF0000,
                                                           0x0000FFFF, 0x00FFFF00, 0x00FF00FF};

int32_t AnnotationColourIndex(uint32_t colour) {
    for (int32_t i = 0; i < AnnotationColourCount; ++i)
        if (AnnotationColours[i] == colour) return i;
    return -1;
}

void CommitAnnotationOptions(const char* author, int32_t checkedColour) {
    ViewerAppState& app = ViewerApp();
    // A null author counts as empty. At the full 48 characters the terminator goes to index 48, so
    // annotationAuthor needs 49 bytes.
    size_t n = author ? std::min(std::strlen(author), size_t(AuthorMaxLength)) : 0;
    std::memcpy(app.annotationAuthor, author ? author : "", n);
    app.annotationAuthor[n] = 0;
    WriteSettingString("Author", app.annotationAuthor);
    if (checkedColour >= 0 && checkedColour < AnnotationColourCount) {
        app.annotationColour = AnnotationColours[checkedColour];
        WriteSettingDword("Annotation Color", &app.annotationColour);
    }
}

void CommitPageFoot(char** text, const char* typed) {
    // The old text must come from malloc or be null, and typed must not point into it, as typed is
    // read afterwards.
    std::free(*text);
    *text = nullptr;
    if (!typed || !typed[0]) return;
    size_t n = std::strlen(typed) + 1;
    *text = static_cast<char*>(std::malloc(n));
    if (*text) std::memcpy(*text, typed, n);
}
