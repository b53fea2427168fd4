// The document's information text: edited in the "Information" dialog and
// shown as a yellow note over the top right corner of the view.
#pragma once

#include <windows.h>

// Runs the dialog on *text (malloc-allocated, owned by the document): OK
// replaces it with the edit's text, or removes it when the edit is empty.
// True when confirmed.
bool EditInformationText(char** text);
// Shows the note of *text, which must outlive it; a shown note is closed
// instead. Nothing for no text.
void ShowCommentWindow(char** text);
void CloseCommentWindow();
// The note, or null.
HWND CommentWindow();
