// The dialogs of the file commands: the platform's save and open dialogs,
// the save dialog extended by a part of its own with the two password
// fields and the geometry precision list; the password prompt of an opened scene (142), and the
// package (145) and send (212) dialogs that choose what is written.
#pragma once

#include <windows.h>
#include <cstdint>

#include "resource.h"

// Ids of the controls of the save dialog's own part (a child dialog of the
// standard one, which the hook fills).
constexpr int SaveOpenPasswordId = IDC_SAVE_OPEN_PASSWORD, SaveWritePasswordId = IDC_SAVE_WRITE_PASSWORD,
              SavePrecisionId = IDC_SAVE_PRECISION;

// The chosen type (from 1) with path (260 characters) holding the chosen
// file, or 0 when cancelled. The buffers (PasswordSize characters) get
// what was typed, at most 19 characters each.
int32_t RunFileDialog(HWND owner, char* path, const char* filter, bool save, char* openPassword, char* writePassword,
                      uint32_t* precision);
// 1 OK, 2 Cancel, 0 when the dialog could not be shown.
int32_t PromptPasswords(char* openPassword, char* writePassword);
// 100, 101, or 2 for Cancel.
int32_t PackageDialog();
// 0, 100, 101, or 2 for Cancel.
int32_t SendDialog();
// The list index of a precision (8: 3, 12: 2, 16: 1, else 0) and back.
int32_t PrecisionItem(uint32_t precision);
uint32_t PrecisionOfItem(int32_t item);
