// Handing a file to the platform's mail client through Simple MAPI, and
// the temporary folder the mail command writes into.
#pragma once

#include <windows.h>
#include <cstdint>

// MAPISendMail of MAPI32.DLL from the system folder (never from the
// current or the program's folder), with the file as the one attachment
// under that name; the mail client's dialog shows. False when the library
// or its entry is missing, or the mail client failed; true when the user
// sent or abandoned the mail.
bool SendByMail(HWND parent, const char* path, const char* name);
// The temporary folder ending with a backslash; false when it does not fit.
bool TemporaryFolderPath(char* path, uint32_t size);
