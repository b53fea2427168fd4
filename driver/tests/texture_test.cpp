// Textures through a device on a real window: upload with the rows and
// colours GL wants, reuse through the cache (across devices too), a new
// upload when the image changes, deletion through the shared context, and
// an upload that fails left untextured and tried again.
#include <gtest/gtest.h>

#include <vector>

#include "device_fixture.h"
#include "hd_standard_draw.h"
#include "ht_image.h"
#include "ht_lighting.h"
#include "texture_cache.h"

namespace {

using TextureTest = DeviceOnWindow;

// A 2 x 2 image: top row `top`, bottom row `bottom` (0xRRGGBB).
HT_Image_Data* TwoRowPixels(uint32_t top, uint32_t bottom) {
    HT_Image_Data* image = new HT_Image_Data(2, 2, HT_IMAGE_RGB32);
    for (int32_t row = 0; row < 2; ++row) {
        const uint32_t rgb = row == 0 ? top : bottom;
        for (int32_t x = 0; x < 2; ++x) {
            uint8_t* px = image->row(row) + x * 4;
            px[0] = rgb & 0xff, px[1] = (rgb >> 8) & 0xff, px[2] = (rgb >> 16) & 0xff, px[3] = 0xff;
        }
    }
    return image;
}

HT_Shared_Image* TwoRowImage(uint32_t top, uint32_t bottom) { return new HT_Shared_Image(TwoRowPixels(top, bottom)); }

struct TexturedRendition {
    HT_Rendition rendition = WindowRendition(64, 64);
    HT_Material* material = new HT_Material();
    HT_Texture_Data* texture;

    explicit TexturedRendition(HT_Shared_Image* image) : texture(new HT_Texture_Data(image)) {
        image->release();
        material->kind = 3;
        material->set_texture(texture);
        rendition.data->color->set_material(material);
    }
    ~TexturedRendition() {
        material->release();
        texture->release();
    }
};

// The bound texture's level 0, bottom row first, as 0xRRGGBB.
std::vector<uint32_t> BoundTexels() {
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<unsigned char> rgba(static_cast<size_t>(w * h * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!rgba.empty()) glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint32_t> texels;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        texels.push_back(static_cast<uint32_t>(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]));
    return texels;
}

void OverwriteBound(uint32_t rgb) {
    const unsigned char px[16] = {static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                                  static_cast<unsigned char>(rgb),       255,
                                  static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                                  static_cast<unsigned char>(rgb),       255,
                                  static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                                  static_cast<unsigned char>(rgb),       255,
                                  static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                                  static_cast<unsigned char>(rgb),       255};
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, px);
}

TEST_F(TextureTest, UploadReuseReplacementAndDeletion) {
    TexturedRendition t(TwoRowImage(0xff0000, 0x0000ff));
    t.texture->wrap[0] = 2, t.texture->wrap[1] = 0;
    device->classify_texture(t.rendition);
    EXPECT_EQ(device->shadow.texture_class, kClassDrawable);
    ASSERT_TRUE(device->bind_texture(t.rendition));
    ExpectShadowMatchesGL(*device, "bound");
    // GL's first row is the image's bottom one, its colours red, green, blue.
    EXPECT_EQ(BoundTexels(), (std::vector<uint32_t>{0x0000ff, 0x0000ff, 0xff0000, 0xff0000}));
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
    EXPECT_EQ(wrap, GL_CLAMP);
    auto* cache = dynamic_cast<TextureCache*>(t.texture->cached_data());
    ASSERT_NE(cache, nullptr);
    ASSERT_TRUE(cache->valid);
    const GLuint name = cache->texture_name;

    // The next picture binds the kept texture without uploading again:
    // what was written into it behind the driver's back stays.
    OverwriteBound(0x00ff00);
    NextPicture();
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_TRUE(device->bind_texture(t.rendition));
    EXPECT_EQ(BoundTexels(), std::vector<uint32_t>(4, 0x00ff00));

    // A second device of the process draws the same texture object.
    {
        HarnessWindow other_window(32, 32);
        OpenGLDevice* other = new OpenGLDevice();
        other_window.Bind(*other);
        device->end_picture();
        other->establish();
        other->begin_picture(nullptr);
        ASSERT_TRUE(other->bind_texture(t.rendition));
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), name);
        EXPECT_EQ(BoundTexels(), std::vector<uint32_t>(4, 0x00ff00));
        other->end_picture();
        other->release();
        device->begin_picture(nullptr);
    }

    // A new image: a new id, the old texture object deleted, a new upload.
    t.texture->set_image(TwoRowImage(0xffff00, 0xffff00));
    t.texture->image->release();
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
    device->classify_texture(t.rendition);
    ASSERT_TRUE(device->bind_texture(t.rendition));
    EXPECT_EQ(BoundTexels(), std::vector<uint32_t>(4, 0xffff00));
    cache = dynamic_cast<TextureCache*>(t.texture->cached_data());
    ASSERT_NE(cache, nullptr);
    const GLuint replaced = cache->texture_name;
    ASSERT_EQ(glIsTexture(replaced), GL_TRUE);

    // Destroying the texture deletes its object through the shared context
    // and leaves the device's context current.
    t.texture->invalidate_cached_data();
    EXPECT_EQ(wglGetCurrentContext(), device->gl_context);
    EXPECT_EQ(glIsTexture(replaced), GL_FALSE);
}

TEST_F(TextureTest, AFailedUploadDrawsUntexturedAndIsTriedAgain) {
    HT_Shared_Image* empty = new HT_Shared_Image(new HT_Image_Data(0, 0, HT_IMAGE_RGB32));
    TexturedRendition t(empty);
    device->classify_texture(t.rendition);
    EXPECT_FALSE(device->bind_texture(t.rendition));
    EXPECT_FALSE(device->shadow.texture_2d);
    EXPECT_NE(device->shadow.keys[kTextureKey], t.texture->id());
    auto* cache = dynamic_cast<TextureCache*>(t.texture->cached_data());
    ASSERT_NE(cache, nullptr);
    EXPECT_FALSE(cache->valid);
    ExpectShadowMatchesGL(*device, "failed upload");

    // The image becomes usable under the same id (memory came back): the
    // next bind uploads it.
    delete t.texture->image->image;
    t.texture->image->image = TwoRowPixels(0x808080, 0x808080);
    EXPECT_TRUE(device->bind_texture(t.rendition));
    EXPECT_TRUE(device->shadow.texture_2d);
    EXPECT_TRUE(cache->valid);
    EXPECT_EQ(BoundTexels(), std::vector<uint32_t>(4, 0x808080));
}

TEST_F(TextureTest, ATextureBetweenUntexturedPrimitivesStaysDrawable) {
    TexturedRendition t(TwoRowImage(0xff0000, 0x0000ff));
    device->classify_texture(t.rendition);
    ASSERT_TRUE(device->bind_texture(t.rendition));
    HT_Rendition plain = WindowRendition(64, 64);
    device->classify_texture(plain);
    EXPECT_EQ(device->shadow.texture_class, kClassNone);
    device->classify_texture(t.rendition);
    EXPECT_EQ(device->shadow.texture_class, kClassDrawable);
}

}  // namespace

namespace {

TEST_F(TextureTest, TexturedDeviceStripsDrawTheirImageAndLeaveTheBoundTextureAlone) {
    TexturedRendition kept(TwoRowImage(0xff0000, 0x0000ff));
    ASSERT_TRUE(device->bind_texture(kept.rendition));
    AlphaTestCallback(device, true, 5, 0.25f);  // the host's own alpha test

    HT_Texture_Data* face = new HT_Texture_Data(TwoRowImage(0x00ff00, 0xffff00));
    face->image->release();
    face->wrap[0] = 2, face->wrap[1] = 1;
    HT_Rendition r = WindowRendition(64, 64);
    r.data->color->set_face_texture(face);
    const HT_Point strip[4] = {{0, 0, 0}, {0, 64, 0}, {64, 0, 0}, {64, 64, 0}};
    const HT_Parameter st[4] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    const HT_RGB32 colors[4] = {{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}};
    glClearColor(0, 0, 0, 1);
    device->set_scissor({0, 63, 0, 63});
    glClear(GL_COLOR_BUFFER_BIT);
    HT_Call_Action<HD_Textured_Action<HT_Point>>(*device, 468, &r, 4, strip, colors, st, 3, nullptr, nullptr);
    ExpectShadowMatchesGL(*device, "textured strip");
    // The image's top row at the top; without the vertex-colour flag the
    // black vertex colours do not darken it.
    EXPECT_EQ(PixelAt(10, 50), 0x00ff00u);
    EXPECT_EQ(PixelAt(10, 10), 0xffff00u);

    // The texture kept for 3D primitives still holds its own image.
    ASSERT_TRUE(device->bind_texture(kept.rendition));
    EXPECT_EQ(BoundTexels(), (std::vector<uint32_t>{0x0000ff, 0x0000ff, 0xff0000, 0xff0000}));

    // With the vertex-colour flag the colours modulate the texture.
    face->modulate = true;
    face->renew_id();
    HT_Call_Action<HD_Textured_Action<HT_Point>>(*device, 468, &r, 4, strip, colors, st, 3, nullptr, nullptr);
    EXPECT_EQ(PixelAt(10, 50), 0x000000u);

    struct Case {
        const char* what;
        int32_t wrap_s, wrap_t;
        bool vectors;
    };
    const Case cases[] = {{"wrap 3 in s", 3, 1, false}, {"wrap 0 in t", 2, 0, false}, {"vectors", 2, 2, true}};
    const HT_Vector vectors[4] = {};
    for (const Case& c : cases) {
        face->wrap[0] = c.wrap_s, face->wrap[1] = c.wrap_t;
        HD_Standard_Draw_Reset_Counts();
        HT_Call_Action<HD_Textured_Action<HT_Point>>(*device, 468, &r, 4, strip, colors, st, 3, nullptr,
                                                     c.vectors ? vectors : nullptr);
        EXPECT_EQ(HD_Standard_Draw_Count(HD_KIND_DC_Textured_Polytriangle).calls, 1) << c.what;
    }
    face->release();
}

}  // namespace
