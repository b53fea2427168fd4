/*
 * Hands out the print options held in the application's state and formats the page header:
 * "C:\a.jov" at scale 2 gives "a.jov 2.000000", or just "a.jov" in a perspective.
 */
#include "print_options.h"

#include <cstdio>
#include <cstring>

#include "app_state.h"
#include "view_camera.h"

PrintOptions& ThePrintOptions() { return App().print; }

void FormatPrintHeader(char* text, size_t size, const char* path, uint32_t viewKind, double modelScale) {
    const char* slash = path ? std::strrchr(path, '\\') : nullptr;
    const char* name = slash ? slash + 1 : "";
    if (viewKind == ViewKindPerspective) std::snprintf(text, size, "%s", name);
    else std::snprintf(text, size, "%s %f", name, modelScale);
}
