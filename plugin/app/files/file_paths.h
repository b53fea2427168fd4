// Path texts of the file commands: the file name of a path, its extension,
// comparisons without case, and the temporary file that the mail command
// writes. Every result is bounded by the buffer it goes to.
#pragma once

#include <cstddef>
#include <cstdint>

bool EqualsNoCase(const char* a, const char* b);
// The text after the last separator (backslash or slash), or the whole
// path.
const char* FileNameOf(const char* path);
// The text from the file name's last ".", or null when it has none.
const char* ExtensionOf(const char* path);
// Copies text into buffer (size bytes); false, and buffer empty, when it
// does not fit.
bool CopyBounded(char* buffer, size_t size, const char* text);
// The mail command's file: folder (ending with a separator) + the current
// path's file name without its extension + ".jov" (kind 0) or ".exe"
// (packages). An empty current path stands for "3D_model.jov". False when
// the result does not fit.
bool MailFilePath(char* buffer, size_t size, const char* folder, const char* currentPath, uint32_t kind);
// The help page beside the plug-in module: the module's folder (its path up
// to the last backslash) + "\help_files\jovlink\help.htm". False, and the
// buffer empty, when the path has no folder or the result does not fit.
bool HelpPagePath(char* buffer, size_t size, const char* modulePath);
// The messages that Help shows when the page is not beside the module, and
// when the platform's shell could not open it.
constexpr uint32_t StringHelpPageMissing = 13312;
constexpr uint32_t StringHelpPageNotOpened = 13313;
