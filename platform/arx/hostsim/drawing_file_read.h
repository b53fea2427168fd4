// A drawing file read into a document by the reading library, from what
// its first bytes show it to be (a DWG file under a .dxf name is read as
// DWG, and the other way round). When it gives no drawing, the reason, as
// the user reads it: the path names nothing, a missing folder, a folder,
// something that is neither DXF nor DWG; or, from the library's status, a
// DWG version it does not read (the version found named), or a damaged
// file and where the read stopped.
#pragma once

#include <string>

#include "pemdra_document.h"

// 1 when read; otherwise not 1, with the reason in *reason.
int ReadDrawingFile(const char* path, PemdraAPI& document, std::string* reason);

// "1 entity", "3 entities".
std::string Entities(int count);
