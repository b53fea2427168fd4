// The annotation options (the author and colour that new annotations get,
// saved as settings) and the page foot text of a document, as their small
// dialogs commit them.
#pragma once

#include <cstdint>

constexpr int AnnotationColourCount = 6;
constexpr int AuthorMaxLength = 48;
// Red, green, blue, yellow, cyan, magenta (0x00BBGGRR), in the order of the
// dialog's swatches and radio buttons.
extern const uint32_t AnnotationColours[AnnotationColourCount];

// The index of the first colour equal to colour, -1 for none.
int32_t AnnotationColourIndex(uint32_t colour);
// OK of the options dialog: the typed author (cut to 48 characters) is kept
// and saved as "Author"; with a checked colour (index 0 .. 5, -1 none) that
// colour is kept and saved as "Annotation Color".
void CommitAnnotationOptions(const char* author, int32_t checkedColour);
// OK of the page foot dialog: the old text freed; the typed text becomes
// the new heap text, or none when it is empty.
void CommitPageFoot(char** text, const char* typed);
