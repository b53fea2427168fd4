// The rules of the driver's GL state that need no GL: stipple tables,
// projections, lights, materials, texture classes and texels, the shadow's
// picture reset and the copy-on-write of a linestrip.
#include <gtest/gtest.h>

#include <vector>

#include "counted_helpers.h"
#include "gl_state_shadow.h"
#include "heidi_global.h"
#include "ht_image.h"
#include "lighting_rules.h"
#include "projection_math.h"
#include "stipple_tables.h"
#include "texture_rules.h"

namespace {

// Checks the rules that turn scene data into GL values by calling them with small inputs and
// comparing the numbers. Most tests build their own input on the stack; HEIDI is the shared object
// that supplies the face patterns and the object ids. Several rules sort their input into classes,
// where 1 stands for input that GL can take as it is. The last two tests cover state that changes
// over time: the shadow's reset, and shared linestrip data that must be copied before it is
// changed.
TEST(StippleTables, LineStylesAndTiledFacePatterns) {
    LineStipple lines[kLineStippleCount];
    BuildLineStipples(lines);
    EXPECT_EQ(lines[0].factor, 1);
    EXPECT_EQ(lines[0].pattern, 0xFFFF);
    EXPECT_EQ(lines[3].factor, 2);
    // GL reads a line pattern from its lowest bit and stretches each bit by the factor. 0x31FF is
    // 9 bits on, 3 off, 2 on and 2 off, so with factor 2 the line shows 18 pixels, skips 6, shows
    // 4 and skips 4.
    EXPECT_EQ(lines[3].pattern, 0x31FF);
    // Every style has a pattern of its own: none solid but 0, none empty.
    for (int32_t style = 1; style < kLineStippleCount; ++style) {
        EXPECT_GT(lines[style].factor, 0) << style;
        EXPECT_NE(lines[style].pattern, 0) << style;
        EXPECT_NE(lines[style].pattern, 0xFFFF) << style;
        for (int32_t other = 1; other < style; ++other)
            EXPECT_FALSE(lines[other].factor == lines[style].factor && lines[other].pattern == lines[style].pattern)
                << style << " repeats " << other;
    }

    // Each mask takes 128 bytes, 32 rows of 4, and static storage keeps both arrays off the stack.
    static StippleMask direct[HT_FACE_PATTERN_COUNT], complemented[HT_FACE_PATTERN_COUNT];
    BuildStippleMasks(HEIDI.face_patterns, direct, complemented);
    for (int32_t p : {0, 5, 64, 72}) {
        for (int32_t row = 0; row < 32; ++row) {
            for (int32_t b = 0; b < 4; ++b) {
                // An 8 x 8 pattern is repeated over the 32 x 32 mask: row 13 takes pattern row 5,
                // and the same byte fills all four columns.
                EXPECT_EQ(direct[p][row * 4 + b], HEIDI.face_patterns[p][row % 8]) << p << " row " << row;
                // The operator ~ works on int, so the cast back to a byte is needed: ~0x0F would
                // otherwise be -16 and not 0xF0.
                EXPECT_EQ(complemented[p][row * 4 + b], static_cast<uint8_t>(~HEIDI.face_patterns[p][row % 8]));
            }
        }
    }
    // Index i >= 0: complemented mask i; i < 0: direct mask ~i.
    EXPECT_EQ(SelectStippleMask(5, direct, complemented), complemented[5]);
    // ~(-6) is 5 and ~(-1) is 0. The complement lets pattern 0 have a direct form too, which a
    // plain minus sign could not give.
    EXPECT_EQ(SelectStippleMask(-6, direct, complemented), direct[5]);
    EXPECT_EQ(SelectStippleMask(-1, direct, complemented), direct[0]);
    // Patterns run from 0 to 72. 73 is one too many, and so is -74, whose complement is 73; both
    // give null instead of a read past the array.
    EXPECT_EQ(SelectStippleMask(73, direct, complemented), nullptr);
    EXPECT_EQ(SelectStippleMask(-74, direct, complemented), nullptr);
}

TEST(ProjectionRules, FieldFittedToTheViewportAndMappedThroughLargeViewports) {
    struct Case {
        const char* what;
        float field_w, field_h;
        // Left, right, bottom, top, unlike gl_viewport below, which is x, y, width, height.
        int32_t viewport[4];
        int32_t window_width;
        float m0, m5;  // for d = 1, parallel
        int32_t gl_viewport[4];
    };
    // ky = 0.75 for a 4 x 3 field in a square; kx = 0.25 / 0.75 in 400 x 100.
    const Case cases[] = {
        {"4 x 3 in a square", 4, 3, {0, 100, 0, 100}, 400, 0.5f, 2.0f / 3 * 0.75f, {0, 0, 100, 100}},
        {"4 x 3 in 400 x 100", 4, 3, {0, 400, 0, 100}, 400, 0.5f * (0.25f / 0.75f), 2.0f / 3, {0, 0, 400, 100}},
        {"twice the window wide", 2, 2, {-100, 300, 0, 100}, 200, 0.25f * 2, 0.5f, {0, 0, 200, 200}},
    };
    // A unit must cover as many pixels across as upwards. In 400 x 100 that is 0.1667 * 200 and
    // 0.6667 * 50, both 33.3. In the last case the viewport is 400 wide in a window of 200, so GL
    // gets the whole window and the matrix takes up the rest: x is 0.25 * 400 / 200 and y is 1 *
    // 100 / 200, both 0.5.
    for (const Case& c : cases) {
        ProjectionInput in;
        in.perspective = false;
        in.field_width = c.field_w;
        in.field_height = c.field_h;
        in.distance = 1;
        for (int32_t i = 0; i < 4; ++i) in.viewport[i] = c.viewport[i];
        in.window_width = c.window_width;
        in.window_height = 200;
        const ProjectionResult r = ComputeProjection(in);
        EXPECT_NEAR(r.matrix[0], c.m0, 1e-6) << c.what;
        EXPECT_NEAR(r.matrix[5], c.m5, 1e-6) << c.what;
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(r.viewport[i], c.gl_viewport[i]) << c.what;
    }
    // The mirrored convention turns x over; a perspective camera puts its
    // near plane at the near factor of the distance.
    ProjectionInput in;
    in.distance = 10;
    in.near_factor = 0.1f;
    in.field_width = in.field_height = 2;
    in.viewport[1] = in.viewport[3] = 50;
    in.window_width = in.window_height = 50;
    in.handedness = 1;
    const ProjectionResult r = ComputeProjection(in);
    // 2 * distance / field width is 20 / 2 = 10, and the handedness turns the sign.
    EXPECT_FLOAT_EQ(r.matrix[0], -10);
    // The near plane lies at 0.1 * 10 = 1. -2 is minus twice that, the value for a far plane at
    // infinity.
    EXPECT_FLOAT_EQ(r.matrix[14], -2);
    // Puts the negated eye z into w, which is what makes the division a perspective one.
    EXPECT_FLOAT_EQ(r.matrix[11], -1);
}

TEST(ProjectionRules, ModelviewAndFrontFace) {
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 3, 4, 1};
    float out[16];
    // The view only moves by (2, 3, 4). Its z is turned over first and the distance taken off
    // afterwards, so 4 becomes -4 - 5 = -9; x is left alone.
    ComputeModelview(view, true, 5, out);
    EXPECT_EQ(out[10], -1);
    EXPECT_EQ(out[14], -4 - 5);
    EXPECT_EQ(out[12], 2);
    ComputeModelview(view, false, 5, out);
    // With the flag false the distance plays no part.
    EXPECT_EQ(out[14], -4);

    EXPECT_EQ(FrontFaceFor(nullptr, 0), kGLCW);
    EXPECT_EQ(FrontFaceFor(nullptr, 1), kGLCCW);
    // A matrix that mirrors once, as the turned z does, gives the same front face as no matrix at
    // all.
    EXPECT_EQ(FrontFaceFor(out, 0), kGLCW);  // z turned: determinant -1
    EXPECT_EQ(FrontFaceFor(out, 1), kGLCCW);
}

TEST(LightingRules, ClassesAmbientSpotAndShininess) {
    HT_Light_Set set;
    EXPECT_EQ(ClassifyLightSet(nullptr, 8), 0);
    EXPECT_EQ(ClassifyLightSet(&set, 8), 0);
    // Two ambient lights pass even with a limit of 0 GL lights, and their colours are averaged:
    // (0.2 + 0.4) / 2 = 0.3, not the sum 0.6.
    set.lights.resize(2);
    set.lights[0].kind = HT_AMBIENT_LIGHT;
    set.lights[0].color[0] = set.lights[0].color[1] = set.lights[0].color[2] = 0.2f;
    set.lights[1].kind = HT_AMBIENT_LIGHT;
    set.lights[1].color[0] = set.lights[1].color[1] = set.lights[1].color[2] = 0.4f;
    EXPECT_EQ(ClassifyLightSet(&set, 0), 1);  // ambient lights take no GL light
    const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    GLLightSetup setup = ComputeLightSetup(set, identity, 0);
    EXPECT_TRUE(setup.lights.empty());
    for (int32_t i = 0; i < 3; ++i) EXPECT_NEAR(setup.ambient[i], 0.3f, 1e-6);
    EXPECT_NEAR(setup.ambient[3], 1.0f, 1e-6);

    // Default lights are not ambient, so each one counts against the limit.
    set.lights.assign(3, HT_Light{});
    EXPECT_EQ(ClassifyLightSet(&set, 2), 2);  // three lights, two in GL
    EXPECT_EQ(ClassifyLightSet(&set, 3), 1);
    // A single light of an unknown kind puts the whole set into class 2, however much room there
    // is.
    set.lights[1].kind = 7;
    EXPECT_EQ(ClassifyLightSet(&set, 8), 2);
    set.lights.resize(1);
    setup = ComputeLightSetup(set, identity, 0);
    EXPECT_EQ(setup.ambient[3], 0.0f);  // no ambient light: (0, 0, 0, 0)

    // GL accepts a cutoff from 0 to 90 degrees, or exactly 180 for no cone. 2 radians are about
    // 114.6 degrees and must be cut to 90; 0.5 radians pass as 28.65.
    EXPECT_EQ(SpotCutoffDegrees(3.1415927f), 180.0f);
    EXPECT_EQ(SpotCutoffDegrees(2.0f), 90.0f);
    EXPECT_NEAR(SpotCutoffDegrees(0.5f), 28.647888f, 1e-4);
    // The value is multiplied by 4 and held at GL's upper limit: 40 gives 160 and becomes 128,
    // while 10 gives 40.
    EXPECT_EQ(GLShininess(40), 128.0f);
    EXPECT_EQ(GLShininess(10), 40.0f);

    HT_Clip_Plane_Set planes;
    EXPECT_EQ(ClassifyClipPlanes(&planes, 6), 0);
    planes.planes.assign(6, HT_Clip_Plane{0, 0, 1, 0});
    EXPECT_EQ(ClassifyClipPlanes(&planes, 6), 1);
    // Nine planes against a limit of six: the set is classed as a whole and not cut down to the
    // first six.
    planes.planes.assign(9, HT_Clip_Plane{0, 0, 1, 0});
    EXPECT_EQ(ClassifyClipPlanes(&planes, 6), 2);
}

TEST(LightingRules, MaterialColoursByKind) {
    HT_Material m;
    // The reds of the four slots are 0.1, 0.2, 0.3 and 0.4, so a red value in a result tells which
    // slot it came from.
    for (int32_t i = 0; i < 4; ++i) m.colors[i][0] = 0.1f * (i + 1);
    m.alpha = 0.5f;
    struct Case {
        int32_t kind;
        bool diffuse, ambient, specular, emission;
        float diffuse_red, ambient_red, specular_red, alpha;
    };
    // Kind 3 takes diffuse and ambient both from slot 0, which moves specular up to slot 1. Kinds
    // 1 and 3 report alpha 1 although the material says 0.5.
    const Case cases[] = {
        {1, false, false, true, false, 0, 0, 0.1f, 1.0f},
        {2, true, true, true, false, 0.1f, 0.2f, 0.3f, 0.5f},
        {3, true, true, true, false, 0.1f, 0.1f, 0.2f, 1.0f},
        {4, true, true, true, true, 0.1f, 0.2f, 0.3f, 0.5f},
    };
    for (const Case& c : cases) {
        m.kind = c.kind;
        const MaterialColors colors = MaterialColorsOf(m);
        EXPECT_EQ(colors.has_diffuse, c.diffuse) << c.kind;
        EXPECT_EQ(colors.has_ambient, c.ambient) << c.kind;
        EXPECT_EQ(colors.has_emission, c.emission) << c.kind;
        EXPECT_FLOAT_EQ(colors.specular[0], c.specular_red) << c.kind;
        EXPECT_FLOAT_EQ(colors.specular[3], c.alpha) << c.kind;
        // A colour is compared only where the kind has one; otherwise its content is left open.
        if (c.diffuse) {
            EXPECT_FLOAT_EQ(colors.diffuse[0], c.diffuse_red) << c.kind;
        }
        if (c.ambient) {
            EXPECT_FLOAT_EQ(colors.ambient[0], c.ambient_red) << c.kind;
        }
    }
    m.kind = 4;
    EXPECT_FLOAT_EQ(MaterialColorsOf(m).emission[0], 0.4f);
}

TEST(TextureRules, ClassesParametersAndTexels) {
    HT_Shared_Image* image = new HT_Shared_Image(new HT_Image_Data(2, 2, HT_IMAGE_RGB32));
    HT_Texture_Data* texture = new HT_Texture_Data(image);
    HT_Material material;
    material.kind = 3;
    material.set_texture(texture);
    struct Case {
        const char* what;
        int32_t material_kind, kind, wrap_r, filter, format, parameter;
        // Input that cannot be used does not share one class: a bad wrap code and formats 4 and 8
        // give 2, while a bad filter, format 3, a word of -1 and an unknown kind give 0.
        int32_t expected;
    };
    const Case cases[] = {
        {"plain", 3, 1, 2, 0, 0, 0, 1},
        {"material without textures", 2, 1, 2, 0, 0, 0, 0},
        {"a wrap code out of range", 4, 1, 3, 0, 0, 0, 2},
        {"filtered", 4, 2, 2, 3, 2, 0, 1},
        {"filter out of range", 4, 2, 2, 4, 0, 0, 0},
        {"format 4", 4, 2, 2, 1, 4, 0, 2},
        {"format 8", 4, 2, 2, 1, 8, 0, 2},
        {"format 3", 4, 2, 2, 1, 3, 0, 0},
        {"a word of -1", 4, 2, 2, 1, 1, -1, 0},
        {"unknown kind", 4, 5, 2, 0, 0, 0, 0},
    };
    // One texture serves all rows, so every field that a row varies is written on each pass; a
    // field left out would carry over from the row before.
    for (const Case& c : cases) {
        material.kind = c.material_kind;
        texture->kind = c.kind;
        texture->wrap[2] = c.wrap_r;
        texture->filter = c.filter;
        texture->image_format = c.format;
        texture->parameters[1] = c.parameter;
        EXPECT_EQ(ClassifyTexture(&material), c.expected) << c.what;
    }
    EXPECT_EQ(ClassifyTexture(nullptr), 0);

    texture->wrap[0] = 2, texture->wrap[1] = 0;
    // Filter 2 asks for mipmaps, but only the minifying filter has mipmap forms in GL, so the
    // magnifying one becomes plain GL_LINEAR.
    texture->kind = 2, texture->filter = 2;
    texture->modulate = true;
    TextureParameters p = TextureParametersOf(*texture);
    EXPECT_EQ(p.wrap_s, 0x2901u);            // GL_REPEAT
    EXPECT_EQ(p.wrap_t, 0x2900u);            // GL_CLAMP
    EXPECT_EQ(p.min_filter, 0x2703u);        // GL_LINEAR_MIPMAP_LINEAR
    EXPECT_EQ(p.mag_filter, 0x2601u);        // GL_LINEAR
    EXPECT_EQ(p.environment_mode, 0x2100u);  // GL_MODULATE
    texture->decal = true;
    EXPECT_EQ(TextureParametersOf(*texture).environment_mode, 0x2101u);  // decal wins
    // The filter is still 2 here; kind 1 does not use it.
    texture->kind = 1;
    EXPECT_EQ(TextureParametersOf(*texture).min_filter, 0x2600u);  // GL_NEAREST

    // Top row red, bottom row blue: GL's first row is the blue one.
    for (int32_t x = 0; x < 2; ++x) {
        // Four bytes a pixel, stored blue, green, red, alpha.
        uint8_t* top = image->image->row(0) + x * 4;
        uint8_t* bottom = image->image->row(1) + x * 4;
        top[2] = 0xff, top[3] = 0xff;        // red
        bottom[0] = 0xff, bottom[3] = 0xff;  // blue
    }
    const std::vector<uint8_t> rgba = TextureTexels(*texture, false);
    ASSERT_EQ(rgba.size(), 16u);
    EXPECT_EQ(rgba[0], 0);
    EXPECT_EQ(rgba[2], 0xff);  // bottom row first: blue
    // Byte 8 starts the second row, after two pixels of four bytes, and holds its red.
    EXPECT_EQ(rgba[8], 0xff);  // then red
    const std::vector<uint8_t> bgra = TextureTexels(*texture, true);
    EXPECT_EQ(bgra[0], 0xff);  // blue first as stored
    // Without an image there are no texels, and the result is an empty vector.
    EXPECT_TRUE(TextureTexels(HT_Texture_Data(nullptr), false).empty());

    texture->release();
    image->release();
}

TEST(ShadowRules, APictureSendsItsValuesAgain) {
    GLStateShadow s;
    // The values set here differ from those expected after the reset, so a field that the reset
    // forgets is caught.
    s.color = {1, 2, 3, 4};
    s.line_width = 3;
    s.scissor[1] = 9;
    s.material_shininess = 10;
    s.keys[kLightKey] = 42;
    s.light_class = kClassDrawable;
    s.depth_writes = false;
    s.ResetForPicture();
    EXPECT_TRUE(IsZeroColor(s.color));
    // No real line width is -1, so the first width of the new picture differs from the shadow and
    // is sent.
    EXPECT_EQ(s.line_width, -1);
    EXPECT_EQ(s.scissor[1], 0);
    EXPECT_LT(s.material_shininess, 0.0f);  // no material's value matches
    EXPECT_EQ(s.keys[kLightKey], 0u);
    EXPECT_EQ(s.light_class, kClassGiveUp);
    EXPECT_FALSE(s.depth_writes);  // kept across pictures
}

TEST(CountedHelpers, ALinestripMadeNaturalLeavesSharedDataAlone) {
    HT_Segment_Set_Data* shared = new HT_Segment_Set_Data();
    shared->points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    // The count goes from 1 to 2, which forces the first call to make a copy.
    shared->retain();  // held by two handles
    HT_Linestrip first = {shared}, second = {shared};
    ASSERT_TRUE(LinestripMakeNatural(first));
    EXPECT_NE(first.data, shared);
    EXPECT_EQ(second.data, shared);
    // The first handle has given up its count on the old data and owns the copy alone.
    EXPECT_EQ(shared->reference_count(), 1);
    EXPECT_TRUE(shared->connectivity.empty());
    // The linestrip form: each further point with the segment ending at it.
    EXPECT_EQ(first.data->connectivity, (std::vector<int32_t>{0, 1, 0, ~2, ~1}));
    EXPECT_TRUE(VertexSetIsNatural(first.data));

    // Held once: the data itself changes, with a new id.
    const uint32_t id = shared->id();
    ASSERT_TRUE(LinestripMakeNatural(second));
    EXPECT_EQ(second.data, shared);
    // The pointer stays the same, so only the new id shows that the content has changed.
    EXPECT_NE(shared->id(), id);
    EXPECT_EQ(VertexSetConnectivity(shared).size(), 5u);

    HT_Counted* counted = shared;
    AddCountedRef(counted);
    EXPECT_EQ(shared->reference_count(), 2);
    ReleaseCounted(counted);
    EXPECT_EQ(shared->reference_count(), 1);
    const uint32_t next = NextHeidiObjectId(HEIDI);
    EXPECT_GT(NextHeidiObjectId(HEIDI), next);
    // One release for the copy and one for the original, whose count is back at 1.
    first.data->release();
    ReleaseCounted(shared);
}

}  // namespace
