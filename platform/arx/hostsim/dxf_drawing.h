// A DXF drawing (text or binary) opened into the host's database through
// the reading library: its layers with their colours and states, its
// blocks with their entities, and the entities of model space, each kind
// mapped onto the host's entity of that kind. Kinds the host has no entity
// for (hatches, dimensions' own records, images, proxies...) are passed
// over, as the host's own DXFIN would show them only through their blocks.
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

// The database, or null with the reason in *error when the file cannot be
// read whole.
HOSTDXF_API std::unique_ptr<AcDbDatabase> OpenDxfDrawing(const char* path, std::string* error);
// The same for a drawing's bytes held in memory, DXF (text or binary) or
// DWG.
HOSTDXF_API std::unique_ptr<AcDbDatabase> OpenDrawingBytes(std::span<const unsigned char> bytes, bool dwg,
                                                           std::string* error);
