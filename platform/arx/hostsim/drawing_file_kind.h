// What a path handed to the host names, found before the reading library
// is asked to read it: nothing, a file in a folder that does not exist, a
// folder, a file that cannot be read, a DWG file (by its version text), a
// DXF file (text or binary, by its first bytes) or something else. Each
// answer but the two drawing kinds is a reason the path shows no drawing.
#pragma once

#include <string>

enum class DrawingFileKind { Missing, MissingFolder, Folder, Unreadable, Dwg, Dxf, Other };

// *folder receives the missing folder for MissingFolder.
DrawingFileKind FindDrawingFileKind(const char* path, std::string* folder);

// The release a DWG version text names ("AC1018" -> "AutoCAD 2004"); empty
// for a text it does not know.
std::string DwgReleaseName(const std::string& version);
