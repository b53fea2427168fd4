// The operating-system services portable code needs besides its settings:
// a message box for the user, the end of the process and the size of the
// machine's memory.
//
// On Windows these are MessageBoxA and ExitProcess. Natively the message
// goes to standard error and is kept, so that tests can read it.
#pragma once

// Shows text in a box titled title (an error icon and an OK button) and
// returns when the user has closed it.
void ShowErrorMessage(const char* title, const char* text);

// Ends the process at once with the given exit code.
[[noreturn]] void EndProcess(int exitCode);

// The machine's physical memory in bytes; 0 when it cannot be told.
unsigned long long PhysicalMemoryBytes();

// Native build: the text of the last message shown, empty before any.
const char* LastErrorMessage();
