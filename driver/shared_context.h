// Deleting a cached GL object through the process's shared context, which
// every device context shares its display lists and textures with: made
// current on the first device's DC for the deletion, whatever the calling
// thread had current, which is current again afterwards. Called with the
// registry lock held; without a shared context nothing is deleted in GL.
#pragma once

#include <cstdint>

#include "shared_gl_registry.h"

enum SharedObjectKind : int32_t { kSharedDisplayList = 0, kSharedTexture = 1 };

void DeleteOnSharedContext(SharedGLRegistry& registry, SharedObjectKind kind, uint32_t name);
