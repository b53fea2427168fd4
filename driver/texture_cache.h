// The GL texture object kept on the framework's texture, so that an image
// is uploaded once for every device of the process (their contexts share
// texture objects).
#pragma once

#include <cstdint>

#include "ht_geometry.h"
#include "shared_gl_registry.h"

class TextureCache : public HT_Cached_Data, public RegistryListNode {
public:
    TextureCache();
    ~TextureCache() override;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Deletes the texture in the current context (registry lock held).
    void DropGLObject() override;

    SharedGLRegistry* registry;
    uint32_t texture_name = 0;
    bool valid = false;  // the texture object exists and holds the image
};
