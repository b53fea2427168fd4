/*
 * Copies light, material and clip plane sets, and keeps a material's reference on its texture
 * balanced through copying, replacement and destruction.
 */
#include "ht_lighting.h"

#include "ht_image.h"

HT_Counted* HT_Light_Set::copy() const { return new HT_Light_Set(*this); }

HT_Material::HT_Material(const HT_Material& other)
    : HT_Counted(other), kind(other.kind), alpha(other.alpha), shininess(other.shininess), texture(other.texture) {
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t c = 0; c < 3; ++c) colors[i][c] = other.colors[i][c];
    // The copy shares the texture, and each material's destructor releases one reference.
    if (texture) texture->retain();
}

HT_Material::~HT_Material() {
    if (texture) texture->release();
}

HT_Counted* HT_Material::copy() const { return new HT_Material(*this); }

void HT_Material::set_texture(HT_Texture_Data* new_texture) {
    if (new_texture) new_texture->retain();
    if (texture) texture->release();
    texture = new_texture;
    // The new id tells a driver to load the material again.
    renew_id();
}

HT_Counted* HT_Clip_Plane_Set::copy() const { return new HT_Clip_Plane_Set(*this); }
