#include "texture_cache.h"

#include <windows.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <vector>

#include "gl_extension_table.h"
#include "ht_image.h"
#include "ht_lighting.h"
#include "opengl_device.h"
#include "shared_context.h"
#include "texture_rules.h"

TextureCache::TextureCache() : registry(&Registry()) {
    DriverLockHold hold(registry->lock);
    LinkAtHead(registry->lists[kTextureCacheList]);
}

TextureCache::~TextureCache() {
    DriverLockHold hold(registry->lock);
    if (valid) DeleteOnSharedContext(*registry, kSharedTexture, texture_name);
    valid = false;
    Unlink();
}

void TextureCache::DropGLObject() {
    if (!valid) return;
    const GLuint name = texture_name;
    glDeleteTextures(1, &name);
    valid = false;
}

namespace {

HT_Texture_Data* TextureOf(const HT_Rendition& rendition) {
    const HT_Material* material = rendition.data->color->material;
    return material ? material->texture : nullptr;
}

// Uploads the texture's image into the bound texture object with its
// mipmaps; false when there is no image GL can take or GLU refuses it.
bool UploadImage(const HT_Texture_Data& texture) {
    const bool bgra = GLExtensions().bgra_pixels;
    const std::vector<uint8_t> texels = TextureTexels(texture, bgra);
    if (texels.empty()) return false;
    const HT_Image_Data& image = *texture.image->image;
    return gluBuild2DMipmaps(GL_TEXTURE_2D, 4, image.width(), image.height(), bgra ? GL_BGRA_EXT : GL_RGBA,
                             GL_UNSIGNED_BYTE, texels.data()) == 0;
}

}  // namespace

void OpenGLDevice::classify_texture(const HT_Rendition& rendition) {
    const HT_Texture_Data* texture = TextureOf(rendition);
    if (!texture) {
        shadow.texture_class = kClassNone;
        return;
    }
    // A texture bound already is one GL draws, whatever class the
    // primitives in between had.
    if (shadow.keys[kTextureKey] == texture->id()) {
        shadow.texture_class = kClassDrawable;
        return;
    }
    shadow.texture_class = ClassifyTexture(rendition.data->color->material);
}

bool OpenGLDevice::bind_texture(const HT_Rendition& rendition) {
    HT_Texture_Data* texture = TextureOf(rendition);
    if (!texture || shadow.keys[kTextureKey] == texture->id()) {
        set_texture_2d(true);
        return true;
    }
    flush_batches();
    const TextureParameters p = TextureParametersOf(*texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(p.environment_mode));

    TextureCache* cache = nullptr;
    if (use_texture_lists) {
        cache = dynamic_cast<TextureCache*>(texture->cached_data());
        if (!cache || cache->registry != &Registry()) {
            texture->invalidate_cached_data();
            cache = new TextureCache();
            texture->set_cached_data(cache);
        }
        if (!cache->valid) {
            GLuint name = 0;
            glGenTextures(1, &name);
            cache->texture_name = name;
        }
        glBindTexture(GL_TEXTURE_2D, cache->texture_name);
    } else {
        // Without kept textures the upload goes into a texture of the
        // picture's own, replaced by the next one.
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Parameters belong to the bound texture object.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(p.min_filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(p.mag_filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(p.wrap_s));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(p.wrap_t));

    if (!cache || !cache->valid) {
        if (!UploadImage(*texture)) {
            // Not cached as if it held the image: tried again next time, the
            // primitive drawn untextured meanwhile.
            if (cache) {
                const GLuint name = cache->texture_name;
                glDeleteTextures(1, &name);
                cache->texture_name = 0;
            }
            set_texture_2d(false);
            return false;
        }
        if (cache) cache->valid = true;
    }
    set_texture_2d(true);
    shadow.keys[kTextureKey] = texture->id();
    return true;
}
