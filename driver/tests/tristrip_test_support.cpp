/*
 * Makes the small texture and dresses a scene's material and lighting for the tristrip tests.
 */
#include "tristrip_test_support.h"

HT_Texture_Data* FourTexels() {
    HT_Image_Data* image = new HT_Image_Data(2, 2, HT_IMAGE_RGB32);
    const uint32_t texels[4] = {0xff2020, 0x20ff20, 0x2020ff, 0xffff20};
    for (int32_t i = 0; i < 4; ++i) {
        uint8_t* px = image->row(i / 2) + (i % 2) * 4;
        // The bytes go blue, green, red, alpha: 0xff2020 is stored as 20 20 ff ff. Texel 2 lands
        // in row 1, column 0.
        px[0] = texels[i] & 0xff, px[1] = (texels[i] >> 8) & 0xff, px[2] = (texels[i] >> 16) & 0xff, px[3] = 0xff;
    }
    HT_Shared_Image* shared = new HT_Shared_Image(image);
    HT_Texture_Data* texture = new HT_Texture_Data(shared);
    // The texture keeps the shared image; this drops the maker's own reference.
    shared->release();
    return texture;
}

void DressScene(Scene3D& scene, bool lit, HT_Texture_Data* texture) {
    scene.Light(lit);
    // Kind 3 is one of the two kinds that ClassifyTexture accepts as textured.
    scene.material->kind = texture ? 3 : 1;
    scene.material->set_texture(texture);
    // A textured material's diffuse and ambient colour.
    const float light_grey[3] = {0.9f, 0.85f, 0.8f};
    for (int32_t i = 0; i < 3; ++i) scene.material->colors[0][i] = texture ? light_grey[i] : 0.0f;
    if (!lit) scene.rendition.data->color->set_material(texture ? scene.material : nullptr);
}
