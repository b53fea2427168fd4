/*
 * Tells what a path names by asking the file system first and then looking at the first 64 bytes
 * at most. A missing path or a folder is answered before anything is opened; what does open is
 * tested for DWG, then for DXF, and is otherwise called something else. The table of release names
 * stands apart from this and works on the version text alone.
 */
#include "drawing_file_kind.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// A DWG file opens with its version text: "AC" and four digits.
bool LooksLikeDwg(const unsigned char* head, size_t n) {
    // The length test comes first, so no byte beyond those read is looked at.
    if (n < 6 || head[0] != 'A' || head[1] != 'C') return false;
    for (size_t i = 2; i < 6; ++i)
        if (!std::isdigit(head[i])) return false;
    return true;
}

// A text DXF file opens with a group code (an integer alone on its line,
// blanks around it); a binary one with its sentinel.
bool LooksLikeDxf(const unsigned char* head, size_t n) {
    static const char sentinel[] = "AutoCAD Binary DXF";
    // sizeof counts the closing zero, so 18 characters are compared.
    if (n >= sizeof sentinel - 1 && std::memcmp(head, sentinel, sizeof sentinel - 1) == 0) return true;
    size_t i = 0;
    if (n >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) i = 3;  // a UTF-8 mark
    while (i < n && (head[i] == ' ' || head[i] == '\t')) ++i;
    size_t digits = 0;
    if (i < n && head[i] == '-') ++i;
    for (; i < n && std::isdigit(head[i]); ++i) ++digits;
    while (i < n && (head[i] == ' ' || head[i] == '\t')) ++i;
    // "  0" and a line end pass; "999 note" fails at the "n", and an empty file fails for want of
    // a digit.
    return digits > 0 && i < n && (head[i] == '\r' || head[i] == '\n');
}

}  // namespace

DrawingFileKind FindDrawingFileKind(const char* path, std::string* folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path p(path ? path : "");
    const fs::file_status status = fs::status(p, error);
    // An error with a known status, such as denied permission, goes on to the open below, which
    // then answers Unreadable.
    if (status.type() == fs::file_type::not_found || (error && !fs::exists(status))) {
        const fs::path parent = p.parent_path();
        // A bare file name has no parent and is plainly Missing. The direct parent is reported:
        // for a/b/c.dwg without a, that is a/b.
        if (!parent.empty() && !fs::is_directory(parent, error)) {
            if (folder) *folder = parent.string();
            return DrawingFileKind::MissingFolder;
        }
        return DrawingFileKind::Missing;
    }
    if (fs::is_directory(status)) return DrawingFileKind::Folder;
    // A null path became an empty one above and has already returned as Missing, so path is not
    // null here.
    FILE* file = std::fopen(path, "rb");
    if (!file) return DrawingFileKind::Unreadable;
    unsigned char head[64];
    const size_t n = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (LooksLikeDwg(head, n)) return DrawingFileKind::Dwg;
    if (LooksLikeDxf(head, n)) return DrawingFileKind::Dxf;
    return DrawingFileKind::Other;
}

std::string DwgReleaseName(const std::string& version) {
    static const struct {
        const char* version;
        const char* release;
    } releases[] = {{"AC1002", "R2.5"},         {"AC1003", "R2.6"},         {"AC1004", "R9"},
                    {"AC1006", "R10"},          {"AC1009", "R11/R12"},      {"AC1012", "R13"},
                    {"AC1014", "R14"},          {"AC1015", "AutoCAD 2000"}, {"AC1018", "AutoCAD 2004"},
                    {"AC1021", "AutoCAD 2007"}, {"AC1024", "AutoCAD 2010"}, {"AC1027", "AutoCAD 2013"},
                    {"AC1032", "AutoCAD 2018"}};
    for (const auto& r : releases)
        if (version == r.version) return r.release;
    return "";
}
