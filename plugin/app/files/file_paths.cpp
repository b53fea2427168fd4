/*
 * Takes paths apart and builds new ones in buffers the caller owns. FileNameOf is the base:
 * ExtensionOf searches only the name it returns, and MailFilePath uses both. The builders leave an
 * empty text rather than a cut one when the room is too small.
 */
#include "file_paths.h"

#include <cctype>
#include <cstdio>
#include <cstring>

bool EqualsNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    // Equal only when both texts end together: ".jo" against ".jov" stops at zero against 'v'.
    return *a == *b;
}

const char* FileNameOf(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') name = p + 1;
    return name;
}

// A dot in a folder name does not count: "C:\a.b\scene" gives null.
const char* ExtensionOf(const char* path) { return std::strrchr(FileNameOf(path), '.'); }

bool CopyBounded(char* buffer, size_t size, const char* text) {
    size_t n = std::strlen(text);
    if (n >= size) {
        if (size) buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, text, n + 1);
    return true;
}

bool MailFilePath(char* buffer, size_t size, const char* folder, const char* currentPath, uint32_t kind) {
    const char* name = FileNameOf(*currentPath ? currentPath : "3D_model.jov");
    const char* extension = ExtensionOf(name);
    int stem = int(extension ? size_t(extension - name) : std::strlen(name));
    int n = std::snprintf(buffer, size, "%s%.*s%s", folder, stem, name, kind == 0 ? ".jov" : ".exe");
    // snprintf returns the full length it needed, so n equal to size already means a cut text.
    if (n < 0 || size_t(n) >= size) {
        if (size) buffer[0] = '\0';
        return false;
    }
    return true;
}

bool HelpPagePath(char* buffer, size_t size, const char* modulePath) {
    const char* slash = modulePath ? std::strrchr(modulePath, '\\') : nullptr;
    static constexpr char Page[] = "\\help_files\\jovlink\\help.htm";
    size_t folder = slash ? size_t(slash - modulePath) : 0;
    if (size > 0) buffer[0] = '\0';
    // sizeof Page counts the terminator: folder "C:\x" needs 4 + 29 = 33 bytes.
    if (!slash || folder + sizeof Page > size) return false;
    std::memcpy(buffer, modulePath, folder);
    std::memcpy(buffer + folder, Page, sizeof Page);
    return true;
}
