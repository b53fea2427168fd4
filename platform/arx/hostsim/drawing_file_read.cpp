/*
 * Reads a drawing file into a document and words the reason when that fails. The kind found from
 * the contents decides everything: a path that is no drawing returns 0 at once, and a drawing goes
 * to the library by its path or, when name and contents disagree, as bytes in memory. A status
 * other than 1 is then explained from what the read left in the document, so the failure texts are
 * built only after the read.
 */
#include "drawing_file_read.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "drawing_file_kind.h"
#include "dxf_entity_block.h"
#include "dxf_header.h"

namespace {

bool HasDwgExtension(const char* path) {
    const size_t n = std::strlen(path);
    if (n < 4) return false;
    // The cast keeps bytes above 127 from reaching tolower as negative values, which it does not
    // accept.
    for (size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(path[n - 4 + i])) != ".dwg"[i]) return false;
    return true;
}

// The whole file, or false.
bool ReadWholeFile(const char* path, std::vector<unsigned char>* bytes) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    unsigned char chunk[1 << 16];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart,
    // so a partly read file is not taken as whole.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

int EntitiesKept(PemdraAPI& document) {
    int kept = 0;
    for (int b = 0; b < document.blocks.count; ++b)
        kept += static_cast<DxfEntityBlock*>(document.blocks.items[b])->entities.count;
    return kept;
}

// Why a DWG file the library refused shows nothing, from its status.
std::string DwgFailure(PemdraAPI& document, int status) {
    // AC1018 gives "version AC1018 (AutoCAD 2004)"; a version without a known release gets no
    // brackets.
    if (status == 3) {
        const std::string version =
            document.header && document.header->ACADVER.buffer ? document.header->ACADVER.buffer : "";
        const std::string release = DwgReleaseName(version);
        return "a DWG file of version " + version + (release.empty() ? "" : " (" + release + ")") +
               ", not one of the versions read: R13, R14 and AutoCAD 2000 (AC1012 to AC1015)";
    }
    std::string where = document.lastRead.stoppedIn ? document.lastRead.stoppedIn : "the file";
    // The index counts from 0 and is negative when no object was being read: 4 with 10 objects
    // reads "at object 5 of 10".
    if (document.lastRead.stoppedAtObject >= 0) {
        where += " at object " + std::to_string(document.lastRead.stoppedAtObject + 1) + " of " +
                 std::to_string(document.lastRead.dwgObjects);
    }
    return "a damaged DWG file: the read stopped in " + where;
}

std::string DxfFailure(PemdraAPI& document) {
    const std::string kept = Entities(EntitiesKept(document));
    if (!document.lastRead.binary && document.lastRead.pairCount > 0) {
        return "a damaged DXF file: the read stopped after line " +
               std::to_string(2 * int64_t(document.lastRead.pairCount)) + " (" + kept + " read)";
    }
    return "a damaged DXF file: the read stopped after " + kept;
}

}  // namespace

// The reason must not be null; it is left as it was when the read succeeds.
int ReadDrawingFile(const char* path, PemdraAPI& document, std::string* reason) {
    std::string folder;
    const DrawingFileKind kind = FindDrawingFileKind(path, &folder);
    switch (kind) {
    case DrawingFileKind::Missing: *reason = "file not found"; return 0;
    case DrawingFileKind::MissingFolder: *reason = "the folder " + folder + " does not exist"; return 0;
    case DrawingFileKind::Folder: *reason = "a folder, not a drawing file"; return 0;
    case DrawingFileKind::Unreadable: *reason = "the file cannot be opened for reading"; return 0;
    case DrawingFileKind::Other: *reason = "not a DXF or DWG file"; return 0;
    case DrawingFileKind::Dwg:
    case DrawingFileKind::Dxf: break;
    }
    const bool dwg = kind == DrawingFileKind::Dwg;
    const DxfObjectMask all = ~DxfObjectMask(0);
    int status = 0;
    // Equal also when both are false: DXF contents under any name not ending in .dwg go by path.
    // Only DWG under another ending, or DXF under .dwg, is read through memory.
    if (dwg == HasDwgExtension(path)) {
        // The library takes the kind from the name, which agrees.
        status = document.OpenDxf(path, all);
    } else {
        std::vector<unsigned char> bytes;
        if (!ReadWholeFile(path, &bytes)) {
            *reason = "the file cannot be read";
            return 0;
        }
        status = dwg ? document.OpenDwgMemory(bytes, all) : document.OpenDxfMemory(bytes, all);
    }
    if (status != 1) *reason = dwg ? DwgFailure(document, status) : DxfFailure(document);
    return status;
}

std::string Entities(int count) { return std::to_string(count) + (count == 1 ? " entity" : " entities"); }
