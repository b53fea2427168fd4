// The operating-system services portable code needs besides its settings:
// a message box for the user, the end of the process and the size of the
// machine's memory.
//
// On Windows these are MessageBoxA and ExitProcess. Natively the message
// goes to standard error and is kept, so that tests can read it.
#pragma once

#include <cstddef>

// Shows text in a box titled title (an error icon and an OK button) and
// returns when the user has closed it.
void ShowErrorMessage(const char* title, const char* text);

// Ends the process at once with the given exit code.
[[noreturn]] void EndProcess(int exitCode);

// The machine's physical memory in bytes; 0 when it cannot be told.
unsigned long long PhysicalMemoryBytes();

// The most memory this process may take in bytes, by its own limits: on
// Windows what it may still commit and what is left of its address
// space; elsewhere its address-space and data limits. 0 when it has none.
unsigned long long ProcessMemoryLimitBytes();

// malloc for blocks that will be written through at once (a scene's
// records): freed by std::free as any other. Natively a large block is
// aligned to and backed by large pages where the system allows it, since on
// a virtual machine every first touch of a small page costs a fault and a
// scene load writes some hundred megabytes of fresh records; elsewhere it
// is plain malloc.
void* AllocateWrittenBlock(size_t size);

// Native build: the text of the last message shown, empty before any.
const char* LastErrorMessage();
