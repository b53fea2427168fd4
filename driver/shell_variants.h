// The drawings of a shell's variants, on the shell's cache: from vertex
// arrays over the GL strips built from the framework's strips, through
// the immediate-mode emitters, and on the facet path through the facet
// arrays or the emitters' facet strips; and the plain drawing of the
// faces that the contrast colour fills behind a pattern.
#pragma once

#include <cstdint>

#include "ht_primitives.h"

class OpenGLDevice;
class ShellCache;

// The corner arrays (ShellArrays bits) the variant draws from.
uint32_t ShellVariantArrays(uint32_t tag, bool facet, const HT_Shell_Data& shell);

// Draws the variant from the arrays gathered for it.
void DrawShellVariant(OpenGLDevice& device, const HT_Shell* shell, ShellCache& cache, uint32_t tag, bool facet);

// The faces in the current colour and state, nothing per corner but the
// position (and on the facet path the facet normal); gathers what it needs.
// False when the shell's corners cannot be gathered.
bool DrawShellPlain(OpenGLDevice& device, const HT_Shell* shell, ShellCache& cache, bool facet);
