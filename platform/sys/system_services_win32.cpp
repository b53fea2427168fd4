// The Windows side of the system services.
#include <windows.h>
#include <cstdlib>

#include "system_services.h"

// Answers the system services from Windows calls and the C runtime, keeping no state between
// calls.
void ShowErrorMessage(const char* title, const char* text)
{
    MessageBoxA(nullptr, text, title, MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void EndProcess(int exitCode)
{
    ExitProcess(UINT(exitCode));
}

unsigned long long PhysicalMemoryBytes() {
    MEMORYSTATUSEX status = {};
    // Must be set first: GlobalMemoryStatusEx fails without the structure's size.
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return status.ullTotalPhys;
}

unsigned long long ProcessMemoryLimitBytes() {
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status)) return 0;
    // The tighter limit counts: with 3 GiB left to commit but 1 GiB of address space, the answer
    // is 1 GiB.
    return status.ullAvailPageFile < status.ullAvailVirtual ? status.ullAvailPageFile : status.ullAvailVirtual;
}

const char* LastErrorMessage()
{
    return "";
}

void* AllocateWrittenBlock(size_t size) { return std::malloc(size); }
