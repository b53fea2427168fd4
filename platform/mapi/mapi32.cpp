// MAPI32.DLL: our stand-in for the platform's Simple MAPI library. It
// exports MAPISendMail, records the message it is given and can be told to
// fail, so that tests see what the viewer handed to the mail client:
// - MAPI_RECORD names a file to which it appends, per call, the flags and
//   the interface parent's presence, the subject, and for each attachment
//   its path and name; each attachment's bytes, as they are during the
//   call, are copied to the record's path with ".<n>" appended (n from 0);
// - MAPI_FAIL, when set to a number other than 0, is the answer of every
//   call (after recording); otherwise the answer is 0, success.
#include <windows.h>
#include <cstdio>
#include <cstdlib>

#include "simple_mapi.h"

namespace {

bool Variable(const char* name, char* value, DWORD size) {
    DWORD length = GetEnvironmentVariableA(name, value, size);
    return length != 0 && length < size;
}

void Record(uintptr_t parent, const MapiMessage* message, uint32_t flags) {
    char record[MAX_PATH];
    if (!Variable("MAPI_RECORD", record, MAX_PATH)) return;
    FILE* file = std::fopen(record, "ab");
    if (!file) return;
    std::fprintf(file, "flags=%u parent=%d subject=%s files=%u\n", flags, parent != 0 ? 1 : 0,
                 message && message->lpszSubject ? message->lpszSubject : "", message ? message->nFileCount : 0);
    for (uint32_t i = 0; message && message->lpFiles && i < message->nFileCount; ++i) {
        const MapiFileDesc& f = message->lpFiles[i];
        std::fprintf(file, "path=%s\nname=%s\n", f.lpszPathName ? f.lpszPathName : "",
                     f.lpszFileName ? f.lpszFileName : "");
        char copy[MAX_PATH + 16];
        std::snprintf(copy, sizeof copy, "%s.%u", record, i);
        if (f.lpszPathName) CopyFileA(f.lpszPathName, copy, FALSE);
    }
    std::fclose(file);
}

}  // namespace

extern "C" __declspec(dllexport) uint32_t
    __stdcall MAPISendMail(uintptr_t session, uintptr_t parent, MapiMessage* message, uint32_t flags,
                           uint32_t reserved) {
    (void)session, (void)reserved;
    Record(parent, message, flags);
    char failure[32];
    if (Variable("MAPI_FAIL", failure, sizeof failure)) return uint32_t(std::atoi(failure));
    return MapiSuccess;
}
