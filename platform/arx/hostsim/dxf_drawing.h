// A DXF or DWG drawing (DXF text or binary) opened into the host's
// database through the reading library: its layers with their colours and
// states, its blocks with their entities, the entities of model space,
// each kind mapped onto the host's entity of that kind, and the view it
// was saved with (its active viewport). A dimension shows through the
// block of its picture. Kinds the host has no entity for (hatches, images,
// proxies, a 3D solid's body...) and the kinds the library reads through
// are passed over, counted and named on the output ("2 entities not
// shown: 1 HATCH, 1 3DSOLID").
#pragma once

#include <memory>
#include <span>
#include <string>

#include "acdb.h"

#if defined(_WIN32)
#if defined(HOSTDXF_BUILD)
#define HOSTDXF_API __declspec(dllexport)
#else
#define HOSTDXF_API __declspec(dllimport)
#endif
#else
#define HOSTDXF_API
#endif

// The database, or null with the reason in *error when the file gives no
// drawing (see drawing_file_read.h).
HOSTDXF_API std::unique_ptr<AcDbDatabase> OpenDxfDrawing(const char* path, std::string* error);
// The same for a drawing's bytes held in memory, DXF (text or binary) or
// DWG.
HOSTDXF_API std::unique_ptr<AcDbDatabase> OpenDrawingBytes(std::span<const unsigned char> bytes, bool dwg,
                                                           std::string* error);
